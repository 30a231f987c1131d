/*
 * Gives windows that outlive a single use one way to be shown, present(), which sets their Tab
 * order and field tips before showing them, maximised or not. WorkWindow always opens maximised.
 * Closing it is accepted and reported through left(). It can hold a FileInUse for one file, which
 * is released when the program, not the system, hides the window.
 */
#include "ui/persistentwindow.h"

#include "base/backups.h"
#include "ui/accessibility.h"
#include "ui/fieldbehaviours.h"
#include "ui/look.h"

#include <QCloseEvent>
#include <QHideEvent>

PersistentWindow::PersistentWindow(QWidget *parent, bool opensMaximised)
    : QWidget(parent)
    , m_opensMaximised(opensMaximised)
{
    Accessibility::install();
}

void PersistentWindow::present()
{
    // Runs on every showing, after the subclass has built its controls, so the Tab order covers
    // them all.
    Look::commandsAfterFields(this);
    FieldBehaviours::wholeTextTips(this);
    if (m_opensMaximised)
        showMaximized();
    else
        show();
    raise();
    activateWindow();
}

WorkWindow::WorkWindow(QWidget *parent)
    : PersistentWindow(parent, true)
{
}

WorkWindow::~WorkWindow() = default;

void WorkWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit left();
}

void WorkWindow::hideEvent(QHideEvent *event)
{
    PersistentWindow::hideEvent(event);
    // Only a hide the program makes releases the held file; a spontaneous one, coming from the
    // window system, keeps it.
    if (!event->spontaneous())
        m_held.reset();
}

void WorkWindow::holdFile(const QString &path)
{
    // The old hold is released before the new one is made, so holding the same path again never
    // has two FileInUse objects alive at once.
    m_held.reset();
    m_held = std::make_unique<FileInUse>(path);
}
