// The yardstick of bench_startup: an empty Qt Widgets window, in a program
// that links Qt Widgets alone; with "text", the same window holding one line
// of text, which is what loading the fonts costs any first window.

#include "firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint::watch();
    QWidget window;
    window.resize(640, 480);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("text"))
        (new QLabel(QStringLiteral("Immetti la password e premi OK."), &window))->move(20, 20);
    window.show();
    return QApplication::exec();
}
