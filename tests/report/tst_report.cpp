/*
 * Tests report layout and output. CardReport and SummaryReport templates are prepared into
 * Report::Page objects of positioned Items, whose millimetre rectangles, text lines and page split
 * are checked. The same templates are then written to PDF, printed through an intercepted print
 * dialog, and shown in a preview dialog whose actions, page navigation and keyboard focus order
 * are exercised. PDF output is checked by counting page objects and by reading word boxes back
 * with pdfWords and findWord, in points. Dialog handlers set with Modal::setHandlerForTesting are
 * cleared after every test.
 */
#include "app/startup.h"
#include "documents/cardtemplate.h"
#include "report/reportoutput.h"
#include "report/reportrenderer.h"
#include "report/summarytemplate.h"
#include "base/fontfamily.h"
#include "report/reportpreview.h"
#include "support/pdfwords.h"
#include "support/testfolder.h"
#include "ui/modal.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QAction>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using Report::Item;
using Report::Page;

namespace {

// Returns the first item whose source object has this name, or null. The pointer refers into
// page.items and is valid only while the pages live.
const Item *findItem(const Page &page, const QString &name)
{
    for (const Item &item : page.items)
        if (item.source->name() == name)
            return &item;
    return nullptr;
}

// Counts across all pages; each comparison adds 1 when true and 0 when false.
int countItems(const std::vector<Page> &pages, const QString &name)
{
    int n = 0;
    for (const Page &page : pages)
        for (const Item &item : page.items)
            n += item.source->name() == name;
    return n;
}

// The four followers (newline, space, slash, '>') match page objects but not "/Type /Pages", whose
// next character is 's'.
int pdfPages(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/")
               + pdf.count("/Type /Page>"));
}

// How wide `text` is in the font of `family` at `points`, from the font's own
// advances at a large size.
qreal advancePoints(const QString &family, bool bold, const QString &text, qreal points)
{
    // Measures at 1000 px without hinting, so advances are not rounded to whole pixels, then
    // scales to points: an advance of 5560 px at 8 pt gives 5.56 × 8 = 44.48 pt.
    QFont font = fontOfFamily(family);
    font.setBold(bold);
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(text) / 1000 * points;
}

// Each row is "Riga", a space, a four-digit zero-padded index and a space (10 characters), then
// 300 'x', 310 in all: far wider than a summary line.
QStringList rows(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Riga %1 ").arg(i, 4, 10, QChar(u'0')) + QString(300, QChar(u'x'));
    return list;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::prepareApplication(*qApp); }
    // Clears the dialog handler so one test's lambda never answers another test's dialogs.
    void cleanup() { Modal::setHandlerForTesting({}); }

    void cardLayout();
    void pictureFitsItsFrame_data();
    void pictureFitsItsFrame();
    void textIsLiteralAndNeverWrapped();
    void emptySummary();
    void longSummarySplitsAcrossPages();
    void pdfFromATemplate();
    void printDialogCancelledPrintsNothing();
    void printToAFile();
    void previewIsMaximisedAtFullSize();
    void summaryRowOf161CharactersPrintsWhole();
    void cardFontsPrintAtTheirPointSize();
    void textBeyondItsMemoIsLeftOut();
    void previewOffersWhatWorks();
    void previewByKeyboard();
};

