/*
 * Lets a user bring members in from a spreadsheet file, check and adjust its rows, write the
 * chosen rows into the member archive, and take back the last import. m_import holds the loaded
 * rows, their column-to-field choices and each row's judgement, and ImportTableModel shows that
 * same object in grdImport. Opening a file loads it and then judges it, each step with its own
 * progress window, and clears everything if either step fails. Changing a column's target, the
 * common values or the ticked problem kinds calls m_model->changed() or showFile() and then
 * showCounts(), so the grid and every count are read again from m_import. Importing goes through
 * ImportConfirmation::run with hooks for progress, questions and fee recording, and undo goes
 * through ImportHistory and FeeLedger.
 */
#include "import/frmimportasoci.h"

#include "base/carddate.h"
#include "base/clock.h"
#include "base/formats.h"
#include "base/wholefile.h"
#include "fees/feeledger.h"
#include "import/frmvaloricomuni.h"
#include "import/importconfirmation.h"
#include "import/importtablemodel.h"
#include "import/importfields.h"
#include "import/importhistory.h"
#include "help/frmguida.h"
#include "members/memberarchive.h"
#include "ui/accessibility.h"
#include "ui/eventhook.h"
#include "ui/filedialogs.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/picturebox.h"
#include "ui/shaperect.h"
#include "ui/statushints.h"
#include "ui/workprogress.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

#include <numeric>

using S = TSchedaAnagrafica;

namespace {

// Grid sections below this index are the row number (section 0) and the judgement (section 1), so
// header section c shows file column c - kFixedColumns, and no field menu opens on the lower
// sections.
constexpr int kFixedColumns = ImportTableModel::FixedColumns;
constexpr int kStatusWidth = 300; // the judgement's column at the least

// One entry per problem kind, in the order of SpreadsheetImport::Problems: index k pairs kKinds[k]
// with Problems[k] for the checkbox's object name, its text, its status hint and its count, so
// both tables must keep the same order and length.
const struct
{
    const char *name;
    const char *text;
    const char *hint;
} kKinds[SpreadsheetImport::ProblemCount] = {
    {"chkMancanti", "Anche le righe con dati obbligatori mancanti",
     "Importa anche i soci a cui mancano dati obbligatori: le loro schede andranno completate a mano."},
    {"chkCodFisc", "Anche le righe con codice fiscale errato",
     "Importa anche i soci il cui codice fiscale non risulta valido."},
    {"chkDoppi", "Anche le righe già in archivio o ripetute nel file",
     "Importa anche i soci già presenti in archivio o ripetuti nel file, che avranno così due schede."},
    {"chkLunghi", "Anche le righe con testi troppo lunghi (tagliati)",
     "Importa anche i soci con testi più lunghi dei campi della scheda: i testi saranno tagliati."},
};

// Counts shown with Italian digit grouping, for example 12345 becomes "12.345".
QString number(qint64 n)
{
    return QLocale(QLocale::Italian).toString(n);
}

} // namespace

