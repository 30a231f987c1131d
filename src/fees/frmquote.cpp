/*
 * Shows the payments of one member card from the fee ledger and acts on them: recording a new
 * payment, printing a receipt or giving one to an imported payment, cancelling, listing who owes a
 * year, and editing the association's data and yearly fees in a second dialog. showMember reads
 * the card, setMember fills the year list and proposed amount, and showPayments reloads m_payments
 * through CardPayments::ofCard and rebuilds the grid from it. Each command takes the grid's
 * current row as an index into m_payments, writes through FeeLedger and then calls showPayments
 * again, so the grid and m_payments always match the ledger after a write. TfrmImpostazioniQuote
 * loads the association and fees together and saves them together.
 */
#include "fees/frmquote.h"

#include "base/blanks.h"
#include "base/carddate.h"
#include "base/clock.h"
#include "base/formats.h"
#include "base/programfolder.h"
#include "fees/amounts.h"
#include "fees/cardpayments.h"
#include "fees/frmquotemancanti.h"
#include "fees/receipt.h"
#include "help/frmguida.h"
#include "members/memberarchive.h"
#include "report/reportoutput.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/picturebox.h"
#include "ui/statushints.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

// Shown whenever a FeeLedger call returns nothing or false, so every read or write failure in both
// dialogs gives the same message naming the file.
const QString kLedgerError = QStringLiteral(
    "Attenzione: non è stato possibile leggere o scrivere il file delle quote (Quote.sqlite) nella cartella del "
    "programma.\n\r\n\rAccertarsi che il file non sia danneggiato né in uso e di avere i privilegi necessari per "
    "scriverlo; il resto del programma funziona come sempre.");

// Builds a line edit with its caption 18 pixels above it; the caption's name swaps the
// three-letter prefix for "lbl", so "txtData" gives "lblData", and setBuddy ties the caption to
// the edit.
QLineEdit *field(QWidget *parent, const QString &name, const QString &label, const QRect &geometry)
{
    auto *caption = Look::label(parent, QStringLiteral("lbl") + name.mid(3), label, geometry.topLeft() - QPoint(0, 18),
                                Look::font(QStringLiteral("Verdana"), 8));
    auto *edit = Look::place(new QLineEdit(parent), name, geometry);
    edit->setFont(Look::font(QStringLiteral("Verdana"), 10));
    edit->setAccessibleName(label);
    caption->setBuddy(edit);
    return edit;
}

} // namespace

