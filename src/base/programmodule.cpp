#include "base/programmodule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace ProgramModule {

QFunctionPointer resolve(const char *name, const char *symbol, QString *error)
{
    QLibrary module(QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(name));
    const QFunctionPointer function = module.resolve(symbol);
    if (!function && error)
        *error = module.errorString();
    return function;
}

} // namespace ProgramModule
