/*
 * Tests the member import from spreadsheets, using Qt Test. SpreadsheetFile reads CSV, xlsx, ods
 * and HTML-table files, detects separators and encodings, and refuses files that break its limits.
 * ImportFields maps headings to fields and cleans values. SpreadsheetImport judges each row into a
 * status and problem flags, lets columns be redirected and common values set, and writes the
 * chosen kinds of row. ImportConfirmation runs the ask, write and report sequence through scripted
 * hooks, including fee columns recorded as FeeLedger payments. ImportHistory takes back the last
 * import and settles what a killed process left, with a second process started from QUORVEL_PROBE.
 * Each test works in its own TestFolder, with the clock fixed at kToday 10:30.
 */
#include "base/clock.h"
#include "base/recordfile.h"
#include "checks/codicefiscale.h"
#include "documents/archivetable.h"
#include "import/importfields.h"
#include "fees/cardpayments.h"
#include "fees/feeledger.h"
#include "import/importconfirmation.h"
#include "import/importhistory.h"
#include "sheets/spreadsheetfile.h"
#include "import/spreadsheetimport.h"
#include "members/memberarchive.h"
#include "support/testfolder.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

#include <xlsxwriter.h>
#include <zip.h>

using S = TSchedaAnagrafica;
using Limits = SpreadsheetFile::Limits;

namespace {

// The reference day passed to judging, cleaning and confirmation. Two-digit years in dates are
// resolved against it.
const QDate kToday(2025, 6, 15);

// Turns each UTF-16 unit below 256 into the byte of the same value and every other unit into '?'.
// For example, 'à' (U+00E0) becomes byte 0xE0, the same byte the raw CSV rows below use.
QByteArray windows1252(const QString &text)
{
    QByteArray out;
    for (QChar c : text)
        out += char(c.unicode() < 256 ? c.unicode() : '?');
    return out;
}

// Every row the reader hands over, as "number: cell|cell|...".
QStringList rowsOf(const QString &path, SpreadsheetFile::Result *result = nullptr, const Limits &limits = Limits())
{
    // The callback returns true so the reader keeps going. Each row is prefixed with the number
    // the reader gives it, so skipped empty rows show up as gaps, e.g. "1: ..." followed by "3:
    // ...".
    QStringList rows;
    const auto read = SpreadsheetFile::read(
        path,
        [&](qint64 number, const QStringList &cells) {
            rows << QString::number(number) + QStringLiteral(": ") + cells.join(u'|');
            return true;
        },
        limits);
    if (result)
        *result = read;
    return rows;
}

// A zip with the given parts, each packed unless it is the mimetype.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &parts)
{
    int error = 0;
    // ZIP_TRUNCATE replaces any archive already at the path, so a test can rewrite the same file.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    for (const auto &[name, bytes] : parts) {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        // An ODF package expects its mimetype entry stored uncompressed, so only that entry is
        // switched to store.
        if (name == QLatin1String("mimetype"))
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QCOMPARE(zip_close(archive), 0); // the buffers are read here, while `parts` lives
}

QByteArray odsContent(const QByteArray &tables)
{
    // Wraps the given table XML in a content.xml root that declares the office, table and text
    // namespaces, so tests only write the tables.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
           "<office:body><office:spreadsheet>"
        + tables + "</office:spreadsheet></office:body></office:document-content>";
}

void writeOds(const QString &path, const QByteArray &tables)
{
    // mimetype is added first so it leads the package, ahead of content.xml.
    writeZip(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                    {QStringLiteral("content.xml"), odsContent(tables)}});
}

QByteArray stringCell(const char *text)
{
    // The text is spliced in without escaping, so callers pass only XML-safe text.
    return QByteArray("<table:table-cell office:value-type=\"string\"><text:p>") + text + "</text:p></table:table-cell>";
}

// Thirteen headings whose indices the tests rely on: 0 surname, 1 first name, 4 place of birth, 9
// fiscal code and 12 notes, among others.
const char *const kHeadings = "Cognome;Nome;Sesso;Data di nascita;Luogo di nascita;Indirizzo;Città;CAP;Qualifica;"
                              "C.F.;Cellulare;Data iscrizione;Note";

// A complete member as a row under kHeadings.
QString readyRow(const QString &surname = QStringLiteral("Rossi"), const QString &code = QStringLiteral("RSSMRA80A01H501U"))
{
    // Thirteen cells with an empty note last. Appending ";value" adds a fourteenth column, as the
    // fee sheets do.
    return surname + QStringLiteral(";Mario;M;01/01/1980;Roma;Via Roma 1;Perugia;06100;Socio ordinario;") + code
        + QStringLiteral(";3331234567;01/02/2020;");
}

// A valid fiscal code of the first fifteen characters, its check letter
// found by trying.
QString withCheckLetter(const QString &first15)
{
    // Only the sixteenth character varies, and the first letter that CodFiscValido accepts is
    // returned. If none passes, the fifteen characters come back unchanged.
    for (char check = 'A'; check <= 'Z'; ++check)
        if (CodFiscValido(first15 + QChar(check)))
            return first15 + QChar(check);
    return first15;
}

// The member the archive holds before a sheet is read.
TSchedaAnagrafica archived()
{
    // When appended to an empty archive it becomes card 1. Its fiscal code, and its name with
    // birth date, are what the "already in archive" rows match against.
    TSchedaAnagrafica s;
    s.Candidato = QStringLiteral("Bianchi Luca");
    s.DataNasc = QStringLiteral("05/03/1970");
    s.CodFisc = QStringLiteral("BNCLCU70C05G478A");
    return s;
}

// A sheet of kHeadings and `lines`, read and judged against an archive that
// holds archived().
void loadSheet(SpreadsheetImport &import, const TestFolder &folder, const QStringList &lines)
{
    // Appends archived() on each call, so calling this twice in one folder would hold the member
    // twice.
    QVERIFY(MemberArchive().append(archived()));
    // Headings and rows are joined with CRLF and encoded byte per character, as the Windows-1252
    // CSV rows expect.
    folder.write(QStringLiteral("soci.csv"), windows1252(QString::fromUtf8(kHeadings) + QStringLiteral("\r\n")
                                                         + lines.join(QStringLiteral("\r\n"))));
    const auto read = import.load(folder.file(QStringLiteral("soci.csv")));
    QVERIFY2(read.ok, qPrintable(read.reason));
    // Only a judged import has statuses and problem flags, so every test that loads through here
    // can query them at once.
    QVERIFY(import.judge(kToday));
}

// A sheet of kHeadings with a "Quota 2026" column: three members, two of
// whom paid (30,00 and 25,00).
void writeFeeSheet(const TestFolder &folder)
{
    // With archived() on card 1, these three go to cards 2, 3 and 4. Only the first two carry an
    // amount, which gives the expected payments "2:3000" and "3:2500". The last row's fee cell is
    // empty.
    const QStringList rows = {readyRow() + QStringLiteral(";30,00"),
                              readyRow(QStringLiteral("Verdi"), withCheckLetter(QStringLiteral("VRDMRA80A01H501")))
                                  + QStringLiteral(";25,00"),
                              readyRow(QStringLiteral("Neri"), withCheckLetter(QStringLiteral("NRENMR80A01H501")))
                                  + QStringLiteral(";")};
    folder.write(QStringLiteral("quote.csv"), windows1252(QString::fromUtf8(kHeadings) + QStringLiteral(";Quota 2026\r\n")
                                                          + rows.join(QStringLiteral("\r\n"))));
}

// The payments of 2026 not cancelled, as "card:cents".
QStringList paymentsOf2026()
{
    QStringList found;
    // Looks only at cards 1 to 10. value_or treats a card with no ledger result as having no
    // payments.
    for (qint64 card = 1; card <= 10; ++card)
        for (const FeeLedger::Payment &p : FeeLedger::ofMember(card).value_or(QList<FeeLedger::Payment>()))
            if (p.year == 2026 && !p.cancelled)
                found << QStringLiteral("%1:%2").arg(card).arg(p.cents);
    return found;
}

// The state a program killed part way leaves in the import history (1: an
// import being written, 2: one being taken back), made by hand.
bool setImportState(const TestFolder &folder, int state)
{
    bool set = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("storia"));
        db.setDatabaseName(folder.file(QString::fromLatin1(ImportHistory::FileName)));
        if (db.open()) {
            QSqlQuery q(db);
            // Every row of the importazioni table gets the state, so all recorded imports look
            // caught part way.
            set = q.exec(QStringLiteral("UPDATE importazioni SET stato = %1").arg(state));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("storia"));
    return set;
}

// A second process of the program on `folder`: its output, once it ended with 0.
QByteArray probe(const QStringList &arguments)
{
    QProcess other;
    // The second process runs the binary named by QUORVEL_PROBE with the given mode and folder.
    other.start(QStringLiteral(QUORVEL_PROBE), arguments);
    if (!other.waitForFinished(60000))
        return "timed out";
    // Returns the trimmed standard output, followed by " killed" after a crash or " failed" after
    // a non-zero normal exit. For example, a feeimport that recorded two payments returns just
    // "2".
    return other.readAllStandardOutput().trimmed() + (other.exitStatus() == QProcess::CrashExit ? " killed" : "")
        + (other.exitStatus() == QProcess::NormalExit && other.exitCode() != 0 ? " failed" : "");
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    // The record-file lock timeout is set once, before any test runs, and applies to every test
    // including those with a second process.
    void initTestCase() { RecordFile::setLockTimeout(200); }
    // Fixing the clock makes the report header time and the backup folder names predictable.
    // cleanup sets an invalid QDateTime after each test.
    void init() { Clock::setForTesting(QDateTime(kToday, QTime(10, 30))); }
    void cleanup() { Clock::setForTesting(QDateTime()); }

    void csvFiles_data();
    void csvFiles();
    void xlsxFiles_data();
    void xlsxFiles();
    void odsFile();
    void ownExportReadsBack();
    void olderExportKeepsItsTextsAsTyped();
    void hostileFiles_data();
    void hostileFiles();
    void rowsPastTheLimitAreRefused();

    void headings_data();
    void headings();
    void cleanedValues_data();
    void cleanedValues();

    void rowKinds_data();
    void rowKinds();
    void emptyRowsAndTitleRowsAreLeftOut();
    void onlyTheChosenKindsAreImported();
    void columnsSentElsewhere();
    void xlsxDateCells();
    void rowsThatAreNoMembersNeverGoIn();
    void aValueForAFieldNoColumnFills();
    void phoneColumnsAndChoicesByHand();
    void pipesAreRefusedAtOnce();
    void controlCharactersNeverReachACard();
    void lastImportTakenBack_data();
    void lastImportTakenBack();
    void twoCopiesImportingTheSameFile();
    void anImportThatCannotBeNotedStands();
    void aFieldTakesItsFirstColumn();
    void feeColumnAsPayments();
    void paymentDatesAndMethodsFromTheSheet();
    void fingerprintIsTheSameInEveryProcess();
    void aKilledImportLeavesCardsAndPaymentsBothOrNeither();
    void anUndoTakesItsPaymentsBack();
    void aListImportedAgainRecordsOnlyItsPayments();
    void whatADeadProgramLeftIsSettled_data();
    void whatADeadProgramLeftIsSettled();
    void anUndoOrAnImportSettlesFirst_data();
    void anUndoOrAnImportSettlesFirst();
    void confirmationWithoutAWindow_data();
    void confirmationWithoutAWindow();
};

