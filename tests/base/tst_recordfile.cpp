/*
 * Exercises RecordFile, a file of fixed-length records, together with FileLock and WholeFile, each
 * test in its own TestFolder. Each test writes raw bytes through the folder, works on them through
 * a RecordFile, then reads the bytes back to check what was counted, appended, overwritten,
 * visited or left alone. RecordFile has static settings that tests set and then clear: the lock
 * timeout, a hook run between the blocks of a visit, and a recovery reporter. init restores the
 * timeout before each test. Another copy's lock is a second QFile on the same path; whole other
 * copies run as child processes.
 */
#include "base/filelock.h"
#include "base/recordfile.h"
#include "base/wholefile.h"
#include "support/filecapabilities.h"
#include "support/testfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {
// Record length given to every RecordFile here, and every size below is built from it. Two records
// and a 7-byte tail make 2 × 3612 + 7 = 7231 bytes, which count() reads as 2 records.
constexpr int kSize = 3612;

// One whole record made of kSize copies of fill; the tests tell records apart by their first byte.
QByteArray record(char fill)
{
    return QByteArray(kSize, fill);
}
} // namespace

// Each private slot is one QTest test function. Each makes its own TestFolder, so no file carries
// over from one test to the next.
class TestRecordFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so the 5000 set in waitsForAShortLock never carries over. A
    // test that meets a held lock gives up after this short wait instead of hanging.
    void init() { RecordFile::setLockTimeout(200); }

    void missingFileIsCreatedEmpty();
    void countsWholeRecords_data();
    void countsWholeRecords();
    void appendsAfterLastWholeRecord();
    void overwritesInPlace();
    void readsBackWhatWasWritten();
    void visitsAllRecordsInChunks();
    void fileShortenedDuringAVisit_data();
    void fileShortenedDuringAVisit();
    void unopenableFileIsAnErrorAndStaysUnchanged_data();
    void unopenableFileIsAnErrorAndStaysUnchanged();
    void appendOnAFullDisk();
    void copyStoppedKeepsTheEarlierCopy();
    void appendAllStoppedKeepsTheFile();
    void waitsForAShortLock();
    void readersShareTheFileWritersHoldItAlone();
    void filesSavedWithARecordAreWrittenUnderItsLock();
    void aVisitLetsWritersInBetweenBlocks();
    void twoProcessesCreateTheFileAtOnce();
    void appendAllIsAllOrNothing_data();
    void appendAllIsAllOrNothing();
    void aKilledAppendIsCutBackWhenTheFileIsNextOpened();
    void aKilledAppendsJournalNeverCutsAFilePutBackSince();
    void aJournalLeftBesideTheFile_data();
    void aJournalLeftBesideTheFile();
};

void TestRecordFile::missingFileIsCreatedEmpty()
{
    TestFolder folder;
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    // Once count() has returned, the missing file exists with 0 bytes. Index 0 equals the count,
    // so read(0) has nothing to return.
    QCOMPARE(file.count(), std::optional<qint64>(0));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("a.pro"))));
    QCOMPARE(QFileInfo(folder.file(QStringLiteral("a.pro"))).size(), 0);
    QVERIFY(!file.read(0));
}

void TestRecordFile::countsWholeRecords_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("records");
    // Only whole records are counted: 3613 bytes give 1 record and 3611 give 0.
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one") << kSize << 1;
    QTest::newRow("one and a byte") << kSize + 1 << 1;
    QTest::newRow("two") << 2 * kSize << 2;
    QTest::newRow("almost one") << kSize - 1 << 0;
}

void TestRecordFile::countsWholeRecords()
{
    QFETCH(int, bytes);
    QFETCH(int, records);
    TestFolder folder;
    folder.write(QStringLiteral("a.pro"), QByteArray(bytes, 'x'));
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    QCOMPARE(file.count(), std::optional<qint64>(records));
    // The size after count() must still equal what was written, so counting never trims the part
    // record.
    QCOMPARE(folder.read(QStringLiteral("a.pro")).size(), bytes);
}

void TestRecordFile::appendsAfterLastWholeRecord()
{
    TestFolder folder;
    // One record then a 100-byte tail. The append writes at offset 3612, over the tail, so the
    // file becomes exactly A then B (7224 bytes) and the returned index is 1.
    folder.write(QStringLiteral("a.pro"), record('A') + QByteArray(100, 'z'));
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    QCOMPARE(file.append(record('B')), std::optional<qint64>(1));
    QCOMPARE(folder.read(QStringLiteral("a.pro")), record('A') + record('B'));
    QCOMPARE(file.append(record('C')), std::optional<qint64>(2));
    // Each append returns the index it wrote, which equals the count before it: 1, then 2, leaving
    // 3 × 3612 = 10836 bytes.
    QCOMPARE(folder.read(QStringLiteral("a.pro")).size(), 3 * kSize);
    QVERIFY(!file.append(QByteArray(10, 'x'))); // not a whole record
}

