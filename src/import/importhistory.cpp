#include "import/importhistory.h"

#include "base/backups.h"
#include "base/clock.h"
#include "base/programfolder.h"
#include "base/sqlitefile.h"
#include "base/wholefile.h"
#include "fees/feeledger.h"
#include "import/importfields.h"
#include "members/memberarchive.h"

#include <QDir>
#include <QFileInfo>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ImportHistory {

namespace {

// 2: an import's state while it is written or taken back (`stato`).
constexpr int SchemaVersion = 2;

enum State { Done = 0, Writing = 1, Undoing = 2 };

// The history's file, its tables made or brought up to date.
class Connection : public SqliteFile
{
public:
    Connection()
        : SqliteFile(QString::fromLatin1(FileName), SchemaVersion, [](QSqlQuery &q, int from) {
            return q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS colonne (intestazione TEXT PRIMARY KEY, "
                                         "campo TEXT NOT NULL)"))
                && q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS importazioni (id INTEGER PRIMARY KEY "
                                         "AUTOINCREMENT, quando TEXT NOT NULL, file TEXT NOT NULL, primo INTEGER NOT "
                                         "NULL, quanti INTEGER NOT NULL, impronta BLOB NOT NULL, annullata INTEGER "
                                         "NOT NULL DEFAULT 0)"))
                && (from >= 2 || q.exec(QStringLiteral("ALTER TABLE importazioni ADD COLUMN stato INTEGER NOT NULL "
                                                       "DEFAULT 0")));
        })
    {
    }
};

} // namespace

Digest::Digest()
    : m_hash(QCryptographicHash::Sha256)
{
}

void Digest::add(QByteArrayView bytes)
{
    m_hash.addData(bytes);
}

QByteArray Digest::result() const
{
    return QByteArrayLiteral("sha256:") + m_hash.result().toHex();
}

namespace {

// Nothing noted yet: reading does not make the file.
bool noHistory()
{
    return !SqliteFile::exists(QString::fromLatin1(FileName));
}

} // namespace

QHash<QString, int> chosenTargets()
{
    QHash<QString, int> chosen;
    if (noHistory())
        return chosen;
    Connection c;
    if (!c.ok())
        return chosen;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT intestazione, campo FROM colonne")))
        return chosen;
    while (q.next()) {
        const QString field = q.value(1).toString();
        const int target = ImportFields::targetOf(field);
        // A field a later version names, and this one does not know, is left alone.
        if (target != ImportFields::Ignored || field == ImportFields::label(ImportFields::Ignored))
            chosen.insert(q.value(0).toString(), target);
    }
    return chosen;
}

bool rememberTarget(const QString &heading, int target)
{
    Connection c;
    if (!c.ok() || heading.isEmpty())
        return false;
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO colonne (intestazione, campo) VALUES (?, ?)"));
    q.addBindValue(heading);
    q.addBindValue(ImportFields::label(target));
    return q.exec();
}

qint64 record(const Import &import, bool pending)
{
    Connection c;
    if (!c.ok())
        return 0;
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO importazioni (quando, file, primo, quanti, impronta, stato) VALUES (?, ?, ?, ?, "
                             "?, ?)"));
    q.addBindValue(import.when.toString(Qt::ISODate));
    q.addBindValue(import.file);
    q.addBindValue(import.first);
    q.addBindValue(import.count);
    q.addBindValue(import.digest);
    q.addBindValue(pending ? Writing : Done);
    return q.exec() ? q.lastInsertId().toLongLong() : 0;
}

namespace {

bool setState(qint64 id, State state, bool forgotten = false)
{
    Connection c;
    if (!c.ok())
        return false;
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("UPDATE importazioni SET stato = ?, annullata = ? WHERE id = ?"));
    q.addBindValue(int(state));
    q.addBindValue(forgotten ? 1 : 0);
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

Import importAt(const QSqlQuery &q)
{
    Import import;
    import.id = q.value(0).toLongLong();
    import.when = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
    import.file = q.value(2).toString();
    import.first = q.value(3).toLongLong();
    import.count = q.value(4).toLongLong();
    import.digest = q.value(5).toByteArray();
    return import;
}

// The fingerprint of an import's cards as the archive holds them, read a
// block at a time; each block also goes to `each` (when given), which may
// refuse it. Nothing when they cannot all be read.
std::optional<QByteArray> digestOf(const RecordFile::Locked &archive, const Import &import,
                                   const std::function<bool(const QByteArray &)> &each = {})
{
    Digest digest;
    constexpr qint64 Block = 256;
    for (qint64 at = 0; at < import.count; at += Block) {
        const auto records = archive.read(import.first + at, qMin(Block, import.count - at));
        if (!records || (each && !each(*records)))
            return std::nullopt;
        digest.add(*records); // the same digest as record by record
    }
    return digest.result();
}

// Whether the archive holds an import's cards as they were written.
std::optional<bool> holds(const RecordFile::Locked &archive, const Import &import)
{
    if (archive.count() < import.first + import.count)
        return false;
    const auto digest = digestOf(archive, import);
    if (!digest)
        return std::nullopt;
    return *digest == import.digest;
}

const QString kTakenBack = QStringLiteral("Importazione annullata");

} // namespace

