/*
 * Checks a VAT number in a window built on the shared identifier check frame, with an 11-character
 * field passed through FieldBehaviours::digitFilter. A wrong length keeps the window open for
 * another try. A valid number also names the VAT office that issued it, which UfficioIva finds,
 * and an invalid one closes the window with a warning.
 */
#include "checks/frmpartitaiva.h"

#include "base/blanks.h"
#include "checks/partitaiva.h"
#include "ui/fieldbehaviours.h"

#include <QLineEdit>

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : IdentifierCheckWindow(parent, {QStringLiteral("frmPartitaIva"), QStringLiteral(" Controllo partita IVA"), 480,
                                     Qt::white, QColor(0xFF, 0xE4, 0xC4), QStringLiteral(":/art/banner_partitaiva.svg"),
                                     QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."),
                                     QStringLiteral("txtPartitaIva"), 11, QStringLiteral("Partita IVA")})
{
    FieldBehaviours::digitFilter(field());
}

void TfrmPartitaIva::btnControllaClick()
{
    // The length test and PartitaIvaValida both work on the text after Blanks::upperAscii.
    const QString number = Blanks::upperAscii(field()->text());
    if (number.size() != 11) {
        lengthWarning(QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
        return;
    }
    if (PartitaIvaValida(number)) {
        // The office is looked up from three characters of the field's own text, starting at index
        // 7: for 12345678901 that is "890".
        const QString office = UfficioIva(field()->text().mid(7, 3));
        verdict(true, QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                                     "E' stato rilasciato dall'Ufficio IVA del Comune di ")
                          + office + QStringLiteral("."));
    } else {
        // An invalid number gets no office lookup, only the warning.
        verdict(false, QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                                      "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo "
                                      "ha rilasciato."));
    }
}
