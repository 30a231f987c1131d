/*
 * Tests the member search end to end: how a record becomes a result row, how rows are sorted, what
 * the filters match, how damaged or shrinking archives are read, quick find, and the search and
 * call-back summary windows as a user drives them. Each test writes its archive inside a
 * TestFolder and then searches it. Dialogs opened with Modal::show are driven by a handler the
 * test installs, and cleanup clears it. Shown messages go to a Messages::Recorder that init
 * creates for each test. scanned() finds the expected answer by a plain read of every record, and
 * the tests of the fields held in memory compare their searches against it.
 */
#include "app/startup.h"
#include "base/blanks.h"
#include "base/recordfile.h"
#include "members/memberarchive.h"
#include "members/placeholderphoto.h"
#include "search/frmdaricontattare.h"
#include "search/frmtrovacandidati.h"
#include "search/quickfind.h"
#include "search/resultpage.h"
#include "search/membercolumns.h"
#include "search/membersearch.h"
#include "search/resultrows.h"
#include "support/filecapabilities.h"
#include "support/realisticmembers.h"
#include "support/testfolder.h"
#include "support/typing.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/shaperect.h"
#include "../members/cardwindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QScrollBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using Messages::Kind;

namespace {

// One test member as written to the archive; ricontatta stays false unless the initializer gives
// it, so only entries ending in true are flagged for a call back.
struct Member
{
    QString candidato, dataNasc, codFisc, cel, settore, note;
    bool ricontatta = false;
};

// Appends the members in list order, so each member's record index is its position in the list;
// citizenship is the same for all. A failing QVERIFY here returns only from this helper, not from
// the calling test.
void writeArchive(const QList<Member> &members)
{
    MemberArchive archive;
    for (const Member &m : members) {
        TSchedaAnagrafica s;
        s.Candidato = m.candidato;
        s.DataNasc = m.dataNasc;
        s.CodFisc = m.codFisc;
        s.Cel = m.cel;
        s.Settore = m.settore;
        s.Note = m.note;
        s.Cittadinanza = QStringLiteral("Italiana");
        s.setRicontatta(m.ricontatta);
        QVERIFY(archive.append(s));
    }
}

// File order is Rossi 0, De Rossi 1, Bianchi 2, Verdi 3, with records 0 and 2 flagged. Two members
// are born in 1980, "rossi" appears in two names and in Bianchi's notes, and Verdi's notes hold
// "1980" though the birth date does not, so each filter field can be told apart.
const QList<Member> kMembers = {
    {"Rossi Mario", "10/12/1980", "RSSMRA80T10H501A", "333 111", "Presidente", "", true},
    {"De Rossi Anna", "01/02/1975", "DRSNNA75B41H501B", "333 222", "Segretaria", "chiamare la sera"},
    {"Bianchi Luca", "05/05/1980", "BNCLCU80E05F205C", "347 333", "Socio ordinario", "Rossi è il cognato", true},
    {"Verdi Giulia", "12/11/1990", "VRDGLI90S52L219D", "328 444", "Socio fondatore", "fine 1980"},
};

// The row format pads the name to 30 characters, so the first 30 of a row hold the name column and
// trimming leaves the name alone.
QStringList names(const ResultRows &rows)
{
    QStringList list;
    for (const ResultRow &r : rows)
        list << r.text.left(30).trimmed();
    return list;
}

// Each row's index is its position in the list, so after a sort the indexes show whether equal
// rows kept their original order.
ResultRows rowsOf(const QStringList &texts)
{
    ResultRows rows;
    for (const QString &t : texts)
        rows.push_back({t, qint64(rows.size())});
    return rows;
}

// Waits until the row has been laid out (its rectangle is non-empty) before clicking its centre;
// the single click selects the row before the double-click acts on it.
void doubleClick(QListView *list, int row)
{
    QTRY_VERIFY(!list->visualRect(list->model()->index(row, 0)).isEmpty());
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Filters by the number of their field.
using Filters = QList<QPair<int, QString>>;

// What a search must give, found the plain way: every record read and
// decoded, each active filter looked for in its field without regard to case,
// the rows sorted by their text (a-z as A-Z) and then by record.
QList<QPair<QString, qint64>> scanned(const SearchFilters &filters, bool recontact = false)
{
    using S = TSchedaAnagrafica;
    QList<QPair<QString, qint64>> rows;
    // The callback returns true to go on reading; returning true early skips the record without
    // ending the scan.
    MemberArchive().forEach([&](qint64 index, const char *record) {
        // Only a flag exactly equal to the No value is skipped, so empty or damaged flags are
        // listed as to be called back.
        if (recontact && S::field(record, S::fRicontatta) == S::RicontattaNo)
            return true;
        // Filter i is matched against SearchFields[i]; blank filters, spaces included, impose
        // nothing, and every other one must be contained in its field.
        for (size_t i = 0; i < filters.size(); ++i)
            if (!Blanks::isBlank(filters[i])
                && !S::field(record, SearchFields[i]).contains(filters[i].toLower(), Qt::CaseInsensitive))
                return true;
        // The row text is built from the raw record, as the search builds it, so both sides show
        // the same text even for damaged fields.
        rows.append({ResultRowFormat::build(record), index});
        return true;
    });
    // Only ASCII a-z is folded to upper case. Letters like 'à' keep their code and sort after 'Z',
    // so "Àlfa" comes after "Zeta".
    const auto key = [](const QString &text) {
        QString k = text;
        for (QChar &c : k)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - (u'a' - u'A'));
        return k;
    };
    // Rows with equal keys are ordered by record index. For example, "De Rossi" at 1 and "de
    // rossi" at 2 both give the key "DE ROSSI" and stay in the order 1, 2.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        const int c = key(a.first).compare(key(b.first));
        return c != 0 ? c < 0 : a.second < b.second;
    });
    return rows;
}

