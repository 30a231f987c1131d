/*
 * Builds two fixed-size windows that guard access: a login window that compares the typed password
 * with the one PasswordStore holds, and a change window that checks the old password, matches the
 * new one against its confirmation and stores it. Neither window decides what happens next. The
 * login emits accepted, quitAsked or changeAsked, and the change window hides itself and emits
 * closed, so whoever owns them puts the windows in order. Both windows use the padlock heading and
 * the password-field builder from the anonymous namespace. Typed text goes through
 * PasswordStore::normalised before any comparison or store, so the login and the change window
 * always compare the same form.
 */
#include "access/frmpassword.h"

#include "access/passwordstore.h"
#include "base/blanks.h"
#include "ui/accessibility.h"
#include "ui/eventhook.h"
#include "ui/fieldbehaviours.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/picturebox.h"
#include "ui/shaperect.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>

namespace {

// A padlock beside a title and a few lines, the heading of both windows.
QImage padlockHeading(const QSize &size, const QString &title, const QStringList &lines)
{
    // The padlock is drawn at fixed coordinates: the body covers x 8 to 72 and y 46 to 96. Only
    // the text column, which starts at x 86 and is as wide as the image less 90, follows the size
    // passed in.
    return Look::drawnImage(size, [&](QPainter &p) {
        // The padlock: a shackle over a rounded body with a keyhole.
        p.setPen(QPen(QColor(0x1F, 0x3B, 0x57), 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt takes angles in sixteenths of a degree, so 180 * 16 = 2880 draws only the upper half
        // of the ellipse. The two lines carry its ends down to y 50, inside the body that starts
        // at y 46.
        p.drawArc(QRectF(18, 14, 44, 48), 0, 180 * 16);
        p.drawLine(QPointF(18, 38), QPointF(18, 50));
        p.drawLine(QPointF(62, 38), QPointF(62, 50));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE8, 0xA3, 0x3D));
        p.drawRoundedRect(QRectF(8, 46, 64, 50), 8, 8);
        p.setBrush(QColor(0x1F, 0x3B, 0x57));
        p.drawEllipse(QPointF(40, 66), 6, 6);
        p.drawRect(QRectF(37.5, 68, 5, 14));

        p.setPen(Qt::white);
        p.setFont(Look::font(QStringLiteral("Verdana"), 18, true));
        p.drawText(QRectF(86, 8, size.width() - 90, 32), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setFont(Look::font(QStringLiteral("Verdana"), 8));
        // drawText reports the rectangle it actually used after wrapping. Each line therefore
        // starts below the previous one. For example, a line that wraps to 26 pixels moves y from
        // 44 to 76.
        qreal y = 44;
        for (const QString &line : lines) {
            QRectF used;
            p.drawText(QRectF(86, y, size.width() - 90, size.height() - y), Qt::TextWordWrap, line, &used);
            y += used.height() + 6;
        }
    });
}

// Every password field gets the same bold font, hidden echo and a highlight rectangle named by
// effect. The caller supplies only the object name and the geometry.
QLineEdit *passwordField(QWidget *parent, const QString &name, const QRect &geometry, const QString &effect)
{
    auto *field = Look::place(new QLineEdit(parent), name, geometry);
    field->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    field->setEchoMode(QLineEdit::Password);
    FieldBehaviours::highlightRectangle(field, effect);
    return field;
}

void fixedWindow(QWidget *window, const QString &caption, int width, int height)
{
    Look::fixedDialog(window, caption, width, height, Qt::Window);
    Look::setVerticalGradient(window, Look::SteelBlue, Qt::white);
}

// Shown when PasswordStore::stored returns nothing: kReadError by the login, kChangeError by the
// change window. kChangeError is also shown when PasswordStore::store fails.
const QString kReadError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. Si consiglia di "
    "reinstallare il software.");
const QString kChangeError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. Si consiglia di "
    "reinstallare il software.");

} // namespace

// --- login -------------------------------------------------------------------