// Checks the card template's name, its A4 sheet, and the 190 x 277 printable area, which leaves 10
// mm on every side; each name in CardReport::valueNames must be found, and an unknown name must
// not.
void TestReport::cardLayout()
{
    auto card = CardReport::create();
    QCOMPARE(card->name(), QStringLiteral("Scheda Socio"));
    QCOMPARE(card->sheetSize(), QSizeF(210, 297));
    QCOMPARE(card->printableSize(), QSizeF(190, 277));
    for (const QString &name : CardReport::valueNames())
        QVERIFY2(card->findObject(name), qPrintable(name));
    QVERIFY(!card->findObject(QStringLiteral("nessuno")));

    card->findObject(QStringLiteral("txtCap"))->setText(QStringLiteral("06012"));
    const auto pages = card->prepare();
    QCOMPARE(pages.size(), size_t(1));
    // Positions are from the sheet's corner: the 10 mm margin added.
    const Item *cap = findItem(pages[0], QStringLiteral("txtCap"));
    QCOMPARE(cap->rect, QRectF(105.0, 182.0, 32.0, 6.0));
    QCOMPARE(cap->lines, QStringList{QStringLiteral("06012")});
    QCOMPARE(findItem(pages[0], QStringLiteral("imgLogo"))->rect, QRectF(11.0, 21.0, 188.0, 140.0));
    QCOMPARE(findItem(pages[0], QStringLiteral("txtCandidato"))->lines, QStringList{QStringLiteral("Nome")});
    // The captions are the template's own.
    QStringList captions;
    // All items named lblCampo..., each with its own lines, must give the template's 24 captions.
    for (const Item &item : pages[0].items)
        if (item.source->name().startsWith(QStringLiteral("lblCampo")))
            captions << item.lines;
    QCOMPARE(captions.size(), 24);
    QVERIFY(captions.contains(QStringLiteral("QUOTA ASSOCIATIVA E MODALITA' DI PAGAMENTO")));
}

// Wide: 188 / 1880 = 0.1 gives 188 x 70, centred at 21 + (140 − 70) / 2 = 56. Tall: the height 140
// sets the width to 140 × 307 / 394 ≈ 109.1, centred on 105 = 11 + 188 / 2. Small: 47 × 4 = 188
// and 35 × 4 = 140 fill the frame exactly.
void TestReport::pictureFitsItsFrame_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QRectF>("landed");
    // Frame 188 x 140 mm at (11, 21) on the sheet.
    QTest::newRow("wide fills the width") << QSize(1880, 700) << QRectF(11.0, 56.0, 188.0, 70.0);
    QTest::newRow("tall fills the height") << QSize(307, 394) << QRectF(105 - 140 * 307.0 / 394 / 2, 21.0,
                                                                         140 * 307.0 / 394, 140.0);
    QTest::newRow("small is enlarged") << QSize(47, 35) << QRectF(11.0, 21.0, 188.0, 140.0);
}

void TestReport::pictureFitsItsFrame()
{
    QFETCH(QSize, photo);
    QFETCH(QRectF, landed);
    auto card = CardReport::create();
    QImage image(photo, QImage::Format_RGB32);
    image.fill(Qt::red);
    card->findObject(QStringLiteral("imgLogo"))->picture = image;
    const auto pages = card->prepare();
    const Item *item = findItem(pages[0], QStringLiteral("imgLogo"));
    // Compared within 0.01 mm because the expected values come from floating-point division.
    QVERIFY(qAbs(item->pictureRect.left() - landed.left()) < 0.01);
    QVERIFY(qAbs(item->pictureRect.top() - landed.top()) < 0.01);
    QVERIFY(qAbs(item->pictureRect.width() - landed.width()) < 0.01);
    QVERIFY(qAbs(item->pictureRect.height() - landed.height()) < 0.01);
}

