/*
 * An underlined label that behaves as a link. It turns the pressed colour while the left button is
 * held on it. It emits `activated` when that button is released inside it, or when an attached
 * picture is clicked. An attached picture also relays its press and release to the colour, and
 * gives the keyboard a way to reach the link.
 */
#include "ui/linklabel.h"

#include "ui/look.h"
#include "ui/picturebox.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont f = Look::font(QStringLiteral("Tahoma"), 14);
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setPressedLook(false);
}

void LinkLabel::attachPicture(PictureBox *picture)
{
    picture->setClickable(true);
    // The keyboard reaches the link through its picture, which says the link.
    picture->setAccessibleName(text());
    connect(picture, &PictureBox::pressed, this, [this] { setPressedLook(true); });
    connect(picture, &PictureBox::released, this, [this] { setPressedLook(false); });
    connect(picture, &PictureBox::clicked, this, &LinkLabel::click);
}

bool LinkLabel::isPressedLook() const
{
    // Whether the label is shown pressed is read back from its text colour; no separate flag is
    // stored.
    return palette().color(QPalette::WindowText) == Look::LinkPressed;
}

void LinkLabel::setPressedLook(bool pressed)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, pressed ? Look::LinkPressed : Look::LinkBlue);
    setPalette(p);
}

void LinkLabel::click()
{
    setPressedLook(false);
    emit activated();
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setPressedLook(true);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setPressedLook(false);
    // A release outside the label only restores the colour, so dragging off the label cancels the
    // click.
    if (rect().contains(event->position().toPoint()))
        click();
}
