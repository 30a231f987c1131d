/*
 * Runs an import the user has asked for, without a window: it judges the rows against the archive,
 * counts the cards and fee payments that would go in, asks through the proceed hook, then writes
 * and turns the outcome into a Result with the text to show. Each stage wraps the caller's
 * progress in its own Watched, so a false answer is remembered as a stop. The fee year is read
 * before anything is written. summary builds the closing text, ending with the offer to save it,
 * and run puts the fee lines just before that offer.
 */
#include "import/importconfirmation.h"

#include "base/formats.h"
#include "fees/feeledger.h"
#include "import/importhistory.h"
#include "members/memberarchive.h"

#include <QLocale>

#include <numeric>

namespace ImportConfirmation {

// Shared by a stop while judging and a stop while writing, since neither leaves anything written.
const QString StoppedText = QStringLiteral("Importazione interrotta: l'archivio è rimasto com'era.");

namespace {

// Italian digit grouping, e.g. 1234 becomes "1.234".
QString number(qint64 n)
{
    return QLocale(QLocale::Italian).toString(n);
}

// The stage's progress, and whether it asked to stop.
struct Watched
{
    Progress progress;
    // Set once the wrapped progress answers false, and never cleared.
    bool stopped = false;

    // The lambda captures this, so the Watched must outlive the stage that uses it. After one
    // false answer every later call answers false too. With no progress given, it answers true
    // until stopped.
    Progress callback()
    {
        return [this](qint64 done, qint64 total) {
            if (progress && !progress(done, total))
                stopped = true;
            return !stopped;
        };
    }
};

QString summary(const SpreadsheetImport::Outcome &done)
{
    using SI = SpreadsheetImport;
    // Every row the import looked at: count 10, notMembers 2 and skipped {3, 1} give read 16 and
    // left 6.
    const qint64 read = done.count + done.notMembers
        + std::accumulate(done.skipped.begin(), done.skipped.end(), qint64(0));
    const qint64 left = read - done.count;
    // Card numbers are shown 1-based: first 41 and count 3 read "da 42 a 44".
    QString text = done.count == 0 ? QStringLiteral("Nessun socio è stato aggiunto all'archivio.")
        : done.count == 1          ? QStringLiteral("È stato importato in archivio 1 socio (scheda %1).").arg(done.first + 1)
                                   : QStringLiteral("Sono stati importati in archivio %1 soci (schede da %2 a %3).")
              .arg(number(done.count))
              .arg(done.first + 1)
              .arg(done.first + done.count);
    if (left > 0) {
        QStringList why;
        // Only problems with a nonzero count are listed, in the order of SI::Problems.
        for (int p = 0; p < SI::ProblemCount; ++p)
            if (done.skipped[size_t(p)])
                why << QStringLiteral("%1 %2").arg(number(done.skipped[size_t(p)]), SI::problemText(SI::Problems[p]));
        // A single non-member gets its own singular wording instead of the problem text.
        if (done.notMembers)
            why << QStringLiteral("%1 %2").arg(number(done.notMembers), done.notMembers == 1
                                                                             ? QStringLiteral("che non è un socio")
                                                                             : SI::problemText(SI::NotMember));
        // "\n\r\n\r" separates paragraphs; run finds the last one to place the fee lines.
        text += QStringLiteral("\n\r\n\rRighe non importate: %1 (%2).").arg(number(left), why.join(QStringLiteral(", ")));
    }
    // Set when the import could not be noted in the history file.
    if (!done.undoable)
        text += QStringLiteral("\n\r\n\rAttenzione: non è stato possibile registrare l'importazione nel file %1, "
                               "quindi non potrà essere annullata.")
                    .arg(QString::fromLatin1(ImportHistory::FileName));
    // This must stay the last paragraph, because run inserts before the last separator.
    return text + QStringLiteral("\n\r\n\rSi vuole salvare il riepilogo dell'importazione in un file di testo?");
}

} // namespace

Result run(SpreadsheetImport &import, quint8 accepted, const QDate &today, const Hooks &hooks)
{
    Result result;
    // Taken now: the rows and their columns are put away once written.
    const std::optional<int> feeYear = hooks.recordFees ? import.feeYear() : std::nullopt;
    bool judged = false;
    {
        // The stage's progress is made here and dropped at the end of the block.
        Watched judging{hooks.progress ? hooks.progress(Stage::Judging) : Progress()};
        judged = import.judge(today, judging.callback());
        // Checked before judged, so a stop reports StoppedJudging even if judge also returned
        // false.
        if (judging.stopped) {
            result.kind = Result::StoppedJudging;
            result.message = StoppedText;
            return result;
        }
    }
    if (!judged) {
        // The message is left empty.
        result.kind = Result::Unreadable;
        return result;
    }
    const qint64 count = import.keptCount(accepted);
    // Members already in the archive whose payment the sheet brings.
    const qint64 archivedPayers = feeYear ? import.archivedPayers(accepted, *feeYear).value_or(0) : 0;
    // Proceeds with zero new cards when payments for members already in the archive would still be
    // recorded.
    if (count == 0 && archivedPayers == 0) {
        result.kind = Result::NothingToImport;
        result.message = QStringLiteral("Attenzione: con le scelte fatte nessuna riga del file può essere importata.");
        return result;
    }
    const QString going = count == 0 ? QStringLiteral("Nessun socio sarà aggiunto all'archivio")
                        : count == 1 ? QStringLiteral("Sarà importato in archivio 1 socio")
                                     : QStringLiteral("Saranno importati in archivio %1 soci").arg(number(count));
    // Asked only when cards are going in, because the payments come with them.
    const qint64 keptPayers = feeYear && count > 0 ? import.keptPayers(accepted) : 0;
    const QString withThem = keptPayers == 0 ? QString()
        : keptPayers == 1 ? QStringLiteral(" Con loro sarà registrato 1 versamento della quota %1, senza ricevuta.")
                                .arg(*feeYear)
                          : QStringLiteral(" Con loro saranno registrati %1 versamenti della quota %2, senza ricevuta.")
                                .arg(number(keptPayers))
                                .arg(*feeYear);
    const QString alsoPaid = archivedPayers == 0 ? QString()
        : archivedPayers == 1
            ? QStringLiteral("\n\r\n\rSarà registrato anche il versamento della quota %1 di 1 socio già in archivio "
                             "(stesso codice fiscale), se non l'ha già versata.")
                  .arg(*feeYear)
            : QStringLiteral("\n\r\n\rSaranno registrati anche i versamenti della quota %1 di %2 soci già in archivio "
                             "(stesso codice fiscale), per chi non l'ha già versata.")
                  .arg(*feeYear)
                  .arg(number(archivedPayers));
    const QString from = import.rowCount() == 1 ? QStringLiteral("dall'unica riga del file")
                                                : QStringLiteral("dalle %1 righe del file").arg(number(import.rowCount()));
    // With no proceed hook the import goes ahead unasked. A refusal leaves the message empty.
    if (hooks.proceed
        && !hooks.proceed(going + QStringLiteral(", ") + from + u'.' + withThem + alsoPaid
                          + QStringLiteral("\n\r\n\rSi vuole procedere con l'importazione?"))) {
        result.kind = Result::Declined;
        return result;
    }
    {
        Watched writing{hooks.progress ? hooks.progress(Stage::Writing) : Progress()};
        std::optional<SpreadsheetImport::FeePayments> fees;
        if (feeYear)
            fees = SpreadsheetImport::FeePayments{*feeYear, hooks.feesPaid.isValid() ? qMin(hooks.feesPaid, today) : today};
        // The stage's progress is dropped when this block ends, before the outcome is read.
        result.outcome = import.importInto(accepted, writing.callback(), fees);
    }
    switch (result.outcome.kind) {
    case SpreadsheetImport::Outcome::Stopped:
        result.kind = Result::StoppedWriting;
        result.message = StoppedText;
        break;
    // Without a fee year the message stays empty.
    case SpreadsheetImport::Outcome::Failed:
        result.kind = Result::Unreadable;
        if (feeYear)
            result.message = QStringLiteral("Attenzione: non è stato possibile scrivere l'archivio dei soci o registrare i "
                                            "versamenti nel file %1, quindi nessun socio è stato importato.\n\r\n\r"
                                            "Accertarsi che il disco non sia pieno e di possedere i privilegi di "
                                            "scrittura nella cartella di installazione del programma.")
                                 .arg(QString::fromLatin1(FeeLedger::FileName));
        break;
    case SpreadsheetImport::Outcome::NoRows:
        // The rows judged importable earlier were all gone by the time of writing.
        result.kind = Result::ArchiveChanged;
        result.message = QStringLiteral("Attenzione: nel frattempo l'archivio è cambiato e nessuna riga del file può "
                                        "più essere importata.");
        break;
    case SpreadsheetImport::Outcome::Imported: {
        result.kind = Result::Imported;
        QString fees;
        if (feeYear) {
            // Includes the payments of members already in the archive, counted separately in
            // archived.
            result.feesRecorded = result.outcome.payments;
            const qint64 archived = result.outcome.archivedPayments;
            fees = QStringLiteral("\n\r\n\rVersamenti della quota %1 registrati: %2%3, senza ricevuta (si può "
                                  "stampare dalla finestra delle quote del socio).")
                       .arg(*feeYear)
                       .arg(number(result.outcome.payments),
                            archived == 0 ? QString()
                            : archived == 1 ? QStringLiteral(", di cui 1 di un socio già in archivio")
                                            : QStringLiteral(", di cui %1 di soci già in archivio").arg(number(archived)));
            const qint64 undated = result.outcome.undatedPayments;
            if (undated > 0)
                fees += undated == 1
                    ? QStringLiteral(" 1 versamento, senza una data valida nel foglio, è stato datato %1.")
                          .arg(Formats::shortDate(qMin(hooks.feesPaid.isValid() ? hooks.feesPaid : today, today)))
                    : QStringLiteral(" %1 versamenti, senza una data valida nel foglio, sono stati datati %2.")
                          .arg(number(undated), Formats::shortDate(qMin(hooks.feesPaid.isValid() ? hooks.feesPaid : today, today)));
        }
        result.message = summary(result.outcome);
        // Before the offer to save the summary.
        result.message.insert(result.message.lastIndexOf(QStringLiteral("\n\r\n\r")), fees);
        break;
    }
    }
    return result;
}

} // namespace ImportConfirmation