// Builds every control at fixed coordinates on a 980x680 panel and then anchors each one so that
// resizing moves or stretches it. It ends with showFile() on the still empty import, which leaves
// the labels without numbers and Importa disabled.
TfrmImportaSoci::TfrmImportaSoci(QWidget *parent)
    : QDialog(parent)
    , m_model(new ImportTableModel(m_import, this))
{
    setObjectName(QStringLiteral("frmImportaSoci"));
    // It grows, and the grid with it, for sheets of many columns.
    Look::sizableDialog(this, QStringLiteral(" Importazione soci da foglio di calcolo"), 980, 680);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    // Every control is a direct child of pan, because the anchor loop below finds them by object
    // name among pan's direct children only.
    QWidget *pan = Look::growingPanel(this, 980, 680);
    Look::textBanner(pan, QStringLiteral("imgTitolo"), {16, 12, 892, 84},
                     QStringLiteral("IMPORTAZIONE SOCI DA FOGLIO DI CALCOLO"),
                     {QStringLiteral("Aprire il file dei soci (CSV, Excel .xlsx, LibreOffice .ods o Archivio_Soci.xls), "
                                     "controllare le righe e premere Importa."),
                      QStringLiteral("Un clic sull'intestazione di una colonna sceglie il campo della scheda in cui "
                                     "importarla.")});
    Look::rect(pan, QStringLiteral("shpGuida"), {916, 12, 48, 84}, Qt::white, Look::TileBorder);
    auto *cmdGuida = Look::picture(pan, QStringLiteral("cmdGuida"), {921, 34, 37, 39},
                                   QStringLiteral(":/art/tool_guida.svg"), true);

    const QFont buttonFont = Look::font(QStringLiteral("Tahoma"), 9);
    auto *cmdApri = Look::button(pan, QStringLiteral("cmdApri"), QStringLiteral("Apri file..."), {16, 104, 150, 30},
                                 buttonFont);
    lblFile = Look::label(pan, QStringLiteral("lblFile"), QStringLiteral("Nessun file aperto."), {178, 111},
                          Look::font(QStringLiteral("Tahoma"), 9), QColor(0x1F, 0x3B, 0x57));
    // The file's name, kind and rows on up to two lines, wider as the window grows.
    lblFile->setGeometry(178, 102, 574, 34);
    lblFile->setWordWrap(true);
    lblFile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *cmdValori = Look::button(pan, QStringLiteral("cmdValori"), QStringLiteral("Valori per tutte le righe..."),
                                   {764, 104, 200, 30}, buttonFont);

    grdImport = Look::place(new QTableView(pan), QStringLiteral("grdImport"), {16, 142, 948, 314});
    grdImport->setAccessibleName(QStringLiteral("Righe del file"));
    grdImport->setAccessibleDescription(QStringLiteral("Invio, Spazio o il tasto Menu su una cella scelgono il campo "
                                                       "della scheda in cui importare la sua colonna."));
    // The model reads its rows and columns from m_import, which the constructor passed to it by
    // reference.
    grdImport->setModel(m_model);
    // Tab goes on to the next control, not through every cell.
    grdImport->setTabKeyNavigation(false);
    m_model->setGrid(grdImport);
    grdImport->setAlternatingRowColors(true);
    // One cell is the current one, so that a keyboard user sees the column
    // that Enter or Space will send to a field.
    grdImport->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdImport->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read only: a column's field can be changed only through the mnuCampi menu.
    grdImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImport->setWordWrap(false);
    grdImport->verticalHeader()->hide();
    grdImport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdImport->verticalHeader()->setDefaultSectionSize(21);
    grdImport->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdImport->horizontalHeader()->setDefaultSectionSize(150);
    grdImport->horizontalHeader()->setSectionsClickable(true);
    grdImport->horizontalHeader()->setHighlightSections(false);
    grdImport->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A single menu, cleared and refilled by chooseField for each column it is opened on.
    mnuCampi = new QMenu(this);
    mnuCampi->setObjectName(QStringLiteral("mnuCampi"));
    // sectionClicked gives the logical section, and chooseField ignores the row number and
    // judgement sections.
    connect(grdImport->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmImportaSoci::chooseField);
    // The same menu by keyboard, for the column of the current cell. Enter
    // never reaches the window's buttons from here.
    new EventHook(grdImport, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is dropped so that the keypad Enter counts the same as the main Enter
        // key.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter = modifiers == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        // Space, the Menu key and Shift+F10 open the menu too, as a context menu would.
        const bool opens = enter
            || (modifiers == Qt::NoModifier && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Menu))
            || (modifiers == Qt::ShiftModifier && key->key() == Qt::Key_F10);
        // Without a current cell the section is -1, which the test below treats like a fixed
        // column.
        const int section = grdImport->currentIndex().isValid() ? grdImport->currentIndex().column() : -1;
        // For keys that open nothing, the result is true only for Enter. Enter is therefore
        // swallowed even on the fixed columns or with no current cell, while every other key goes
        // on to the grid.
        if (!opens || section < kFixedColumns)
            return enter;
        // The key is consumed once the menu is open, so the grid does not also act on it.
        chooseField(section);
        return true;
    });
    // The whole judgement of the current row, which the grid's column may cut.
    lblEsito = Look::label(pan, QStringLiteral("lblEsito"), QString(), {16, 460}, Look::font(QStringLiteral("Verdana"), 8),
                           QColor(0x1F, 0x3B, 0x57));
    // The geometry is set again to give the label the grid's full width and a fixed height.
    lblEsito->setGeometry(16, 460, 948, 20);
    lblEsito->setAccessibleName(QStringLiteral("Esito della riga corrente"));
    // Only the row matters, since lblEsito shows that row's judgement whatever its column.
    connect(grdImport->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmImportaSoci::showCurrent);

    // Which rows go in: the ready ones always, the others as ticked.
    Look::rect(pan, QStringLiteral("shpScelte"), {16, 488, 948, 84}, Qt::white, Look::TileBorder);
    const QFont optionFont = Look::font(QStringLiteral("Verdana"), 8);
    Look::label(pan, QStringLiteral("lblScelte"), QStringLiteral("Scelta delle righe:"), {28, 496},
                Look::font(QStringLiteral("Verdana"), 8, true), QColor(0x1F, 0x3B, 0x57));
    // The swatch for ready rows uses the model's colour for kind 0, that is, a row with no problem
    // flag.
    Look::rect(pan, QStringLiteral("shpPronte"), {204, 497, 14, 14}, ImportTableModel::kindColour(0), QColor(0x80, 0x80, 0x80));
    lblPronte = Look::label(pan, QStringLiteral("lblPronte"), QString(), {224, 496}, optionFont);
    lblPronte->setFixedWidth(700);
    for (int k = 0; k < SpreadsheetImport::ProblemCount; ++k) {
        // The kinds are laid out two to a line: k=0 at (28,522), k=1 at (496,522), k=2 at
        // (28,546), k=3 at (496,546).
        const int x = 28 + (k % 2) * 468, y = 522 + (k / 2) * 24;
        Look::rect(pan, QStringLiteral("shpTipo%1").arg(k + 1), {x, y + 3, 14, 14},
                   ImportTableModel::kindColour(SpreadsheetImport::Problems[k]), QColor(0x80, 0x80, 0x80));
        auto *box = Look::place(new QCheckBox(QString::fromUtf8(kKinds[k].text), pan),
                                QString::fromLatin1(kKinds[k].name), {x + 20, y, 440, 20});
        box->setFont(optionFont);
        box->setCursor(Qt::PointingHandCursor);
        // Ticking a box changes which rows would go in, so the summary count is redone. The grid
        // itself does not change.
        connect(box, &QCheckBox::toggled, this, &TfrmImportaSoci::showCounts);
        // m_kinds keeps the same index as Problems; accepted() and showCounts() rely on this.
        m_kinds[size_t(k)] = box;
    }

    lblRiepilogo = Look::label(pan, QStringLiteral("lblRiepilogo"), QString(), {16, 592},
                               Look::font(QStringLiteral("Verdana"), 10, true), QColor(0x1F, 0x3B, 0x57));
    lblRiepilogo->setFixedWidth(400);
    Accessibility::statusLine(lblRiepilogo);
    auto *cmdAnnullaImportazione =
        Look::button(pan, QStringLiteral("cmdAnnullaImportazione"), QStringLiteral("Annulla l'ultima importazione"),
                     {428, 584, 240, 32}, buttonFont);
    cmdConferma = Look::button(pan, QStringLiteral("cmdConferma"), QStringLiteral("Importa"), {676, 584, 140, 32},
                               buttonFont);
    auto *cmdChiudi = Look::button(pan, QStringLiteral("cmdChiudi"), QStringLiteral("Chiudi"), {824, 584, 140, 32},
                                   buttonFont);

    Look::rect(pan, QStringLiteral("shpInfo"), {16, 632, 948, 32}, Look::StatusBlue, Look::StatusBlue);
    panInfo = Look::label(pan, QStringLiteral("panInfo"), QString(), {22, 638}, Look::font(QStringLiteral("Tahoma"), 10),
                          Qt::white);
    // panInfo shows a control's hint text, and the given text is its general message.
    m_hints = new StatusHints(panInfo, QStringLiteral("Importazione in archivio dei soci di un foglio di calcolo."));
    m_hints->addClearer(this);
    m_hints->addClearer(pan);
    m_hints->addClearer(grdImport->viewport());
    m_hints->addHint(cmdApri, QStringLiteral("Sceglie il foglio di calcolo con i soci da importare."));
    m_hints->addHint(cmdConferma, QStringLiteral("Importa in archivio le righe scelte."));
    m_hints->addHint(cmdValori, QStringLiteral("Dà un valore a tutte le righe per i campi della scheda che nessuna "
                                               "colonna del file riempie (per esempio la qualifica)."));
    m_hints->addHint(cmdAnnullaImportazione,
                     QStringLiteral("Toglie dall'archivio le schede aggiunte dall'ultima importazione, finché nessuna è "
                                    "stata modificata e nessun'altra scheda è stata aggiunta dopo di esse."));
    m_hints->addHint(cmdChiudi, QStringLiteral("Esci da questo ambiente di lavoro."));
    m_hints->addHint(cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    m_hints->addHint(grdImport->horizontalHeader(),
                     QStringLiteral("Fare clic sull'intestazione di una colonna per scegliere il campo della scheda."));
    for (int k = 0; k < SpreadsheetImport::ProblemCount; ++k)
        m_hints->addHint(m_kinds[size_t(k)], QString::fromUtf8(kKinds[k].hint));

    connect(cmdApri, &QPushButton::clicked, this, &TfrmImportaSoci::cmdApriClick);
    connect(cmdConferma, &QPushButton::clicked, this, &TfrmImportaSoci::cmdConfermaClick);
    connect(cmdChiudi, &QPushButton::clicked, this, &TfrmImportaSoci::cmdChiudiClick);
    connect(cmdValori, &QPushButton::clicked, this, &TfrmImportaSoci::cmdValoriClick);
    connect(cmdAnnullaImportazione, &QPushButton::clicked, this, &TfrmImportaSoci::cmdAnnullaImportazioneClick);
    connect(cmdGuida, &PictureBox::clicked, this, [this] { TfrmGuida::showTopic(this, HelpTexts::importing()); });
    Look::shortcut(this, QKeySequence(Qt::Key_F1), cmdGuida);

    // As the window grows: the grid with it, the commands on the right to
    // the right, what stands below the grid down with the bottom edge.
    const struct
    {
        const char *name;
        int anchors;
    } kAnchors[] = {
        {"shpGuida", Look::Right}, {"cmdGuida", Look::Right}, {"cmdValori", Look::Right},
        {"lblFile", Look::Wider},
        {"grdImport", Look::Wider | Look::Taller}, {"lblEsito", Look::Wider | Look::Down},
        {"shpScelte", Look::Wider | Look::Down}, {"lblScelte", Look::Down}, {"shpPronte", Look::Down},
        {"lblPronte", Look::Down}, {"lblRiepilogo", Look::Down}, {"cmdAnnullaImportazione", Look::Right | Look::Down},
        {"cmdConferma", Look::Right | Look::Down}, {"cmdChiudi", Look::Right | Look::Down},
        {"shpInfo", Look::Wider | Look::Down}, {"panInfo", Look::Down},
    };
    // Each name here must match an object name set above. A widget placed under another name, or
    // not as a direct child of pan, would not be found.
    for (const auto &a : kAnchors)
        Look::anchor(pan->findChild<QWidget *>(QString::fromLatin1(a.name), Qt::FindDirectChildrenOnly), a.anchors);
    // The swatches and checkboxes are anchored apart because their names are built from k.
    for (int k = 0; k < SpreadsheetImport::ProblemCount; ++k) {
        Look::anchor(pan->findChild<QWidget *>(QStringLiteral("shpTipo%1").arg(k + 1), Qt::FindDirectChildrenOnly),
                     Look::Down);
        Look::anchor(m_kinds[size_t(k)], Look::Down);
    }
    // The amounts of a "Quota 2026" column, also as that year's payments.
    chkVersamenti = Look::place(new QCheckBox(pan), QStringLiteral("chkVersamenti"), {48, 572, 370, 20});
    chkVersamenti->setFont(Look::font(QStringLiteral("Verdana"), 8));
    chkVersamenti->setCursor(Qt::PointingHandCursor);
    chkVersamenti->setToolTip(QStringLiteral("Registra anche nelle quote associative gli importi della colonna della "
                                             "quota, con la data di oggi e la modalità Altro."));
    Look::anchor(chkVersamenti, Look::Down);
    // The initial empty state: no file, counts without numbers, Importa disabled and the fee box
    // hidden.
    showFile();
}