// Turns search results into the same (text, record) pairs as scanned(), so a single QCOMPARE
// checks both the text and the order.
QList<QPair<QString, qint64>> listed(const ResultRows &rows)
{
    QList<QPair<QString, qint64>> list;
    for (const ResultRow &r : rows)
        list.append({r.text, r.index});
    return list;
}

// The archive's time of change moved, as if it had last been written then.
void setChanged(const QString &path, const QDateTime &when)
{
    // Opened read-write because setting a file time needs the file open for writing.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// A realistic register, with members whose letters fold in unusual ways.
void writeRegister(int members)
{
    // The generated members come first, then five copies of member 7 with names and notes whose
    // letters fold unusually, appended as records members to members+4.
    MemberArchive archive;
    QVERIFY(archive.append(members, [](qint64 i) { return RealisticMembers::member(i); }));
    for (const char *name : {"Šimić Ivo", "ŠIMIĆ IVA", "Caffè µ Ÿves", "Œuvre Ÿvonne", "Strauß Jörg"}) {
        TSchedaAnagrafica s = RealisticMembers::member(7);
        s.Candidato = QString::fromUtf8(name);
        s.Note = QString::fromUtf8("nota µ ß");
        QVERIFY(archive.append(s));
    }
}

} // namespace

// Each slot ending in _data feeds rows to the slot of the same name.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // A new recorder for each test, so messages from one test never count in another; cleanup
    // deletes it.
    void init() { m_messages = new Messages::Recorder; }
    void cleanup();

    void rowFormat_data();
    void rowFormat();
    void sortOrder();
    void orderOverARealisticRegister();
    void searchSemantics_data();
    void searchSemantics();
    void damagedArchiveListsWhatItReads();
    void archiveShortenedUnderASearch();
    void quickFind();
    void searchWindowFlow();
    void searchWindowUnreadableArchive();
    void searchWindowEmptyQuickFind();
    void doubleClickLoadsTheClickedRow();
    void enterLoadsTheSelectedRow();
    void doubleClickAwayFromTheRows_data();
    void doubleClickAwayFromTheRows();
    void printSummaryFromTheSearch();
    void recontactSummary();
    void heldFieldsGiveWhatAScanGives_data();
    void heldFieldsGiveWhatAScanGives();
    void heldFieldsFollowTheArchive_data();
    void heldFieldsFollowTheArchive();
    void recontactDoubleClickLoadsTheClickedRow();

private:
    // Created in init and deleted in cleanup; it is valid only while a test runs.
    Messages::Recorder *m_messages = nullptr;
};

void TestSearch::initTestCase()
{
    // Done once before any test, so every window and search runs in an application prepared as at
    // startup.
    Startup::prepareApplication(*qApp);
    // Applies to every record file opened by the tests below.
    RecordFile::setLockTimeout(200);
}

void TestSearch::cleanup()
{
    // Clearing the modal handler matters because handlers capture the test's locals by reference,
    // and a later dialog must not run them.
    delete m_messages;
    Modal::setHandlerForTesting({});
}

void TestSearch::rowFormat_data()
{
    // Each row gives the five text fields and the exact row expected from them.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("row");
    // Columns are padded: a name of 11 characters gets 21 blanks, reaching 30 plus the two-blank
    // gap before "C.F.". The code takes 16, the mobile 16 and the position 24, while the notes
    // come last, whole.
    QTest::newRow("padded") << QStringList{"Rossi Mario", "RSSMRA80T10H501A", "333 111", "Presidente", "nota"}
                            << "Rossi Mario                     C.F. RSSMRA80T10H501A  Cel. 333 111           "
                               "Qualifica: Presidente                Note: nota";
    // Fields are trimmed before padding, and a blank note still leaves "Note: " ending in its
    // blank.
    QTest::newRow("trimmed, no notes keeps its blank")
        << QStringList{"  Bo  ", "", "", "", "   "}
        << "Bo" + QString(28, u' ') + "  C.F. " + QString(16, u' ') + "  Cel. " + QString(16, u' ')
               + "  Qualifica: " + QString(24, u' ') + "  Note: ";
    // Longer fields are cut to their column widths (30, 16, 16, 24), but the notes never are: all
    // 125 characters stay.
    QTest::newRow("cut to the columns")
        << QStringList{QString(40, u'N'), QString(16, u'C') + "X", QString(20, u'7'), QString(30, u'Q'),
                       "nota intera, anche lunga " + QString(100, u'z')}
        << QString(30, u'N') + "  C.F. " + QString(16, u'C') + "  Cel. " + QString(16, u'7') + "  Qualifica: "
               + QString(24, u'Q') + "  Note: nota intera, anche lunga " + QString(100, u'z');
}

void TestSearch::rowFormat()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, row);
    // The row comes from the record as stored, as the search reads it.
    TSchedaAnagrafica scheda;
    scheda.Candidato = fields[0];
    scheda.CodFisc = fields[1];
    scheda.Cel = fields[2];
    scheda.Settore = fields[3];
    scheda.Note = fields[4];
    // toBytes goes through the stored form, so any cutting or padding done by the storage is part
    // of what is checked.
    QCOMPARE(ResultRowFormat::build(scheda.toBytes().constData()), row);
}

