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
    const auto fillAt = [&](qreal t) {
        return QColor::fromRgbF(fillTop.redF() + t * (fillBottom.redF() - fillTop.redF()),
                                fillTop.greenF() + t * (fillBottom.greenF() - fillTop.greenF()),
                                fillTop.blueF() + t * (fillBottom.blueF() - fillTop.blueF()));
    };
    // A border one pixel wide on every side, fading from its first colour at
    // the top left to its last at the bottom right.
    QVERIFY2(distance(at(0, 0), borderStart) <= 3, qPrintable(at(0, 0).name()));
    QVERIFY2(distance(at(119, 39), borderEnd) <= 3, qPrintable(at(119, 39).name()));
    for (const QPoint &edge : {QPoint(60, 0), QPoint(60, 39), QPoint(0, 20), QPoint(119, 20)}) {
        const QColor seen = at(edge.x(), edge.y());
        QVERIFY2(distance(seen, borderStart) + distance(seen, borderEnd) <= distance(borderStart, borderEnd) + 6,
                 qPrintable(QStringLiteral("(%1, %2) %3").arg(edge.x()).arg(edge.y()).arg(seen.name())));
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
    // A picture drawn for the box is made at the screen's pixels and shown
    // as it was drawn.
    const QSize box(40, 24);
    const QImage drawn = Look::drawnImage(box, [&](QPainter &p) { p.drawImage(QRect(QPoint(), box), checker(box)); });
    QCOMPARE(drawn.size(), box * Look::drawnScale());
    PictureBox exact;
    exact.resize(box);
    exact.setImage(drawn);
    QCOMPARE(exact.grab().toImage().convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));

    // A larger picture, a photo, is scaled down smoothly: the checker turns
    // grey rather than into a coarser checker. So is a photo drawn into a
    // drawn picture.
    PictureBox scaled;
    scaled.resize(box);
    scaled.setImage(checker(box * 2));
    const QImage withPhoto = Look::drawnImage(box, [&](QPainter &p) { p.drawImage(QRect(QPoint(), box), checker(box * 2)); });
    for (const QImage &shown : {scaled.grab().toImage(), withPhoto})
        for (const QPoint &p : {QPoint(5, 5), QPoint(20, 12), QPoint(30, 20)})
            QVERIFY2(distance(shown.pixelColor(p), QColor(128, 128, 128)) <= 40, qPrintable(shown.pixelColor(p).name()));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
