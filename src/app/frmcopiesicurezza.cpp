/*
 * Runs the backups dialog: it lists the copies Backups::restorable reports, runs DataCheck on
 * request and restores the chosen copy. The rows of lstCopie and m_copies are kept in the same
 * order, so a row index selects the copy; fillList rebuilds both on every show and after each
 * successful restore. A restore first asks for confirmation, with a description from contents().
 * It then picks a preparation step for the fees ledger or the member archive, calls
 * Backups::restore and turns the result into a message. For the archive, the files of cards the
 * copy lacks are then moved into a new folder named by the current time.
 */
#include "app/frmcopiesicurezza.h"

#include "app/datacheck.h"

#include "base/clock.h"
#include "base/formats.h"
#include "base/programfolder.h"
#include "fees/feeledger.h"
#include "help/frmguida.h"
#include "members/memberarchive.h"
#include "ui/accessibility.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The day in the copy's name, and its time: the one in the name, or when a
// day's copy was written. A copy named by its time (the file a restore
// replaced, or a day's copy whose before-state was lost) is the file as it
// was at that moment.
QString whenTaken(const Backups::Copy &copy)
{
    const QString day = Formats::shortDate(copy.date);
    // A valid time means the copy's name carried one, so that time is shown and marked as a
    // snapshot of that moment. Otherwise the file's modification time stands in for it.
    if (copy.time.isValid())
        return QStringLiteral("%1 alle %2 (copia di quel momento)").arg(day, copy.time.toString(QStringLiteral("HH:mm:ss")));
    return QStringLiteral("%1 alle %2").arg(day, copy.modified.time().toString(QStringLiteral("HH:mm:ss")));
}

// What a copy holds beside the file it would replace, where its date and
// size say too little: the cards of the archive, the payments and the
// year's last receipt of the fees ledger.
QString contents(const Backups::Copy &copy)
{
    // The file of the same name in the program folder: the one the copy would replace.
    const QString current = ProgramFolder::file(copy.fileName);
    QString said;
    if (copy.fileName == MemberArchive::FileName) {
        // Cards are counted from the file size divided by the record size; integer division drops
        // any partial record at the end.
        const auto cards = [](const QString &path) {
            return Formats::count(QFileInfo(path).size() / TSchedaAnagrafica::RecordSize, QStringLiteral("scheda"),
                                  QStringLiteral("schede"));
        };
        said = QStringLiteral("La copia contiene %1; l'archivio attuale %2.")
                   .arg(cards(copy.path), QFileInfo::exists(current) ? QStringLiteral("ne contiene ") + cards(current)
                                                                      : QStringLiteral("non c'è"));
        // Added only when the copy is smaller than the current archive. A missing current file has
        // size 0, so nothing is added then.
        if (QFileInfo(copy.path).size() < QFileInfo(current).size())
            said += QStringLiteral(" I versamenti delle schede che non sono nella copia restano registrati, ma non "
                                   "sono contati finché non si assegnano a un socio (Quote mancanti, Senza socio).");
    } else if (copy.fileName == QLatin1String(FeeLedger::FileName)) {
        // Both ledgers are read for the current calendar year, so their last receipts can be
        // compared.
        const int year = Clock::today().year();
        const auto described = [year](const std::optional<FeeLedger::Contents> &c) {
            // An unreadable ledger is described by that fact instead of by counts.
            if (!c)
                return QStringLiteral("non può essere letto");
            return Formats::count(c->payments, QStringLiteral("versamento"), QStringLiteral("versamenti"))
                + (c->lastReceipt ? QStringLiteral(", ultima ricevuta del %1 n. %2/%1").arg(year).arg(c->lastReceipt)
                                  : QStringLiteral(", nessuna ricevuta del %1").arg(year));
        };
        said = QStringLiteral("La copia contiene %1; il file attuale: %2.")
                   .arg(described(FeeLedger::contentsOf(copy.path, year)),
                        QFileInfo::exists(current) ? described(FeeLedger::contentsOf(current, year))
                                                   : QStringLiteral("non c'è"));
    } else {
        // Other files get no description, and the restore question then goes straight to its final
        // sentence.
        return QString();
    }
    // A day's copy is the file before that day's first change.
    if (!copy.time.isValid())
        said += QStringLiteral(" Una copia del giorno è il file com'era prima della prima modifica di quel giorno: non "
                               "contiene le modifiche fatte quel giorno.");
    // The blank line parts this paragraph from the sentence that follows it in the restore
    // question, using the same "\n\r" pairs as the other messages.
    return said + QStringLiteral("\n\r\n\r");
}

} // namespace