void TestSearch::sortOrder()
{
    // Indexes by position: verdi 0, De Rossi 1, de rossi 2, Àlfa 3, Zeta 4, Bianchi 5, de Rossi 6.
    ResultRows rows = rowsOf({"verdi", "De Rossi", "de rossi", "Àlfa", "Zeta", "Bianchi", "de Rossi"});
    ResultRowFormat::sort(rows);
    QStringList texts;
    QList<qint64> indexes;
    for (const auto &r : rows) {
        texts << r.text;
        indexes << r.index;
    }
    // A-Z without regard to case; other characters by their code, after Z.
    QCOMPARE(texts, QStringList({"Bianchi", "De Rossi", "de rossi", "de Rossi", "verdi", "Zeta", "Àlfa"}));
    // The three forms of "de rossi" share one key, so they come out as records 1, 2 and 6, in file
    // order.
    QCOMPARE(indexes.mid(1, 3), QList<qint64>({1, 2, 6})); // equal keys keep file order
}

void TestSearch::orderOverARealisticRegister()
{
    // Thousands of members whose names repeat as in a real register, with
    // rows that tie far into their text: the lists come in the plain order of
    // whole rows compared a character at a time, equal rows by record.
    using S = TSchedaAnagrafica;
    QByteArray bytes;
    // Every 40th record starts a group of variants that tie with their neighbour for a long
    // stretch of the row, which tests the comparison beyond a short prefix.
    for (int i = 0; i < 4000; ++i) {
        S s = RealisticMembers::member(i);
        switch (i % 40) {
        case 1: // the same member twice
            s = RealisticMembers::member(i - 1);
            break;
        case 2: // a name differing only in case
            s = RealisticMembers::member(i - 2);
            s.Candidato = s.Candidato.toLower();
            break;
        case 3: // the same row up to the notes
            s = RealisticMembers::member(i - 3);
            s.Note = QStringLiteral("Nota %1").arg(i);
            break;
        case 4: // the same row up to the fifth figure of the mobile
            s = RealisticMembers::member(i - 4);
            s.Cel = s.Cel.left(4) + QString::number(i % 10) + s.Cel.mid(5);
            break;
        case 5: // letters beyond ASCII, whose codes sort after Z
            s.Candidato = QStringLiteral("%1 Šimić Ærø €uro").arg(i % 3 ? u'à' : u'À');
            break;
        case 6: // call-back fields that are not "No"
            // i / 40 % 5 picks a different spelling for each group of 40, so across 4000 records
            // each of the five appears.
            s.Ricontatta = QStringList{"no", "N", "", "Sì", "NO"}.at(i / 40 % 5);
            break;
        }
        bytes += s.toBytes();
    }
    // Record 7 has no variant; the byte at offset 2103 of a record is the one the call-back tests
    // damage, here set to 0xFF.
    bytes[7 * S::RecordSize + 2103] = char(0xFF); // "No" with a length beyond its field
    TestFolder folder;
    // Written straight to the file, so the search reads exactly these bytes, the damaged one
    // included.
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), bytes);

    // A stable sort on records appended in index order leaves equal rows by record, so no explicit
    // record tie-break is needed here.
    const auto plain = [&bytes](const std::function<bool(const char *)> &listed) {
        QList<QPair<QString, qint64>> rows;
        for (qint64 i = 0; i < bytes.size() / S::RecordSize; ++i)
            if (const char *record = bytes.constData() + i * S::RecordSize; listed(record))
                rows.append({ResultRowFormat::build(record), i});
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            return Blanks::upperAscii(a.first) < Blanks::upperAscii(b.first);
        });
        return rows;
    };
    const auto listed = [](const ResultRows &rows) {
        QList<QPair<QString, qint64>> list;
        for (const ResultRow &r : rows)
            list.append({r.text, r.index});
        return list;
    };

    const auto all = MemberSearch::find(SearchFilters());
    QVERIFY(all);
    QCOMPARE(listed(*all), plain([](const char *) { return true; }));
    const auto flagged = plain([](const char *r) { return S::field(r, S::fRicontatta) != S::RicontattaNo; });
    // A loose check that the register flags a large share of its members, enough for the order to
    // matter, without fixing an exact count.
    QVERIFY(flagged.size() > 1500 && flagged.size() < 2500);
    QCOMPARE(listed(MemberSearch::toRecontact()), flagged);
    SearchFilters filters;
    // Filters 0, 1 and 5 are matched below against the name, the birth date and the position,
    // which is the pairing the search itself must use.
    filters[0] = QStringLiteral("MA");
    filters[1] = QStringLiteral("/196");
    filters[5] = QStringLiteral("socio");
    const auto some = plain([](const char *r) {
        return S::field(r, S::fCandidato).contains(QStringLiteral("ma"), Qt::CaseInsensitive)
               && S::field(r, S::fDataNasc).contains(QStringLiteral("/196"))
               && S::field(r, S::fSettore).contains(QStringLiteral("socio"), Qt::CaseInsensitive);
    });
    // Guards against a filter set so narrow that an empty list would pass the compare trivially.
    QVERIFY(some.size() > 20);
    QCOMPARE(listed(*MemberSearch::find(filters)), some);
}

