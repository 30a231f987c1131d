/*
 * Tests the daily safety copies that the Backups code makes in the Backup folder. A copy is made
 * on the first write of each day through RecordFile or IniFile, and old copies are pruned. Large
 * files are copied in the background, with hooks that let a test run code between pieces. A
 * journal lets a killed copy be rebuilt, and a copy that cannot be made is reported once per day.
 * The tests also cover which copies are listed and restored, and the TfrmCopieSicurezza window
 * with its data check. Every test starts with the Clock set by init and ends with cleanup, which
 * waits for copies before resetting the shared test settings.
 */
#include "../members/cardwindow.h"
#include "app/frmcopiesicurezza.h"
#include "base/backups.h"
#include "base/clock.h"
#include "base/inifile.h"
#include "base/recordfile.h"
#include "fees/feeledger.h"
#include "import/importhistory.h"
#include "members/memberarchive.h"
#include "members/schedaanagrafica.h"
#include "register/frmlistinoprezzi.h"
#include "register/paginaregistro.h"
#include "support/testfolder.h"
#include "support/windowtest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <memory>
#include <utility>

namespace {

// Record length passed to every RecordFile here and used to slice file contents: record n starts
// at n * kSize, so record 5 is read with mid(5 * kSize, kSize).
constexpr int kSize = 3612;
// The day init sets the clock to; day copies made in the tests carry its ISO date in their names,
// and other days are reached with addDays from it.
const QDate kDay(2026, 3, 1);

// A member record as the program writes it, told apart by `mark`.
QByteArray record(const QString &mark)
{
    TSchedaAnagrafica member;
    member.Candidato = mark;
    return member.toBytes();
}

// Each character of `fills` becomes one record whose Candidato is that character, in order:
// records("ab") is two records, "a" then "b", 2 * kSize bytes. An empty string gives an empty
// array.
QByteArray records(const char *fills)
{
    QByteArray bytes;
    for (const char *c = fills; *c; ++c)
        bytes += record(QString(QChar::fromLatin1(*c)));
    return bytes;
}

// An archive large enough to be copied in more than one piece.
QByteArray largeArchive()
{
    QByteArray bytes;
    // With each record kSize bytes long, 600 records come to 2,167,200 bytes.
    for (int i = 0; i < 600; ++i)
        bytes += record(QStringLiteral("Socio %1").arg(i));
    return bytes;
}

// A register page with only the first slot's name set, so two pages built from different names
// differ.
QByteArray page(const QString &name)
{
    TPaginaRegistro page;
    page.slotTexts[0].Nome = name;
    return page.toBytes();
}

// CRLF line endings with a single section and key; ini("ora") gives "[Sede]\r\nValore=ora\r\n".
QByteArray ini(const QByteArray &value)
{
    return "[Sede]\r\nValore=" + value + "\r\n";
}

// Opened read-write because the modification time is set through an open file. A failing QVERIFY
// here returns from this helper only; the failure is still recorded, but the calling test goes on.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Only files, sorted by name, so before/after comparisons do not depend on directory order;
// subfolders such as the one a restore moves photos into are not included.
QStringList backupFolder(const TestFolder &folder)
{
    return QDir(folder.file(QStringLiteral("Backup"))).entryList(QDir::Files, QDir::Name);
}

// Builds the path under Backup whether or not the copy exists; readFile tells the two cases apart.
QString copyOf(const TestFolder &folder, const QString &name)
{
    return folder.file(QStringLiteral("Backup/") + name);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields marker text rather than an empty array, so a missing
    // copy does not compare equal to an empty expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The default of 9:00 is the time that appears in the name of a copy stamped with the clock's time
// after a killed copy.
void setDay(const QDate &day, const QTime &time = QTime(9, 0))
{
    Clock::setForTesting(QDateTime(day, time));
}

// Append and Replace go through RecordFile, IniSave through IniFile; the tests rely on each of
// them triggering the day's copy by itself.
enum Write { Append, Replace, IniSave };

// One write of each kind the program makes to its data files; `n` makes
// each write different from the one before.
void write(const TestFolder &folder, Write kind, const QString &name, char n)
{
    // Example: starting from records("ab"), Replace with 'c' gives "cb", and an Append of 'd'
    // after it gives "cbd". An IniSave writes the character as the one value.
    const QString path = folder.file(name);
    if (kind == IniSave) {
        IniFile ini(path);
        ini.setValue(QStringLiteral("Sede"), QStringLiteral("Valore"), QString(QChar::fromLatin1(n)));
        QVERIFY(ini.save());
        return;
    }
    // A new RecordFile is built on each call, so nothing carries over between writes except the
    // file and the Backup folder.
    RecordFile file(path, kSize);
    if (kind == Append)
        QVERIFY(file.append(record(QString(QChar::fromLatin1(n)))));
    else
        QVERIFY(file.overwrite(0, record(QString(QChar::fromLatin1(n)))));
}

// Both contents are non-empty, so the first write of the day has something to copy.
QByteArray startingContent(Write kind)
{
    return kind == IniSave ? ini("iniziale") : records("ab");
}

} // namespace

// The WindowTest base supplies m_messages, which records the messages shown and the answers given,
// as well as setUp and tearDown.
class TestBackups : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpCase(); }
    // Each test starts on kDay at 9:00; tests that need another day or time call setDay again.
    void init()
    {
        setUp();
        setDay(kDay);
    }
    // Waiting for copies comes first, so no background copy still runs against the folder or calls
    // the between-pieces hook once the hook, the threshold and the clock are reset and the folder
    // is torn down.
    void cleanup()
    {
        Backups::waitForCopies();
        Backups::setBackgroundThresholdForTesting(Backups::BackgroundFrom);
        Backups::setBetweenPiecesForTesting({});
        Clock::setForTesting({});
        tearDown();
    }

    void firstWriteOfEachDayIsCopied_data();
    void firstWriteOfEachDayIsCopied();
    void newOrEmptyFileIsCopiedOnceItHoldsSomething();
    void cardsTakenAwayAreCopiedFirst();
    void thirtyFirstDayDropsTheOldest();
    void copiesDatedAfterTodayPushNothingOut();
    void backgroundCopyIsTheFileBeforeTheDaysFirstWrite();
    void anotherCopysSaveDuringTheCopyStaysOutOfIt();
    void dayCopyOutlivesAKill_data();
    void dayCopyOutlivesAKill();
    void copyThatCannotBeMadeIsSaidOnceAndTheWriteGoesOn_data();
    void copyThatCannotBeMadeIsSaidOnceAndTheWriteGoesOn();
    void onlyCopiesOfTheProgramsFilesAreListedAndRestored();
    void restoreKeepsTheReplacedFile();
    void restoreIsRefusedWhileAWindowWorksOnTheFile_data();
    void restoreIsRefusedWhileAWindowWorksOnTheFile();
    void windowListsAndRestores();
    void anArchivePutBackLeavesTheFilesOfItsMissingCardsAside();
    void dataCheckSaysWhatDoesNotAgree();
    void windowRefusesACopyThatIsNotAWholeFile_data();
    void windowRefusesACopyThatIsNotAWholeFile();
};