void TestImport::csvFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("rows");
    // Byte 0xE0 is not valid UTF-8, so the reader must fall back to Windows-1252 and decode it as
    // 'à'.
    QTest::newRow("semicolons, Windows-1252")
        << QByteArray("Cognome;Citt\xE0\r\nRossi;Citt\xE0 di Castello\r\n")
        << "testo CSV, separatore punto e virgola, codifica Windows-1252"
        << QStringList{"1: Cognome|Città", "2: Rossi|Città di Castello"};
    QTest::newRow("commas, UTF-8") << QString("Cognome,Città\nRossi,Forlì\n").toUtf8()
                                   << "testo CSV, separatore virgola, codifica UTF-8"
                                   << QStringList{"1: Cognome|Città", "2: Rossi|Forlì"};
    // The three leading bytes are the UTF-8 byte-order mark. The heading quoted at the start is
    // still unquoted in the cell.
    QTest::newRow("tabs, UTF-8 with its mark") << "\xEF\xBB\xBF" + QString("\"Cognome\"\tNote\nRossi\tSì\n").toUtf8()
                                               << "testo CSV, separatore tabulazione, codifica UTF-8"
                                               << QStringList{"1: Cognome|Note", "2: Rossi|Sì"};
    // A quoted cell keeps its semicolon and its CRLF, and a doubled quote inside it becomes one
    // quote. The last line has no line ending and still gives row 3.
    QTest::newRow("separators, quotes and line breaks in quotes")
        << QByteArray("Cognome;Indirizzo;Note\r\n\"Rossi\";\"Via Roma; 1\";\"prima\r\nseconda \"\"riga\"\"\"\r\nVerdi;;x")
        << "testo CSV, separatore punto e virgola, codifica UTF-8"
        << QStringList{"1: Cognome|Indirizzo|Note", "2: Rossi|Via Roma; 1|prima\r\nseconda \"riga\"", "3: Verdi||x"};
    // The first row's only comma is inside quotes, so only the semicolon outside counts and the
    // file is read as semicolon-separated.
    QTest::newRow("commas inside quotes of the first row do not count")
        << QByteArray("\"Rossi, Mario\";Roma\nx;y\n") << "testo CSV, separatore punto e virgola, codifica UTF-8"
        << QStringList{"1: Rossi, Mario|Roma", "2: x|y"};
    // The title row has no separator, and the empty second row is skipped but keeps its number, so
    // the headings come out as row 3.
    QTest::newRow("a title without separators above the headings")
        << QByteArray("Soci 2025\r\n\r\nCognome,Note\r\nRossi,\"a; b\"\r\n")
        << "testo CSV, separatore virgola, codifica UTF-8" << QStringList{"1: Soci 2025", "3: Cognome|Note", "4: Rossi|a; b"};
    QTest::newRow("commas in the cells of a semicolon file")
        << QByteArray("Cognome;Indirizzo\r\nRossi;Via Roma, 1, int. 2, scala B\r\n")
        << "testo CSV, separatore punto e virgola, codifica UTF-8"
        << QStringList{"1: Cognome|Indirizzo", "2: Rossi|Via Roma, 1, int. 2, scala B"};
    // 600,000 CRLF pairs put the only non-UTF-8 byte past 1.2 million bytes. The encoding must
    // still be chosen from it, and the row is numbered 600,002 (one heading row plus 600,000 empty
    // rows plus one).
    QTest::newRow("Windows-1252 first seen past the first megabyte")
        << "Cognome;Note\r\n" + QByteArray("\r\n").repeated(600000) + "Rossi;Citt\xE0\r\n"
        << "testo CSV, separatore punto e virgola, codifica Windows-1252"
        << QStringList{"1: Cognome|Note", "600002: Rossi|Città"};
    // The first row has one comma and one semicolon, a tie. The second row has two commas and no
    // semicolon, so comma wins and "Nome;Note" stays one cell.
    QTest::newRow("as many commas as semicolons: the next row tells")
        << QByteArray("Cognome,Nome;Note\r\nRossi,Mario,socio\r\n") << "testo CSV, separatore virgola, codifica UTF-8"
        << QStringList{"1: Cognome|Nome;Note", "2: Rossi|Mario|socio"};
    // Every row ties one to one, and the expected result is the semicolon.
    QTest::newRow("as many commas as semicolons throughout")
        << QByteArray("Nome;Città, prov.\r\nRossi;Roma, RM\r\n") << "testo CSV, separatore punto e virgola, codifica UTF-8"
        << QStringList{"1: Nome|Città, prov.", "2: Rossi|Roma, RM"};
    // ";" is a row of empty cells and is dropped like an empty line. Cells are trimmed, so " x "
    // becomes "x" and keeps its number, 4.
    QTest::newRow("empty rows keep their numbers") << QByteArray("A;B\r\n\r\n;\r\n x ; y ")
                                                   << "testo CSV, separatore punto e virgola, codifica UTF-8"
                                                   << QStringList{"1: A|B", "4: x|y"};
    QByteArray utf16("\xFF\xFE");
    // Builds UTF-16 little-endian by hand after the FF FE byte-order mark: the low byte of each
    // unit, then the high byte.
    for (QChar c : QStringLiteral("Cognome\tCittà\r\nRossi\tForlì\r\n"))
        utf16 += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    QTest::newRow("Unicode text, as Excel saves it") << utf16 << "testo CSV, separatore tabulazione, codifica UTF-16"
                                                     << QStringList{"1: Cognome|Città", "2: Rossi|Forlì"};
}

void TestImport::csvFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    QFETCH(QStringList, rows);
    TestFolder folder;
    folder.write(QStringLiteral("soci.csv"), bytes);
    SpreadsheetFile::Result result;
    QCOMPARE(rowsOf(folder.file(QStringLiteral("soci.csv")), &result), rows);
    QVERIFY(result.ok);
    QCOMPARE(result.description, description);
}

void TestImport::xlsxFiles_data()
{
    QTest::addColumn<bool>("inlineStrings");
    QTest::newRow("shared strings") << false;
    QTest::newRow("strings in the cells") << true;
}

void TestImport::xlsxFiles()
{
    QFETCH(bool, inlineStrings);
    TestFolder folder;
    const QByteArray path = QFile::encodeName(folder.file(QStringLiteral("soci.xlsx")));
    lxw_workbook_options options{};
    // constant_memory makes the library write strings inline in the cells instead of in a
    // shared-strings part, so both of the reader's string paths are covered.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Soci");
    lxw_format *postcode = workbook_add_format(book);
    format_set_num_format(postcode, "00000");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    const char *headings[] = {"Cognome e nome", "CAP", "Data di nascita", "Cellulare", "Quota", "Da ricontattare",
                              "", "Note"};
    // The seventh heading is left unwritten, so a missing heading cell must come out as an empty
    // cell between its neighbours.
    for (int c = 0; c < 8; ++c)
        if (*headings[c])
            worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
    worksheet_write_string(sheet, 1, 0, "Rossi Mario", nullptr);
    // 184 with a "00000" format must come back as its five-digit text, and the 29252 date serial
    // as a day/month/year text.
    worksheet_write_number(sheet, 1, 1, 184, postcode);
    worksheet_write_number(sheet, 1, 2, 29252, date);
    // The whole-number phone comes back without decimals, 12.5 comes back with a decimal comma,
    // and the boolean comes back as the Italian word for true.
    worksheet_write_number(sheet, 1, 3, 3331234567.0, nullptr);
    worksheet_write_number(sheet, 1, 4, 12.5, nullptr);
    worksheet_write_boolean(sheet, 1, 5, 1, nullptr);
    worksheet_write_string(sheet, 1, 7, "Città è <b> & C.", nullptr);
    // Row index 2 is left empty, so the reader's numbering jumps from 2 to 4. Trailing empty cells
    // are dropped, so this row has three cells.
    worksheet_write_string(sheet, 3, 0, "Verdi Anna", nullptr);
    worksheet_write_number(sheet, 3, 2, 59, date); // before the leap day 1900 never had
    lxw_worksheet *second = workbook_add_worksheet(book, "Altro");
    // Only the first worksheet is read, so this text must never appear.
    worksheet_write_string(second, 0, 0, "non letto", nullptr);
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);

    SpreadsheetFile::Result result;
    QCOMPARE(rowsOf(QString::fromLocal8Bit(path), &result),
             QStringList({"1: Cognome e nome|CAP|Data di nascita|Cellulare|Quota|Da ricontattare||Note",
                          "2: Rossi Mario|00184|01/02/1980|3331234567|12,5|VERO||Città è <b> & C.",
                          "4: Verdi Anna||28/02/1900"}));
    QVERIFY(result.ok);
    QCOMPARE(result.description, QStringLiteral("cartella di lavoro Excel (.xlsx)"));
}

void TestImport::odsFile()
{
    TestFolder folder;
    // Trailing repeated empty cells, including the roughly million repeated empty rows at the end,
    // must yield nothing and must not trip the row limit. number-rows-repeated="2" yields two
    // identical rows, 2 and 3.
    const QByteArray tables =
        "<table:table table:name=\"Soci\"><table:table-column table:number-columns-repeated=\"1024\"/>"
        "<table:table-row>" + stringCell("Cognome") + stringCell("Nome") + stringCell("CAP") + stringCell("Nato il")
        + stringCell("Note") + "<table:table-cell table:number-columns-repeated=\"16379\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\">"
        "<table:table-cell office:value-type=\"string\"><text:p>De<text:s/>Luca</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Anna<text:s text:c=\"2\"/><text:span>Maria</text:span>"
        "</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"184\"><text:p>00184</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"date\" office:date-value=\"1980-02-01T00:00:00\"><text:p>01/02/80</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"string\"><office:annotation><text:p>commento</text:p>"
        "</office:annotation><text:p>prima</text:p><text:p>seconda<text:line-break/>terza</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row><table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"string\">"
        "<text:p>x</text:p></table:table-cell><table:covered-table-cell/>"
        "<table:table-cell table:number-columns-repeated=\"2\"/>"
        "<table:table-cell office:value-type=\"float\" office:value=\"12.5\"><text:p>12,50 €</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>"
        "<table:table table:name=\"Altro\"><table:table-row>" + stringCell("non letto") + "</table:table-row></table:table>";
    writeOds(folder.file(QStringLiteral("soci.ods")), tables);
    SpreadsheetFile::Result result;
    // text:s gives one space and text:c="2" gives two, and span text joins the paragraph. The
    // annotation is left out, while separate paragraphs and line breaks become newlines.
    const QString row = QStringLiteral("De Luca|Anna  Maria|00184|01/02/1980|prima\nseconda\nterza");
    QCOMPARE(rowsOf(folder.file(QStringLiteral("soci.ods")), &result),
             QStringList({"1: Cognome|Nome|CAP|Nato il|Note", "2: " + row, "3: " + row, "4: x|x|x||||12,5"}));
    QVERIFY(result.ok);
    QCOMPARE(result.description, QStringLiteral("foglio di calcolo OpenDocument (.ods)"));
}

