/*
 * Collects, as Italian sentences for the user, what does not agree between the program's files. It
 * checks in turn the member archive, the payments with no member, the import history, photos past
 * the last card, database journals and the backup folder's partial and in-use files. Two
 * conditions end the check with a single line: an archive journal left behind, and an archive that
 * cannot be counted. After that, each check only appends lines and never stops the ones that
 * follow. The only lock it takes, on a backup file, is released as soon as it is obtained.
 */
#include "app/datacheck.h"

#include "base/backups.h"
#include "base/filelock.h"
#include "base/formats.h"
#include "base/programfolder.h"
#include "fees/cardpayments.h"
#include "import/importhistory.h"
#include "members/memberarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace DataCheck {

namespace {

QString number(qint64 n)
{
    // The Italian locale groups thousands with a dot, so 12345 reads "12.345".
    return QLocale(QLocale::Italian).toString(n);
}

// The first few names, and how many more.
QString someOf(QStringList names)
{
    // With seven names, five are joined and " e altri 2" is added. Five or fewer are joined with
    // no suffix, and an empty list gives an empty string. The list is taken by value, so cutting
    // it does not touch the caller's copy.
    constexpr int Shown = 5;
    const qsizetype more = names.size() - Shown;
    if (more > 0)
        names = names.mid(0, Shown);
    return names.join(QStringLiteral(", ")) + (more > 0 ? QStringLiteral(" e altri %1").arg(number(more)) : QString());
}

} // namespace