TfrmPassword::TfrmPassword(QWidget *parent)
    : PersistentWindow(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    fixedWindow(this, QStringLiteral(" Quorvel con Vori - Accesso"), 388, 405);
    QWidget *pan = Look::centredPanel(this, 360, 378);
    auto *sfondo = Look::rect(pan, QStringLiteral("shpSfondo"), {8, 8, 344, 265}, Look::SteelBlue, Qt::white);
    sfondo->setFill(Look::SteelBlue, Qt::white);
    // These lines are painted into the heading image, so they are also joined into its accessible
    // description. Without that, a screen reader would have nothing to read for the picture.
    const QStringList lines = {QStringLiteral("Proteggi l'accesso all'app con una password di tua scelta."),
                               QStringLiteral("Al primo accesso digita la password lucernaoctavia (senza virgolette).")};
    auto *heading = Look::place(new PictureBox(pan), QStringLiteral("imgLogo"), {16, 16, 328, 160});
    heading->setImage(padlockHeading({328, 160}, QStringLiteral("Password"), lines));
    heading->setAccessibleName(QStringLiteral("Password"));
    heading->setAccessibleDescription(lines.join(u' '));
    auto *titolo = Look::rect(pan, QStringLiteral("shpTitolo"), {16, 184, 328, 81}, QColor(0x7D, 0xA9, 0xCD), Qt::white);
    titolo->setFill(QColor(0x7D, 0xA9, 0xCD), Qt::white);
    QLabel *lblRigo05 = Look::label(pan, QStringLiteral("lblRigo05"), QStringLiteral("Immetti la password e premi OK."),
                                    {36, 200}, Look::font(QStringLiteral("Verdana"), 9));
    txtPassword = passwordField(pan, QStringLiteral("txtPassword"), {36, 222, 230, 22}, QStringLiteral("effPassword"));
    // The line above the field is an instruction: the field is the password.
    lblRigo05->setBuddy(txtPassword);
    txtPassword->setAccessibleName(QStringLiteral("Password"));
    txtPassword->setAccessibleDescription(lblRigo05->text());
    const QFont buttonFont = Look::font(QStringLiteral("Verdana"), 9);
    cmdOK = Look::button(pan, QStringLiteral("cmdOK"), QStringLiteral("OK"), {280, 216, 49, 33}, buttonFont);
    auto *cmdEsci = Look::button(pan, QStringLiteral("cmdEsci"), QStringLiteral("Esci"), {8, 338, 146, 32}, buttonFont);
    auto *btnCambia = Look::button(pan, QStringLiteral("btnCambiaPassword"), QStringLiteral("Cambia password"),
                                   {205, 338, 146, 32}, buttonFont);
    // Keyboard order: the field, then OK, then Esci, then Cambia password.
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambia);
    FieldBehaviours::enableOnContent(cmdOK, {txtPassword}, true);
    // Enter runs the same check as OK, but only when Blanks::isBlank says the field has content. A
    // blank Enter therefore neither shows the wrong-password message nor clears the field.
    onEnter(txtPassword, [this] {
        if (!Blanks::isBlank(txtPassword->text()))
            cmdOKClick();
    });
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambia, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::showEvent(QShowEvent *event)
{
    Look::centreOnScreen(this);
    PersistentWindow::showEvent(event);
    // Focus is set after the base showEvent, so the field has it every time the window appears.
    txtPassword->setFocus();
}

void TfrmPassword::showEmptied()
{
    // Clearing comes before present, so a password typed on an earlier visit is never shown again.
    txtPassword->clear();
    present();
    txtPassword->setFocus();
}

void TfrmPassword::cmdOKClick()
{
    // The stored password is read on every OK, so a change just saved by the change window applies
    // at the next attempt. A read failure shows kReadError and leaves the typed text in place.
    const auto stored = PasswordStore::stored();
    if (!stored) {
        Messages::plain(kReadError);
        return;
    }
    if (PasswordStore::normalised(txtPassword->text()) == *stored) {
        // On a match only accepted is emitted; the window is not closed here and stays for the
        // owner to handle.
        emit accepted();
        return;
    }
    Messages::plain(QStringLiteral("Attenzione: password errata."));
    // A wrong password clears the field and gives it focus, ready for another try.
    txtPassword->clear();
    txtPassword->setFocus();
}

void TfrmPassword::cmdEsciClick()
{
    // Esci goes through close, so it takes the same quitAsked path as closing from the title bar.
    close();
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    // Every close is accepted and reported as quitAsked; the window itself does not end the
    // program.
    event->accept();
    emit quitAsked();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    emit changeAsked();
}