// Lays out every widget at fixed coordinates on an 820 by 600 panel; the year list stays empty
// until setMember fills it, so setMember has to be called before the dialog is shown.
TfrmQuote::TfrmQuote(QWidget *parent)
    : QDialog(parent)
    , m_held(ProgramFolder::file(QString::fromLatin1(FeeLedger::FileName)))
{
    setObjectName(QStringLiteral("frmQuote"));
    Look::fixedDialog(this, QStringLiteral(" Quote associative"), 820, 600);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    QWidget *pan = Look::centredPanel(this, 820, 600);
    Look::textBanner(pan, QStringLiteral("imgTitolo"), {16, 12, 732, 70}, QStringLiteral("QUOTE ASSOCIATIVE"),
                     {QStringLiteral("I versamenti del socio anno per anno, ciascuno con la sua ricevuta.")});
    Look::rect(pan, QStringLiteral("shpGuida"), {756, 12, 48, 70}, Qt::white, Look::TileBorder);
    lblSocio = Look::label(pan, QStringLiteral("lblSocio"), QString(), {16, 92},
                           Look::font(QStringLiteral("Verdana"), 11, true), QColor(0x1F, 0x3B, 0x57));
    lblSocio->setFixedWidth(788);

    grdQuote = Look::table(pan, QStringLiteral("grdQuote"), {16, 118, 788, 250},
                    {QStringLiteral("Anno"), QStringLiteral("Data"), QStringLiteral("Importo"), QStringLiteral("Modalità"),
                     QStringLiteral("Ricevuta"), QStringLiteral("Note")},
                    {60, 100, 100, 130, 160});
    grdQuote->setAccessibleName(QStringLiteral("Versamenti del socio"));

    Look::rect(pan, QStringLiteral("shpNuovo"), {16, 380, 788, 100}, Qt::white, Look::TileBorder);
    Look::label(pan, QStringLiteral("lblNuovo"), QStringLiteral("Nuovo versamento"), {26, 386},
                Look::font(QStringLiteral("Verdana"), 9, true), QColor(0x1F, 0x3B, 0x57));
    auto *lblAnno = Look::label(pan, QStringLiteral("lblAnno"), QStringLiteral("Anno"), {26, 412},
                                Look::font(QStringLiteral("Verdana"), 8));
    cmbAnno = Look::place(new QComboBox(pan), QStringLiteral("cmbAnno"), {26, 430, 90, 26});
    cmbAnno->setAccessibleName(QStringLiteral("Anno"));
    lblAnno->setBuddy(cmbAnno);
    txtData = field(pan, QStringLiteral("txtData"), QStringLiteral("Data del versamento"), {126, 430, 120, 26});
    txtImporto = field(pan, QStringLiteral("txtImporto"), QStringLiteral("Importo (euro)"), {256, 430, 110, 26});
    auto *lblModalita = Look::label(pan, QStringLiteral("lblModalita"), QStringLiteral("Modalità"), {376, 412},
                                    Look::font(QStringLiteral("Verdana"), 8));
    cmbModalita = Look::place(new QComboBox(pan), QStringLiteral("cmbModalita"), {376, 430, 140, 26});
    cmbModalita->setAccessibleName(QStringLiteral("Modalità"));
    lblModalita->setBuddy(cmbModalita);
    // Each method is stored as its int value in the item data, in the order of FeeLedger::Methods;
    // cmdRegistraClick turns it back with FeeLedger::Method(...).
    for (FeeLedger::Method m : FeeLedger::Methods)
        cmbModalita->addItem(FeeLedger::methodName(m), int(m));
    txtNote = field(pan, QStringLiteral("txtNote"), QStringLiteral("Note"), {526, 430, 268, 26});
    txtNote->setMaxLength(200);

    const QFont buttonFont = Look::font(QStringLiteral("Verdana"), 9);
    // One entry per command button; the loop below creates them in this order, which is also their
    // Tab order, and connects each to its member function pointer.
    const struct
    {
        const char *name, *text, *hint;
        void (TfrmQuote::*click)();
        QRect geometry;
    } commands[] = {
        {"cmdRegistra", "Registra", "Registra il versamento e gli dà il numero di ricevuta.", &TfrmQuote::cmdRegistraClick,
         {16, 492, 126, 32}},
        {"cmdRicevuta", "Ricevuta", "Stampa la ricevuta del versamento scelto nell'elenco.", &TfrmQuote::cmdRicevutaClick,
         {148, 492, 126, 32}},
        {"cmdAnnullaRicevuta", "Annulla ricevuta", "Annulla la ricevuta scelta, che resta nell'elenco come ANNULLATA.",
         &TfrmQuote::cmdAnnullaRicevutaClick, {280, 492, 140, 32}},
        {"cmdMancanti", "Quote mancanti", "Elenca i soci attivi che non hanno versato la quota dell'anno scelto.",
         &TfrmQuote::cmdMancantiClick, {426, 492, 150, 32}},
        {"cmdImpostazioni", "Impostazioni", "Dati dell'associazione e quota di ogni anno.",
         &TfrmQuote::cmdImpostazioniClick, {582, 492, 110, 32}},
    };
    Look::rect(pan, QStringLiteral("shpInfo"), {16, 542, 788, 32}, Look::StatusBlue, Look::StatusBlue);
    panInfo = Look::label(pan, QStringLiteral("panInfo"), QString(), {22, 548}, Look::font(QStringLiteral("Tahoma"), 10),
                          Qt::white);
    panInfo->setFixedWidth(776);
    m_hints = new StatusHints(panInfo, QStringLiteral("Quote associative del socio."));
    for (const auto &c : commands) {
        auto *button = Look::button(pan, QString::fromLatin1(c.name), QString::fromUtf8(c.text), c.geometry, buttonFont);
        connect(button, &QPushButton::clicked, this, c.click);
        m_hints->addHint(button, QString::fromUtf8(c.hint));
    }
    auto *cmdChiudi = Look::button(pan, QStringLiteral("cmdChiudi"), QStringLiteral("Chiudi"), {698, 492, 106, 32},
                                   buttonFont);
    // Made after the buttons, so that Tab reaches it after them.
    auto *cmdGuida = Look::picture(pan, QStringLiteral("cmdGuida"), {761, 27, 37, 39},
                                   QStringLiteral(":/art/tool_guida.svg"), true);
    m_hints->addHint(cmdChiudi, QStringLiteral("Chiude le quote del socio."));
    m_hints->addHint(cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    // Double-clicking a row does what the Ricevuta button does on the chosen row.
    connect(grdQuote, &QTableWidget::itemDoubleClicked, this, &TfrmQuote::cmdRicevutaClick);
    connect(cmdGuida, &PictureBox::clicked, this, [this] { TfrmGuida::showTopic(this, HelpTexts::fees()); });
    Look::shortcut(this, QKeySequence(Qt::Key_F1), cmdGuida);
    // The year's fee proposed as the amount.
    connect(cmbAnno, &QComboBox::currentIndexChanged, this, [this] {
        const auto fee = FeeLedger::yearlyFee(cmbAnno->currentText().toInt());
        txtImporto->setText(fee ? Amounts::figures(*fee) : QString());
    });
}

// Example of the year range: today in 2026 and admitted in 2010 gives min(2010, 2016) = 2010, so
// 2010 to 2027; admitted in 2020 or with no readable admission date gives 2016 to 2027.
void TfrmQuote::setMember(qint64 record, const TSchedaAnagrafica &card)
{
    m_record = record;
    m_card = card;
    lblSocio->setText(QStringLiteral("%1 - scheda n. %2").arg(Blanks::trimmed(card.Candidato)).arg(record));
    // Ten years back (or from the admission, if earlier) to next year; this
    // year chosen.
    const int thisYear = Clock::today().year();
    const auto admitted = CardDate::read(card.Competenze);
    const int first = qMin(admitted ? admitted->year() : thisYear, thisYear - 10);
    {
        // The blocker stops the year lambda from firing on clear, on each addItem and on the final
        // setCurrentText; the fee for this year is then set once, explicitly, below.
        const QSignalBlocker quiet(cmbAnno);
        cmbAnno->clear();
        for (int y = first; y <= thisYear + 1; ++y)
            cmbAnno->addItem(QString::number(y));
        cmbAnno->setCurrentText(QString::number(thisYear));
    }
    txtData->setText(CardDate::text(Clock::today()));
    const auto fee = FeeLedger::yearlyFee(thisYear);
    txtImporto->setText(fee ? Amounts::figures(*fee) : QString());
    txtNote->clear();
    showPayments();
}

// Rebuilds the grid from CardPayments::ofCard; skipped receives how many payments under this
// record number belong to someone else, and these are left out of the list.
void TfrmQuote::showPayments()
{
    qint64 skipped = 0;
    const auto payments = CardPayments::ofCard(m_record, m_card, &skipped);
    grdQuote->setRowCount(0);
    // Cleared before the failure check, so after a failed read chosen() finds no row and no
    // command acts on stale payments.
    m_payments.clear();
    if (!payments) {
        // Said aloud, not only on the status line: an empty list would read
        // as a member who never paid.
        m_hints->report(QStringLiteral("Il file delle quote non può essere letto."));
        Messages::error(kLedgerError);
        return;
    }
    // Not those recorded for someone else who had this card number before.
    m_payments = *payments;
    // Row r of the grid is m_payments[r]; chosen() depends on this one-to-one order.
    grdQuote->setRowCount(int(m_payments.size()));
    for (qsizetype r = 0; r < m_payments.size(); ++r) {
        const FeeLedger::Payment &p = m_payments.at(r);
        // The receipt column adds " ANNULLATA" to a cancelled receipt and " ANNULLATO" to a
        // cancelled payment without one, agreeing with ricevuta and versamento; for a cancelled
        // payment the last column shows the reason in place of the note.
        const QStringList cells = {QString::number(p.year), Formats::shortDate(p.paid), Amounts::figures(p.cents),
                                   FeeLedger::methodName(p.method),
                                   p.cancelled ? p.receipt() + (p.hasReceipt() ? QStringLiteral(" ANNULLATA")
                                                                               : QStringLiteral(" ANNULLATO"))
                                               : p.receipt(),
                                   p.cancelled ? p.reason : p.note};
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (p.cancelled) {
                item->setForeground(QColor(0x90, 0x90, 0x90));
                item->setToolTip(QStringLiteral("Ricevuta annullata: ") + p.reason);
            }
            // Column 2 is the amount, right-aligned so figures line up.
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdQuote->setItem(int(r), int(c), item);
        }
    }
    // The warning about payments left out takes the place of the count; only when none were left
    // out does the status line show how many are listed.
    if (skipped > 0)
        m_hints->report(skipped == 1
                            ? QStringLiteral("Attenzione: un versamento della scheda %1 è di un'altra persona e non è "
                                             "mostrato.")
                                  .arg(m_record)
                            : QStringLiteral("Attenzione: %1 versamenti della scheda %2 sono di un'altra persona e non "
                                             "sono mostrati.")
                                  .arg(skipped)
                                  .arg(m_record));
    else
        m_hints->show(QStringLiteral("Versamenti registrati: %1.").arg(m_payments.size()));
}