// The bracketed names must stay literal and 400 extra characters must stay on one line. Drawn at
// 10 px per mm on a 2100 x 2970 image, the column 0.8 mm past the frame's right edge must be white
// for the whole height, and ink must lie between 3.5 and 1 mm inside it.
void TestReport::textIsLiteralAndNeverWrapped()
{
    auto card = CardReport::create();
    Report::Object *note = card->findObject(QStringLiteral("txtNote"));
    note->setText(QStringLiteral("[Candidato] + [DATE] ") + QString(400, QChar(u'n')));
    const auto pages = card->prepare();
    const Item *item = findItem(pages[0], QStringLiteral("txtNote"));
    QCOMPARE(item->lines.size(), 1);
    QVERIFY(item->lines.at(0).startsWith(QStringLiteral("[Candidato] + [DATE] ")));
    QCOMPARE(item->rect.width(), 188.0);

    // Drawn, the text stays inside its frame: nothing is painted past it.
    QImage sheet(2100, 2970, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.scale(10, 10);
    Report::renderPage(painter, pages[0]);
    painter.end();
    const int right = int((item->rect.right() + 0.5) * 10);
    for (int y = int(item->rect.top() * 10); y < int(item->rect.bottom() * 10); ++y)
        QCOMPARE(sheet.pixelColor(right + 3, y), QColor(Qt::white));
    bool inked = false;
    for (int y = int(item->rect.top() * 10) + 5; y < int(item->rect.bottom() * 10) - 5 && !inked; ++y)
        for (int x = right - 40; x < right - 15 && !inked; ++x)
            inked = sheet.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(inked);
}

// An empty summary with a fixed timestamp gives one landscape page with the title and the footer.
// Only the footer's start and end are compared; the middle, with the month, is left unchecked.
void TestReport::emptySummary()
{
    auto summary = SummaryReport::create();
    QCOMPARE(summary->name(), QStringLiteral("Riepilogo dati"));
    QCOMPARE(summary->orientation(), QPageLayout::Landscape);
    SummaryReport::fill(*summary, QStringLiteral("Riepilogo soci da ricontattare"), {},
                        QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
    QCOMPARE(summary->findBand(QStringLiteral("MasterData"))->height(), Report::unitsToMm(10));
    const auto pages = summary->prepare();
    QCOMPARE(pages.size(), size_t(1));
    QCOMPARE(findItem(pages[0], QStringLiteral("txtTitolo"))->lines,
             QStringList{QStringLiteral("Riepilogo soci da ricontattare")});
    const QString footer = findItem(pages[0], QStringLiteral("txtPagina"))->lines.value(0);
    QVERIFY(footer.startsWith(QStringLiteral("Stampa eseguita in data 05")));
    QVERIFY(footer.endsWith(QStringLiteral("2026 alle ore 09:07:03")));
    // Title at the top margin, the footer right under the empty data band.
    QCOMPARE(findItem(pages[0], QStringLiteral("txtTitolo"))->rect.top(), 11.0);
    // The expected top adds the 10 mm margin, the empty data band's height and the other offsets
    // written in the check.
    QVERIFY(qAbs(findItem(pages[0], QStringLiteral("txtPagina"))->rect.top() - (10 + 8 + Report::unitsToMm(10) + 2))
            < 0.001);
}

// With 400 rows the memo is 400 × 12.822 units tall before splitting. Title and footer appear
// once, on the first and last pages.
void TestReport::longSummarySplitsAcrossPages()
{
    auto summary = SummaryReport::create();
    const QStringList list = rows(400);
    SummaryReport::fill(*summary, QStringLiteral("Riepilogo"), list, QDateTime::currentDateTime());
    Report::Object *memo = summary->findObject(QStringLiteral("txtRiepilogo"));
    QVERIFY(qAbs(memo->rect().height() - Report::unitsToMm(400 * 12.822)) < 0.001);

    const auto pages = summary->prepare();
    QVERIFY(pages.size() >= 7);
    QCOMPARE(countItems(pages, QStringLiteral("txtTitolo")), 1);
    QCOMPARE(countItems(pages, QStringLiteral("txtPagina")), 1);
    QVERIFY(findItem(pages.front(), QStringLiteral("txtTitolo")));
    QVERIFY(findItem(pages.back(), QStringLiteral("txtPagina")));
    QStringList printed;
    for (const Page &page : pages) {
        QCOMPARE(page.size, QSizeF(297, 210));
        for (const Item &item : page.items) {
            if (item.source->name() != QStringLiteral("txtRiepilogo"))
                continue;
            // Inside the page's printable area, one line per row.
            QVERIFY(item.rect.top() >= 10 - 1e-6);
            QVERIFY(item.rect.bottom() <= 200 + 1e-6);
            // A piece's height equal to whole lines × lineHeight means no row is cut across two
            // pages.
            QVERIFY(qAbs(item.rect.height() - item.lines.size() * memo->lineHeight()) < 1e-6);
            printed << item.lines;
        }
    }
    // The concatenated pieces equal the input, so no row is lost, repeated or reordered.
    QCOMPARE(printed, list);
    const Item *footer = findItem(pages.back(), QStringLiteral("txtPagina"));
    QVERIFY(footer->rect.bottom() <= 200);
}

// The PDF must have as many page objects as prepare() gives; writing into a folder that does not
// exist must return false.
void TestReport::pdfFromATemplate()
{
    TestFolder folder;
    auto summary = SummaryReport::create();
    SummaryReport::fill(*summary, QStringLiteral("Riepilogo"), rows(120), QDateTime::currentDateTime());
    const size_t expected = summary->prepare().size();
    QVERIFY(expected > 1);
    QVERIFY(Report::writePdf(folder.file(QStringLiteral("riepilogo.pdf")), *summary));
    const QByteArray pdf = folder.read(QStringLiteral("riepilogo.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(pdfPages(pdf), int(expected));
    QVERIFY(!Report::writePdf(folder.file(QStringLiteral("manca/riepilogo.pdf")), *summary));
}

void TestReport::printDialogCancelledPrintsNothing()
{
    auto card = CardReport::create();
    bool asked = false;
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        asked = qobject_cast<QPrintDialog *>(dialog) != nullptr;
        dialog->reject();
    });
    // With a null parent, cancelling the print dialog must give Cancelled; "asked" confirms that
    // the dialog was a QPrintDialog.
    QCOMPARE(ReportOutput::print(nullptr, *card), ReportOutput::Result::Cancelled);
    QVERIFY(asked);
}

// The handler sets the printer to PDF output and accepts; the one-page card must print as one
// page. A target in a missing folder must give Failed.
void TestReport::printToAFile()
{
    TestFolder folder;
    auto card = CardReport::create();
    const QString path = folder.file(QStringLiteral("scheda.pdf"));
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        dialog->done(QDialog::Accepted); // as OK does, without taking the settings from the dialog's fields
    });
    QCOMPARE(ReportOutput::print(nullptr, *card), ReportOutput::Result::Printed);
    QCOMPARE(pdfPages(folder.read(QStringLiteral("scheda.pdf"))), 1);

    Modal::setHandlerForTesting([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(folder.file(QStringLiteral("manca/scheda.pdf")));
        dialog->done(QDialog::Accepted);
    });
    QCOMPARE(ReportOutput::print(nullptr, *card), ReportOutput::Result::Failed);
}

