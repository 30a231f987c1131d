/*
 * Exercises the program's user-facing services under Qt Test: message boxes, the recorder that
 * captures messages and scripts answers, the modal-dialog handler, scripted and real file dialogs,
 * opening targets through the shell, and the work-progress dialog. A real dialog runs its own
 * event loop and blocks the calling test, so each such test first queues a zero-delay single-shot
 * timer; it fires inside that loop, inspects QApplication::activeModalWidget() and closes the
 * dialog so the call returns. Messages::Recorder, FileDialogs::Script and the testing hooks of
 * Modal and TMisc replace real interaction while they exist or are set, and the hooks are reset to
 * empty afterwards.
 */
#include "app/startup.h"
#include "base/tmisc.h"
#include "support/testfolder.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/workprogress.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QTest>
#include <QTimer>

using Messages::Kind;

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before any other slot, so every test sees the application as Startup
    // prepares it.
    void initTestCase() { Startup::prepareApplication(*qApp); }

    void realBoxesHaveTheirKindInItalian_data();
    void realBoxesHaveTheirKindInItalian();
    void recorderKeepsEveryMessageAndScriptsAnswers();
    void modalHandlerWorksOnTheOpenDialog();
    void fileDialogScript();
    void fileDialogsOpenWhereTheUserWorks();
    void realFileDialogInItalian_data();
    void realFileDialogInItalian();
    void shellOpenTargets_data();
    void shellOpenTargets();
    void shellOpenReportsNothing();
    void workProgressStopsAtInterrompi();
};

// Kinds and icons are stored as int and cast back in the test; buttons are compared after removing
// ampersands and sorting.
void TestServices::realBoxesHaveTheirKindInItalian_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("answer");
    const QStringList okCancel = {QStringLiteral("OK"), QStringLiteral("Annulla")};
    QTest::newRow("warning") << int(Kind::Warning) << int(QMessageBox::Warning) << okCancel << true;
    QTest::newRow("error") << int(Kind::Error) << int(QMessageBox::Critical) << okCancel << true;
    QTest::newRow("information") << int(Kind::Information) << int(QMessageBox::Information) << okCancel << true;
    QTest::newRow("plain") << int(Kind::Plain) << int(QMessageBox::NoIcon) << QStringList{QStringLiteral("OK")} << true;
    QTest::newRow("question answered No") << int(Kind::Question) << int(QMessageBox::Question)
                                          << QStringList{QStringLiteral("Sì"), QStringLiteral("No")} << false;
}

void TestServices::realBoxesHaveTheirKindInItalian()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(bool, answer);

    QStringList seenButtons;
    QString seenText;
    int seenIcon = -1;
    // The zero delay means the lambda runs only once the Messages call below has opened its box
    // and entered its loop. A failed QVERIFY here leaves only the lambda, so the compares after
    // the switch then fail on the unfilled values.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenText = box->text();
        seenIcon = box->icon();
        // Ampersands mark keyboard shortcuts and are removed so only the visible words are
        // compared.
        for (QAbstractButton *b : box->buttons())
            seenButtons << b->text().remove(u'&');
        // The last button is Cancel, or No for a question.
        box->buttons().constLast()->click();
    });
    // The box must show this text exactly as given, line breaks included.
    const QString text = QStringLiteral("Attenzione: prova.\n\r\n\rSeconda frase.");
    // Only Question assigns the result, so every other row expects the initial true.
    bool result = true;
    switch (Kind(kind)) {
    case Kind::Warning: Messages::warning(text); break;
    case Kind::Error: Messages::error(text); break;
    case Kind::Information: Messages::information(text); break;
    case Kind::Plain: Messages::plain(text); break;
    case Kind::Question: result = Messages::question(text); break;
    }
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, icon);
    // Both lists are sorted because button order in a QMessageBox follows the platform, not the
    // order buttons were added.
    seenButtons.sort();
    buttons.sort();
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(result, answer);
}

void TestServices::recorderKeepsEveryMessageAndScriptsAnswers()
{
    // While the recorder exists, each message is captured instead of shown; answerNext queues one
    // reply for the next question, so q1 gets false, and q2, with nothing queued, gets Yes.
    // texts() and shown() list every message in call order, questions or not.
    Messages::Recorder recorder;
    recorder.answerNext(false);
    Messages::warning(QStringLiteral("w"));
    QVERIFY(!Messages::question(QStringLiteral("q1")));
    QVERIFY(Messages::question(QStringLiteral("q2"))); // none scripted: Yes
    Messages::plain(QStringLiteral("p"));
    QCOMPARE(recorder.texts(), QStringList({QStringLiteral("w"), QStringLiteral("q1"), QStringLiteral("q2"),
                                            QStringLiteral("p")}));
    QCOMPARE(recorder.shown().at(0).kind, Kind::Warning);
    QCOMPARE(recorder.shown().at(1).kind, Kind::Question);
    QCOMPARE(recorder.shown().at(3).kind, Kind::Plain);
}

