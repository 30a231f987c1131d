/*
 * Builds the window of members still active at the chosen year's end (today, for the current year)
 * who have not paid that year's fee. The year combo drives showList, which reads the list through
 * Owing::of as of today and fills the grid from it. The list kept in m_list is the one source for
 * printing, the CSV export, copying e-mail addresses and the double click, and each of these does
 * nothing when the last read failed. The list is read on the first show, again on each change of
 * year, and again after the window of payments without a member closes.
 */
#include "fees/frmquotemancanti.h"

#include "base/clock.h"
#include "base/fixedtext.h"
#include "base/formats.h"
#include "base/wholefile.h"
#include "fees/frmversamentisenzasocio.h"
#include "help/frmguida.h"
#include "report/reportoutput.h"
#include "report/summarytemplate.h"
#include "ui/accessibility.h"
#include "ui/filedialogs.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

namespace {

// Quotes a field only when it holds the separator ';' or a double quote, doubling each inner
// quote: a"b;c becomes "a""b;c". Any other text, spaces included, is written as it is.
QString csvCell(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

TfrmQuoteMancanti::TfrmQuoteMancanti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuoteMancanti"));
    Look::fixedDialog(this, QStringLiteral(" Soci che non hanno versato la quota"), 820, 600);
    Look::setVerticalGradient(this, Look::SteelBlue, Qt::white);
    QWidget *pan = Look::centredPanel(this, 820, 600);
    Look::textBanner(pan, QStringLiteral("imgTitolo"), {16, 12, 732, 70}, QStringLiteral("QUOTE DA VERSARE"),
                     {QStringLiteral("I soci attivi alla fine dell'anno scelto (oggi, per l'anno in corso) che non "
                                     "hanno versato la quota di quell'anno.")});
    auto *lblAnno = Look::label(pan, QStringLiteral("lblAnno"), QStringLiteral("Anno:"), {16, 98},
                                Look::font(QStringLiteral("Verdana"), 9));
    cmbAnno = Look::place(new QComboBox(pan), QStringLiteral("cmbAnno"), {64, 92, 100, 28});
    cmbAnno->setAccessibleName(QStringLiteral("Anno"));
    lblAnno->setBuddy(cmbAnno);
    // If today falls in year Y, the combo offers Y-10 to Y, eleven entries in ascending order;
    // setYear inserts any other year in its place among them.
    const int thisYear = Clock::today().year();
    for (int y = thisYear - 10; y <= thisYear; ++y)
        cmbAnno->addItem(QString::number(y));
    lblTotale = Look::label(pan, QStringLiteral("lblTotale"), QString(), {184, 98},
                            Look::font(QStringLiteral("Verdana"), 10, true), QColor(0x1F, 0x3B, 0x57));
    lblTotale->setFixedWidth(620);
    Accessibility::statusLine(lblTotale);

    grdMancanti = Look::table(pan, QStringLiteral("grdMancanti"), {16, 132, 788, 400},
                              {QStringLiteral("Cognome e nome"), QStringLiteral("Tel. cellulare"), QStringLiteral("E-mail"),
                               QStringLiteral("Ultimo anno versato")},
                              {250, 140, 230});
    grdMancanti->setAccessibleName(QStringLiteral("Soci che non hanno versato la quota"));

    const QFont buttonFont = Look::font(QStringLiteral("Verdana"), 9);
    // Each entry gives a button's object name, caption, tooltip, slot and geometry; the loop below
    // builds and connects them all the same way. Captions and tooltips are read as UTF-8 because
    // they hold accented letters and apostrophes.
    const struct
    {
        const char *name, *text, *tip;
        void (TfrmQuoteMancanti::*click)();
        QRect geometry;
    } commands[] = {
        {"cmdStampa", "Stampa", "Stampa l'elenco.", &TfrmQuoteMancanti::cmdStampaClick, {16, 548, 150, 32}},
        {"cmdEsportaCsv", "Esporta CSV", "Salva l'elenco in un file CSV.", &TfrmQuoteMancanti::cmdEsportaCsvClick,
         {176, 548, 150, 32}},
        {"cmdCopiaEmail", "Copia indirizzi e-mail",
         "Copia gli indirizzi e-mail dell'elenco, separati da punto e virgola, per un messaggio a tutti in copia "
         "nascosta.",
         &TfrmQuoteMancanti::cmdCopiaEmailClick, {336, 548, 190, 32}},
        {"cmdSenzaSocio", "Senza socio...",
         "Elenca i versamenti che non corrispondono ad alcun socio, per assegnarli al socio giusto o annullarli.",
         &TfrmQuoteMancanti::cmdSenzaSocioClick, {536, 548, 122, 32}},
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
    connect(cmbAnno, &QComboBox::currentIndexChanged, this, &TfrmQuoteMancanti::showList);
    // Grid rows follow m_list->members one for one, so the row indexes the member directly; the
    // check keeps a click on a stale or empty grid from reaching past the list.
    connect(grdMancanti, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (m_list && row >= 0 && row < m_list->members.size())
            emit memberChosen(m_list->members.at(row).record);
    });
    // Blocked so that choosing this year does not read the list while the window is being built.
    // The read waits for showEvent, or for setYear if a caller picks a year first.
    const QSignalBlocker quiet(cmbAnno);
    cmbAnno->setCurrentText(QString::number(thisYear));
}

void TfrmQuoteMancanti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_listed is set even when the read fails, so a failed read is not retried on each show and
    // the error message is not repeated.
    if (!m_listed)
        showList();
    // The year first: Enter on Chiudi would close the window unread.
    cmbAnno->setFocus();
}