// The kind is stored as int for the data column. copyName keeps the stem, spaces included, with
// "_%1" before the suffix, where %1 is filled with the ISO date.
void TestBackups::firstWriteOfEachDayIsCopied_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("copyName");
    QTest::newRow("archive, append") << int(Append) << "Archivio_Anagrafico.pro" << "Archivio_Anagrafico_%1.pro";
    QTest::newRow("book, replace") << int(Replace) << "Soci 2026.qvl" << "Soci 2026_%1.qvl";
    QTest::newRow("INI file") << int(IniSave) << "Quorvel.ini" << "Quorvel_%1.ini";
    QTest::newRow("password file") << int(IniSave) << "unins000.dll" << "unins000_%1.dll";
}

// The steps below trace one file across three days: the first write of a day copies the file as it
// stood, and later writes that day leave the copy alone.
void TestBackups::firstWriteOfEachDayIsCopied()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, copyName);
    TestFolder folder;
    const QByteArray start = startingContent(Write(kind));
    folder.write(name, start);

    // The day's first write, so the copy holds the starting content and not the 'c' write.
    write(folder, Write(kind), name, 'c');
    const QString today = copyOf(folder, copyName.arg(QStringLiteral("2026-03-01")));
    QCOMPARE(readFile(today), start);
    // A second write on the same day must not refresh the copy.
    write(folder, Write(kind), name, 'd');
    QCOMPARE(readFile(today), start);
    // What the file holds at the end of the first day; the next day's copy has to be exactly this.
    const QByteArray evening = folder.read(name);

    setDay(kDay.addDays(1));
    write(folder, Write(kind), name, 'e');
    QCOMPARE(readFile(copyOf(folder, copyName.arg(QStringLiteral("2026-03-02")))), evening);
    QCOMPARE(readFile(today), start);
    // The filter on the year keeps only dated copies; exactly two exist, one per day written.
    QCOMPARE(QDir(folder.file(QStringLiteral("Backup"))).entryList(QDir::Files).filter(QStringLiteral("2026")).size(), 2);

    // The program was started earlier in the day and made the day's copy then.
    setDay(kDay.addDays(2));
    const QString third = copyOf(folder, copyName.arg(QStringLiteral("2026-03-03")));
    // A copy already present under the day's name counts as the day's copy and is neither
    // overwritten nor reported.
    folder.write(QStringLiteral("Backup/") + QFileInfo(third).fileName(), "this morning");
    write(folder, Write(kind), name, 'f');
    QCOMPARE(readFile(third), QByteArray("this morning"));
    QVERIFY(m_messages->texts().isEmpty());
}

// A missing file (the first Append and the IniSave) and an empty one (Vuoto.qvl) give nothing to
// copy, so the first writes make no copy and show no message.
void TestBackups::newOrEmptyFileIsCopiedOnceItHoldsSomething()
{
    TestFolder folder;
    write(folder, Append, QStringLiteral("Archivio_Anagrafico.pro"), 'a');
    folder.write(QStringLiteral("Vuoto.qvl"), QByteArray());
    write(folder, Append, QStringLiteral("Vuoto.qvl"), 'a');
    write(folder, IniSave, QStringLiteral("Liberatoria_Privacy.ini"), 'a');
    // Lets any message queued by the writes be shown before the checks that none was.
    QCoreApplication::processEvents();
    QVERIFY(Backups::list().empty());
    QVERIFY(m_messages->texts().isEmpty());
    // The day's copy then comes before the next write, with what the first
    // write put in: an archive filled from a spreadsheet is not left without.
    write(folder, Append, QStringLiteral("Archivio_Anagrafico.pro"), 'b');
    // The second write of the day copies what the first write left: one record "a".
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01.pro"))), records("a"));
    QCOMPARE(int(Backups::list().size()), 1);
}

// An import taken back on a later day shortens the archive: its first write
// of that day too.
void TestBackups::cardsTakenAwayAreCopiedFirst()
{
    // A truncate under the write lock counts as a write too, so the day's copy keeps all three
    // records while the file keeps one.
    TestFolder folder;
    const QString name = QStringLiteral("Archivio_Anagrafico.pro");
    folder.write(name, records("abc"));
    RecordFile file(folder.file(name), kSize);
    QVERIFY(file.withWriteLock([](RecordFile::Locked &archive) { return archive.truncate(1); }));
    QCOMPARE(folder.read(name), records("a"));
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01.pro"))), records("abc"));
}

