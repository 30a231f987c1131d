#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// What imports leave for the ones after them, in Importazioni.sqlite in the
// program folder: the field a user chose by hand for each column heading,
// and each import's place in the archive, so that the last one can be taken
// back. Every call is one short transaction; SQLite's own locks keep two
// copies of the program on one folder apart.
namespace ImportHistory {

inline constexpr const char *FileName = "Importazioni.sqlite";

// Targets (ImportFields::Target) chosen by hand, by heading as compared
// (ImportFields::comparable).
QHash<QString, int> chosenTargets();
bool rememberTarget(const QString &heading, int target);

// What an import's records were: SHA-256 of the records one after the
// other, the same in every process and on every machine, so that a program
// opened again (or another copy) can still take the import back.
class Digest
{
public:
    Digest();
    void add(QByteArrayView bytes);
    // "sha256:" and the digest in hexadecimal.
    QByteArray result() const;

private:
    QCryptographicHash m_hash;
};

struct Import
{
    qint64 id = 0;
    QDateTime when;
    QString file;       // the spreadsheet's name
    qint64 first = 0;   // index of the first record it appended
    qint64 count = 0;   // records appended
    QByteArray digest;  // of those records, as written
};
// Notes an import; its id, or 0 when it could not be noted. A pending one is
// being written: its cards, and the payments recorded with them, stand only
// once it is completed (see settle()).
qint64 record(const Import &import, bool pending = false);
bool complete(qint64 id);
// The newest import not taken back; `failed` learns whether the database
// could not be read.
std::optional<Import> last(bool *failed = nullptr);
bool forget(qint64 id);
// Every import not taken back, oldest first; `unsettled` learns how many
// were left half done (see settle()). Nothing when the history cannot be read.
std::optional<QList<Import>> standing(qint64 *unsettled = nullptr);

// Finishes what a program that died left half done, judged under the
// archive's write lock: an import being written whose cards are in the
// archive stands; one whose cards are not (the archive cut them back) is
// forgotten and its payments go too; an undo cut short is finished when its
// cards are gone, and forgotten when they are all still there. False when
// the files could not be read or written (then nothing was decided).
bool settle();

// Takes back the last import: its cards leave the archive while they are
// still its last records and none of them was saved since (no other text, no
// photo), judged under the archive's write lock, so that another copy's
// saves count too; the payments it recorded are taken back in the same step
// (see FeeLedger::takeBackImport), all or nothing with the cards. The cards
// are first kept in Backup/ (`keptIn`). Payments given a receipt since the
// import are cancelled rather than removed, and only while there are no more
// of them than `receiptsAccepted` (else Receipted, nothing changed).
struct Undo
{
    enum Kind { Undone, NoImport, NotLast, Changed, Receipted, Failed } kind = Failed;
    Import import;
    QString keptIn;
    qint64 payments = 0;  // payments taken back: removed, or cancelled where they had a receipt
    qint64 cancelled = 0; // of those, cancelled
};
Undo undoLast(qint64 receiptsAccepted = 0);

} // namespace ImportHistory
