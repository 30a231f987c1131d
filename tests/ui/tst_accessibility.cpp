/*
 * Checks that the program's windows present themselves to assistive technology as they appear on
 * screen. Command pictures must be buttons, fields must be named as their labels read, status and
 * result lines must be notifications, and messages must be Qt's alert boxes. TestAccessibility
 * builds on WindowTest: initTestCase runs setUpCase once, and each test is wrapped in setUp and
 * tearDown through init and cleanup. The data-driven tests pass factories or actions through
 * QFETCH, so each row builds its own window inside the test. Accessible roles and texts are read
 * through heard(), and spokenName gives the name a reader would say.
 */
#include "access/frmpassword.h"
#include "app/frmavvio.h"
#include "app/frmcopiesicurezza.h"
#include "checks/frmcodfisc.h"
#include "documents/frmprivacy.h"
#include "import/frmimportasoci.h"
#include "members/frmallegacartella.h"
#include "members/frmcandidati.h"
#include "register/frmfrontespizioreg.h"
#include "register/frmlistinoprezzi.h"
#include "support/spoken.h"
#include "support/testfolder.h"
#include "support/windowtest.h"
#include "ui/accessibility.h"
#include "ui/filedialogs.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/picturebox.h"
#include "ui/statushints.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Returns Qt's accessible interface for the widget. Callers use the result directly, so every
// widget passed in must have one.
QAccessibleInterface *heard(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

} // namespace

class TestAccessibility : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpCase();
    }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void commandPictureIsAButton_data();
    void commandPictureIsAButton();
    void fieldsAreNamedAsTheySeem_data();
    void fieldsAreNamedAsTheySeem();
    void statusLineSpeaksUpForResults();
    void windowsResultsAreNotifications_data();
    void windowsResultsAreNotifications();
    void messageBoxesAreQtsOwn();
};

// Each row gives the expected name as the first sentence of the tooltip, without its full stop. A
// dot inside a word ("Soci.qvl") or text in brackets does not end that sentence. The description
// is the whole hint, and it is empty when the hint is one sentence that only repeats the name.
void TestAccessibility::commandPictureIsAButton_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("tooltip"); // none: the hint is the tooltip
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description"); // the hint, unless it only says the name again
    QTest::newRow("hint and keys") << "Salva la scheda corrente." << QString() << "Salva la scheda corrente" << QString();
    QTest::newRow("two sentences") << "Stampa la scheda. Prima mostra l'anteprima." << QString() << "Stampa la scheda"
                                   << "Stampa la scheda. Prima mostra l'anteprima.";
    QTest::newRow("own tooltip") << "Mostra le statistiche dell'archivio dei soci." << "Statistiche" << "Statistiche"
                                 << "Mostra le statistiche dell'archivio dei soci.";
    QTest::newRow("no full stop") << "Guida" << QString() << "Guida" << QString();
    QTest::newRow("a dot inside") << "Apri il file Soci.qvl con i dati." << QString() << "Apri il file Soci.qvl con i dati"
                                  << QString();
    QTest::newRow("brackets inside") << "Esporta l'archivio (tutte le schede) in Excel." << QString()
                                     << "Esporta l'archivio (tutte le schede) in Excel" << QString();
}