// Thirty dated copies for the thirty days before kDay; today's write adds a thirty-first, and the
// oldest dated copy, kDay minus 30, is the one dropped.
void TestBackups::thirtyFirstDayDropsTheOldest()
{
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("Backup")));
    for (int d = 1; d <= 30; ++d)
        folder.write(QStringLiteral("Backup/Archivio_Anagrafico_%1.pro").arg(kDay.addDays(-d).toString(Qt::ISODate)),
                     QByteArray::number(d));
    // A copy a restore kept stays whatever its age, and so do another file's
    // copies.
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2026-01-30_10-00-00.pro"), "kept by a restore");
    folder.write(QStringLiteral("Backup/Liberatoria_Privacy_2025-01-01.ini"), "old");
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), records("a"));

    write(folder, Append, QStringLiteral("Archivio_Anagrafico.pro"), 'b');

    // Backups::list() yields the copies newest first for this file, which front, back and the
    // second-to-last entry below rely on.
    std::vector<QDate> days;
    for (const Backups::Copy &copy : Backups::list())
        if (copy.fileName == QStringLiteral("Archivio_Anagrafico.pro"))
            days.push_back(copy.date);
    // Today plus kDay minus 1 to 29 makes 30 dated copies, plus the copy a restore kept. That copy
    // has the same date as the dropped day but carries a time in its name, so it stays and sits
    // last.
    QCOMPARE(int(days.size()), Backups::DaysKept + 1);
    QCOMPARE(days.front(), kDay);
    QCOMPARE(days.back(), QDate(2026, 1, 30));
    QCOMPARE(days.at(days.size() - 2), kDay.addDays(-29));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Backup/Archivio_Anagrafico_2026-01-30.pro"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("Backup/Archivio_Anagrafico_2026-01-30_10-00-00.pro"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("Backup/Liberatoria_Privacy_2025-01-01.ini"))));
}

// Copies dated after today are not counted toward the kept days. Only the dated copy at kDay minus
// 30, the thirty-first day back counting today, is removed; future, timestamped and more recent
// copies stay.
void TestBackups::copiesDatedAfterTodayPushNothingOut()
{
    // The clock of the computer ran a month ahead for a while.
    TestFolder folder;
    for (int d = 1; d <= 30; ++d)
        folder.write(QStringLiteral("Backup/Archivio_Anagrafico_%1.pro").arg(kDay.addDays(d).toString(Qt::ISODate)),
                     QByteArray::number(d));
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2026-02-28.pro"), "yesterday");
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2025-11-02_10-00-00.pro"), "kept by a restore");
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2026-01-31.pro"), "the thirtieth day");
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2026-01-30.pro"), "the thirty-first day");
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), records("a"));
    // Snapshot of the folder before the write; the expected list is this minus one removed name
    // plus today's copy.
    const QStringList before = backupFolder(folder);

    write(folder, Append, QStringLiteral("Archivio_Anagrafico.pro"), 'b');

    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01.pro"))), records("a"));
    QStringList expected = before;
    expected.removeOne(QStringLiteral("Archivio_Anagrafico_2026-01-30.pro"));
    expected << QStringLiteral("Archivio_Anagrafico_2026-03-01.pro");
    expected.sort();
    QCOMPARE(backupFolder(folder), expected);
    QVERIFY(m_messages->texts().isEmpty());
}

// A threshold of 0 sends even this small file to the background copy. The hook then writes between
// pieces: it overwrites record 0, overwrites record 5 again and appends a record, but only on its
// first call, since std::exchange flips `first`.
void TestBackups::backgroundCopyIsTheFileBeforeTheDaysFirstWrite()
{
    TestFolder folder;
    const QString name = QStringLiteral("Archivio_Anagrafico.pro");
    const QByteArray start = records("abcdefghij");
    folder.write(name, start);
    Backups::setBackgroundThresholdForTesting(0);
    RecordFile file(folder.file(name), kSize);
    // While the copy is under way the program saves over records already
    // saved today and adds new ones.
    bool first = true;
    Backups::setBetweenPiecesForTesting([&] {
        if (!std::exchange(first, false))
            return;
        QVERIFY(file.overwrite(0, QByteArray(kSize, 'x')));
        QVERIFY(file.overwrite(5, QByteArray(kSize, 'y')));
        QVERIFY(file.append(QByteArray(kSize, 'z')));
    });

    // The day's first write, to record 5, starts the copy. The copy must still be the ten starting
    // records, without this write or those made by the hook.
    QVERIFY(file.overwrite(5, QByteArray(kSize, 'w')));
    Backups::waitForCopies();

    // Proves the copy went through at least one pause between pieces, so the hook's writes
    // happened while it ran.
    QVERIFY(!first);
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01.pro"))), start);
    QCOMPARE(folder.read(name).left(kSize), QByteArray(kSize, 'x'));
    QCOMPARE(folder.read(name).mid(5 * kSize, kSize), QByteArray(kSize, 'y'));
    // Ten starting records plus the one the hook appended.
    QCOMPARE(folder.read(name).size(), 11 * kSize);
}

// The same situation with another process writing: the probe program saves record 5 as 'q' while
// this process is between two pieces of its background copy.
void TestBackups::anotherCopysSaveDuringTheCopyStaysOutOfIt()
{
    TestFolder folder;
    const QString name = QStringLiteral("Archivio_Anagrafico.pro");
    const QByteArray start = largeArchive();
    folder.write(name, start);
    Backups::setBackgroundThresholdForTesting(0);
    // Another copy of the program saves a member the copy has not read yet.
    bool first = true;
    int probeExit = -1;
    Backups::setBetweenPiecesForTesting([&] {
        if (!std::exchange(first, false))
            return;
        QProcess probe;
        // Probe arguments: the action, the data folder, the clock day, the record index and the
        // fill character.
        probe.start(QStringLiteral(QUORVEL_PROBE), {QStringLiteral("save"), folder.path(), kDay.toString(Qt::ISODate),
                                                    QStringLiteral("5"), QStringLiteral("q")});
        // The exit code is read only on a normal exit, so a timeout or a crash leaves -1 and fails
        // the check below.
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit)
            probeExit = probe.exitCode();
    });

    QVERIFY(RecordFile(folder.file(name), kSize).overwrite(0, record(QStringLiteral("w"))));
    Backups::waitForCopies();

    QCOMPARE(probeExit, 0);
    QCOMPARE(folder.read(name).mid(5 * kSize, kSize), QByteArray(kSize, 'q'));
    // The copy must match the large archive as it was before the day's first write (record 0),
    // with the probe's save to record 5 absent.
    QVERIFY(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01.pro"))) == start);
}

// An empty value leaves the journal of replaced bytes as the killed process left it. The other
// values remove it, overwrite it whole, or change the bytes of its last entry.
void TestBackups::dayCopyOutlivesAKill_data()
{
    QTest::addColumn<QString>("journal");
    QTest::newRow("what the copy needs is on disk") << "";
    QTest::newRow("its record of replaced bytes damaged") << "damaged";
    QTest::newRow("its record of replaced bytes lost") << "lost";
    QTest::newRow("the bytes of an entry damaged") << "entry";
}

