// The ring chart and the percentage boxes of the statistics screens, checked on their
// pictures: which colour lies at which angle of the ring, how far a bar is filled.
#include "ScreenGrab.h"

#include "graphics/ColorSystem.h"
#include "ui/reports/DonutChartView.h"
#include "ui/reports/StatisticsBarViews.h"

#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Each channel may differ by up to 9, which leaves room for smoothing and rounding in the drawing.
// A grey of 147 matches 156 but not 157.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 10 && std::abs(a.green() - b.green()) < 10 &&
           std::abs(a.blue() - b.blue()) < 10;
}

// The colour in the middle of the ring at an angle (degrees, counter-clockwise from the
// right, the top at 90), on the picture of the donut's parent.
QColor ringColourAt(const DonutChartView& donut, const QImage& picture, double degrees)
{
    // Halfway between the two radii, as far as possible from both edges of the ring. For a 140
    // square it is (50 + 28) / 2 = 39.
    const double radius = (donut.pieRad() + donut.pieInnerRad()) / 2;
    const double radians = degrees * M_PI / 180;
    // QRectF gives the true centre, 80 for a side running from 10 to 150, where the integer QRect
    // would give 79.
    const QPointF centre = QRectF(donut.geometry()).center();
    // The sine is subtracted because y grows downwards in a picture: with the centre at (80, 80)
    // and radius 39, 90 degrees reads the pixel (80, 41).
    return picture.pixelColor(QPoint(int(std::lround(centre.x() + radius * std::cos(radians))),
                                     int(std::lround(centre.y() - radius * std::sin(radians)))));
}

} // namespace

