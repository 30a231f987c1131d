#pragma once

#include "members/schedaanagrafica.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// One row of the search window and of the members-to-recontact summary: a
// line per member in fixed columns, and the record it came from.
struct ResultRow
{
    QString text;
    qint64 index; // 0-based record index in the archive
};

class ResultRows;
namespace ResultRowFormat {
void sort(ResultRows &rows);
} // namespace ResultRowFormat

// The rows of a result list. A search may list every member of a large
// archive, so the texts are kept as the archive stores them, one byte a
// character (Windows-1252), back to back in one buffer; a row's text is
// decoded when it is shown, printed or looked through by the quick find.
class ResultRows
{
public:
    class const_iterator
    {
    public:
        const_iterator(const ResultRows *rows, size_t row) : m_rows(rows), m_row(row) {}
        ResultRow operator*() const { return m_rows->at(m_row); }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_row == other.m_row; }
        bool operator!=(const const_iterator &other) const { return m_row != other.m_row; }

    private:
        const ResultRows *m_rows;
        size_t m_row;
    };

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    QString text(size_t row) const;
    // The row's text as stored, one byte a character in Windows-1252.
    QByteArrayView bytes(size_t row) const { return {m_entries[row].text, m_entries[row].size}; }
    qint64 index(size_t row) const { return m_entries[row].index; }
    ResultRow at(size_t row) const { return {text(row), index(row)}; }
    ResultRow operator[](size_t row) const { return at(row); }
    ResultRow back() const { return at(size() - 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(const ResultRow &row);
    // A row whose text lies elsewhere, in memory that `holdOn` keeps alive
    // for as long as these rows live.
    void appendView(QByteArrayView text, qint64 index) { m_entries.push_back({text.data(), text.size(), index}); }
    void holdOn(std::shared_ptr<const void> owner) { m_held.push_back(std::move(owner)); }

    struct Entry
    {
        const char *text;
        qint64 size;
        qint64 index;
    };
    // Rows whose texts lie in memory that `owner` keeps alive.
    ResultRows(std::vector<Entry> views, std::shared_ptr<const void> owner)
        : m_entries(std::move(views))
    {
        m_held.push_back(std::move(owner));
    }
    ResultRows() = default;
    // The rows given up, the list left empty.
    std::vector<Entry> takeEntries() { return std::move(m_entries); }

private:
    friend void ResultRowFormat::sort(ResultRows &rows);

    // Room for `size` more bytes of text at the end of the last chunk.
    char *room(qsizetype size);

    // The texts, in chunks that never move once written.
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char *m_chunkStart = nullptr;
    char *m_free = nullptr;
    char *m_end = nullptr;
    std::vector<Entry> m_entries;
    std::vector<std::shared_ptr<const void>> m_held;
};

namespace ResultRowFormat {

// Name to 30 characters, "  C.F. " and fiscal code to 16, "  Cel. " and mobile
// to 16, "  Qualifica: " and role to 24, "  Note: " and the whole notes; each
// field trimmed first, then padded with blanks or cut.
QString build(const char *record);
// The longest row, and the row of `record` written at `out` in Windows-1252;
// returns the end of what it wrote.
// Where the notes begin in a row: they end it, whole.
inline constexpr qsizetype NotesFrom = 30 + 7 + 16 + 7 + 16 + 13 + 24 + 8;
inline constexpr qsizetype LongestRow = NotesFrom + 250;
char *write(char *out, const char *record);

// Sorted by text, letters a-z compared as A-Z and everything else by code;
// rows that compare equal keep the order of their records. Each half of the
// list is sorted on a thread of its own, then the two are merged.
void sort(ResultRows &rows);

} // namespace ResultRowFormat