void TestImport::ownExportReadsBack()
{
    TestFolder folder;
    S full;
    // Every exported field gets a value, including text that looks like markup, entities and a
    // formula, so the round trip must keep each one literally.
    full.Candidato = QStringLiteral("Rossi Mario");
    full.DataNasc = QStringLiteral("10/12/1980");
    full.Cittadinanza = QStringLiteral("Italiana");
    full.LuogoNasc = QStringLiteral("Città di Castello");
    full.Indirizzo = QStringLiteral("Via <Roma> & C. 1");
    full.Citta = QStringLiteral("Perugia");
    full.Cap = QStringLiteral("00044");
    full.Settore = QStringLiteral("Presidente");
    full.CodFisc = QStringLiteral("RSSMRA80T10H501J");
    full.PartitaIva = QStringLiteral("01234567890");
    full.Patente = QStringLiteral("12");
    full.Studio = QStringLiteral("Laurea");
    full.Lingue = QStringLiteral("Inglese");
    full.Email = QStringLiteral("mario@esempio.it");
    full.Tel = QStringLiteral("0612345678");
    full.Cel = QStringLiteral("333 1");
    full.Documento = QStringLiteral("CI AB123");
    full.EnteRil = QStringLiteral("Comune");
    full.InizioTes = QStringLiteral("01/01/2020");
    full.FineTes = QStringLiteral("01/01/2030");
    full.Esperienze = QStringLiteral("50 euro");
    full.Competenze = QStringLiteral("02/02/2020");
    full.Note = QStringLiteral("=1+1 &amp; \"€\"");
    full.setRicontatta(true);
    S sparse;
    sparse.Candidato = QStringLiteral("Verdi Anna");
    MemberArchive archive;
    QVERIFY(archive.append(full) && archive.append(sparse));
    ArchiveTable table;
    QVERIFY(table.load());
    QVERIFY(table.writeSpreadsheet(folder.file(QStringLiteral("Archivio_Soci.xls"))));

    SpreadsheetImport import;
    const auto read = import.load(folder.file(QStringLiteral("Archivio_Soci.xls")));
    QVERIFY(read.ok);
    QCOMPARE(read.description, QStringLiteral("tabella HTML (Archivio_Soci.xls)"));
    // The 25 read columns must each land on the field ArchiveTable exported there, in the same
    // order.
    QCOMPARE(import.columns().size(), size_t(25));
    for (size_t c = 0; c < 25; ++c)
        QCOMPARE(import.columns()[c].target, int(ArchiveTable::columns()[c].field));
    QCOMPARE(import.rowCount(), 2);
    QVERIFY(import.judge(kToday));
    const S back = import.member(0);
    for (const ArchiveTable::Column &c : ArchiveTable::columns())
        QCOMPARE(back.*S::fields()[size_t(c.field)].member, full.*S::fields()[size_t(c.field)].member);
    QCOMPARE(back.Sesso, QStringLiteral("M")); // not exported: the fiscal code says it
    QCOMPARE(import.member(1).Candidato, QStringLiteral("Verdi Anna"));
    QCOMPARE(import.member(1).Ricontatta, QStringLiteral("No"));
    // The sheet was just exported from the same archive, so its first row is already there.
    QCOMPARE(import.firstProblem(0), SpreadsheetImport::Duplicate); // the same archive
}

void TestImport::olderExportKeepsItsTextsAsTyped()
{
    TestFolder folder;
    // An older HTML export declares windows-1252. The bytes 0xE0 and 0xEC decode as accented
    // letters, and the upper-case closing tag still ends its cell.
    folder.write(QStringLiteral("Archivio_Soci.xls"),
                 "<html xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" "
                 "content=\"text/html; charset=windows-1252\"></head><body><table x:str><tr>"
                 "<td style=\"text-align: left; font-weight: bold;\" width=250>Cognome e nome</td>"
                 "<td style=\"text-align: left; font-weight: bold;\" width=280>Citt\xE0</td>"
                 "<td style=\"text-align: left; font-weight: bold;\" width=400>Note</td></tr>"
                 "<tr><td style=\"text-align: left;\">Rossi &amp; Figli</td><td style=\"text-align: left;\">Forl\xEC</td>"
                 "<td style=\"text-align: left;\">a <b> c</TD></tr></table></body></html>");
    // Unlike the current export, this form keeps "&amp;" and "<b>" exactly as typed rather than
    // decoding them.
    QCOMPARE(rowsOf(folder.file(QStringLiteral("Archivio_Soci.xls"))),
             QStringList({"1: Cognome e nome|Città|Note", "2: Rossi &amp; Figli|Forlì|a <b> c"}));
}

void TestImport::hostileFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: the test writes a zip of `parts`
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");   // empty: read, and `rows` says what
    QTest::addColumn<QStringList>("rows");
    // Default limits, so the expected messages and the column cap match what the reader uses.
    const Limits limits;
    QTest::newRow("a row repeated a billion times")
        << "soci.ods" << QByteArray()
        << odsContent("<table:table><table:table-row table:number-rows-repeated=\"1000000000\">" + stringCell("x")
                      + "</table:table-row></table:table>")
        << SpreadsheetFile::tooManyRows(limits) << QStringList();
    // The billion repeats are cut to limits.columns cells and the read still succeeds, giving one
    // row of that many "x".
    QTest::newRow("a cell repeated a billion times") << "soci.ods" << QByteArray()
        << odsContent("<table:table><table:table-row><table:table-cell table:number-columns-repeated=\"1000000000\" "
                      "office:value-type=\"string\"><text:p>x</text:p></table:table-cell></table:table-row></table:table>")
        << QString() << QStringList{"1: " + QStringList(limits.columns, QStringLiteral("x")).join(u'|')};
    // 96 << 20 is 100,663,296 spaces, which compress to little and must be refused as too large
    // once unpacked.
    QTest::newRow("a part unpacking to far more than it packs") << "soci.ods" << QByteArray()
        << odsContent("<table:table>" + QByteArray(96 << 20, ' ') + "</table:table>") << SpreadsheetFile::tooLarge()
        << QStringList();
    QTest::newRow("a workbook that is no XML") << "soci.xlsx" << QByteArray() << QByteArray(200000, '<')
        << SpreadsheetFile::unreadable() << QStringList();
    // Deep nesting must be refused as unreadable rather than followed a hundred thousand levels
    // down.
    QTest::newRow("nested a hundred thousand deep") << "soci.ods" << QByteArray()
        << odsContent(QByteArray("<table:table>") + QByteArray("<a>").repeated(100000)) << SpreadsheetFile::unreadable()
        << QStringList();
    QTest::newRow("a picture") << "soci.csv" << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << QByteArray()
                               << SpreadsheetFile::unreadable() << QStringList();
    QTest::newRow("old binary Excel") << "soci.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)
        << QByteArray()
        << "Il file è nel vecchio formato binario di Excel: aprirlo con il foglio di calcolo, salvarlo come .xlsx, .ods "
           "o .csv e importare quel file."
        << QStringList();
    // 3 << 20 bytes follow an opening quote that never closes. The heading row is delivered before
    // the file is refused.
    QTest::newRow("a quote never closed") << "soci.csv" << "Cognome;Note\n\"" + QByteArray(3 << 20, 'a')
                                          << QByteArray() << SpreadsheetFile::unreadable()
                                          << QStringList{"1: Cognome|Note"};
    // A file with only a line break is read without error and yields no rows.
    QTest::newRow("an empty file") << "soci.csv" << QByteArray("\n") << QByteArray() << QString() << QStringList();
}

void TestImport::hostileFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QFETCH(QStringList, rows);
    TestFolder folder;
    // Rows with content get a zip holding just that one part, named for the format: content.xml
    // for .ods, the workbook part for .xlsx. The others write raw bytes.
    if (!content.isEmpty()) {
        const bool ods = name.endsWith(QLatin1String(".ods"));
        if (ods)
            writeZip(folder.file(name), {{QStringLiteral("content.xml"), content}});
        else
            writeZip(folder.file(name), {{QStringLiteral("xl/workbook.xml"), content}});
    } else {
        folder.write(name, bytes);
    }
    SpreadsheetFile::Result result;
    const QStringList read = rowsOf(folder.file(name), &result);
    QCOMPARE(result.reason, reason);
    // An empty expected reason means the read must succeed, and any reason means it must fail.
    QCOMPARE(result.ok, reason.isEmpty());
    QCOMPARE(read, rows);
}

void TestImport::rowsPastTheLimitAreRefused()
{
    TestFolder folder;
    folder.write(QStringLiteral("soci.csv"), "A\r\nB\r\n\r\nC\r\n"); // the empty row does not count
    Limits limits;
    limits.rows = 3;
    SpreadsheetFile::Result result;
    // Three non-empty rows fit a limit of three, but with a limit of two the same file is refused.
    QCOMPARE(rowsOf(folder.file(QStringLiteral("soci.csv")), &result, limits).size(), 3);
    QVERIFY(result.ok);
    limits.rows = 2;
    rowsOf(folder.file(QStringLiteral("soci.csv")), &result, limits);
    QCOMPARE(result.reason, SpreadsheetFile::tooManyRows(limits));
}

void TestImport::headings_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("target");
    const QList<QPair<const char *, const char *>> cases = {
        {"Cognome e nome", "Cognome e nome"}, {"  COGNOME E NOME ", "Cognome e nome"}, {"Cognome", "Cognome"},
        {"Nome", "Nome"}, {"C.F.", "Codice fiscale"}, {"Codice Fiscale", "Codice fiscale"}, {"cf", "Codice fiscale"},
        {"Cellulare", "Tel. cellulare"}, {"Cell.", "Tel. cellulare"}, {"Telefono cellulare", "Tel. cellulare"},
        {"Telefono", "Telefono (cellulare o casa)"}, {"Tel.", "Telefono (cellulare o casa)"},
        {"Tel. casa", "Tel. casa"}, {"Telefono fisso", "Tel. casa"}, {"Data di nascita", "Data nascita"},
        {"Quota 2026", "Quota associativa"}, {"Quota associativa 2026", "Quota associativa"},
        {"Quota anno 2025", "Quota associativa"}, {"Data iscrizione al circolo", "Data ammissione"},
        {"Codice fiscale del socio", "Codice fiscale"}, {"Nome e cognome", "Cognome e nome"},
        {"Nome del padre", "(ignorata)"}, {"Telefono 2", "(ignorata)"},
        {"Nato il", "Data nascita"}, {"Luogo di nascita", "Luogo nascita"}, {"Nato a", "Luogo nascita"},
        {"E-mail", "E-mail"}, {"Email", "E-mail"}, {"Posta elettronica", "E-mail"}, {"MAIL", "E-mail"},
        {"Indirizzo", "Indirizzo residenza"}, {"Via", "Indirizzo residenza"}, {"Comune", "Città"},
        {"Città", "Città"}, {"CITTA'", "Città"}, {"Sesso", "Sesso"}, {"Professione", "Qualifica"},
        {"Qualifica", "Qualifica"}, {"Tessera", "Tessera n."}, {"N. tessera", "Tessera n."},
        {"Data iscrizione", "Data ammissione"}, {"Data ammissione", "Data ammissione"},
        {"Ente rilascio", "Ente di rilascio"}, {"Da ricontattare", "Da ricontattare"}, {"C.A.P.", "CAP"},
        {"Fax", "(ignorata)"}, {"N.", "(ignorata)"}, {"", "(ignorata)"},
    };
    // Each heading becomes its own data row, with the heading text as the tag.
    for (const auto &[heading, target] : cases)
        QTest::newRow(heading) << QString::fromUtf8(heading) << QString::fromUtf8(target);
}

void TestImport::headings()
{
    QFETCH(QString, heading);
    QFETCH(QString, target);
    // Matching is checked through the label of the field chosen, so "(ignorata)" means no field.
    QCOMPARE(ImportFields::label(ImportFields::match(heading)), target);
}

