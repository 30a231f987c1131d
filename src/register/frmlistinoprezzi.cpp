/*
 * Edits one page of a register book, shown as a grid of slots, each with a photo, five text lines
 * and an import arrow, placed from the SlotLayout table. Code reaches a slot by its index and
 * names it by the letter TPaginaRegistro::letter gives. The constructor builds the toolbar, the
 * slots and the hints, then the command pictures. Showing a page copies it from m_book into the
 * edits and photos and records it in m_page, m_loaded and m_loadedPhotos. Saving reads the screen
 * back through pageOnScreen and hands that recorded state to replace; clearPage resets all three
 * for a new page.
 */
#include "register/frmlistinoprezzi.h"

#include "base/blanks.h"
#include "base/imagefiles.h"
#include "base/programfolder.h"
#include "members/memberarchive.h"
#include "members/photodialogs.h"
#include "members/placeholderphoto.h"
#include "help/frmguida.h"
#include "register/frmfrontespizioreg.h"
#include "register/frmistruzioni.h"
#include "register/memberimport.h"
#include "register/pageoutputwindow.h"
#include "register/slotlayout.h"
#include "search/frmtrovacandidati.h"
#include "ui/accessibility.h"
#include "ui/commandpictures.h"
#include "ui/fieldbehaviours.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/picturebox.h"
#include "ui/statushints.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

// Given to RecordNavigation::go next to the page count, as the message for a book that has no
// pages.
const QString kEmptyBook = QStringLiteral("L'archivio non contiene nessuna scheda.");

// Slots A to D down the left column, E to H down the right one.
QPoint slotCorner(int slot)
{
    // Columns step 478 and rows 128 against a 468 by 120 frame, which leaves a gap of 10 and 8
    // pixels. Slot 5 gives x = 24 + 1 * 478 = 502 and y = 112 + 1 * 128 = 240; slot 0 gives (24,
    // 112).
    return {24 + (slot / 4) * 478, 112 + (slot % 4) * 128};
}

using Command = CommandPicture<TfrmListinoPrezzi>;

// Each entry gives a command's object name, its place on the panel, its art, its hint text and its
// handler, and where present a shortcut. The x ranges fall inside the kGroups tiles: new and save
// in shpNuovo, the three wide buttons in shpStampa, the four moves in shpRecord, and help and exit
// in shpEsci. The instructions button sits beside the bottom status bar.
const Command kCommands[] = {
    {"cmdNuovo", {24, 26, 37, 39}, ":/art/tool_nuovo.svg",
     "Prepara la schermata per l'inserimento di una nuova scheda.", &TfrmListinoPrezzi::cmdNuovoClick, Qt::CTRL | Qt::Key_N},
    {"cmdSalva", {64, 26, 37, 39}, ":/art/tool_salva.svg", "Salva la scheda corrente.", &TfrmListinoPrezzi::cmdSalvaClick, Qt::CTRL | Qt::Key_S},
    {"cmdAnteprima", {119, 28, 148, 32}, ":/art/btn_anteprima.svg",
     "Visualizza l'anteprima di stampa della scheda corrente.", &TfrmListinoPrezzi::cmdAnteprimaClick},
    {"cmdStampa", {275, 28, 148, 32}, ":/art/btn_stampa.svg", "Stampa la scheda corrente.",
     &TfrmListinoPrezzi::cmdStampaClick, Qt::CTRL | Qt::Key_P},
    {"cmdFrontespizio", {431, 28, 148, 32}, ":/art/btn_frontespizio.svg", "Stampa il frontespizio del Quorvel.",
     &TfrmListinoPrezzi::cmdFrontespizioClick},
    {"cmdPrimo", {604, 26, 37, 39}, ":/art/tool_primo.svg", "Visualizza la prima scheda in archivio.",
     &TfrmListinoPrezzi::cmdPrimoClick, Qt::CTRL | Qt::Key_Home},
    {"cmdIndietro", {646, 26, 37, 39}, ":/art/tool_indietro.svg", "Visualizza la scheda precedente in archivio.",
     &TfrmListinoPrezzi::cmdIndietroClick, Qt::Key_PageUp},
    {"cmdAvanti", {748, 26, 37, 39}, ":/art/tool_avanti.svg", "Visualizza la scheda successiva in archivio.",
     &TfrmListinoPrezzi::cmdAvantiClick, Qt::Key_PageDown},
    {"cmdUltimo", {790, 26, 37, 39}, ":/art/tool_ultimo.svg", "Visualizza l'ultima scheda in archivio.",
     &TfrmListinoPrezzi::cmdUltimoClick, Qt::CTRL | Qt::Key_End},
    {"cmdGuida", {893, 26, 37, 39}, ":/art/tool_guida.svg", "Visualizza la pagina della guida sensibile al contesto.",
     &TfrmListinoPrezzi::cmdGuidaClick, Qt::Key_F1},
    {"cmdEsci", {936, 26, 37, 39}, ":/art/tool_esci.svg", "Esci da questa schermata di lavoro.",
     &TfrmListinoPrezzi::cmdEsciClick},
    {"cmdIstruzioni", {786, 646, 183, 32}, ":/art/btn_istruzioni.svg",
     "Visualizza le istruzioni per la compilazione del Quorvel.", &TfrmListinoPrezzi::cmdIstruzioniClick},
};

