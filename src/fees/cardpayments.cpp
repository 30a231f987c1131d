/*
 * Decides whose each fee payment is by comparing the identity recorded with the payment against
 * the member card the archive now holds under the same number. identities() reads the archive once
 * for a set of card numbers, and judged() pairs every ledger share with whether it matches that
 * card. of() turns the judged shares of a year into totals, withoutMember() gathers the unmatched
 * payments, and ofCard() filters one card's payments by the same rule. Every call returns nothing
 * when the ledger or archive cannot be read.
 */
#include "fees/cardpayments.h"

#include "base/blanks.h"
#include "members/memberarchive.h"

#include <algorithm>
#include <mutex>

using S = TSchedaAnagrafica;

namespace CardPayments {

namespace {

// A name or code as compared: blanks at the ends and repeated inside not
// counting, nor case.
QString compared(const QString &text)
{
    // simplified() also collapses inner runs of white space, so "  ROSSI   mario " and "rossi
    // mario" compare equal after case folding.
    return Blanks::trimmed(text).simplified().toCaseFolded();
}

bool matches(const QString &code, const QString &name, const Identity *card)
{
    // A card number the archive no longer has gives a null card and never matches.
    return card && sameMember(code, name, card->fiscalCode, card->name);
}

} // namespace

bool sameMember(const QString &paymentCode, const QString &paymentName, const QString &cardCode, const QString &cardName)
{
    // When the payment has a fiscal code, only the codes are compared and the names are ignored; a
    // payment with neither code nor name matches no card.
    if (!Blanks::isBlank(paymentCode))
        return compared(paymentCode) == compared(cardCode);
    return !Blanks::isBlank(paymentName) && compared(paymentName) == compared(cardName);
}

std::optional<QHash<qint64, Identity>> identities(const QSet<qint64> &numbers)
{
    QHash<qint64, Identity> found;
    // An empty set returns an empty hash without opening the archive.
    if (numbers.isEmpty())
        return found;
    std::mutex filling;
    const bool read = MemberArchive().forEachBlock(
        [&](int, qint64 first, const char *records, qint64 n) {
            for (qint64 i = 0; i < n; ++i) {
                // Record numbers count from 1, so the i-th record of a block starting at `first`
                // is number first + i + 1.
                if (!numbers.contains(first + i + 1))
                    continue;
                const char *record = records + i * S::RecordSize;
                Identity identity{S::field(record, S::fCodFisc), S::field(record, S::fCandidato)};
                const std::lock_guard<std::mutex> lock(filling);
                found.insert(first + i + 1, std::move(identity));
            }
            return true;
        },
        2);
    if (!read)
        return std::nullopt;
    return found;
}

namespace {

// The ledger's shares of `year` (or of every year), each with whether it is
// its card's.
std::optional<QList<std::pair<FeeLedger::Share, bool>>> judged(std::optional<int> year)
{
    const auto shares = FeeLedger::shares(year);
    if (!shares)
        return std::nullopt;
    QSet<qint64> numbers;
    for (const FeeLedger::Share &s : *shares)
        numbers.insert(s.member);
    const auto cards = identities(numbers);
    if (!cards)
        return std::nullopt;
    QList<std::pair<FeeLedger::Share, bool>> found;
    found.reserve(shares->size());
    for (const FeeLedger::Share &s : *shares) {
        const auto card = cards->constFind(s.member);
        found.append({s, matches(s.fiscalCode, s.name, card == cards->cend() ? nullptr : &*card)});
    }
    return found;
}

} // namespace

std::optional<Year> of(int year)
{
    const auto shares = judged(year);
    if (!shares)
        return std::nullopt;
    Year y;
    for (const auto &[s, cards] : *shares) {
        if (!cards) {
            // unmatched adds the share's count of payments, not one per share.
            y.unmatched += s.count;
            continue;
        }
        y.paid.insert(s.member);
        y.totals.cents += s.cents;
        y.totals.centsByMethod[s.method] += s.cents;
    }
    // payers counts distinct cards with at least one matched payment, not payments.
    y.totals.payers = y.paid.size();
    return y;
}

std::optional<QList<FeeLedger::Payment>> withoutMember()
{
    const auto shares = judged(std::nullopt);
    if (!shares)
        return std::nullopt;
    QList<FeeLedger::Payment> found;
    // Shares are split by payment method, so the same identity appears once per method, while
    // ofIdentity returns all of its payments at once; the set keeps each identity from being read
    // and listed twice.
    QSet<std::pair<qint64, std::pair<QString, QString>>> seen; // one read for all the methods of one identity
    for (const auto &[s, cards] : *shares) {
        if (cards)
            continue;
        const auto key = std::make_pair(s.member, std::make_pair(s.fiscalCode, s.name));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const auto payments = FeeLedger::ofIdentity(s.member, s.fiscalCode, s.name);
        if (!payments)
            return std::nullopt;
        found << *payments;
    }
    // Sorted by card number, then payment date, then id, so payments on the same day keep the
    // order they were recorded in.
    std::sort(found.begin(), found.end(), [](const FeeLedger::Payment &a, const FeeLedger::Payment &b) {
        return a.member != b.member ? a.member < b.member : a.paid != b.paid ? a.paid < b.paid : a.id < b.id;
    });
    return found;
}

std::optional<QList<FeeLedger::Payment>> ofCard(qint64 record, const TSchedaAnagrafica &card, qint64 *others)
{
    const auto payments = FeeLedger::ofMember(record);
    if (!payments)
        return std::nullopt;
    QList<FeeLedger::Payment> found;
    qint64 notShown = 0;
    // found keeps matching payments even when cancelled, while notShown counts only non-cancelled
    // payments of other people.
    for (const FeeLedger::Payment &p : *payments) {
        if (sameMember(p.fiscalCode, p.name, card.CodFisc, card.Candidato))
            found << p;
        else if (!p.cancelled)
            ++notShown;
    }
    if (others)
        *others = notShown;
    return found;
}

} // namespace CardPayments