// The probe makes the day's first save to record 0 and kills itself while copying. The save is on
// disk, but the day copy is not.
void TestBackups::dayCopyOutlivesAKill()
{
    QFETCH(QString, journal);
    TestFolder folder;
    const QString name = QStringLiteral("Archivio_Anagrafico.pro");
    const QByteArray start = largeArchive();
    folder.write(name, start);
    const QString dayCopy = copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01.pro"));

    // The first save of the day, and the program killed while it copies.
    QProcess probe;
    probe.start(QStringLiteral(QUORVEL_PROBE), {QStringLiteral("save"), folder.path(), kDay.toString(Qt::ISODate),
                                                QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("kill")});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    QCOMPARE(folder.read(name).left(kSize), QByteArray(kSize, 'x'));
    QVERIFY(!QFile::exists(dayCopy));
    // The record of the bytes the day's saves replaced.
    for (const QString &entry : backupFolder(folder)) {
        const QString path = copyOf(folder, entry);
        if (!entry.endsWith(QStringLiteral(".diario")))
            continue;
        if (journal == QStringLiteral("lost"))
            QVERIFY(QFile::remove(path));
        if (journal == QStringLiteral("damaged")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Overwrites from position 0 with as many bytes as the file holds, so its length stays
            // the same and only its content is damaged.
            file.write(QByteArray(int(file.size()), '\x5a'));
        }
        if (journal == QStringLiteral("entry")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Flips one bit of the last byte, which damages the journal's final entry without
            // changing its length.
            QVERIFY(file.seek(file.size() - 1));
            const char last = file.read(1).at(0);
            QVERIFY(file.seek(file.size() - 1));
            QVERIFY(file.putChar(char(last ^ 0x20)));
        }
    }

    // The program started again saves another member, and again.
    RecordFile file(folder.file(name), kSize);
    // Two saves after the restart, each waited for. With the journal intact, the first one
    // completes the day's copy, and the message check below shows that a failed rebuild is
    // reported only once across both.
    QVERIFY(file.overwrite(1, record(QStringLiteral("y"))));
    Backups::waitForCopies();
    QVERIFY(file.overwrite(2, record(QStringLiteral("z"))));
    Backups::waitForCopies();
    QCoreApplication::processEvents();

    // With the journal intact, the copy is rebuilt equal to the starting archive and Backup holds
    // nothing else: no journal and no timestamped copy.
    if (journal.isEmpty()) {
        QVERIFY(readFile(dayCopy) == start);
        QVERIFY(m_messages->texts().isEmpty());
        QCOMPARE(backupFolder(folder), QStringList(QFileInfo(dayCopy).fileName()));
        return;
    }
    // What the file was before the day's first change cannot be known: the
    // copy is there, by the time it was finished, and not as the day's.
    QVERIFY(!QFile::exists(dayCopy));
    const std::vector<Backups::Copy> copies = Backups::list();
    QCOMPARE(int(copies.size()), 1);
    QCOMPARE(QFileInfo(copies[0].path).fileName(), QStringLiteral("Archivio_Anagrafico_2026-03-01_09-00-00.pro"));
    QCOMPARE(copies[0].size, qint64(start.size()));
    QCOMPARE(m_messages->texts(),
             QStringList(QStringLiteral(
                 "Attenzione: la copia di sicurezza di oggi di Archivio_Anagrafico.pro è stata interrotta e non è "
                 "stato possibile ricostruire il file com'era prima della prima modifica del giorno.\n\r\n\rLa "
                 "copia del file com'era poco dopo si trova nella cartella Backup, con l'ora nel nome.")));
}

// BackgroundFrom as the threshold copies this small file at once; 0 sends it to the background
// copy; the third row also keeps a CardWindow open.
void TestBackups::copyThatCannotBeMadeIsSaidOnceAndTheWriteGoesOn_data()
{
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<bool>("windowInFront");
    QTest::newRow("copied at once") << Backups::BackgroundFrom << false;
    QTest::newRow("copied in the background") << qint64(0) << false;
    QTest::newRow("members window in front") << Backups::BackgroundFrom << true;
}

void TestBackups::copyThatCannotBeMadeIsSaidOnceAndTheWriteGoesOn()
{
    QFETCH(qint64, threshold);
    QFETCH(bool, windowInFront);
    // Null unless the row asks for the window, so the window exists only for that row.
    const std::unique_ptr<CardWindow> card(windowInFront ? new CardWindow : nullptr);
    TestFolder folder;
    Backups::setBackgroundThresholdForTesting(threshold);
    // A file where the folder of the copies should be.
    folder.write(QStringLiteral("Backup"), "not a folder");
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), records("a"));

    // Append gives "ab", then Replace of record 0 gives "cb": both writes go through although
    // their copy failed.
    write(folder, Append, QStringLiteral("Archivio_Anagrafico.pro"), 'b');
    write(folder, Replace, QStringLiteral("Archivio_Anagrafico.pro"), 'c');
    Backups::waitForCopies();
    QCoreApplication::processEvents();

    QCOMPARE(folder.read(QStringLiteral("Archivio_Anagrafico.pro")), records("cb"));
    const QString trouble = QStringLiteral("Attenzione: non è stato possibile fare la copia di sicurezza di "
                                           "Archivio_Anagrafico.pro nella cartella Backup.");
    // A message box, also with a status line in sight, where the next hint
    // would cover it.
    QCOMPARE(m_messages->texts(), QStringList(trouble));
    QCOMPARE(m_messages->shown().at(0).kind, Messages::Kind::Warning);

    // On the next day the failure is reported again, so the message appears once per day and not
    // once per run.
    setDay(kDay.addDays(1));
    write(folder, Append, QStringLiteral("Archivio_Anagrafico.pro"), 'd');
    Backups::waitForCopies();
    QCoreApplication::processEvents();
    QCOMPARE(m_messages->texts(), QStringList({trouble, trouble}));
}