namespace {

// "la ricevuta n. 12/2026", or "il versamento senza ricevuta".
QString which(const FeeLedger::Payment &p)
{
    // Used in messages so that a payment without a receipt is not named by the "senza ricevuta"
    // text that receipt() gives it.
    return p.hasReceipt() ? QStringLiteral("la ricevuta n. ") + p.receipt()
                          : QStringLiteral("il versamento senza ricevuta");
}

} // namespace

// Returns a copy of the payment on the current row; it needs a current row in range and a
// selection as well, since a table can keep a current row with nothing selected.
std::optional<FeeLedger::Payment> TfrmQuote::chosen()
{
    const int row = grdQuote->currentRow();
    if (row < 0 || row >= m_payments.size() || grdQuote->selectedItems().isEmpty()) {
        Messages::warning(QStringLiteral("Attenzione: scegliere prima un versamento nell'elenco."));
        return std::nullopt;
    }
    return m_payments.at(row);
}

// Checks run in a fixed order: the date must read and not be after today, the amount must parse (a
// zero only after a confirmation), then each doubtful year or date asks; any No stops before
// anything is written.
void TfrmQuote::cmdRegistraClick()
{
    const int year = cmbAnno->currentText().toInt();
    const auto paid = CardDate::read(txtData->text());
    if (!paid) {
        Messages::warning(QStringLiteral("Attenzione: la data del versamento non è valida. Scriverla nella forma "
                                         "gg/mm/aaaa, per esempio ") + CardDate::text(Clock::today()) + u'.');
        return;
    }
    if (*paid > Clock::today()) {
        Messages::warning(QStringLiteral("Attenzione: la data del versamento è successiva a oggi. Indicare il giorno in "
                                         "cui la quota è stata versata."));
        return;
    }
    const Amounts::Parsed amount = Amounts::parse(txtImporto->text());
    // Past this point the problem is None or a confirmed Zero, and in both cases amount.cents is
    // read below.
    if (amount.problem == Amounts::Problem::Zero) {
        if (!Messages::riskyQuestion(Amounts::problemText(amount.problem)))
            return;
    } else if (amount.problem != Amounts::Problem::None) {
        Messages::warning(Amounts::problemText(amount.problem));
        return;
    }
    const auto admitted = CardDate::read(m_card.Competenze);
    // Each question's default is No: an easy slip must not record a payment.
    if (year > Clock::today().year()
        && !Messages::riskyQuestion(QStringLiteral("L'anno %1 è successivo all'anno in corso. Si vuole registrare "
                                              "ugualmente il versamento per il %1?")
                                   .arg(year)))
        return;
    // Compares the fee year with the admission year; the check below compares the payment date
    // with the full admission date, so the two can ask separately.
    if (admitted && year < admitted->year()
        && !Messages::riskyQuestion(QStringLiteral("Il socio è stato ammesso nel %1: il %2 è precedente. Si vuole "
                                              "registrare ugualmente il versamento per il %2?")
                                   .arg(admitted->year())
                                   .arg(year)))
        return;
    if (admitted && *paid < *admitted
        && !Messages::riskyQuestion(QStringLiteral("La data del versamento, %1, è precedente all'ammissione del socio, "
                                                   "%2. Si vuole registrare ugualmente il versamento?")
                                        .arg(Formats::shortDate(*paid), Formats::shortDate(*admitted))))
        return;
    // Asked once, naming the first receipt, however many instalments there were.
    const auto already = std::find_if(m_payments.cbegin(), m_payments.cend(), [year](const FeeLedger::Payment &p) {
        return p.year == year && !p.cancelled;
    });
    if (already != m_payments.cend()
        && !Messages::riskyQuestion(QStringLiteral("Il socio ha già versato la quota del %1 (%2). Si vuole "
                                                   "registrare un altro versamento per lo stesso anno?")
                                        .arg(year)
                                        .arg(which(*already))))
        return;

    FeeLedger::Payment p;
    p.member = m_record;
    // The identity is stored as the card holds it now, trimmed and with the fiscal code
    // upper-cased, so the ledger can later tell this person's payments from those of a later
    // holder of the same card number.
    p.fiscalCode = Blanks::upperAscii(Blanks::trimmed(m_card.CodFisc));
    p.name = Blanks::trimmed(m_card.Candidato);
    p.year = year;
    p.paid = *paid;
    p.cents = *amount.cents;
    p.method = FeeLedger::Method(cmbModalita->currentData().toInt());
    p.note = Blanks::trimmed(txtNote->text());
    const auto recorded = FeeLedger::record(p);
    if (!recorded) {
        Messages::error(kLedgerError);
        return;
    }
    showPayments();
    // The new payment's row is found by id, because its place in the list is decided by ofCard's
    // order and not by when it was recorded.
    for (qsizetype r = 0; r < m_payments.size(); ++r)
        if (m_payments.at(r).id == recorded->id)
            grdQuote->selectRow(int(r));
    txtNote->clear();
    Messages::information(QStringLiteral("Il versamento di euro %1 per il %2 è stato registrato con la ricevuta n. %3.")
                              .arg(Amounts::figures(recorded->cents))
                              .arg(recorded->year)
                              .arg(recorded->receipt()));
}

