#pragma once

class QApplication;

namespace Startup {

// Software rendering, the application object, Italian standard dialogs, the
// process-wide formats, the password window, then the event loop; the other
// windows come from the module once the password window is on screen.
int run(int argc, char **argv);

// What run() does once the application object exists; tests call it too.
void prepareApplication(QApplication &app);

} // namespace Startup