// White tiles behind the toolbar groups; wireHints looks them up again by these names.
const struct
{
    const char *name;
    QRect geometry;
} kGroups[] = {
    {"shpNuovo", {16, 16, 90, 57}},   {"shpStampa", {111, 16, 476, 57}},
    {"shpRecord", {592, 16, 243, 57}}, {"shpEsci", {840, 16, 138, 57}},
};

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// A named label that is never shown and serves only to keep a text: lblFile keeps the book path
// and lblRecord the number of the last imported member.
QLabel *hiddenLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace

TfrmListinoPrezzi::TfrmListinoPrezzi(QWidget *parent)
    : WorkWindow(parent)
{
    setObjectName(QStringLiteral("frmListinoPrezzi"));
    setWindowTitle(QStringLiteral(" Quorvel con Vori - Gestione Pagine Quorvel"));
    resize(1016, 713);
    Look::setVerticalGradient(this, QColor(0x42, 0x7A, 0xA8), Qt::white);
    QWidget *pan = Look::centredPanel(this, 994, 692);

    // The order matters: buildToolbar makes imgBianco, whose picture buildSlots copies into each
    // slot; buildSlots makes panInfo, which wireHints needs; and wireHints creates m_hints, which
    // the command pictures are given.
    buildToolbar(pan);
    buildSlots(pan);
    wireHints(pan);
    placeCommandPictures(this, pan, m_hints, kCommands);
}

void TfrmListinoPrezzi::buildToolbar(QWidget *pan)
{
    // Drawn before the widgets that lie on them, since Qt stacks later siblings above earlier
    // ones.
    for (const auto &g : kGroups)
        Look::rect(pan, str(g.name), g.geometry, Qt::white, Look::TileBorder);
    // Sits in the gap between the previous and next buttons (x 688 to 744) and shows the page
    // number that setPage gives it.
    lblPosizione = Look::place(new QLabel(pan), QStringLiteral("lblPosizione"), {688, 34, 56, 24});
    Accessibility::statusLine(lblPosizione);
    lblPosizione->setFont(Look::font(QStringLiteral("Verdana"), 10, true));
    lblPosizione->setAlignment(Qt::AlignCenter);

    Look::rect(pan, QStringLiteral("bkgTitolo"), {24, 82, 946, 24}, Qt::black, Qt::black);
    lblNome = Look::place(new QLabel(pan), QStringLiteral("lblNome"), {24, 82, 946, 24});
    lblNome->setFont(Look::font(QStringLiteral("Verdana"), 12));
    lblNome->setAlignment(Qt::AlignCenter);
    lblNome->setStyleSheet(QStringLiteral("color: #FFFF00;"));
    // Clicks go through the title text to the black bkgTitolo under it, which wireHints registers
    // as a clearer.
    lblNome->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblFile = hiddenLabel(pan, QStringLiteral("lblFile"));
    lblRecord = hiddenLabel(pan, QStringLiteral("lblRecord"));
    // A hidden picture box that only holds the blank photo. It is stretched to
    // RegisterBook::PhotoSize so it matches page photos; blank() returns it for every empty slot.
    imgBianco = Look::picture(pan, QStringLiteral("imgBianco"), {0, 0, 282, 366}, QString());
    imgBianco->setImage(placeholderPhoto().scaled(RegisterBook::PhotoSize, Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation));
    imgBianco->hide();
}