// The preview must be a Report::Preview, maximised, at zoom 1.0, showing the card's single
// portrait page.
void TestReport::previewIsMaximisedAtFullSize()
{
    auto card = CardReport::create();
    bool shown = false;
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        shown = true;
        QVERIFY(qobject_cast<Report::Preview *>(dialog));
        QVERIFY(dialog->windowState() & Qt::WindowMaximized);
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        QCOMPARE(view->zoomFactor(), 1.0);
        QCOMPARE(view->pageCount(), 1);
        QCOMPARE(view->orientation(), QPageLayout::Portrait);
    });
    ReportOutput::preview(nullptr, *card);
    QVERIFY(shown);
}

void TestReport::summaryRowOf161CharactersPrintsWhole()
{
    // Courier New 8 pt is 1.693 mm a character: 161 of them fill the 273 mm
    // of the summary's rows.
    TestFolder folder;
    auto summary = SummaryReport::create();
    const QString row = QString(128, QChar(u'x')) + QStringLiteral(" Città di residenza da verificare");
    QCOMPARE(row.size(), 161);
    SummaryReport::fill(*summary, QStringLiteral("Riepilogo"), {row}, QDateTime::currentDateTime());
    const QString pdf = folder.file(QStringLiteral("riepilogo.pdf"));
    QVERIFY(Report::writePdf(pdf, *summary));
    const QList<PdfWord> words = pdfWords(pdf);
    const PdfWord *first = findWord(words, QString(128, QChar(u'x')));
    const PdfWord *last = findWord(words, QStringLiteral("verificare"));
    QVERIFY(first && last);
    const qreal width = last->box.right() - first->box.left();
    // At 0.6 em per character and 8 pt, each character is 4.8 pt, so 161 × 4.8 = 772.8 pt from the
    // first word's left edge to the last word's right, within 1 pt.
    QVERIFY2(qAbs(width - 161 * 0.6 * 8) < 1, qPrintable(QString::number(width))); // 772.8 pt
}