void TestRecordFile::overwritesInPlace()
{
    TestFolder folder;
    folder.write(QStringLiteral("a.pro"), record('A') + record('B') + record('C'));
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    // Index 1 is rewritten in place; its neighbours and the length stay as they were.
    QVERIFY(file.overwrite(1, record('X')));
    QCOMPARE(folder.read(QStringLiteral("a.pro")), record('A') + record('X') + record('C'));
    QVERIFY(!file.overwrite(3, record('Y'))); // just past the end: not a record to overwrite
    QVERIFY(!file.overwrite(5, record('Y')));
    QVERIFY(!file.overwrite(-1, record('Y')));
    // None of the refused calls (index 3, 5 or -1) may grow or shrink the file.
    QCOMPARE(folder.read(QStringLiteral("a.pro")).size(), 3 * kSize);
}

void TestRecordFile::readsBackWhatWasWritten()
{
    TestFolder folder;
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    QByteArray r(kSize, '\0');
    // Byte i is i × 7 truncated to a char. Since 7 is odd, the first 256 values of i hit every
    // byte value, zero included, so the read-back proves no byte is altered or treated as an end
    // of string.
    for (int i = 0; i < kSize; ++i)
        r[i] = char(i * 7);
    QVERIFY(file.append(record('0')));
    QVERIFY(file.append(r));
    QCOMPARE(file.read(1), std::optional<QByteArray>(r));
    QCOMPARE(file.read(0), std::optional<QByteArray>(record('0')));
    // Two records were appended, so index 2 is past the end and read gives no value.
    QVERIFY(!file.read(2));
}

void TestRecordFile::visitsAllRecordsInChunks()
{
    TestFolder folder;
    QByteArray bytes;
    for (char c = 'a'; c <= 'g'; ++c)
        bytes += record(c);
    // Seven records a to g, then 5 stray bytes that are not a record and must not be visited.
    folder.write(QStringLiteral("a.pro"), bytes + QByteArray(5, '!'));
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);

    QString seen;
    // Each visit adds the index digit, the record's first byte and its last byte, so a record read
    // whole and in order gives, for example, "0aa". The last argument, 3, makes blocks of 3, 3 and
    // 1 records.
    QVERIFY(file.forEach([&](qint64 index, const char *rec) {
        seen += QChar(u'0' + int(index)) + QString(QChar(rec[0])) + QString(QChar(rec[kSize - 1]));
        return true;
    }, 3));
    QCOMPARE(seen, QStringLiteral("0aa1bb2cc3dd4ee5ff6gg"));

    int visited = 0;
    // Returning false from the callback ends the visit after the second record. forEach still
    // returns true: stopping on request is not a failure.
    QVERIFY(file.forEach([&](qint64, const char *) { return ++visited < 2; }, 3));
    QCOMPARE(visited, 2);
}

void TestRecordFile::fileShortenedDuringAVisit_data()
{
    // Another program (a backup being restored) cuts the file after the
    // first block of three records.
    QTest::addColumn<int>("bytesLeft");
    QTest::addColumn<QString>("seen");
    // Nine records a to i in blocks of three, so the hook first runs after a, b, c. Cut to 0
    // bytes, nothing more is read. Cut to 4 × 3612 + 10 bytes, the next block holds only record d
    // and the 10 stray bytes are ignored. Cut to 3 whole records, nothing lies past the first
    // block.
    QTest::newRow("to nothing") << 0 << QStringLiteral("abc");
    QTest::newRow("inside the second block") << 4 * kSize + 10 << QStringLiteral("abcd");
    QTest::newRow("to the first block") << 3 * kSize << QStringLiteral("abc");
}

void TestRecordFile::fileShortenedDuringAVisit()
{
    QFETCH(int, bytesLeft);
    QFETCH(QString, seen);
    TestFolder folder;
    QByteArray bytes;
    for (char c = 'a'; c <= 'i'; ++c)
        bytes += record(c);
    folder.write(QStringLiteral("a.pro"), bytes);
    const QString path = folder.file(QStringLiteral("a.pro"));
    // The hook is static and runs between every pair of blocks of any visit. It resizes to
    // bytesLeft each time, so only its first call changes the length.
    RecordFile::setBetweenBlocksForTesting([&] { QFile::resize(path, bytesLeft); });
    RecordFile file(path, kSize);
    QString visited;
    const bool ok = file.forEach([&](qint64, const char *rec) {
        visited += QChar(rec[0]);
        return true;
    }, 3);
    // Cleared before any check, because a failing QVERIFY or QCOMPARE returns from the test and
    // would leave the hook installed for the tests after it.
    RecordFile::setBetweenBlocksForTesting({});
    // A file shortened under a visit is not an error: the visit ends where the data ends and still
    // returns true.
    QVERIFY(ok);
    QCOMPARE(visited, seen);
}