void TestImport::cleanedValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    const QString day = QStringLiteral("01/02/1980");
    // Each written form must clean to the same day as the first form, including a bare date
    // serial, Italian and English month names, a time part and an ISO time stamp.
    for (const char *written : {"01/02/1980", "1/2/80", "1980-02-01", "01.02.1980", "01-02-1980", "29252",
                                "1 febbraio 1980", "1-feb-1980", "1 Feb 1980", "1 February 1980", " 01/02/1980 00:00 ",
                                "1980-02-01T00:00:00"})
        QTest::newRow(written) << int(S::fDataNasc) << QString::fromUtf8(written) << day;
    // For an admission date "25" goes to this century. For a birth date, "1/12/25" would fall
    // after kToday, so it goes back a century. An expiry year stays ahead.
    QTest::newRow("two digits: this century") << int(S::fCompetenze) << "3/4/25" << "03/04/2025";
    QTest::newRow("two digits: ahead this year") << int(S::fDataNasc) << "1/12/25" << "01/12/1925";
    QTest::newRow("two digits of an expiry") << int(S::fFineTes) << "1/2/30" << "01/02/2030";
    QTest::newRow("a year alone stays") << int(S::fDataNasc) << "1980" << "1980";
    QTest::newRow("no such day stays") << int(S::fDataNasc) << "31/02/1980" << "31/02/1980";
    QTest::newRow("words stay") << int(S::fDisponibilita) << " in corso " << "in corso";
    QTest::newRow("sex in words") << int(S::fSesso) << "Femmina" << "F";
    QTest::newRow("sex, small letter") << int(S::fSesso) << "m" << "M";
    QTest::newRow("sex unknown stays") << int(S::fSesso) << "X" << "X";
    QTest::newRow("code with blanks") << int(S::fCodFisc) << " rss mra 80a01 h501u " << "RSSMRA80A01H501U";
    // Postcodes of fewer than five digits are left-padded with zeros, e.g. "184" becomes "00184".
    // "53.0" and "53,0" lose the decimal part first. Six digits, or text with words, are left
    // alone.
    QTest::newRow("postcode lost its zeros") << int(S::fCap) << "184" << "00184";
    QTest::newRow("postcode of four digits") << int(S::fCap) << "6100" << "06100";
    QTest::newRow("postcode of two digits") << int(S::fCap) << "12" << "00012";
    QTest::newRow("postcode of one digit") << int(S::fCap) << "9" << "00009";
    QTest::newRow("postcode as a decimal number") << int(S::fCap) << "53.0" << "00053";
    QTest::newRow("postcode as a decimal number, Italian style") << int(S::fCap) << "53,0" << "00053";
    QTest::newRow("postcode of six digits stays") << int(S::fCap) << "123456" << "123456";
    // Eight bare digits are read day first, or year first when they start with a plausible year,
    // so "25121979" can only be day 25, month 12.
    QTest::newRow("eight digits, day first") << int(S::fDataNasc) << "01021980" << "01/02/1980";
    QTest::newRow("eight digits, year first") << int(S::fDataNasc) << "19800201" << "01/02/1980";
    QTest::newRow("eight digits, day past twelve") << int(S::fDataNasc) << "25121979" << "25/12/1979";
    // NUL, \x01, DEL and U+0085 are removed outright, not turned into spaces, so "Ros" and "si"
    // join again.
    QTest::newRow("control characters") << int(S::fCandidato)
                                        << QString(QStringLiteral("Ros") + QChar(0) + QStringLiteral("si\x01 Ma\x7Frio")
                                                   + QChar(0x85))
                                        << "Rossi Mario";
    QTest::newRow("a delete character alone") << int(S::fCandidato) << "Ros\x7Fsi Mario" << "Rossi Mario";
    QTest::newRow("a tab between words") << int(S::fNote) << "quota\tpagata" << "quota pagata";
    QTest::newRow("postcode whole") << int(S::fCap) << "06100" << "06100";
    QTest::newRow("postcode with words") << int(S::fCap) << "184 Roma" << "184 Roma";
    // These yes-words become "Sì". Every other text, empty included, becomes "No".
    for (const char *yes : {"Sì", "si", "S", "Yes", "x", "1", "VERO"})
        QTest::newRow(yes) << int(S::fRicontatta) << QString::fromUtf8(yes) << "Sì";
    for (const char *no : {"No", "0", "", "forse", "FALSO"})
        QTest::newRow(no) << int(S::fRicontatta) << QString::fromUtf8(no) << "No";
    QTest::newRow("other texts only trimmed") << int(S::fNote) << " 01/02/1980 " << "01/02/1980";
    // CRLF and LF both become one space, so the note reads as a single line.
    QTest::newRow("lines side by side") << int(S::fNote) << "Quota pagata\r\nin contanti\nil 3/2" << "Quota pagata in "
                                                                                                     "contanti il 3/2";
}

void TestImport::cleanedValues()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(ImportFields::clean(field, text, kToday), cleaned);
}

void TestImport::rowKinds_data()
{
    QTest::addColumn<QStringList>("lines"); // under kHeadings; the last is judged
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("kept");         // with no kind ticked
    // CAP and phone are removed to give exactly two missing fields; bothWrong also breaks the
    // check letter, giving two kinds of problem at once.
    QString missing = readyRow();
    missing.replace(QStringLiteral("06100;"), QStringLiteral(";")).replace(QStringLiteral("3331234567"), QString());
    QString oneMissing = readyRow();
    oneMissing.replace(QStringLiteral("Socio ordinario"), QString());
    QString bothWrong = missing;
    bothWrong.replace(QStringLiteral("H501U"), QStringLiteral("H501A"));
    QTest::newRow("ready") << QStringList{readyRow()} << "Pronta" << true;
    // Sex and birth date are empty and the admission date is in ISO form. The fiscal code must
    // supply the first two, and the date must be cleaned.
    QTest::newRow("sex and birth from the code")
        << QStringList{"Rossi;Mario;;;Roma;Via Roma 1;Perugia;06100;Socio ordinario;RSSMRA80A01H501U;333;2020-02-01;"}
        << "Pronta" << true;
    QTest::newRow("no such day: birth from the code")
        << QStringList{readyRow().replace(QStringLiteral("01/01/1980"), QStringLiteral("31/02/1990"))} << "Pronta"
        << true;
    QTest::newRow("a year alone is no date")
        << QStringList{readyRow().replace(QStringLiteral("01/02/2020"), QStringLiteral("2019"))}
        << "Manca: data di ammissione" << false;
    QTest::newRow("two fields missing") << QStringList{missing} << "Mancano: CAP, cellulare" << false;
    QTest::newRow("one field missing") << QStringList{oneMissing} << "Manca: qualifica" << false;
    QTest::newRow("wrong check letter") << QStringList{readyRow(QStringLiteral("Rossi"), QStringLiteral("RSSMRA80A01H501A"))}
                                        << "Codice fiscale errato" << false;
    // An eleven-digit number in the fiscal code column counts as a valid code for an organisation.
    QTest::newRow("a body's VAT number") << QStringList{readyRow(QStringLiteral("Rossi"), QStringLiteral("01234567897"))}
                                         << "Pronta" << true;
    // The code in lower case still matches card 1.
    QTest::newRow("in the archive by code")
        << QStringList{readyRow(QStringLiteral("Neri"), QStringLiteral("bnclcu70c05g478a"))}
        << "Già in archivio (scheda 1)" << false;
    // A different fiscal code still matches card 1 through the trimmed, case-folded name and the
    // short birth date.
    QTest::newRow("in the archive by name and birth")
        << QStringList{" bianchi ;LUCA;M;5/3/70;Roma;Via Roma 1;Perugia;06100;Socio ordinario;BNCLCU70C05H501F;333;"
                       "01/02/2020;"}
        << "Già in archivio (scheda 1)" << false;
    QTest::newRow("repeated in the file") << QStringList{readyRow(), readyRow()} << "Ripete la riga 2" << false;
    QTest::newRow("repeated with other capitals")
        << QStringList{readyRow(QStringLiteral("Condò")), readyRow(QStringLiteral("CONDÒ"), QStringLiteral("RSSMRA80T10H501J"))}
        << "Ripete la riga 2" << false;
    // 250 accented letters in the note are within the length limit, while 300 plain letters in the
    // next case are not.
    QTest::newRow("a note that just fits, accented") << QStringList{readyRow() + QString(250, u'è')} << "Pronta" << true;
    QTest::newRow("nothing but a note") << QStringList{";;;;;;;;;;;;una nota"} << "Non è un socio: senza nome"
                                        << false;
    QTest::newRow("a valid code and nothing else")
        << QStringList{";;;;;;;;;RSSMRA80A01H501U;;;"}
        << "Mancano: cognome e nome, luogo di nascita, indirizzo, città, CAP, qualifica, cellulare, data di ammissione"
        << false;
    QTest::newRow("a note too long") << QStringList{readyRow() + QString(300, u'n')} << "Testo troppo lungo: Note"
                                     << false;
    // Thirty letters of surname, a space and thirty of first name make 61 characters, too long for
    // the name field.
    QTest::newRow("a name too long")
        << QStringList{readyRow(QString(30, u'R')).replace(QStringLiteral("Mario"), QString(30, u'M'))}
        << "Testo troppo lungo: Cognome e nome" << false;
    // A foreign postcode only warns: the row stays "Pronta" and is kept.
    QTest::newRow("a postcode that is no Italian one")
        << QStringList{readyRow().replace(QStringLiteral("06100"), QStringLiteral("CH-6900"))}
        << "Pronta; CAP non valido (importato così com'è)" << true;
    QTest::newRow("the lowest Italian postcode")
        << QStringList{readyRow().replace(QStringLiteral("06100"), QStringLiteral("00010"))} << "Pronta" << true;
    QTest::newRow("a total") << QStringList{readyRow(), "Totale soci: 301;;;;;;;;;;;;"} << "Non è un socio: riga di totale"
                             << false;
    QTest::newRow("a subtotal per town") << QStringList{"Subtotale Perugia;;;;;;Perugia;;;;;;"}
                                         << "Non è un socio: riga di totale" << false;
    QTest::newRow("a title under the headings") << QStringList{"Elenco dei soci;;;;;;;;;;;;"}
                                                << "Non è un socio: riga di titolo o di nota" << false;
    QTest::newRow("a count in the name") << QStringList{"Perugia (45);;;;;;;;;;;;"}
                                         << "Non è un socio: il nome contiene cifre" << false;
    QTest::newRow("a footer without a name") << QStringList{";;;;;;;;;;;;Stampato il 3/2/2025"}
                                             << "Non è un socio: senza nome" << false;
    // A digit in the name is not taken as a count here, because the row carries a VAT number. With
    // no personal code to read them from, sex and birth date are missing.
    QTest::newRow("a body with a number in its name and its VAT number")
        << QStringList{"Circolo 2000;;;;Roma;Via Roma 1;Perugia;06100;Socio ordinario;01234567897;333;01/02/2020;"}
        << "Mancano: sesso, data di nascita" << false;
    QTest::newRow("several problems") << QStringList{bothWrong} << "Mancano: CAP, cellulare; codice fiscale errato"
                                      << false;
}

void TestImport::rowKinds()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, status);
    QFETCH(bool, kept);
    TestFolder folder;
    SpreadsheetImport import;
    loadSheet(import, folder, lines);
    QCOMPARE(import.rowCount(), lines.size());
    // Only the last line is examined; earlier lines exist only so the last one can repeat them.
    const qint64 last = import.rowCount() - 1;
    QCOMPARE(import.status(last), status);
    // With no kind accepted, only rows with no problem are kept.
    QCOMPARE(SpreadsheetImport::kept(import.problems(last), 0), kept);
    // Every box ticked lets any member in, never a row that is none.
    QCOMPARE(SpreadsheetImport::kept(import.problems(last), 0xF), !status.startsWith(QStringLiteral("Non è un socio")));
    if (QByteArray(QTest::currentDataTag()) == "no such day: birth from the code")
        QCOMPARE(import.member(last).DataNasc, QStringLiteral("01/01/1980"));
    if (QByteArray(QTest::currentDataTag()) == "sex and birth from the code") {
        // derived gets a bit for each field taken from the fiscal code rather than from a cell.
        quint32 derived = 0;
        const S m = import.member(last, &derived);
        QCOMPARE(m.Sesso, QStringLiteral("M"));
        QCOMPARE(m.DataNasc, QStringLiteral("01/01/1980"));
        QCOMPARE(m.Competenze, QStringLiteral("01/02/2020"));
        QCOMPARE(derived, (1u << S::fSesso) | (1u << S::fDataNasc));
    }
    if (QByteArray(QTest::currentDataTag()) == "a name too long") {
        bool cut = false;
        // The cell keeps the full 30-letter surname. Cutting applies only when the two name cells
        // are joined into one member, giving 61 characters.
        QCOMPARE(import.cell(last, 0, nullptr, &cut).size(), 30); // the surname as read
        QCOMPARE(import.member(last).Candidato.size(), 61);
    }
}

