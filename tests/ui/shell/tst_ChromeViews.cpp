// The main window's own title bar, the bar views and the panel backgrounds.
#include "ui/shell/chrome/ChromeViews.h"
#include "ui/shell/chrome/PanelViews.h"

#include "core/Strings.h"

#include "ScreenGrab.h"

#include <QLabel>
#include <QTest>

namespace {

// Paints the widget into an off-screen image of its own size. The transparent fill is needed twice
// over: a new QImage holds undefined pixels, and the corner check relies on alpha staying 0
// wherever the widget paints nothing.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Reduces a pixel to one brightness from 0 to 255 with Qt's weighted average, which ignores alpha.
// The point must lie inside the image, and y counts down from the top, so row 0 is the upper edge.
int greyAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

} // namespace

class tst_ChromeViews : public QObject
{
    Q_OBJECT

private slots:
    void theTitleBarIsDarkBelowAndCentresItsLogo()
    {
        auto* content = new QWidget; // the frame takes it
        // Without auto-fill a plain child widget would not paint its palette colour. The content
        // is near white (245), far from the bar's 75 to 90, so a bar even one row too short would
        // fail the check at Height - 1.
        content->setAutoFillBackground(true);
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, QColor(245, 245, 245));
        content->setPalette(palette);
        auto* heading = new QLabel(QStringLiteral("Main window content"), content);
        heading->move(20, 20);
        TarvonelThemeFrame frame(content);
        frame.resize(800, 300);
        frame.show();
        const QImage image = render(frame);
        // Light (90) at the top, dark (75) at the bottom of the bar.
        QVERIFY(std::abs(greyAt(image, 5, 1) - 90) <= 2);
        QVERIFY(std::abs(greyAt(image, 5, TarvonelTitlebarView::Height - 1) - 75) <= 2);
        QVERIFY(greyAt(image, 5, 1) > greyAt(image, 5, TarvonelTitlebarView::Height - 2));
        // The top corners are rounded: the very corner pixel is not fully painted.
        QVERIFY(qAlpha(image.pixel(0, 0)) < 255);
        // The bar's last row is opaque right up to the left edge, so the rounding must not reach
        // down this far.
        QCOMPARE(qAlpha(image.pixel(0, TarvonelTitlebarView::Height - 1)), 255);
        QLabel* logo = frame.titlebar()->logoView();
        // Half of the 800 wide frame is 400. QRect::center() works in whole pixels, so an odd
        // leftover may shift the result by one.
        QVERIFY(std::abs(logo->geometry().center().x() - 400) <= 1);
        frame.resize(1000, 300);
        QVERIFY(std::abs(logo->geometry().center().x() - 500) <= 1);
        grabScreen(&frame, QStringLiteral("chrome_main_window_titlebar"));
    }

    void barsAndPanelsDrawTheirGradients()
    {
        TopBarPanel top;
        top.resize(100, 40);
        const QImage topImage = render(top);
        QVERIFY(std::abs(greyAt(topImage, 50, 0) - 207) <= 3);
        QVERIFY(std::abs(greyAt(topImage, 50, 39) - 164) <= 3);

        BottomBar bottom;
        bottom.resize(400, 30);
        // The balance with the language's thousands separator.
        QCOMPARE(bottom.message()->text(),
                 Strings::text(QStringLiteral("UcFooter_BalanceCredit")) + QStringLiteral("8,486"));

        PanelWhiteHeader white;
        // At a height of 200 a y-up rectangle starts at 200 - y - height once flipped: 200 - 2.5 -
        // 197 = 0.5 for the body and 200 - 156 - 43 = 1 for the header.
        white.resize(300, 200);
        // y-up (0.5, 2.5, 299, 197) and (0, 156, 299, 43), in Qt's y-down terms.
        QCOMPARE(white.bodyRect(), QRectF(0.5, 0.5, 299, 197));
        QCOMPARE(white.headerRect(), QRectF(0, 1, 299, 43));

        PanelBlackHeader black;
        black.resize(300, 400);
        // Band y-up 362..400, side lines 253..362, body 2.5..252.5.
        QCOMPARE(black.bandRect(), QRectF(0, 0, 300, 38));
        // The argument true picks the line in the last of the 300 columns. It starts where the
        // band ends, 400 - 362 = 38, and runs 362 - 253 = 109 down to the body.
        QCOMPARE(black.sideLineRect(true), QRectF(299, 38, 1, 109));
        QCOMPARE(black.bodyRect(), QRectF(0.5, 147.5, 299, 250));
        const QImage blackImage = render(black);
        // Both rows lie inside the 38 high band, so this compares the two ends of its gradient and
        // not the band with the body.
        QVERIFY(greyAt(blackImage, 150, 2) > greyAt(blackImage, 150, 36));

        // This part only lays the views out for a picture and checks nothing. The sheet owns the
        // views as their parent, so none is deleted by hand.
        QWidget sheet;
        sheet.resize(700, 430);
        auto* panel = new PanelWhiteHeader(&sheet);
        panel->setGeometry(10, 10, 300, 200);
        auto* dark = new PanelBlackHeader(&sheet);
        dark->setGeometry(330, 10, 300, 400);
        auto* content = new PanelContent(&sheet);
        content->setGeometry(10, 230, 300, 100);
        auto* yellow = new BottomBarYellowView(&sheet);
        yellow->setGeometry(10, 350, 300, 30);
        auto* bar = new BottomBar(&sheet);
        bar->setGeometry(10, 390, 300, 30);
        grabScreen(&sheet, QStringLiteral("chrome_panels"));
    }
};

QTEST_MAIN(tst_ChromeViews)
#include "tst_ChromeViews.moc"
