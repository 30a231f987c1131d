#pragma once

#include "base/progress.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The membership fees, year by year, in Quote.sqlite in the program folder:
// every payment with its receipt, the association's data printed on the
// receipts, and the fee of each year. Receipts are numbered per year of
// payment from 1 without gaps; a receipt is never deleted nor its number
// given again: a wrong one is cancelled, with its reason, and stays listed.
// Each call opens the file and closes it; what it writes is written whole or
// not at all, and copies of the program on one folder wait for each other.
namespace FeeLedger {

inline constexpr const char *FileName = "Quote.sqlite";

enum class Method { Cash, Transfer, Card, Cheque, Other };
inline constexpr Method Methods[] = {Method::Cash, Method::Transfer, Method::Card, Method::Cheque, Method::Other};
// "Contanti", "Bonifico", "Carta/Bancomat", "Assegno", "Altro".
QString methodName(Method method);

struct Payment
{
    qint64 id = 0;
    qint64 member = 0;   // the card's record number, from 1
    QString fiscalCode;  // as the card held them when the payment was recorded
    QString name;
    int year = 0;        // the year the fee is for
    QDate paid;
    qint64 cents = 0;
    Method method = Method::Cash;
    QString note;
    int receiptYear = 0; // the year of the receipt's numbering: the year paid
    int receiptNumber = 0; // 0: no receipt yet (an imported payment)
    bool cancelled = false;
    QString reason;      // why it was cancelled
    qint64 import = 0;   // the import that recorded it (Importazioni.sqlite), 0 for one recorded by hand

    bool hasReceipt() const { return receiptNumber > 0; }
    // "12/2026"; for a payment without a receipt, what recorded it.
    QString receipt() const
    {
        return hasReceipt() ? QStringLiteral("%1/%2").arg(receiptNumber).arg(receiptYear)
             : import       ? QStringLiteral("registrato dall'importazione")
                            : QStringLiteral("senza ricevuta");
    }
};

struct Association
{
    QString name, address, fiscalCode;
};

// The payment recorded, with its receipt number; nothing when the ledger
// cannot be written (then nothing of it is there).
std::optional<Payment> record(Payment payment);
// Cancels a receipt, which stays listed; false when it cannot be written or
// was cancelled already.
bool cancel(qint64 id, const QString &reason);
// Gives a payment recorded without a receipt the next number of its year;
// nothing when it cannot be written, or the payment is cancelled or has one.
std::optional<Payment> giveReceipt(qint64 id);

// The payments of an import, recorded without receipts under import `import`
// in one transaction: all of them or, when the ledger cannot be written or
// `progress` (told of the payments written) stops it, none. Nothing to
// record writes nothing.
bool recordImported(const QList<Payment> &payments, qint64 import, const Progress &progress = {});
struct ImportPayments
{
    qint64 count = 0;       // not cancelled
    qint64 withReceipt = 0; // of those, given a receipt since
};
std::optional<ImportPayments> ofImport(qint64 import);
// Takes back the payments of an import in one transaction: those without a
// receipt go, those given one are cancelled with `reason` and stay listed.
// `alongside` (when given) runs inside that transaction, after the payments
// are taken back and before they are committed; when it answers false nothing
// is taken back. How many went and how many were cancelled; nothing on a
// failure.
struct TakenBack
{
    qint64 removed = 0;
    qint64 cancelled = 0;
};
std::optional<TakenBack> takeBackImport(qint64 import, const QString &reason,
                                        const std::function<bool()> &alongside = {});

// The highest receipt number of each year ever issued by a ledger: the
// numbers it holds, and those it was told of by the ledgers it replaced.
// Nothing when the file at `path` cannot be read as a ledger.
std::optional<QMap<int, int>> issuedNumbers(const QString &path);
// Raises the numbering of the ledger at `path` (not yet in place) to at
// least `issued`, so that no number handed out before is given again.
bool keepNumbering(const QString &path, const QMap<int, int> &issued);
// What a ledger file holds, for a user choosing between it and another: its
// payments not cancelled, and the last receipt number of `year` (0: none).
struct Contents
{
    qint64 payments = 0;
    int lastReceipt = 0;
};
std::optional<Contents> contentsOf(const QString &path, int year);
// Before a ledger copy at `incoming` replaces the ledger at `current`: its
// numbering raised above every number the current ledger and the ledger's
// copies in Backup have issued (see Backups::restore).
bool prepareRestore(const QString &incoming, const QString &current);

// Nothing when the ledger cannot be read; an empty list when nothing was
// ever recorded (reading does not make the file).
std::optional<QList<Payment>> ofMember(qint64 member);
std::optional<Payment> payment(qint64 id);
// The payments not cancelled as the ledger records them, by card number and
// the identity the card held then: one line for each card number, fiscal
// code, name and method, with the sum and the number of its payments; of
// `year`, or of every year. Whose they are now is CardPayments' to say.
struct Share
{
    qint64 member = 0;
    QString fiscalCode, name;
    Method method = Method::Other;
    qint64 cents = 0;
    qint64 count = 0;
};
std::optional<QList<Share>> shares(std::optional<int> year);
// The payments not cancelled recorded under that card number and identity.
std::optional<QList<Payment>> ofIdentity(qint64 member, const QString &fiscalCode, const QString &name);
// The last year paid of each of these card numbers that ever had a payment
// not cancelled, for each identity recorded under it.
struct LastPaid
{
    QString fiscalCode, name;
    int year = 0;
};
std::optional<QHash<qint64, QList<LastPaid>>> lastYearPaid(const QList<qint64> &members);
// Gives a payment to another card (its number and identity as the card holds
// them now), noting why; false when it cannot be written or is cancelled.
bool moveTo(qint64 id, qint64 member, const QString &fiscalCode, const QString &name, const QString &why);

struct YearTotals
{
    qint64 payers = 0;
    qint64 cents = 0;
    QMap<Method, qint64> centsByMethod;
};

std::optional<Association> association();
// The association's data, with the yearly fees given, saved together or not
// at all.
bool setAssociation(const Association &association, const QMap<int, qint64> &fees = {});
// The fee of a year, proposed as the amount; nothing when none was set.
std::optional<qint64> yearlyFee(int year);
std::optional<QMap<int, qint64>> yearlyFees();
bool setYearlyFee(int year, qint64 cents);

} // namespace FeeLedger