void TestImport::emptyRowsAndTitleRowsAreLeftOut()
{
    TestFolder folder;
    // A title row and an empty row come before the headings at file row 3. Two empty-looking rows,
    // one of them only blanks and a tab, lie between the members at rows 4 and 7.
    folder.write(QStringLiteral("soci.csv"),
                 windows1252(QStringLiteral("Elenco soci 2025;;\r\n;;\r\n") + QString::fromUtf8(kHeadings) + "\r\n"
                             + readyRow() + "\r\n;;;;\r\n  ;\t;\r\n" + readyRow(QStringLiteral("Verdi"))));
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("soci.csv"))).ok);
    QCOMPARE(import.columns().front().heading, QStringLiteral("Cognome"));
    QCOMPARE(import.columns().front().target, int(ImportFields::Surname));
    QCOMPARE(import.rowCount(), 2);
    QCOMPARE(import.rowNumber(0), 4);
    QCOMPARE(import.rowNumber(1), 7);
}

void TestImport::onlyTheChosenKindsAreImported()
{
    TestFolder folder;
    SpreadsheetImport import;
    // Row 0 is clean, row 1 has a wrong check letter, row 2 repeats card 1's code, and row 3
    // repeats row 0's code under another surname. The first name stays the same throughout, which
    // is why the kept members carry it.
    loadSheet(import, folder,
              {readyRow(), readyRow(QStringLiteral("Verdi"), QStringLiteral("VRDNNA85M41D612A")),
               readyRow(QStringLiteral("Bianchi"), QStringLiteral("BNCLCU70C05G478A")), readyRow(QStringLiteral("Neri"))});
    using SI = SpreadsheetImport;
    QCOMPARE(import.keptCount(0), 1);
    QCOMPARE(import.countWith(SI::Duplicate), 2); // in the archive, and repeating row 2
    // Accepting bad codes keeps the clean row plus row 1 (2). Adding duplicates keeps all four.
    QCOMPARE(import.keptCount(SI::BadCode), 2);
    QCOMPARE(import.keptCount(SI::BadCode | SI::Duplicate), 4);
    // With nothing accepted, the four counts add up to the three skipped rows: one with a bad
    // code, two duplicates.
    QCOMPARE(import.skippedBy(0), (std::array<qint64, 4>{0, 1, 2, 0}));

    const std::vector<qint64> rows = import.keptRows(SI::Duplicate);
    QCOMPARE(rows, (std::vector<qint64>{0, 2, 3}));
    QCOMPARE(import.member(rows[1]).Candidato, QStringLiteral("Bianchi Mario"));
    QCOMPARE(import.member(rows[2]).Candidato, QStringLiteral("Neri Mario"));
    // append returns the zero-based index of the first new card, 1, which the report shows as
    // cards 2 to 4.
    const auto first = MemberArchive().append(3, [&](qint64 i) { return import.member(rows[size_t(i)]); });
    QCOMPARE(first, std::optional<qint64>(1));
    QCOMPARE(MemberArchive().read(1)->Candidato, QStringLiteral("Rossi Mario"));
    QCOMPARE(MemberArchive().read(1)->Cap, QStringLiteral("06100"));
    QCOMPARE(MemberArchive().read(1)->ricontatta(), std::optional<bool>(false));

    // The report uses only CRLF line ends. File row numbers count the heading row, so sheet row 1
    // is file row 3.
    const QString report = import.report(QStringLiteral("/soci.csv"), SI::Duplicate, *first);
    QVERIFY(report.endsWith(QStringLiteral("\r\n")));
    QVERIFY(!report.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.mid(0, 3), QStringList({"Importazione soci da foglio di calcolo", "File: /soci.csv",
                                           "Data: 15/06/2025 10:30"}));
    QVERIFY(lines.contains(QStringLiteral("Soci importati in archivio: 3 (schede da 2 a 4)")));
    QVERIFY(lines.contains(QStringLiteral("Righe non importate: 1")));
    QVERIFY(lines.contains(QStringLiteral("  con codice fiscale errato: 1")));
    QVERIFY(lines.contains(QStringLiteral("Riga 3 - Verdi Mario: Codice fiscale errato")));
    QVERIFY(lines.contains(QStringLiteral("Riga 4 - Bianchi Mario: Già in archivio (scheda 1)")));
    // The skipped rows are listed before the rows imported with warnings.
    QVERIFY(lines.indexOf(QStringLiteral("Righe non importate:")) < lines.indexOf(QStringLiteral("Righe importate con avvertenze:")));
}

void TestImport::feeColumnAsPayments()
{
    // A "Quota 2026" column: the members imported with an amount there have
    // that year's payment, dated the day of the import, method Altro; a
    // text that is no amount, an empty cell or a zero records nothing.
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    const QStringList rows = {readyRow() + QStringLiteral(";30,00"),
                              readyRow(QStringLiteral("Verdi"), withCheckLetter(QStringLiteral("VRDMRA80A01H501")))
                                  + QStringLiteral(";25 euro"),
                              readyRow(QStringLiteral("Neri"), withCheckLetter(QStringLiteral("NRENMR80A01H501")))
                                  + QStringLiteral(";non pagata"),
                              readyRow(QStringLiteral("Gialli"), withCheckLetter(QStringLiteral("GLLMRA80A01H501")))
                                  + QStringLiteral(";"),
                              readyRow(QStringLiteral("Bruni"), withCheckLetter(QStringLiteral("BRNMRA80A01H501")))
                                  + QStringLiteral(";0,00")};
    folder.write(QStringLiteral("soci.csv"), windows1252(QString::fromUtf8(kHeadings) + QStringLiteral(";Quota 2026\r\n")
                                                         + rows.join(QStringLiteral("\r\n"))));
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("soci.csv"))).ok);
    QCOMPARE(import.feeYear(), std::optional<int>(2026));
    ImportConfirmation::Hooks hooks;
    hooks.recordFees = true;
    // Accepting no kind still imports all five rows, since each has a valid and distinct code.
    const auto result = ImportConfirmation::run(import, 0, kToday, hooks);
    QCOMPARE(int(result.kind), int(ImportConfirmation::Result::Imported));
    QCOMPARE(result.outcome.count, 5);
    QVERIFY2(result.message.contains(QStringLiteral("Versamenti della quota 2026 registrati: 2, senza ricevuta")),
             qPrintable(result.message));
    QVERIFY(result.message.endsWith(QStringLiteral("Si vuole salvare il riepilogo dell'importazione in un file di testo?")));
    // Only the two amounts that read as money record payments, on cards 2 and 3. "25 euro" gives
    // 2500 cents.
    QCOMPARE(CardPayments::of(2026)->paid, QSet<qint64>({2, 3}));
    const auto verdi = FeeLedger::ofMember(3);
    QCOMPARE(verdi->first().cents, 2500);
    QCOMPARE(verdi->first().method, FeeLedger::Method::Other);
    QCOMPARE(verdi->first().paid, kToday);
    QCOMPARE(verdi->first().name, QStringLiteral("Verdi Mario"));
    QVERIFY(!verdi->first().hasReceipt());
    QVERIFY(verdi->first().note.isEmpty());
    // Not asked for: no ledger at all.
    SpreadsheetImport again;
    QVERIFY(again.load(folder.file(QStringLiteral("soci.csv"))).ok);
    // Default hooks do not ask for fees, so even with duplicates accepted nothing is recorded.
    QCOMPARE(ImportConfirmation::run(again, SpreadsheetImport::Duplicate, kToday, {}).feesRecorded, 0);
}

void TestImport::paymentDatesAndMethodsFromTheSheet()
{
    // The sheet's date and method of payment; a date that is none, or after
    // today, gives the day asked, and the summary says how many took it.
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    const QStringList rows = {readyRow() + QStringLiteral(";30,00;10/03/2025;Bonifico"),
                              readyRow(QStringLiteral("Verdi"), withCheckLetter(QStringLiteral("VRDMRA80A01H501")))
                                  + QStringLiteral(";25,00;31/12/2025;"),
                              readyRow(QStringLiteral("Neri"), withCheckLetter(QStringLiteral("NRENMR80A01H501")))
                                  + QStringLiteral(";20,00;pagata;carta di credito")};
    folder.write(QStringLiteral("soci.csv"),
                 windows1252(QString::fromUtf8(kHeadings)
                             + QStringLiteral(";Quota 2026;Data versamento;Modalità di pagamento\r\n")
                             + rows.join(QStringLiteral("\r\n"))));
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("soci.csv"))).ok);
    QVERIFY(import.paymentDateColumn());
    QVERIFY(import.paymentMethodColumn());
    ImportConfirmation::Hooks hooks;
    hooks.recordFees = true;
    // feesPaid is the day given to payments whose sheet date is not a date or falls after kToday.
    hooks.feesPaid = QDate(2025, 6, 1);
    QString asked;
    hooks.proceed = [&asked](const QString &question) {
        asked = question;
        return true;
    };
    const auto result = ImportConfirmation::run(import, 0, kToday, hooks);
    QVERIFY2(asked.contains(QStringLiteral("Con loro saranno registrati 3 versamenti della quota 2026, senza ricevuta.")),
             qPrintable(asked));
    QVERIFY2(result.message.contains(QStringLiteral("2 versamenti, senza una data valida nel foglio, sono stati datati "
                                                    "01/06/2025.")),
             qPrintable(result.message));
    QVERIFY(result.outcome.report.contains(QStringLiteral("Versamenti della quota 2026 registrati, senza ricevuta: 3\r\n")));
    // Row 1's date and method are used. Row 2's later date and empty method fall back to the
    // chosen day and Other. Row 3 has no valid date, but its method text maps to Card.
    const struct
    {
        qint64 card;
        QDate paid;
        FeeLedger::Method method;
    } expected[] = {{2, QDate(2025, 3, 10), FeeLedger::Method::Transfer},
                    {3, QDate(2025, 6, 1), FeeLedger::Method::Other},
                    {4, QDate(2025, 6, 1), FeeLedger::Method::Card}};
    for (const auto &e : expected) {
        const auto p = FeeLedger::ofMember(e.card);
        QCOMPARE(p->size(), 1);
        QCOMPARE(p->first().paid, e.paid);
        QCOMPARE(p->first().method, e.method);
        QVERIFY(p->first().note.isEmpty());
    }
}

void TestImport::fingerprintIsTheSameInEveryProcess()
{
    // The fingerprint of fixed bytes is SHA-256's, however they are cut.
    ImportHistory::Digest whole, parts;
    whole.add("abc");
    parts.add("ab");
    parts.add("c");
    QCOMPARE(whole.result(), QByteArray("sha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QCOMPARE(parts.result(), whole.result());

    // Imported with its payments by one process, taken back by another:
    // the cards and the payments go, the member before them stays.
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    writeFeeSheet(folder);
    // Kept so the archive can be compared byte for byte after each undo.
    const QByteArray before = folder.read(MemberArchive::FileName);
    // The other process imports the fee sheet and prints the number of payments it recorded.
    QCOMPARE(probe({QStringLiteral("feeimport"), folder.path(), folder.file(QStringLiteral("quote.csv"))}), QByteArray("2"));
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(4));
    QCOMPARE(paymentsOf2026(), QStringList({QStringLiteral("2:3000"), QStringLiteral("3:2500")}));
    const ImportHistory::Undo undo = ImportHistory::undoLast();
    QCOMPARE(int(undo.kind), int(ImportHistory::Undo::Undone));
    QCOMPARE(undo.payments, 2);
    QCOMPARE(folder.read(MemberArchive::FileName), before);
    QCOMPARE(paymentsOf2026(), QStringList());

    // And the other way round: imported here, taken back by another process.
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("quote.csv"))).ok);
    QVERIFY(import.judge(kToday));
    QCOMPARE(import.importInto(0, {}, SpreadsheetImport::FeePayments{2026, kToday}).payments, 2);
    // The undo process prints the undo kind as a number, then the count of payments taken back.
    QCOMPARE(probe({QStringLiteral("undo"), folder.path()}),
             QByteArray::number(int(ImportHistory::Undo::Undone)) + " 2");
    QCOMPARE(folder.read(MemberArchive::FileName), before);
    QCOMPARE(paymentsOf2026(), QStringList());
}