void TfrmListinoPrezzi::buildSlots(QWidget *pan)
{
    const QFont editFont = Look::font(QStringLiteral("Verdana"), 12, true);
    QList<QLineEdit *> edits;
    for (int s = 0; s < SlotCount; ++s) {
        const QPoint corner = slotCorner(s);
        const QString letter = QString(TPaginaRegistro::letter(s));
        const QColor grey(0xE4, 0xE4, 0xE4);
        // This name is rebuilt in wireHints, so the two must agree; slot 0 gives bkgProdotto_01.
        Look::rect(pan, QStringLiteral("bkgProdotto_0%1").arg(s + 1), {corner, SlotLayout::Frame}, grey, grey);

        Slot &slot = m_slots[size_t(s)];
        slot.photo = Look::picture(pan, QStringLiteral("imgFoto_") + letter, SlotLayout::Photo.translated(corner),
                                   QString(), true);
        // A slot starts from the blank photo until a page or an import fills it.
        slot.photo->setImage(imgBianco->image());
        // The slots have no labels: a screen reader names each part by its slot.
        const QString heard = QStringLiteral("Riquadro %1, ").arg(letter);
        slot.photo->setAccessibleName(heard + QStringLiteral("foto"));
        // s is captured by value, so each photo reports its own slot.
        connect(slot.photo, &PictureBox::clicked, this, [this, s] { imgFotoClick(s); });

        // Edits are made slot by slot in the order of Lines, so the Enter cycle and the tab chain
        // run through all lines of one slot before the next.
        for (const SlotLayout::Line &e : SlotLayout::Lines) {
            const TSlotPagina::Field &field = TSlotPagina::fields()[e.id];
            auto *edit = Look::place(new QLineEdit(pan), QStringLiteral("txt") + str(field.name) + u'_' + letter,
                                     e.geometry.translated(corner));
            edit->setFont(editFont);
            // Typing is limited to what the page field can hold.
            edit->setMaxLength(field.capacity);
            edit->setAccessibleName(heard + QString::fromUtf8(e.holds));
            if (e.id == TSlotPagina::fPrezzo)
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Stored by field id rather than by position in Lines, so other methods reach a line
            // by its TSlotPagina id.
            slot.edits[e.id] = edit;
            edits << edit;
        }
        auto *arrow = Look::picture(pan, QStringLiteral("impProdotto_") + letter,
                                    SlotLayout::ImportArrow.translated(corner), QStringLiteral(":/art/imp_freccia.svg"), true);
        arrow->setAccessibleName(heard + QStringLiteral("importa dall'archivio dei soci"));
        connect(arrow, &PictureBox::clicked, this, [this, s] { impProdottoClick(s); });
    }
    FieldBehaviours::colouredBackground(edits, Qt::white);
    FieldBehaviours::enterCycle(QList<QWidget *>(edits.begin(), edits.end()));
    // Tab follows the same order as Enter: each edit is chained after the one made before it.
    for (qsizetype i = 1; i < edits.size(); ++i)
        setTabOrder(edits[i - 1], edits[i]);

    // The blue status bar under panInfo, where m_hints writes its texts.
    Look::rect(pan, QStringLiteral("shpInfo"), {16, 646, 762, 32}, Look::StatusBlue, Look::StatusBlue);
    panInfo = Look::label(pan, QStringLiteral("panInfo"), QString(), {22, 652}, Look::font(QStringLiteral("Tahoma"), 12),
                          Qt::white);
}

void TfrmListinoPrezzi::wireHints(QWidget *pan)
{
    // The given text is the ready message that showReady puts back.
    m_hints = new StatusHints(panInfo, QStringLiteral("Pronto per archiviare una nuova scheda..."));
    m_hints->addClearer(this);
    m_hints->addClearer(pan);
    QStringList backgrounds = {QStringLiteral("bkgTitolo"), QStringLiteral("shpInfo")};
    for (const auto &g : kGroups)
        backgrounds << str(g.name);
    for (int s = 0; s < SlotCount; ++s)
        backgrounds << QStringLiteral("bkgProdotto_0%1").arg(s + 1);
    // These names must match those given when the shapes were made; findChild finds nothing for a
    // name that differs.
    for (const QString &name : backgrounds)
        m_hints->addClearer(pan->findChild<QWidget *>(name));
    for (int s = 0; s < SlotCount; ++s) {
        const QString letter = QString(TPaginaRegistro::letter(s));
        m_hints->addHint(m_slots[size_t(s)].photo, QStringLiteral("Carica la foto del socio."));
        // Found by the name buildSlots gave the arrow, impProdotto_ and the slot letter.
        m_hints->addHint(pan->findChild<QWidget *>(QStringLiteral("impProdotto_") + letter),
                         QStringLiteral("Importa i dati dall'archivio dei soci."));
    }
}