void TestAccessibility::commandPictureIsAButton()
{
    // Named by the first sentence of its tooltip without the keys, described
    // by its status-line hint, with its keys; pressing it as a screen reader
    // does is a click.
    QFETCH(QString, hint);
    QFETCH(QString, tooltip);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QWidget window;
    auto *status = new QLabel(&window);
    StatusHints hints(status, QString());
    // The final true makes the picture a command. The picture made later without it must instead
    // come out as a plain graphic.
    PictureBox *command = Look::picture(&window, QStringLiteral("cmdProva"), {0, 0, 32, 32}, QString(), true);
    hints.addHint(command, hint);
    if (!tooltip.isEmpty())
        command->setToolTip(tooltip);
    Look::shortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_S), command);
    // A second command with its own shortcut shows that each picture keeps its own keys: Ctrl+Home
    // stays with cmdInizio while cmdProva gets Ctrl+S.
    auto *other = Look::picture(&window, QStringLiteral("cmdInizio"), {80, 0, 32, 32}, QString(), true);
    Look::shortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_Home), other);
    QCOMPARE(heard(other)->text(QAccessible::Accelerator), QStringLiteral("Ctrl+Home"));
    // The visible tooltip carries the keys in brackets. The accessible name is expected without
    // them, and they are reported separately as the accelerator.
    QCOMPARE(command->toolTip(), (tooltip.isEmpty() ? hint : tooltip) + QStringLiteral(" (Ctrl+S)"));

    QAccessibleInterface *a = heard(command);
    QCOMPARE(a->role(), QAccessible::Button);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(a->text(QAccessible::Description), description);
    QCOMPARE(a->text(QAccessible::Accelerator), QStringLiteral("Ctrl+S"));
    QVERIFY(a->state().focusable);

    QSignalSpy clicks(command, &PictureBox::clicked);
    QAccessibleActionInterface *actions = a->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"Ctrl+S"});
    // Pressing through the action interface is what a screen reader does. QTRY_COMPARE waits in
    // case the click arrives through the event loop.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicks.count(), 1);
    command->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The short wait gives a queued click time to arrive. A count still at 1 afterwards shows that
    // a disabled picture ignores the press.
    QTest::qWait(20);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(a->state().disabled);

    // A picture that is not a command is a picture, and cannot be pressed.
    PictureBox *art = Look::picture(&window, QStringLiteral("imgProva"), {40, 0, 32, 32}, QString());
    QCOMPARE(heard(art)->role(), QAccessible::Graphic);
    QVERIFY(!heard(art)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// Each row holds a factory rather than a window, so the window is built inside the test after its
// TestFolder exists, and a fresh one is made per row.
void TestAccessibility::fieldsAreNamedAsTheySeem_data()
{
    using Make = std::function<QWidget *()>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const Make card = [] { return new TfrmCandidati; };
    QTest::newRow("card, first field") << card << "txtCandidato" << "Cognome e nome";
    QTest::newRow("card, date") << card << "txtDataNasc" << "Data nascita";
    QTest::newRow("card, long label") << card << "txtEsperienze" << "Quota associativa e modalità di pagamento";
    QTest::newRow("card, check box") << card << "chkRicontatta" << "Da ricontattare";
    QTest::newRow("card, command") << card << "cmdSalva" << "Salva la scheda in archivio";
    const Make page = [] { return new TfrmListinoPrezzi; };
    // Slot fields on a page are named by the slot letter and then the role of that line. For
    // example, txtNome_C becomes "Riquadro C, nome".
    QTest::newRow("page slot name") << page << "txtNome_C" << "Riquadro C, nome";
    // Each line named for what importing a member writes there.
    QTest::newRow("page slot second line") << page << "txtUM_D" << "Riquadro D, luogo e data di nascita";
    QTest::newRow("page slot third line") << page << "txtCaratteristiche_E" << "Riquadro E, indirizzo";
    QTest::newRow("page slot fourth line") << page << "txtCodice_F" << "Riquadro F, ammissione";
    QTest::newRow("page slot last line") << page << "txtPrezzo_H" << "Riquadro H, cessazione";
    QTest::newRow("page slot photo") << page << "imgFoto_B" << "Riquadro B, foto";
    QTest::newRow("page command") << page << "cmdSalva" << "Salva la scheda corrente";
    QTest::newRow("launcher tile") << Make([] { return new TfrmAvvio; }) << "btnApp02" << "Crea nuovo Quorvel";
    // The launcher's picture beside a tile takes the tile's name with ", immagine" added, so the
    // two are not heard as the same control.
    QTest::newRow("launcher picture") << Make([] { return new TfrmAvvio; }) << "imgApp02" << "Crea nuovo Quorvel, immagine";
    QTest::newRow("painted heading") << Make([] { return new TfrmPassword; }) << "imgLogo" << "Password";
    QTest::newRow("fiscal code check") << Make([] { return new TfrmCodFisc(nullptr); }) << "txtCodFisc" << "Codice fiscale";
    QTest::newRow("password") << Make([] { return new TfrmPassword; }) << "txtPassword" << "Password";
    QTest::newRow("password change") << Make([] { return new TfrmCambiaPassword; }) << "txtConferma"
                                     << "Conferma nuova password";
    const Make privacy = [] { return new TfrmPrivacy(nullptr); };
    QTest::newRow("privacy, own label") << privacy << "txtComuneNasc" << "Comune di nascita";
    // Two fields sharing one label are each expected to get a distinct name of their own.
    QTest::newRow("privacy, shared label") << privacy << "txtProvNasc" << "Provincia di nascita";
    QTest::newRow("privacy, shared label 2") << privacy << "txtCodFiscDent" << "Codice fiscale dell'Associazione";
    const Make title = [] { return new TfrmFrontespizioReg(nullptr); };
    QTest::newRow("title page, label beside") << title << "txtComune" << "Denominazione";
    QTest::newRow("title page, no label") << title << "txtPagine" << "Totale soci";
    QTest::newRow("attachments, second row")
        << Make([] { return new TfrmAllegaCartella(nullptr); }) << "btnSfoglia02" << "Sfoglia, 2° file allegato";
}

void TestAccessibility::fieldsAreNamedAsTheySeem()
{
    QFETCH(std::function<QWidget *()>, make);
    QFETCH(QString, control);
    QFETCH(QString, name);
    TestFolder folder;
    // The window is owned here, so it is deleted when the row ends, even when a comparison fails
    // and returns early.
    std::unique_ptr<QWidget> window(make());
    auto *w = window->findChild<QWidget *>(control);
    QVERIFY(w);
    QCOMPARE(spokenName(w), name);
    // The program's windows are windows, named by their caption.
    if (window->isWindow() && !qobject_cast<QDialog *>(window.get())) {
        QCOMPARE(heard(window.get())->role(), QAccessible::Window);
        QCOMPARE(heard(window.get())->text(QAccessible::Name), window->windowTitle());
    }
}

void TestAccessibility::statusLineSpeaksUpForResults()
{
    // The status line is a notification to assistive technology, which reads
    // one out when it appears: a result or a failure shows it again; a hint
    // under the mouse changes its text only. (Offscreen Qt passes no events
    // on: the check under the real accessibility bus hears them.)
    QWidget window;
    auto *line = new QLabel(&window);
    // The line starts with "Pronto." so that the hint shown after the mouse move is a change of
    // text.
    StatusHints hints(line, QStringLiteral("Pronto."));
    auto *command = new QWidget(&window);
    hints.addHint(command, QStringLiteral("Salva la scheda."));
    window.show();
    QCOMPARE(heard(line)->role(), QAccessible::Notification);
    QCOMPARE(heard(command)->text(QAccessible::Description), QStringLiteral("Salva la scheda."));
    // A synthetic mouse move over the command stands in for hovering it. StatusHints is expected
    // to show the command's hint on the line.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), command->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(command, &move);
    QCOMPARE(heard(line)->text(QAccessible::Name), QStringLiteral("Salva la scheda."));
    // The report holds a run of three spaces, and the expected accessible name has one, so the
    // spoken text must come out with its whitespace collapsed.
    hints.report(QStringLiteral("Il file delle quote non   può essere letto."));
    QCOMPARE(heard(line)->text(QAccessible::Name), QStringLiteral("Il file delle quote non può essere letto."));
}

// Each action takes the test's window slot by reference, so the window it builds outlives the
// lambda and is deleted by the test. It returns the result label, or null when findChild misses,
// which the test rejects with QVERIFY.
void TestAccessibility::windowsResultsAreNotifications_data()
{
    // Each makes a window, brings a result onto its status line and answers
    // the line.
    using Act = std::function<QLabel *(std::unique_ptr<QWidget> &, const TestFolder &)>;
    QTest::addColumn<Act>("act");
    QTest::addColumn<QString>("said");
    QTest::newRow("backups on opening") << Act([](std::unique_ptr<QWidget> &window, const TestFolder &) {
        window = std::make_unique<TfrmCopieSicurezza>(nullptr);
        window->show();
        return window->findChild<QLabel *>(QStringLiteral("lblStato"));
    }) << "Nessuna copia di sicurezza presente.";
    // The sheet is a header plus one data row, so the expected summary counts one ready row out of
    // one.
    QTest::newRow("import counts") << Act([](std::unique_ptr<QWidget> &window, const TestFolder &folder) {
        folder.write(QStringLiteral("soci.csv"),
                     "Cognome;Nome;Sesso;Data di nascita;Luogo di nascita;Indirizzo;Citt\xC3\xA0;CAP;Qualifica;C.F.;"
                     "Cellulare;Data iscrizione;Note\r\n"
                     "Rossi;Mario;M;01/01/1980;Roma;Via Roma 1;Perugia;06100;Socio ordinario;RSSMRA80A01H501U;"
                     "3331234567;01/02/2020;\r\n");
        window = std::make_unique<TfrmImportaSoci>(nullptr);
        window->show();
        // The script answers the next file dialog with the sheet's path, so clicking cmdApri loads
        // it without a real dialog appearing.
        FileDialogs::Script dialogs;
        dialogs.answerNext(folder.file(QStringLiteral("soci.csv")));
        QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("cmdApri")), Qt::LeftButton);
        return window->findChild<QLabel *>(QStringLiteral("lblRiepilogo"));
    }) << "Righe da importare: 1 su 1";
}

