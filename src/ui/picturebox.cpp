#include "ui/picturebox.h"

#include "ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    Accessibility::install();
}

QImage PictureBox::svgImage(const QString &resource, const QSize &size, qreal scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter p(&image);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&p);
    }
    return image;
}

QImage PictureBox::image() const
{
    if (!m_svg.isEmpty()) {
        m_image = svgImage(m_svg, size(), 2.0);
        m_svg.clear();
    }
    return m_image;
}

void PictureBox::setImage(const QImage &image)
{
    m_svg.clear();
    m_image = image;
    update();
}

void PictureBox::setSvg(const QString &resource)
{
    m_svg = resource;
    m_image = QImage();
    update();
}

void PictureBox::setClickable(bool clickable)
{
    // A command picture is reached with Tab as a button is, and started by
    // Enter or Space; a click leaves the focus where it was, as a toolbar's.
    m_clickable = clickable;
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    const QImage picture = image();
    if (picture.isNull())
        return;
    QPainter p(this);
    // At least a pixel each way: a long thin picture stays a visible line.
    const QSizeF fitted =
        QSizeF(picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio).expandedTo(QSizeF(1, 1));
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    // A picture made for the screen's pixels (a drawn one) is copied as it
    // is; smoothing would only cost the time of resampling it.
    if ((fitted * devicePixelRatioF()).toSize() != picture.size())
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
}

namespace {

// The focus mark of a command picture: a ring just outside the picture, on
// the window's background, so that a small icon stays whole. Its dark outer
// line reads on light and blue backgrounds; its white inner line keeps it
// apart from a picture's own dark edge.
class FocusRing : public QWidget
{
public:
    static constexpr int Width = 2; // each of the two lines

    explicit FocusRing(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void surround(const QWidget *picture)
    {
        setGeometry(picture->geometry().adjusted(-2 * Width, -2 * Width, 2 * Width, 2 * Width));
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect all = rect();
        const QRect inner = all.adjusted(Width, Width, -Width, -Width);
        const QRect hole = inner.adjusted(Width, Width, -Width, -Width);
        QRegion dark = QRegion(all).subtracted(inner);
        QRegion light = QRegion(inner).subtracted(hole);
        p.setClipRegion(light);
        p.fillRect(all, Qt::white);
        p.setClipRegion(dark);
        p.fillRect(all, PictureBox::FocusDark);
    }
};

} // namespace

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_clickable && isEnabled() && !event->isAutoRepeat()
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!parentWidget())
        return;
    if (!m_focusRing)
        m_focusRing = new FocusRing(parentWidget());
    static_cast<FocusRing *>(m_focusRing.data())->surround(this);
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_focusRing)
        m_focusRing->hide();
}

void PictureBox::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_focusRing)
        m_focusRing->hide();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (!m_clickable || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    emit pressed();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_clickable || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    emit released();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