// The window keeps its own copy of the book. lblFile keeps the path and the title strip shows the
// book name.
void TfrmListinoPrezzi::openBook(const RegisterBook &book)
{
    m_book = book;
    holdFile(book.path());
    lblFile->setText(book.path());
    lblNome->setText(book.name());
}

QString TfrmListinoPrezzi::bookName() const
{
    return m_book.name();
}

QString TfrmListinoPrezzi::pageNumber() const
{
    // Empty while the screen holds a new page; writePagePhotos takes the empty text to mean that
    // no page photo is written.
    return m_page ? QString::number(*m_page) : QString();
}

void TfrmListinoPrezzi::setPage(std::optional<qint64> page)
{
    m_page = page;
    // The position label gets the bare number, or nothing for a new page, with a spoken form such
    // as Pagina n. 12.
    Accessibility::announceAs(lblPosizione, pageNumber(),
                              page ? QStringLiteral("Pagina n. %1").arg(*page) : QStringLiteral("Nuova pagina"));
}

QImage TfrmListinoPrezzi::blank() const
{
    return imgBianco->image();
}

void TfrmListinoPrezzi::showEvent(QShowEvent *event)
{
    WorkWindow::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored; only
    // a show the program asks for starts an empty page, so typed text survives a restore.
    if (!event->spontaneous()) {
        clearPage();
        m_hints->showReady();
    }
}

// Leaves a new page: empty lines, blank photos, no page number and no loaded state, so the next
// save appends. The cursor goes to the first line of the first slot.
void TfrmListinoPrezzi::clearPage()
{
    for (Slot &slot : m_slots) {
        for (QLineEdit *edit : slot.edits)
            edit->clear();
        slot.photo->setImage(blank());
    }
    setPage(std::nullopt);
    m_loaded.reset();
    m_loadedPhotos = {};
    m_slots[0].edits[TSlotPagina::fNome]->setFocus();
}

void TfrmListinoPrezzi::cmdNuovoClick()
{
    clearPage();
}

void TfrmListinoPrezzi::showPage(qint64 page)
{
    const auto content = m_book.read(page);
    // A failed read leaves the screen as it was.
    if (!content) {
        Messages::error(MemberArchive::ErrorText);
        return;
    }
    for (int s = 0; s < SlotCount; ++s)
        for (const SlotLayout::Line &e : SlotLayout::Lines)
            FieldBehaviours::showText(m_slots[size_t(s)].edits[e.id],
                                      content->slotTexts[size_t(s)].*TSlotPagina::fields()[e.id].member);
    // Must come before the photo paths below, which are keyed by pageNumber() and so need the new
    // page set.
    setPage(page);
    m_loaded = *content;
    // Noted before they are read: a photo another copy writes in between
    // then counts as that copy's change, never as what this page shows.
    m_loadedPhotos = FileStates(m_book.photoPaths(pageNumber()));
    for (int s = 0; s < SlotCount; ++s)
        setSlotPhoto(s, RegisterBook::readPhoto(m_book.photoPath(TPaginaRegistro::letter(s), pageNumber())));
}

// A null picture, as from a photo file that cannot be read, shows the blank photo instead.
void TfrmListinoPrezzi::setSlotPhoto(int slot, const QImage &picture)
{
    // A slot keeps its page photo, not the picture it came from: a page of
    // eight camera photos stays small.
    m_slots[size_t(slot)].photo->setImage(picture.isNull() ? blank() : RegisterBook::pagePhoto(picture));
}

void TfrmListinoPrezzi::navigate(RecordNavigation::Move move)
{
    // Passes the current page, 0 for a new page, with callbacks that count the pages, show one and
    // mark the screen as a new page, plus the empty-book and error texts.
    RecordNavigation::go(move, m_page.value_or(0),
                         {[this] { return m_book.count(); }, [this](qint64 page) { showPage(page); },
                          [this] { setPage(std::nullopt); }, kEmptyBook, MemberArchive::ErrorText});
}