void TestRecordFile::unopenableFileIsAnErrorAndStaysUnchanged_data()
{
    QTest::addColumn<QString>("how");
    // Three ways to make the file unusable: no permission bits at all, read-only bits, or an
    // exclusive FileLock held through a second QFile.
    QTest::newRow("no permissions") << QStringLiteral("chmod");
    QTest::newRow("read only") << QStringLiteral("readonly");
    QTest::newRow("locked by another copy") << QStringLiteral("lock");
}

void TestRecordFile::unopenableFileIsAnErrorAndStaysUnchanged()
{
    QFETCH(QString, how);
    TestFolder folder;
    const QByteArray original = record('A') + record('B') + QByteArray(7, 'p');
    folder.write(QStringLiteral("a.pro"), original);
    const QString path = folder.file(QStringLiteral("a.pro"));

    // Opened only in the lock case; its isOpen() later tells the cleanup whether there is a lock
    // to release.
    QFile other(path);
    if (how == QStringLiteral("chmod"))
        QFile::setPermissions(path, QFileDevice::Permissions());
    else if (how == QStringLiteral("readonly"))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    else {
        QVERIFY(other.open(QIODevice::ReadWrite));
        QVERIFY(FileLock::tryLock(other, FileLock::Exclusive));
    }

    // A file that can only be read is still read in full; nothing else is.
    const bool readable = how == QStringLiteral("readonly");
    RecordFile file(path, kSize);
    {
        HonourFilePermissions permissions;
        // Read-only still gives 2, because the 7-byte tail is ignored as in countsWholeRecords.
        // With no permissions, or with an exclusive lock held longer than the 200 set in init,
        // count has no value.
        QCOMPARE(file.count(), readable ? std::optional<qint64>(2) : std::nullopt);
        QCOMPARE(file.read(1), readable ? std::optional<QByteArray>(record('B')) : std::nullopt);
        QVERIFY(!file.append(record('C')));
        QVERIFY(!file.overwrite(0, record('C')));
        // Even a predicate that accepts any stored record gets Failed, since the file cannot be
        // written.
        QCOMPARE(file.replace(0, record('C'), [](const QByteArray &) { return true; }), RecordFile::Replaced::Failed);
        int visited = 0;
        // The callback returns the new visit count, which converts to true, so a readable file is
        // visited in full: both records.
        QCOMPARE(file.forEach([&](qint64, const char *) { return ++visited; }), readable);
        QCOMPARE(visited, readable ? 2 : 0);
    }

    // Owner read and write are restored in every case, so folder.read can open the file; in the
    // lock case the bits were never changed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (other.isOpen())
        FileLock::unlock(other);
    // Byte-for-byte equal, tail included: no call above wrote to or cut the file.
    QCOMPARE(folder.read(QStringLiteral("a.pro")), original);
}

void TestRecordFile::appendOnAFullDisk()
{
    // The disk fills up part way through the new record: the file keeps its
    // records and its length, and the next append starts where it should.
    TestFolder folder;
    const QByteArray original = record('A') + record('B') + QByteArray(7, 'p');
    folder.write(QStringLiteral("a.pro"), original);
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    {
        // Writes into the folder fail, as on a full disk, once the file would pass 7231 + 100 =
        // 7331 bytes. The append writes from 7224, and record C needs to reach 10836, so it runs
        // out part way.
        FailingWrites failing(folder.path(), FailingWrites::FullDisk, original.size() + 100);
        QVERIFY(!file.append(record('C')));
    }
    QCOMPARE(file.count(), std::optional<qint64>(2));
    // The length is back to 7231 and the two records are intact. Only their bytes are compared,
    // not the tail's.
    QCOMPARE(QFileInfo(folder.file(QStringLiteral("a.pro"))).size(), original.size());
    QCOMPARE(folder.read(QStringLiteral("a.pro")).left(2 * kSize), original.left(2 * kSize));
    // The next append again starts at offset 7224 and gets index 2.
    QCOMPARE(file.append(record('C')), std::optional<qint64>(2));
    QCOMPARE(file.read(2), std::optional<QByteArray>(record('C')));
}