void TestSearch::searchSemantics_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    const QStringList all = {"Bianchi Luca", "De Rossi Anna", "Rossi Mario", "Verdi Giulia"};
    // -1 leaves every filter blank. Results are sorted by row, so Bianchi comes before De Rossi,
    // Rossi and Verdi.
    QTest::newRow("no filter lists all") << -1 << "" << all;
    QTest::newRow("substring, any case") << 0 << "ROSS" << QStringList{"De Rossi Anna", "Rossi Mario"};
    QTest::newRow("birth year") << 1 << "1980" << QStringList{"Bianchi Luca", "Rossi Mario"};
    QTest::newRow("blank only is not a filter") << 0 << "   " << all;
    // The filter is matched as typed: "rossi " matches "Rossi Mario", where a blank follows, and
    // "De Rossi Anna", where " Anna" follows.
    QTest::newRow("trailing blank counts") << 0 << "rossi " << QStringList{"De Rossi Anna", "Rossi Mario"};
    // "Anna" ends its field, and no blank is added after it, so "anna " matches nothing.
    QTest::newRow("trailing blank where none follows") << 0 << "anna " << QStringList{};
    // A leading blank needs a blank before "Rossi", which only "De Rossi Anna" has.
    QTest::newRow("leading blank counts") << 0 << " rossi" << QStringList{"De Rossi Anna"};
    QTest::newRow("notes only in notes") << 9 << "rossi" << QStringList{"Bianchi Luca"};
    // Case folding goes beyond ASCII: "È IL" matches "è il" in Bianchi's notes.
    QTest::newRow("accented letters") << 9 << "È IL" << QStringList{"Bianchi Luca"};
    QTest::newRow("nothing") << 4 << "ZZZ" << QStringList{};
}

void TestSearch::searchSemantics()
{
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    TestFolder folder;
    writeArchive(kMembers);
    SearchFilters filters;
    // Only the filter under test is set; the rest stay blank.
    if (filter >= 0)
        filters[size_t(filter)] = text;
    const auto rows = MemberSearch::find(filters);
    QVERIFY(rows);
    QCOMPARE(names(*rows), found);

    // Filters combine: every active one must hold.
    SearchFilters two;
    two[0] = QStringLiteral("rossi");
    two[1] = QStringLiteral("1980");
    QCOMPARE(names(*MemberSearch::find(two)), QStringList{"Rossi Mario"});
    // activeFilters counts the non-blank filters, the count the window shows in lblConta.
    QCOMPARE(MemberSearch::activeFilters(two), 2);
}

void TestSearch::damagedArchiveListsWhatItReads()
{
    TestFolder folder;
    writeArchive(kMembers.mid(0, 2));
    QByteArray bytes = folder.read(QStringLiteral("Archivio_Anagrafico.pro"));
    // Offset 3612 is the first byte of the second record, whose name length is set beyond its
    // field; the record is still listed from the text its field holds.
    bytes[3612] = char(0xFF); // second name with a length beyond its field
    // A trailing run shorter than a record is not read as a member.
    bytes.append(QByteArray(100, 'q'));
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), bytes);
    const auto rows = MemberSearch::find(SearchFilters());
    QVERIFY(rows);
    QCOMPARE(rows->size(), size_t(2));
    QVERIFY(rows->at(0).text.startsWith(QStringLiteral("De Rossi Anna")));
    // "De Rossi Anna" sorts before "Rossi Mario", so the damaged record, index 1, comes first.
    QCOMPARE(rows->at(0).index, 1);
}

void TestSearch::archiveShortenedUnderASearch()
{
    // A backup restored over the archive while a search reads it: the search
    // ends with the members it read, without a crash.
    TestFolder folder;
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i) {
        TSchedaAnagrafica s;
        // Names padded to four digits make sorted order match file order, so the last row shows
        // how far the read got.
        s.Candidato = QStringLiteral("Socio %1").arg(i, 4, 10, QChar(u'0'));
        s.setRicontatta(true);
        bytes += s.toBytes();
    }
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), bytes);
    const QString path = folder.file(QStringLiteral("Archivio_Anagrafico.pro"));
    // Cut inside a record, once the first block has been read.
    RecordFile::setBetweenBlocksForTesting([&] { QFile::resize(path, 1000 * 3612 + 100); });
    const auto found = MemberSearch::find(SearchFilters());
    // Restored to full size, then cut again by the same hook during toRecontact, so both searches
    // see the same shortening.
    QFile::resize(path, 3000 * 3612);
    const ResultRows flagged = MemberSearch::toRecontact();
    // The hook is cleared before any check, so a failing check cannot leave it set for later
    // tests.
    RecordFile::setBetweenBlocksForTesting({});
    QVERIFY(found);
    QCOMPARE(found->size(), size_t(1000));
    QVERIFY(found->back().text.startsWith(QStringLiteral("Socio 0999")));
    // Every record is flagged, so the call-back list stops at the same 1000 records.
    QCOMPARE(flagged.size(), size_t(1000));
}