TfrmImportaSoci::~TfrmImportaSoci()
{
    // The rows go before the window's children, which must not ask for them.
    delete grdImport;
    delete m_model;
}

// ORs together the Problems flag of each ticked box. For example, ticking the first and third
// boxes gives Problems[0] | Problems[2]. Ready rows carry no flag and need none here.
quint8 TfrmImportaSoci::accepted() const
{
    quint8 accepted = 0;
    for (int k = 0; k < SpreadsheetImport::ProblemCount; ++k)
        if (m_kinds[size_t(k)]->isChecked())
            accepted |= SpreadsheetImport::Problems[k];
    return accepted;
}

// The dialog is centred before the base class shows it, so it appears already in place.
void TfrmImportaSoci::showEvent(QShowEvent *event)
{
    Look::centreOnScreen(this);
    QDialog::showEvent(event);
    // An import or an undo that a program left half done is finished or
    // taken back, with its payments, before anything else is done here.
    if (!event->spontaneous())
        ImportHistory::settle();
}

// Rebuilds the grid from m_import after any wholesale change, such as a load, a clear or an
// import. It then sizes the columns and redoes the counts.
void TfrmImportaSoci::showFile()
{
    m_model->reset();
    // The row number and judgement first, each column as wide as it needs
    // within reason.
    grdImport->setColumnWidth(0, 48);
    // Wide enough for the usual judgements; the user may widen it further.
    grdImport->resizeColumnToContents(1);
    // Clamped to between 300 and 450. For example, a content width of 470 plus 12 gives 450, and
    // 200 plus 12 gives 300.
    grdImport->setColumnWidth(1, qBound(kStatusWidth, grdImport->columnWidth(1) + 12, kStatusWidth * 3 / 2));
    // File columns get their header's size plus 12, held between 110 and 240. For example, a
    // header hint of 60 gives 110.
    for (int c = kFixedColumns; c < m_model->columnCount(); ++c)
        grdImport->setColumnWidth(c, qBound(110, grdImport->horizontalHeader()->sectionSizeHint(c) + 12, 240));
    showCounts();
    // Screen readers hear the new summary each time the grid is rebuilt.
    Accessibility::announce(lblRiepilogo, lblRiepilogo->text());
}