// The five names follow the stem_date.suffix or stem_date_time.suffix pattern of the program's
// files. The seven others are refused: one has no suffix, two have other stems, one has the wrong
// suffix for its stem, one has two suffixes, one is a library and one has an impossible time.
void TestBackups::onlyCopiesOfTheProgramsFilesAreListedAndRestored()
{
    TestFolder folder;
    const QStringList real = {"Archivio_Anagrafico_2026-02-01.pro", "Liberatoria_Privacy_2026-02-01.ini",
                              "Quorvel_2026-02-01.ini", "Soci 2026_2026-02-01.qvl", "unins000_2026-02-01_10-00-00.dll"};
    for (const QString &name : real)
        folder.write(QStringLiteral("Backup/") + name, QByteArray());
    for (const char *name : {"quorvel_2026-12-02", "Appunti_2026-02-01.txt", "Frontespizio_2026-02-01.ini",
                             "Archivio_Anagrafico_2026-02-01.ini", "Soci_2026-02-01.qvl.bak", "libQt6Core_2026-02-01.so",
                             "Quorvel_2026-02-01_25-61-00.ini"})
        folder.write(QStringLiteral("Backup/") + QString::fromLatin1(name), "[Sede]\r\n");
    folder.write(QStringLiteral("quorvel"), "the program");
    const QStringList before = backupFolder(folder);

    QStringList listed;
    for (const Backups::Copy &copy : Backups::list())
        listed << QFileInfo(copy.path).fileName();
    // Only the five names are listed, in this order.
    QCOMPARE(listed, real);

    // A copy from elsewhere is not put in place of the program.
    Backups::Copy other;
    other.path = copyOf(folder, QStringLiteral("quorvel_2026-12-02"));
    other.fileName = QStringLiteral("quorvel");
    other.date = QDate(2026, 12, 2);
    QVERIFY(Backups::restore(other) != Backups::Restored::Yes);
    QCOMPARE(folder.read(QStringLiteral("quorvel")), QByteArray("the program"));
    QCOMPARE(backupFolder(folder), before);
}

// Writing on the day before kDay copies "a" as that day's copy and leaves "ab" in the file; the
// clock then moves to kDay at 10:00.
void TestBackups::restoreKeepsTheReplacedFile()
{
    TestFolder folder;
    const QString name = QStringLiteral("Archivio_Anagrafico.pro");
    folder.write(name, records("a"));
    setDay(kDay.addDays(-1));
    write(folder, Append, name, 'b');
    setDay(kDay, QTime(10, 0));

    const std::vector<Backups::Copy> copies = Backups::list();
    QCOMPARE(int(copies.size()), 1);
    QCOMPARE(copies[0].fileName, name);
    QCOMPARE(copies[0].date, kDay.addDays(-1));
    // The day's first write is still being copied in the background when the
    // restore begins.
    Backups::setBackgroundThresholdForTesting(0);
    // Each pause between pieces sleeps 100 ms, so the day's first write at kDay, which turns "ab"
    // into "cb", is still copying in the background when restore starts.
    Backups::setBetweenPiecesForTesting([] { QThread::msleep(100); });
    write(folder, Replace, name, 'c');
    // The restore does not cut into the day's copy, which still holds "ab". The file gets the copy
    // "a" back, and the "cb" it replaced is kept under the clock's time.
    QCOMPARE(Backups::restore(copies[0]), Backups::Restored::Yes);
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01.pro"))), records("ab"));
    QCOMPARE(folder.read(name), records("a"));
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01_10-00-00.pro"))), records("cb"));

    // Restored again in the same second: the file replaced now is kept too.
    folder.write(name, records("abc"));
    // The clock has not moved, so the name for 10:00:00 is taken; the replaced "abc" is kept one
    // second later instead of overwriting the first kept file.
    QCOMPARE(Backups::restore(copies[0]), Backups::Restored::Yes);
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01_10-00-00.pro"))), records("cb"));
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-03-01_10-00-01.pro"))), records("abc"));
    QCOMPARE(folder.read(name), records("a"));
}

void TestBackups::restoreIsRefusedWhileAWindowWorksOnTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("members window") << "Archivio_Anagrafico.pro";
    QTest::newRow("book window") << "Soci.qvl";
}

// A copy of a file open in a window, or marked in use by another process, is refused as InUse,
// with the file unchanged and no kept copy added.
void TestBackups::restoreIsRefusedWhileAWindowWorksOnTheFile()
{
    QFETCH(QString, name);
    TestFolder folder;
    const bool isBook = name.endsWith(QStringLiteral(".qvl"));
    const QByteArray now = isBook ? page(QStringLiteral("a")) + page(QStringLiteral("b")) : records("ab");
    const QByteArray copied = isBook ? page(QStringLiteral("a")) : records("a");
    folder.write(name, now);
    const QString stem = QFileInfo(name).completeBaseName();
    // The copy name is built from completeBaseName and suffix, so "Soci.qvl" gives
    // "Soci_<date>.qvl" and list() finds it as the file's only copy.
    folder.write(QStringLiteral("Backup/%1_2026-02-01.%2").arg(stem, QFileInfo(name).suffix()), copied);
    const Backups::Copy copy = Backups::list().at(0);
    std::unique_ptr<WorkWindow> window;
    if (isBook) {
        auto *book = new TfrmListinoPrezzi;
        book->openBook(folder.file(name), stem);
        window.reset(book);
    } else {
        window = std::make_unique<TfrmCandidati>();
    }
    window->present();

    QCOMPARE(Backups::restore(copy), Backups::Restored::InUse);
    QCOMPARE(folder.read(name), now);
    // Still one copy: a refused restore does not keep the current file.
    QCOMPARE(int(Backups::list().size()), 1);

    {
        // Another copy of the program works on the file too.
        FileInUse elsewhere(folder.file(name));
        window->hide();
        QCOMPARE(Backups::restore(copy), Backups::Restored::InUse);
    }
    QCOMPARE(Backups::restore(copy), Backups::Restored::Yes);
    QCOMPARE(folder.read(name), copied);
}