// --- change ------------------------------------------------------------------

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent)
    : PersistentWindow(parent)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    fixedWindow(this, QStringLiteral(" Cambia password"), 411, 418);
    QWidget *pan = Look::centredPanel(this, 385, 390);
    auto *sfondo = Look::rect(pan, QStringLiteral("shpSfondo"), {8, 8, 369, 334}, Look::SteelBlue, Qt::white);
    sfondo->setFill(Look::SteelBlue, Qt::white);
    Look::place(new PictureBox(pan), QStringLiteral("imgLogo"), {16, 16, 353, 148})
        ->setImage(padlockHeading({353, 148}, QStringLiteral("Cambia password"),
                                  {QStringLiteral("Per cambiare la password immetti i dati nei campi sottostanti "
                                                  "e premi OK.")}));
    const QFont labelFont = Look::font(QStringLiteral("Verdana"), 9);
    QLabel *lblRigo05 = Look::label(pan, QStringLiteral("lblRigo05"), QStringLiteral("Vecchia password:"), {16, 172}, labelFont);
    QLabel *lblRigo06 = Look::label(pan, QStringLiteral("lblRigo06"), QStringLiteral("Nuova password:"), {16, 228}, labelFont);
    QLabel *lblRigo07 =
        Look::label(pan, QStringLiteral("lblRigo07"), QStringLiteral("Conferma nuova password:"), {16, 284}, labelFont);
    txtPasswordOld = passwordField(pan, QStringLiteral("txtPasswordOld"), {16, 193, 353, 22},
                                   QStringLiteral("effPasswordOld"));
    txtPasswordNew = passwordField(pan, QStringLiteral("txtPasswordNew"), {16, 249, 353, 22},
                                   QStringLiteral("effPasswordNew"));
    txtConferma = passwordField(pan, QStringLiteral("txtConferma"), {16, 305, 353, 22}, QStringLiteral("effConferma"));
    // Accessibility::labelled ties each field to the label above it, in place of the setBuddy
    // pairing used in the login window.
    Accessibility::labelled(txtPasswordOld, lblRigo05);
    Accessibility::labelled(txtPasswordNew, lblRigo06);
    Accessibility::labelled(txtConferma, lblRigo07);
    const QFont buttonFont = Look::font(QStringLiteral("Verdana"), 9);
    auto *cmdEsci = Look::button(pan, QStringLiteral("cmdEsci"), QStringLiteral("Chiudi"), {8, 350, 146, 32}, buttonFont);
    auto *cmdOK = Look::button(pan, QStringLiteral("cmdOK"), QStringLiteral("OK"), {232, 350, 146, 32}, buttonFont);
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdEsci);
    setTabOrder(cmdEsci, cmdOK);
    // OK depends on the content of all three fields at once.
    FieldBehaviours::enableOnContent(cmdOK, {txtPasswordOld, txtPasswordNew, txtConferma}, true);
    // Enter in the confirmation goes back to the old password; it does not press OK.
    FieldBehaviours::enterCycle({txtPasswordOld, txtPasswordNew, txtConferma});
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    Look::centreOnScreen(this);
    PersistentWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They keep whatever was typed; only shows the program causes empty the three
    // fields.
    if (event->spontaneous())
        return;
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::cmdOKClick()
{
    // The checks run in a fixed order: read the stored password, verify the old one, compare the
    // new one with its confirmation, normalise it, check it can be stored, store it. Each failure
    // shows a message and returns with the window still open.
    const auto stored = PasswordStore::stored();
    if (!stored) {
        Messages::plain(kChangeError);
        return;
    }
    if (PasswordStore::normalised(txtPasswordOld->text()) != *stored) {
        Messages::plain(QStringLiteral("Attenzione: vecchia password errata."));
        // Only the old-password field is cleared; the new password and its confirmation stay as
        // typed.
        txtPasswordOld->clear();
        txtPasswordOld->setFocus();
        return;
    }
    // Both sides are compared after Blanks::trimmed, so differences only in surrounding blanks
    // still count as confirmed. On a mismatch both fields are cleared, since there is no telling
    // which one was mistyped.
    if (Blanks::trimmed(txtPasswordNew->text()) != Blanks::trimmed(txtConferma->text())) {
        Messages::plain(QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' "
                                       "necessario reinserire entrambi i valori."));
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus();
        return;
    }
    // The normalised form is what gets stored, the same transform the login applies to typed text,
    // so the new password matches when it is typed in again.
    const QString password = PasswordStore::normalised(txtPasswordNew->text());
    // The scrambling keeps 8 bits of at most 255 characters: anything else
    // could never be typed in again.
    if (!PasswordStore::storable(password)) {
        Messages::plain(QStringLiteral("Attenzione: la password contiene caratteri non ammessi o è troppo lunga."));
        return;
    }
    // A failed store shows kChangeError and keeps the window open with the fields as they are.
    if (!PasswordStore::store(password)) {
        Messages::plain(kChangeError);
        return;
    }
    Messages::plain(QStringLiteral("Modifica della password completata con successo."));
    // Closing goes through closeEvent, which hides the window and emits closed.
    close();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Whether the window closes through Chiudi, a successful OK or the title bar, it is hidden and
    // closed is emitted.
    hide();
    emit closed();
}