// Writes every count and label again from m_import. It is the step that must follow any change of
// targets, common values, ticked kinds or judgement.
void TfrmImportaSoci::showCounts()
{
    // With no rows, the labels lose their numbers, Importa is disabled and the fee box is hidden.
    const bool loaded = m_import.rowCount() > 0;
    lblPronte->setText(loaded ? QStringLiteral("pronte: %1 (importate sempre)").arg(number(m_import.readyCount()))
                              : QStringLiteral("pronte (importate sempre)"));
    for (int k = 0; k < SpreadsheetImport::ProblemCount; ++k) {
        QString text = QString::fromUtf8(kKinds[k].text);
        if (loaded)
            text += QStringLiteral(": %1").arg(number(m_import.countWith(SpreadsheetImport::Problems[k])));
        m_kinds[size_t(k)]->setText(text);
    }
    // keptCount is given the mask of ticked kinds, so the total follows the checkboxes. For
    // example, it might read "Righe da importare: 1.180 su 1.234".
    lblRiepilogo->setText(loaded ? QStringLiteral("Righe da importare: %1 su %2")
                                       .arg(number(m_import.keptCount(accepted())), number(m_import.rowCount()))
                                 : QString());
    cmdConferma->setEnabled(loaded);
    // feeYear is empty unless the sheet gives a year for the fees. The fee box is shown only with
    // rows and a year.
    const auto feeYear = m_import.feeYear();
    chkVersamenti->setVisible(loaded && feeYear);
    chkVersamenti->setText(feeYear ? QStringLiteral("Registra gli importi come versamenti della quota %1")
                                         .arg(*feeYear)
                                   : QString());
    // The current row's judgement may have changed with the counts, so it is shown again too.
    showCurrent();
}