void TestSearch::quickFind()
{
    // Every row contains "cel", but only rows 0 and 3 contain "alfa".
    const ResultRows rows = rowsOf({"alfa  Cel. 1", "beta  Cel. 2", "gamma  Cel. 3", "alfabeto  Cel. 4"});
    QuickFind find;
    // next takes the rows, the selected row and the text. A text differing from the last one
    // starts at row 0, case ignored.
    QCOMPARE(find.next(rows, -1, QStringLiteral("ALFA")), 0);   // new text: row 0 tested first
    QCOMPARE(find.next(rows, 0, QStringLiteral("alfa")), 3);    // same text: moves on
    QCOMPARE(find.next(rows, 3, QStringLiteral("alfa")), 0);    // and wraps round
    QCOMPARE(find.next(rows, 0, QStringLiteral("gamma")), 2);
    QCOMPARE(find.next(rows, 2, QStringLiteral("gamma")), 2);   // the only match stays
    // With no match the selected row is returned unchanged, and no message is shown from here.
    QCOMPARE(find.next(rows, 2, QStringLiteral("zeta")), 2);    // no match: selection stays
    QCOMPARE(find.next(rows, 2, QStringLiteral("cel")), 0);     // new text, from row 0
    QCOMPARE(find.next(rows, 0, QStringLiteral("cel")), 1);     // in every row: one step a press
    QCOMPARE(find.next(rows, 1, QStringLiteral("cel")), 2);
    QCOMPARE(find.next(rows, 1, QString()), 1);                 // empty text never matches
    QCOMPARE(find.next(rows, 1, QString()), 1);
    // reset forgets the last text, so the same "cel" again counts as new and starts from row 0
    // instead of moving on from row 2.
    find.reset();
    QCOMPARE(find.next(rows, 2, QStringLiteral("cel")), 0);
}

void TestSearch::searchWindowFlow()
{
    TestFolder folder;
    writeArchive(kMembers);
    TfrmTrovaCandidati window;
    window.setMode(QStringLiteral("candidati"));
    // Modal::show calls this handler with the dialog, so the whole session with the window runs
    // inside it before show returns.
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        QApplication::setActiveWindow(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Trova schede soci in archivio"));
        QCOMPARE(dialog->size(), QSize(862, 560));
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!window.resultPage()->isVisible());
        // The window opens on the start panel with the results hidden, and the focus is on the
        // first filter.
        QCOMPARE(QApplication::focusWidget(), window.filter(0));

        // Enter goes round the ten filters; only the focused one is framed.
        for (int press = 0; press < 10; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            const auto frames = dialog->findChildren<ShapeRect *>(QRegularExpression(QStringLiteral("^effCampo")));
            // All ten frames exist at every step, and exactly one, the one around the focused
            // filter, is visible.
            QCOMPARE(frames.size(), 10);
            QCOMPARE(std::count_if(frames.begin(), frames.end(), [](ShapeRect *r) { return r->isVisible(); }), 1);
        }
        // Ten presses of Enter take the focus round all ten filters and back to the first.
        QCOMPARE(QApplication::focusWidget(), window.filter(0));

        typeText(window.filter(0), QStringLiteral("rossi"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
        QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(window.resultPage()->isVisible());
        // lblConta shows the number of active filters (one, the name) and lblTrovate the number of
        // rows found.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblConta"))->text(), QStringLiteral("1"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblTrovate"))->text(),
                 QStringLiteral("Il presente riepilogo contiene 2 schede"));
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("lblAttendere"))->isVisible());
        QCOMPARE(names(window.resultPage()->rows()), QStringList({"De Rossi Anna", "Rossi Mario"}));
        QCOMPARE(QApplication::focusWidget(), window.resultPage()->txtTrova);
        QCOMPARE(window.resultPage()->lstRecords->font().family(), QStringLiteral("Courier New"));

        // Quick find from the box: Enter only moves to Trova.
        typeText(window.resultPage()->txtTrova, QStringLiteral("mario"));
        QTest::keyClick(window.resultPage()->txtTrova, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.resultPage()->btnTrova);
        // Enter in the box only moved the focus, so the selection is still at row 0, "De Rossi
        // Anna".
        QCOMPARE(window.resultPage()->selectedRow(), 0);
        QTest::mouseClick(window.resultPage()->btnTrova, Qt::LeftButton);
        // Trova finds "mario" in row 1, "Rossi Mario".
        QCOMPARE(window.resultPage()->selectedRow(), 1);
        QVERIFY(m_messages->shown().isEmpty());
        QTest::mouseClick(window.resultPage()->btnChiudi, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    });
    Modal::show(&window);
}

void TestSearch::searchWindowUnreadableArchive()
{
    TestFolder folder;
    writeArchive(kMembers);
    const QString path = folder.file(QStringLiteral("Archivio_Anagrafico.pro"));
    {
        // An archive that can only be read is searched as any other.
        TfrmTrovaCandidati readOnly;
        // The window is shown so clicks reach its buttons.
        readOnly.show();
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        // While this object lives, the file permissions set here affect the search.
        HonourFilePermissions permissions;
        QTest::mouseClick(readOnly.findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
        QVERIFY(m_messages->shown().isEmpty());
        // Read-only access is enough: no message is shown and all four members are listed.
        QCOMPARE(readOnly.resultPage()->rows().size(), size_t(kMembers.size()));
    }
    TfrmTrovaCandidati window;
    window.show();
    // Now the file grants no access at all, so the search cannot open it.
    QFile::setPermissions(path, QFileDevice::Permissions());
    {
        HonourFilePermissions permissions;
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
    }
    // Permissions come back before the checks, so the owner can read and write the file even when
    // a check fails and returns early.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().at(0).kind, Kind::Plain);
    QCOMPARE(m_messages->shown().at(0).text, MemberArchive::ErrorText);
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("panAvvio"))->isVisible());
    // On the error the window stays on its start panel, with the message text the archive itself
    // defines.
    QVERIFY(!window.resultPage()->isVisible());
}

