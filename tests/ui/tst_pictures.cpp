#include "ui/look.h"
#include "ui/picturebox.h"
#include "ui/shaperect.h"

#include <QPainter>
#include <QTest>

namespace {

int distance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The colour a gradient from a to b has at t (0 to 1).
QColor between(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + t * (b.redF() - a.redF()), a.greenF() + t * (b.greenF() - a.greenF()),
                            a.blueF() + t * (b.blueF() - a.blueF()));
}

// A pattern of single pixels: resampling it in any way shows.
QImage checker(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void shapeBorderAndFill_data();
    void shapeBorderAndFill();
    void drawnPictureShownPixelForPixel();
};

void TestPictures::shapeBorderAndFill_data()
{
    QTest::addColumn<QColor>("fillTop");
    QTest::addColumn<QColor>("fillBottom");
    QTest::addColumn<QColor>("borderStart");
    QTest::addColumn<QColor>("borderEnd");
    QTest::addColumn<bool>("horizontal");
    const QColor steel = Look::SteelBlue;
    QTest::newRow("solid") << steel << steel << QColor(Qt::white) << QColor(Qt::white) << false;
    QTest::newRow("gradient, solid border") << steel << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::black) << false;
    QTest::newRow("fading border") << QColor(Qt::white) << QColor(Qt::white) << Look::Yellow << QColor(Qt::white) << false;
    QTest::newRow("left to right") << steel << QColor(Qt::white) << steel << QColor(Qt::white) << true;
}

void TestPictures::shapeBorderAndFill()
{
    QFETCH(QColor, fillTop);
    QFETCH(QColor, fillBottom);
    QFETCH(QColor, borderStart);
    QFETCH(QColor, borderEnd);
    QFETCH(bool, horizontal);
    ShapeRect shape;
    shape.resize(120, 40);
    shape.setFill(fillTop, fillBottom);
    shape.setBorder(borderStart, borderEnd);
    shape.setHorizontal(horizontal);
    const QImage shown = shape.grab().toImage();
    QCOMPARE(shown.size(), QSize(120, 40));
    const auto at = [&](int x, int y) { return shown.pixelColor(x, y); };
    const auto fillAt = [&](qreal t) { return between(fillTop, fillBottom, t); };
    // A border one pixel wide on every side, fading from its first colour at
    // the top left to its last at the bottom right: each pixel of it has the
    // colour of its place along that diagonal.
    const auto borderAt = [&](const QPoint &pixel) {
        const qreal t = ((pixel.x() + 0.5) * 120 + (pixel.y() + 0.5) * 40) / (120.0 * 120 + 40 * 40);
        return between(borderStart, borderEnd, t);
    };
    for (const QPoint &edge : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 39), QPoint(119, 39), QPoint(60, 0),
                               QPoint(60, 39), QPoint(0, 20), QPoint(119, 20)}) {
        const QColor seen = at(edge.x(), edge.y());
        const QColor expected = borderAt(edge);
        QVERIFY2(distance(seen, expected) <= 4, qPrintable(QStringLiteral("(%1, %2) %3, not %4")
                                                                .arg(edge.x())
                                                                .arg(edge.y())
                                                                .arg(seen.name(), expected.name())));
    }
    // Inside, the fill: from its first colour to its last, down or across.
    const QPoint first(1, 1);
    const QPoint last = horizontal ? QPoint(118, 20) : QPoint(60, 38);
    QVERIFY2(distance(at(first.x(), first.y()), fillAt(horizontal ? 1.5 / 120 : 1.5 / 40)) <= 3,
             qPrintable(at(first.x(), first.y()).name()));
    QVERIFY2(distance(at(last.x(), last.y()), fillAt(horizontal ? 118.5 / 120 : 38.5 / 40)) <= 3,
             qPrintable(at(last.x(), last.y()).name()));
    QVERIFY2(distance(at(1, 20), fillAt(horizontal ? 1.5 / 120 : 20.5 / 40)) <= 3, qPrintable(at(1, 20).name()));
    QVERIFY2(distance(at(118, 20), fillAt(horizontal ? 118.5 / 120 : 20.5 / 40)) <= 3, qPrintable(at(118, 20).name()));
}

void TestPictures::drawnPictureShownPixelForPixel()
{
    // Also run on a screen of twice the pixel density (QT_SCALE_FACTOR=2).
    const QSize box(40, 24);
    const QSize screenPixels = (QSizeF(box) * qApp->devicePixelRatio()).toSize();
    const auto same = [](QImage a, QImage b) {
        a.setDevicePixelRatio(1);
        b.setDevicePixelRatio(1);
        return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
    };
    // Resampled smoothly, the black and white pixels blend into greys;
    // copied or resampled without smoothing, each stays black or white.
    const auto grey = [](const QImage &shown) {
        // Points spread over the whole picture, whatever its pixels.
        for (const QPointF &at : {QPointF(0.12, 0.2), QPointF(0.5, 0.5), QPointF(0.75, 0.83)}) {
            const QColor seen = shown.pixelColor(int(at.x() * shown.width()), int(at.y() * shown.height()));
            if (distance(seen, QColor(128, 128, 128)) > 100)
                return seen.name();
        }
        return QString();
    };

    // A picture drawn for the box is made at the screen's pixels and shown
    // as it was drawn.
    const QImage drawn = Look::drawnImage(box, [&](QPainter &p) { p.drawImage(QRect(QPoint(), box), checker(box)); });
    QCOMPARE(drawn.size(), screenPixels);
    PictureBox exact;
    exact.resize(box);
    exact.setImage(drawn);
    QVERIFY(same(exact.grab().toImage(), drawn));

    // A photo drawn into a drawn picture is scaled smoothly: the checker
    // turns grey rather than into a coarser checker.
    const QImage withPhoto = Look::drawnImage(box, [&](QPainter &p) { p.drawImage(QRect(QPoint(), box), checker(box * 4)); });
    const QString drawnNotGrey = grey(withPhoto);
    QVERIFY2(drawnNotGrey.isEmpty(), qPrintable(drawnNotGrey));

    // So is a photo shown in a box, unless its pixels are the screen's.
    for (const int times : {1, 2, 4}) {
        const QImage photo = checker(box * times);
        PictureBox shown;
        shown.resize(box);
        shown.setImage(photo);
        const QImage seen = shown.grab().toImage();
        if (photo.size() == screenPixels) {
            QVERIFY2(same(seen, photo), qPrintable(QString::number(times)));
        } else {
            const QString notGrey = grey(seen);
            QVERIFY2(notGrey.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(times).arg(notGrey)));
        }
    }
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