void TestRecordFile::copyStoppedKeepsTheEarlierCopy()
{
    // A copy stopped part way (the user cancels a long copy) leaves the
    // earlier copy as it was and nothing beside it.
    TestFolder folder;
    // A 3 MiB source (3 << 20 bytes) and a short destination that already exists.
    folder.write(QStringLiteral("video.mp4"), QByteArray(3 << 20, 'v'));
    folder.write(QStringLiteral("copia.mp4"), "la copia di prima");
    QList<qint64> seen;
    // The callback gets (copied, total) after each step, 1 MiB at a time in this run. It carries
    // on only while under 2 MiB, so it sees 1 MiB, then 2 MiB, returns false, and the copy stops.
    QVERIFY(!WholeFile::copy(folder.file(QStringLiteral("video.mp4")), folder.file(QStringLiteral("copia.mp4")),
                             [&](qint64 copied, qint64 total) {
                                 seen << copied;
                                 return total == (3 << 20) && copied < (2 << 20);
                             }));
    QCOMPARE(seen, QList<qint64>({1 << 20, 2 << 20}));
    QCOMPARE(folder.read(QStringLiteral("copia.mp4")), QByteArray("la copia di prima"));
    // Only the two original names remain (entryList sorts by name), so no partial file is left
    // beside the destination.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"copia.mp4", "video.mp4"}));
    // Without a callback the same copy runs to the end and replaces the old content.
    QVERIFY(WholeFile::copy(folder.file(QStringLiteral("video.mp4")), folder.file(QStringLiteral("copia.mp4"))));
    QCOMPARE(folder.read(QStringLiteral("copia.mp4")), QByteArray(3 << 20, 'v'));
}

void TestRecordFile::appendAllStoppedKeepsTheFile()
{
    // An append of many records stopped after its second block leaves the
    // file as it was, no journal, nothing confirmed; not stopped, it tells
    // every block up to the last record.
    TestFolder folder;
    const QByteArray original = record('A') + record('B');
    folder.write(QStringLiteral("a.pro"), original);
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    // 291 × 3612 = 1,051,092 bytes, the fewest whole records reaching 1 MiB (1,048,576). So 700
    // records make blocks that end at 291, 582 and 700.
    constexpr qint64 count = 700; // blocks of a megabyte: 291 records
    QList<qint64> seen;
    bool confirmed = false;
    qint64 first = -1;
    // The appendAll arguments, in order: a planner that gets the locked file and returns how many
    // records to add; a maker for record i; a confirmation told the first index and the count; an
    // out-parameter for the first index; and a progress callback told done and total. Only the
    // stop point varies here.
    const auto append = [&](qint64 stopAt) {
        seen.clear();
        return file.appendAll([](const RecordFile::Locked &) { return count; }, [](qint64) { return record('C'); },
                              [&](qint64, qint64) { return confirmed = true; }, &first,
                              [&](qint64 done, qint64 total) {
                                  seen << done;
                                  return total == count && done < stopAt;
                              });
    };
    // Stop point 500: at 291 it goes on, at 582 it stops, so the append ends after the second
    // block.
    QCOMPARE(append(500), RecordFile::Appended::Stopped);
    QCOMPARE(seen, QList<qint64>({291, 582}));
    QCOMPARE(folder.read(QStringLiteral("a.pro")), original);
    QVERIFY(!QFile::exists(file.journalPath()));
    QVERIFY(!confirmed);
    // first keeps its -1, since nothing was appended.
    QCOMPARE(first, -1);

    // A stop point of count + 1 never stops it, and the last progress report is the short third
    // block ending at 700.
    QCOMPARE(append(count + 1), RecordFile::Appended::Yes);
    QCOMPARE(seen, QList<qint64>({291, 582, 700}));
    QVERIFY(confirmed);
    // The new records start after the two existing ones, at index 2, so the file holds 702.
    QCOMPARE(first, 2);
    QCOMPARE(file.count(), std::optional<qint64>(2 + count));
}

void TestRecordFile::waitsForAShortLock()
{
    // Another copy of the program working on the file for a moment delays an
    // operation; it does not fail it.
    TestFolder folder;
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    QVERIFY(file.append(record('A')));
    // Raised after the first append, so the wait below can outlast the 150 sleep; init puts it
    // back for the next test.
    RecordFile::setLockTimeout(5000);

    QFile other(folder.file(QStringLiteral("a.pro")));
    QVERIFY(other.open(QIODevice::ReadWrite));
    QVERIFY(FileLock::tryLock(other, FileLock::Exclusive));
    // Holds the exclusive lock from another thread for about 150 ms, then releases it while append
    // is still waiting.
    QThread *releaser = QThread::create([&other] {
        QThread::msleep(150);
        FileLock::unlock(other);
    });
    releaser->start();
    // append waits until the lock is free, then writes at index 1.
    QCOMPARE(file.append(record('B')), std::optional<qint64>(1));
    // Joined before deletion, because a QThread must not be destroyed while it runs.
    releaser->wait();
    delete releaser;
    QCOMPARE(folder.read(QStringLiteral("a.pro")), record('A') + record('B'));
}