TfrmCopieSicurezza::TfrmCopieSicurezza(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopieSicurezza"));
    Look::fixedDialog(this, QStringLiteral(" Copie di sicurezza"), 640, 480);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    QWidget *pan = Look::centredPanel(this, 640, 480);

    Look::rect(pan, QStringLiteral("shpTesto"), {16, 12, 608, 84}, Qt::white, Look::TileBorder);
    auto *lblSpiegazione = Look::label(
        pan, QStringLiteral("lblSpiegazione"),
        QStringLiteral("Ogni giorno, prima della prima modifica, il programma copia l'archivio dei soci, i registri, "
                       "le quote e i file di impostazione nella cartella Backup della cartella del programma, e ne tiene le "
                       "copie degli ultimi %1 giorni. Scegliere una copia e premere Ripristina per riportare il "
                       "file com'era quel giorno.")
            .arg(Backups::DaysKept),
        {26, 20}, Look::font(QStringLiteral("Verdana"), 9));
    lblSpiegazione->setWordWrap(true);
    // The fixed width ends at x 572, which leaves room for the guide icon at x 580.
    lblSpiegazione->setFixedSize(546, 68);
    auto *cmdGuida = Look::picture(pan, QStringLiteral("cmdGuida"), {580, 34, 37, 39},
                                   QStringLiteral(":/art/tool_guida.svg"), true);
    cmdGuida->setToolTip(QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));

    lstCopie = Look::place(new QTreeWidget(pan), QStringLiteral("lstCopie"), {16, 108, 608, 280});
    lstCopie->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Data della copia"), QStringLiteral("Dimensione")});
    lstCopie->setAccessibleName(QStringLiteral("Copie di sicurezza"));
    lstCopie->setRootIsDecorated(false);
    lstCopie->setAlternatingRowColors(true);
    lstCopie->setSelectionMode(QAbstractItemView::SingleSelection);
    lstCopie->header()->setSectionsMovable(false);
    lstCopie->setColumnWidth(0, 180);
    lstCopie->setColumnWidth(1, 310);

    lblStato = Look::label(pan, QStringLiteral("lblStato"), QString(), {16, 394}, Look::font(QStringLiteral("Verdana"), 9));
    lblStato->setFixedWidth(608);
    // Accessibility::statusLine marks this label for the announcements made by fillList and the
    // data check.
    Accessibility::statusLine(lblStato);
    auto *cmdVerifica = Look::button(pan, QStringLiteral("cmdVerifica"), QStringLiteral("Verifica dei dati"),
                                     {176, 420, 152, 32}, Look::font(QStringLiteral("Verdana"), 10));
    cmdVerifica->setToolTip(QStringLiteral("Controlla che l'archivio, le quote, le importazioni e le foto siano "
                                           "d'accordo tra loro, senza cambiare nulla."));
    auto *cmdRipristina = Look::button(pan, QStringLiteral("cmdRipristina"), QStringLiteral("Ripristina"),
                                       {340, 420, 136, 32}, Look::font(QStringLiteral("Verdana"), 10));
    auto *cmdChiudi = Look::button(pan, QStringLiteral("cmdChiudi"), QStringLiteral("Chiudi"), {488, 420, 136, 32},
                                   Look::font(QStringLiteral("Verdana"), 10));

    connect(cmdVerifica, &QPushButton::clicked, this, &TfrmCopieSicurezza::cmdVerificaClick);
    connect(cmdRipristina, &QPushButton::clicked, this, &TfrmCopieSicurezza::cmdRipristinaClick);
    // A double-click restores just as the Ripristina button does, acting on the item that is
    // current.
    connect(lstCopie, &QTreeWidget::itemDoubleClicked, this, &TfrmCopieSicurezza::cmdRipristinaClick);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdGuida, &PictureBox::clicked, this, [this] { TfrmGuida::showTopic(this, HelpTexts::backups()); });
    Look::shortcut(this, QKeySequence(Qt::Key_F1), cmdGuida);
}

void TfrmCopieSicurezza::showEvent(QShowEvent *event)
{
    Look::centreOnScreen(this);
    QDialog::showEvent(event);
    // The list is rebuilt on every show, so it reflects whatever changed in the backup folder
    // since the last time.
    fillList();
}

