#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QKeySequence>
#include <QLabel>
#include <QRegularExpression>

namespace {

const char *const StatusLineProperty = "quorvelStatusLine";

// The first sentence of a tooltip, without the keys that Look::shortcut names
// after it: "Salva la scheda corrente. (Ctrl+S)" says "Salva la scheda
// corrente".
QString firstSentence(QString text, const QKeySequence &keys)
{
    text = text.simplified();
    const QString named = QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')';
    if (!keys.isEmpty() && text.endsWith(named))
        text.chop(named.size());
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[.!?](\\s|$)")));
    if (end >= 0)
        text.truncate(end);
    return text;
}

// A picture (ui/picturebox), known by its properties: a command picture is a
// button, any other picture is a picture.
class PictureAccessible : public QAccessibleWidget
{
public:
    explicit PictureAccessible(QWidget *box)
        : QAccessibleWidget(box, QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override { return clickable() ? QAccessible::Button : QAccessible::Graphic; }

    // Asked also while the picture is being destroyed.
    QString text(QAccessible::Text t) const override
    {
        const QWidget *box = picture();
        if (!box)
            return QString();
        switch (t) {
        case QAccessible::Name:
            if (!box->accessibleName().isEmpty())
                return box->accessibleName();
            return firstSentence(box->toolTip(), keys());
        case QAccessible::Description: {
            // A hint that only says the name again is not said twice.
            const QString hint = box->accessibleDescription();
            return firstSentence(hint, {}) == text(QAccessible::Name) && !hint.contains(QStringLiteral(". "))
                ? QString()
                : hint;
        }
        case QAccessible::Accelerator:
            // Key names in words ("Ctrl+Home"), not the arrows a menu shows.
            return keys().toString(QKeySequence::PortableText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (clickable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action != pressAction() || !clickable()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // After the answer, as Qt's own buttons do: a command that opens a
        // dialog would keep the screen reader waiting for it. Still enabled
        // then, or nothing.
        QMetaObject::invokeMethod(
            picture(),
            [box = QPointer<QWidget>(picture())] {
                if (box && box->isEnabled())
                    QMetaObject::invokeMethod(box, "clicked");
            },
            Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction() && !keys().isEmpty())
            return {keys().toString(QKeySequence::PortableText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // Null once the picture is being destroyed, when its class is gone.
    QWidget *picture() const
    {
        QObject *o = object();
        return o && o->inherits("PictureBox") ? static_cast<QWidget *>(o) : nullptr;
    }
    bool clickable() const { return picture() && picture()->property("clickable").toBool(); }
    QKeySequence keys() const { return picture() ? picture()->property("keys").value<QKeySequence>() : QKeySequence(); }
};

// A status line speaks up as a notification does when its text is new.
class StatusLineAccessible : public QAccessibleWidget
{
public:
    explicit StatusLineAccessible(QLabel *line)
        : QAccessibleWidget(line, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *line = qobject_cast<QLabel *>(object());
        if (t == QAccessible::Name && line && line->accessibleName().isEmpty())
            return line->text().simplified();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureBox"))
        return new PictureAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("QLabel") && object->property(StatusLineProperty).toBool())
        return new StatusLineAccessible(static_cast<QLabel *>(object));
    // The program's windows are plain widgets, which Qt would describe as
    // an anonymous part of the screen.
    if (className == QLatin1String("PersistentWindow"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString nameFromLabel(const QString &text)
{
    QString name = text.simplified();
    while (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

void labelled(QWidget *field, QLabel *label, const QString &name)
{
    label->setBuddy(field);
    field->setAccessibleName(name.isEmpty() ? nameFromLabel(label->text()) : name);
    if (!name.isEmpty())
        label->setAccessibleName(name);
    // The field inside a combo box that takes typing is reached on its own.
    if (auto *box = qobject_cast<QComboBox *>(field); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(field->accessibleName());
}

void statusLine(QLabel *line)
{
    install();
    line->setProperty(StatusLineProperty, true);
}

void announceAs(QLabel *line, const QString &text, const QString &heard)
{
    line->setAccessibleName(heard);
    announce(line, text);
}

void announce(QLabel *line, const QString &text)
{
    line->setText(text);
    if (text.isEmpty() && line->accessibleName().isEmpty())
        return;
    // The text changed (Qt says so itself); showing it again is what makes a
    // screen reader read a notification out.
    QAccessibleEvent shown(line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace Accessibility
