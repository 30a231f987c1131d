// Times the member search and the members-to-recontact summary over a large
// archive of realistic members, each beside the same query over the same rows
// held in an SQLite table in memory, in the same run; the first search after
// start-up (nothing of the archive held yet) beside the later ones.
//
//   bench_search [members] [runs]   (default 100000 members, 7 runs)
//
// "window" is from the button pressed to the list filled and painted; "rows"
// is the search alone, to the rows ready in sorted order.

#include "app/startup.h"
#include "members/memberarchive.h"
#include "search/frmdaricontattare.h"
#include "search/frmtrovacandidati.h"
#include "search/membercolumns.h"
#include "search/quickfind.h"
#include "search/resultpage.h"
#include "search/membersearch.h"
#include "search/resultrows.h"
#include "memberdata.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

#include <sqlite3.h>

namespace {

using BenchData::timed;

// Name, birth date and qualification, as a user narrowing a search would
// type them; about 1.6 % of the realistic members hold all three.
SearchFilters threeFilters()
{
    // The same three texts sit in the LIKE clauses of the SQLite three-filter query below, so both
    // sides are asked the same question and should count the same rows.
    SearchFilters filters;
    filters[0] = QStringLiteral("ma");
    filters[1] = QStringLiteral("/196");
    filters[5] = QStringLiteral("socio");
    return filters;
}

// Times one search as the user sees it, on a fresh window each call, and reports through `rows`
// how many rows the result page then holds.
double searchWindow(const SearchFilters &filters, size_t &rows)
{
    TfrmTrovaCandidati window;
    window.show();
    // Showing and painting the empty window happens here, before the timing starts, so the figure
    // holds only the search and the list it fills.
    QCoreApplication::processEvents();
    // Every slot is written, empty ones too, so the window sees exactly the filters given and
    // nothing left from its own defaults.
    for (size_t i = 0; i < filters.size(); ++i)
        window.filter(int(i))->setText(filters[i]);
    const double ms = timed([&] {
        // The timed span is the click on the button found by its object name, plus one event pass
        // in which the list is filled and painted.
        window.findChild<QPushButton *>(QStringLiteral("btnCerca"))->click();
        QCoreApplication::processEvents();
    });
    // The row count is read after the timing, so it costs the figure nothing.
    rows = window.resultPage()->rows().size();
    return ms;
}

// The recontact window has no button to press: its timing runs from show() to the end of the first
// event pass.
double recontactWindow(size_t &rows)
{
    double ms = 0;
    {
        // The inner scope destroys the window before the function returns, so it is gone before
        // the next measurement begins.
        TfrmDaRicontattare window;
        ms = timed([&] {
            window.show();
            QCoreApplication::processEvents();
        });
        rows = window.resultPage()->rows().size();
    }
    return ms;
}

// The rows of the archive in an SQLite table in memory: the fields the
// search tests and the text of its row, ordered as the list orders them.
class SqliteRows
{
public:
    // Copies every record of the archive into the table in one transaction, reusing one prepared
    // statement that is reset after each row; without BEGIN and COMMIT, each insert would be
    // committed on its own.
    SqliteRows()
    {
        sqlite3_open(":memory:", &m_db);
        exec("CREATE TABLE members(idx INTEGER, candidato TEXT, datanasc TEXT, settore TEXT, ricontatta TEXT, "
             "row TEXT)");
        exec("BEGIN");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO members VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
        using S = TSchedaAnagrafica;
        MemberArchive().forEach([&](qint64 index, const char *record) {
            sqlite3_bind_int64(insert, 1, index);
            int column = 2;
            // Columns 2 to 5 take these four fields in the order of the CREATE TABLE; column 6
            // takes the row's text as the result list formats it.
            for (S::FieldId id : {S::fCandidato, S::fDataNasc, S::fSettore, S::fRicontatta})
                bindText(insert, column++, S::field(record, id));
            bindText(insert, column, ResultRowFormat::build(record));
            sqlite3_step(insert);
            sqlite3_reset(insert);
            return true;
        });
        sqlite3_finalize(insert);
        exec("COMMIT");
    }
    ~SqliteRows() { sqlite3_close(m_db); }