void TestAccessibility::windowsResultsAreNotifications()
{
    // A window's line of results is a notification, whose text is what a
    // screen reader reads out (that it is read again for each new result is
    // heard under the real accessibility bus).
    QFETCH(std::function<QLabel *(std::unique_ptr<QWidget> &, const TestFolder &)>, act);
    QFETCH(QString, said);
    TestFolder folder;
    std::unique_ptr<QWidget> window;
    // The action builds the window and brings a result onto its line, and the checks then read the
    // label it hands back.
    QLabel *line = act(window, folder);
    QVERIFY(line);
    QCOMPARE(heard(line)->role(), QAccessible::Notification);
    QCOMPARE(heard(line)->text(QAccessible::Name), said);
}

// The usual message recorder is removed so that Messages::warning shows a real modal QMessageBox.
void TestAccessibility::messageBoxesAreQtsOwn()
{
    // The program's messages are Qt's message boxes, which tell assistive
    // technology they are alerts, with their text inside.
    delete m_messages; // real boxes, not recorded ones
    m_messages = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString said;
    // The zero-delay timer fires inside the box's own event loop, after the box is shown. It
    // records the box's role, joins the names of its children with '|' and clicks Ok, which ends
    // the modal call below.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        role = heard(box)->role();
        for (int i = 0; i < heard(box)->childCount(); ++i)
            said += heard(box)->child(i)->text(QAccessible::Name) + u'|';
        box->button(QMessageBox::Ok)->click();
    });
    Messages::warning(QStringLiteral("Attenzione: la scheda non è stata salvata."));
    // A recorder is put back before the checks, because a failing QCOMPARE returns at once and
    // would otherwise leave none in place.
    m_messages = new Messages::Recorder;
    QCOMPARE(role, QAccessible::AlertMessage);
    // The joined text is printed when the check fails, so the names that were heard are shown.
    QVERIFY2(said.contains(QStringLiteral("Attenzione: la scheda non è stata salvata.")), qPrintable(said));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
