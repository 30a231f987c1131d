#pragma once

#include <QFunctionPointer>
#include <QString>

// The program's own modules, shared libraries beside the program loaded when
// first needed: the rest of the program after the password window, the
// webcam. A module stays loaded until the program ends.
namespace ProgramModule {

// The function `symbol` of the module `name` ("quorvel_work"), or null with
// the loader's reason in `error` when the module is missing or damaged.
QFunctionPointer resolve(const char *name, const char *symbol, QString *error = nullptr);

} // namespace ProgramModule
