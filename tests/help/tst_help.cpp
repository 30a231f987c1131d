/*
 * Checks the help texts and the dialog that shows them, using Qt Test. It checks each topic's
 * paragraph count, its first and last paragraph, and how its paragraphs are joined into one text.
 * It checks that the complete guide contains three of the topics in order, and that each form's
 * help control opens the dialog with the expected topic. The last two tests check that the guide's
 * PDF links go through the opener, and that the built PDF names every topic. initTestCase swaps
 * the opener for a recorder that fills m_opened. cleanup clears the modal handler after each test,
 * so one test's interception never reaches the next.
 */
#include "../members/cardwindow.h"
#include "app/startup.h"
#include "base/tmisc.h"
#include "documents/frmexpcandidati.h"
#include "app/frmcopiesicurezza.h"
#include "help/frmguida.h"
#include "help/helptexts.h"
#include "register/frmcatalogo.h"
#include "register/frmlistinoprezzi.h"
#include "ui/modal.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

using HelpTexts::Topic;

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The application must be prepared before any form or dialog below is built, so this runs
        // once, ahead of every test.
        Startup::prepareApplication(*qApp);
        // The replacement opener keeps only the command string and ignores the URL, so
        // guideLinkOpensThePdf can compare exactly what each click asked to open.
        TMisc::setOpenerForTesting([this](const QString &command, const QUrl &) { m_opened << command; });
    }
    // An empty handler is installed after every test, so the handler set in
    // helpButtonsOpenTheirTopic does not stay active for later tests.
    void cleanup() { Modal::setHandlerForTesting({}); }

    void topics_data();
    void topics();
    void completeGuideGathersTheTopics();
    void helpButtonsOpenTheirTopic();
    void guideLinkOpensThePdf();
    void guideIsBuiltWithEveryTopic();

private:
    // Filled by the opener installed in initTestCase across the whole run; guideLinkOpensThePdf
    // clears it before clicking.
    QStringList m_opened;
};

void TestHelp::topics_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The topic title serves both as the data tag and as the key that topics() looks up, so each
    // title must be unique.
    const auto row = [](const Topic &t, int count, const char *first, const char *last) {
        QTest::newRow(qPrintable(t.title)) << t.title << count << QString::fromUtf8(first) << QString::fromUtf8(last);
    };
    row(HelpTexts::archive(), 12, "L'app Archivio Soci è uno schedario", "La scheda di ogni singolo socio");
    row(HelpTexts::pages(), 8, "L'app Gestione Pagine Quorvel mette a disposizione", "Il pulsante Frontespizio permette");
    row(HelpTexts::exporting(), 3, "Il pulsante Esporta archivio consente", "A questo punto è sufficiente salvare il file");
    row(HelpTexts::books(), 6, "La schermata di partenza di Quorvel con Vori", "L'icona del cestino consente");
    row(HelpTexts::importing(), 8, "Il pulsante Importa, sotto la griglia", "Il pulsante Annulla l'ultima importazione");
    row(HelpTexts::statistics(), 5, "Il pulsante Statistiche, sull'intestazione", "Anteprima e Stampa producono");
    row(HelpTexts::fees(), 6, "Il pulsante Quote, sull'intestazione", "I versamenti sono nel file Quote.sqlite");
    row(HelpTexts::backups(), 5, "Il programma, ogni giorno, prima della prima modifica", "Verifica dei dati controlla");
    row(HelpTexts::guide(), 32, "Quorvel con Vori è un software rivolto ad enti associativi",
        "Quorvel con Vori è quindi lo strumento ideale");
}

void TestHelp::topics()
{
    QFETCH(QString, title);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const Topic topics[] = {HelpTexts::archive(), HelpTexts::pages(), HelpTexts::exporting(), HelpTexts::books(),
                            HelpTexts::importing(), HelpTexts::statistics(), HelpTexts::fees(),
                            HelpTexts::backups(), HelpTexts::guide()};
    // Every data row is built from one of these nine topics, so the lookup by title always finds
    // one.
    const Topic *topic = std::find_if(std::begin(topics), std::end(topics), [&](const Topic &t) { return t.title == title; });
    QCOMPARE(topic->paragraphs.size(), count);
    QVERIFY(topic->paragraphs.first().startsWith(first));
    QVERIFY(topic->paragraphs.last().startsWith(last));
    // One empty line between paragraphs, nothing before the first or after the last.
    const QString text = topic->text();
    QVERIFY(text.startsWith(first));
    // Paragraphs joined by one empty line give count - 1 double CRLF separators; for example, the
    // twelve archive paragraphs give eleven.
    QCOMPARE(text.count(QStringLiteral("\r\n\r\n")), count - 1);
    QVERIFY(!text.contains(QStringLiteral("\r\n\r\n\r\n")));
    QVERIFY(!text.endsWith(u'\n'));
}

