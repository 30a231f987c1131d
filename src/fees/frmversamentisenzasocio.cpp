/*
 * Lists the recorded payments that count for no member, because their card now belongs to another
 * person or does not exist, and lets one be assigned to a member or cancelled with a reason.
 * showList reads CardPayments::withoutMember into m_payments, whose order is that of the grid
 * rows, so chosen maps the current row back to its payment. Assigning goes through the search
 * window, whose memberChosen signal calls assignTo; that asks confirmation and calls
 * FeeLedger::moveTo. Cancelling asks confirmation and a reason, then calls FeeLedger::cancel.
 * After each successful write the list is read again as the ledger now stands.
 */
#include "fees/frmversamentisenzasocio.h"

#include "base/blanks.h"
#include "base/clock.h"
#include "base/formats.h"
#include "fees/amounts.h"
#include "fees/cardpayments.h"
#include "help/frmguida.h"
#include "members/memberarchive.h"
#include "members/schedaanagrafica.h"
#include "search/frmtrovacandidati.h"
#include "ui/accessibility.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include <algorithm>

namespace {

// One message serves failed reads and failed writes alike, since the window cannot tell the user
// which of the two files was at fault.
const QString kLedgerError = QStringLiteral("Attenzione: non è stato possibile leggere o scrivere l'archivio dei soci o "
                                            "il file delle quote (Quote.sqlite).\n\r\n\rAccertarsi di avere i privilegi "
                                            "necessari e che i file non siano danneggiati.");

// "il versamento di euro 30,00 del 01/03/2026 (ricevuta n. 4/2026)".
QString described(const FeeLedger::Payment &p)
{
    // Without a receipt, the receipt() text appears bare inside the parentheses, with no "ricevuta
    // n." before it.
    return QStringLiteral("il versamento di euro %1 del %2 (%3)")
        .arg(Amounts::figures(p.cents), Formats::shortDate(p.paid),
             p.hasReceipt() ? QStringLiteral("ricevuta n. ") + p.receipt() : p.receipt());
}

} // namespace

TfrmVersamentiSenzaSocio::TfrmVersamentiSenzaSocio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVersamentiSenzaSocio"));
    Look::fixedDialog(this, QStringLiteral(" Versamenti senza socio"), 820, 600);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    QWidget *pan = Look::centredPanel(this, 820, 600);
    Look::textBanner(pan, QStringLiteral("imgTitolo"), {16, 12, 732, 70}, QStringLiteral("VERSAMENTI SENZA SOCIO"),
                     {QStringLiteral("Versamenti di schede oggi di un'altra persona o inesistenti: non contano finché "
                                     "non si assegnano o si annullano.")});
    lblTotale = Look::label(pan, QStringLiteral("lblTotale"), QString(), {16, 98},
                            Look::font(QStringLiteral("Verdana"), 10, true), QColor(0x1F, 0x3B, 0x57));
    lblTotale->setFixedWidth(788);
    Accessibility::statusLine(lblTotale);

    grdVersamenti = Look::table(pan, QStringLiteral("grdVersamenti"), {16, 132, 788, 400},
                                {QStringLiteral("Scheda"), QStringLiteral("Registrato per"),
                                 QStringLiteral("Codice fiscale"), QStringLiteral("Anno"), QStringLiteral("Data"),
                                 QStringLiteral("Importo"), QStringLiteral("Ricevuta"), QStringLiteral("Perché")},
                                {56, 128, 150, 42, 78, 60, 162});
    grdVersamenti->setAccessibleName(QStringLiteral("Versamenti senza socio"));

    const QFont buttonFont = Look::font(QStringLiteral("Verdana"), 9);
    const struct
    {
        const char *name, *text, *tip;
        void (TfrmVersamentiSenzaSocio::*click)();
        QRect geometry;
    } commands[] = {
        {"cmdAssegna", "Assegna a un socio...",
         "Cerca il socio a cui appartiene il versamento scelto e glielo assegna.",
         &TfrmVersamentiSenzaSocio::cmdAssegnaClick, {16, 548, 190, 32}},
        {"cmdAnnulla", "Annulla versamento", "Annulla il versamento scelto, indicandone il motivo; resta registrato.",
         &TfrmVersamentiSenzaSocio::cmdAnnullaClick, {216, 548, 170, 32}},
    };
    for (const auto &c : commands) {
        auto *button = Look::button(pan, QString::fromLatin1(c.name), QString::fromUtf8(c.text), c.geometry, buttonFont);
        button->setToolTip(QString::fromUtf8(c.tip));
        connect(button, &QPushButton::clicked, this, c.click);
    }
    auto *cmdChiudi = Look::button(pan, QStringLiteral("cmdChiudi"), QStringLiteral("Chiudi"), {668, 548, 136, 32},
                                   buttonFont);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    Look::rect(pan, QStringLiteral("shpGuida"), {756, 12, 48, 70}, Qt::white, Look::TileBorder);
    auto *cmdGuida = Look::picture(pan, QStringLiteral("cmdGuida"), {761, 27, 37, 39},
                                   QStringLiteral(":/art/tool_guida.svg"), true);
    cmdGuida->setToolTip(QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    connect(cmdGuida, &PictureBox::clicked, this, [this] { TfrmGuida::showTopic(this, HelpTexts::fees()); });
    Look::shortcut(this, QKeySequence(Qt::Key_F1), cmdGuida);
    // The row and column of the double click are dropped; cmdAssegnaClick finds the payment
    // through the current row, which the click has just set.
    connect(grdVersamenti, &QTableWidget::cellDoubleClicked, this, &TfrmVersamentiSenzaSocio::cmdAssegnaClick);
}

