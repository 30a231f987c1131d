#include "search/membercolumns.h"

#include "members/memberarchive.h"
#include "search/resultrows.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

using S = TSchedaAnagrafica;

namespace {

// The fields held, in the order they follow the row. The notes end the row
// whole, and are read there.
constexpr std::array<S::FieldId, 10> kColumns = {S::fCandidato, S::fDataNasc, S::fCittadinanza, S::fLuogoNasc,
                                                 S::fCodFisc,   S::fSettore,  S::fLingue,       S::fPatente,
                                                 S::fCel,       S::fRicontatta};

// A write within this many seconds of the scan may leave the time of change
// as it was on a file system that counts time coarsely (two seconds on some
// shared folders), or on a server whose clock runs a little apart.
constexpr qint64 kCoarseSeconds = 3;

// Room for every field at its largest after the longest row.
constexpr qsizetype kLongestEntry = 2 + ResultRowFormat::LongestRow + qsizetype(kColumns.size()) * 256;

int columnOf(S::FieldId id)
{
    const auto it = std::find(kColumns.begin(), kColumns.end(), id);
    return it == kColumns.end() ? -1 : int(it - kColumns.begin());
}

// One worker's share of the scan: entries written back to back in chunks
// that never move.
struct Share
{
    std::vector<std::unique_ptr<char[]>> chunks;
    char *free = nullptr, *end = nullptr;
    std::vector<std::pair<qint64, const char *>> records;

    char *room()
    {
        if (end - free < kLongestEntry) {
            constexpr qsizetype chunk = 1 << 20;
            chunks.emplace_back(new char[chunk]);
            free = chunks.back().get();
            end = free + chunk;
        }
        return free;
    }

    // Row length, row; then each field's length and bytes.
    void add(qint64 index, const char *record)
    {
        char *start = room();
        char *out = ResultRowFormat::write(start + 2, record);
        const auto rowSize = quint16(out - start - 2);
        std::memcpy(start, &rowSize, 2);
        for (S::FieldId id : kColumns) {
            const QByteArrayView bytes = S::storedText(record, id);
            *out++ = char(quint8(qMin<qsizetype>(bytes.size(), 255)));
            std::memcpy(out, bytes.data(), size_t(qMin<qsizetype>(bytes.size(), 255)));
            out += qMin<qsizetype>(bytes.size(), 255);
        }
        free = out;
        records.emplace_back(index, start);
    }
};

std::mutex g_guard;
std::shared_ptr<const MemberColumns> g_held;

} // namespace

bool MemberColumns::Identity::operator==(const Identity &o) const
{
    return device == o.device && inode == o.inode && size == o.size && changedSeconds == o.changedSeconds
        && changedNanoseconds == o.changedNanoseconds;
}

bool MemberColumns::identify(const QString &path, Identity &identity)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    identity.device = quint64(st.st_dev);
    identity.inode = quint64(st.st_ino);
    identity.size = qint64(st.st_size);
    identity.changedSeconds = qint64(st.st_mtim.tv_sec);
    identity.changedNanoseconds = qint64(st.st_mtim.tv_nsec);
    return true;
}

QByteArrayView MemberColumns::row(size_t index) const
{
    const char *entry = m_records[index];
    quint16 size = 0;
    std::memcpy(&size, entry, 2);
    return {entry + 2, size};
}

QByteArrayView MemberColumns::field(size_t index, S::FieldId id) const
{
    const QByteArrayView rowBytes = row(index);
    if (id == S::fNote)
        return rowBytes.sliced(qMin(rowBytes.size(), ResultRowFormat::NotesFrom));
    const int column = columnOf(id);
    Q_ASSERT(column >= 0);
    const char *at = rowBytes.data() + rowBytes.size();
    for (int c = 0; c < column; ++c)
        at += 1 + quint8(*at);
    return {at + 1, quint8(*at)};
}

bool MemberColumns::scan()
{
    Share shares[2];
    const bool ok = MemberArchive().forEachBlock(
        [&](int worker, qint64 first, const char *records, qint64 count) {
            for (qint64 i = 0; i < count; ++i)
                shares[worker].add(first + i, records + i * S::RecordSize);
            return true;
        },
        2);
    // The records from the first on, as far as they go without a gap (a file
    // cut short during the scan ends where it was cut).
    for (Share &share : shares) {
        for (const auto &[index, entry] : share.records) {
            if (size_t(index) >= m_records.size())
                m_records.resize(size_t(index) + 1, nullptr);
            m_records[size_t(index)] = entry;
        }
        for (auto &chunk : share.chunks)
            m_chunks.push_back(std::move(chunk));
    }
    m_records.erase(std::find(m_records.begin(), m_records.end(), nullptr), m_records.end());
    return ok;
}

std::shared_ptr<const MemberColumns> MemberColumns::read(const QString &path)
{
    auto columns = std::make_shared<MemberColumns>();
    // An archive not made yet reads as empty, and is looked for again.
    const bool known = identify(path, columns->m_identity);
    const bool ok = columns->scan();
    Identity after;
    if (!ok)
        return nullptr;
    const bool stillKnown = identify(path, after);

    // The order of the lists, as ResultRowFormat sorts rows.
    ResultRows all;
    for (size_t i = 0; i < columns->m_records.size(); ++i)
        all.appendView(columns->row(i), qint64(i));
    ResultRowFormat::sort(all);
    columns->m_sorted = all.takeEntries();
    columns->m_places.resize(columns->m_sorted.size());
    for (size_t i = 0; i < columns->m_sorted.size(); ++i)
        columns->m_places[size_t(columns->m_sorted[i].index)] = quint32(i);

    // Written to while read, or so lately that a later write could leave the
    // same time of change: good for this search only.
    columns->m_uncertain = !known || !stillKnown || !(after == columns->m_identity)
        || after.changedSeconds + kCoarseSeconds >= QDateTime::currentSecsSinceEpoch();
    return columns;
}

std::shared_ptr<const MemberColumns> MemberColumns::current()
{
    const QString path = MemberArchive().file().path();
    const std::lock_guard<std::mutex> lock(g_guard);
    Identity now;
    if (g_held && !g_held->m_uncertain && identify(path, now) && now == g_held->m_identity)
        return g_held;
    g_held.reset(); // its memory free before the new scan takes its own
    g_held = read(path);
    return g_held;
}

void MemberColumns::forget()
{
    const std::lock_guard<std::mutex> lock(g_guard);
    g_held.reset();
}
