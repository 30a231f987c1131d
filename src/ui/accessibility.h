#pragma once

#include <QString>

class QLabel;
class QWidget;

// What a screen reader is told of the program's own controls. Qt describes
// its own widgets; this adds what it cannot know: that a command picture is a
// button, what a field is called, that a work window is a window, and that a
// status line has something to say.
namespace Accessibility {

// Gives the program's own widgets their description to assistive technology.
// Called by those widgets as they are made; later calls do nothing.
void install();

// The name a label's text gives the field beside it: its words on one line,
// without the closing colon ("Data nascita:" names "Data nascita").
QString nameFromLabel(const QString &text);

// Names `field` after the label a sighted user reads beside it, and makes the
// label its buddy: on Linux a screen reader names a combo box by its label,
// and the box by its value. A `name` of its own, when the label alone would
// be ambiguous ("C.F." twice), names both.
void labelled(QWidget *field, QLabel *label, const QString &name = QString());

// A line that reports results and failures: a screen reader hears each new
// text as it appears, as it would a notification.
void statusLine(QLabel *line);
void announce(QLabel *line, const QString &text);
// A line whose few words a screen reader would not understand alone (a bare
// number): read out as `heard`, its text as it is.
void announceAs(QLabel *line, const QString &text, const QString &heard);

} // namespace Accessibility
