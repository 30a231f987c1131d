/*
 * Keeps the fees ledger in a SQLite file: payments, receipt numbering per year, the association's
 * details and the yearly fee. Reads go through reading(), which treats a missing file as an empty
 * ledger and never creates one; writes go through writing(), which first takes the day's backup
 * and then runs inside a transaction that holds the write lock from the start. Receipt numbers
 * come from issueNumber(), which always exceeds both the highest number stored in payments and the
 * highest ever noted in the numbering table, so deleting payments never frees a number for reuse.
 * Ledgers outside the program folder, such as backup copies or a file about to be restored, are
 * opened through withLedgerAt(), and prepareRestore() carries the highest issued numbers into the
 * incoming file.
 */
#include "fees/feeledger.h"

#include "base/backups.h"
#include "base/sqlitefile.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <iterator>

namespace FeeLedger {

namespace {

// 2: the index that finds a member's last year paid. 3: payments without a
// receipt (no number), the import that recorded a payment, and the highest
// number each year has ever issued.
constexpr int SchemaVersion = 3;

// UNIQUE on year and number still allows any number of payments without a receipt, because SQLite
// treats NULL numbers as distinct.
const QString kPaymentsTable = QStringLiteral(
    "CREATE TABLE versamenti (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "socio INTEGER NOT NULL, codice_fiscale TEXT NOT NULL, nome TEXT NOT NULL, "
    "anno INTEGER NOT NULL, data TEXT NOT NULL, centesimi INTEGER NOT NULL, "
    "modalita INTEGER NOT NULL, nota TEXT NOT NULL, ricevuta_anno INTEGER NOT NULL, "
    "ricevuta_numero INTEGER, annullata INTEGER NOT NULL DEFAULT 0, "
    "motivo TEXT NOT NULL DEFAULT '', importazione INTEGER NOT NULL DEFAULT 0, "
    "UNIQUE (ricevuta_anno, ricevuta_numero))");

const QString kNumberingTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS numerazione (anno INTEGER PRIMARY KEY, ultimo INTEGER NOT NULL)");

// Raises the numbering of each year to the numbers the payments hold.
const QString kNumberingFromPayments = QStringLiteral(
    "INSERT INTO numerazione (anno, ultimo) SELECT ricevuta_anno, MAX(ricevuta_numero) FROM versamenti "
    "WHERE ricevuta_numero IS NOT NULL GROUP BY ricevuta_anno "
    "ON CONFLICT (anno) DO UPDATE SET ultimo = MAX(ultimo, excluded.ultimo)");

// From 0 the table is simply created; from an older version it is renamed, recreated and refilled,
// with importazione taking its default of 0 for every old row. The indexes and the other tables
// use IF NOT EXISTS, so they are safe to run on a file that already has them.
bool upgrade(QSqlQuery &q, int from)
{
    // Before 3 every payment had a number: the table is made again, the
    // number now optional, with every payment as it was.
    const bool made = from == 0
        ? q.exec(kPaymentsTable)
        : q.exec(QStringLiteral("ALTER TABLE versamenti RENAME TO versamenti_prima")) && q.exec(kPaymentsTable)
            && q.exec(QStringLiteral(
                "INSERT INTO versamenti (id, socio, codice_fiscale, nome, anno, data, centesimi, modalita, nota, "
                "ricevuta_anno, ricevuta_numero, annullata, motivo) SELECT id, socio, codice_fiscale, nome, anno, "
                "data, centesimi, modalita, nota, ricevuta_anno, ricevuta_numero, annullata, motivo FROM "
                "versamenti_prima"))
            && q.exec(QStringLiteral("DROP TABLE versamenti_prima"));
    return made && q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS versamenti_anno ON versamenti (anno, socio)"))
        && q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS versamenti_socio_anno ON versamenti "
                                 "(socio, annullata, anno)"))
        && q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS versamenti_importazione ON versamenti (importazione)"))
        && q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS associazione (chiave TEXT PRIMARY KEY, "
                                 "valore TEXT NOT NULL)"))
        && q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS quote_annue (anno INTEGER PRIMARY KEY, "
                                 "centesimi INTEGER NOT NULL)"))
        && q.exec(kNumberingTable) && q.exec(kNumberingFromPayments);
}

class Connection : public SqliteFile
{
public:
    Connection()
        : SqliteFile(QString::fromLatin1(FileName), SchemaVersion, upgrade)
    {
    }
};

