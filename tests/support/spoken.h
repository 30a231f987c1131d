#pragma once

#include <QAccessible>
#include <QWidget>

// The name a screen reader gives a control. On Linux Qt names a combo box by
// its value and links it to its label, which the reader says first.
inline QString spokenName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return QString();
    if (a->role() == QAccessible::ComboBox) {
        const auto labels = a->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name).simplified();
    }
    return a->text(QAccessible::Name).simplified();
}