// Each word's box in the PDF must match its width computed from the font's own advances at its
// point size and weight, within 1%.
void TestReport::cardFontsPrintAtTheirPointSize()
{
    TestFolder folder;
    auto card = CardReport::create();
    card->findObject(QStringLiteral("txtCandidato"))->setText(QStringLiteral("Bartolomei"));
    card->findObject(QStringLiteral("txtCitta"))->setText(QStringLiteral("Perugia"));
    const QString pdf = folder.file(QStringLiteral("scheda.pdf"));
    QVERIFY(Report::writePdf(pdf, *card));
    const QList<PdfWord> words = pdfWords(pdf);
    const struct
    {
        QString text;
        bool bold;
        qreal points;
    } expected[] = {
        {QStringLiteral("Bartolomei"), false, 12}, // the name on the blue bar
        {QStringLiteral("Perugia"), false, 8},     // a box
        {QStringLiteral("CODICE"), true, 8},       // a box's caption
    };
    for (const auto &e : expected) {
        const PdfWord *word = findWord(words, e.text);
        QVERIFY2(word, qPrintable(e.text));
        const qreal width = advancePoints(QStringLiteral("Arial"), e.bold, e.text, e.points);
        QVERIFY2(qAbs(word->box.width() - width) < width * 0.01,
                 qPrintable(QStringLiteral("%1: %2 pt wide, %3 expected").arg(e.text).arg(word->box.width()).arg(width)));
    }
}

void TestReport::textBeyondItsMemoIsLeftOut()
{
    // What does not fit in a box is neither drawn nor in the PDF's text.
    TestFolder folder;
    auto card = CardReport::create();
    card->findObject(QStringLiteral("txtCap"))->setText(QStringLiteral("06100 Perugia centro storico zona nord"));
    const QString pdf = folder.file(QStringLiteral("scheda.pdf"));
    QVERIFY(Report::writePdf(pdf, *card));
    const QRectF frame = findItem(card->prepare().front(), QStringLiteral("txtCap"))->rect;
    // kPointsPerMm converts the frame's millimetres to the PDF's points.
    const qreal textRight = (frame.right() - 1.0) * kPointsPerMm; // inside the right margin of 1 mm
    const QList<PdfWord> words = pdfWords(pdf);
    QVERIFY(findWord(words, QStringLiteral("06100")));
    QVERIFY(!findWord(words, QStringLiteral("nord")));
    // Words whose centre is within 5 pt of the frame's middle line and that start inside the frame
    // belong to txtCap's line; each must end before the text limit, with 0.1 pt of slack.
    for (const PdfWord &w : words)
        if (qAbs(w.box.center().y() - frame.center().y() * kPointsPerMm) < 5
            && w.box.left() >= frame.left() * kPointsPerMm)
            QVERIFY2(w.box.right() <= textRight + 0.1, qPrintable(w.text));
    for (const PdfWord &w : words)
        QVERIFY2(w.box.right() <= 210 * kPointsPerMm, qPrintable(w.text)); // nothing beyond the sheet
}

