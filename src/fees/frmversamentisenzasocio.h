#pragma once

#include "fees/feeledger.h"

#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;
class TSchedaAnagrafica;

// The payments that are no card's (see CardPayments): recorded under a card
// number that is now someone else's, or past the archive's end. They count
// for nobody until the treasurer gives one to the right card, found with
// the member search, or cancels it with its reason.
class TfrmVersamentiSenzaSocio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVersamentiSenzaSocio(QWidget *parent = nullptr);

    // The list read again, as the payments and the cards now stand.
    void showList();
    QTableWidget *grid() const { return grdVersamenti; }
    // Gives the chosen payment to the card of record index `index` (from 0)
    // once the user agrees: what choosing a member in the search does.
    void assignTo(qint64 index, const TSchedaAnagrafica &member);

public slots:
    void cmdAssegnaClick();
    void cmdAnnullaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The payment of the chosen row; nothing (and a message) when none is chosen.
    std::optional<FeeLedger::Payment> chosen();

    QList<FeeLedger::Payment> m_payments;
    bool m_listed = false;
    QTableWidget *grdVersamenti = nullptr;
    QLabel *lblTotale = nullptr;
};