void TfrmListinoPrezzi::cmdPrimoClick()
{
    navigate(RecordNavigation::Move::First);
}

void TfrmListinoPrezzi::cmdUltimoClick()
{
    navigate(RecordNavigation::Move::Last);
}

void TfrmListinoPrezzi::cmdAvantiClick()
{
    navigate(RecordNavigation::Move::Next);
}

void TfrmListinoPrezzi::cmdIndietroClick()
{
    navigate(RecordNavigation::Move::Previous);
}

TPaginaRegistro TfrmListinoPrezzi::pageOnScreen() const
{
    // The reverse of showPage: each edit's text goes into its field through the same member
    // pointers.
    TPaginaRegistro page;
    for (int s = 0; s < SlotCount; ++s)
        for (const SlotLayout::Line &e : SlotLayout::Lines)
            page.slotTexts[size_t(s)].*TSlotPagina::fields()[e.id].member = m_slots[size_t(s)].edits[e.id]->text();
    return page;
}

PageReport::Content TfrmListinoPrezzi::printed() const
{
    // Built from what is on screen, not from the stored page, so unsaved changes are what is
    // previewed and printed.
    PageReport::Content content{bookName(), pageOnScreen(), {}, pageNumber()};
    for (int s = 0; s < SlotCount; ++s)
        content.photos[size_t(s)] = m_slots[size_t(s)].photo->image();
    return content;
}

// Saving needs four lines of the first slot filled: every field but fPrezzo. A page with no number
// is appended and gets its photos written if the append gives a number. Otherwise replace gets the
// page as it was loaded and its photo states only when overwriteAsking asks for an unchanged check
// and a page was loaded; the photos are written through the callback replace receives. Declined
// returns silently; any outcome other than Saved leaves page empty and shows the error.
void TfrmListinoPrezzi::cmdSalvaClick()
{
    const Slot &a = m_slots[0];
    for (TSlotPagina::FieldId id : {TSlotPagina::fNome, TSlotPagina::fUM, TSlotPagina::fCaratteristiche,
                                    TSlotPagina::fCodice}) {
        if (Blanks::isBlank(a.edits[id]->text())) {
            Messages::warning(QStringLiteral("Attenzione: per salvare la scheda è necessario compilare i campi "
                                             "riguardanti il socio che appare in cima alla pagina."));
            a.edits[id]->setFocus();
            return;
        }
    }
    const bool isNew = !m_page;
    const TPaginaRegistro content = pageOnScreen();
    std::optional<qint64> page;
    bool photosSaved = false;
    if (isNew) {
        page = m_book.append(content);
        if (page)
            photosSaved = savePagePhotos(*page);
    } else {
        const qint64 number = *m_page;
        const auto saved = Messages::overwriteAsking([&](bool onlyIfUnchanged) {
            return m_book.replace(number, content, onlyIfUnchanged && m_loaded ? &*m_loaded : nullptr, m_loadedPhotos,
                                  [&] { photosSaved = savePagePhotos(number); });
        });
        if (saved == Messages::Overwrite::Declined)
            return;
        if (saved == Messages::Overwrite::Saved)
            page = number;
    }
    if (!page) {
        Messages::error(MemberArchive::ErrorText);
        return;
    }
    setPage(*page);
    // What was just written becomes the state the next overwrite compares against.
    m_loaded = content;
    // The page itself is saved at this point, so this case only warns and skips the success
    // message.
    if (!photosSaved) {
        Messages::warning(QStringLiteral("Attenzione: la scheda è stata salvata in archivio, ma non è stato possibile "
                                         "salvare le foto dei soci nella cartella Foto_Gruppo.\n\r\n\rAccertarsi che "
                                         "il disco non sia pieno e di possedere i privilegi di scrittura nella cartella "
                                         "di installazione del programma."));
        return;
    }
    Messages::information(isNew ? QStringLiteral("La scheda corrente è stata inserita in archivio.")
                                : QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in "
                                                 "archivio."));
}