void TfrmImportaSoci::showCurrent()
{
    const QModelIndex current = grdImport->currentIndex();
    // The row test guards against a current index left over from rows that have since been
    // cleared. The number shown is the row number m_import reports, not the grid index.
    const QString text = current.isValid() && current.row() < m_import.rowCount()
        ? QStringLiteral("Riga %1: %2").arg(m_import.rowNumber(current.row())).arg(m_import.status(current.row()))
        : QString();
    lblEsito->setText(text);
    lblEsito->setToolTip(text);
}

// Reading and judging each get their own progress window. The first is destroyed at the end of its
// block, so it closes before the second opens.
void TfrmImportaSoci::cmdApriClick()
{
    const QString path =
        FileDialogs::open(this, QStringLiteral("Apri il foglio di calcolo dei soci"),
                          QStringLiteral("Fogli di calcolo (*.csv *.txt *.xlsx *.ods *.xls);;Tutti i file (*)"));
    if (path.isEmpty())
        return;
    SpreadsheetFile::Result read;
    bool judged = false;
    bool stopped = false;
    {
        WorkProgress progress(this, QStringLiteral("Lettura del foglio di calcolo..."), QStringLiteral("riga letta"),
                              QStringLiteral("righe lette"));
        read = m_import.load(path, {}, progress.callback());
        stopped = progress.stopped();
    }
    // Rows are judged only after a complete read that the user did not stop.
    if (read.ok && !stopped) {
        WorkProgress progress(this, QStringLiteral("Controllo delle righe..."), QStringLiteral("riga controllata"),
                              QStringLiteral("righe controllate"));
        judged = m_import.judge(Clock::today(), progress.callback());
        stopped = progress.stopped();
    }
    if (!read.ok || !judged)
        m_import.clear(); // nothing shown of a file that cannot be judged
    // The path is kept only when the file was both read and judged.
    m_path = read.ok && judged ? path : QString();
    // The grid shows the new state before any message box appears over it.
    showFile();
    // Messages come in order of precedence: a stop by the user first, then a read failure, then a
    // judging failure.
    if (stopped) {
        lblFile->setText(QStringLiteral("Nessun file aperto."));
        Messages::information(QStringLiteral("Lettura interrotta: il file non è stato aperto."));
        return;
    }
    if (!read.ok) {
        lblFile->setText(QStringLiteral("Nessun file aperto."));
        // The reader's own reason follows the general warning.
        Messages::plain(QStringLiteral("Attenzione: non è stato possibile leggere il file scelto.\n\r\n\r") + read.reason);
        return;
    }
    if (!judged) {
        lblFile->setText(QStringLiteral("Nessun file aperto."));
        Messages::error(MemberArchive::ErrorText);
        return;
    }
    // For example: "soci.xlsx  -  <description>, 1.234 righe di dati", with "riga" used only when
    // there is exactly one row.
    lblFile->setText(QStringLiteral("%1  -  %2, %3 %4 di dati")
                         .arg(QFileInfo(path).fileName(), read.description, number(m_import.rowCount()),
                              m_import.rowCount() == 1 ? QStringLiteral("riga") : QStringLiteral("righe")));
    // An empty sheet and a sheet with no recognised column get different warnings. Neither warning
    // clears the loaded file.
    if (m_import.rowCount() == 0)
        Messages::warning(QStringLiteral("Attenzione: il file scelto non contiene righe di soci da importare."));
    else if (!m_import.anyColumnMatched())
        Messages::warning(QStringLiteral("Attenzione: nessuna colonna del file è stata riconosciuta come un campo della "
                                         "scheda.\n\r\n\rFare clic sull'intestazione di ogni colonna da importare per "
                                         "scegliere il campo in cui importarla."));
}

