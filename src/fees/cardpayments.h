#pragma once

#include "fees/feeledger.h"
#include "members/schedaanagrafica.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Whose each payment is. The fees ledger knows a payment by the card's
// number and by who the card held then; cards are taken back, put back and
// used again, so a payment is a card's only while the card, as the archive
// holds it now, is still that person: the same fiscal code, or the same name
// where the payment has no fiscal code (blanks and case not counting). Every
// list, total and figure of the fees counts by this rule; a payment that is
// no card's is kept, counted for nobody, and listed apart (withoutMember).
namespace CardPayments {

bool sameMember(const QString &paymentCode, const QString &paymentName, const QString &cardCode, const QString &cardName);

struct Identity
{
    QString fiscalCode, name;
};
// The identities of the cards of these numbers (from 1), as the archive
// holds them now; a number past the archive's end has none. Nothing when
// the archive cannot be read.
std::optional<QHash<qint64, Identity>> identities(const QSet<qint64> &numbers);

struct Year
{
    QSet<qint64> paid;            // cards with a payment of the year
    FeeLedger::YearTotals totals; // of those payments
    qint64 unmatched = 0;         // payments of the year that are no card's
};
// Nothing when the archive or the ledger cannot be read.
std::optional<Year> of(int year);

// Every payment not cancelled that is no card's, by card number and date.
std::optional<QList<FeeLedger::Payment>> withoutMember();

// The payments recorded under the card's number that are the card's;
// `others` learns how many of those not cancelled are someone else's (the
// ones withoutMember lists).
std::optional<QList<FeeLedger::Payment>> ofCard(qint64 record, const TSchedaAnagrafica &card, qint64 *others = nullptr);

} // namespace CardPayments