bool TfrmListinoPrezzi::writePagePhotos(const QString &page)
{
    // Each slot's picture is encoded once, for its page photo and its preview
    // copy. A file that cannot be written keeps its earlier content, and the
    // slot its picture. The slots then take the pictures as encoded here,
    // never as read back from the shared files: another copy of the program
    // working on the same book may write those at any moment.
    bool written = true;
    // Each write is made before the && with the earlier result, so one failed file never skips the
    // writes that follow.
    for (int s = 0; s < SlotCount; ++s) {
        const QChar letter = TPaginaRegistro::letter(s);
        const QByteArray jpeg = RegisterBook::encodePhoto(m_slots[size_t(s)].photo->image());
        if (!page.isEmpty())
            written = RegisterBook::writePhotoFile(m_book.photoPath(letter, page), jpeg) && written;
        written = RegisterBook::writePhotoFile(m_book.previewPath(letter), jpeg) && written;
        // Decoding the bytes just written gives the slot the same picture as the files.
        const QImage copy = ImageFiles::decode(jpeg);
        if (!copy.isNull())
            m_slots[size_t(s)].photo->setImage(copy);
    }
    return written;
}

bool TfrmListinoPrezzi::savePagePhotos(qint64 page)
{
    const QString number = QString::number(page);
    const bool written = writePagePhotos(number);
    // Recorded right after writing, so these files count as the ones this window has seen when it
    // next replaces the page.
    m_loadedPhotos = FileStates(m_book.photoPaths(number));
    return written;
}

bool TfrmListinoPrezzi::writePreviewCopies()
{
    // The empty page text writes only the preview copies.
    return writePagePhotos(QString());
}

void TfrmListinoPrezzi::imgFotoClick(int slot)
{
    // Nothing changes if the dialog returns no picture.
    if (const auto image = PhotoDialogs::load(this, RegisterBook::PhotoReadSide))
        setSlotPhoto(slot, *image);
}

void TfrmListinoPrezzi::impProdottoClick(int slot)
{
    TfrmTrovaCandidati frmTrovaCandidati(this);
    // Tells the search window which slot it fills: the slot with letter C gives persona_c.
    frmTrovaCandidati.setMode(QStringLiteral("persona_") + QString(TPaginaRegistro::letter(slot)).toLower());
    connect(&frmTrovaCandidati, &TfrmTrovaCandidati::memberChosen, this,
            [this, slot](qint64 index, const TSchedaAnagrafica &member) { importMember(slot, index, member); });
    Modal::show(&frmTrovaCandidati);
}

void TfrmListinoPrezzi::importMember(int slot, qint64 index, const TSchedaAnagrafica &member)
{
    const TSlotPagina lines = MemberImport::slotLines(member);
    Slot &target = m_slots[size_t(slot)];
    for (const SlotLayout::Line &e : SlotLayout::Lines)
        FieldBehaviours::showText(target.edits[e.id], lines.*TSlotPagina::fields()[e.id].member);
    // The member's photo is numbered from 1: index 0 gives 1, and the photo path below is read
    // back from this text.
    lblRecord->setText(QString::number(index + 1));
    // The member photo folder is made first if it does not exist.
    ProgramFolder::ensureFolder(MemberArchive::PhotoFolder);
    setSlotPhoto(slot, ImageFiles::read(MemberArchive::photoPath(lblRecord->text()), RegisterBook::PhotoReadSide));
}

void TfrmListinoPrezzi::cmdAnteprimaClick()
{
    // The preview opens whether or not the copies could be written.
    writePreviewCopies();
    TfrmAnteprimaProdotto frmAnteprimaProdotto(this, printed());
    Modal::show(&frmAnteprimaProdotto);
}

void TfrmListinoPrezzi::cmdStampaClick()
{
    // As for the preview, the copies are written first and their result is not checked.
    writePreviewCopies();
    TfrmStampaProdotto frmStampaProdotto(this, printed());
    Modal::show(&frmStampaProdotto);
}

void TfrmListinoPrezzi::cmdFrontespizioClick()
{
    TfrmFrontespizioReg frmFrontespizioReg(this);
    Modal::show(&frmFrontespizioReg);
}

void TfrmListinoPrezzi::cmdIstruzioniClick()
{
    TfrmIstruzioni frmIstruzioni(this);
    Modal::show(&frmIstruzioni);
}

void TfrmListinoPrezzi::cmdGuidaClick()
{
    TfrmGuida::showTopic(this, HelpTexts::pages());
}

void TfrmListinoPrezzi::cmdEsciClick()
{
    close();
}