// Opens the field menu for a grid section. Sections outside the file's columns do nothing.
void TfrmImportaSoci::chooseField(int section)
{
    const int column = section - kFixedColumns;
    if (column < 0 || size_t(column) >= m_import.columns().size())
        return;
    mnuCampi->clear();
    // The column's present target is ticked in the menu.
    const int current = m_import.columns()[size_t(column)].target;
    for (int target : ImportFields::targets()) {
        QAction *action = mnuCampi->addAction(ImportFields::label(target));
        action->setCheckable(true);
        action->setChecked(target == current);
        // Each action captures its own column and target by value. The menu is cleared before
        // every rebuild, so stale actions do not linger.
        connect(action, &QAction::triggered, this, [this, column, target] {
            // A new target can change how rows are judged, so the model and the counts are both
            // redone.
            m_import.setTarget(column, target);
            m_model->changed();
            showCounts();
        });
        // A separator follows the Ignored entry, setting it apart from the real fields.
        if (target == ImportFields::Ignored)
            mnuCampi->addSeparator();
    }
    QHeaderView *header = grdImport->horizontalHeader();
    // The menu opens under the left edge of the section. sectionViewportPosition accounts for
    // horizontal scrolling before the point is mapped to screen coordinates.
    mnuCampi->popup(header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(section), header->height())));
    // The arrow keys start from the field chosen now.
    for (QAction *action : mnuCampi->actions())
        if (action->isChecked())
            mnuCampi->setActiveAction(action);
}

// Gathers the hooks that ImportConfirmation::run calls back, runs it with the ticked kinds, and
// then acts on each kind of result.
void TfrmImportaSoci::cmdConfermaClick()
{
    if (m_import.rowCount() == 0) {
        Messages::warning(QStringLiteral("Attenzione: aprire prima il foglio di calcolo con i soci da importare."));
        return;
    }
    using ImportConfirmation::Result;
    using ImportConfirmation::Stage;
    ImportConfirmation::Hooks hooks;
    // Each stage gets its own WorkProgress. The shared_ptr captured in the returned callback keeps
    // that window alive for as long as run holds the callback.
    hooks.progress = [this](Stage stage) -> Progress {
        const auto shown = stage == Stage::Judging
            ? std::make_shared<WorkProgress>(this, QStringLiteral("Controllo delle righe..."),
                                             QStringLiteral("riga controllata"), QStringLiteral("righe controllate"))
            : std::make_shared<WorkProgress>(this, QStringLiteral("Importazione dei soci..."),
                                             QStringLiteral("socio scritto"), QStringLiteral("soci scritti"));
        return [shown](qint64 done, qint64 total) { return shown->step(done, total); };
    };
    // The fee box is hidden when the sheet gives no fee year, and a tick left on a hidden box is
    // ignored.
    hooks.recordFees = !chkVersamenti->isHidden() && chkVersamenti->isChecked();
    // The day the fees were paid, asked once, unless the sheet says it.
    if (hooks.recordFees && !m_import.paymentDateColumn()) {
        // Cancelling the question gives no answer and ends without importing.
        const auto answer = Messages::text(QStringLiteral("Data dei versamenti da registrare (gg/mm/aaaa; il file non ha "
                                                          "una colonna con la data del versamento):"),
                                           CardDate::text(Clock::today()));
        if (!answer)
            return;
        const auto paid = CardDate::read(*answer);
        // A date that cannot be read, or one later than today, is refused. Today itself is
        // accepted.
        if (!paid || *paid > Clock::today()) {
            Messages::warning(QStringLiteral("Attenzione: la data dei versamenti non è valida o è successiva a oggi. "
                                             "Scriverla nella forma gg/mm/aaaa, per esempio %1. Nessun socio è stato "
                                             "importato.")
                                  .arg(CardDate::text(Clock::today())));
            return;
        }
        // feesPaid is set only here. When the sheet has a payment-date column, it is left at its
        // default.
        hooks.feesPaid = *paid;
    }
    // The user's answer is returned and decides whether run goes on to write.
    hooks.proceed = [this](const QString &question) {
        // The rows as judged now, before the user answers.
        m_model->changed();
        showCounts();
        return Messages::question(question);
    };
    // The ticked kinds are read once, when run starts.
    const Result result = ImportConfirmation::run(m_import, accepted(), Clock::today(), hooks);
    switch (result.kind) {
    // A stop while judging leaves a partial judgement, so the file is dropped just as in
    // cmdApriClick.
    case Result::StoppedJudging:
        // The rows are judged only in part: the file is put away.
        m_import.clear();
        m_path.clear();
        showFile();
        lblFile->setText(QStringLiteral("Nessun file aperto."));
        Messages::information(result.message);
        return;
    case Result::Unreadable:
        // An empty message falls back to the archive's general error text.
        Messages::error(result.message.isEmpty() ? MemberArchive::ErrorText : result.message);
        return;
    case Result::NothingToImport:
    case Result::ArchiveChanged:
        // Both cases follow a fresh judgement, so the grid and the counts are shown again before
        // the warning.
        m_model->changed();
        showCounts();
        Messages::warning(result.message);
        return;
    case Result::Declined:
        return;
    case Result::StoppedWriting:
        Messages::information(result.message);
        return;
    case Result::Imported:
        break;
    }
    // Counts the cards imported while this dialog is open. A successful undo subtracts from it.
    m_imported += result.outcome.count;
    // After an import, the grid is rebuilt from m_import, and lblFile then reports the import
    // instead of the file.
    showFile();
    lblFile->setText(QStringLiteral("Importazione completata: %1 in archivio.")
                         .arg(Formats::count(result.outcome.count, QStringLiteral("socio importato"),
                                             QStringLiteral("soci importati"))));
    // result.message asks whether to save the report, and a yes offers a save dialog for it.
    if (Messages::question(result.message))
        saveReport(result.outcome.report);
}