void TestImport::aKilledImportLeavesCardsAndPaymentsBothOrNeither()
{
    // Another copy dies once every card is written, before they stand: the
    // archive is cut back, no payment of them is left, and the same sheet
    // imported again brings every member in with one payment each.
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    writeFeeSheet(folder);
    const QByteArray before = folder.read(MemberArchive::FileName);
    // "kill" makes the other process die part way, so probe reports the crash.
    QVERIFY(probe({QStringLiteral("feeimport"), folder.path(), folder.file(QStringLiteral("quote.csv")),
                   QStringLiteral("kill")})
                .endsWith("killed"));
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(1));
    QCOMPARE(folder.read(MemberArchive::FileName), before);
    QCOMPARE(paymentsOf2026(), QStringList());
    // Interrompi pressed while the payments are written, the cards written
    // already: neither stays.
    SpreadsheetImport stopped;
    QVERIFY(stopped.load(folder.file(QStringLiteral("quote.csv"))).ok);
    QVERIFY(stopped.judge(kToday));
    int told = 0;
    // The progress callback allows its first call and refuses its second (++told < 2), which stops
    // the import once the cards are written.
    const auto outcome = stopped.importInto(0, [&told](qint64, qint64) { return ++told < 2; },
                                            SpreadsheetImport::FeePayments{2026, kToday});
    QCOMPARE(int(outcome.kind), int(SpreadsheetImport::Outcome::Stopped));
    QCOMPARE(told, 2);
    QCOMPARE(folder.read(MemberArchive::FileName), before);
    QCOMPARE(paymentsOf2026(), QStringList());
    // After both interruptions the sheet imports cleanly: three cards and each payment once.
    QCOMPARE(probe({QStringLiteral("feeimport"), folder.path(), folder.file(QStringLiteral("quote.csv"))}), QByteArray("2"));
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(4));
    QCOMPARE(paymentsOf2026(), QStringList({QStringLiteral("2:3000"), QStringLiteral("3:2500")}));
}

void TestImport::anUndoTakesItsPaymentsBack()
{
    // A photo left by a card long gone where the import's cards go: set
    // aside, not taken over, and no reason to refuse the undo.
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    writeFeeSheet(folder);
    // This photo sits where card 3's would go before card 3 exists.
    folder.write(QStringLiteral("Anagrafica/Scheda_Anagrafica_3.jpg"), "foto di un altro");
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("quote.csv"))).ok);
    QVERIFY(import.judge(kToday));
    QCOMPARE(import.importInto(0, {}, SpreadsheetImport::FeePayments{2026, kToday}).payments, 2);
    QVERIFY(!QFile::exists(MemberArchive::photoPath(QStringLiteral("3"))));
    // The stray photo is moved into a Backup folder named after the fixed clock, not deleted.
    QCOMPARE(folder.read(QStringLiteral("Backup/Foto_senza_scheda_2025-06-15_10-30-00/Anagrafica/Scheda_Anagrafica_3.jpg")),
             QByteArray("foto di un altro"));
    const auto imported = FeeLedger::ofMember(2);
    QCOMPARE(imported->size(), 1);
    QVERIFY(!imported->first().hasReceipt());
    QCOMPARE(imported->first().receipt(), QStringLiteral("registrato dall'importazione"));
    // A receipt printed since for one of them: never taken back unasked.
    QCOMPARE(FeeLedger::giveReceipt(imported->first().id)->receipt(), QStringLiteral("1/2025"));
    const QByteArray archive = folder.read(MemberArchive::FileName);
    // The refusal leaves the archive and both payments as they were.
    QCOMPARE(int(ImportHistory::undoLast().kind), int(ImportHistory::Undo::Receipted));
    QCOMPARE(folder.read(MemberArchive::FileName), archive);
    QCOMPARE(paymentsOf2026().size(), 2);
    // Asked: the receipt stays listed, cancelled; the other payment goes.
    const ImportHistory::Undo undo = ImportHistory::undoLast(1);
    QCOMPARE(int(undo.kind), int(ImportHistory::Undo::Undone));
    QCOMPARE(undo.payments, 2);
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(1));
    QCOMPARE(paymentsOf2026(), QStringList());
    const auto kept = FeeLedger::ofMember(2);
    QCOMPARE(kept->size(), 1);
    QVERIFY(kept->first().cancelled);
    QCOMPARE(kept->first().reason, QStringLiteral("Importazione annullata"));
    QVERIFY(FeeLedger::ofMember(3)->isEmpty());
    // The next member saved on card 2 owes this year's fee.
    QVERIFY(MemberArchive().append(archived()));
    // The new member reuses card 2, and the cancelled payment does not count as paid for it.
    QCOMPARE(CardPayments::of(2026)->paid, QSet<qint64>());
}

void TestImport::aListImportedAgainRecordsOnlyItsPayments()
{
    // The members went in once without their fees; the same list, now with
    // the fee column recorded, makes no card and records the two payments on
    // the cards the archive holds (found by fiscal code). A third time there
    // is nothing left to do; the undo takes the payments back, not the cards.
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    writeFeeSheet(folder);
    SpreadsheetImport first;
    QVERIFY(first.load(folder.file(QStringLiteral("quote.csv"))).ok);
    QVERIFY(first.judge(kToday));
    // The first import records no fees and creates cards 2 to 4.
    QCOMPARE(first.importInto(0).count, 3);
    const QByteArray cards = folder.read(MemberArchive::FileName);

    ImportConfirmation::Hooks hooks;
    hooks.recordFees = true;
    QString asked;
    hooks.proceed = [&asked](const QString &question) {
        asked = question;
        return true;
    };
    // The same list, with a row that is Neri by name and birth date but not
    // by fiscal code: no payment goes on Neri's card.
    folder.write(QStringLiteral("quote.csv"),
                 folder.read(QStringLiteral("quote.csv")) + "\r\n"
                     + windows1252(readyRow(QStringLiteral("Neri"), withCheckLetter(QStringLiteral("NRENMR80A01H502")))
                                   + QStringLiteral(";40,00")));
    SpreadsheetImport again;
    QVERIFY(again.load(folder.file(QStringLiteral("quote.csv"))).ok);
    const auto result = ImportConfirmation::run(again, 0, kToday, hooks);
    QCOMPARE(int(result.kind), int(ImportConfirmation::Result::Imported));
    // The question uses "\n\r\n\r" between its paragraphs, as the confirmation text is built.
    QVERIFY2(asked.startsWith(QStringLiteral("Nessun socio sarà aggiunto all'archivio, dalle 4 righe del file.\n\r\n\r"
                                             "Saranno registrati anche i versamenti della quota 2026 di 2 soci già in "
                                             "archivio (stesso codice fiscale)")),
             qPrintable(asked));
    QVERIFY2(result.message.startsWith(QStringLiteral("Nessun socio è stato aggiunto all'archivio.")), qPrintable(result.message));
    QVERIFY2(result.message.contains(QStringLiteral("Versamenti della quota 2026 registrati: 2, di cui 2 di soci già in "
                                                    "archivio, senza ricevuta")),
             qPrintable(result.message));
    QCOMPARE(folder.read(MemberArchive::FileName), cards);
    QCOMPARE(paymentsOf2026(), QStringList({QStringLiteral("2:3000"), QStringLiteral("3:2500")}));
    const auto rossi = FeeLedger::ofMember(2)->first();
    QCOMPARE(rossi.name, QStringLiteral("Rossi Mario"));
    QCOMPARE(rossi.fiscalCode, QStringLiteral("RSSMRA80A01H501U"));

    SpreadsheetImport third;
    QVERIFY(third.load(folder.file(QStringLiteral("quote.csv"))).ok);
    // Both payments already exist, so the third run finds nothing to import and records nothing.
    QCOMPARE(int(ImportConfirmation::run(third, 0, kToday, hooks).kind), int(ImportConfirmation::Result::NothingToImport));
    QCOMPARE(paymentsOf2026().size(), 2);

    const ImportHistory::Undo undo = ImportHistory::undoLast();
    QCOMPARE(int(undo.kind), int(ImportHistory::Undo::Undone));
    // The last import added no cards, so the undo removes only its two payments.
    QCOMPARE(undo.import.count, 0);
    QCOMPARE(undo.payments, 2);
    QCOMPARE(folder.read(MemberArchive::FileName), cards);
    QCOMPARE(paymentsOf2026(), QStringList());
}

void TestImport::whatADeadProgramLeftIsSettled_data()
{
    QTest::addColumn<int>("state");       // 1: being written, 2: being taken back
    QTest::addColumn<bool>("cardsThere"); // whether the archive still holds the import's cards
    QTest::addColumn<int>("payments");    // left afterwards
    QTest::addColumn<bool>("undoable");   // the import is then the last one
    QTest::newRow("written, cards there") << 1 << true << 2 << true;
    QTest::newRow("written, cards cut back") << 1 << false << 0 << false;
    QTest::newRow("taken back, cards there") << 2 << true << 2 << true;
    QTest::newRow("taken back, cards gone") << 2 << false << 0 << false;
}

void TestImport::whatADeadProgramLeftIsSettled()
{
    // The state a program killed part way leaves, made by hand: the
    // import's note says what it was doing, the archive says how far it got.
    QFETCH(int, state);
    QFETCH(bool, cardsThere);
    QFETCH(int, payments);
    QFETCH(bool, undoable);
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    writeFeeSheet(folder);
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("quote.csv"))).ok);
    QVERIFY(import.judge(kToday));
    QCOMPARE(import.importInto(0, {}, SpreadsheetImport::FeePayments{2026, kToday}).payments, 2);
    // The state is set after a complete import, so the archive holds cards 2 to 4 unless the
    // truncate below cuts back to card 1.
    QVERIFY(setImportState(folder, state));
    if (!cardsThere)
        QVERIFY(MemberArchive().file().withWriteLock([](RecordFile::Locked &archive) { return archive.truncate(1); }));
    // Not the last import until settled.
    QVERIFY(!ImportHistory::last());
    QVERIFY(ImportHistory::settle());
    QCOMPARE(paymentsOf2026().size(), payments);
    // When its cards are still there the import is kept and stays undoable. When they are gone,
    // its payments are dropped too.
    QCOMPARE(ImportHistory::last().has_value(), undoable);
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(cardsThere ? 4 : 1));
}

void TestImport::anUndoOrAnImportSettlesFirst_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("cardsThere");
    QTest::newRow("written, cards cut back") << 1 << false;
    QTest::newRow("taken back, cards there") << 2 << true;
}

