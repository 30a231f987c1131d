/*
 * Shows a report's prepared pages in a QPrintPreviewWidget, maximised, with a tool bar for
 * printing, zoom, paging, full screen and closing. The pages are made once, by report.prepare() in
 * the constructor. Each paintRequested repaints the view from them with paintPages. Printing is
 * not done here: the print command only emits printRequested for the dialog's owner.
 * preparePrinter is a free function, so a printer can be set up the way the preview's is.
 */
#include "report/reportpreview.h"

#include "report/reportrenderer.h"
#include "ui/eventhook.h"

#include <QAction>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Report {

namespace {
// Qt's own preview pictures.
QIcon qtIcon(const QString &name)
{
    // Builds a path under Qt's own print preview resources: zoom-in gives zoom-in-24.png there.
    return QIcon(QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/") + name
                 + QStringLiteral("-24.png"));
}
} // namespace

void preparePrinter(QPrinter &printer, const Template &report)
{
    // Full page puts the painting origin at the paper's corner rather than inside the printer's
    // margins.
    printer.setFullPage(true);
    printer.setDocName(report.name());
    printer.setPageOrientation(report.orientation());
}

Preview::Preview(QWidget *parent, const Template &report)
    : QDialog(parent)
    , m_report(report)
    , m_pages(report.prepare())
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmAnteprimaReport"));
    setWindowTitle(QStringLiteral("Anteprima di stampa - ") + report.name());
    preparePrinter(m_printer, report);

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tlbAnteprima"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("pvwPagine"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_view);

    tools->addAction(command(QStringLiteral("actStampa"), QStringLiteral("Stampa"), QStringLiteral("printer")));
    // actions().last() is the print command added just above; the shortcut and the connection go
    // to it.
    tools->actions().last()->setShortcut(QKeySequence::Print);
    connect(tools->actions().last(), &QAction::triggered, this, &Preview::printReport);
    tools->addSeparator();
    // Captureless lambdas convert to the plain function pointers of this table.
    const struct
    {
        const char *name, *text, *icon;
        void (*run)(QPrintPreviewWidget *view);
    } zoom[] = {
        {"actIngrandisci", "Ingrandisci", "zoom-in", [](QPrintPreviewWidget *view) { view->zoomIn(); }},
        {"actRiduci", "Riduci", "zoom-out", [](QPrintPreviewWidget *view) { view->zoomOut(); }},
        {"actAdattaPagina", "Pagina intera", "zoom-fit-page", [](QPrintPreviewWidget *view) { view->fitInView(); }},
        {"actAdattaLarghezza", "Larghezza pagina", "zoom-fit-width", [](QPrintPreviewWidget *view) { view->fitToWidth(); }},
    };
    for (const auto &z : zoom) {
        QAction *action = command(QString::fromLatin1(z.name), QString::fromUtf8(z.text), QString::fromLatin1(z.icon));
        // run is copied into the lambda; m_view as context ends the connection with the view.
        connect(action, &QAction::triggered, m_view, [this, run = z.run] { run(m_view); });
        tools->addAction(action);
    }

    // Page by page only where there is more than one page.
    if (m_pages.size() > 1) {
        tools->addSeparator();
        const struct
        {
            const char *name, *text, *icon;
            int (*target)(int current, int count);
        } pages[] = {
            {"actPrimaPagina", "Prima", "go-first", [](int, int) { return 1; }},
            {"actPaginaPrecedente", "Precedente", "go-previous", [](int current, int) { return current - 1; }},
            {"actPaginaSuccessiva", "Successiva", "go-next", [](int current, int) { return current + 1; }},
            {"actUltimaPagina", "Ultima", "go-last", [](int, int count) { return count; }},
        };
        for (const auto &p : pages) {
            QAction *action = command(QString::fromLatin1(p.name), QString::fromUtf8(p.text), QString::fromLatin1(p.icon));
            connect(action, &QAction::triggered, m_view, [this, target = p.target] {
                // qBound keeps the target inside the pages: Precedente on page 1 asks for 0 and
                // gets 1; Successiva on page 3 of 3 asks for 4 and gets 3.
                m_view->setCurrentPage(qBound(1, target(m_view->currentPage(), m_view->pageCount()), m_view->pageCount()));
                showPageNumber();
            });
            tools->addAction(action);
        }
        m_pageNumber = new QLabel(tools);
        m_pageNumber->setObjectName(QStringLiteral("lblPagina"));
        m_pageNumber->setContentsMargins(8, 0, 8, 0);
        tools->addWidget(m_pageNumber);
        // Keeps the label right when the page changes by other means, such as scrolling.
        connect(m_view, &QPrintPreviewWidget::previewChanged, this, &Preview::showPageNumber);
    }

    tools->addSeparator();
    m_fullScreen = command(QStringLiteral("actSchermoIntero"), QStringLiteral("Schermo intero"), QString());
    m_fullScreen->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    // Checkable, so the button shows whether full screen is on; toggleFullScreen sets it from the
    // real state.
    m_fullScreen->setCheckable(true);
    connect(m_fullScreen, &QAction::triggered, this, &Preview::toggleFullScreen);
    tools->addAction(m_fullScreen);
    QAction *close = command(QStringLiteral("actChiudi"), QStringLiteral("Chiudi"), QString());
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    tools->addAction(close);

    // The keyboard reaches the tool bar's commands as it reaches buttons, and
    // leaves the pages with Tab; a screen reader hears what each is.
    for (QToolButton *button : tools->findChildren<QToolButton *>()) {
        button->setFocusPolicy(Qt::TabFocus);
        // The tool bar's own button, where the commands that do not fit go.
        button->setAccessibleName(button->defaultAction() ? button->defaultAction()->text()
                                                          : QStringLiteral("Altri comandi"));
    }
    // The preview widget itself takes no focus, so the focus lands on the graphics view inside it.
    m_view->setFocusPolicy(Qt::NoFocus); // its page view takes the focus, first
    if (auto *pages = m_view->findChild<QGraphicsView *>())
        pages->setFocus();
    for (QWidget *page : m_view->findChildren<QWidget *>()) {
        page->setAccessibleName(QStringLiteral("Pagine dell'anteprima"));
        // Each widget inside the preview gets this hook. Tab and Backtab move the focus to the
        // next or previous widget of the dialog instead of reaching the page view; other events go
        // on as usual.
        new EventHook(page, [this](QEvent *event) {
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
                return false;
            focusNextPrevChild(key == Qt::Key_Tab);
            return true;
        });
    }

    connect(m_view, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *target) { paintPages(*target, m_pages, m_report.orientation()); });
    // Opens at 100% zoom rather than fitted to the window.
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(1.0);

    // The whole screen, also where no window manager maximises windows.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

QAction *Preview::command(const QString &name, const QString &text, const QString &icon)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    if (!icon.isEmpty())
        action->setIcon(qtIcon(icon));
    return action;
}

void Preview::printReport()
{
    emit printRequested();
}

void Preview::toggleFullScreen()
{
    // Only the full screen flag is changed, so a maximised window stays maximised when full screen
    // is turned off.
    if (isFullScreen())
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
    m_fullScreen->setChecked(isFullScreen());
}

void Preview::showPageNumber()
{
    // Reads as Pagina 2 di 5.
    m_pageNumber->setText(QStringLiteral("Pagina %1 di %2").arg(m_view->currentPage()).arg(m_view->pageCount()));
}

} // namespace Report
