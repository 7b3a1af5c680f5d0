// The home screen's own views: the pictures that follow the window, the shortcut tiles
// with their hover and pressed looks, the two halves of the switch and the scroll view
// that ignores the wheel.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/home/HomeLayout.h"
#include "ui/home/HomeViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

// Each widget is built directly, without a controller, account or navigator, and then asked for
// its geometry, its state or its rendered pixels. Tests with a partner ending in _data run once
// per row of that partner. Mouse and wheel input is sent straight to the widget, so the real
// pointer plays no part. Widgets made with new have a parent on the stack or are handed to one,
// and go with it.
class tst_HomeButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void picturesFollowTheirSuperview_data()
    {
        QTest::addColumn<QSizeF>("superview");
        QTest::addColumn<QSizeF>("picture");
        QTest::newRow("35 %") << QSizeF(500, 300) << QSizeF(175, 105);
        // Each side is bounded by itself, so the proportions may change: 35 % of 1000 is 350, cut
        // to 200, and 35 % of 100 is 35, raised to 84.
        QTest::newRow("at most 200, at least 84") << QSizeF(1000, 100) << QSizeF(200, 84);
        QTest::newRow("tiny") << QSizeF(10, 10) << QSizeF(84, 84);
    }
    void picturesFollowTheirSuperview()
    {
        QFETCH(QSizeF, superview);
        QFETCH(QSizeF, picture);
        QCOMPARE(HomeLayout::imageSize(superview), picture);
        // The view asks its tile's area.
        QWidget area;
        area.resize(superview.toSize());
        // The tile is never resized, so in the first row 175 × 105 can only come from the area,
        // the tile's parent, and not from the tile.
        auto* tile = new QWidget(&area);
        auto* image = new HomeImageView(0, tile);
        QCOMPARE(image->intrinsicContentSize(), picture);
    }
    void aPictureWithoutSuperviewIs84Square() { QCOMPARE(HomeImageView(2).intrinsicContentSize(), QSizeF(84, 84)); }

    // Without a picture beside it, the title sits 25 points above the bottom.
    void theTitleSitsUnderThePicture()
    {
        QWidget tile;
        auto* button = new OverallBigButt(&tile);
        button->resize(200, 150);
        // 150 - 16 - 25 gives 109. Both sides are cast to float so that QCOMPARE gets one type and
        // compares with a tolerance.
        QCOMPARE(float(button->titleY(16)), float(150.0 - 16 - 25));
        auto* image = new HomeImageView(1, &tile);
        image->setGeometry(60, 10, 80, 80);
        // The picture ends at 10 + 80 = 90. Halfway from there to the bottom at 150 is 120, less
        // 16 is 104, times 0.85 is 88.4. The picture was added after the button, so the button
        // must notice a later sibling.
        QCOMPARE(float(button->titleY(16)), float(((90.0 + 150.0) * 0.5 - 16) * 0.85));
    }

    void theMouseOverATileWhitensItsTitleUntilPressed()
    {
        QWidget area;
        area.resize(220, 160);
        auto* layout = new QHBoxLayout(&area);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tile = new QWidget(&area);
        layout->addWidget(tile);
        auto* button = new OverallBigButt(tile);
        button->setText(Strings::text(QStringLiteral("UcBreadCrumb_Campaign")));
        auto* image = new HomeImageView(2, tile);
        area.show();
        // Button and picture are not in the layout. They are placed by hand once show() has let
        // the layout size the tile.
        button->setGeometry(tile->rect());
        image->setGeometry((tile->width() - 77) / 2, 14, 77, 77);
        const QImage plain = button->grab().toImage();

        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(button, &enter);
        QVERIFY(button->isMouseInside());
        QVERIFY(button->grab().toImage() != plain);
        grabScreen(&area, QStringLiteral("home_big_button_hover"));

        QTest::mousePress(button, Qt::LeftButton);
        // The press alone ends the hover state, although no leave event has been sent yet.
        QVERIFY(!button->isMouseInside());
        // Pressed: the darker fill with the orange band along the bottom.
        const QImage pressed = button->grab().toImage();
        QCOMPARE(QColor(pressed.pixel(button->width() / 2, button->height() - 2)), ColorSystem::orangeCorpColor());
        QTest::mouseRelease(button, Qt::LeftButton);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QVERIFY(!button->isMouseInside());
    }

    void aSwitchHalfPlacesItsPicture_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<float>("margin");
        QTest::addColumn<double>("x");
        // A margin of 0 selects the half's own default, 4 on the left and the centre on the right,
        // (28 - 14) / 2 = 7. A margin of 6 becomes x itself on both halves.
        QTest::newRow("left, no margin") << true << 0.0f << 4.0;
        QTest::newRow("left, margin 6") << true << 6.0f << 6.0;
        QTest::newRow("right, margin 6") << false << 6.0f << 6.0;
        QTest::newRow("right, centred") << false << 0.0f << 7.0;
    }
    void aSwitchHalfPlacesItsPicture()
    {
        QFETCH(bool, left);
        QFETCH(float, margin);
        QFETCH(double, x);
        HomeSwitchButton half(left);
        half.resize(28, 20);
        half.setImageHorizontalMargin(margin);
        half.setImageVerticalMargin(2);
        const QPointF origin = half.imageOrigin(QSizeF(14, 10));
        QCOMPARE(origin.x(), x);
        // The same in every row: the centre, (20 - 10) / 2 = 5, less the vertical margin of 2.
        QCOMPARE(origin.y(), 3.0);
    }

    void theScrollViewIgnoresTheWheel()
    {
        HomeScrollView scroll;
        auto* content = new QWidget;
        // Far taller than the 200 point view, so there is something to scroll and a value of 0
        // really means the wheel was ignored.
        content->resize(200, 2000);
        scroll.setWidget(content);
        scroll.resize(200, 200);
        scroll.show();
        QWheelEvent wheel(QPointF(50, 50), scroll.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A scroll area receives its wheel events through the viewport, so the event goes there
        // and not to the scroll view itself.
        QCoreApplication::sendEvent(scroll.viewport(), &wheel);
        QCOMPARE(scroll.verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(tst_HomeButtons)
#include "tst_HomeButtons.moc"
