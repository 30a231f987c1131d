/*
 * A modal form that gathers an association's and a member's data and exports them as an RTF
 * privacy consent document. The table of fields drives every step: the constructor builds one
 * labelled line edit or editable province box per entry, the show event refills the association's
 * entries from an INI file, setMember fills the member's entries from a card, the RTF button
 * copies every entry into the document's values, and done() writes the ten association entries
 * back to the INI file. Each step reaches a widget by object name through field(), so province
 * boxes and plain edits are read and written alike.
 */
#include "documents/frmprivacy.h"

#include "base/tmisc.h"
#include "base/blanks.h"
#include "base/clock.h"
#include "base/formats.h"
#include "base/inifile.h"
#include "base/programfolder.h"
#include "base/wholefile.h"
#include "documents/privacydocument.h"
#include "ui/accessibility.h"
#include "ui/fieldbehaviours.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/shaperect.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

// Both the INI file and the exported document are resolved by ProgramFolder::file, so both live in
// the program's own folder; Section is the one INI section every key is read from and written to.
const QString TfrmPrivacy::IniName = QStringLiteral("Liberatoria_Privacy.ini");
const QString TfrmPrivacy::Section = QStringLiteral("Modulo Privacy");
const QString TfrmPrivacy::DocumentName = QStringLiteral("Modulo_Privacy.rtf");

