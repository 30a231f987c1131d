#pragma once

#include "members/schedaanagrafica.h"
#include "search/resultrows.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

// What the searches look through, held in memory between them: for every
// member of the archive, the row the result lists show and the fields the
// filters test, as the archive stores them, and the order in which the lists
// sort the rows. It comes from one scan of the archive and serves again only
// while the archive is still the file that was read: the same file, of the
// same size, last changed at the same time, and that time old enough that no
// later write could bear it too. An archive changed since, by this copy of
// the program or another, by an import or by a restore, is read again.
// Nothing of it is written to disk.
class MemberColumns
{
public:
    // The archive as it is now; nothing when it cannot be read.
    static std::shared_ptr<const MemberColumns> current();
    // Lets go of what was read, as at start-up.
    static void forget();

    size_t count() const { return m_records.size(); }
    // The member's row in the result lists, in Windows-1252.
    QByteArrayView row(size_t index) const;
    // A field the filters test (or the call-back field) as stored, without
    // blanks at its ends.
    QByteArrayView field(size_t index, TSchedaAnagrafica::FieldId id) const;
    // Every member's row, in the order of the lists.
    const std::vector<ResultRows::Entry> &sorted() const { return m_sorted; }
    // Where each member's row stands in that order.
    size_t place(size_t index) const { return m_places[index]; }

    // Whether the archive was changed by a write too close to the scan for
    // its time of change to tell: then it is read again at the next search.
    bool uncertain() const { return m_uncertain; }

private:
    struct Identity
    {
        quint64 device = 0, inode = 0;
        qint64 size = -1, changedSeconds = 0, changedNanoseconds = 0;
        bool operator==(const Identity &o) const;
    };
    static bool identify(const QString &path, Identity &identity);
    static std::shared_ptr<const MemberColumns> read(const QString &path);
    // Reads every record's row and fields; whether the archive could be read.
    bool scan();

    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::vector<const char *> m_records; // each record's row and fields, in its chunk
    std::vector<ResultRows::Entry> m_sorted;
    std::vector<quint32> m_places;
    Identity m_identity;
    bool m_uncertain = false;
};