// Every combo entry is a plain year number, so toInt always has digits to read.
int TfrmQuoteMancanti::year() const
{
    return cmbAnno->currentText().toInt();
}

void TfrmQuoteMancanti::setYear(int year)
{
    // A year missing from the combo is inserted before the first larger entry: with entries Y-10
    // to Y and year Y+1, the loop walks past all eleven and appends it at the end.
    if (cmbAnno->findText(QString::number(year)) < 0) {
        int at = 0; // in order among the others
        while (at < cmbAnno->count() && cmbAnno->itemText(at).toInt() < year)
            ++at;
        cmbAnno->insertItem(at, QString::number(year));
    }
    // Setting the text the combo already shows emits no index change, so the list is read here
    // directly; any other year reaches showList through currentIndexChanged.
    if (cmbAnno->currentText() == QString::number(year))
        showList();
    else
        cmbAnno->setCurrentText(QString::number(year));
}

void TfrmQuoteMancanti::showList()
{
    // The wait cursor covers only the read and is restored before any message, so the error box
    // does not open under a busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_listed = true;
    m_list = Owing::of(year(), Clock::today());
    QApplication::restoreOverrideCursor();
    // Rows are cleared before the failure check, so a failed read leaves an empty grid instead of
    // the previous year's rows.
    grdMancanti->setRowCount(0);
    if (!m_list) {
        Accessibility::announce(lblTotale, QStringLiteral("L'elenco non può essere letto."));
        Messages::error(QStringLiteral("Attenzione: non è stato possibile leggere l'archivio dei soci o il file delle "
                                       "quote (Quote.sqlite).\n\r\n\rAccertarsi di avere i privilegi necessari e che i "
                                       "file non siano danneggiati."));
        return;
    }
    grdMancanti->setRowCount(int(m_list->members.size()));
    for (qsizetype r = 0; r < m_list->members.size(); ++r) {
        const Owing::Member &m = m_list->members.at(r);
        const QStringList cells = {m.name, m.mobile, m.email,
                                   m.lastYearPaid ? QString::number(*m.lastYearPaid) : QStringLiteral("mai")};
        for (qsizetype c = 0; c < cells.size(); ++c)
            grdMancanti->setItem(int(r), int(c), new QTableWidgetItem(cells.at(c)));
    }
    Accessibility::announce(lblTotale, Owing::summary(*m_list));
}