// A text for a NOT NULL column: an empty one is stored as "", not NULL.
QString stored(const QString &text)
{
    // Binding a null QString would store NULL and break the NOT NULL constraint, so a null text is
    // turned into an empty one.
    return text.isNull() ? QStringLiteral("") : text;
}

// Nothing recorded yet: reading does not make the file.
bool empty()
{
    return !SqliteFile::exists(QString::fromLatin1(FileName));
}

// Runs `read` over the ledger into `value`: an empty `value` when nothing was
// ever recorded (reading does not make the file), nothing when the ledger
// cannot be read.
template <typename T, typename Read>
std::optional<T> reading(T value, Read &&read)
{
    if (empty())
        return value;
    Connection c;
    // A file that exists but cannot be opened is an error, unlike a file that does not exist.
    if (!c.ok())
        return std::nullopt;
    QSqlQuery q(c.db());
    // Rows are only read once, front to back, so the query need not keep them for scrolling back.
    q.setForwardOnly(true);
    if (!read(q, value))
        return std::nullopt;
    return value;
}

const QString kColumns = QStringLiteral("id, socio, codice_fiscale, nome, anno, data, centesimi, modalita, nota, "
                                        "ricevuta_anno, ricevuta_numero, annullata, motivo, importazione");

// The column indexes follow the order of kColumns; a NULL receipt number reads as 0, and a method
// code outside Methods becomes Other.
Payment paymentAt(const QSqlQuery &q)
{
    Payment p;
    p.id = q.value(0).toLongLong();
    p.member = q.value(1).toLongLong();
    p.fiscalCode = q.value(2).toString();
    p.name = q.value(3).toString();
    p.year = q.value(4).toInt();
    p.paid = QDate::fromString(q.value(5).toString(), Qt::ISODate);
    p.cents = q.value(6).toLongLong();
    const int method = q.value(7).toInt();
    p.method = method >= 0 && method < int(std::size(Methods)) ? Method(method) : Method::Other;
    p.note = q.value(8).toString();
    p.receiptYear = q.value(9).toInt();
    p.receiptNumber = q.value(10).toInt();
    p.cancelled = q.value(11).toBool();
    p.reason = q.value(12).toString();
    p.import = q.value(13).toLongLong();
    return p;
}

std::optional<QList<Payment>> payments(const QString &where, const QVariantList &values)
{
    return reading(QList<Payment>(), [&](QSqlQuery &q, QList<Payment> &found) {
        // `where` is pasted into the SQL while `values` are bound in order to its placeholders;
        // rows come by year, then date, then id.
        q.prepare(QStringLiteral("SELECT %1 FROM versamenti WHERE %2 ORDER BY anno, data, id").arg(kColumns, where));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            return false;
        while (q.next())
            found << paymentAt(q);
        return true;
    });
}

