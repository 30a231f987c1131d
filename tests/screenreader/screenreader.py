#!/usr/bin/python3
# Reads the program as a screen reader does, through the system's
# accessibility bus: the password window, a message box, the launcher, the
# backups window's status, the member card and the import's counts. Each
# control a user reaches must have a name; the commands must be buttons that
# can be pressed; a message box must be an alert holding its text, and a
# result on a status line must be announced as a notification that shows.
#
#   screenreader.py                  (the program already running on this display and bus)
#   screenreader.py missing-module   (the program started without its modules)

import os
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

APP = "Quorvel con Vori"
events = []


def fail(text):
    print("FAIL: " + text, flush=True)
    sys.exit(1)


def pump(seconds=0.3):
    # Lets the bus deliver what the program said meanwhile.
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait(find, what, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found:
            return found
        pump()
    fail("non compare: " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP:
            return app
    return None


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for child in node:
        yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name=None):
    for node in walk(root):
        try:
            if node.getRoleName() == role and (name is None or node.name == name) and showing(node):
                return node
        except Exception:
            continue
    return None


def window(title):
    app = application()
    if app is None:
        return None
    for w in app:
        # A message box bears the program's name too: not a window of its own.
        if w is not None and w.name.strip() == title and showing(w) and w.getRoleName() != "alert":
            return w
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            action.doAction(i)
            return
    fail("%s '%s' non si può premere" % (node.getRoleName(), node.name))


def unnamed(root):
    # Every control a keyboard user reaches says what it is.
    missing = []
    for node in walk(root):
        try:
            state = node.getState()
            if state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING):
                name = node.name
                if node.getRoleName() == "combo box":
                    labels = [r for r in node.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
                    name = labels[0].getTarget(0).name if labels else ""
                if not name.strip():
                    missing.append(node.getRoleName())
        except Exception:
            continue
    return missing


def expect_names(root, role, names, where):
    for name in names:
        if find(root, role, name) is None:
            heard = ["%s '%s'" % (n.getRoleName(), n.name) for n in walk(root) if n.getRoleName() == role]
            fail("%s: manca %s '%s' (ci sono: %s)" % (where, role, name, ", ".join(heard)))


def on_event(event):
    try:
        events.append((event.type, event.source.getRoleName(), event.source.name))
    except Exception:
        pass


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing", "window:activate")

if sys.argv[1:] == ["missing-module"]:
    # The password window shows, then a message says which file is missing;
    # its OK ends the program.
    wait(lambda: window("Quorvel con Vori - Accesso"), "la finestra della password")
    alert = wait(lambda: find(application(), "alert"), "il messaggio del modulo mancante")
    said = " ".join(node.name for node in walk(alert))
    if "libquorvel_work.so" not in said or "reinstallare" not in said:
        fail("il messaggio del modulo mancante dice: " + said)
    press(find(alert, "push button", "OK"))
    wait(lambda: application() is None, "la fine del programma")
    print("ok: senza il suo modulo il programma dice quale file manca", flush=True)
    sys.exit(0)

# Password window: the field is named, a wrong password is an alert.
login = wait(lambda: window("Quorvel con Vori - Accesso"), "la finestra della password")
field = wait(lambda: find(login, "password text"), "il campo della password")
if field.name != "Password":
    fail("il campo della password si chiama '%s'" % field.name)
# The heading is a picture: what it says is told all the same.
heading = find(login, "image", "Password")
if heading is None or "lucernaoctavia" not in heading.description:
    fail("l'intestazione della finestra della password non dice la password del primo accesso")
field.queryEditableText().setTextContents("sbagliata")
press(find(login, "push button", "OK"))
alert = wait(lambda: find(application(), "alert"), "il messaggio di password errata")
said = " ".join(node.name for node in walk(alert))
if "password errata" not in said:
    fail("il messaggio non dice il suo testo: " + said)
pump(1)
if not any(kind.startswith("window:activate") and role == "alert" for kind, role, _ in events):
    fail("il messaggio non si è annunciato: %s" % events)
press(find(alert, "push button", "OK"))
wait(lambda: find(application(), "alert") is None, "la chiusura del messaggio")

field = wait(lambda: find(window("Quorvel con Vori - Accesso"), "password text"), "il campo della password")
field.queryEditableText().setTextContents("lucernaoctavia")
press(find(window("Quorvel con Vori - Accesso"), "push button", "OK"))

# Launcher: the tiles and the small commands are named buttons.
launcher = wait(lambda: window("Quorvel con Vori"), "la finestra di avvio")
expect_names(launcher, "push button",
             ["Archivio soci", "Crea nuovo Quorvel", "Apri Quorvel esistente", "Copie di sicurezza", "Guida",
              "Informazioni sul programma", "Esci dal programma"], "avvio")
missing = unnamed(launcher)
if missing:
    fail("avvio: senza nome: %s" % missing)

# Backups: the status line's result is announced as a notification.
events.clear()
press(find(launcher, "push button", "Copie di sicurezza"))
backups = wait(lambda: window("Copie di sicurezza"), "la finestra delle copie di sicurezza")
status = wait(lambda: find(backups, "notification"), "la riga di stato delle copie")
if status.name != "Nessuna copia di sicurezza presente.":
    fail("la riga di stato dice '%s'" % status.name)
pump(1)
# Shown with the window, and shown again as its result is announced: the
# window's own showing alone says nothing of a later result.
shown = [kind for kind, role, _ in events if kind.startswith("object:state-changed:showing") and role == "notification"]
if len(shown) < 2:
    fail("la riga di stato non si è annunciata: %s" % events)
missing = unnamed(backups)
if missing:
    fail("copie di sicurezza: senza nome: %s" % missing)
press(find(backups, "push button", "Chiudi"))

# Member card: its fields and commands as a screen reader says them.
press(wait(lambda: find(window("Quorvel con Vori"), "push button", "Archivio soci"), "il pulsante Archivio soci"))
card = wait(lambda: find(application(), "text", "Cognome e nome") and
            find(application(), "text", "Cognome e nome").parent.parent, "la scheda del socio")
expect_names(card, "text", ["Cognome e nome", "Data nascita", "Codice fiscale", "Data ammissione", "Note"], "scheda")
expect_names(card, "check box", ["Da ricontattare"], "scheda")
save = find(card, "push button", "Salva la scheda in archivio")
if save is None:
    fail("scheda: manca il pulsante Salva")
if save.description.rstrip(".") == save.name:
    fail("scheda: il pulsante Salva ripete il suo nome come descrizione")
action = save.queryAction()
keys = [action.getKeyBinding(i) for i in range(action.nActions)]
if "Ctrl+S" not in keys:
    fail("scheda: il pulsante Salva non dice i suoi tasti: %s" % keys)
missing = unnamed(card)
if missing:
    fail("scheda: senza nome: %s" % missing)

# Import: the counts of a file just opened are announced on the summary line,
# which was already on screen.
scratch = tempfile.TemporaryDirectory()
sheet = os.path.join(scratch.name, "soci.csv")
with open(sheet, "w", encoding="utf-8") as f:
    f.write("Cognome;Nome;Sesso;Data di nascita;C.F.\r\nRossi;Mario;M;01/01/1980;RSSMRA80A01H501U\r\n")
export = "Esporta l'archivio in un file di Microsoft Excel; da qui si importano anche i soci da un foglio di calcolo"
press(wait(lambda: find(application(), "push button", export), "il comando Esporta della scheda"))
press(wait(lambda: find(application(), "push button", "Importa"), "la finestra di esportazione"))
press(wait(lambda: find(application(), "push button", "Apri file..."), "la finestra di importazione"))
chooser = wait(lambda: window("Apri il foglio di calcolo dei soci"), "la scelta del file")
wait(lambda: find(chooser, "text"), "il nome del file").queryEditableText().setTextContents(sheet)
events.clear()
press(wait(lambda: find(chooser, "push button", "Apri"), "il pulsante Apri della scelta del file"))
wait(lambda: any(n.getRoleName() == "notification" and n.name.startswith("Righe da importare")
                 for n in walk(application())), "il riepilogo dell'importazione")
pump(1)
if not any(kind.startswith("object:state-changed:showing") and role == "notification" and name.startswith("Righe")
           for kind, role, name in events):
    fail("il riepilogo dell'importazione non si è annunciato: %s" % events)

print("ok: la password, il messaggio, l'avvio, le copie di sicurezza, la scheda e l'importazione si leggono per nome",
      flush=True)