// Lets the user give one value to all rows for each field that no column fills. The form starts
// with each field's present common value.
void TfrmImportaSoci::cmdValoriClick()
{
    const std::vector<int> fields = m_import.unfilledFields();
    // With no file open, the warning asks for one first. Otherwise it says that every field is
    // already filled.
    if (m_import.columns().empty() || fields.empty()) {
        Messages::warning(m_import.columns().empty()
                              ? QStringLiteral("Attenzione: aprire prima il foglio di calcolo con i soci da importare.")
                              : QStringLiteral("Attenzione: ogni campo della scheda è già riempito da una colonna del "
                                               "file."));
        return;
    }
    std::vector<TfrmValoriComuni::Value> values;
    for (int field : fields)
        values.push_back({field, m_import.commonValue(field)});
    TfrmValoriComuni frmValoriComuni(values, this);
    // Nothing changes unless the form is accepted.
    if (Modal::show(&frmValoriComuni) != QDialog::Accepted)
        return;
    for (const TfrmValoriComuni::Value &v : frmValoriComuni.values())
        m_import.setCommonValue(v.field, v.text);
    // The rows are shown again with the new common values, together with their counts.
    m_model->changed();
    showCounts();
}

namespace {

// Shared by the check made before any question and by the NotLast outcome of undoLast.
const QString kNotLast = QStringLiteral("Attenzione: l'ultima importazione non può più essere annullata, perché dopo di "
                                        "essa sono state aggiunte o tolte altre schede nell'archivio.");

} // namespace