void TestSearch::searchWindowEmptyQuickFind()
{
    // No archive is written, so the search finds nothing.
    TestFolder folder;
    TfrmTrovaCandidati window;
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTrovate"))->text(),
             QStringLiteral("Il presente riepilogo contiene 0 schede"));
    // Trova on an empty list shows a plain message and does nothing else.
    QTest::mouseClick(window.resultPage()->btnTrova, Qt::LeftButton);
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().at(0).kind, Kind::Plain);
    QCOMPARE(m_messages->shown().at(0).text,
             QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
}

void TestSearch::doubleClickLoadsTheClickedRow()
{
    CardWindow card;
    // Two members giving the same row, told apart by their birth dates.
    writeArchive({{"Neri Paolo", "01/01/1960", "NRIPLA60A01H501X", "", "", ""},
                  {"Neri Paolo", "02/02/1970", "NRIPLA60A01H501X", "", "", ""},
                  {"Neri Paolo", "03/03/1980", "NRIPLA60A01H501X", "", "", "", true}});
    QImage red(10, 12, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Only member "1", the first record, has a photo of its own.
    MemberArchive::savePhoto(QStringLiteral("1"), red);
    // Each pass opens the search from the card, and the handler double-clicks a different row.
    for (int clicked = 0; clicked < 3; ++clicked) {
        Modal::setHandlerForTesting([&](QDialog *dialog) {
            auto *search = qobject_cast<TfrmTrovaCandidati *>(dialog);
            QCOMPARE(search->mode(), QStringLiteral("candidati"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
            doubleClick(search->resultPage()->lstRecords, clicked);
            QVERIFY(!dialog->isVisible());
        });
        card.click(QStringLiteral("cmdTrova"));
        // The card's position counts records from 1, so row 0 loads record 1.
        QCOMPARE(card.position(), QString::number(clicked + 1));
        QCOMPARE(card.edit(QStringLiteral("txtDataNasc"))->text(), QStringList({"01/01/1960", "02/02/1970",
                                                                                "03/03/1980"})[clicked]);
        QCOMPARE(card.ricontatta()->isChecked(), clicked == 2);
        // A member without a photo shows the 307 x 394 placeholder; only the first has the 10 x 12
        // picture.
        QCOMPARE(card.photo().size(), clicked == 0 ? QSize(10, 12) : QSize(307, 394));
    }
}

void TestSearch::enterLoadsTheSelectedRow()
{
    CardWindow card;
    writeArchive({{"Neri Paolo", "01/01/1960", "NRIPLA60A01H501X", "", "", ""},
                  {"Neri Paolo", "02/02/1970", "NRIPLA60A01H501X", "", "", ""}});
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        auto *search = qobject_cast<TfrmTrovaCandidati *>(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
        QListView *list = search->resultPage()->lstRecords;
        list->setFocus();
        // After a search the first row is selected, so Down moves the selection to row 1.
        QTest::keyClick(list, Qt::Key_Down);
        // Return loads the selected row and closes the dialog, just as a double-click does.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    });
    card.click(QStringLiteral("cmdTrova"));
    QCOMPARE(card.position(), QStringLiteral("2"));
    QCOMPARE(card.edit(QStringLiteral("txtDataNasc"))->text(), QStringLiteral("02/02/1970"));
}

void TestSearch::doubleClickAwayFromTheRows_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("filter");
    // cmdTrova opens the search, cmdScadute the call-back summary.
    QTest::addColumn<QString>("loaded"); // record number in the card after; empty: nothing loaded
    // A double-click below the rows loads the selected row, here row 1, which is record 2.
    QTest::newRow("search, below the rows: the selected row") << "cmdTrova" << "" << "2";
    // With an empty list the same double-click closes the window and loads nothing.
    QTest::newRow("search, empty list: closes") << "cmdTrova" << "zzz" << "";
    // None of these members is flagged, so the call-back summary opens on an empty list.
    QTest::newRow("summary, empty list: closes") << "cmdScadute" << "" << "";
}

void TestSearch::doubleClickAwayFromTheRows()
{
    QFETCH(QString, opener);
    QFETCH(QString, filter);
    QFETCH(QString, loaded);
    CardWindow card;
    writeArchive({{"Neri Paolo", "01/01/1960", "", "", "", ""}, {"Neri Paolo", "02/02/1970", "", "", "", ""}});
    // Kept so the empty cases can show that the card stays where it was.
    const QString before = card.position();
    bool shown = false;
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        shown = true;
        // Both windows hold a ResultPage, so the same handler serves both openers.
        auto *page = dialog->findChild<ResultPage *>();
        // Only the search window has filters to fill in and a search to start; the summary lists
        // its rows when it opens.
        if (auto *search = qobject_cast<TfrmTrovaCandidati *>(dialog)) {
            search->filter(0)->setText(filter);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
        }
        if (!page->rows().empty())
            page->selectRow(1);
        QListView *list = page->lstRecords;
        // A point 5 pixels above the bottom of the viewport, below both rows, so the click lands
        // on no item.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
        QVERIFY(!dialog->isVisible());
    });
    card.click(opener);
    QVERIFY(shown);
    QCOMPARE(card.position(), loaded.isEmpty() ? before : loaded);
    if (!loaded.isEmpty())
        QCOMPARE(card.edit(QStringLiteral("txtDataNasc"))->text(), QStringLiteral("02/02/1970"));
}

void TestSearch::printSummaryFromTheSearch()
{
    TestFolder folder;
    writeArchive(kMembers);
    TfrmTrovaCandidati window;
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCerca")), Qt::LeftButton);
    // The handler redirects the print to this file so the test can read what was printed.
    const QString pdf = folder.file(QStringLiteral("riepilogo.pdf"));
    bool printed = false;
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        QVERIFY(print);
        // The printer reaches the dialog already set to landscape and named "Riepilogo dati",
        // before the handler redirects it to a PDF.
        QCOMPARE(print->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(print->printer()->docName(), QStringLiteral("Riepilogo dati"));
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        printed = true;
        // Accepting the dialog makes the page print to the PDF.
        dialog->done(QDialog::Accepted);
    });
    QTest::mouseClick(window.resultPage()->btnStampa, Qt::LeftButton);
    QVERIFY(printed);
    // A PDF file starts with "%PDF", so this shows the printer wrote a document.
    QVERIFY(folder.read(QStringLiteral("riepilogo.pdf")).startsWith("%PDF"));
    // Printing leaves the search window open.
    QVERIFY(window.isVisible());
}