// The association is read before any receipt number is given, so a ledger that cannot be read
// stops here before a number is used.
void TfrmQuote::cmdRicevutaClick()
{
    auto p = chosen();
    if (!p)
        return;
    const auto association = FeeLedger::association();
    if (!association) {
        Messages::error(kLedgerError);
        return;
    }
    // A payment recorded without a receipt (by an import) takes the next
    // number of its year now, once the treasurer says so.
    if (!p->hasReceipt()) {
        // Only a payment without a receipt is refused when cancelled; a cancelled payment that has
        // a receipt skips this block and its receipt is still printed.
        if (p->cancelled) {
            Messages::warning(QStringLiteral("Attenzione: il versamento è annullato, quindi non gli si può dare una "
                                             "ricevuta."));
            return;
        }
        // The number offered is from the year the payment was made, not the fee year, since
        // receipts are numbered by year of payment.
        if (!Messages::question(QStringLiteral("Il versamento di euro %1 del %2 non ha ancora una ricevuta. Si vuole "
                                               "dargli il prossimo numero di ricevuta del %3 e stamparla?")
                                    .arg(Amounts::figures(p->cents), Formats::shortDate(p->paid))
                                    .arg(p->paid.year())))
            return;
        // p becomes the updated payment carrying its new number; the grid is reloaded and the same
        // payment reselected by id, because showPayments clears the rows.
        p = FeeLedger::giveReceipt(p->id);
        if (!p) {
            Messages::error(kLedgerError);
            return;
        }
        const qint64 id = p->id;
        showPayments();
        for (qsizetype r = 0; r < m_payments.size(); ++r)
            if (m_payments.at(r).id == id)
                grdQuote->selectRow(int(r));
    }
    const auto receipt = Receipt::make(*p, *association);
    ReportOutput::preview(this, *receipt);
}

