/*
 * Windows for creating, listing, opening and deleting the register books kept in the program
 * folder. BookWindow gives both windows the gradient, centred panel, banner and F1 help picture.
 * TfrmCreaCatalogo checks a typed name and asks RegisterBook to create the file. TfrmApriCatalogo
 * refills its list from RegisterBook::entries on each non-spontaneous show. Opening an entry
 * stores its path and name in m_chosen and sets the reason to Pages; closeEvent then accepts and
 * emits bookChosen, while any other close goes through WorkWindow.
 */
#include "register/frmcatalogo.h"

#include "base/blanks.h"
#include "base/programfolder.h"
#include "help/frmguida.h"
#include "register/registerbook.h"
#include "ui/accessibility.h"
#include "ui/eventhook.h"
#include "ui/fieldbehaviours.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/picturebox.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>

namespace {

// Shown by selectedEntry when the list is empty, for both opening and deleting.
const QString kEmptyList = QStringLiteral("Attenzione: l'elenco non contiene nessun Quorvel.");

// A label that is never shown and only holds text, such as the chosen path or the reason.
QLabel *hiddenLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

// A button drawn as a picture, named for a screen reader by the words it shows.
PictureBox *pictureButton(QWidget *parent, const QString &name, const QRect &geometry, const QString &art,
                          const QString &reads)
{
    PictureBox *button = Look::picture(parent, name, geometry, art, true);
    button->setAccessibleName(reads);
    return button;
}

} // namespace