void TfrmVersamentiSenzaSocio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set even after a failed read, so showing the window again does not retry the read or repeat
    // the error.
    if (!m_listed)
        showList();
    grdVersamenti->setFocus();
}

void TfrmVersamentiSenzaSocio::showList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_listed = true;
    const auto payments = CardPayments::withoutMember();
    QApplication::restoreOverrideCursor();
    grdVersamenti->setRowCount(0);
    // Cleared together with the grid, so after a failed read chosen finds no row and warns instead
    // of acting on a payment from the previous list.
    m_payments.clear();
    if (!payments) {
        Accessibility::announce(lblTotale, QStringLiteral("L'elenco non può essere letto."));
        Messages::error(kLedgerError);
        return;
    }
    m_payments = *payments;
    // Cards are numbered from 1, so a payment on card 12 with 10 cards reads "la scheda non c'è"
    // and one on card 7 "altra persona". When the count cannot be read it is 0, and every payment
    // with a positive card number shows as a missing card.
    const qint64 cards = MemberArchive().count().value_or(0);
    grdVersamenti->setRowCount(int(m_payments.size()));
    for (qsizetype r = 0; r < m_payments.size(); ++r) {
        const FeeLedger::Payment &p = m_payments.at(r);
        const QStringList cells = {QString::number(p.member), p.name, p.fiscalCode, QString::number(p.year),
                                   Formats::shortDate(p.paid), Amounts::figures(p.cents), p.receipt(),
                                   p.member > cards ? QStringLiteral("la scheda non c'è")
                                                    : QStringLiteral("altra persona")};
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Column 0 is the card number and column 5 the amount, both right-aligned.
            if (c == 0 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdVersamenti->setItem(int(r), int(c), item);
        }
    }
    // The first row is selected, so Assegna or Annulla works at once without a click; chosen needs
    // both a current row and a selection.
    if (!m_payments.isEmpty())
        grdVersamenti->selectRow(0);
    // Three wordings, for none, one and many; the count uses Italian grouping, so 1234 reads
    // "1.234".
    Accessibility::announce(lblTotale, m_payments.isEmpty()
                                           ? QStringLiteral("Nessun versamento senza socio: ogni versamento è di un socio "
                                                            "dell'archivio.")
                                           : m_payments.size() == 1
                                           ? QStringLiteral("1 versamento senza socio, non contato per nessuno.")
                                           : QStringLiteral("%1 versamenti senza socio, non contati per nessuno.")
                                                 .arg(QLocale(QLocale::Italian).toString(m_payments.size())));
}

std::optional<FeeLedger::Payment> TfrmVersamentiSenzaSocio::chosen()
{
    const int row = grdVersamenti->currentRow();
    // The current row can outlive a cleared selection, so a selection is required as well as a row
    // inside m_payments.
    if (row < 0 || row >= m_payments.size() || grdVersamenti->selectedItems().isEmpty()) {
        Messages::warning(QStringLiteral("Attenzione: scegliere prima un versamento nell'elenco."));
        return std::nullopt;
    }
    return m_payments.at(row);
}