void TfrmQuote::cmdAnnullaRicevutaClick()
{
    // Cancelling needs a payment not yet cancelled, a confirmation whose default is No, and a
    // non-blank reason; a dismissed reason prompt ends silently, a blank one warns.
    const auto p = chosen();
    if (!p)
        return;
    if (p->cancelled) {
        // The suffix agrees with the noun: "annullata" for a receipt, "annullato" for a payment
        // without one.
        Messages::warning(QStringLiteral("Attenzione: %1 è già annullat%2.")
                              .arg(which(*p), p->hasReceipt() ? QStringLiteral("a") : QStringLiteral("o")));
        return;
    }
    if (!Messages::riskyQuestion(
            p->hasReceipt()
                ? QStringLiteral("Si vuole annullare la ricevuta n. %1 di euro %2? La ricevuta resterà "
                                 "nell'elenco come ANNULLATA e il suo numero non sarà più usato.")
                      .arg(p->receipt(), Amounts::figures(p->cents))
                : QStringLiteral("Si vuole annullare il versamento di euro %1 del %2, senza ricevuta? Resterà "
                                 "nell'elenco come ANNULLATO.")
                      .arg(Amounts::figures(p->cents), Formats::shortDate(p->paid))))
        return;
    const auto reason = Messages::text(p->hasReceipt()
                                           ? QStringLiteral("Il motivo dell'annullamento della ricevuta n. %1:").arg(p->receipt())
                                           : QStringLiteral("Il motivo dell'annullamento del versamento:"));
    if (!reason)
        return;
    if (Blanks::isBlank(*reason)) {
        Messages::warning(QStringLiteral("Attenzione: indicare il motivo dell'annullamento. La ricevuta non è stata "
                                         "annullata."));
        return;
    }
    if (!FeeLedger::cancel(p->id, Blanks::trimmed(*reason))) {
        Messages::error(kLedgerError);
        return;
    }
    showPayments();
}