BookWindow::BookWindow(QWidget *parent, const QString &name, const QString &caption, const QString &heading,
                       const QStringList &lines)
    : WorkWindow(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(1016, 713);
    Look::setVerticalGradient(this, QColor(0x42, 0x7A, 0xA8), Qt::white);
    m_panel = Look::centredPanel(this, 995, 692);
    Look::textBanner(m_panel, QStringLiteral("icoIstruzioni"), {142, 16, 710, 120}, heading, lines);
    auto *imgGuida = Look::picture(m_panel, QStringLiteral("imgGuida"), {950, 16, 29, 28},
                                   QStringLiteral(":/art/ico_guida.svg"), true);
    imgGuida->setToolTip(QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    // Clicking the help picture or pressing F1 opens the books help topic.
    connect(imgGuida, &PictureBox::clicked, this, [this] { TfrmGuida::showTopic(this, HelpTexts::books()); });
    Look::shortcut(this, QKeySequence(Qt::Key_F1), imgGuida);
}

// --- creation ---------------------------------------------------------------

TfrmCreaCatalogo::TfrmCreaCatalogo(QWidget *parent)
    : BookWindow(parent, QStringLiteral("frmCreaCatalogo"), QStringLiteral(" Quorvel con Vori - Creazione nuovo Quorvel"),
                 QStringLiteral("CREAZIONE NUOVO QUORVEL"),
                 {QStringLiteral("Digitare nella casella sottostante il nome del nuovo Quorvel e fare clic su "
                                 "Applica e chiudi."),
                  QStringLiteral("Il nome apparirà nell'elenco mostrato dal pulsante Apri Quorvel esistente."),
                  QStringLiteral("Premere Annulla per uscire senza creare un nuovo Quorvel.")})
{
    QWidget *pan = panel();
    Look::picture(pan, QStringLiteral("icoIcona02"), {34, 200, 360, 360}, QStringLiteral(":/art/tile_crea.svg"));
    Look::picture(pan, QStringLiteral("icoIcona04"), {34, 600, 370, 29}, QStringLiteral(":/art/titolo.svg"));
    QLabel *lblNomeQuorvel = Look::label(pan, QStringLiteral("lblNomeQuorvel"), QStringLiteral("Nome del nuovo Quorvel:"),
                                         {438, 212}, Look::font(QStringLiteral("Verdana"), 10, true));
    txtFile = Look::place(new QLineEdit(pan), QStringLiteral("txtFile"), {438, 240, 526, 34});
    Accessibility::labelled(txtFile, lblNomeQuorvel);
    txtFile->setFont(Look::font(QStringLiteral("Verdana"), 16, true));
    // The box takes at most 250 characters.
    txtFile->setMaxLength(250);
    FieldBehaviours::colouredBackground({txtFile}, Look::AliceBlue);
    // Filters typed characters only; btnApplicaClick checks the whole name again, for pasted text.
    FieldBehaviours::fileNameFilter(txtFile);
    Look::picture(pan, QStringLiteral("icoMano"), {392, 238, 40, 38}, QStringLiteral(":/art/tool_avanti.svg"));
    // Receives the path the new book would have, set in btnApplicaClick.
    lblFile = hiddenLabel(pan, QStringLiteral("lblFile"));

    auto *btnApplica = pictureButton(pan, QStringLiteral("btnApplica"), {438, 300, 258, 45},
                                     QStringLiteral(":/art/btn_applica.svg"), QStringLiteral("Applica e chiudi"));
    auto *btnAnnulla = pictureButton(pan, QStringLiteral("btnAnnulla"), {706, 300, 258, 45},
                                     QStringLiteral(":/art/btn_annulla.svg"), QStringLiteral("Annulla"));
    connect(btnApplica, &PictureBox::clicked, this, &TfrmCreaCatalogo::btnApplicaClick);
    connect(btnAnnulla, &PictureBox::clicked, this, &TfrmCreaCatalogo::btnAnnullaClick);
    // Enter on the name does what Applica e chiudi does.
    onEnter(txtFile, [this] { btnApplicaClick(); });
}

void TfrmCreaCatalogo::showEvent(QShowEvent *event)
{
    BookWindow::showEvent(event);
    // A spontaneous show, such as one coming from the window system on restore, keeps what was
    // typed. Only an explicit show empties the box and gives it the focus.
    if (event->spontaneous())
        return;
    txtFile->clear();
    txtFile->setFocus();
}

void TfrmCreaCatalogo::btnApplicaClick()
{
    // The empty-name and rejected-name cases leave this cleared. The Exists and Failed cases keep
    // the path set below.
    lblFile->clear();
    // Blanks at the ends do not count, so a name made only of blanks is treated as empty.
    const QString name = Blanks::trimmed(txtFile->text());
    if (name.isEmpty()) {
        Messages::warning(QStringLiteral("Attenzione: per creare l'archivio è necessario indicare il nome del nuovo "
                                         "Quorvel."));
        txtFile->setFocus();
        return;
    }
    // Typed characters are filtered; a pasted name is checked here, so that
    // nothing is ever created outside the program folder.
    if (!RegisterBook::acceptableName(name)) {
        Messages::warning(QStringLiteral("Attenzione: il nome del Quorvel contiene caratteri non ammessi."));
        txtFile->setFocus();
        return;
    }
    lblFile->setText(RegisterBook::pathFor(name));
    // Each of the three outcomes is handled. Exists and Failed keep the window open, so a
    // different name can be tried.
    switch (RegisterBook::create(name)) {
    case RegisterBook::Created::Exists:
        Messages::warning(QStringLiteral(
            "Attenzione: il nome del Quorvel indicato è già stato utilizzato in precedenza.\r\n\r\nInserire un nome "
            "diverso oppure, se si desidera aprire un Quorvel già creato, premere il pulsante Apri Quorvel esistente."));
        return;
    case RegisterBook::Created::Failed:
        Messages::error(QStringLiteral("Attenzione: non è stato possibile creare il file del nuovo Quorvel.\n\r\n\r"
                                       "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                       "installazione del programma."));
        return;
    case RegisterBook::Created::Yes:
        break;
    }
    Messages::information(QStringLiteral("Il file di archivio relativo al nuovo Quorvel è stato creato con successo."
                                         "\r\n\r\nE' ora possibile visualizzarlo nell'elenco dei Quorvel esistenti."));
    // The window closes only after a successful creation.
    close();
}

void TfrmCreaCatalogo::btnAnnullaClick()
{
    close();
}

// --- list, open, delete -----------------------------------------------------

const QString TfrmApriCatalogo::ReasonStart = QStringLiteral("avvio");
// The texts lblMemory holds for each reason, written by setReason.
const QString TfrmApriCatalogo::ReasonPages = QStringLiteral("listino");

TfrmApriCatalogo::TfrmApriCatalogo(QWidget *parent)
    : BookWindow(parent, QStringLiteral("frmApriCatalogo"), QStringLiteral(" Quorvel con Vori - Apertura Quorvel esistente"),
                 QStringLiteral("APERTURA QUORVEL ESISTENTE"),
                 {QStringLiteral("Selezionare il Quorvel nell'elenco sottostante e premere il pulsante Apri archivio."),
                  QStringLiteral("Fare clic sull'icona del cestino per eliminare il Quorvel selezionato."),
                  QStringLiteral("Premere Annulla per uscire senza aprire un Quorvel.")})
{
    QWidget *pan = panel();
    auto *btnElimina = pictureButton(pan, QStringLiteral("btnElimina"), {24, 158, 43, 45},
                                     QStringLiteral(":/art/btn_cestino.svg"), QStringLiteral("Elimina il Quorvel scelto"));
    // Placeholder text; listBooks replaces it with the real count.
    lblCreati = Look::label(pan, QStringLiteral("lblCreati"), QStringLiteral("Sono stati creati 0 Quorvel."),
                            {80, 170}, Look::font(QStringLiteral("Verdana"), 12), QColor(0x00, 0x80, 0x00));
    Accessibility::statusLine(lblCreati);
    lstFiles = Look::place(new QListWidget(pan), QStringLiteral("lstFiles"), {34, 224, 926, 298});
    lstFiles->setAccessibleName(QStringLiteral("Quorvel presenti"));
    // Sorting keeps entries alphabetical, whatever order RegisterBook::entries returns them in.
    lstFiles->setSortingEnabled(true);
    lstFiles->setFont(Look::font(QStringLiteral("Courier New"), 14));
    QPalette colours = lstFiles->palette();
    colours.setColor(QPalette::Text, Qt::black);
    lstFiles->setPalette(colours);
    auto *btnApri = pictureButton(pan, QStringLiteral("btnApri"), {434, 540, 258, 45},
                                  QStringLiteral(":/art/btn_apriarchivio.svg"), QStringLiteral("Apri archivio"));
    auto *btnAnnulla = pictureButton(pan, QStringLiteral("btnAnnulla"), {702, 540, 258, 45},
                                     QStringLiteral(":/art/btn_annulla.svg"), QStringLiteral("Annulla"));
    lblMemory = hiddenLabel(pan, QStringLiteral("lblMemory"));
    lblFile = hiddenLabel(pan, QStringLiteral("lblFile"));
    // An entry is chosen by a click or the arrow keys, never by the list
    // taking the focus; Enter or a double-click opens it as Apri archivio does.
    // The first arrow key chooses the entry the focus stands on, so that the
    // only book of a list can be chosen too.
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    // Acts only on key presses while nothing is selected and an item is current. A navigation key
    // then selects the current item and the key is consumed, so the first press chooses rather
    // than moves. For example, in a one-book list, Down would otherwise move nowhere and leave
    // nothing chosen. All other keys, and every key once something is selected, pass on to the
    // list.
    new EventHook(lstFiles, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress || !lstFiles->selectedItems().isEmpty() || !lstFiles->currentItem())
            return false;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            lstFiles->currentItem()->setSelected(true);
            return true;
        default:
            return false;
        }
    });
    connect(lstFiles, &QListWidget::itemDoubleClicked, this, &TfrmApriCatalogo::btnApriClick);
    onEnter(lstFiles, [this] { btnApriClick(); });
    connect(btnElimina, &PictureBox::clicked, this, &TfrmApriCatalogo::btnEliminaClick);
    connect(btnApri, &PictureBox::clicked, this, &TfrmApriCatalogo::btnApriClick);
    connect(btnAnnulla, &PictureBox::clicked, this, &TfrmApriCatalogo::btnAnnullaClick);
}

