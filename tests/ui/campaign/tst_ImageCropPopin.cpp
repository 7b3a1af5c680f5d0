// The crop view and its popin: a selection drawn with the pointer cuts the image at
// its own resolution; apply hands the cut over once, cancel hands nothing, and a
// selection under one point is the whole image.
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "ui/campaign/crop/CropPopinController.h"
#include "ui/campaign/crop/ImageVisualizer.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

using namespace PopinTest;

namespace {

// An 800 × 600 picture whose every pixel differs from its neighbours' enough to tell a
// shifted cut from the right one.
QImage picture()
{
    QImage image(800, 600, QImage::Format_RGB32);
    // Red and green repeat after 256 pixels, so blue marks the block: (300, 200) gives 44, 200, 60
    // while (44, 200) gives 44, 200, 0. The largest blue is 3 * 60 + 2 * 20 = 220, which stays
    // within a byte.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 60 + (y / 256) * 20));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawEllipse(QRect(250, 150, 300, 300));
    return image;
}

// A move carries no button of its own, just the ones held down; a release names the left button
// but no longer lists it as held. sendEvent delivers at once, so the event can live on the stack.
void send(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Draws a selection between two points given with the origin at the lower left.
void drawSelection(ImageVisualizer* view, const QPointF& from, const QPointF& to)
{
    // Widget events count y from the top: in a view 400 high, (150, 100) is sent as (150, 300).
    // The height is read here, so the view must already have its final size.
    const auto topLeft = [view](const QPointF& p) { return QPointF(p.x(), view->height() - p.y()); };
    send(view, QEvent::MouseButtonPress, topLeft(from), Qt::LeftButton);
    send(view, QEvent::MouseMove, topLeft((from + to) / 2), Qt::LeftButton);
    send(view, QEvent::MouseMove, topLeft(to), Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, topLeft(to), Qt::NoButton);
}

} // namespace

class TestImageCropPopin : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Registers the window's content for the popins displayed by the tests, so the window must
        // exist first and outlive the registration.
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
    }
    void cleanup()
    {
        m_registration.reset();
        m_window.reset();
    }

    void aDrawnSelectionCutsTheImageAtItsOwnResolution()
    {
        ImageVisualizer view;
        view.resize(500, 400);
        view.setCurrentImage(picture());
        std::vector<bool> told;
        view.setSelectionListener([&](bool usable) { told.push_back(usable); });
        // At 0.5 the picture takes 400 × 300 points of the 500 × 400 view, which leaves a margin
        // of 50 on each side. The selection at (150, 100) therefore starts at image pixel ((150 -
        // 50) / 0.5, (100 - 50) / 0.5) = (200, 100), and its 100 × 50 points become 200 × 100
        // pixels.
        view.resizeWithRatio(0.5);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        drawSelection(&view, QPointF(150, 100), QPointF(250, 150));
        QCOMPARE(view.selection().selection(), QRectF(150, 100, 100, 50));
        // Only the last call counts; the listener may have been told otherwise while the selection
        // was still being drawn.
        QVERIFY(!told.empty() && told.back());

        const QImage cropped = view.croppedImage();
        QCOMPARE(cropped.size(), QSize(200, 100));
        // (200, 100) from the lower left of a 600-high image is row 400 from the top.
        QCOMPARE(cropped.convertToFormat(QImage::Format_RGB32), picture().copy(200, 400, 200, 100));
    }

    void applyHandsTheCutOverOnceAndCancelNothing()
    {
        int calls = 0;
        QImage received;
        auto popin = CropPopinController::withImage(picture(), [&](const QImage& image) {
            ++calls;
            received = image;
        });
        PopinManager::instance().display(popin);
        QTRY_VERIFY(popin->isDisplayed());
        ImageVisualizer* view = popin->vizualiser();
        QVERIFY(view->ratio() > 0);
        // The rectangle has its origin at the lower left like the selection, so topLeft(), its
        // smallest x and y, is the lower left corner of the picture on screen. Offsets from it
        // stay on the image wherever the popin places it.
        const QRectF image = view->selection().imageRect();
        drawSelection(view, image.topLeft() + QPointF(80, 60), image.topLeft() + QPointF(280, 220));
        QTest::qWait(50);
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("crop_popin")).isEmpty());
        // The drag spans 280 - 80 = 200 by 220 - 60 = 160 points; dividing by the ratio turns
        // points into image pixels, for example 400 × 320 at a ratio of 0.5. The casts drop any
        // fraction.
        const QSize expected(int(200 / view->ratio()), int(160 / view->ratio()));
        click(popin->applyButton());
        QCOMPARE(calls, 1);
        QCOMPARE(received.size(), expected);
        QTRY_VERIFY(!popin->isDisplayed());

        int cancelled = 0;
        auto second = CropPopinController::withImage(picture(), [&](const QImage&) { ++cancelled; });
        PopinManager::instance().display(second);
        QTRY_VERIFY(second->isDisplayed());
        // A real selection is drawn before cancelling, so the zero count can't come from having
        // nothing to cut.
        drawSelection(second->vizualiser(), second->vizualiser()->selection().imageRect().center(),
                      second->vizualiser()->selection().imageRect().center() + QPointF(50, 50));
        click(second->cancelButton());
        QTRY_VERIFY(!second->isDisplayed());
        // Read after the popin has gone, so a call made while it closes would be counted too.
        QCOMPARE(cancelled, 0);
    }

    void aSelectionUnderOnePointIsTheWholeImage()
    {
        QImage received;
        auto popin = CropPopinController::withImage(picture(), [&](const QImage& image) { received = image; });
        PopinManager::instance().display(popin);
        QTRY_VERIFY(popin->isDisplayed());
        ImageVisualizer* view = popin->vizualiser();
        const QPointF at = view->selection().imageRect().center();
        // Half a point each way is still recorded as a selection, as rectExists shows, but apply
        // answers with the full 800 × 600 picture.
        drawSelection(view, at, at + QPointF(0.5, 0.5));
        QVERIFY(view->rectExists());
        click(popin->applyButton());
        QCOMPARE(received.size(), QSize(800, 600));
    }

    void anEmptyImageOpensWithoutDividingByZero()
    {
        int calls = 0;
        // Starts as a 1 × 1 image, so isNull() at the end can be true only if the callback
        // replaced it with an empty one.
        QImage received(1, 1, QImage::Format_RGB32);
        auto popin = CropPopinController::withImage(QImage(), [&](const QImage& image) {
            ++calls;
            received = image;
        });
        PopinManager::instance().display(popin);
        QTRY_VERIFY(popin->isDisplayed());
        // With no image size to divide by, the ratio falls back to 1, and drawing and applying
        // still go through with one call.
        QCOMPARE(popin->vizualiser()->ratio(), 1.0);
        drawSelection(popin->vizualiser(), QPointF(100, 100), QPointF(200, 200));
        click(popin->applyButton());
        QCOMPARE(calls, 1);
        QVERIFY(received.isNull());
    }

private:
    // Members are destroyed in reverse order, so the registration goes before the window here as
    // well, the same order as in cleanup.
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
};

QTEST_MAIN(TestImageCropPopin)
#include "tst_ImageCropPopin.moc"