// Runs `write` in a transaction that holds the file's write lock from its
// start, so that what it reads cannot change before it writes.
bool writing(const std::function<bool(QSqlQuery &)> &write)
{
    Connection c;
    if (!c.ok())
        return false;
    QSqlQuery q(c.db());
    // The day's copy first, as the database stands before this write.
    Backups::beforeDatabaseWrite(c.db().databaseName(), [&q](const QString &to) {
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(to);
        return q.exec();
    });
    // BEGIN IMMEDIATE takes the write lock at once, so reads inside `write`, such as the next
    // receipt number, cannot be overtaken by another writer.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (!write(q)) {
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // A failed COMMIT is followed by ROLLBACK so that the connection is not left inside an open
    // transaction.
    if (!q.exec(QStringLiteral("COMMIT"))) {
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

} // namespace

QString methodName(Method method)
{
    switch (method) {
    case Method::Cash: return QStringLiteral("Contanti");
    case Method::Transfer: return QStringLiteral("Bonifico");
    case Method::Card: return QStringLiteral("Carta/Bancomat");
    case Method::Cheque: return QStringLiteral("Assegno");
    case Method::Other: return QStringLiteral("Altro");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return QString();
}

namespace {

// The next receipt number of `year`, above every number the ledger holds or
// was told of, noted as issued; 0 when the ledger cannot be read or written.
int issueNumber(QSqlQuery &q, int year)
{
    // The next number is the higher of the payments' highest number and the noted one, plus one:
    // payments reaching 12 with 15 noted give 16, and an empty year gives 1.
    q.prepare(QStringLiteral("SELECT MAX(COALESCE((SELECT MAX(ricevuta_numero) FROM versamenti WHERE ricevuta_anno = ?), "
                             "0), COALESCE((SELECT ultimo FROM numerazione WHERE anno = ?), 0)) + 1"));
    q.addBindValue(year);
    q.addBindValue(year);
    if (!q.exec() || !q.next())
        return 0;
    const int number = q.value(0).toInt();
    // The issued number is noted at once, so it stays used even if its payment is later deleted.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO numerazione (anno, ultimo) VALUES (?, ?)"));
    q.addBindValue(year);
    q.addBindValue(number);
    return q.exec() ? number : 0;
}

bool insert(QSqlQuery &q, Payment &payment)
{
    q.prepare(QStringLiteral("INSERT INTO versamenti (socio, codice_fiscale, nome, anno, data, centesimi, modalita, "
                             "nota, ricevuta_anno, ricevuta_numero, importazione) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Eleven values in the order of the column list; a payment without a receipt binds a NULL
    // integer as its number.
    for (const QVariant &v : QVariantList{payment.member, stored(payment.fiscalCode), stored(payment.name), payment.year,
                                          payment.paid.toString(Qt::ISODate), payment.cents, int(payment.method),
                                          stored(payment.note), payment.receiptYear,
                                          payment.hasReceipt() ? QVariant(payment.receiptNumber)
                                                               : QVariant(QMetaType::fromType<int>()),
                                          payment.import})
        q.addBindValue(v);
    if (!q.exec())
        return false;
    // The new row's id is written back into the caller's payment.
    payment.id = q.lastInsertId().toLongLong();
    return true;
}

} // namespace

std::optional<Payment> record(Payment payment)
{
    // The receipt year is always the payment date's year; cancellation, reason and import are
    // reset so a recorded payment always starts fresh.
    payment.receiptYear = payment.paid.year();
    payment.cancelled = false;
    payment.reason.clear();
    payment.import = 0;
    const bool written = writing([&payment](QSqlQuery &q) {
        // The next number of the year, under the write lock.
        payment.receiptNumber = issueNumber(q, payment.receiptYear);
        // A number of 0 means numbering failed, and then nothing is inserted.
        return payment.receiptNumber > 0 && insert(q, payment);
    });
    if (!written)
        return std::nullopt;
    return payment;
}

std::optional<Payment> giveReceipt(qint64 id)
{
    std::optional<Payment> given;
    const bool written = writing([&](QSqlQuery &q) {
        q.prepare(QStringLiteral("SELECT %1 FROM versamenti WHERE id = ?").arg(kColumns));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return false;
        Payment p = paymentAt(q);
        // A cancelled payment, or one that already has a receipt, is refused and the transaction
        // rolls back.
        if (p.cancelled || p.hasReceipt())
            return false;
        p.receiptYear = p.paid.year();
        p.receiptNumber = issueNumber(q, p.receiptYear);
        if (p.receiptNumber == 0)
            return false;
        q.prepare(QStringLiteral("UPDATE versamenti SET ricevuta_anno = ?, ricevuta_numero = ? WHERE id = ? AND "
                                 "ricevuta_numero IS NULL"));
        q.addBindValue(p.receiptYear);
        q.addBindValue(p.receiptNumber);
        q.addBindValue(id);
        // The IS NULL condition plus the row count of one make sure that exactly one row gained
        // its number in this call.
        if (!q.exec() || q.numRowsAffected() != 1)
            return false;
        given = p;
        return true;
    });
    // given is returned only when the transaction committed.
    return written ? given : std::nullopt;
}

bool recordImported(const QList<Payment> &payments, qint64 import, const Progress &progress)
{
    if (payments.isEmpty())
        return true;
    return writing([&](QSqlQuery &q) {
        constexpr qsizetype Told = 2048;
        for (qsizetype i = 0; i < payments.size(); ++i) {
            Payment p = payments.at(i);
            p.receiptYear = p.paid.year();
            // A number of 0 makes insert store NULL, so imported payments never take receipt
            // numbers.
            p.receiptNumber = 0;
            p.import = import;
            if (!insert(q, p))
                return false;
            // Progress is reported every 2048 payments and after the last one: 5000 payments
            // report at 2048, 4096 and 5000. A progress call returning false rolls back the whole
            // import.
            if (progress && ((i + 1) % Told == 0 || i + 1 == payments.size()) && !progress(i + 1, payments.size()))
                return false;
        }
        return true;
    });
}

std::optional<ImportPayments> ofImport(qint64 import)
{
    return reading(ImportPayments(), [import](QSqlQuery &q, ImportPayments &found) {
        // COUNT of the number column counts only non-NULL values, so withReceipt is the part of
        // count that has receipts.
        q.prepare(QStringLiteral("SELECT COUNT(*), COUNT(ricevuta_numero) FROM versamenti WHERE importazione = ? AND "
                                 "annullata = 0"));
        q.addBindValue(import);
        if (!q.exec() || !q.next())
            return false;
        found.count = q.value(0).toLongLong();
        found.withReceipt = q.value(1).toLongLong();
        return true;
    });
}

std::optional<TakenBack> takeBackImport(qint64 import, const QString &reason, const std::function<bool()> &alongside)
{
    // No ledger: nothing to take back, and none is made.
    if (empty())
        return (!alongside || alongside()) ? std::optional(TakenBack()) : std::nullopt;
    TakenBack taken;
    const bool written = writing([&](QSqlQuery &q) {
        // Unnumbered payments are deleted outright; the numbered ones that remain are cancelled
        // instead, so their receipt numbers stay on record.
        q.prepare(QStringLiteral("DELETE FROM versamenti WHERE importazione = ? AND ricevuta_numero IS NULL"));
        q.addBindValue(import);
        if (!q.exec())
            return false;
        taken.removed = q.numRowsAffected();
        q.prepare(QStringLiteral("UPDATE versamenti SET annullata = 1, motivo = ? WHERE importazione = ? AND "
                                 "annullata = 0"));
        q.addBindValue(stored(reason));
        q.addBindValue(import);
        if (!q.exec())
            return false;
        taken.cancelled = q.numRowsAffected();
        // `alongside` runs inside the same transaction, so its failure also rolls back the
        // deletions and cancellations.
        return !alongside || alongside();
    });
    return written ? std::optional(taken) : std::nullopt;
}

namespace {

// A ledger outside the program folder (a copy, or one about to be put in
// place), opened for the length of `work`.
template <typename Work>
bool withLedgerAt(const QString &path, bool readOnly, Work &&work)
{
    static QAtomicInteger<quint64> next;
    // The atomic counter gives each opening its own connection name, so concurrent callers never
    // share a connection.
    const QString name = QStringLiteral("ledger-at-%1").arg(next.fetchAndAddRelaxed(1));
    bool done = false;
    {
        // The handle lives in this inner block so that no QSqlDatabase object is left alive when
        // removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        // The file must already exist, so opening never creates an empty ledger at the path.
        if (QFileInfo(path).isFile() && db.open()) {
            QSqlQuery q(db);
            done = work(q);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

} // namespace

std::optional<QMap<int, int>> issuedNumbers(const QString &path)
{
    QMap<int, int> issued;
    const bool read = withLedgerAt(path, true, [&issued](QSqlQuery &q) {
        if (!q.exec(QStringLiteral("SELECT ricevuta_anno, MAX(ricevuta_numero) FROM versamenti WHERE ricevuta_numero "
                                   "IS NOT NULL GROUP BY ricevuta_anno")))
            return false;
        // Each year keeps the higher of the payments' highest number and the noted one.
        while (q.next())
            issued[q.value(0).toInt()] = qMax(issued.value(q.value(0).toInt()), q.value(1).toInt());
        // A ledger made before the numbering was kept has no table of it.
        if (!q.exec(QStringLiteral("SELECT anno, ultimo FROM numerazione")))
            return true;
        while (q.next())
            issued[q.value(0).toInt()] = qMax(issued.value(q.value(0).toInt()), q.value(1).toInt());
        return true;
    });
    return read ? std::optional(issued) : std::nullopt;
}

bool keepNumbering(const QString &path, const QMap<int, int> &issued)
{
    return withLedgerAt(path, false, [&issued](QSqlQuery &q) {
        // DELETE journal mode makes the committed changes land in the main file itself, with no
        // separate journal left beside it.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        // The numbering table is created when missing, and each year is raised to the given
        // number, never lowered.
        bool kept = q.exec(kNumberingTable);
        for (auto it = issued.cbegin(); kept && it != issued.cend(); ++it) {
            q.prepare(QStringLiteral("INSERT INTO numerazione (anno, ultimo) VALUES (?, ?) ON CONFLICT (anno) DO "
                                     "UPDATE SET ultimo = MAX(ultimo, excluded.ultimo)"));
            q.addBindValue(it.key());
            q.addBindValue(it.value());
            kept = q.exec();
        }
        if (kept && q.exec(QStringLiteral("COMMIT")))
            return true;
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    });
}

// Only a payment not yet cancelled is affected; an unknown id or one already cancelled returns
// false.
bool cancel(qint64 id, const QString &reason)
{
    return writing([&](QSqlQuery &q) {
        q.prepare(QStringLiteral("UPDATE versamenti SET annullata = 1, motivo = ? WHERE id = ? AND annullata = 0"));
        q.addBindValue(stored(reason));
        q.addBindValue(id);
        return q.exec() && q.numRowsAffected() == 1;
    });
}

std::optional<Contents> contentsOf(const QString &path, int year)
{
    Contents contents;
    const bool read = withLedgerAt(path, true, [&](QSqlQuery &q) {
        // The count covers non-cancelled payments of every year; the last receipt is that of
        // `year` only, 0 when it has none.
        q.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM versamenti WHERE annullata = 0), (SELECT "
                                 "COALESCE(MAX(ricevuta_numero), 0) FROM versamenti WHERE ricevuta_anno = ?)"));
        q.addBindValue(year);
        if (!q.exec() || !q.next())
            return false;
        contents.payments = q.value(0).toLongLong();
        contents.lastReceipt = q.value(1).toInt();
        return true;
    });
    return read ? std::optional(contents) : std::nullopt;
}

// Gathers the highest number of every year from the current ledger and from each backup copy of
// it, then writes them into the incoming file, so a restored ledger never issues a number already
// issued. A file that cannot be read adds nothing.
bool prepareRestore(const QString &incoming, const QString &current)
{
    QMap<int, int> issued;
    const auto take = [&issued](const QString &path) {
        if (const auto numbers = issuedNumbers(path))
            for (auto it = numbers->cbegin(); it != numbers->cend(); ++it)
                issued[it.key()] = qMax(issued.value(it.key()), it.value());
    };
    take(current);
    for (const Backups::Copy &copy : Backups::list())
        if (copy.fileName == QLatin1String(FileName))
            take(copy.path);
    return keepNumbering(incoming, issued);
}

std::optional<QList<Payment>> ofMember(qint64 member)
{
    return payments(QStringLiteral("socio = ?"), {member});
}

std::optional<Payment> payment(qint64 id)
{
    // An id that matches nothing gives nothing, just as an unreadable ledger does.
    const auto found = payments(QStringLiteral("id = ?"), {id});
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->first();
}

std::optional<QList<Share>> shares(std::optional<int> year)
{
    return reading(QList<Share>(), [year](QSqlQuery &q, QList<Share> &found) {
        // Grouping by card number, code, name and method gives one share per identity and method,
        // with its total cents and number of payments; cancelled payments are left out.
        q.prepare(QStringLiteral("SELECT socio, codice_fiscale, nome, modalita, SUM(centesimi), COUNT(*) FROM versamenti "
                                 "WHERE annullata = 0%1 GROUP BY socio, codice_fiscale, nome, modalita")
                      .arg(year ? QStringLiteral(" AND anno = ?") : QString()));
        if (year)
            q.addBindValue(*year);
        if (!q.exec())
            return false;
        while (q.next()) {
            Share share;
            share.member = q.value(0).toLongLong();
            share.fiscalCode = q.value(1).toString();
            share.name = q.value(2).toString();
            const int method = q.value(3).toInt();
            share.method = method >= 0 && method < int(std::size(Methods)) ? Method(method) : Method::Other;
            share.cents = q.value(4).toLongLong();
            share.count = q.value(5).toLongLong();
            found << share;
        }
        return true;
    });
}

std::optional<QList<Payment>> ofIdentity(qint64 member, const QString &fiscalCode, const QString &name)
{
    // The identity is matched exactly as stored, with no normalisation of blanks or case.
    return payments(QStringLiteral("socio = ? AND codice_fiscale = ? AND nome = ? AND annullata = 0"),
                    {member, stored(fiscalCode), stored(name)});
}

std::optional<QHash<qint64, QList<LastPaid>>> lastYearPaid(const QList<qint64> &members)
{
    using Found = QHash<qint64, QList<LastPaid>>;
    // An empty list returns an empty hash without touching the ledger.
    if (members.isEmpty())
        return Found();
    return reading(Found(), [&members](QSqlQuery &q, Found &last) {
        // The members in a table of this connection's own (kept in memory,
        // gone with it), then each one's payments found through the index.
        if (!q.exec(QStringLiteral("PRAGMA temp_store = MEMORY"))
            || !q.exec(QStringLiteral("CREATE TEMP TABLE scelti (socio INTEGER PRIMARY KEY)"))
            || !q.exec(QStringLiteral("BEGIN")))
            return false;
        // INSERT OR IGNORE lets a member that appears twice in the list go in once.
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO scelti (socio) VALUES (?)"));
        for (qint64 member : members) {
            q.addBindValue(member);
            if (!q.exec()) {
                q.exec(QStringLiteral("ROLLBACK"));
                return false;
            }
        }
        if (!q.exec(QStringLiteral("COMMIT"))
            || !q.exec(QStringLiteral("SELECT v.socio, v.codice_fiscale, v.nome, MAX(v.anno) FROM scelti s JOIN "
                                      "versamenti v ON v.socio = s.socio AND v.annullata = 0 GROUP BY v.socio, "
                                      "v.codice_fiscale, v.nome")))
            return false;
        while (q.next())
            last[q.value(0).toLongLong()].append({q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
        return true;
    });
}

bool moveTo(qint64 id, qint64 member, const QString &fiscalCode, const QString &name, const QString &why)
{
    return writing([&](QSqlQuery &q) {
        // The reason is appended to the note after " - ", or becomes the note when that is empty:
        // note "x" and reason "y" give "x - y". Cancelled payments are not moved.
        q.prepare(QStringLiteral("UPDATE versamenti SET socio = ?, codice_fiscale = ?, nome = ?, nota = CASE WHEN nota "
                                 "= '' THEN ? ELSE nota || ' - ' || ? END WHERE id = ? AND annullata = 0"));
        for (const QVariant &v : QVariantList{member, stored(fiscalCode), stored(name), stored(why), stored(why), id})
            q.addBindValue(v);
        return q.exec() && q.numRowsAffected() == 1;
    });
}

std::optional<Association> association()
{
    return reading(Association(), [](QSqlQuery &q, Association &a) {
        if (!q.exec(QStringLiteral("SELECT chiave, valore FROM associazione")))
            return false;
        while (q.next()) {
            const QString key = q.value(0).toString();
            const QString value = q.value(1).toString();
            // Keys other than these three are ignored, and a missing key leaves its field as it
            // was.
            if (key == QLatin1String("nome"))
                a.name = value;
            else if (key == QLatin1String("indirizzo"))
                a.address = value;
            else if (key == QLatin1String("codice_fiscale"))
                a.fiscalCode = value;
        }
        return true;
    });
}

namespace {

bool writeYearlyFee(QSqlQuery &q, int year, qint64 cents)
{
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO quote_annue (anno, centesimi) VALUES (?, ?)"));
    q.addBindValue(year);
    q.addBindValue(cents);
    return q.exec();
}

} // namespace

bool setAssociation(const Association &a, const QMap<int, qint64> &fees)
{
    return writing([&](QSqlQuery &q) {
        // All three keys and every fee are written in one transaction, so a failure leaves none of
        // them changed; years absent from `fees` keep their stored fee.
        for (const auto &[key, value] : {std::pair{QStringLiteral("nome"), a.name},
                                         std::pair{QStringLiteral("indirizzo"), a.address},
                                         std::pair{QStringLiteral("codice_fiscale"), a.fiscalCode}}) {
            q.prepare(QStringLiteral("INSERT OR REPLACE INTO associazione (chiave, valore) VALUES (?, ?)"));
            q.addBindValue(key);
            q.addBindValue(stored(value));
            if (!q.exec())
                return false;
        }
        for (auto it = fees.cbegin(); it != fees.cend(); ++it)
            if (!writeYearlyFee(q, it.key(), it.value()))
                return false;
        return true;
    });
}

std::optional<QMap<int, qint64>> yearlyFees()
{
    return reading(QMap<int, qint64>(), [](QSqlQuery &q, QMap<int, qint64> &fees) {
        if (!q.exec(QStringLiteral("SELECT anno, centesimi FROM quote_annue")))
            return false;
        while (q.next())
            fees.insert(q.value(0).toInt(), q.value(1).toLongLong());
        return true;
    });
}

std::optional<qint64> yearlyFee(int year)
{
    const auto fees = yearlyFees();
    // Nothing both when the ledger cannot be read and when the year has no fee.
    if (!fees || !fees->contains(year))
        return std::nullopt;
    return fees->value(year);
}

bool setYearlyFee(int year, qint64 cents)
{
    return writing([&](QSqlQuery &q) { return writeYearlyFee(q, year, cents); });
}

} // namespace FeeLedger