// Sets up two day copies with set modification times, a copy kept by a restore whose time is in
// its name, and an ".inuso" file that must not be listed.
void TestBackups::windowListsAndRestores()
{
    TestFolder folder;
    folder.write(QStringLiteral("Quorvel.ini"), ini("ora"));
    folder.write(QStringLiteral("Backup/Quorvel_2026-02-10.ini"), ini("febbraio"));
    setModified(copyOf(folder, QStringLiteral("Quorvel_2026-02-10.ini")), QDateTime(QDate(2026, 2, 10), QTime(18, 0)));
    folder.write(QStringLiteral("Backup/Quorvel_2026-02-20_08-30-00.ini"), ini("prima di un ripristino"));
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2026-02-20.pro"), records("a"));
    setModified(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-02-20.pro")),
                QDateTime(QDate(2026, 2, 20), QTime(19, 5, 7)));
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico.pro.inuso"), QByteArray());
    setDay(kDay, QTime(11, 15, 30));

    TfrmCopieSicurezza window;
    window.show();
    QTreeWidget *list = window.list();
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    // A day copy shows its file's modification time, and a kept copy shows the time in its name
    // with a note. Rows are ordered by file name, newest first within a file.
    QCOMPARE(rows, QStringList({"Archivio_Anagrafico.pro|20/02/2026 alle 19:05:07",
                                "Quorvel.ini|20/02/2026 alle 08:30:00 (copia di quel momento)",
                                "Quorvel.ini|10/02/2026 alle 18:00:00"}));

    auto *cmdRipristina = window.findChild<QPushButton *>(QStringLiteral("cmdRipristina"));
    // Row 2 is the older settings copy. The first question is answered no, so nothing changes, and
    // the question must default to No.
    list->setCurrentItem(list->topLevelItem(2));
    m_messages->answerNext(false);
    cmdRipristina->click();
    QCOMPARE(folder.read(QStringLiteral("Quorvel.ini")), ini("ora"));
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown().at(0).noByDefault);
    QCOMPARE(m_messages->shown().at(0).text,
             QStringLiteral("Si vuole sostituire il file Quorvel.ini con la copia del 10/02/2026 alle 18:00:00?\n\r\n\r"
                            "Il file attuale sarà a sua volta copiato nella cartella Backup."));

    m_messages->clear();
    // The second click, with no answer queued, restores, and the replaced "ora" is kept under the
    // clock's time.
    cmdRipristina->click();
    QCOMPARE(folder.read(QStringLiteral("Quorvel.ini")), ini("febbraio"));
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Il file Quorvel.ini è stato ripristinato dalla copia del 10/02/2026 alle 18:00:00.\n\r\n\r"
                            "Il file che è stato sostituito si trova anch'esso nella cartella Backup."));
    // A notice with OK alone.
    QCOMPARE(m_messages->shown().last().kind, Messages::Kind::Plain);
    // The list is refilled with the kept copy, which lands at row 1 between the archive's copy and
    // the older settings copies.
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("01/03/2026 alle 11:15:30 (copia di quel momento)"));
    QCOMPARE(readFile(copyOf(folder, QStringLiteral("Quorvel_2026-03-01_11-15-30.ini"))), ini("ora"));

    // A copy that another copy of the program dropped after the list was
    // filled: nothing is replaced and nothing is kept.
    QFile::remove(copyOf(folder, QStringLiteral("Quorvel_2026-02-10.ini")));
    m_messages->clear();
    // After the refill, row 3 is the copy just removed from disk. The restore fails, the file
    // keeps "febbraio", and list() still has 3 copies, so nothing was kept.
    list->setCurrentItem(list->topLevelItem(3));
    cmdRipristina->click();
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Attenzione: non è stato possibile ripristinare la copia; il file Quorvel.ini è rimasto "
                            "com'era.\n\r\n\rAccertarsi che il disco non sia pieno e di possedere i privilegi di "
                            "scrittura nella cartella di installazione del programma."));
    QCOMPARE(folder.read(QStringLiteral("Quorvel.ini")), ini("febbraio"));
    QCOMPARE(int(Backups::list().size()), 3);

    // Another copy of the program has the archive open.
    {
        // The archive does not exist in the folder; the in-use mark alone refuses the restore, and
        // no file is created.
        FileInUse elsewhere(folder.file(QStringLiteral("Archivio_Anagrafico.pro")));
        m_messages->clear();
        list->setCurrentItem(list->topLevelItem(0));
        cmdRipristina->click();
        QCOMPARE(m_messages->texts().last(),
                 QStringLiteral("Attenzione: il file Archivio_Anagrafico.pro è aperto in un'altra copia del programma, "
                                "quindi la copia non è stata ripristinata.\n\r\n\rChiudere l'archivio o il registro "
                                "sugli altri computer e riprovare."));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("Archivio_Anagrafico.pro"))));
    }
    // Once it is closed there: a copy of a file that is gone replaces nothing.
    m_messages->clear();
    list->setCurrentItem(list->topLevelItem(0));
    // With the mark gone, the restore writes the archive, and the message has no sentence about a
    // kept file because nothing was replaced.
    cmdRipristina->click();
    QCOMPARE(m_messages->texts().last(),
             QStringLiteral("Il file Archivio_Anagrafico.pro è stato ripristinato dalla copia del 20/02/2026 alle 19:05:07."));
    QCOMPARE(folder.read(QStringLiteral("Archivio_Anagrafico.pro")), records("a"));
}