void TestRecordFile::readersShareTheFileWritersHoldItAlone()
{
    // Another copy of the program is reading: this one reads too, but waits
    // to write.
    TestFolder folder;
    folder.write(QStringLiteral("a.pro"), record('A') + record('B'));
    const QString path = folder.file(QStringLiteral("a.pro"));
    QFile other(path);
    // A second QFile holds a shared lock, as a copy that is reading would.
    QVERIFY(other.open(QIODevice::ReadOnly));
    QVERIFY(FileLock::tryLock(other, FileLock::Shared));

    RecordFile file(path, kSize);
    // count, read and forEach all succeed alongside the shared lock.
    QCOMPARE(file.count(), std::optional<qint64>(2));
    QCOMPARE(file.read(1), std::optional<QByteArray>(record('B')));
    int visited = 0;
    QVERIFY(file.forEach([&](qint64, const char *) {
        ++visited;
        return true;
    }));
    QCOMPARE(visited, 2);
    // Writes need the file alone, so while the shared lock is held they fail once the timeout
    // passes.
    QVERIFY(!file.append(record('C')));
    QVERIFY(!file.overwrite(0, record('C')));

    FileLock::unlock(other);
    // Once the lock is released the writer succeeds, at index 2.
    QCOMPARE(file.append(record('C')), std::optional<qint64>(2));
}

void TestRecordFile::filesSavedWithARecordAreWrittenUnderItsLock()
{
    // What is saved with a record (photos) is written after it and before its
    // lock is released: no other copy of the program reads or writes the
    // record in between. Nothing is, when the record is not written.
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("a.pro"));
    RecordFile file(path, kSize);
    QVERIFY(file.append(record('A')));
    // The predicate lets the replacement happen only if the stored record is still A.
    const auto unchanged = [](const QByteArray &stored) { return stored == record('A'); };
    QByteArray seen;
    bool otherCopyLockedOut = false;
    // Runs as replace's written step. It saves the file's bytes and tries a shared lock through a
    // fresh QFile; failing to get one shows that replace still holds the file.
    const auto written = [&] {
        seen = folder.read(QStringLiteral("a.pro"));
        QFile other(path);
        otherCopyLockedOut = other.open(QIODevice::ReadOnly) && !FileLock::tryLock(other, FileLock::Shared);
    };
    // The stored record is A, so the result is Yes, and the callback sees B already in the file
    // with the lock still held.
    QCOMPARE(file.replace(0, record('B'), unchanged, written), RecordFile::Replaced::Yes);
    QCOMPARE(seen, record('B'));
    QVERIFY(otherCopyLockedOut);

    seen.clear();
    // The stored record is now B, so the predicate refuses. replace returns Changed, writes
    // nothing and never calls the callback, so seen stays empty.
    QCOMPARE(file.replace(0, record('C'), unchanged, written), RecordFile::Replaced::Changed);
    QCOMPARE(seen, QByteArray());
    QCOMPARE(folder.read(QStringLiteral("a.pro")), record('B'));
}

void TestRecordFile::aVisitLetsWritersInBetweenBlocks()
{
    // A long visit holds the file only while it reads a block: another copy
    // can save a member meanwhile.
    TestFolder folder;
    folder.write(QStringLiteral("a.pro"), record('A') + record('B') + record('C'));
    const QString path = folder.file(QStringLiteral("a.pro"));
    RecordFile file(path, kSize);
    QList<bool> writerGotIn;
    QList<bool> saved;
    // Runs between the blocks of the visit below. It checks that a separate QFile can take the
    // exclusive lock, then overwrites record 2 with Z through the same RecordFile.
    RecordFile::setBetweenBlocksForTesting([&] {
        {
            // Scoped so this QFile is destroyed before the overwrite below.
            QFile other(path);
            writerGotIn << (other.open(QIODevice::ReadWrite) && FileLock::tryLock(other, FileLock::Exclusive));
        }
        saved << file.overwrite(2, record('Z'));
    });
    QString seen;
    QVERIFY(file.forEach([&](qint64, const char *rec) {
        seen += QChar(rec[0]);
        // Blocks of one record over three records leave two gaps, so the hook runs twice, and
        // record 2, read after it, shows Z.
        return true;
    }, 1));
    RecordFile::setBetweenBlocksForTesting({});
    // Both hook calls got the lock and both overwrites succeeded.
    QCOMPARE(writerGotIn, QList<bool>({true, true}));
    QCOMPARE(saved, QList<bool>({true, true}));
    QCOMPARE(seen, QStringLiteral("ABZ"));
}