void TfrmQuoteMancanti::cmdStampaClick()
{
    if (!m_list)
        return;
    // A negative field width pads on the right: name and e-mail are cut to 40 characters and
    // padded to 40, the mobile to 18, and the last year is left unpadded. "Rossi" becomes "Rossi"
    // followed by 35 spaces.
    const auto line = [](const QString &name, const QString &mobile, const QString &email, const QString &last) {
        return QStringLiteral("%1 %2 %3 %4").arg(name.left(40), -40).arg(mobile.left(18), -18).arg(email.left(40), -40).arg(last);
    };
    QStringList rows{line(QStringLiteral("Cognome e nome"), QStringLiteral("Tel. cellulare"), QStringLiteral("E-mail"),
                          QStringLiteral("Ultimo anno versato")),
                     QString()};
    for (const Owing::Member &m : m_list->members)
        rows << line(m.name, m.mobile, m.email, m.lastYearPaid ? QString::number(*m.lastYearPaid) : QStringLiteral("mai"));
    // A blank line, then the same summary the status line shows, closes the report.
    rows << QString() << Owing::summary(*m_list);
    auto report = SummaryReport::create();
    SummaryReport::fill(*report, QStringLiteral("Soci che non hanno versato la quota %1").arg(m_list->year), rows,
                        Clock::now());
    ReportOutput::print(this, *report);
}

void TfrmQuoteMancanti::cmdEsportaCsvClick()
{
    if (!m_list)
        return;
    const QString path = FileDialogs::save(this, QStringLiteral("Esporta l'elenco delle quote da versare"),
                                           QStringLiteral("File CSV (*.csv)"),
                                           QStringLiteral("Quote_da_versare_%1.csv").arg(m_list->year));
    if (path.isEmpty())
        return;
    // The year column is left empty for a member who never paid, instead of "mai" as in the grid
    // and the printout, so that column holds only numbers or nothing.
    QString out = QStringLiteral("Cognome e nome;Tel. cellulare;E-mail;Ultimo anno versato\r\n");
    for (const Owing::Member &m : m_list->members)
        out += QStringList{csvCell(m.name), csvCell(m.mobile), csvCell(m.email),
                           m.lastYearPaid ? QString::number(*m.lastYearPaid) : QString()}
                   .join(u';')
            + QStringLiteral("\r\n");
    // The text is converted to Windows-1252 as a whole and written in one call; any failure gives
    // the single message below.
    if (!WholeFile::write(path, FixedText::toWindows1252(out))) {
        Messages::plain(QStringLiteral("Attenzione: il sistema non permette di esportare l'elenco.\n\r\n\rAccertarsi "
                                       "che il file non sia già aperto e che il disco non sia pieno."));
        return;
    }
    Messages::information(QStringLiteral("L'elenco è stato esportato con successo."));
}

void TfrmQuoteMancanti::cmdSenzaSocioClick()
{
    // Modal: the list is read again only after this window closes, whether or not a payment was
    // assigned or cancelled there.
    TfrmVersamentiSenzaSocio frmVersamentiSenzaSocio(this);
    Modal::show(&frmVersamentiSenzaSocio);
    // A payment given to a card may settle what it owes.
    showList();
}

void TfrmQuoteMancanti::cmdCopiaEmailClick()
{
    if (!m_list)
        return;
    QStringList addresses;
    for (const Owing::Member &m : m_list->members)
        if (m.email.contains(u'@') && !addresses.contains(m.email, Qt::CaseInsensitive))
            addresses << m.email;
    if (addresses.isEmpty()) {
        Messages::warning(QStringLiteral("Attenzione: nessun socio dell'elenco ha un indirizzo e-mail."));
        return;
    }
    QApplication::clipboard()->setText(addresses.join(u';'));
    Messages::information(QStringLiteral("%1 copiati negli appunti: incollarli nel campo Ccn di un nuovo messaggio.")
                              .arg(Formats::count(addresses.size(), QStringLiteral("indirizzo e-mail"),
                                                  QStringLiteral("indirizzi e-mail"))));
}