void TestBackups::anArchivePutBackLeavesTheFilesOfItsMissingCardsAside()
{
    // Three cards with photos, and a photo left from a card long gone; the
    // day's copy has the first card only. The question says what each file
    // holds; once put back, the photos past its end and the attached file
    // only the later cards named are in Backup, and a card saved next as
    // number 2 starts without anyone's photo. A file card 1 names stays.
    TestFolder folder;
    // A card with a name and the attached file in File01, so a card can be told apart both by its
    // name and by the document it names.
    const auto card = [](const char *name, const char *attached) {
        TSchedaAnagrafica member;
        member.Candidato = QString::fromLatin1(name);
        member.File01 = QString::fromLatin1(attached);
        return member.toBytes();
    };
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"),
                 card("Rossi", "comune.pdf") + card("Verdi", "comune.pdf") + card("Neri", "contratto.pdf"));
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2026-02-20.pro"), card("Rossi", "comune.pdf"));
    setModified(copyOf(folder, QStringLiteral("Archivio_Anagrafico_2026-02-20.pro")),
                QDateTime(QDate(2026, 2, 20), QTime(8, 0)));
    // Photos for cards 1, 2, 3 and 7, with each file holding its own path. Cards 1 and 2 name the
    // same attachment.
    for (const char *name : {"Anagrafica/Scheda_Anagrafica_1.jpg", "Anagrafica/Scheda_Anagrafica_2.jpg",
                             "Anagrafica/Scheda_Anagrafica_3.jpg", "Anagrafica/Scheda_Anagrafica_7.jpg",
                             "Documenti_Allegati/comune.pdf", "Documenti_Allegati/contratto.pdf"})
        folder.write(QString::fromLatin1(name), QByteArray(name));
    setDay(kDay, QTime(11, 15, 30));

    TfrmCopieSicurezza window;
    window.show();
    window.list()->setCurrentItem(window.list()->topLevelItem(0));
    window.findChild<QPushButton *>(QStringLiteral("cmdRipristina"))->click();
    QCOMPARE(m_messages->shown().at(0).text,
             QStringLiteral("Si vuole sostituire il file Archivio_Anagrafico.pro con la copia del 20/02/2026 alle "
                            "08:00:00?\n\r\n\rLa copia contiene 1 scheda; l'archivio attuale ne contiene 3 schede. I "
                            "versamenti delle schede che non sono nella copia restano registrati, ma non sono contati "
                            "finché non si assegnano a un socio (Quote mancanti, Senza socio). Una copia del giorno è il file com'era prima della prima modifica di quel giorno: non contiene le "
                            "modifiche fatte quel giorno.\n\r\n\rIl file attuale sarà a sua volta copiato nella cartella "
                            "Backup."));
    // Four files move: the photos of cards 2, 3 and 7, past the copy's single card, and the
    // attachment only card 3 named. The shared attachment stays because card 1 names it.
    QVERIFY2(m_messages->texts().last().endsWith(
                 QStringLiteral("Le foto e i documenti allegati delle schede che non sono nella copia (4 file) sono stati "
                                "spostati nella cartella Schede_tolte_2026-03-01_11-15-30 della cartella Backup.")),
             qPrintable(m_messages->texts().last()));
    QCOMPARE(QDir(folder.file(QStringLiteral("Anagrafica"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Scheda_Anagrafica_1.jpg")});
    QCOMPARE(QDir(folder.file(QStringLiteral("Documenti_Allegati"))).entryList(QDir::Files),
             QStringList{QStringLiteral("comune.pdf")});
    // The folder name carries the clock's date and time, set to 11:15:30 above.
    const QString aside = QStringLiteral("Backup/Schede_tolte_2026-03-01_11-15-30/");
    QCOMPARE(QDir(folder.file(aside + QStringLiteral("Anagrafica"))).entryList(QDir::Files),
             QStringList({QStringLiteral("Scheda_Anagrafica_2.jpg"), QStringLiteral("Scheda_Anagrafica_3.jpg"),
                          QStringLiteral("Scheda_Anagrafica_7.jpg")}));
    QCOMPARE(folder.read(aside + QStringLiteral("Documenti_Allegati/contratto.pdf")),
             QByteArray("Documenti_Allegati/contratto.pdf"));
    QVERIFY(!QFile::exists(MemberArchive::photoPath(QStringLiteral("2"))));
}

// On an empty folder, the check finds nothing to report.
void TestBackups::dataCheckSaysWhatDoesNotAgree()
{
    TestFolder folder;
    TfrmCopieSicurezza window;
    window.show();
    auto *cmdVerifica = window.findChild<QPushButton *>(QStringLiteral("cmdVerifica"));
    cmdVerifica->click();
    QCOMPARE(m_messages->texts().last(), QStringLiteral("Verifica dei dati: l'archivio, le quote, le importazioni e le "
                                                        "foto sono d'accordo tra loro."));

    // Two cards; a payment under card 2 for Rossi, who is card 1; an import
    // noted past the end and one left half done; a photo of card 5; a day's
    // copy nobody finishes; the ledger open in a window.
    TSchedaAnagrafica rossi;
    rossi.Candidato = QStringLiteral("Rossi Mario");
    rossi.CodFisc = QStringLiteral("RSSMRA80A01H501U");
    TSchedaAnagrafica verdi;
    verdi.Candidato = QStringLiteral("Verdi Anna");
    folder.write(QStringLiteral("Archivio_Anagrafico.pro"), rossi.toBytes() + verdi.toBytes());
    // The payment is filed under card 2 but carries the name and fiscal code of card 1, so the
    // card number and the person disagree.
    FeeLedger::Payment p;
    p.member = 2;
    p.fiscalCode = rossi.CodFisc;
    p.name = rossi.Candidato;
    p.year = 2026;
    p.paid = kDay;
    p.cents = 3000;
    QVERIFY(FeeLedger::record(p));
    // The message reports this import as cards 2 to 4, past the archive's 2 cards. The second
    // record, passed with true, is the one left half done.
    QVERIFY(ImportHistory::record({0, QDateTime(kDay, QTime(9, 0)), QStringLiteral("soci.csv"), 1, 3, "x"}));
    QVERIFY(ImportHistory::record({0, QDateTime(kDay, QTime(9, 5)), QStringLiteral("altri.csv"), 2, 1, "y"}, true));
    folder.write(QStringLiteral("Anagrafica/Scheda_Anagrafica_5.jpg"), "foto");
    folder.write(QStringLiteral("Backup/Archivio_Anagrafico_2026-03-01.pro.parziale"), "a metà");
    // Holding the in-use mark on the ledger file for the rest of the test makes the check report
    // it as open.
    const FileInUse open(folder.file(QStringLiteral("Quote.sqlite")));
    const QStringList before = QDir(folder.path()).entryList(QDir::Files) + backupFolder(folder);
    const QByteArray archive = folder.read(QStringLiteral("Archivio_Anagrafico.pro"));
    cmdVerifica->click();
    // Items are joined with "\n\r\n\r- ", so splitting gives the header followed by the six items:
    // 7 parts.
    const QStringList lines = m_messages->texts().last().split(QStringLiteral("\n\r\n\r- "));
    QCOMPARE(lines.first(), QStringLiteral("Verifica dei dati: da controllare (il programma non ha modificato nulla):"));
    QCOMPARE(lines.size(), 7);
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("1 versamento delle quote è di un numero di scheda che oggi è di "
                                                   "un'altra persona o non esiste")),
             qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("L'importazione del 01/03/2026 dal file soci.csv (schede da 2 a 4) va "
                                                   "oltre la fine dell'archivio, che ha 2 schede")),
             qPrintable(lines.at(2)));
    QVERIFY2(lines.at(3).startsWith(QStringLiteral("Un'importazione (o il suo annullamento) è rimasta a metà")),
             qPrintable(lines.at(3)));
    QVERIFY2(lines.at(4).startsWith(QStringLiteral("1 foto è della cartella Anagrafica di schede che non esistono "
                                                   "(Scheda_Anagrafica_5.jpg)")),
             qPrintable(lines.at(4)));
    QVERIFY2(lines.at(5).startsWith(QStringLiteral("Copie del giorno rimaste a metà nella cartella Backup "
                                                   "(Archivio_Anagrafico_2026-03-01.pro)")),
             qPrintable(lines.at(5)));
    QVERIFY2(lines.at(6).startsWith(QStringLiteral("Aperti in un'altra copia del programma (o in una finestra di "
                                                   "questa): Quote.sqlite.")),
             qPrintable(lines.at(6)));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblStato"))->text(),
             QStringLiteral("Verifica dei dati: 6 cose da controllare."));
    // Nothing was changed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files) + backupFolder(folder), before);
    QCOMPARE(folder.read(QStringLiteral("Archivio_Anagrafico.pro")), archive);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("Anagrafica/Scheda_Anagrafica_5.jpg"))));
    QCOMPARE(ImportHistory::standing()->size(), 1);
}