void TestRecordFile::twoProcessesCreateTheFileAtOnce()
{
    // Two copies of the program saving the first member at the same moment:
    // both records are written, neither copy fails.
    for (int round = 0; round < 25; ++round) {
        // 25 rounds, each in a fresh folder with no file yet, give the race to create the file
        // many chances to happen.
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("a.pro"));
        // Both children get the same timestamp, 400 ms from now.
        const QString at = QString::number(QDateTime::currentMSecsSinceEpoch() + 400);
        QProcess first, second;
        first.start(QStringLiteral(QUORVEL_PROBE), {QStringLiteral("append"), path, at});
        second.start(QStringLiteral(QUORVEL_PROBE), {QStringLiteral("append"), path, at});
        // Up to 10 s each. Both must exit with 0 and the file must hold exactly two records, so no
        // write was lost or doubled.
        QVERIFY(first.waitForFinished(10000) && second.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QFileInfo(path).size(), 2 * kSize);
    }
}

void TestRecordFile::appendAllIsAllOrNothing_data()
{
    QTest::addColumn<QString>("end"); // how the append ends
    QTest::addColumn<int>("result");  // RecordFile::Appended
    // An empty end lets all 600 records be written. "plan none" makes the planner return 0.
    // "refuse" makes the confirmation return false after the records are written. "full disk"
    // makes writes fail part way.
    QTest::newRow("written") << "" << int(RecordFile::Appended::Yes);
    QTest::newRow("nothing planned") << "plan none" << int(RecordFile::Appended::Nothing);
    QTest::newRow("refused once written") << "refuse" << int(RecordFile::Appended::Failed);
    QTest::newRow("full disk part way") << "full disk" << int(RecordFile::Appended::Failed);
}

void TestRecordFile::appendAllIsAllOrNothing()
{
    // Six hundred records, more than one block: they all stay, or the file is
    // as it was, with no journal left beside it.
    QFETCH(QString, end);
    QFETCH(int, result);
    TestFolder folder;
    const QByteArray original = record('A') + record('B') + QByteArray(7, 'p');
    folder.write(QStringLiteral("a.pro"), original);
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    qint64 seen = -1, first = -1, told = -1;
    bool journalled = false;
    RecordFile::Appended appended;
    {
        std::unique_ptr<FailingWrites> failing;
        // Writes fail once the file would pass 7231 + 3 × 3612 = 18067 bytes, far short of the 600
        // × 3612 the records need.
        if (end == QLatin1String("full disk"))
            failing = std::make_unique<FailingWrites>(folder.path(), FailingWrites::FullDisk, original.size() + 3 * kSize);
        appended = file.appendAll(
            [&](const RecordFile::Locked &locked) {
                // The planner sees the locked file: 2 whole records, with the 7-byte tail not
                // counted.
                seen = locked.count();
                return end == QLatin1String("plan none") ? qint64(0) : qint64(600);
            },
            [](qint64 i) { return record(char('a' + i % 26)); },
            [&](qint64 at, qint64 count) {
                // Packs both values into one number: first index 2 and count 600 give 2600.
                told = at * 1000 + count;
                // Records whether the journal exists at the moment of confirmation; in the written
                // row it must.
                journalled = QFile::exists(file.journalPath());
                return end != QLatin1String("refuse");
            },
            &first);
    }
    QCOMPARE(int(appended), result);
    // The planner ran in every row, the failing ones included.
    QCOMPARE(seen, 2);
    // No journal remains after any outcome.
    QVERIFY(!QFile::exists(file.journalPath()));
    if (appended == RecordFile::Appended::Yes) {
        QVERIFY(journalled);
        QCOMPARE(first, 2);
        QCOMPARE(told, 2600);
        QCOMPARE(file.count(), std::optional<qint64>(602));
        // Index 601 is new record i = 599; 599 % 26 = 1, so its fill is 'b'.
        QCOMPARE(file.read(601), std::optional<QByteArray>(record(char('a' + 599 % 26))));
    } else {
        // Every refused or failed row leaves the file byte-for-byte as it was, tail included.
        QCOMPARE(folder.read(QStringLiteral("a.pro")), original);
    }
}