// Checks the last import against the archive and the fee ledger, asks for confirmation, and only
// then asks ImportHistory to undo it. Each outcome gets its own message.
void TfrmImportaSoci::cmdAnnullaImportazioneClick()
{
    bool failed = false;
    // failed tells an unreadable history apart from a history with no import in it.
    const auto last = ImportHistory::last(&failed);
    if (!last) {
        if (failed)
            Messages::error(MemberArchive::ErrorText);
        else
            Messages::warning(QStringLiteral("Attenzione: non risulta alcuna importazione da annullare."));
        return;
    }
    // Said before anything is asked: cards added or taken away since.
    if (const auto cards = MemberArchive().count(); cards && *cards != last->first + last->count) {
        Messages::warning(kNotLast);
        return;
    }
    // Undo needs that import's payments from the ledger. If the ledger cannot be read, nothing is
    // asked and nothing is undone.
    const auto payments = FeeLedger::ofImport(last->id);
    if (!payments) {
        Messages::error(QStringLiteral("Attenzione: il file %1 non può essere letto, quindi l'importazione non può essere "
                                       "annullata ora.")
                            .arg(QString::fromLatin1(FeeLedger::FileName)));
        return;
    }
    // Cards are numbered from 1 here. For example, first=120 and count=5 give "le 5 schede da 121
    // a 125".
    const QString which = last->count == 1 ? QStringLiteral("la scheda %1").arg(last->first + 1)
                                           : QStringLiteral("le %1 schede da %2 a %3")
                                                 .arg(number(last->count))
                                                 .arg(last->first + 1)
                                                 .arg(last->first + last->count);
    // The payments clause is added only when the import recorded payments, worded for one or for
    // several.
    const QString andPayments = payments->count == 0 ? QString()
        : payments->count == 1 ? QStringLiteral(" e il versamento della quota registrato con essa")
                               : QStringLiteral(" e i %1 versamenti delle quote registrati con essa").arg(number(payments->count));
    const QString when = Formats::shortDate(last->when.date()) + QStringLiteral(" alle ")
        + last->when.time().toString(QStringLiteral("HH:mm"));
    // An import of payments alone, for members the archive held already.
    const QString question = last->count == 0
        ? QStringLiteral("L'ultima importazione, del %1 dal file %2, non ha aggiunto schede ma ha registrato %3.\n\r\n\r"
                         "Si vuole annullarla togliendo quei versamenti?")
              .arg(when, last->file,
                   payments->count == 1 ? QStringLiteral("1 versamento delle quote")
                                        : QStringLiteral("%1 versamenti delle quote").arg(number(payments->count)))
        : QStringLiteral("L'ultima importazione, del %1 dal file %2, ha aggiunto all'archivio %3.\n\r\n\rSi vuole "
                         "annullarla togliendo %4 dall'archivio%5?")
              .arg(when, last->file, which,
                   last->count == 1 ? QStringLiteral("la scheda") : QStringLiteral("le schede"), andPayments);
    // A no at either question leaves everything as it was.
    if (!Messages::riskyQuestion(question))
        return;
    // A receipt printed since the import is never taken back unasked.
    if (payments->withReceipt > 0
        && !Messages::riskyQuestion(
            (payments->withReceipt == 1
                 ? QStringLiteral("Per 1 dei versamenti dell'importazione è stata stampata una ricevuta.")
                 : QStringLiteral("Per %1 dei versamenti dell'importazione sono state stampate le ricevute.")
                       .arg(number(payments->withReceipt)))
            + QStringLiteral(" Le ricevute non saranno tolte ma annullate, e resteranno nell'elenco dei versamenti come "
                             "ANNULLATE.\n\r\n\rSi vuole annullare ugualmente l'importazione?")))
        return;
    // The wait cursor is shown only while undoLast runs, and restored before any message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Given the number of receipted payments the user agreed to. The Receipted outcome's message
    // tells of another receipt printed in the meantime.
    const ImportHistory::Undo undo = ImportHistory::undoLast(payments->withReceipt);
    QApplication::restoreOverrideCursor();
    switch (undo.kind) {
    // Payments removed are payments minus cancelled, and cancelled ones stay listed. For example,
    // 5 payments with 2 cancelled give "tolti 3 versamenti" and "2 versamenti ... restano".
    case ImportHistory::Undo::Undone:
        // qMin keeps the count from going below zero when the undone import was made outside this
        // dialog's session.
        m_imported -= qMin(m_imported, undo.import.count);
        // Rows on show that repeated the cards taken away are new again.
        if (m_import.rowCount() > 0 && m_import.judge(Clock::today())) {
            m_model->changed();
            showCounts();
        }
        // OK alone: a Cancel here would read as taking back the undo.
        Messages::plain(
            (undo.import.count == 0 ? QStringLiteral("L'ultima importazione non aveva aggiunto schede all'archivio.")
             : undo.import.count == 1 ? QStringLiteral("È stata tolta dall'archivio 1 scheda, aggiunta dall'ultima importazione.")
                                    : QStringLiteral("Sono state tolte dall'archivio %1 schede, aggiunte dall'ultima "
                                                     "importazione.")
                                          .arg(number(undo.import.count)))
            + (undo.payments == undo.cancelled ? QString()
               : undo.payments - undo.cancelled == 1
                   ? QStringLiteral(" Con essa è stato tolto 1 versamento delle quote.")
                   : QStringLiteral(" Con essa sono stati tolti %1 versamenti delle quote.")
                         .arg(number(undo.payments - undo.cancelled)))
            + (undo.cancelled == 0 ? QString()
               : undo.cancelled == 1
                   ? QStringLiteral(" 1 versamento con la ricevuta già stampata resta nell'elenco come annullato.")
                   : QStringLiteral(" %1 versamenti con la ricevuta già stampata restano nell'elenco come annullati.")
                         .arg(number(undo.cancelled)))
            + QStringLiteral("\n\r\n\rUna copia delle schede tolte è nel file %1 della cartella Backup.")
                  .arg(QFileInfo(undo.keptIn).fileName()));
        break;
    // No undo took place, and the user may try again.
    case ImportHistory::Undo::Receipted:
        Messages::warning(QStringLiteral("Attenzione: nel frattempo è stata stampata la ricevuta di un altro versamento "
                                         "dell'importazione, quindi l'importazione non è stata annullata. Riprovare."));
        break;
    case ImportHistory::Undo::NoImport:
        Messages::warning(QStringLiteral("Attenzione: non risulta alcuna importazione da annullare."));
        break;
    case ImportHistory::Undo::NotLast:
        Messages::warning(kNotLast);
        break;
    case ImportHistory::Undo::Changed:
        Messages::warning(QStringLiteral("Attenzione: l'ultima importazione non può più essere annullata, perché una o "
                                         "più delle sue schede sono state modificate e salvate dopo l'importazione."));
        break;
    case ImportHistory::Undo::Failed:
        Messages::error(QStringLiteral("Attenzione: non è stato possibile annullare l'importazione; l'archivio è "
                                       "rimasto com'era.\n\r\n\rAccertarsi che il disco non sia pieno e di possedere i "
                                       "privilegi di scrittura nella cartella di installazione del programma."));
        break;
    }
}

// Offers a save dialog with a default name. Cancelling saves nothing.
void TfrmImportaSoci::saveReport(const QString &report)
{
    const QString path = FileDialogs::save(this, QStringLiteral("Salva il riepilogo dell'importazione"),
                                           QStringLiteral("File di testo (*.txt)"),
                                           QStringLiteral("Riepilogo_Importazione.txt"));
    if (path.isEmpty())
        return;
    // The report is written as UTF-8 after a fixed three-byte prefix. A failed write only gets a
    // message, and the import itself stands.
    if (!WholeFile::write(path, QByteArray("\xEF\xBB\xBF") + report.toUtf8()))
        Messages::plain(QStringLiteral("Attenzione: il sistema non permette di salvare il riepilogo.\n\r\n\rAccertarsi "
                                       "che il disco non sia pieno e di possedere i privilegi di scrittura nella "
                                       "cartella scelta."));
}

// Closing goes through the dialog's normal close.
void TfrmImportaSoci::cmdChiudiClick()
{
    close();
}
