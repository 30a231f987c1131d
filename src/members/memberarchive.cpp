/*
 * Wraps the member archive, a file of fixed-size records in the program folder, together with the
 * photo files beside it, one JPEG per card named by its one-based number. Each MemberArchive opens
 * its own RecordFile on the archive path and converts between TSchedaAnagrafica and raw bytes on
 * every read and write. replace can make an overwrite depend on the stored record and the card's
 * photo being as they were when loaded. The static helpers find photos and attachments belonging
 * to cards beyond the end of an incoming archive, and move such files into a backup folder.
 */
#include "members/memberarchive.h"

#include "base/backups.h"
#include "base/blanks.h"
#include "base/imagefiles.h"
#include "base/programfolder.h"
#include "members/placeholderphoto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

const QString MemberArchive::FileName = QStringLiteral("Archivio_Anagrafico.pro");
const QString MemberArchive::PhotoFolder = QStringLiteral("Anagrafica");
const QString MemberArchive::ErrorText = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

MemberArchive::MemberArchive()
    : m_file(ProgramFolder::file(FileName), TSchedaAnagrafica::RecordSize)
{
}

std::optional<qint64> MemberArchive::count() const
{
    return m_file.count();
}

// The index is zero-based; a failed read yields no record.
std::optional<TSchedaAnagrafica> MemberArchive::read(qint64 index) const
{
    const auto bytes = m_file.read(index);
    if (!bytes)
        return std::nullopt;
    return TSchedaAnagrafica::fromBytes(bytes->constData());
}

bool MemberArchive::overwrite(qint64 index, const TSchedaAnagrafica &scheda)
{
    return m_file.overwrite(index, scheda.toBytes());
}

RecordFile::Replaced MemberArchive::replace(qint64 index, const TSchedaAnagrafica &scheda,
                                            const TSchedaAnagrafica *loaded, const FileStates &loadedPhoto,
                                            const std::function<void()> &written)
{
    // With no loaded record the replace is unconditional.
    if (!loaded)
        return m_file.replace(index, scheda.toBytes(), {}, written);
    // Compared as both would be written: unused bytes and blanks do not count.
    const QByteArray expected = loaded->toBytes();
    return m_file.replace(
        index, scheda.toBytes(),
        [&](const QByteArray &stored) {
            // Besides the record comparison, the replace also needs the photo file to be unchanged
            // since its state was noted.
            return TSchedaAnagrafica::fromBytes(stored.constData()).toBytes() == expected && loadedPhoto.unchanged();
        },
        written);
}

std::optional<qint64> MemberArchive::append(const TSchedaAnagrafica &scheda)
{
    return m_file.append(scheda.toBytes());
}

std::optional<qint64> MemberArchive::append(qint64 count, const std::function<TSchedaAnagrafica(qint64 i)> &member)
{
    return m_file.append(count, [&](qint64 i) { return member(i).toBytes(); });
}

bool MemberArchive::forEach(const RecordFile::Visitor &visit) const
{
    return m_file.forEach(visit);
}

bool MemberArchive::forEachBlock(const RecordFile::BlockVisitor &visit, int workers) const
{
    return m_file.forEachBlock(visit, workers);
}

// For example, the record number " 12 " is trimmed and gives Scheda_Anagrafica_12.jpg inside the
// Anagrafica folder, joined with the platform separator.
QString MemberArchive::photoPath(const QString &recordNumber)
{
    return ProgramFolder::path() + PhotoFolder + QDir::separator() + QStringLiteral("Scheda_Anagrafica_")
        + Blanks::trimmed(recordNumber) + QStringLiteral(".jpg");
}

// Creates the photo folder if needed; a missing or unreadable file gives the placeholder instead
// of a null image.
QImage MemberArchive::loadPhoto(const QString &recordNumber)
{
    ProgramFolder::ensureFolder(PhotoFolder);
    const QImage photo = ImageFiles::read(photoPath(recordNumber));
    return photo.isNull() ? placeholderPhoto() : photo;
}