void TestRecordFile::aKilledAppendIsCutBackWhenTheFileIsNextOpened()
{
    // A copy of the program killed in the middle of an import: the blocks it
    // wrote are taken away by the next operation on the file, which says so.
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("a.pro"));
    const QByteArray original = record('A') + record('B');
    folder.write(QStringLiteral("a.pro"), original);
    QProcess killed;
    // The child is given the path and 1000, and ends in a crash; it has up to 20 s.
    killed.start(QStringLiteral(QUORVEL_PROBE), {QStringLiteral("killedappend"), path, QStringLiteral("1000")});
    QVERIFY(killed.waitForFinished(20000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    const qint64 left = QFileInfo(path).size();
    // left is the length at the crash; being past the original shows some block was written.
    QVERIFY2(left > original.size(), "the killed append wrote no block");
    RecordFile file(path, kSize);
    // The journal is still beside the file before any call is made.
    QVERIFY(QFile::exists(file.journalPath()));

    QList<qint64> told;
    // Gets the path and the number of records taken away.
    RecordFile::setRecoveryReporter([&](const QString &at, qint64 records) {
        QCOMPARE(at, path);
        told << records;
    });
    // count() first undoes the killed append, cutting the file back to its two records.
    QCOMPARE(file.count(), std::optional<qint64>(2));
    // The records taken away are (left - 7224) / 3612. QTRY_COMPARE spins the event loop until the
    // report arrives.
    QTRY_COMPARE(told, QList<qint64>{(left - original.size()) / kSize});
    RecordFile::setRecoveryReporter({});
    QCOMPARE(folder.read(QStringLiteral("a.pro")), original);
    QVERIFY(!QFile::exists(file.journalPath()));
    // The next append starts right after B.
    QCOMPARE(file.append(record('C')), std::optional<qint64>(2));
}

namespace {

// The line that ties a journal to the file at `path` as it stands, for a
// file that ended at `length` bytes with a part record of `tail` bytes.
QByteArray ownJournal(const QString &path, qint64 length, const QByteArray &tail)
{
    // The device and inode of the file as it now stands tie the journal to that very file.
    struct stat st{};
    ::stat(QFile::encodeName(path).constData(), &st);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // whole is where the last whole record ends. For length 2 × 3612 + 7 with a 7-byte tail, whole
    // = 7224, and the record hashed is the one at offset 3612.
    const qint64 whole = length - tail.size();
    QByteArray last;
    if (whole > 0 && file.seek(whole - kSize))
        last = QCryptographicHash::hash(file.read(kSize), QCryptographicHash::Sha256).toHex();
    // Fields: 2, the length, device:inode, then the hex SHA-256 of that record, or "-" when there
    // is none. A newline follows, then the tail bytes themselves.
    return "2 " + QByteArray::number(length) + ' ' + QByteArray::number(quint64(st.st_dev)) + ':'
        + QByteArray::number(quint64(st.st_ino)) + ' ' + (whole > 0 ? last : QByteArray("-")) + '\n' + tail;
}

} // namespace

void TestRecordFile::aKilledAppendsJournalNeverCutsAFilePutBackSince()
{
    // Another copy killed in the middle of an import, then an older file put
    // back in its place as a restore does (written whole under a new name):
    // the journal is the killed import's, not the file's. The file stays as
    // put back, the journal is set aside, and the user is told.
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("a.pro"));
    folder.write(QStringLiteral("a.pro"), record('A') + record('B'));
    QProcess killed;
    killed.start(QStringLiteral(QUORVEL_PROBE), {QStringLiteral("killedappend"), path, QStringLiteral("1000")});
    QVERIFY(killed.waitForFinished(20000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    RecordFile file(path, kSize);
    QVERIFY(QFile::exists(file.journalPath()));
    // Four whole records, written by WholeFile::write over the path after the killed append.
    const QByteArray older = record('A') + record('B') + record('C') + record('D');
    QVERIFY(WholeFile::write(path, older));
    QList<qint64> told;
    RecordFile::setRecoveryReporter([&](const QString &, qint64 records) { told << records; });
    // count() reads the four records as they were put back; nothing is cut.
    QCOMPARE(file.count(), std::optional<qint64>(4));
    // Reported once as JournalSetAside rather than as a number of records.
    QTRY_COMPARE(told, QList<qint64>{RecordFile::JournalSetAside});
    RecordFile::setRecoveryReporter({});
    QCOMPARE(folder.read(QStringLiteral("a.pro")), older);
    QVERIFY(!QFile::exists(file.journalPath()));
    // Exactly one file is named a.pro.incompleto.scartato_ plus a suffix.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("a.pro.incompleto.scartato_*")}).size(), 1);
}

void TestRecordFile::aJournalLeftBesideTheFile_data()
{
    QTest::addColumn<QByteArray>("left");    // the file as the killed append left it
    QTest::addColumn<QByteArray>("journal"); // "own:<length>:<tail>" for the file's own, else as written
    QTest::addColumn<QByteArray>("after");   // the file once next opened
    QTest::addColumn<qint64>("told");        // the records said to be taken away, or JournalSetAside
    const QByteArray tail(7, 'p');
    QByteArray tenCards;
    for (char c = 'a'; c < 'a' + 10; ++c)
        tenCards += record(c);
    const qint64 aside = RecordFile::JournalSetAside;
    // Own journal for a file that ended with 2 records and a 7-byte tail. The records c, d and e
    // written after it are cut, the tail comes back from the journal, and 3 is reported.
    QTest::newRow("its own: the append wrote over a part record")
        << record('A') + record('B') + record('c') + record('d') + record('e') << QByteArray("own:2:7")
        << record('A') + record('B') + tail << qint64(3);
    // Own journal of an empty file: both records are taken away, leaving 0 bytes, and 2 is
    // reported.
    QTest::newRow("its own: an empty file before") << record('c') + record('d') << QByteArray("own:0:0") << QByteArray()
                                                   << qint64(2);
    // Left in a copied folder, by an older version, or by hand: never applied.
    QTest::newRow("0, an older version's") << tenCards << QByteArray("0\n") << tenCards << aside;
    QTest::newRow("1000, inside a card") << tenCards << QByteArray("1000\n") << tenCards << aside;
    // The length is the end of the tenth record, and three bytes follow the newline.
    QTest::newRow("over the last card's bytes") << tenCards << QByteArray::number(10 * kSize) + "\nABC" << tenCards
                                                << aside;
    QTest::newRow("says nothing sound") << tenCards << QByteArray("12ab") << tenCards << aside;
    QTest::newRow("another file's") << tenCards << QByteArray("2 0 1:2 -\n") << tenCards << aside;
    // The fourth field makes the test overwrite record 8 after the journal is built, so the
    // journal's hash no longer matches.
    QTest::newRow("its own, but the cards before it changed since") << tenCards << QByteArray("own:9:0:changed")
                                                                    << tenCards << aside;
    // A length one record past the file's end.
    QTest::newRow("its own, but past the end") << tenCards << QByteArray("own:11:0") << tenCards << aside;
}

void TestRecordFile::aJournalLeftBesideTheFile()
{
    // A journal is applied only to the file it was written for; any other is
    // renamed aside, unapplied, and said once.
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, journal);
    QFETCH(QByteArray, after);
    QFETCH(qint64, told);
    TestFolder folder;
    folder.write(QStringLiteral("a.pro"), left);
    RecordFile file(folder.file(QStringLiteral("a.pro")), kSize);
    // own: rows become a real journal for this file. The fields are own, the record count, the
    // tail length and an optional fourth field.
    if (journal.startsWith("own:")) {
        const QList<QByteArray> parts = journal.split(':');
        const qint64 cards = parts.at(1).toLongLong();
        const QByteArray part(int(parts.at(2).toInt()), 'p');
        // The length is cards × 3612 + tail, so own:2:7 gives 7231.
        journal = ownJournal(folder.file(QStringLiteral("a.pro")), cards * kSize + part.size(), part);
        if (parts.size() > 3) // a card before the journal's length saved since
            QVERIFY(file.overwrite(cards - 1, record('z')));
        // The expected file is then the changed one, read back from disk.
        if (parts.size() > 3)
            left = after = folder.read(QStringLiteral("a.pro"));
    }
    // Written once the file is ready, so the RecordFile first meets it at count().
    QVERIFY(WholeFile::write(file.journalPath(), journal));
    QList<qint64> heard;
    RecordFile::setRecoveryReporter([&](const QString &, qint64 records) { heard << records; });
    // Counted from the file after recovery: own:2:7 leaves 7231 bytes, which is 2 records.
    QCOMPARE(file.count(), std::optional<qint64>(after.size() / kSize));
    QCOMPARE(file.count(), std::optional<qint64>(after.size() / kSize)); // said once
    // Lets a report queued through the event loop arrive before heard is checked.
    QCoreApplication::processEvents();
    RecordFile::setRecoveryReporter({});
    QCOMPARE(heard, QList<qint64>{told});
    QCOMPARE(folder.read(QStringLiteral("a.pro")), after);
    QVERIFY(!QFile::exists(file.journalPath()));
    const QStringList setAside = QDir(folder.path()).entryList({QStringLiteral("a.pro.incompleto.scartato_*")});
    // Set aside exactly when told is JournalSetAside, and then it holds the journal unchanged.
    QCOMPARE(setAside.size(), told == RecordFile::JournalSetAside ? 1 : 0);
    if (!setAside.isEmpty())
        QCOMPARE(folder.read(setAside.first()), journal);
}

// These tests need a QCoreApplication, for the event loop the reporter is checked through, but no
// widgets.
QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