void TestServices::modalHandlerWorksOnTheOpenDialog()
{
    int seenWhileOpen = 0;
    // The handler gets the dialog already visible and modal, reads 42 from the line edit named
    // txtA and accepts, which is what Modal::show then returns.
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        seenWhileOpen = dialog->findChild<QLineEdit *>(QStringLiteral("txtA"))->text().toInt();
        dialog->accept();
    });
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("txtA"));
    edit->setText(QStringLiteral("42"));
    QCOMPARE(Modal::show(&dialog), int(QDialog::Accepted));
    QCOMPARE(seenWhileOpen, 42);
    QVERIFY(!dialog.isVisible());

    // Left open by the handler: closed as cancelled.
    Modal::setHandlerForTesting([](QDialog *) {});
    // A handler that does nothing still leaves show returning Rejected with the dialog hidden.
    QCOMPARE(Modal::show(&dialog), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    // Cleared so later code runs dialogs without the hook.
    Modal::setHandlerForTesting({});
}

void TestServices::fileDialogScript()
{
    // The script answers the open with the queued path; the save, with nothing queued, gets an
    // empty string. requests() records both calls in order, with the save flag and the proposed
    // name.
    FileDialogs::Script script;
    script.answerNext(QStringLiteral("/tmp/foto.jpg"));
    QCOMPARE(FileDialogs::open(nullptr, QStringLiteral("Carica foto"), QStringLiteral("JPEG (*.jpg)")),
             QStringLiteral("/tmp/foto.jpg"));
    QCOMPARE(FileDialogs::save(nullptr, QStringLiteral("Salva foto"), QStringLiteral("JPEG (*.jpg)"),
                               QStringLiteral("Foto.jpg")),
             QString());
    QCOMPARE(script.requests().size(), 2);
    QVERIFY(!script.requests().at(0).save);
    QVERIFY(script.requests().at(1).save);
    QCOMPARE(script.requests().at(1).proposedName, QStringLiteral("Foto.jpg"));
}

void TestServices::fileDialogsOpenWhereTheUserWorks()
{
    // At first in the user's own folders, then where the last file of the
    // same kind was chosen; never in the program's folder.
    TestFolder folder;
    // The folder must exist for the scripted answer inside it to become the remembered place.
    QDir(folder.path()).mkpath(QStringLiteral("scansioni"));
    FileDialogs::Script script;
    script.answerNext(folder.file(QStringLiteral("scansioni/tessera.pdf")));
    FileDialogs::open(nullptr, QStringLiteral("Allega"), QStringLiteral("*"));
    FileDialogs::open(nullptr, QStringLiteral("Allega"), QStringLiteral("*"));
    // Same filter twice, then a Pictures request: the second open must start in scansioni, where
    // the first answer was, and the third in a folder of its own.
    FileDialogs::open(nullptr, QStringLiteral("Foto"), QStringLiteral("*.jpg"), QString(), FileDialogs::Place::Pictures);
    const QList<FileDialogs::Request> &asked = script.requests();
    QVERIFY(!asked.at(0).folder.isEmpty());
    QVERIFY(QFileInfo(asked.at(0).folder) != QFileInfo(folder.path()));
    QCOMPARE(QFileInfo(asked.at(1).folder), QFileInfo(folder.file(QStringLiteral("scansioni"))));
    QVERIFY(QFileInfo(asked.at(2).folder) != QFileInfo(asked.at(1).folder)); // photos keep their own folder
}

