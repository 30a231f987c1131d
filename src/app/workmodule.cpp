// The module quorvel_work: every window of the program but the password
// window, with the libraries they need. The program loads it once the
// password window is on screen and hands that window over.

#include "app/windowregistry.h"
#include "ui/persistentwindow.h"

#include <QApplication>
#include <QIcon>

namespace {

// Once the event loop has ended: every window goes, the password window too.
void end()
{
    WindowRegistry::instance().destroyAll();
}

} // namespace

// The program's icon, drawn from its SVG by Qt's SVG icon engine, and the
// persistent windows, the password window first; gives back what the
// program calls once its event loop has ended.
extern "C" Q_DECL_EXPORT auto quorvel_work_start(PersistentWindow *first) -> void (*)()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/app.svg")));
    WindowRegistry &windows = WindowRegistry::instance();
    windows.adopt(first);
    windows.createAll();
    return end;
}