    // Runs the query to its last row, reading each row's text and index.
    double query(const char *where, size_t &rows)
    {
        // `where` is pasted in as it stands, and an empty one selects every row; idx breaks ties
        // between rows of equal text, and NOCASE folds only ASCII letters.
        const QByteArray sql =
            QByteArray("SELECT idx, row FROM members ") + where + " ORDER BY row COLLATE NOCASE, idx";
        // Preparing the statement is inside the timing, so each run compiles its query as well as
        // running it.
        return timed([&] {
            sqlite3_stmt *select = nullptr;
            sqlite3_prepare_v2(m_db, sql.constData(), -1, &select, nullptr);
            rows = 0;
            qint64 bytes = 0;
            while (sqlite3_step(select) == SQLITE_ROW) {
                // The values are summed so that each row's index and text are actually fetched,
                // not just stepped over.
                bytes += sqlite3_column_int64(select, 0) + sqlite3_column_bytes(select, 1);
                ++rows;
            }
            sqlite3_finalize(select);
            Q_UNUSED(bytes)
        });
    }

private:
    void exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    static void bindText(sqlite3_stmt *statement, int column, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because `utf8` is destroyed as soon as this
        // function returns.
        sqlite3_bind_text(statement, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    sqlite3 *m_db = nullptr;
};

// `rows` keeps the count from the last run, since each run writes it again.
struct Figure
{
    const char *name;
    BenchData::Series ms;
    size_t rows = 0;
};

// Ratios are min over min and median over median, so with a baseline min of 20 ms and a figure min
// of 5 ms the line shows 0.25x.
void print(const Figure &f, const BenchData::Series &baseline)
{
    std::printf("  %-34s %8zu rows   min %6.1f ms (%4.2fx)   median %6.1f ms (%4.2fx)\n", f.name, f.rows, f.ms.min(),
                f.ms.min() / baseline.min(), f.ms.median(), f.ms.median() / baseline.median());
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication exists, so the windows are created and painted without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Startup::prepareApplication(app);
    const BenchData::Archive archive(argc, argv);
    const int runs = archive.runs;
    const QString &path = archive.path;

    BenchData::Series read, peak, windowPeak, firstPeak, wholePeak;
    Figure windowAll{"window: search, no filter", {}};
    Figure windowThree{"window: search, three filters", {}};
    Figure windowRecontact{"window: recontact summary", {}};
    Figure firstAll{"first search after start, no filter", {}};
    Figure firstThree{"first search after start, 3 filters", {}};
    Figure firstRecontact{"first recontact summary after start", {}};
    Figure rowsAll{"rows: search, no filter", {}};
    Figure rowsThree{"rows: search, three filters", {}};
    Figure rowsRecontact{"rows: recontact summary", {}};
    Figure quickFind{"quick find through every row", {}};
    for (int run = 0; run < runs; ++run) {
        // The raw read of the archive comes first in each run, as the floor for the quick find.
        read.add(BenchData::readSequentially(path));
        // As at start-up: nothing of the archive held yet.
        MemberColumns::forget();
        // The returned figure is the resident memory after the trim, so the peak minus it is what
        // the search added.
        const long beforeFirst = BenchData::resetPeak();
        firstAll.ms.add(searchWindow(SearchFilters(), firstAll.rows));
        firstPeak.add(double(BenchData::peakResidentMegabytes() - beforeFirst));
        // Only the first run is the program's true first search, and its absolute peak is the one
        // held against the 80 MB goal.
        if (run == 0) // the program's first search after its start
            wholePeak.add(double(BenchData::peakResidentMegabytes()));
        // Forgotten again before each first-after-start figure, so each of the three starts with
        // nothing held.
        MemberColumns::forget();
        firstThree.ms.add(searchWindow(threeFilters(), firstThree.rows));
        MemberColumns::forget();
        firstRecontact.ms.add(recontactWindow(firstRecontact.rows));

        // These window figures follow the first ones without a forget, so they measure searches
        // with the archive's columns already held.
        const long beforeWindow = BenchData::resetPeak();
        windowAll.ms.add(searchWindow(SearchFilters(), windowAll.rows));
        windowPeak.add(double(BenchData::peakResidentMegabytes() - beforeWindow));
        windowThree.ms.add(searchWindow(threeFilters(), windowThree.rows));
        windowRecontact.ms.add(recontactWindow(windowRecontact.rows));

        const long before = BenchData::resetPeak();
        rowsAll.ms.add(timed([&] { rowsAll.rows = MemberSearch::find(SearchFilters())->size(); }));
        peak.add(double(BenchData::peakResidentMegabytes() - before));
        rowsThree.ms.add(timed([&] { rowsThree.rows = MemberSearch::find(threeFilters())->size(); }));
        rowsRecontact.ms.add(timed([&] { rowsRecontact.rows = MemberSearch::toRecontact().size(); }));
        // The full list is copied outside the timing; only the quick find through it is measured.
        const ResultRows all = *MemberSearch::find(SearchFilters());
        // A text no row holds: the quick find looks through all of them.
        quickFind.ms.add(timed([&] { QuickFind().next(all, 0, QStringLiteral("nessuno così")); }));
        quickFind.rows = all.size();
    }

    // The table is built after the loop above, so its memory does not enter the peaks measured
    // there, and its building is not timed.
    SqliteRows sqlite;
    Figure sqlAll{"SQLite: no filter", {}};
    Figure sqlThree{"SQLite: three filters", {}};
    Figure sqlRecontact{"SQLite: recontact", {}};
    for (int run = 0; run < runs; ++run) {
        sqlAll.ms.add(sqlite.query("", sqlAll.rows));
        sqlThree.ms.add(sqlite.query("WHERE candidato LIKE '%ma%' AND datanasc LIKE '%/196%' "
                                     "AND settore LIKE '%socio%'",
                                     sqlThree.rows));
        // Every row whose recontact field is not "No" counts, empty ones included.
        sqlRecontact.ms.add(sqlite.query("WHERE ricontatta <> 'No'", sqlRecontact.rows));
    }

    std::printf("beside the same rows in an SQLite table in memory (LIKE, without regard to case, sorted):\n");
    std::printf("  %-38s %8s   %-22s %-22s %s\n", "", "rows", "min (x SQLite)", "median (x SQLite)", "goal");
    // Each figure is divided by its SQLite counterpart; the SQLite rows are set beside themselves,
    // so they read 1.00x.
    const auto beside = [](const Figure &f, const Figure &base, const char *goal) {
        std::printf("  %-38s %8zu   %6.1f ms (%5.2fx)     %6.1f ms (%5.2fx)     %s\n", f.name, f.rows, f.ms.min(),
                    f.ms.min() / base.ms.min(), f.ms.median(), f.ms.median() / base.ms.median(), goal);
    };
    for (const Figure *f : {&sqlAll, &sqlThree, &sqlRecontact})
        beside(*f, *f, "");
    beside(windowAll, sqlAll, "at most 0.25x");
    beside(windowRecontact, sqlRecontact, "at most 0.25x");
    beside(windowThree, sqlThree, "at most 1.0x");
    beside(firstAll, sqlAll, "(first search)");
    beside(firstThree, sqlThree, "(first search)");
    beside(firstRecontact, sqlRecontact, "(first search)");
    beside(rowsAll, sqlAll, "(rows alone)");
    beside(rowsThree, sqlThree, "(rows alone)");
    beside(rowsRecontact, sqlRecontact, "(rows alone)");
    std::printf("beside the raw sequential read of the archive (min %.1f ms, median %.1f ms):\n", read.min(),
                read.median());
    print(quickFind, read);
    const auto max = [](const BenchData::Series &s) { return *std::max_element(s.values.begin(), s.values.end()); };
    std::printf("  peak memory of a search without filter, above the program's before it: rows min %.0f MB, max %.0f "
                "MB; window, list shown, min %.0f MB, max %.0f MB; the first after start, with the archive read into "
                "memory, min %.0f MB, max %.0f MB; the whole program at its highest then, max %.0f MB (goal: at most "
                "80 MB)\n",
                peak.min(), max(peak), windowPeak.min(), max(windowPeak), firstPeak.min(), max(firstPeak),
                max(wholePeak));
    return 0;
}
