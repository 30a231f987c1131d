/*
 * Every message box and typed prompt of the program goes through show or text. Each either opens a
 * modal QMessageBox or QInputDialog over the active window, or, while a Recorder exists, appends
 * the message to that Recorder's list and returns its scripted answers. The Recorder is reached
 * through a single global pointer: its constructor sets the pointer and its destructor clears it.
 * A second Recorder therefore takes over from the first, and destroying either one stops
 * recording. overwriteAsking builds a conditional write, a risky question and an unconditional
 * retry on top of riskyQuestion.
 */
#include "ui/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace Messages {

// Declared outside the anonymous namespace so that it matches the friend declaration in Recorder,
// which lets it reach the private lists, while show below can still call it.
bool record(Kind kind, const QString &text, bool noByDefault);

namespace {

// Non-null turns every box and prompt into a recorded entry; only Recorder's constructor and
// destructor change it.
Recorder *g_recorder = nullptr;

const QString kProduct = QStringLiteral("Quorvel con Vori");

// Plain boxes carry the product name as their caption rather than a kind word.
QString titleOf(Kind kind)
{
    switch (kind) {
    case Kind::Warning: return QStringLiteral("Attenzione");
    case Kind::Error: return QStringLiteral("Errore");
    case Kind::Information: return QStringLiteral("Informazione");
    case Kind::Question: return QStringLiteral("Conferma");
    case Kind::Plain: break;
    }
    return kProduct;
}

// Plain boxes get no icon; the other four kinds each get their own.
QMessageBox::Icon iconOf(Kind kind)
{
    switch (kind) {
    case Kind::Warning: return QMessageBox::Warning;
    case Kind::Error: return QMessageBox::Critical;
    case Kind::Information: return QMessageBox::Information;
    case Kind::Question: return QMessageBox::Question;
    case Kind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// Warning, Error and Information fall to the default branch and get OK and Cancel.
QMessageBox::StandardButtons buttonsOf(Kind kind)
{
    switch (kind) {
    case Kind::Plain: return QMessageBox::Ok;
    case Kind::Question: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok | QMessageBox::Cancel;
    }
}

// Returns whether the answer was anything but No.
bool show(Kind kind, const QString &text, bool noByDefault = false)
{
    // With a Recorder alive nothing is shown at all, so a test never blocks on a modal box.
    if (g_recorder)
        return record(kind, text, noByDefault);
    QMessageBox box(iconOf(kind), titleOf(kind), text, buttonsOf(kind), QApplication::activeWindow());
    // OK is the default for every kind but a question. A question defaults to No when noByDefault
    // is set (riskyQuestion) and to Yes otherwise.
    box.setDefaultButton(kind != Kind::Question ? QMessageBox::Ok : noByDefault ? QMessageBox::No : QMessageBox::Yes);
    // Any result other than No counts as going ahead, Cancel on a notice included; the notice
    // wrappers ignore the result anyway.
    return box.exec() != QMessageBox::No;
}

} // namespace

bool record(Kind kind, const QString &text, bool noByDefault)
{
    // Every kind is recorded, so tests can check notices as well as questions.
    g_recorder->m_shown.append({kind, text, noByDefault});
    // Notices, and questions once the script is used up, answer true; scripted answers are taken
    // in the order answerNext added them.
    if (kind != Kind::Question || g_recorder->m_answers.isEmpty())
        return true;
    return g_recorder->m_answers.takeFirst();
}

std::optional<QString> text(const QString &question, const QString &initial)
{
    if (g_recorder) {
        g_recorder->m_shown.append({Kind::Question, question, false});
        // An exhausted script yields a null QString, which the next line turns into a cancel.
        const QString typed = g_recorder->m_texts.isEmpty() ? QString() : g_recorder->m_texts.takeFirst();
        return typed.isNull() ? std::nullopt : std::optional<QString>(typed);
    }
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), titleOf(Kind::Question), question,
                                                QLineEdit::Normal, initial, &ok);
    // ok is false when the user cancelled, whatever text the field held.
    return ok ? std::optional<QString>(typed) : std::nullopt;
}

Recorder::Recorder()
{
    g_recorder = this;
}

Recorder::~Recorder()
{
    // Clears the pointer even when a newer Recorder has since replaced this one.
    g_recorder = nullptr;
}

// Only the texts, in the order they were shown, with kind and default dropped.
QStringList Recorder::texts() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        list.append(s.text);
    return list;
}

void warning(const QString &text) { show(Kind::Warning, text); }
void error(const QString &text) { show(Kind::Error, text); }
void information(const QString &text) { show(Kind::Information, text); }
void plain(const QString &text) { show(Kind::Plain, text); }
bool question(const QString &text) { return show(Kind::Question, text); }
bool riskyQuestion(const QString &text) { return show(Kind::Question, text, true); }

// Example: replace(true) returns Changed, so the user is asked with No as default. No returns
// Declined with nothing written. Yes calls replace(false), and Saved follows only if that call
// returns Yes. A first result of anything but Changed or Yes gives Failed without asking.
Overwrite overwriteAsking(const std::function<RecordFile::Replaced(bool onlyIfUnchanged)> &replace)
{
    RecordFile::Replaced result = replace(true);
    if (result == RecordFile::Replaced::Changed) {
        if (!riskyQuestion(QStringLiteral("Attenzione: dopo che questa scheda è stata aperta, un'altra copia del programma "
                                     "ne ha salvato una versione diversa in archivio.\n\r\n\rSi vuole sovrascrivere "
                                     "quella versione con i dati che appaiono sullo schermo?")))
            return Overwrite::Declined;
        result = replace(false);
    }
    return result == RecordFile::Replaced::Yes ? Overwrite::Saved : Overwrite::Failed;
}

} // namespace Messages