void TestImport::anUndoOrAnImportSettlesFirst()
{
    // The same states, met by the user's next move rather than by settle():
    // the undo takes the import back whole; the sheet imported again records
    // its payments once.
    QFETCH(int, state);
    QFETCH(bool, cardsThere);
    TestFolder folder;
    QVERIFY(MemberArchive().append(archived()));
    writeFeeSheet(folder);
    const QByteArray before = folder.read(MemberArchive::FileName);
    // Returns -1 if loading or judging fails, otherwise the number of payments recorded.
    const auto importSheet = [&folder] {
        SpreadsheetImport import;
        if (!import.load(folder.file(QStringLiteral("quote.csv"))).ok || !import.judge(kToday))
            return qint64(-1);
        return import.importInto(0, {}, SpreadsheetImport::FeePayments{2026, kToday}).payments;
    };
    QCOMPARE(importSheet(), 2);
    QVERIFY(setImportState(folder, state));
    if (cardsThere) {
        const ImportHistory::Undo undo = ImportHistory::undoLast();
        QCOMPARE(int(undo.kind), int(ImportHistory::Undo::Undone));
        QCOMPARE(undo.payments, 2);
        QCOMPARE(paymentsOf2026(), QStringList());
    } else {
        QVERIFY(MemberArchive().file().withWriteLock([](RecordFile::Locked &archive) { return archive.truncate(1); }));
        // With the cards cut back, importing again must first clear the half-done import, so the
        // payments end up recorded once, not twice.
        QCOMPARE(importSheet(), 2);
        QCOMPARE(paymentsOf2026(), QStringList({QStringLiteral("2:3000"), QStringLiteral("3:2500")}));
        QCOMPARE(int(ImportHistory::undoLast().kind), int(ImportHistory::Undo::Undone));
    }
    // Whichever move comes first, the archive ends up as it was before the first import.
    QCOMPARE(folder.read(MemberArchive::FileName), before);
}

void TestImport::confirmationWithoutAWindow_data()
{
    QTest::addColumn<int>("stopAt"); // -1: never; else the stage whose progress stops
    QTest::addColumn<bool>("yes");
    QTest::addColumn<quint8>("accepted");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("written");
    QTest::addColumn<QString>("message");
    using R = ImportConfirmation::Result;
    using Stage = ImportConfirmation::Stage;
    // The message for either kind of stop.
    const QString stopped = QStringLiteral("Importazione interrotta: l'archivio è rimasto com'era.");
    // The duplicates let in: Rossi, Bianchi (in the archive) and Neri
    // (repeating Rossi) go in, Verdi's wrong code keeps him out.
    const quint8 duplicates = SpreadsheetImport::Duplicate;
    QTest::newRow("imported") << -1 << true << duplicates << int(R::Imported) << qint64(3)
                              << QStringLiteral("Sono stati importati in archivio 3 soci (schede da 2 a 4).\n\r\n\r"
                                                "Righe non importate: 1 (1 con codice fiscale errato).\n\r\n\rSi "
                                                "vuole salvare il riepilogo dell'importazione in un file di testo?");
    QTest::newRow("declined") << -1 << false << duplicates << int(R::Declined) << qint64(0) << QString();
    QTest::newRow("stopped while judging") << int(Stage::Judging) << true << duplicates << int(R::StoppedJudging)
                                           << qint64(0) << stopped;
    QTest::newRow("stopped while writing") << int(Stage::Writing) << true << duplicates << int(R::StoppedWriting)
                                           << qint64(0) << stopped;
}

void TestImport::confirmationWithoutAWindow()
{
    // Judged again, asked, written all or none, told: the sequence of
    // Importa as the window runs it, with the user's answers scripted.
    QFETCH(int, stopAt);
    QFETCH(bool, yes);
    QFETCH(quint8, accepted);
    QFETCH(int, kind);
    QFETCH(qint64, written);
    QFETCH(QString, message);
    TestFolder folder;
    SpreadsheetImport import;
    QStringList lines = {readyRow(), readyRow(QStringLiteral("Verdi"), QStringLiteral("VRDNNA85M41D612A")),
                         readyRow(QStringLiteral("Bianchi"), QStringLiteral("BNCLCU70C05G478A")),
                         readyRow(QStringLiteral("Neri"))};
    // The rows are judged a thousand at a time between two looks at the progress.
    if (stopAt == int(ImportConfirmation::Stage::Judging))
        for (int i = 0; i < 1100; ++i)
            lines << readyRow(QStringLiteral("Neri"));
    loadSheet(import, folder, lines);
    // The archive file as it was before the run, for the byte-for-byte check when nothing is
    // written.
    const QByteArray before = folder.read(QStringLiteral("Archivio_Anagrafico.pro"));
    QStringList asked;
    ImportConfirmation::Hooks hooks;
    hooks.progress = [stopAt](ImportConfirmation::Stage stage) -> Progress {
        // Each stage gets its own callback, which refuses every call only when that stage is the
        // one chosen to stop.
        return [stop = int(stage) == stopAt](qint64, qint64) { return !stop; };
    };
    hooks.proceed = [&](const QString &question) {
        asked << question;
        return yes;
    };
    // With duplicates accepted, rows 0, 2 and 3 go in, so cards 2 to 4 are written.
    const auto result = ImportConfirmation::run(import, accepted, kToday, hooks);
    QCOMPARE(int(result.kind), kind);
    QCOMPARE(result.message, message);
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(1 + written));
    if (written == 0)
        QCOMPARE(folder.read(QStringLiteral("Archivio_Anagrafico.pro")), before);
    // The question comes only after judging, so a stop during judging means nothing is asked.
    if (stopAt != int(ImportConfirmation::Stage::Judging))
        QCOMPARE(asked, QStringList{QStringLiteral("Saranno importati in archivio 3 soci, dalle 4 righe del file."
                                                   "\n\r\n\rSi vuole procedere con l'importazione?")});
    else
        QVERIFY(asked.isEmpty());
}

void TestImport::aFieldTakesItsFirstColumn()
{
    TestFolder folder;
    folder.write(QStringLiteral("soci.csv"), "Cognome e nome;Note;Annotazioni\r\nRossi Mario;prima;seconda\r\n");
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("soci.csv"))).ok);
    // "Note" and "Annotazioni" both match the notes field. The first column keeps it and the later
    // one is ignored.
    QCOMPARE(import.columns()[2].target, int(ImportFields::Ignored));
    QCOMPARE(import.member(0).Note, QStringLiteral("prima"));
}

void TestImport::columnsSentElsewhere()
{
    TestFolder folder;
    SpreadsheetImport import;
    loadSheet(import, folder, {readyRow()});
    QCOMPARE(import.status(0), QStringLiteral("Pronta"));
    // The place of birth sent to the notes: the row lacks it now.
    import.setTarget(4, S::fNote);
    QCOMPARE(import.columns()[4].target, int(S::fNote));
    QCOMPARE(import.columns()[12].target, int(ImportFields::Ignored)); // the notes' own column gave way
    QCOMPARE(import.member(0).Note, QStringLiteral("Roma"));
    QCOMPARE(import.status(0), QStringLiteral("Manca: luogo di nascita"));
    import.setTarget(4, S::fLuogoNasc);
    import.setTarget(1, ImportFields::Ignored);
    // With the first-name column ignored, the member's name is only the surname, and the row is
    // still complete.
    QCOMPARE(import.member(0).Candidato, QStringLiteral("Rossi"));
    QCOMPARE(import.status(0), QStringLiteral("Pronta"));
}

void TestImport::xlsxDateCells()
{
    // Excel's built-in date formats (14 and its kin) carry no format code;
    // a workbook counting from 1904 puts its day numbers four years later.
    TestFolder folder;
    const QByteArray path = QFile::encodeName(folder.file(QStringLiteral("date.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Soci");
    int column = 0;
    // Four built-in number-format ids that carry no format code in the file. Each must still be
    // read as a date.
    for (uint8_t id : {14, 15, 17, 22}) {
        lxw_format *format = workbook_add_format(book);
        format_set_num_format_index(format, id);
        worksheet_write_number(sheet, 0, lxw_col_t(column++), 29252, format);
    }
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    QCOMPARE(rowsOf(QString::fromLocal8Bit(path)), QStringList{"1: 01/02/1980|01/02/1980|01/02/1980|01/02/1980"});

    const QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                            "relationships\">";
    // A minimal hand-built workbook with date1904 set. A1 uses style 1, whose format id is 14.
    writeZip(folder.file(QStringLiteral("1904.xlsx")),
             {{QStringLiteral("_rels/.rels"),
               rels + "<Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
              {QStringLiteral("xl/workbook.xml"),
               "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr "
               "date1904=\"1\"/><sheets><sheet name=\"Soci\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
              {QStringLiteral("xl/_rels/workbook.xml.rels"),
               rels + "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                      "Target=\"styles.xml\"/></Relationships>"},
              {QStringLiteral("xl/styles.xml"),
               "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
              {QStringLiteral("xl/worksheets/sheet1.xml"),
               "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>27790</v></c><c r=\"B1\"><v>12</v></c></row>"
               "</sheetData></worksheet>"}});
    SpreadsheetFile::Result result;
    // In the 1904 system, serial 27790 is the 1900-system serial 29252 less the 1462 days between
    // the two systems. B1 has no style and stays a plain number.
    QCOMPARE(rowsOf(folder.file(QStringLiteral("1904.xlsx")), &result), QStringList{"1: 01/02/1980|12"});
    QVERIFY2(result.ok, qPrintable(result.reason));
}

void TestImport::rowsThatAreNoMembersNeverGoIn()
{
    // A list without a Qualifica column, closed by a totals row: with every
    // kind of row ticked the members go in, the total never; read again,
    // every member is already there and the total is still no member.
    TestFolder folder;
    QString headings = QString::fromUtf8(kHeadings);
    // Renaming the heading leaves qualification without a column, so every member row is missing
    // it and is kept only because every kind is ticked.
    headings.replace(QStringLiteral("Qualifica"), QStringLiteral("Altro"));
    QString row = readyRow();
    row.replace(QStringLiteral("Socio ordinario"), QString());
    folder.write(QStringLiteral("soci.csv"),
                 windows1252(headings + "\r\n" + row + "\r\n" + readyRow(QStringLiteral("Verdi"), QStringLiteral("VRDNNA85M41D612C"))
                             .replace(QStringLiteral("Socio ordinario"), QString())
                             + "\r\nTotale soci: 2;;;;;;;;;;;;\r\n"));
    for (int round = 0; round < 2; ++round) {
        SpreadsheetImport import;
        QVERIFY(import.load(folder.file(QStringLiteral("soci.csv"))).ok);
        QVERIFY(import.judge(kToday));
        QCOMPARE(import.status(2), QStringLiteral("Non è un socio: riga di totale"));
        // 0xFF ticks every kind. The totals row is still counted under notMembers and never
        // written.
        const auto outcome = import.importInto(0xFF);
        QCOMPARE(int(outcome.kind), int(SpreadsheetImport::Outcome::Imported));
        QCOMPARE(outcome.count, 2);
        QCOMPARE(outcome.notMembers, 1);
        QVERIFY(outcome.report.contains(QStringLiteral("\r\n  che non sono soci: 1\r\n")));
    }
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(4)); // twice, as the duplicates were ticked
    for (qint64 i = 0; i < 4; ++i)
        QVERIFY(!MemberArchive().read(i)->Candidato.startsWith(QStringLiteral("Totale")));
    SpreadsheetImport again;
    QVERIFY(again.load(folder.file(QStringLiteral("soci.csv"))).ok);
    QVERIFY(again.judge(kToday));
    // On a third reading every member is a duplicate. Accepting only missing fields leaves no row
    // to import.
    QCOMPARE(int(again.importInto(SpreadsheetImport::Missing).kind), int(SpreadsheetImport::Outcome::NoRows));
}

void TestImport::aValueForAFieldNoColumnFills()
{
    TestFolder folder;
    QString headings = QString::fromUtf8(kHeadings);
    // Renaming the heading leaves the qualification field unfilled by any column.
    headings.replace(QStringLiteral("Qualifica"), QStringLiteral("Altro"));
    folder.write(QStringLiteral("soci.csv"), windows1252(headings + "\r\n" + readyRow()));
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("soci.csv"))).ok);
    QVERIFY(import.judge(kToday));
    QCOMPARE(import.status(0), QStringLiteral("Manca: qualifica"));
    const std::vector<int> unfilled = import.unfilledFields();
    // Qualification is offered for a common value; name, fiscal code and postcode are not, because
    // columns fill them.
    QVERIFY(std::find(unfilled.begin(), unfilled.end(), int(S::fSettore)) != unfilled.end());
    QVERIFY(std::find(unfilled.begin(), unfilled.end(), int(S::fCandidato)) == unfilled.end());
    QVERIFY(std::find(unfilled.begin(), unfilled.end(), int(S::fCodFisc)) == unfilled.end());
    QVERIFY(std::find(unfilled.begin(), unfilled.end(), int(S::fCap)) == unfilled.end());
    // Nor is the fiscal code one value for every row when no column gives it.
    SpreadsheetImport noCodes;
    folder.write(QStringLiteral("senza codici.csv"), "Cognome e nome;Citt\xE0\r\nRossi Mario;Perugia\r\n");
    QVERIFY(noCodes.load(folder.file(QStringLiteral("senza codici.csv"))).ok);
    const std::vector<int> noCodeColumn = noCodes.unfilledFields();
    // The fiscal code is never offered for a common value, even when no column gives it.
    QVERIFY(std::find(noCodeColumn.begin(), noCodeColumn.end(), int(S::fCodFisc)) == noCodeColumn.end());
    QVERIFY(std::find(noCodeColumn.begin(), noCodeColumn.end(), int(S::fSettore)) != noCodeColumn.end());

    import.setCommonValue(S::fSettore, QStringLiteral(" Socio ordinario "));
    import.setCommonValue(S::fCap, QStringLiteral("99999")); // a column fills it: no common value
    // The common value is trimmed and makes the row complete. The postcode keeps its cell value,
    // since a column fills it.
    QCOMPARE(import.status(0), QStringLiteral("Pronta"));
    QCOMPARE(import.member(0).Settore, QStringLiteral("Socio ordinario"));
    QCOMPARE(import.member(0).Cap, QStringLiteral("06100"));
    const auto outcome = import.importInto(0);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(MemberArchive().read(0)->Settore, QStringLiteral("Socio ordinario"));
}

void TestImport::phoneColumnsAndChoicesByHand()
{
    TestFolder folder;
    // The only telephone is the mobile number a card needs; beside a mobile
    // column it is the home number.
    folder.write(QStringLiteral("uno.csv"), "Cognome e nome;Telefono;Tel.\r\nRossi Mario;333;075\r\n");
    folder.write(QStringLiteral("due.csv"), "Cognome e nome;Telefono;Cellulare\r\nRossi Mario;075;333\r\n");
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("uno.csv"))).ok);
    QCOMPARE(import.columns()[1].target, int(S::fCel));
    QCOMPARE(import.columns()[2].target, int(S::fTel));
    QVERIFY(import.load(folder.file(QStringLiteral("due.csv"))).ok);
    QCOMPARE(import.columns()[1].target, int(S::fTel));
    QCOMPARE(import.columns()[2].target, int(S::fCel));

    // A field chosen by hand for a heading is what the next sheet with that
    // heading gets, whatever the heading names.
    folder.write(QStringLiteral("tre.csv"), "Cognome e nome;Recapito;Reparto\r\nRossi Mario;333;Cucina\r\n");
    QVERIFY(import.load(folder.file(QStringLiteral("tre.csv"))).ok);
    QCOMPARE(import.columns()[2].target, int(ImportFields::Ignored));
    import.setTarget(2, S::fSettore);
    import.setTarget(1, ImportFields::Ignored);
    // A new import of a sheet whose headings differ only in case gets the choices made by hand on
    // the earlier one.
    SpreadsheetImport later;
    folder.write(QStringLiteral("quattro.csv"), "REPARTO;Cognome e nome;recapito\r\nSala;Verdi Anna;335\r\n");
    QVERIFY(later.load(folder.file(QStringLiteral("quattro.csv"))).ok);
    QCOMPARE(later.columns()[0].target, int(S::fSettore));
    QCOMPARE(later.columns()[2].target, int(ImportFields::Ignored));
    // The history file exists after these loads even though nothing was imported.
    QVERIFY(QFile::exists(folder.file(QString::fromLatin1(ImportHistory::FileName))));
}