void TfrmVersamentiSenzaSocio::cmdAssegnaClick()
{
    // Checked before the search window opens, so the user is warned without opening it; assignTo
    // reads the payment again from the current row when a member is chosen.
    if (!chosen())
        return;
    TfrmTrovaCandidati frmTrovaCandidati(this);
    // The search reports a zero-based card index; ledger card numbers are index + 1, as is every
    // number shown in the messages below.
    connect(&frmTrovaCandidati, &TfrmTrovaCandidati::memberChosen, this,
            [this](qint64 index, const TSchedaAnagrafica &member) { assignTo(index, member); });
    Modal::show(&frmTrovaCandidati);
}

void TfrmVersamentiSenzaSocio::assignTo(qint64 index, const TSchedaAnagrafica &member)
{
    const auto p = chosen();
    if (!p)
        return;
    const QString name = Blanks::trimmed(member.Candidato);
    // The fiscal code is compared and stored trimmed and in upper-case ASCII; a card needs at
    // least a name or a code to receive a payment.
    const QString code = Blanks::upperAscii(Blanks::trimmed(member.CodFisc));
    if (name.isEmpty() && code.isEmpty()) {
        Messages::warning(QStringLiteral("Attenzione: la scheda %1 non ha né nome né codice fiscale, quindi non le si può "
                                         "assegnare un versamento.")
                              .arg(index + 1));
        return;
    }
    // Said, not refused: a member may pay a year in instalments.
    const auto already = CardPayments::ofCard(index + 1, member);
    // True only when the member's payments could be read and one of them, not cancelled, is for
    // the same year; a failed read adds no warning and does not stop the assignment.
    const bool paidThatYear = already && std::any_of(already->cbegin(), already->cend(), [&p](const FeeLedger::Payment &q) {
        return q.year == p->year && !q.cancelled;
    });
    if (!Messages::riskyQuestion(QStringLiteral("Si vuole assegnare %1, registrato per %2 (scheda %3), a %4 (scheda "
                                                "%5)?%6\n\r\n\rDa ora sarà contato come versamento di questo socio.")
                                     .arg(described(*p), p->name.isEmpty() ? QStringLiteral("un socio senza nome") : p->name)
                                     .arg(p->member)
                                     .arg(name.isEmpty() ? code : name)
                                     .arg(index + 1)
                                     .arg(paidThatYear ? QStringLiteral("\n\r\n\rAttenzione: il socio ha già un versamento "
                                                                        "per il %1.")
                                                             .arg(p->year)
                                                       : QString())))
        return;
    // The reason records the new card, today's date, the old card, and the old name, or the fiscal
    // code when no name was recorded.
    const QString why = QStringLiteral("Assegnato alla scheda %1 il %2 (era della scheda %3, %4)")
                            .arg(index + 1)
                            .arg(Formats::shortDate(Clock::today()))
                            .arg(p->member)
                            .arg(p->name.isEmpty() ? p->fiscalCode : p->name);
    // The payment takes the new card's number together with its code and name, so it is recorded
    // as that member's from now on.
    if (!FeeLedger::moveTo(p->id, index + 1, code, name, why)) {
        Messages::error(kLedgerError);
        return;
    }
    showList();
}

void TfrmVersamentiSenzaSocio::cmdAnnullaClick()
{
    // Three checks come before anything is written: a confirmation, a reason given (a dismissed
    // prompt returns nothing), and a reason not blank.
    const auto p = chosen();
    if (!p)
        return;
    if (!Messages::riskyQuestion(QStringLiteral("Si vuole annullare %1, registrato per %2? Resterà nell'elenco dei "
                                                "versamenti come annullato%3.")
                                     .arg(described(*p), p->name.isEmpty() ? p->fiscalCode : p->name,
                                          p->hasReceipt() ? QStringLiteral(" e il numero della ricevuta non sarà più usato")
                                                          : QString())))
        return;
    const auto reason = Messages::text(QStringLiteral("Il motivo dell'annullamento del versamento:"));
    if (!reason)
        return;
    if (Blanks::isBlank(*reason)) {
        Messages::warning(QStringLiteral("Attenzione: indicare il motivo dell'annullamento. Il versamento non è stato "
                                         "annullato."));
        return;
    }
    // The reason is stored trimmed; the cancelled payment stays in the ledger under the same id.
    if (!FeeLedger::cancel(p->id, Blanks::trimmed(*reason))) {
        Messages::error(kLedgerError);
        return;
    }
    showList();
}