bool complete(qint64 id)
{
    return setState(id, Done);
}

bool settle()
{
    if (noHistory())
        return true;
    QList<std::pair<Import, int>> unsettled;
    {
        Connection c;
        if (!c.ok())
            return false;
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("SELECT id, quando, file, primo, quanti, impronta, stato FROM importazioni "
                                   "WHERE annullata = 0 AND stato <> 0 ORDER BY id")))
            return false;
        while (q.next())
            unsettled.append({importAt(q), q.value(6).toInt()});
    }
    if (unsettled.isEmpty())
        return true;
    // Under the archive's lock: an import still being written holds it, and
    // one whose program died has had its cards cut back by now.
    return MemberArchive().file().withWriteLock([&](RecordFile::Locked &archive) {
        for (const auto &[import, state] : std::as_const(unsettled)) {
            const auto there = holds(archive, import);
            if (!there)
                return false;
            if (*there ? !setState(import.id, Done)
                       : !FeeLedger::takeBackImport(import.id, kTakenBack) || !setState(import.id, Done, true))
                return false;
        }
        return true;
    });
}

std::optional<Import> last(bool *failed)
{
    if (failed)
        *failed = false;
    if (noHistory())
        return std::nullopt;
    if (failed)
        *failed = true;
    Connection c;
    if (!c.ok())
        return std::nullopt;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT id, quando, file, primo, quanti, impronta FROM importazioni "
                               "WHERE annullata = 0 AND stato = 0 ORDER BY id DESC LIMIT 1")))
        return std::nullopt;
    if (failed)
        *failed = false;
    if (!q.next())
        return std::nullopt;
    return importAt(q);
}

std::optional<QList<Import>> standing(qint64 *unsettled)
{
    if (unsettled)
        *unsettled = 0;
    QList<Import> found;
    if (noHistory())
        return found;
    Connection c;
    if (!c.ok())
        return std::nullopt;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT id, quando, file, primo, quanti, impronta, stato FROM importazioni WHERE "
                               "annullata = 0 ORDER BY id")))
        return std::nullopt;
    while (q.next()) {
        if (q.value(6).toInt() != Done) {
            if (unsettled)
                ++*unsettled;
            continue;
        }
        found << importAt(q);
    }
    return found;
}

bool forget(qint64 id)
{
    Connection c;
    if (!c.ok())
        return false;
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("UPDATE importazioni SET annullata = 1 WHERE id = ?"));
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

Undo undoLast(qint64 receiptsAccepted)
{
    Undo undo;
    bool failed = !settle();
    const auto import = failed ? std::nullopt : last(&failed);
    if (!import) {
        undo.kind = failed ? Undo::Failed : Undo::NoImport;
        return undo;
    }
    undo.import = *import;
    const bool done = MemberArchive().file().withWriteLock([&](RecordFile::Locked &archive) {
        if (archive.count() != import->first + import->count) {
            undo.kind = Undo::NotLast;
            return true;
        }
        for (qint64 n = import->first + 1; n <= import->first + import->count; ++n) {
            if (QFileInfo::exists(MemberArchive::photoPath(QString::number(n)))) {
                undo.kind = Undo::Changed;
                return true;
            }
        }
        // Asked about before, and judged again here: a receipt printed since
        // the question is not taken back unasked.
        const auto payments = FeeLedger::ofImport(import->id);
        if (!payments)
            return false;
        if (payments->withReceipt > receiptsAccepted) {
            undo.kind = Undo::Receipted;
            return true;
        }
        // The cards are copied out a block at a time, and checked on the way.
        if (!ProgramFolder::ensureFolder(QString::fromLatin1(Backups::FolderName)))
            return false;
        const QString kept = Backups::folder() + QDir::separator() + QStringLiteral("Importazione_annullata_")
            + Clock::now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".pro");
        WholeFile copy(kept);
        if (!copy.open())
            return false;
        const auto digest = digestOf(archive, *import, [&copy](const QByteArray &records) { return copy.write(records); });
        if (!digest)
            return false;
        if (*digest != import->digest) {
            undo.kind = Undo::Changed;
            return true;
        }
        // Noted first: a program that dies from here on leaves an undo that
        // settle() finishes or forgets, by whether the cards are still there.
        if (!copy.commit() || !setState(import->id, Undoing))
            return false;
        const auto taken = FeeLedger::takeBackImport(import->id, kTakenBack,
                                                     [&] { return archive.truncate(import->first); });
        // On a failure the state stays: settle() judges by the cards.
        if (!taken)
            return false;
        setState(import->id, Done, true);
        // Photos left past the new end (never the import's: they would have
        // stopped the undo) go with the cards, so that no new card takes one.
        MemberArchive::setAside(MemberArchive::photosPast(import->first), QFileInfo(kept).completeBaseName());
        undo.kind = Undo::Undone;
        undo.keptIn = kept;
        undo.payments = taken->removed + taken->cancelled;
        undo.cancelled = taken->cancelled;
        return true;
    });
    if (!done)
        undo.kind = Undo::Failed;
    return undo;
}

} // namespace ImportHistory