// After the settings close, the year's fee fills the amount only if it is still empty, so an
// amount already typed is kept.
void TfrmQuote::cmdImpostazioniClick()
{
    TfrmImpostazioniQuote frmImpostazioniQuote(this);
    Modal::show(&frmImpostazioniQuote);
    if (const auto fee = FeeLedger::yearlyFee(cmbAnno->currentText().toInt()); fee && txtImporto->text().isEmpty())
        txtImporto->setText(Amounts::figures(*fee));
}

// The list of members who owe can open any member's fees and record payments, so this member's
// payments are reloaded once it closes.
void TfrmQuote::cmdMancantiClick()
{
    showOwing(this, cmbAnno->currentText().toInt());
    showPayments();
}

// Record numbers start from 1 while the archive is read by index from 0, hence record - 1.
void TfrmQuote::showMember(QWidget *parent, qint64 record, std::optional<int> year)
{
    const auto card = MemberArchive().read(record - 1);
    if (!card) {
        Messages::error(MemberArchive::ErrorText);
        return;
    }
    TfrmQuote frmQuote(parent);
    frmQuote.setMember(record, *card);
    // Called after setMember, so choosing the year fires the year lambda and proposes that year's
    // fee.
    if (year)
        frmQuote.chooseYear(*year);
    Modal::show(&frmQuote);
}

// A year outside the list (before the first year shown or after next year) leaves the current
// choice as it is.
void TfrmQuote::chooseYear(int year)
{
    if (cmbAnno->findText(QString::number(year)) < 0)
        return;
    cmbAnno->setCurrentText(QString::number(year));
}

// Choosing a member in the list opens their fees, parented to the list and on the list's year,
// then redraws the list so any payment just recorded drops the member from it.
void TfrmQuote::showOwing(QWidget *parent, int year)
{
    TfrmQuoteMancanti frmQuoteMancanti(parent);
    QObject::connect(&frmQuoteMancanti, &TfrmQuoteMancanti::memberChosen, &frmQuoteMancanti,
                     [&frmQuoteMancanti](qint64 record) {
                         // The member's fees open on the year the list is about.
                         showMember(&frmQuoteMancanti, record, frmQuoteMancanti.year());
                         frmQuoteMancanti.showList();
                     });
    frmQuoteMancanti.setYear(year);
    Modal::show(&frmQuoteMancanti);
}

// --- settings ------------------------------------------------------------------