QStringList run()
{
    QStringList found;
    // Reading the archive would settle an interrupted import: said, and the
    // rest left for after.
    if (const QString journal = MemberArchive().file().journalPath(); QFileInfo::exists(journal))
        return {QStringLiteral("L'archivio ha un'importazione interrotta (file %1): alla prossima apertura "
                               "dell'archivio le schede scritte a metà saranno tolte. Aprire l'archivio dei soci e poi "
                               "ripetere la verifica.")
                    .arg(QFileInfo(journal).fileName())};
    // An empty optional means the archive could not be read. The check stops there, because the
    // import and photo checks below are measured against this card count.
    const auto cards = MemberArchive().count();
    if (!cards)
        return {QStringLiteral("L'archivio dei soci non può essere letto, quindi non è stato possibile verificare i dati: "
                               "accertarsi di avere i privilegi necessari sulla cartella del programma.")};

    // No value means the payments file could not be read; an empty list means every payment
    // belongs to a card. The count picks the singular or plural sentence.
    if (const auto stray = CardPayments::withoutMember(); !stray)
        found << QStringLiteral("Il file delle quote (Quote.sqlite) non può essere letto: ripristinarne una copia dalla "
                                "finestra delle copie di sicurezza.");
    else if (!stray->isEmpty())
        found << QStringLiteral("%1 di un numero di scheda che oggi è di un'altra persona o non esiste: non sono contati "
                                "per nessuno. Da Quote, Quote mancanti, \"Senza socio...\" si possono assegnare al socio "
                                "giusto o annullare.")
                     .arg(stray->size() == 1 ? QStringLiteral("1 versamento delle quote è")
                                             : QStringLiteral("%1 versamenti delle quote sono").arg(number(stray->size())));

    qint64 unsettled = 0;
    // standing fills unsettled through the pointer, and unsettled is read only when the history
    // was read.
    if (const auto imports = ImportHistory::standing(&unsettled); !imports) {
        found << QStringLiteral("Il file delle importazioni (%1) non può essere letto: le importazioni non possono essere "
                                "annullate.")
                     .arg(QString::fromLatin1(ImportHistory::FileName));
    } else {
        // An import covers the zero-based cards first to first + count - 1. For example, first 90
        // and count 20 on a 100-card archive gives 110 > 100, and the message shows cards 91 to
        // 110.
        for (const ImportHistory::Import &i : *imports)
            if (i.first + i.count > *cards)
                found << QStringLiteral("L'importazione del %1 dal file %2 (schede da %3 a %4) va oltre la fine "
                                        "dell'archivio, che ha %5: l'archivio è stato ripristinato da una copia più "
                                        "vecchia. Non può più essere annullata; non occorre fare altro.")
                             .arg(Formats::shortDate(i.when.date()), i.file)
                             .arg(i.first + 1)
                             .arg(i.first + i.count)
                             .arg(Formats::count(*cards, QStringLiteral("scheda"), QStringLiteral("schede")));
        // The second argument is an Italian ending, "a" for one and "e" for several. It is used
        // three times, so the whole sentence agrees with the count.
        if (unsettled)
            found << QStringLiteral("%1 rimast%2 a metà perché il programma si è chiuso durante il lavoro: aprendo la "
                                    "finestra di importazione sarà completat%2 o tolt%2 del tutto, con i suoi versamenti.")
                         .arg(unsettled == 1 ? QStringLiteral("Un'importazione (o il suo annullamento) è")
                                             : QStringLiteral("%1 importazioni (o loro annullamenti) sono").arg(unsettled),
                              unsettled == 1 ? QStringLiteral("a") : QStringLiteral("e"));
    }

    // Only the file names reach the message, and at most five of them through someOf; the count
    // covers them all.
    if (const QStringList stale = MemberArchive::photosPast(*cards); !stale.isEmpty()) {
        QStringList names;
        for (const QString &path : stale)
            names << QFileInfo(path).fileName();
        found << QStringLiteral("%1 della cartella %2 di schede che non esistono (%3): una nuova scheda con quel numero "
                                "la prenderebbe. Spostarle in un'altra cartella, o ripristinare l'archivio che contiene "
                                "quelle schede.")
                     .arg(stale.size() == 1 ? QStringLiteral("1 foto è") : QStringLiteral("%1 foto sono").arg(stale.size()),
                          MemberArchive::PhotoFolder, someOf(names));
    }

    // The journal of each of these two databases is its name followed by "-journal", looked up in
    // the program folder. Only its existence is tested.
    for (const char *database : {"Quote.sqlite", ImportHistory::FileName})
        if (const QString journal = QString::fromLatin1(database) + QStringLiteral("-journal");
            QFileInfo::exists(ProgramFolder::file(journal)))
            found << QStringLiteral("Il file %1 ha un registro di una modifica interrotta (%2): sarà annullata alla "
                                    "prossima apertura del file. Se il messaggio resta, chiudere le altre copie del "
                                    "programma e riaprire il programma.")
                         .arg(QString::fromLatin1(database), journal);

    // A copy under way holds its file locked; one nobody holds was left.
    const auto held = [](const QString &path) {
        // A file that cannot be opened for reading and writing counts as not held. One that opens
        // but refuses an exclusive lock is held. A lock that succeeds is released at once.
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        if (!FileLock::tryLock(file, FileLock::Exclusive))
            return true;
        FileLock::unlock(file);
        return false;
    };
    const QDir backups(Backups::folder());
    QStringList halfMade;
    // Partial copies that nobody holds are the leftovers. They are listed without the ".parziale"
    // suffix, which chopped removes by its length.
    for (const QString &name : backups.entryList({QStringLiteral("*.parziale")}, QDir::Files))
        if (!held(backups.filePath(name)))
            halfMade << name.chopped(int(qstrlen(".parziale")));
    if (!halfMade.isEmpty())
        found << QStringLiteral("Copie del giorno rimaste a metà nella cartella Backup (%1): saranno completate alla "
                                "prossima modifica del file; non cancellarle.")
                     .arg(someOf(halfMade));
    QStringList inUse;
    // In-use markers are the opposite case: only those that someone holds are reported.
    for (const QString &name : backups.entryList({QStringLiteral("*.inuso")}, QDir::Files))
        if (held(backups.filePath(name)))
            inUse << name.chopped(int(qstrlen(".inuso")));
    if (!inUse.isEmpty())
        found << QStringLiteral("Aperti in un'altra copia del programma (o in una finestra di questa): %1. Non possono "
                                "essere ripristinati finché non vengono chiusi.")
                     .arg(someOf(inUse));
    return found;
}

} // namespace DataCheck