namespace {

// Province entries become editable combo boxes; every other entry becomes a plain line edit.
enum Kind { Edit, Province };
using V = PrivacyDocument::Values;

// The 21 fields in their Enter order (the last leads back to the first).
struct Field
{
    const char *name;
    const char *caption; // empty for the province boxes
    QRect geometry;
    int maxLength;       // 0: no limit
    Kind kind;
    const char *iniKey;  // the association's values kept between uses
    QString V::*value;   // what the document takes from the field
    // What a screen reader calls a field whose caption another field shares.
    const char *heard = nullptr;
};

// Enter follows this array, not the screen: txtIndirizzo, on the row below, comes before txtCapRes
// and txtRecapito. Geometry is in dialog coordinates, and each caption label sits 16 pixels above
// its field, so {16, 48} puts the label at {16, 32}. Exactly ten entries carry an iniKey, the ten
// that kIniOrder names.
const Field kFields[] = {
    {"txtStudioDent", "Associazione:", {16, 48, 521, 22}, 250, Edit, "Denominazione Associazione", &V::association},
    {"txtTelDent", "Recapiti telefonici:", {16, 92, 240, 22}, 250, Edit, "Recapiti Associazione", &V::associationPhone},
    {"txtIvaDent", "Partita IVA:", {264, 92, 120, 22}, 11, Edit, "Partita Iva Associazione", &V::associationVatNumber},
    {"txtCodFiscDent", "C.F.", {392, 92, 145, 22}, 16, Edit, "Codice Fiscale Associazione", &V::associationFiscalCode,
     "Codice fiscale dell'Associazione"},
    {"txtCittaDent", "Comune sede legale:", {16, 136, 240, 22}, 120, Edit, "Comune Sede", &V::associationTown},
    {"txtProvDent", "Prov.", {264, 136, 56, 22}, 2, Province, "Provincia Sede", &V::associationProvince,
     "Provincia della sede legale"},
    {"txtIndirizzoDent", "Via e numero civico:", {16, 180, 420, 22}, 250, Edit, "Via Sede", &V::associationAddress,
     "Via e numero civico della sede legale"},
    {"txtCapDent", "CAP:", {444, 180, 93, 22}, 5, Edit, "Cap Sede", &V::associationPostcode, "CAP della sede legale"},
    {"txtPaziente", "Cognome e nome Socio:", {16, 278, 521, 22}, 0, Edit, nullptr, &V::member},
    {"txtComuneNasc", "Comune di nascita:", {16, 322, 200, 22}, 0, Edit, nullptr, &V::birthTown},
    {"txtProvNasc", "Prov.", {224, 322, 56, 22}, 2, Province, nullptr, &V::birthProvince, "Provincia di nascita"},
    {"txtDataNasc", "Data di nascita:", {288, 322, 100, 22}, 0, Edit, nullptr, &V::birthDate},
    {"txtCodFisc", "C.F.", {396, 322, 141, 22}, 0, Edit, nullptr, &V::fiscalCode, "Codice fiscale del Socio"},
    {"txtComuneRes", "Comune di residenza:", {16, 366, 200, 22}, 0, Edit, nullptr, &V::residenceTown},
    {"txtProvRes", "Prov.", {224, 366, 56, 22}, 2, Province, nullptr, &V::residenceProvince, "Provincia di residenza"},
    {"txtIndirizzo", "Via e numero civico:", {16, 410, 372, 22}, 0, Edit, nullptr, &V::address,
     "Via e numero civico di residenza"},
    {"txtCapRes", "CAP:", {288, 366, 100, 22}, 0, Edit, nullptr, &V::postcode, "CAP di residenza"},
    {"txtRecapito", "Tel.", {396, 366, 141, 22}, 0, Edit, nullptr, &V::phone},
    {"txtPrivacy", "Titolare Privacy:", {16, 508, 260, 22}, 0, Edit, "Titolare Privacy", &V::privacyHolder},
    {"txtData", "Data:", {284, 508, 100, 22}, 10, Edit, nullptr, &V::date},
    {"txtLuogo", "Luogo:", {392, 508, 145, 22}, 120, Edit, "Luogo", &V::place},
};

// The ten keys of the INI file, in the order they are written.
const char *const kIniOrder[] = {"txtStudioDent", "txtCittaDent", "txtProvDent", "txtCapDent", "txtIndirizzoDent",
                                 "txtCodFiscDent", "txtIvaDent", "txtTelDent", "txtPrivacy", "txtLuogo"};

// Space-separated codes, split at the spaces into the items of every province box.
const char *const kProvinces =
    "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT CZ EE EN FC FE FG "
    "FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT NA NO NU OG OR OT PA PC PD PE PG "
    "PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA VB VC VE "
    "VI VR VT VV";

// A linear search by object name, giving nullptr for an unknown name; done() dereferences the
// result, so every name in kIniOrder must appear here with an iniKey.
const Field *fieldNamed(const QString &name)
{
    for (const Field &f : kFields)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

} // namespace

TfrmPrivacy::TfrmPrivacy(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrivacy"));
    // The dialog has a fixed size of 553 by 611 pixels, which the panel, field and button
    // geometries below are laid out to fill.
    Look::fixedDialog(this, QStringLiteral(" Esporta e stampa Modulo Privacy"), 553, 611);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    const struct
    {
        const char *name, *title;
        QRect geometry;
    } panels[] = {
        {"panAssociazione", "Dati dell'Associazione", {8, 8, 537, 204}},
        {"panSocio", "Dati del Socio", {8, 220, 537, 222}},
        {"panLuogoData", "Luogo e data", {8, 450, 537, 94}},
    };
    const QFont titleFont = Look::font(QStringLiteral("Verdana"), 10, true);
    for (const auto &p : panels) {
        Look::rect(this, QString::fromLatin1(p.name), p.geometry, Qt::white, Look::TileBorder);
        // The title label's name swaps the "pan" prefix for "lbl", so "panSocio" gives "lblSocio";
        // it sits 8 pixels right of and 6 pixels below the panel's corner.
        Look::label(this, QStringLiteral("lbl") + QString::fromLatin1(p.name).mid(3), QString::fromUtf8(p.title),
                    p.geometry.topLeft() + QPoint(8, 6), titleFont, Look::SteelBlue);
    }

    const QFont labelFont = Look::font(QStringLiteral("Verdana"), 8);
    const QFont editFont = Look::font(QStringLiteral("Verdana"), 9, true);
    // cycle receives every widget for Enter navigation, while edits receives only the plain line
    // edits, so the background colour at the end reaches no province box.
    QList<QWidget *> cycle;
    QList<QLineEdit *> edits;
    for (const Field &f : kFields) {
        const QString name = QString::fromLatin1(f.name);
        // The label name is "lbl" plus the field name without its three-letter prefix, e.g.
        // "txtCapDent" gives "lblCapDent"; the highlight rectangle below follows the same rule
        // with "eff".
        QLabel *label = Look::label(this, QStringLiteral("lbl") + name.mid(3), QString::fromUtf8(f.caption),
                                    f.geometry.topLeft() - QPoint(0, 16), labelFont);
        QWidget *widget = nullptr;
        if (f.kind == Province) {
            auto *box = Look::place(new QComboBox(this), name, f.geometry);
            box->setEditable(true);
            box->addItems(QString::fromLatin1(kProvinces).split(u' '));
            box->setFont(editFont);
            // Province boxes always take at most two characters, whatever the table's maxLength
            // says.
            box->lineEdit()->setMaxLength(2);
            FieldBehaviours::provinceList(box);
            widget = box;
        } else {
            auto *edit = Look::place(new QLineEdit(this), name, f.geometry);
            edit->setFont(editFont);
            // A maxLength of 0 leaves Qt's default limit on the edit.
            if (f.maxLength > 0)
                edit->setMaxLength(f.maxLength);
            edits << edit;
            widget = edit;
        }
        FieldBehaviours::highlightRectangle(widget, QStringLiteral("eff") + name.mid(3));
        // Entries without a `heard` text pass an empty string, since QString::fromUtf8 of a null
        // pointer is empty.
        Accessibility::labelled(widget, label, QString::fromUtf8(f.heard));
        cycle << widget;
    }
    FieldBehaviours::colouredBackground(edits, Look::AliceBlue);
    FieldBehaviours::enterCycle(cycle);
    // field() returns the line edit itself for these names, as none of them is a province box.
    FieldBehaviours::digitFilter(field(QStringLiteral("txtIvaDent")));
    FieldBehaviours::typingCleanup(field(QStringLiteral("txtCodFiscDent")), true);
    FieldBehaviours::typingCleanup(field(QStringLiteral("txtCodFisc")), true);

    const QFont buttonFont = Look::font(QStringLiteral("Verdana"), 9);
    auto *btnChiudi = Look::button(this, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), {233, 564, 150, 33},
                                   buttonFont);
    auto *btnRTF = Look::button(this, QStringLiteral("btnRTF"), QStringLiteral("Crea file RTF"), {395, 564, 150, 33},
                                buttonFont);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmPrivacy::btnChiudiClick);
    connect(btnRTF, &QPushButton::clicked, this, &TfrmPrivacy::btnRTFClick);
}