void TestBackups::windowRefusesACopyThatIsNotAWholeFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("copy");
    // 5000 bytes filled as 1250 quint32 words; the fixed seed gives the same bytes on every run.
    QByteArray noise(5000, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QByteArray longName = records("ab");
    longName[kSize] = char(51); // the member's name holds 50 bytes
    QByteArray longSlot = page(QStringLiteral("Rossi"));
    longSlot[TSlotPagina::Size + 51] = char(61); // a slot's name holds 60
    // Rows whose copy is empty, or not a whole number of records of the file's kind, must not be
    // listed. The others are listed and must be refused on restore.
    QTest::newRow("archive, random bytes") << "Archivio_Anagrafico.pro" << noise;
    QTest::newRow("archive, part of a member") << "Archivio_Anagrafico.pro" << records("ab").chopped(100);
    QTest::newRow("archive, a field longer than it can be") << "Archivio_Anagrafico.pro" << longName;
    QTest::newRow("archive, a book's page") << "Archivio_Anagrafico.pro" << page(QStringLiteral("Rossi"));
    QTest::newRow("book, a member") << "Soci 2026.qvl" << records("a");
    QTest::newRow("book, a field longer than it can be") << "Soci 2026.qvl" << longSlot;
    QTest::newRow("settings, binary") << "Quorvel.ini" << ini(QByteArray("a\0\x01\x02b", 5));
    QTest::newRow("settings, not an INI file") << "Liberatoria_Privacy.ini" << QByteArray("Caro socio,\r\nbenvenuto\r\n");
    QTest::newRow("password file, random bytes") << "unins000.dll" << noise;
    // As a power cut leaves a file.
    QTest::newRow("archive, zero bytes") << "Archivio_Anagrafico.pro" << QByteArray();
    QTest::newRow("archive, blank cards") << "Archivio_Anagrafico.pro" << QByteArray(2 * kSize, '\0');
    QTest::newRow("book, blank pages") << "Soci 2026.qvl" << QByteArray(2 * TPaginaRegistro::RecordSize, '\0');
    QTest::newRow("settings, empty") << "Quorvel.ini" << QByteArray();
    QTest::newRow("settings, no setting") << "Quorvel.ini" << QByteArray("[Sede]\r\n; nulla\r\n");
    QTest::newRow("archive, a text") << "Archivio_Anagrafico.pro" << QByteArray("Caro socio,\r\nbenvenuto\r\n");
}

// The current file depends on the suffix: two records for ".pro", one page for ".qvl", and one INI
// value otherwise.
void TestBackups::windowRefusesACopyThatIsNotAWholeFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, copy);
    TestFolder folder;
    const QByteArray now = name.endsWith(QStringLiteral(".pro")) ? records("ab")
                           : name.endsWith(QStringLiteral(".qvl")) ? page(QStringLiteral("Bianchi"))
                                                                   : ini("ora");
    folder.write(name, now);
    const QFileInfo info(name);
    const QString copyName = QStringLiteral("%1_2026-02-01.%2").arg(info.completeBaseName(), info.suffix());
    folder.write(QStringLiteral("Backup/") + copyName, copy);
    setModified(copyOf(folder, copyName), QDateTime(QDate(2026, 2, 1), QTime(20, 0)));
    const QStringList before = backupFolder(folder);

    TfrmCopieSicurezza window;
    window.show();
    // One that cannot even be records of its kind, or holds nothing, is not offered.
    const int record = name.endsWith(QStringLiteral(".pro")) ? kSize
                       : name.endsWith(QStringLiteral(".qvl")) ? int(TPaginaRegistro::RecordSize)
                                                               : 1;
    if (copy.isEmpty() || copy.size() % record != 0) {
        QCOMPARE(window.list()->topLevelItemCount(), 0);
        QCOMPARE(int(Backups::list().size()), 1);
        QCOMPARE(folder.read(name), now);
        return;
    }
    QCOMPARE(window.list()->topLevelItemCount(), 1);
    window.findChild<QPushButton *>(QStringLiteral("cmdRipristina"))->click();

    // The restore question, then the warning: the copy was checked after the answer and refused
    // before the file was touched, so Backup gains no kept copy.
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(m_messages->shown().at(1).kind, Messages::Kind::Warning);
    QCOMPARE(m_messages->shown().at(1).text,
             QStringLiteral("Attenzione: la copia del 01/02/2026 alle 20:00:00 non è un file %1 integro, quindi non è stata "
                            "ripristinata; il file %1 è rimasto com'era.")
                 .arg(name));
    QCOMPARE(folder.read(name), now);
    QCOMPARE(backupFolder(folder), before);
}

QTEST_MAIN(TestBackups)
#include "tst_backups.moc"