bool MemberArchive::savePhoto(const QString &recordNumber, const QImage &photo)
{
    ProgramFolder::ensureFolder(PhotoFolder);
    // A null image is stored as the placeholder.
    return ImageFiles::writeJpeg(photoPath(recordNumber), photo.isNull() ? placeholderPhoto() : photo);
}

namespace {

// The attached files the cards of an archive name, from card `first` (an index) on.
std::optional<QSet<QString>> attachmentsNamed(const QString &path, qint64 first)
{
    QSet<QString> names;
    // Every record is visited and those before first are skipped; the visitor returns true to keep
    // going, and a failed read yields no set at all.
    const bool read = RecordFile(path, TSchedaAnagrafica::RecordSize).forEach([&](qint64 index, const char *record) {
        if (index >= first)
            for (auto field : {TSchedaAnagrafica::fFile01, TSchedaAnagrafica::fFile02, TSchedaAnagrafica::fFile03})
                if (const QString name = Blanks::trimmed(TSchedaAnagrafica::field(record, field)); !name.isEmpty())
                    names.insert(name);
        return true;
    });
    return read ? std::optional(names) : std::nullopt;
}

} // namespace

// Lists, sorted, the files that would lose their card if incoming replaced current. These are
// photos numbered above incoming's card count, and attachments named by current's cards from that
// count on that no card in incoming names and that exist in the attachment folder. For an incoming
// file of 3 whole records, end is 3: photos 4 and up are listed, and current's cards from index 3
// are scanned. It returns nothing if incoming is not a file or either archive cannot be read.
std::optional<QStringList> MemberArchive::filesPastTheEnd(const QString &incoming, const QString &current)
{
    if (!QFileInfo(incoming).isFile())
        return std::nullopt;
    const qint64 end = QFileInfo(incoming).size() / TSchedaAnagrafica::RecordSize;
    QStringList files = photosPast(end);
    if (QFileInfo(current).isFile()) {
        const auto gone = attachmentsNamed(current, end);
        // incoming is only scanned when some attachment might be dropped; otherwise an empty kept
        // set stands in for it.
        const auto kept = gone && !gone->isEmpty() ? attachmentsNamed(incoming, 0) : std::optional<QSet<QString>>(QSet<QString>());
        if (!gone || !kept)
            return std::nullopt;
        for (const QString &name : *gone)
            if (!kept->contains(name) && ProgramFolder::portableFileName(name)
                && QFileInfo(ProgramFolder::file(QString::fromLatin1(AttachmentFolder) + u'/' + name)).isFile())
                files << ProgramFolder::file(QString::fromLatin1(AttachmentFolder) + u'/' + name);
    }
    files.sort();
    return files;
}

QStringList MemberArchive::photosPast(qint64 cards)
{
    QStringList files;
    // Matched case-insensitively; at most 18 digits keeps the number within toLongLong's range.
    // Photo numbers are one-based, so cards = 3 lists 4 and up but not 3.
    static const QRegularExpression photo(QStringLiteral("^Scheda_Anagrafica_(\\d{1,18})\\.jpg$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QDir photos(ProgramFolder::path() + PhotoFolder);
    for (const QString &name : photos.entryList(QDir::Files))
        if (const auto m = photo.match(name); m.hasMatch() && m.captured(1).toLongLong() > cards)
            files << photos.filePath(name);
    return files;
}

// Moves each file into the backup folder under folder and the name of its own parent folder,
// keeping its file name. It stops with false at the first folder or rename that fails, leaving
// files already moved where they went.
bool MemberArchive::setAside(const QStringList &files, const QString &folder)
{
    const QString root = QString::fromLatin1(Backups::FolderName) + u'/' + folder;
    for (const QString &file : files) {
        const QString sub = QFileInfo(QFileInfo(file).path()).fileName();
        if (!ProgramFolder::ensureFolder(root + u'/' + sub)
            || !QFile::rename(file, ProgramFolder::file(root + u'/' + sub + u'/' + QFileInfo(file).fileName())))
            return false;
    }
    return true;
}