void TfrmCopieSicurezza::fillList()
{
    // m_copies is replaced and the list rebuilt in the same order, so row i always stands for
    // m_copies[i].
    m_copies = Backups::restorable();
    lstCopie->clear();
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    for (const Backups::Copy &copy : m_copies) {
        // Sizes use the Italian locale, one decimal and 1024-based units.
        auto *item = new QTreeWidgetItem(lstCopie, {copy.fileName, whenTaken(copy),
                                                    italian.formattedDataSize(copy.size, 1,
                                                                              QLocale::DataSizeTraditionalFormat)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The first row starts selected, so Ripristina works without a click first.
    if (!m_copies.empty())
        lstCopie->setCurrentItem(lstCopie->topLevelItem(0));
    Accessibility::announce(lblStato, m_copies.empty() ? QStringLiteral("Nessuna copia di sicurezza presente.")
                                                       : QStringLiteral("Copie presenti: %1.").arg(m_copies.size()));
}

void TfrmCopieSicurezza::cmdVerificaClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers only the check itself. An empty result means everything agrees.
    const QStringList found = DataCheck::run();
    QApplication::restoreOverrideCursor();
    if (found.isEmpty()) {
        Accessibility::announce(lblStato, QStringLiteral("Verifica dei dati: tutto è in ordine."));
        Messages::information(QStringLiteral("Verifica dei dati: l'archivio, le quote, le importazioni e le foto sono "
                                             "d'accordo tra loro."));
        return;
    }
    Accessibility::announce(lblStato, QStringLiteral("Verifica dei dati: %1.")
                                          .arg(found.size() == 1 ? QStringLiteral("1 cosa da controllare")
                                                                 : QStringLiteral("%1 cose da controllare").arg(found.size())));
    // Nothing is repaired here: each line says what to do.
    Messages::plain(QStringLiteral("Verifica dei dati: da controllare (il programma non ha modificato nulla):\n\r\n\r- ")
                    + found.join(QStringLiteral("\n\r\n\r- ")));
}

void TfrmCopieSicurezza::cmdRipristinaClick()
{
    // With no current item the row is -1, which the range check below turns into the selection
    // warning.
    const int row = lstCopie->currentItem() ? lstCopie->indexOfTopLevelItem(lstCopie->currentItem()) : -1;
    if (row < 0 || size_t(row) >= m_copies.size()) {
        Messages::warning(QStringLiteral("Selezionare nell'elenco la copia da ripristinare."));
        return;
    }
    // Copied by value, because fillList after a successful restore replaces m_copies.
    const Backups::Copy copy = m_copies[size_t(row)];
    if (!Messages::riskyQuestion(QStringLiteral("Si vuole sostituire il file %1 con la copia del %2?\n\r\n\r%3Il file "
                                                "attuale sarà a sua volta copiato nella cartella Backup.")
                                     .arg(copy.fileName, whenTaken(copy), contents(copy))))
        return;
    // Checked before the restore, because once it has run the file exists either way.
    const bool replacing = QFileInfo::exists(ProgramFolder::file(copy.fileName));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A ledger put back keeps the receipt numbers handed out since its copy;
    // an archive put back leaves behind the files of the cards it lacks.
    Backups::Prepare prepare;
    QStringList pastTheEnd;
    if (copy.fileName == QLatin1String(FeeLedger::FileName))
        prepare = FeeLedger::prepareRestore;
    else if (copy.fileName == MemberArchive::FileName)
        prepare = [&pastTheEnd](const QString &incoming, const QString &current) {
            const auto files = MemberArchive::filesPastTheEnd(incoming, current);
            pastTheEnd = files.value_or(QStringList());
            return files.has_value();
        };
    const Backups::Restored restored = Backups::restore(copy, prepare);
    QApplication::restoreOverrideCursor();
    // Every result other than Yes shows its message and returns without refreshing the list.
    switch (restored) {
    case Backups::Restored::InUse:
        Messages::warning(QStringLiteral("Attenzione: il file %1 è aperto in un'altra copia del programma, quindi la "
                                         "copia non è stata ripristinata.\n\r\n\rChiudere l'archivio o il registro "
                                         "sugli altri computer e riprovare.")
                              .arg(copy.fileName));
        return;
    case Backups::Restored::Damaged:
        Messages::warning(QStringLiteral("Attenzione: la copia del %2 non è un file %1 integro, quindi non è stata "
                                         "ripristinata; il file %1 è rimasto com'era.")
                              .arg(copy.fileName, whenTaken(copy)));
        return;
    case Backups::Restored::Failed:
        Messages::error(QStringLiteral("Attenzione: non è stato possibile ripristinare la copia; il file %1 è rimasto "
                                       "com'era.\n\r\n\rAccertarsi che il disco non sia pieno e di possedere i "
                                       "privilegi di scrittura nella cartella di installazione del programma.")
                            .arg(copy.fileName));
        return;
    case Backups::Restored::Yes:
        break;
    }
    // The list is refreshed before the message, so it already shows the copy of the replaced file.
    fillList();
    QString done = QStringLiteral("Il file %1 è stato ripristinato dalla copia del %2.").arg(copy.fileName, whenTaken(copy));
    if (replacing)
        done += QStringLiteral("\n\r\n\rIl file che è stato sostituito si trova anch'esso nella cartella Backup.");
    // Set aside so that no new card takes over another person's photo.
    if (!pastTheEnd.isEmpty()) {
        // The name carries the current time down to the second, so each restore gets its own
        // folder unless two happen within the same second.
        const QString folder = QStringLiteral("Schede_tolte_") + Clock::now().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        // The result of setAside chooses between the success sentence, with its file count, and
        // the warning. "file" is both the singular and the plural noun.
        done += MemberArchive::setAside(pastTheEnd, folder)
            ? QStringLiteral("\n\r\n\rLe foto e i documenti allegati delle schede che non sono nella copia (%1) sono "
                             "stati spostati nella cartella %2 della cartella Backup.")
                  .arg(Formats::count(pastTheEnd.size(), QStringLiteral("file"), QStringLiteral("file")), folder)
            : QStringLiteral("\n\r\n\rAttenzione: non è stato possibile spostare nella cartella %1 della cartella "
                             "Backup tutte le foto e i documenti allegati delle schede che non sono nella copia.")
                  .arg(folder);
    }
    Messages::plain(done);
}