void TfrmApriCatalogo::showEvent(QShowEvent *event)
{
    BookWindow::showEvent(event);
    // Relisting on each explicit show also resets the reason and the previous choice.
    if (!event->spontaneous())
        listBooks();
}

// Keeps m_reason and the text in lblMemory in step.
void TfrmApriCatalogo::setReason(Reason reason)
{
    m_reason = reason;
    lblMemory->setText(reason == Reason::Pages ? ReasonPages : ReasonStart);
}

void TfrmApriCatalogo::listBooks()
{
    // Resetting to Start and dropping m_chosen means a close after relisting cannot emit
    // bookChosen for an earlier pick.
    setReason(Reason::Start);
    m_chosen.reset();
    lblFile->setText(ProgramFolder::path());
    lstFiles->clear();
    lstFiles->addItems(RegisterBook::entries());
    // The count is taken from the list after filling, so it matches what is shown.
    Accessibility::announce(lblCreati, QStringLiteral("Sono stati creati %1 Quorvel.").arg(lstFiles->count()));
    lblCreati->adjustSize();
}

// The empty-list check comes first, so an empty list warns with kEmptyList rather than the
// caller's message. Otherwise it returns the first selected item's text without blanks at the
// ends.
std::optional<QString> TfrmApriCatalogo::selectedEntry(const QString &noSelectionWarning)
{
    if (lstFiles->count() == 0) {
        Messages::warning(kEmptyList);
        return std::nullopt;
    }
    const QList<QListWidgetItem *> selected = lstFiles->selectedItems();
    if (selected.isEmpty()) {
        Messages::warning(noSelectionWarning);
        return std::nullopt;
    }
    return Blanks::trimmed(selected.first()->text());
}

