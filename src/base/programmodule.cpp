#include "base/programmodule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace ProgramModule {

QFunctionPointer resolve(const char *name, const char *symbol, QString *error)
{
    QLibrary module(QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(name));
    // Every function the module calls is looked for now: a module left from
    // another version of the program fails here, with a reason, rather than
    // stopping the program halfway through a window.
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QFunctionPointer function = module.resolve(symbol);
    if (!function && error)
        *error = module.errorString();
    return function;
}

} // namespace ProgramModule