void TestSearch::recontactSummary()
{
    TestFolder folder;
    writeArchive(kMembers);
    // A damaged flag is anything but "No": listed.
    QByteArray bytes = folder.read(QStringLiteral("Archivio_Anagrafico.pro"));
    // Record 3, Verdi, is not flagged; three bytes written at the flag's offset in that record
    // make a value that is not the No value.
    bytes.replace(3 * 3612 + 2103, 3, QByteArray("\x01?\0", 3));
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), bytes);

    TfrmDaRicontattare window;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral(" Riepilogo soci da ricontattare"));
    // Rossi and Bianchi are flagged and Verdi's damaged flag counts too, all in sorted order.
    QCOMPARE(names(window.resultPage()->rows()), QStringList({"Bianchi Luca", "Rossi Mario", "Verdi Giulia"}));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblIstruzioni"))->text(),
             QStringLiteral("Fare doppio clic su una voce in elenco per richiamare la scheda"));
    typeText(window.resultPage()->txtTrova, QStringLiteral("ROSSI"));
    QTest::mouseClick(window.resultPage()->btnTrova, Qt::LeftButton);
    // The first "ROSSI" match is Bianchi's row, through the notes, since quick find looks at the
    // whole row text.
    QCOMPARE(window.resultPage()->selectedRow(), 0); // "Rossi" in Bianchi's notes
    QTest::mouseClick(window.resultPage()->btnTrova, Qt::LeftButton);
    QCOMPARE(window.resultPage()->selectedRow(), 1);

    // A note at a row's end is read whole: as tooltip, and by scrolling
    // sideways to the end of the longest row, never cut with "…".
    QListView *list = window.resultPage()->lstRecords;
    const QModelIndex first = list->model()->index(0, 0);
    const QString row = first.data().toString();
    QVERIFY(row.endsWith(QStringLiteral("Rossi è il cognato")));
    // The tooltip repeats the whole row, so long notes can be read without scrolling.
    QCOMPARE(first.data(Qt::ToolTipRole).toString(), row);
    QCOMPARE(list->textElideMode(), Qt::ElideNone);
    // The width hint covers the whole row text, so the list can scroll to its end.
    QVERIFY(first.data(Qt::SizeHintRole).toSize().width() >= list->fontMetrics().horizontalAdvance(row));
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    // The scroll range is positive, so the long rows are wider than the view.
    QVERIFY(list->horizontalScrollBar()->maximum() > 0);

    // A new, empty folder; the summary opened after it finds no members.
    TestFolder empty;
    TfrmDaRicontattare none;
    none.show();
    QVERIFY(none.resultPage()->rows().empty());
    QTest::mouseClick(none.resultPage()->btnTrova, Qt::LeftButton);
    // The same message as in the search window when the list is empty.
    QCOMPARE(m_messages->texts(), QStringList{"Ricerca non applicabile: la lista non contiene nessuna voce."});
}

void TestSearch::recontactDoubleClickLoadsTheClickedRow()
{
    CardWindow card;
    // Both flagged, with equal rows, so the summary lists them by record.
    writeArchive({{"Gialli Eva", "01/01/1960", "", "", "", "", true},
                  {"Gialli Eva", "02/02/1970", "", "", "", "", true}});
    Modal::setHandlerForTesting([&](QDialog *dialog) {
        auto *summary = qobject_cast<TfrmDaRicontattare *>(dialog);
        QVERIFY(summary);
        // Row 0 is record 1, which the card then shows at position "1".
        doubleClick(summary->resultPage()->lstRecords, 0);
        QVERIFY(!dialog->isVisible());
    });
    card.click(QStringLiteral("cmdScadute"));
    QCOMPARE(card.position(), QStringLiteral("1"));
    QCOMPARE(card.edit(QStringLiteral("txtDataNasc"))->text(), QStringLiteral("01/01/1960"));
}


void TestSearch::heldFieldsGiveWhatAScanGives_data()
{
    using F = Filters;
    // Each filter is a field number with its text, so rows can set any mix of the ten filters.
    QTest::addColumn<F>("filters");
    QTest::newRow("no filter") << F{};
    QTest::newRow("name") << F{{0, "ma"}};
    QTest::newRow("three filters") << F{{0, "ma"}, {1, "/196"}, {5, "socio"}};
    QTest::newRow("capitals and accents") << F{{0, "ROSSI"}, {9, "È"}};
    // Whatever the stored form makes of this letter, the search must give what the scan gives.
    QTest::newRow("a letter the archive cannot hold") << F{{0, "ł"}};
    QTest::newRow("a Greek mu finds the micro sign") << F{{0, "Μ"}};
    QTest::newRow("S with caron, either case") << F{{0, "šimić"}};
    QTest::newRow("Y with diaeresis") << F{{0, "ÿ"}};
    QTest::newRow("ligature") << F{{0, "œu"}};
    QTest::newRow("sharp s") << F{{9, "SS"}};
    // A filter longer than its field can never be contained in it, so this checks that no row is
    // found.
    QTest::newRow("longer than any field") << F{{1, "01/01/1960 e poi ancora"}};
}