void TestHelp::completeGuideGathersTheTopics()
{
    const QStringList guide = HelpTexts::guide().paragraphs;
    // The guide's 32 paragraphs are laid out as two opening paragraphs, then books at 2-7 (six),
    // pages at 8-15 (eight), archive at 16-27 (twelve), then four closing paragraphs at 28-31.
    QCOMPARE(guide.mid(2, 6), HelpTexts::books().paragraphs);
    QCOMPARE(guide.mid(8, 8), HelpTexts::pages().paragraphs);
    QCOMPARE(guide.mid(16, 12), HelpTexts::archive().paragraphs);
    QVERIFY(guide.at(1).startsWith(QStringLiteral("Come è noto, il Quorvel è il registro")));
    QVERIFY(guide.at(28).startsWith(QStringLiteral("Quorvel con Vori può essere utilizzato anche in una rete locale")));
    QVERIFY(guide.at(29).startsWith(QStringLiteral("L'accesso al software è protetto da una password")));
    QVERIFY(guide.at(29).contains(QStringLiteral("\"lucernaoctavia\"")));
    QVERIFY(guide.at(30).startsWith(QStringLiteral("Quorvel con Vori può essere utilizzato anche su chiavetta USB")));
    QVERIFY(guide.at(31).startsWith(QStringLiteral("Quorvel con Vori è quindi lo strumento ideale")));
    // The daily copies are told in their own topic, not in this one.
    for (const QString &paragraph : guide)
        QVERIFY(!paragraph.contains(QStringLiteral("Backup")));
}

void TestHelp::helpButtonsOpenTheirTopic()
{
    QStringList titles;
    // Each modal dialog is intercepted instead of shown. The handler checks it is the help dialog
    // with its fixed title and 670x572 size, and collects the topic label in click order. The
    // opening check accepts the three openings that every topic's first paragraph uses.
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        auto *help = qobject_cast<TfrmGuida *>(dialog);
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
        QCOMPARE(help->size(), QSize(670, 572));
        const QString title = help->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text();
        titles << title;
        const QString text = help->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"))->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("L'")) || text.startsWith(QStringLiteral("La ")) || text.startsWith(QStringLiteral("Il ")));
    });
    // The card window is clicked through its own click() helper, while the other forms are clicked
    // with a synthetic left click on the child widget found by name.
    CardWindow card;
    card.click(QStringLiteral("cmdGuida"));
    TfrmListinoPrezzi pages;
    QTest::mouseClick(pages.findChild<QWidget *>(QStringLiteral("cmdGuida")), Qt::LeftButton);
    TfrmExpCandidati exporting;
    QTest::mouseClick(exporting.findChild<QWidget *>(QStringLiteral("cmdGuida")), Qt::LeftButton);
    TfrmCreaCatalogo create;
    QTest::mouseClick(create.findChild<QWidget *>(QStringLiteral("imgGuida")), Qt::LeftButton);
    TfrmApriCatalogo open;
    QTest::mouseClick(open.findChild<QWidget *>(QStringLiteral("imgGuida")), Qt::LeftButton);
    TfrmCopieSicurezza backups;
    QTest::mouseClick(backups.findChild<QWidget *>(QStringLiteral("cmdGuida")), Qt::LeftButton);
    // Both catalogue forms, the one that creates and the one that opens, lead to the same topic,
    // so that title appears twice.
    QCOMPARE(titles, QStringList({"App Archivio Soci", "App Gestione Pagine Quorvel", "Esportazione archivio soci in Excel",
                                  "Creazione e apertura Quorvel", "Creazione e apertura Quorvel", "Copie di sicurezza"}));
}

void TestHelp::guideLinkOpensThePdf()
{
    TestFolder folder;
    // Cleared so that only the two clicks below are compared.
    m_opened.clear();
    TfrmGuida help;
    help.setTopic(HelpTexts::guide());
    QTest::mouseClick(help.findChild<QWidget *>(QStringLiteral("imgPDF")), Qt::LeftButton);
    QTest::mouseClick(help.findChild<QWidget *>(QStringLiteral("lnkWeb")), Qt::LeftButton);
    // The expected command is the native path of the test folder plus the PDF name, wrapped in
    // double quotes. The image and the web link must both produce it.
    const QString expected = u'"' + QDir::toNativeSeparators(folder.path()) + QDir::separator() + QStringLiteral("Guida.pdf\"");
    QCOMPARE(m_opened, QStringList({expected, expected}));
    QCOMPARE(help.findChild<QLabel *>(QStringLiteral("lblTitolo"))->text(), QStringLiteral("Uno sguardo a Quorvel con Vori"));
}

void TestHelp::guideIsBuiltWithEveryTopic()
{
    QProcess pdftotext;
    // The PDF path comes from the build-time macro; "-" sends the extracted text to standard
    // output. The test waits up to 30 seconds and fails on a timeout or a non-zero exit.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral(QUORVEL_GUIDE_PDF), QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // QVERIFY2 names the title that is missing from the extracted text.
    for (const Topic &t : {HelpTexts::guide(), HelpTexts::books(), HelpTexts::pages(), HelpTexts::archive(),
                           HelpTexts::exporting(), HelpTexts::importing(), HelpTexts::statistics(),
                           HelpTexts::fees(), HelpTexts::backups()})
        QVERIFY2(text.contains(t.title), qPrintable(t.title));
    QVERIFY(text.contains(QStringLiteral("lucernaoctavia")));
}

// QTEST_MAIN supplies main() and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
