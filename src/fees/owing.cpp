/*
 * Builds, for one year, the list of active members with no payment counted for that year, together
 * with each one's name, mobile, e-mail and the last year they paid as that same person, sorted by
 * name; summary turns such a list into an Italian sentence. `of` first reads the member roll and
 * the year's card payments, then asks the ledger for the last payments of just the owing records,
 * then fills in the names in one pass over the archive. If any of these reads fails, `of` returns
 * nothing rather than a partial list.
 */
#include "fees/owing.h"

#include "base/blanks.h"
#include "base/formats.h"
#include "fees/cardpayments.h"
#include "fees/feeledger.h"
#include "members/memberarchive.h"
#include "statistics/memberstatistics.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <mutex>

using S = TSchedaAnagrafica;

namespace Owing {

std::optional<List> of(int year, const QDate &today)
{
    const auto roll = MemberRoll::read(today);
    const auto fees = CardPayments::of(year);
    if (!roll || !fees)
        return std::nullopt;
    const QSet<qint64> *paid = &fees->paid;
    List list;
    list.year = year;
    // Maps a record number to its slot in list.members, so the archive pass can find an owing
    // member in constant time and skip every other record.
    QHash<qint64, qsizetype> wanted; // record number -> place in the list
    for (qint64 record : roll->activeMembers(year)) {
        ++list.active;
        if (paid->contains(record))
            continue;
        wanted.insert(record, list.members.size());
        Member m;
        m.record = record;
        list.members << m;
    }
    QList<qint64> owing;
    for (const Member &m : std::as_const(list.members))
        owing << m.record;
    // Asked only for the records that are still owing, so the ledger query grows with the number
    // of unpaid members rather than with the whole roll.
    const auto last = FeeLedger::lastYearPaid(owing);
    if (!last)
        return std::nullopt;
    // Their names and addresses, and the last year each paid as that
    // person, read in one pass.
    std::mutex filling;
    // Each record writes only its own slot, found through `wanted`, and every write to
    // list.members is made under the `filling` lock.
    const bool read = MemberArchive().forEachBlock(
        [&](int, qint64 first, const char *records, qint64 n) {
            for (qint64 i = 0; i < n; ++i) {
                // Block offsets count from 0 and record numbers from 1, so the record at i in a
                // block that starts at `first` is number first+i+1; for example, first 100 and i 0
                // give record 101.
                const auto at = wanted.constFind(first + i + 1);
                if (at == wanted.cend())
                    continue;
                const char *record = records + i * S::RecordSize;
                const QString name = Blanks::trimmed(S::field(record, S::fCandidato));
                const QString mobile = Blanks::trimmed(S::field(record, S::fCel));
                const QString email = Blanks::trimmed(S::field(record, S::fEmail));
                std::optional<int> lastPaid;
                // Keeps the highest year among this record's last payments whose fiscal code and
                // name match the person now on the card, so a payment made by an earlier holder of
                // the same card number is not counted.
                for (const FeeLedger::LastPaid &l : last->value(first + i + 1))
                    if (CardPayments::sameMember(l.fiscalCode, l.name, S::field(record, S::fCodFisc), name))
                        lastPaid = qMax(lastPaid.value_or(l.year), l.year);
                const std::lock_guard<std::mutex> lock(filling);
                Member &m = list.members[*at];
                m.name = name;
                m.mobile = mobile;
                m.email = email;
                m.lastYearPaid = lastPaid;
            }
            return true;
        },
        2);
    if (!read)
        return std::nullopt;
    QCollator byName{QLocale(QLocale::Italian)};
    // Names are ordered by Italian collation, and equal names fall back to record number so that
    // they keep a fixed order.
    std::sort(list.members.begin(), list.members.end(), [&byName](const Member &a, const Member &b) {
        const int order = byName.compare(a.name, b.name);
        return order != 0 ? order < 0 : a.record < b.record;
    });
    return list;
}

QString summary(const List &list)
{
    const QLocale italian(QLocale::Italian);
    const qint64 owing = list.members.size();
    // For 1 owing member this gives "Manca 1 quota", for 3 "Mancano 3 quote", and for 0 "Mancano 0
    // quote"; " su " and the active count, in its singular or plural form, follow.
    const QString missing = owing == 1 ? QStringLiteral("Manca 1 quota")
                                       : QStringLiteral("Mancano %1 quote").arg(italian.toString(owing));
    return missing + QStringLiteral(" su ") + Formats::count(list.active, QStringLiteral("socio attivo"),
                                                              QStringLiteral("soci attivi"));
}

} // namespace Owing