TfrmImpostazioniQuote::TfrmImpostazioniQuote(QWidget *parent)
    : QDialog(parent)
{
    // Builds the settings layout and then loads the association and fees; if either read fails the
    // Save button is disabled, so empty fields can never be saved over the stored data.
    setObjectName(QStringLiteral("frmImpostazioniQuote"));
    Look::fixedDialog(this, QStringLiteral(" Impostazioni delle quote"), 560, 520);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    QWidget *pan = Look::centredPanel(this, 560, 520);
    Look::rect(pan, QStringLiteral("shpAssociazione"), {16, 12, 528, 190}, Qt::white, Look::TileBorder);
    txtNome = field(pan, QStringLiteral("txtNome"), QStringLiteral("Nome dell'associazione"), {26, 42, 508, 26});
    txtIndirizzo = field(pan, QStringLiteral("txtIndirizzo"), QStringLiteral("Indirizzo"), {26, 102, 508, 26});
    txtCodiceFiscale = field(pan, QStringLiteral("txtCodiceFiscale"), QStringLiteral("Codice fiscale"), {26, 162, 220, 26});
    Look::label(pan, QStringLiteral("lblQuoteAnnue"), QStringLiteral("Quota di ogni anno (euro)"), {16, 214},
                Look::font(QStringLiteral("Verdana"), 8));
    grdQuoteAnnue = Look::table(pan, QStringLiteral("grdQuoteAnnue"), {16, 232, 528, 220},
                         {QStringLiteral("Anno"), QStringLiteral("Quota")}, {100});
    grdQuoteAnnue->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdQuoteAnnue->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdQuoteAnnue->setAccessibleName(QStringLiteral("Quota di ogni anno"));
    auto *cmdSalva = Look::button(pan, QStringLiteral("cmdSalva"), QStringLiteral("Salva"), {264, 470, 136, 32},
                                  Look::font(QStringLiteral("Verdana"), 9));
    auto *cmdAnnulla = Look::button(pan, QStringLiteral("cmdAnnulla"), QStringLiteral("Annulla"), {408, 470, 136, 32},
                                    Look::font(QStringLiteral("Verdana"), 9));
    connect(cmdSalva, &QPushButton::clicked, this, &TfrmImpostazioniQuote::cmdSalvaClick);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    const auto association = FeeLedger::association();
    const auto fees = FeeLedger::yearlyFees();
    if (!association || !fees) {
        Messages::error(kLedgerError);
        cmdSalva->setEnabled(false);
        return;
    }
    txtNome->setText(association->name);
    txtIndirizzo->setText(association->address);
    txtCodiceFiscale->setText(association->fiscalCode);
    // The years with a fee, and the five around this one.
    QMap<int, qint64> shown = *fees;
    const int thisYear = Clock::today().year();
    for (int y = thisYear - 3; y <= thisYear + 1; ++y)
        if (!shown.contains(y))
            shown.insert(y, -1);
    grdQuoteAnnue->setRowCount(int(shown.size()));
    int row = 0;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it, ++row) {
        auto *year = new QTableWidgetItem(QString::number(it.key()));
        // The year cells are read-only because cmdSalvaClick reads each row's year back from them
        // with toInt.
        year->setFlags(year->flags() & ~Qt::ItemIsEditable);
        grdQuoteAnnue->setItem(row, 0, year);
        grdQuoteAnnue->setItem(row, 1, new QTableWidgetItem(it.value() >= 0 ? Amounts::figures(it.value()) : QString()));
    }
}

void TfrmImpostazioniQuote::cmdSalvaClick()
{
    // Every fee read first: a wrong one saves nothing.
    QMap<int, qint64> fees;
    for (int r = 0; r < grdQuoteAnnue->rowCount(); ++r) {
        const QString text = grdQuoteAnnue->item(r, 1) ? grdQuoteAnnue->item(r, 1)->text() : QString();
        // A blank fee cell leaves that year out of the map given to setAssociation.
        if (Blanks::isBlank(text))
            continue;
        const Amounts::Parsed amount = Amounts::parse(text);
        if (amount.problem != Amounts::Problem::None) {
            // "Attenzione: l'importo ..." said of the year's fee.
            const QString problem = Amounts::problemText(
                amount.problem == Amounts::Problem::Zero ? Amounts::Problem::NotAnAmount : amount.problem);
            Messages::warning(QString(problem).replace(QStringLiteral("l'importo"),
                                                       QStringLiteral("la quota del %1").arg(grdQuoteAnnue->item(r, 0)->text())));
            return;
        }
        fees.insert(grdQuoteAnnue->item(r, 0)->text().toInt(), *amount.cents);
    }
    // The association's fiscal code is trimmed and upper-cased the same way a member's is when a
    // payment is recorded.
    if (!FeeLedger::setAssociation({Blanks::trimmed(txtNome->text()), Blanks::trimmed(txtIndirizzo->text()),
                                    Blanks::upperAscii(Blanks::trimmed(txtCodiceFiscale->text()))},
                                   fees)) {
        Messages::error(kLedgerError);
        return;
    }
    accept();
}
