/*
 * Checks a fiscal code typed by the user in a window built on the shared identifier check frame,
 * with its own banner, colours, a 16-character field and typing cleanup. On Controlla it either
 * warns about the length and keeps the window open, or shows the verdict of CodFiscValido and
 * closes it.
 */
#include "checks/frmcodfisc.h"

#include "base/blanks.h"
#include "checks/codicefiscale.h"
#include "ui/fieldbehaviours.h"

#include <QLineEdit>

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : IdentifierCheckWindow(parent, {QStringLiteral("frmCodFisc"), QStringLiteral(" Controllo codice fiscale"), 478,
                                     QColor(0xF3, 0xF1, 0xF1), QColor(0xF5, 0xDE, 0xB3),
                                     QStringLiteral(":/art/banner_codfisc.svg"),
                                     QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."),
                                     QStringLiteral("txtCodFisc"), 16, QStringLiteral("Codice fiscale")})
{
    FieldBehaviours::typingCleanup(field(), true);
}

void TfrmCodFisc::btnControllaClick()
{
    // Blanks::upperAscii converts the field's text before the length test and before the check, so
    // both see the same converted form.
    const QString code = Blanks::upperAscii(field()->text());
    if (code.size() != 16) {
        lengthWarning(QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."));
        return;
    }
    // Only a code of exactly 16 characters reaches the check.
    if (CodFiscValido(code))
        verdict(true, QStringLiteral("Il codice fiscale digitato è VALIDO."));
    else
        verdict(false, QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO."));
}