void TestServices::realFileDialogInItalian_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestServices::realFileDialogInItalian()
{
    // The same dialog on every desktop: Qt's own, in Italian, each column
    // wide enough for its whole title; the file chosen comes back.
    QFETCH(bool, save);
    // The empty file is created so the real dialog lists it and an open dialog can pick it.
    TestFolder folder;
    const QString chosen = folder.file(QStringLiteral("Soci.csv"));
    QFile(chosen).open(QIODevice::WriteOnly);
    // Another Qt program left the dialog's columns fitted to its English
    // titles ("Size" is short), in the settings every Qt program shares.
    QStandardPaths::setTestModeEnabled(true);
    // The guard turns test mode off however the test ends, even when a failed compare returns
    // early.
    const auto realSettings = qScopeGuard([] { QStandardPaths::setTestModeEnabled(false); });
    {
        // A four-column header with narrow widths (the second only 40 pixels) is saved under the
        // key the file dialog's tree view header is read from.
        QStandardItemModel columns(0, 4);
        QTreeView english;
        english.setModel(&columns);
        for (const auto &[column, width] : {std::pair{0, 200}, {1, 40}, {2, 40}, {3, 70}})
            english.header()->resizeSection(column, width);
        QSettings shared(QSettings::UserScope, QStringLiteral("QtProject"));
        shared.setValue(QStringLiteral("FileDialog/treeViewHeader"), english.header()->saveState());
    }
    // A subfolder gives the listing a second entry, whose type column must read Cartella.
    QDir(folder.path()).mkdir(QStringLiteral("Verbali"));
    {
        // The dialogs open where the last file was chosen: here.
        FileDialogs::Script script;
        script.answerNext(chosen);
        // The script lives only in this block, so the call further down shows the real dialog.
        FileDialogs::open(nullptr, QString(), QString());
    }
    QStringList headings, cut, labels, types;
    bool ownDialog = false;
    QTimer::singleShot(0, this, [&] {
        // Everything is read first: the dialog is closed whatever it shows.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The option set means Qt's own widget dialog is showing rather than the platform's.
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        if (auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
            // The folder is read in the background: its two entries, the
            // file and a folder, as the user sees them once the view has
            // settled (its columns are laid out after the rows come, later
            // on a busy machine): read again until nothing is cut, for at
            // most five seconds.
            const auto read = [&] {
                headings.clear();
                cut.clear();
                types.clear();
                const QHeaderView *header = list->header();
                for (int c = 0; c < header->count(); ++c) {
                    const QString heading = header->model()->headerData(c, Qt::Horizontal).toString();
                    headings << heading;
                    // The widest text starts as the heading itself; each cell of that column may
                    // widen it.
                    int widest = header->fontMetrics().horizontalAdvance(heading);
                    for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r) {
                        const QString text = list->model()->index(r, c, list->rootIndex()).data().toString();
                        // The names have their icon before them.
                        widest = qMax(widest, list->fontMetrics().horizontalAdvance(text) + (c == 0 ? 24 : 0));
                        // Column 2 holds the types, kept to check that the subfolder shows as
                        // Cartella.
                        if (c == 2)
                            types << text;
                    }
                    // A column counts as cut unless it exceeds its widest text by more than 16
                    // pixels: with widest 80, a section of 96 is cut and 97 is not.
                    if (header->sectionSize(c) <= widest + 16)
                        cut << heading;
                }
                // The last column's right edge in sight, without scrolling.
                const int last = header->count() - 1;
                // If the last section ends past the viewport, the user would have to scroll to see
                // it.
                if (header->sectionViewportPosition(last) + header->sectionSize(last) > list->viewport()->width())
                    cut << QStringLiteral("(out of sight)");
            };
            QElapsedTimer waited;
            waited.start();
            // Events are processed in slices of at most 50 ms before each read; the loop runs at
            // least 300 ms so the layout can settle, goes on while rows are missing or a column is
            // cut, and gives up after 5000 ms, leaving cut as last read.
            do {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                read();
            } while ((list->model()->rowCount(list->rootIndex()) < 2 || waited.elapsed() < 300 || !cut.isEmpty())
                     && waited.elapsed() < 5000);
        }
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            labels << label->text();
        // The name typed, then Apri or Salva.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(chosen).fileName());
        // Accepting with the typed name makes the blocking call below return the chosen path.
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString got = save ? FileDialogs::save(nullptr, QStringLiteral("Esporta"), QStringLiteral("CSV (*.csv)"),
                                                 QStringLiteral("Soci.csv"), false)
                             : FileDialogs::open(nullptr, QStringLiteral("Importa"), QStringLiteral("CSV (*.csv)"));
    // Compared as QFileInfo so different spellings of the same path still match.
    QCOMPARE(QFileInfo(got), QFileInfo(chosen));
    QVERIFY(ownDialog);
    // Italian headings show the dialog is using the translation prepared at startup.
    QCOMPARE(headings, (QStringList{QStringLiteral("Nome"), QStringLiteral("Dimensione"), QStringLiteral("Tipo"),
                                    QStringLiteral("Data di modifica")}));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u',')));
    QVERIFY2(types.contains(QStringLiteral("Cartella")), qPrintable(types.join(u',')));
    QVERIFY2(labels.contains(QStringLiteral("Cerca in:")), qPrintable(labels.join(u',')));
}

