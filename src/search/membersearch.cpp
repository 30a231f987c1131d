#include "search/membersearch.h"

#include "base/blanks.h"
#include "base/fixedtext.h"
#include "search/membercolumns.h"

#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <vector>

using S = TSchedaAnagrafica;

namespace MemberSearch {

int activeFilters(const SearchFilters &filters)
{
    return int(std::count_if(filters.begin(), filters.end(), [](const QString &f) { return !Blanks::isBlank(f); }));
}

namespace {

// Each byte's character as a filter without regard to case meets it: bytes
// whose characters fold to the same one share a class (a and A, è and È).
struct Folding
{
    std::array<unsigned char, 256> classOf{};
    std::vector<char16_t> folded; // the folded character of each class

    Folding()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const char16_t f = FixedText::fromWindows1252(&byte, 1).at(0).toCaseFolded().unicode();
            auto it = std::find(folded.begin(), folded.end(), f);
            if (it == folded.end())
                it = folded.insert(folded.end(), f);
            classOf[size_t(b)] = static_cast<unsigned char>(it - folded.begin());
        }
    }

    // The filter as classes; nothing when one of its characters folds to
    // none that the archive can hold, so that no field contains it.
    std::optional<QByteArray> classes(const QString &filter) const
    {
        QByteArray out;
        for (const QChar c : filter) {
            const auto it = std::find(folded.begin(), folded.end(), c.toCaseFolded().unicode());
            if (it == folded.end())
                return std::nullopt;
            out.append(char(it - folded.begin()));
        }
        return out;
    }

    bool contains(QByteArrayView field, const QByteArray &needle) const
    {
        const qsizetype last = field.size() - needle.size();
        const auto first = static_cast<unsigned char>(needle.at(0));
        for (qsizetype at = 0; at <= last; ++at) {
            if (classOf[static_cast<unsigned char>(field[at])] != first)
                continue;
            qsizetype k = 1;
            while (k < needle.size()
                   && classOf[static_cast<unsigned char>(field[at + k])] == static_cast<unsigned char>(needle[k]))
                ++k;
            if (k == needle.size())
                return true;
        }
        return false;
    }
};

const Folding &folding()
{
    static const Folding table;
    return table;
}

// The rows of the members that pass `listed`, in the order of the lists, from
// the archive as it is now; every row when there is no test. Two workers test
// half of the members each, in the order they lie in memory; the rows that
// passed are then taken in the order of the lists.
using Test = std::function<bool(const MemberColumns &, size_t index)>;
std::optional<ResultRows> collect(const Test &listed)
{
    const std::shared_ptr<const MemberColumns> columns = MemberColumns::current();
    if (!columns)
        return std::nullopt;
    const std::vector<ResultRows::Entry> &all = columns->sorted();
    if (!listed)
        return ResultRows(all, columns);
    std::vector<unsigned char> passed(all.size(), 0); // by place in the list
    const auto test = [&](size_t from, size_t to) {
        for (size_t index = from; index < to; ++index)
            if (listed(*columns, index))
                passed[columns->place(index)] = 1;
    };
    const size_t half = all.size() / 2;
    std::thread helper(test, half, all.size());
    test(0, half);
    helper.join();
    std::vector<ResultRows::Entry> found;
    for (size_t place = 0; place < all.size(); ++place)
        if (passed[place])
            found.push_back(all[place]);
    return ResultRows(std::move(found), columns);
}

} // namespace

std::optional<ResultRows> find(const SearchFilters &filters)
{
    // Only the active filters are tested, each against its own field, as
    // typed and without regard to case.
    std::vector<std::pair<S::FieldId, QByteArray>> active;
    for (size_t i = 0; i < filters.size(); ++i) {
        if (Blanks::isBlank(filters[i]))
            continue;
        const auto needle = folding().classes(filters[i].toLower());
        if (!needle)
            return MemberColumns::current() ? std::optional<ResultRows>(ResultRows()) : std::nullopt;
        active.emplace_back(SearchFields[i], *needle);
    }
    if (active.empty())
        return collect({});
    const Folding &fold = folding();
    return collect([&](const MemberColumns &columns, size_t index) {
        for (const auto &[field, needle] : active)
            if (!fold.contains(columns.field(index, field), needle))
                return false;
        return true;
    });
}

ResultRows toRecontact()
{
    static const QByteArray no = FixedText::toWindows1252(S::RicontattaNo);
    auto rows = collect([](const MemberColumns &columns, size_t index) {
        return columns.field(index, S::fRicontatta) != no;
    });
    return rows ? std::move(*rows) : ResultRows();
}

} // namespace MemberSearch