class tst_DonutChartAndPercentageBars : public QObject
{
    Q_OBJECT

private slots:
    void theRingsRadiiFollowItsSmallerSide_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("outer");
        QTest::addColumn<float>("inner");
        // The outer radius is the side divided by 2.8 and the inner one the side divided by 5: 140
        // gives 50 and 28.
        QTest::newRow("140 square") << QSize(140, 140) << 50.0f << 28.0f;
        // The smaller side, 100, decides: about 35.7 outside and 20 inside, whatever the height.
        QTest::newRow("100 by 200") << QSize(100, 200) << float(100 / 2.8) << 20.0f;
    }
    void theRingsRadiiFollowItsSmallerSide()
    {
        QFETCH(QSize, size);
        QFETCH(float, outer);
        QFETCH(float, inner);
        DonutChartView donut;
        donut.resize(size);
        QCOMPARE(donut.pieRad(), outer);
        QCOMPARE(donut.pieInnerRad(), inner);
    }

    void slicesRunClockwiseFromTheLeft_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<int>>("colours"); // how many of blue, light blue are given
        QTest::addColumn<QList<double>>("angles");
        QTest::addColumn<QList<int>>("slices"); // the slice expected at each angle; -1 none
        // A third from the left over the top (180° to 60°), the rest after it.
        QTest::newRow("33 and 67") << QList<double>{33, 67} << QList<int>{0, 1}
                                   << QList<double>{170, 120, 90, 70, 50, 0, 270, 190}
                                   << QList<int>{0, 0, 0, 0, 1, 1, 1, 1};
        // The zero value gets no angle at all, and the probe at 180 looks at the very place where
        // the ring starts and closes.
        QTest::newRow("100 and 0: one full ring")
            << QList<double>{100, 0} << QList<int>{0, 1} << QList<double>{0, 90, 180, 270} << QList<int>{0, 0, 0, 0};
        // The slices run from 180 to 0, from 360 to 270 and from 270 to 180, so 100, 350 and 225
        // each fall inside a different one.
        QTest::newRow("three values, two colours: the third is grey")
            << QList<double>{50, 25, 25} << QList<int>{0, 1} << QList<double>{100, 350, 225} << QList<int>{0, 1, 2};
        // Values that add up to zero give no slice, and the background must show where the ring
        // would be.
        QTest::newRow("nothing to share")
            << QList<double>{0, 0} << QList<int>{0, 1} << QList<double>{90} << QList<int>{-1};
    }
    void slicesRunClockwiseFromTheLeft()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<int>, colours);
        QFETCH(QList<double>, angles);
        QFETCH(QList<int>, slices);
        // The numbers in the colours column are indexes into this list, so {0, 1} gives blue, then
        // light blue.
        const QList<QColor> palette{ColorSystem::blueStatColor(), ColorSystem::lightBlueStatColor()};
        QList<QColor> given;
        for (int colour : colours)
            given.append(palette.at(colour));

        // A plain white host gives the hole and the empty ring a known colour to be compared with.
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette background = host.palette();
        background.setColor(QPalette::Window, Qt::white);
        host.setPalette(background);
        host.resize(160, 160);
        auto* donut = new DonutChartView(&host);
        // This square puts the centre of the ring at (80, 80) in the host, the point read below
        // for the hole.
        donut->setGeometry(10, 10, 140, 140);
        donut->setValues(values);
        donut->setColors(given);
        donut->show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage picture = host.grab().toImage();
        for (int i = 0; i < angles.size(); ++i) {
            const int slice = slices.at(i);
            // The same angle is checked twice, in the slice the view reports and in the pixel it
            // painted, so the two cannot drift apart.
            QCOMPARE(donut->sliceAtAngle(angles.at(i)), slice);
            // -1 is no slice to ask a fill for, so the white of the host is expected instead.
            const QColor expected = slice < 0 ? QColor(Qt::white) : donut->fillOf(slice);
            const QColor found = ringColourAt(*donut, picture, angles.at(i));
            QVERIFY2(
                near(found, expected),
                qPrintable(
                    QStringLiteral("at %1°: %2, expected %3").arg(angles.at(i)).arg(found.name(), expected.name())));
        }
        // Only the row with three values has a slice 2. It has no given colour, so this pins the
        // exact grey that the picture check compared within a tolerance.
        if (slices.contains(2))
            QCOMPARE(donut->fillOf(2), QColor(147, 147, 147));
        // The hole is not painted.
        QVERIFY(near(picture.pixelColor(80, 80), Qt::white));
        if (QTest::currentDataTag() == QByteArrayLiteral("33 and 67"))
            QVERIFY(!grabScreen(&host, QStringLiteral("donut_33_67")).isEmpty());
    }

    void barsFillTheirShareOfTheWidth()
    {
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette background = host.palette();
        background.setColor(QPalette::Window, Qt::white);
        host.setPalette(background);
        auto* layout = new QVBoxLayout(&host);
        QList<StatisticsBarPercentageView*> bars;
        // Empty, half and full: on a bar 200 wide these fill 0, 100 and 200 pixels, the widths
        // listed in the table further down.
        for (double share : {0.0, 50.0, 100.0}) {
            auto* row = new QHBoxLayout;
            auto* cell = new StatisticsBarPercentageCellView(&host);
            cell->setFixedSize(12, 28);
            auto* bar = new StatisticsBarPercentageView(&host);
            bar->setFixedSize(200, 28);
            bar->setPercentage(share);
            row->addWidget(cell);
            row->addWidget(bar);
            layout->addLayout(row);
            bars.append(bar);
        }
        host.resize(260, 130);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QColor blue = ColorSystem::blueStatColor();
        const QList<std::pair<int, int>> filled{{0, 0}, {1, 100}, {2, 200}};
        for (const auto& [index, width] : filled) {
            // Grabbing just the bar's rectangle makes x = 0 its left edge, so x compares directly
            // with the filled width.
            const QImage picture = host.grab(bars.at(index)->geometry()).toImage();
            const int middle = picture.height() / 2;
            // Inside the border: filled up to the share, the gradient after it.
            for (int x = 6; x < 194; x += 4) {
                // Two pixels on each side of the edge are left unjudged, as the edge may be
                // smoothed. For a width of 100, x = 94 must be blue, 106 must not be, and 98 and
                // 102 are skipped. A width of 0 makes each x an outside one, and 200 makes each an
                // inside one.
                const bool inside = x < width - 2;
                const bool outside = x > width + 2;
                if (inside)
                    QVERIFY2(near(picture.pixelColor(x, middle), blue), qPrintable(QString::number(x)));
                if (outside)
                    QVERIFY2(!near(picture.pixelColor(x, middle), blue), qPrintable(QString::number(x)));
            }
        }
        // The box's border and the cell's line are the grey 190.
        const QImage box = host.grab(bars.first()->geometry()).toImage();
        // The first bar is the empty one, so its top row shows the border and its middle row the
        // unfilled gradient, with no blue in the way.
        QVERIFY(near(box.pixelColor(100, 0), QColor(190, 190, 190)));
        QVERIFY(near(box.pixelColor(100, 14), QColor(236, 236, 241)));
        QVERIFY(!grabScreen(&host, QStringLiteral("percentage_bars")).isEmpty());
    }
};

QTEST_MAIN(tst_DonutChartAndPercentageBars)
#include "tst_DonutChartAndPercentageBars.moc"
