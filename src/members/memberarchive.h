#pragma once

#include "base/filestates.h"
#include "base/recordfile.h"
#include "members/schedaanagrafica.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <functional>

// The members archive: Archivio_Anagrafico.pro in the program folder, and each
// member's photo in the folder Anagrafica, named after the record number (the
// 1-based position of the record, which never changes).
class MemberArchive
{
public:
    static const QString FileName;
    static const QString PhotoFolder;
    // Copies of the attached files, named by the cards (File01 to File03).
    static constexpr const char *AttachmentFolder = "Documenti_Allegati";
    // The message of every failure to reach the archive.
    static const QString ErrorText;

    MemberArchive();

    std::optional<qint64> count() const;
    // 0-based index; record number = index + 1.
    std::optional<TSchedaAnagrafica> read(qint64 index) const;
    bool overwrite(qint64 index, const TSchedaAnagrafica &scheda);
    // Overwrites the record only while it still holds `loaded`, the member as
    // the window read it, and its photo file is still as `loadedPhoto` noted
    // it (whatever both hold when `loaded` is null). `written` runs after the
    // record is written, still under its lock: the photo is written there.
    RecordFile::Replaced replace(qint64 index, const TSchedaAnagrafica &scheda, const TSchedaAnagrafica *loaded,
                                 const FileStates &loadedPhoto = {}, const std::function<void()> &written = {});
    // Returns the new member's index.
    std::optional<qint64> append(const TSchedaAnagrafica &scheda);
    // Appends `count` members, `member(i)` giving the i-th, in one locked
    // write, all or none; returns the index of the first. Nothing to append
    // is a failure.
    std::optional<qint64> append(qint64 count, const std::function<TSchedaAnagrafica(qint64 i)> &member);
    // Every record in file order, undecoded, a block at a time.
    bool forEach(const RecordFile::Visitor &visit) const;
    // Every record, undecoded, on `workers` threads side by side.
    bool forEachBlock(const RecordFile::BlockVisitor &visit, int workers) const;

    // The file itself, for what needs its lock across several steps.
    RecordFile &file() { return m_file; }

    // The photo of a record number given as the card shows it (blanks at the
    // ends do not count).
    static QString photoPath(const QString &recordNumber);
    // The member's photo, or the placeholder when it cannot be read.
    static QImage loadPhoto(const QString &recordNumber);
    static bool savePhoto(const QString &recordNumber, const QImage &photo);

    // The files of the program folder that belong to cards the archive at
    // `current` has past the end of the archive at `incoming` (a copy about
    // to take its place, or what an undo leaves): the photos of every card
    // number past that end, and the attached files that only those cards
    // name. Nothing when either cannot be read.
    static std::optional<QStringList> filesPastTheEnd(const QString &incoming, const QString &current);
    // The photos of card numbers past `cards`: no card's, left by a program
    // that cut the archive back, and which a card appended there would take.
    static QStringList photosPast(qint64 cards);
    // Moves those files into Backup/<folder>, each under its own sub-folder,
    // so that no new card takes them over; false when one could not be moved
    // (those moved before it stay moved).
    static bool setAside(const QStringList &files, const QString &folder);

private:
    RecordFile m_file;
};
