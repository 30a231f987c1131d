#include "ui/shaperect.h"

#include <QLinearGradient>
#include <QPainter>

ShapeRect::ShapeRect(QWidget *parent)
    : QWidget(parent)
{
}

void ShapeRect::setFill(const QColor &top, const QColor &bottom)
{
    m_fillTop = top;
    m_fillBottom = bottom;
    update();
}

void ShapeRect::setBorder(const QColor &start, const QColor &end)
{
    m_borderStart = start;
    m_borderEnd = end;
    update();
}

void ShapeRect::setHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    update();
}

namespace {

// A gradient between two colours, or the colour alone when they are the
// same: a gradient costs far more to draw, most of all down a narrow strip.
QBrush fading(const QColor &start, const QColor &end, const QPointF &from, const QPointF &to)
{
    if (start == end)
        return start;
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

} // namespace

void ShapeRect::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(QRect(1, 1, w - 2, h - 2),
               fading(m_fillTop, m_fillBottom, {0, 0}, m_horizontal ? QPointF(w, 0) : QPointF(0, h)));
    // The border as four strips a pixel wide: the pixels a stroked outline
    // gives, without drawing the outline's path.
    const QBrush border = fading(m_borderStart, m_borderEnd, {0, 0}, QPointF(w, h));
    p.fillRect(QRect(0, 0, w, 1), border);
    p.fillRect(QRect(0, h - 1, w, 1), border);
    p.fillRect(QRect(0, 1, 1, h - 2), border);
    p.fillRect(QRect(w - 1, 1, 1, h - 2), border);
}