void TestImport::pipesAreRefusedAtOnce()
{
    TestFolder folder;
    const QString pipe = folder.file(QStringLiteral("soci.csv"));
    // A named pipe at the expected path. Reading it would block, so load must refuse it as not a
    // regular file.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    SpreadsheetImport import;
    const auto read = import.load(pipe);
    QVERIFY(!read.ok);
    QVERIFY(read.reason.contains(QStringLiteral("non è un file ordinario")));
    // A folder is refused too.
    QVERIFY(!import.load(folder.path()).ok);
    // A file gone since it was chosen is said to be unopenable, not to be a pipe.
    const auto gone = import.load(folder.file(QStringLiteral("altro.csv")));
    QVERIFY(!gone.ok);
    QVERIFY(gone.reason.startsWith(QStringLiteral("Il file non può essere aperto")));
}

void TestImport::controlCharactersNeverReachACard()
{
    // A NUL byte past the first kilobytes, where the file is already taken
    // for text, and other controls inside the names.
    TestFolder folder;
    QByteArray bytes = QByteArray(kHeadings) + "\r\n";
    // Member rows are added until the file passes 6000 bytes, so the bad bytes come after the file
    // has already been taken for text.
    while (bytes.size() < 6000)
        bytes += windows1252(readyRow(QStringLiteral("Neri"))) + "\r\n";
    // A NUL and an ESC are inserted inside the surname, and \x01 inside the first name.
    bytes += windows1252(readyRow(QStringLiteral("Ros")).replace(QStringLiteral(";Mario"), QStringLiteral(";Ma\x01rio")))
                 .insert(3, QByteArray("\0si\x1B", 4))
        + "\r\n";
    folder.write(QStringLiteral("soci.csv"), bytes);
    SpreadsheetImport import;
    QVERIFY(import.load(folder.file(QStringLiteral("soci.csv"))).ok);
    const qint64 last = import.rowCount() - 1;
    QCOMPARE(import.member(last).Candidato, QStringLiteral("Rossi Mario"));
    QCOMPARE(import.cell(last, 0), QStringLiteral("Rossi"));
}

void TestImport::lastImportTakenBack_data()
{
    QTest::addColumn<QString>("after"); // what happened after the import
    QTest::addColumn<int>("kind");      // ImportHistory::Undo::Kind
    QTest::newRow("nothing") << "" << int(ImportHistory::Undo::Undone);
    QTest::newRow("a card appended") << "append" << int(ImportHistory::Undo::NotLast);
    QTest::newRow("an imported card saved") << "save" << int(ImportHistory::Undo::Changed);
    QTest::newRow("a photo given to an imported card") << "photo" << int(ImportHistory::Undo::Changed);
    QTest::newRow("an older card saved") << "older" << int(ImportHistory::Undo::Undone);
}

void TestImport::lastImportTakenBack()
{
    QFETCH(QString, after);
    QFETCH(int, kind);
    TestFolder folder;
    SpreadsheetImport import;
    loadSheet(import, folder,
              {readyRow(), readyRow(QStringLiteral("Verdi"), withCheckLetter(QStringLiteral("VRDNNA85M41D612")))});
    const QByteArray before = folder.read(MemberArchive::FileName);
    QCOMPARE(import.importInto(0).count, 2);
    // The bytes the two new cards added to the archive, which a full undo must save unchanged.
    const QByteArray imported = folder.read(MemberArchive::FileName).mid(before.size());
    S changed = *MemberArchive().read(1);
    changed.Tel = QStringLiteral("075 123456");
    // Appending a card makes the import no longer the last. Saving an imported card, or giving one
    // a photo, counts as a change. Saving card 1, which is older than the import, does not block
    // the undo.
    if (after == QLatin1String("append"))
        QVERIFY(MemberArchive().append(archived()));
    else if (after == QLatin1String("save"))
        QVERIFY(MemberArchive().overwrite(1, changed));
    else if (after == QLatin1String("photo"))
        QVERIFY(MemberArchive::savePhoto(QStringLiteral("3"), QImage(8, 8, QImage::Format_RGB32)));
    else if (after == QLatin1String("older"))
        QVERIFY(MemberArchive().overwrite(0, changed));
    const QByteArray untilNow = folder.read(MemberArchive::FileName);

    const ImportHistory::Undo undo = ImportHistory::undoLast();
    QCOMPARE(int(undo.kind), kind);
    QCOMPARE(undo.import.first, 1);
    QCOMPARE(undo.import.count, 2);
    QCOMPARE(undo.import.file, QStringLiteral("soci.csv"));
    // Any refusal must leave the archive exactly as the step above left it.
    if (kind != ImportHistory::Undo::Undone) {
        QCOMPARE(folder.read(MemberArchive::FileName), untilNow);
        return;
    }
    // The archive is cut back to its length before the import, and the removed cards are saved in
    // a file under Backup.
    QCOMPARE(folder.read(MemberArchive::FileName), untilNow.left(before.size()));
    QCOMPARE(QFileInfo(undo.keptIn).dir(), QDir(folder.file(QStringLiteral("Backup"))));
    QFile kept(undo.keptIn);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), imported);
    // Only once.
    QCOMPARE(int(ImportHistory::undoLast().kind), int(ImportHistory::Undo::NoImport));
}

void TestImport::twoCopiesImportingTheSameFile()
{
    // Two copies of the program, each with the same sheet read and judged
    // against the same archive, import at the same moment: every member
    // goes in once.
    for (int round = 0; round < 4; ++round) {
        TestFolder folder;
        QVERIFY(MemberArchive().append(archived()));
        QStringList lines{QString::fromUtf8(kHeadings)};
        const char *const surnames[] = {"Rossi", "Verdi", "Neri", "Gialli", "Blu", "Russo", "Ferrari", "Esposito"};
        for (const char *surname : surnames)
            lines << readyRow(QString::fromLatin1(surname), withCheckLetter(QStringLiteral("RSSMRA80A01H50%1").arg(lines.size())));
        folder.write(QStringLiteral("soci.csv"), windows1252(lines.join(QStringLiteral("\r\n"))));
        // Both processes get the same start time, 1.5 seconds ahead, so they start importing
        // together.
        const QString at = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
        std::array<QProcess, 2> copies;
        for (QProcess &copy : copies)
            copy.start(QStringLiteral(QUORVEL_PROBE),
                       {QStringLiteral("import"), folder.path(), folder.file(QStringLiteral("soci.csv")), at});
        QList<int> codes;
        for (QProcess &copy : copies) {
            QVERIFY(copy.waitForFinished(30000));
            codes << copy.exitCode();
        }
        std::sort(codes.begin(), codes.end());
        // One copy ends with 0 and the other with 3. The archive holds card 1 plus the eight
        // members once, nine in all.
        QCOMPARE(codes, QList<int>({0, 3}));
        QCOMPARE(MemberArchive().count(), std::optional<qint64>(9));
    }
}

void TestImport::anImportThatCannotBeNotedStands()
{
    // The history cannot be written (here a folder takes its name): the
    // members are in the archive all the same, and the import is said to be
    // one that cannot be taken back.
    TestFolder folder;
    // A folder with the history file's name makes the history impossible to write.
    QVERIFY(QDir(folder.path()).mkdir(QString::fromLatin1(ImportHistory::FileName)));
    SpreadsheetImport import;
    loadSheet(import, folder, {readyRow()});
    const auto outcome = import.importInto(0);
    QCOMPARE(int(outcome.kind), int(SpreadsheetImport::Outcome::Imported));
    QVERIFY(!outcome.undoable);
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(2));
    // The undo reports a failure and leaves both cards in place.
    QCOMPARE(int(ImportHistory::undoLast().kind), int(ImportHistory::Undo::Failed));
    QCOMPARE(MemberArchive().count(), std::optional<qint64>(2));
}

// QTEST_MAIN supplies main(). The moc include is needed because TestImport is declared in this
// .cpp.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