// Lists every named QAction in the dialog and triggers each one, checking its effect on the view
// or the window.
void TestReport::previewOffersWhatWorks()
{
    const auto commands = [](QDialog *dialog) {
        QStringList names;
        for (QAction *a : dialog->findChildren<QAction *>())
            if (!a->objectName().isEmpty())
                names << a->objectName();
        return names;
    };
    // One page: no page navigation.
    auto card = CardReport::create();
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        QCOMPARE(commands(dialog), QStringList({"actStampa", "actIngrandisci", "actRiduci", "actAdattaPagina",
                                                "actAdattaLarghezza", "actSchermoIntero", "actChiudi"}));
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        dialog->findChild<QAction *>(QStringLiteral("actIngrandisci"))->trigger();
        QVERIFY(view->zoomFactor() > 1.0);
        dialog->findChild<QAction *>(QStringLiteral("actRiduci"))->trigger();
        // Two zoom-outs are needed: the first only undoes the zoom-in.
        dialog->findChild<QAction *>(QStringLiteral("actRiduci"))->trigger();
        QVERIFY(view->zoomFactor() < 1.0);
        dialog->findChild<QAction *>(QStringLiteral("actAdattaPagina"))->trigger();
        QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
        dialog->findChild<QAction *>(QStringLiteral("actAdattaLarghezza"))->trigger();
        QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
        dialog->findChild<QAction *>(QStringLiteral("actSchermoIntero"))->trigger();
        QVERIFY(dialog->windowState() & Qt::WindowFullScreen);
        dialog->findChild<QAction *>(QStringLiteral("actSchermoIntero"))->trigger();
        QVERIFY(!(dialog->windowState() & Qt::WindowFullScreen));
        bool printAsked = false;
        // The inner handler replaces the outer one for the print dialog, while the outer lambda
        // keeps running to the end.
        Modal::setHandlerForTesting([&](QDialog *print) {
            printAsked = qobject_cast<QPrintDialog *>(print) != nullptr;
            print->reject();
        });
        dialog->findChild<QAction *>(QStringLiteral("actStampa"))->trigger();
        QVERIFY(printAsked);
        dialog->findChild<QAction *>(QStringLiteral("actChiudi"))->trigger();
        QVERIFY(!dialog->isVisible());
    });
    ReportOutput::preview(nullptr, *card);

    // Three pages: page by page, with the page number.
    auto summary = SummaryReport::create();
    SummaryReport::fill(*summary, QStringLiteral("Riepilogo"), rows(120), QDateTime::currentDateTime());
    // 120 rows of the summary prepare into exactly three pages.
    QCOMPARE(summary->prepare().size(), size_t(3));
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(commands(dialog).contains(QStringLiteral("actPaginaSuccessiva")));
        dialog->findChild<QAction *>(QStringLiteral("actPaginaSuccessiva"))->trigger();
        QCOMPARE(view->currentPage(), 2);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Pagina 2 di 3"));
        dialog->findChild<QAction *>(QStringLiteral("actUltimaPagina"))->trigger();
        // Next page from the last page must stay on page 3.
        dialog->findChild<QAction *>(QStringLiteral("actPaginaSuccessiva"))->trigger();
        QCOMPARE(view->currentPage(), 3);
        dialog->findChild<QAction *>(QStringLiteral("actPrimaPagina"))->trigger();
        QCOMPARE(view->currentPage(), 1);
    });
    ReportOutput::preview(nullptr, *summary);
}

// Activates the preview and waits, so that focus and key clicks reach it. Focus must start in the
// page view; Tab is pressed up to 12 times, collecting accessible names until focus comes back to
// the pages.
void TestReport::previewByKeyboard()
{
    // Tab leaves the pages for the tool bar's commands, each named for a
    // screen reader; Ctrl+P prints, as the menus of other programs do.
    auto card = CardReport::create();
    QStringList reached;
    bool printAsked = false;
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QVERIFY(dialog->findChild<QPrintPreviewWidget *>()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Pagine dell'anteprima"));
        QWidget *pages = QApplication::focusWidget();
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == pages)
                break;
            reached << QApplication::focusWidget()->accessibleName();
        }
        Modal::setHandlerForTesting([&](QDialog *print) {
            printAsked = qobject_cast<QPrintDialog *>(print) != nullptr;
            print->reject();
        });
        // Ctrl+P is sent to whatever holds focus after the Tab loop, so the shortcut must work
        // from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        dialog->reject();
    });
    ReportOutput::preview(nullptr, *card);
    Modal::setHandlerForTesting({});
    // The last ones may sit behind the tool bar's own button on a small screen.
    QCOMPARE(reached.mid(0, 5), QStringList({"Stampa", "Ingrandisci", "Riduci", "Pagina intera", "Larghezza pagina"}));
    // No stop may have an empty accessible name, and at least six must be reached.
    QVERIFY2(!reached.contains(QString()) && reached.size() >= 6, qPrintable(reached.join(u'|')));
    QVERIFY(printAsked);
}

// QTEST_MAIN supplies main(); the .moc include is needed because TestReport is a Q_OBJECT declared
// in this .cpp file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