void TfrmApriCatalogo::btnApriClick()
{
    const auto entry = selectedEntry(
        QStringLiteral("Attenzione: selezionare il Quorvel dall'elenco prima di premere il pulsante Apri archivio."));
    if (!entry)
        return;
    // The entry ends in ".qvl": the book's name is what stands before it.
    m_chosen.emplace(ProgramFolder::path() + *entry, entry->left(entry->size() - RegisterBook::Extension.size()));
    lblFile->setText(ProgramFolder::path() + *entry);
    // Must come before close: closeEvent emits bookChosen only when the reason is Pages and a
    // choice is stored.
    setReason(Reason::Pages);
    close();
}

void TfrmApriCatalogo::btnEliminaClick()
{
    const auto entry = selectedEntry(QStringLiteral(
        "Attenzione: selezionare dall'elenco il Quorvel da eliminare prima di fare clic sull'icona del cestino."));
    if (!entry)
        return;
    // Nothing is removed unless the question is confirmed.
    if (!Messages::riskyQuestion(QStringLiteral("Si sta per eliminare il Quorvel selezionato. Si ricorda che il file "
                                           "eliminato non potrà essere recuperato.\r\n\r\nSi conferma "
                                           "l'eliminazione dell'archivio?")))
        return;
    // Only the book file goes: its photos stay in Foto_Gruppo.
    if (QFile::remove(ProgramFolder::path() + *entry))
        Messages::information(QStringLiteral("Il Quorvel è stato eliminato con successo."));
    else
        Messages::warning(QStringLiteral("Attenzione: non è stato possibile eliminare il Quorvel selezionato."));
    lblFile->clear();
    // Rebuilt whether or not the removal succeeded, so the list matches the folder.
    listBooks();
}

void TfrmApriCatalogo::btnAnnullaClick()
{
    close();
}

void TfrmApriCatalogo::closeEvent(QCloseEvent *event)
{
    // Cancelling, deleting or closing without a choice takes the usual WorkWindow close.
    if (m_reason != Reason::Pages || !m_chosen) {
        WorkWindow::closeEvent(event);
        return;
    }
    event->accept();
    // The event is accepted without WorkWindow::closeEvent, and the stored path and name are
    // handed on through bookChosen.
    emit bookChosen(*m_chosen);
}