void TestSearch::heldFieldsGiveWhatAScanGives()
{
    // Searches through the fields held in memory give the rows, in the order,
    // that a plain scan of the file gives; the second time from memory.
    QFETCH(Filters, filters);
    TestFolder folder;
    writeRegister(3000);
    // An hour back, so the time of change cannot be the same as a write during the test, and the
    // held fields are not marked uncertain.
    setChanged(folder.file(MemberArchive::FileName), QDateTime::currentDateTime().addSecs(-3600));
    SearchFilters f;
    for (const auto &[field, text] : filters)
        f[size_t(field)] = text;
    // Computed before any search, from the file alone.
    const auto expected = scanned(f);
    // The first pass loads the held fields, the second answers from them; both must match the
    // scan.
    for (int time = 0; time < 2; ++time) {
        const auto rows = MemberSearch::find(f);
        QVERIFY(rows);
        QCOMPARE(listed(*rows), expected);
        QVERIFY(!MemberColumns::current()->uncertain());
    }
    // The call-back list from the held fields also matches a scan that keeps flagged records only.
    QCOMPARE(listed(MemberSearch::toRecontact()), scanned({}, true));
}

void TestSearch::heldFieldsFollowTheArchive_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another copy overwrites a member") << "overwrite";
    QTest::newRow("an import appends members") << "append";
    QTest::newRow("a restore puts another file of the same size and time") << "restore";
    QTest::newRow("a write too close to the search for the time to tell") << "coarse time";
}

void TestSearch::heldFieldsFollowTheArchive()
{
    QFETCH(QString, change);
    TestFolder folder;
    writeRegister(500);
    const QString path = folder.file(MemberArchive::FileName);
    // Times to the millisecond, which the file keeps exactly.
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QDateTime recent = QDateTime::currentDateTime();
    const bool coarse = change == QLatin1String("coarse time");
    // "coarse time" sets the time to now, too close to the search to tell a later write from it,
    // and so the held fields are marked uncertain.
    setChanged(path, coarse ? recent : hourAgo);
    SearchFilters rossi;
    rossi[0] = QStringLiteral("rossi");
    QCOMPARE(listed(*MemberSearch::find(rossi)), scanned(rossi));
    // Only a recent time leaves the held fields uncertain.
    QCOMPARE(MemberColumns::current()->uncertain(), coarse);

    // A member no longer a Rossi, and a new Rossi at the top of the list.
    const qint64 target = scanned(rossi).value(0).second;
    TSchedaAnagrafica renamed = *MemberArchive().read(target);
    // "Aaron" sorts before every other Rossi row, so the change shows at the top of the list.
    renamed.Candidato = QStringLiteral("Aaron Rossi");
    if (change == QLatin1String("overwrite")) {
        // As another copy writes: straight into the file, same size.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Writes the renamed record over the target in place: the size stays and the time moves to
        // now.
        QVERIFY(file.seek(target * TSchedaAnagrafica::RecordSize));
        QVERIFY(file.write(renamed.toBytes()) == TSchedaAnagrafica::RecordSize);
    } else if (change == QLatin1String("append")) {
        // Appending changes the file size.
        QVERIFY(MemberArchive().append(renamed));
    } else if (change == QLatin1String("restore")) {
        // Another file laid in its place by renaming, with the same size and
        // time of change as the archive it replaces.
        QByteArray bytes = folder.read(MemberArchive::FileName);
        bytes.replace(target * TSchedaAnagrafica::RecordSize, TSchedaAnagrafica::RecordSize, renamed.toBytes());
        folder.write(QStringLiteral("ripristino.tmp"), bytes);
        // The new file gets the old file's time before it takes the archive's name, so neither its
        // size nor its time differs.
        setChanged(folder.file(QStringLiteral("ripristino.tmp")), hourAgo);
        QVERIFY(std::rename(QFile::encodeName(folder.file(QStringLiteral("ripristino.tmp"))).constData(),
                            QFile::encodeName(path).constData()) == 0);
        // Checks the rename kept the time, so size and time really are unchanged.
        QCOMPARE(QFileInfo(path).lastModified(), hourAgo);
    } else {
        // A file system that counts time coarsely: the write leaves the time
        // of change, and the size, as they were.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(target * TSchedaAnagrafica::RecordSize));
        QVERIFY(file.write(renamed.toBytes()) == TSchedaAnagrafica::RecordSize);
        file.close();
        // Puts back the recent time set before the search, so only the contents differ.
        setChanged(path, recent);
    }
    const auto expected = scanned(rossi);
    // Shows the scan sees the change, so the comparison below checks that the held fields followed
    // the file.
    QCOMPARE(expected.value(0).first.left(11), QStringLiteral("Aaron Rossi"));
    QCOMPARE(listed(*MemberSearch::find(rossi)), expected);
}

// Creates the application the window tests need and runs every slot of TestSearch.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