// Looks for a combo box first and hands back its line edit, so callers read and write a province
// box's text as if it were a plain edit; nullptr when no child has the name.
QLineEdit *TfrmPrivacy::field(const QString &name) const
{
    if (auto *box = findChild<QComboBox *>(name))
        return box->lineEdit();
    return findChild<QLineEdit *>(name);
}

void TfrmPrivacy::showEvent(QShowEvent *event)
{
    // Centring runs on every show, before the base class handles the event.
    Look::centreOnScreen(this);
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show requested by the program resets and reloads the fields, so text typed since then is not
    // overwritten.
    if (event->spontaneous())
        return;
    // The member's provinces start empty: the record has none.
    for (const char *name : {"txtProvDent", "txtProvNasc", "txtProvRes"})
        findChild<QComboBox *>(QString::fromLatin1(name))->setCurrentIndex(-1);
    // The association's entries, txtProvDent included, get their saved values back after the reset
    // above; a key missing from the INI file gives whatever IniFile::value returns for it.
    const IniFile ini(ProgramFolder::file(IniName));
    for (const Field &f : kFields)
        if (f.iniKey)
            FieldBehaviours::showText(field(QString::fromLatin1(f.name)), ini.value(Section, QString::fromLatin1(f.iniKey)));
    field(QStringLiteral("txtStudioDent"))->setFocus();
}

// Fills the member's entries from the card, trimmed, and the date with today; the card has no
// provinces, so those boxes stay as the show event leaves them. None of these entries has an
// iniKey, so a later show does not overwrite them.
void TfrmPrivacy::setMember(const TSchedaAnagrafica &card)
{
    using S = TSchedaAnagrafica;
    const struct
    {
        QString S::*from;
        const char *to;
    } member[] = {
        {&S::Candidato, "txtPaziente"}, {&S::LuogoNasc, "txtComuneNasc"}, {&S::DataNasc, "txtDataNasc"},
        {&S::CodFisc, "txtCodFisc"},    {&S::Citta, "txtComuneRes"},      {&S::Cap, "txtCapRes"},
        {&S::Indirizzo, "txtIndirizzo"}, {&S::Cel, "txtRecapito"},
    };
    for (const auto &m : member)
        FieldBehaviours::showText(field(QString::fromLatin1(m.to)), Blanks::trimmed(card.*m.from));
    // Today's date goes into txtData each time a member is set, replacing any date typed before.
    FieldBehaviours::showText(field(QStringLiteral("txtData")), Formats::shortDate(Clock::today()));
}

void TfrmPrivacy::btnRTFClick()
{
    // Nothing is collected or written unless the user confirms.
    if (!Messages::question(QStringLiteral("Questa procedura esporterà il modulo per il consenso al trattamento dei dati "
                                           "personali in un documento in formato RTF.\n\r\n\rSi conferma la creazione "
                                           "del file?")))
        return;
    PrivacyDocument::Values values;
    // Each entry's text lands in the member of Values that the table names, as typed and not
    // trimmed.
    for (const Field &f : kFields)
        values.*f.value = field(QString::fromLatin1(f.name))->text();
    const QByteArray document = PrivacyDocument::rtf(values);
    const QString path = ProgramFolder::file(DocumentName);
    // A failed write leaves the export undone and the dialog open; the message points to the
    // document being held open elsewhere.
    if (!WholeFile::write(path, document)) {
        Messages::plain(QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il "
                                       "documento non sia già aperto."));
        return;
    }
    if (Messages::question(QStringLiteral("Il file del modulo per il trattamento dei dati personali è stato creato con "
                                          "successo.\n\r\n\rSi vuole aprire il documento?")))
        TMisc::Open(u'"' + path + u'"');
}

void TfrmPrivacy::btnChiudiClick()
{
    accept();
}

// Every way of closing reaches done(), so this is where the ten association entries are saved,
// trimmed, in kIniOrder's order.
void TfrmPrivacy::done(int result)
{
    // Closed with Chiudi or in any other way (Esc, the window manager's close
    // box): the association's data typed here are kept.
    IniFile ini(ProgramFolder::file(IniName));
    for (const char *name : kIniOrder)
        ini.setValue(Section, QString::fromLatin1(fieldNamed(QString::fromLatin1(name))->iniKey),
                     Blanks::trimmed(field(QString::fromLatin1(name))->text()));
    // A failed save only warns; the dialog still closes through QDialog::done.
    if (!ini.save())
        Messages::warning(QStringLiteral("Attenzione: non è stato possibile salvare i dati dell'Associazione nel file "
                                         "Liberatoria_Privacy.ini.\n\r\n\rAccertarsi di possedere i privilegi di "
                                         "scrittura nella cartella di installazione del programma."));
    QDialog::done(result);
}