void TestServices::shellOpenTargets_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QUrl>("target");
    // Surrounding quotes are removed, a bare www address gets http, and a quoted path with blanks
    // becomes a local file URL.
    QTest::newRow("quoted mailto") << QStringLiteral("\"mailto:info@quorvel.it\"")
                                   << QUrl(QStringLiteral("mailto:info@quorvel.it"));
    QTest::newRow("web address") << QStringLiteral("https://www.quorvel.it")
                                 << QUrl(QStringLiteral("https://www.quorvel.it"));
    QTest::newRow("bare www") << QStringLiteral("www.quorvel.it") << QUrl(QStringLiteral("http://www.quorvel.it"));
    QTest::newRow("quoted path with blanks")
        << QStringLiteral("\"/tmp/Documenti Allegati/carta d'identità.pdf\"")
        << QUrl::fromLocalFile(QStringLiteral("/tmp/Documenti Allegati/carta d'identità.pdf"));
}

void TestServices::shellOpenTargets()
{
    QFETCH(QString, command);
    QFETCH(QUrl, target);
    QCOMPARE(TMisc::targetOf(command), target);
}

void TestServices::shellOpenReportsNothing()
{
    QList<QPair<QString, QUrl>> asked;
    // The opener records each command with the URL derived from it instead of opening anything.
    TMisc::setOpenerForTesting([&](const QString &c, const QUrl &u) { asked.append({c, u}); });
    Messages::Recorder recorder;
    TMisc::Open(QStringLiteral("\"mailto:info@quorvel.it\""));
    TMisc::Open(QStringLiteral("/nessuna/cartella/file.pdf"));
    // Reset before the checks, so a failing compare cannot leave the hook set for later tests.
    TMisc::setOpenerForTesting({});
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).first, QStringLiteral("\"mailto:info@quorvel.it\""));
    QCOMPARE(asked.at(0).second.scheme(), QStringLiteral("mailto"));
    QVERIFY(asked.at(1).second.isLocalFile());
    // A drive letter is not a URL scheme.
    QVERIFY(TMisc::targetOf(QStringLiteral("\"C:\\Quorvel\\Archivio_Soci.xls\"")).isLocalFile());
    // Nothing was reported to the user, not even for a path that does not exist.
    QVERIFY(recorder.shown().isEmpty());
}

void TestServices::workProgressStopsAtInterrompi()
{
    // Not shown for quick work; its Interrompi, in Italian and named, stops
    // the work at the next step; the wait cursor goes with it.
    QWidget window;
    // The window is shown so the progress dialog has a visible parent to belong to.
    window.show();
    {
        // Constructing the progress sets the wait cursor and creates the dialog as a child of the
        // window; leaving the block undoes both, as the checks after it confirm.
        WorkProgress progress(&window, QStringLiteral("Importazione dei soci..."), QStringLiteral("socio scritto"),
                              QStringLiteral("soci scritti"));
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("dlgAvanzamento"));
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        // QProgressDialog appears only after this many milliseconds of work, which is why it is
        // still hidden here.
        QCOMPARE(dialog->minimumDuration(), 500);
        QCOMPARE(dialog->labelText(), QStringLiteral("Importazione dei soci..."));
        QVERIFY(progress.step(1, 10));
        QVERIFY(!progress.stopped());
        // The dialog, its label and its bar must each carry an accessible name.
        for (QWidget *w : {static_cast<QWidget *>(dialog), dialog->findChild<QWidget *>(QStringLiteral("lblAvanzamento")),
                           dialog->findChild<QWidget *>(QStringLiteral("prbAvanzamento"))})
            QVERIFY(w && !w->accessibleName().isEmpty());
        auto *stop = dialog->findChild<QPushButton *>(QStringLiteral("cmdInterrompi"));
        QVERIFY(stop);
        QCOMPARE(stop->text(), QStringLiteral("Interrompi"));
        QCOMPARE(stop->accessibleName(), QStringLiteral("Interrompi"));
        // After the click, step returns false, stopped() is true, and the callback reports the
        // same stop.
        stop->click();
        QVERIFY(!progress.step(2, 10));
        QVERIFY(progress.stopped());
        QVERIFY(!progress.callback()(3, 10));
    }
    // With the progress destroyed, no override cursor remains and the window has no progress
    // dialog left.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!window.findChild<QProgressDialog *>());
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
