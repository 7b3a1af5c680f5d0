#include "ui/kit/LockScreenView.h"
#include "ui/kit/ProgressBarContentView.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelProgressView.h"

#include "ScreenGrab.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace {

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Records every mouse event that reaches it.
class MouseRecorder : public QWidget
{
public:
    using QWidget::QWidget;
    int events = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++events; }
    void mouseReleaseEvent(QMouseEvent*) override { ++events; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++events; }
    void mouseMoveEvent(QMouseEvent*) override { ++events; }
    void wheelEvent(QWheelEvent*) override { ++events; }
};

bool isGreyTrack(const QColor& c)
{
    return c == QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
}

} // namespace

class TestBusyViews : public QObject
{
    Q_OBJECT

private slots:
    void overlaySpinnerCentredAndFollowingTheScreen();
    void hidingANeverShownOverlayMakesAStoppedSpinner();
    void overlayBlocksTheMouseBeneathIt();
    void progressFraction_data();
    void progressFraction();
    void progressDrawsTheFilledShare();
    void stripesPhaseWrapsPastTheImage();
    void oneTimerAtATime();
    void animationStartedFromAnotherThreadTicksOnTheGuiThread();
    void contentViewGradient();
    void grabBusyViews();
};

void TestBusyViews::overlaySpinnerCentredAndFollowingTheScreen()
{
    QWidget screen;
    screen.resize(800, 600);
    auto* lock = new LockScreenView(screen.rect(), &screen);
    QVERIFY(!lock->spinner());
    lock->setVisible(true);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(lock->spinner());
    QCOMPARE(lock->spinner()->geometry(), QRect(380, 280, 40, 40));
    QVERIFY(lock->spinner()->isAnimating());

    screen.resize(1000, 700);
    QTRY_COMPARE(lock->size(), QSize(1000, 700));
    QCOMPARE(lock->spinner()->geometry(), QRect(480, 330, 40, 40));

    lock->setVisible(false);
    QVERIFY(!lock->spinner()->isAnimating());
    lock->show();
    QVERIFY(lock->spinner()->isAnimating());
}

void TestBusyViews::hidingANeverShownOverlayMakesAStoppedSpinner()
{
    QWidget screen;
    screen.resize(300, 200);
    LockScreenView lock(screen.rect(), &screen);
    lock.setHidden(true);
    QVERIFY(lock.spinner());
    QVERIFY(!lock.spinner()->isAnimating());
    QCOMPARE(lock.spinner()->geometry(), QRect(130, 80, 40, 40));
}

void TestBusyViews::overlayBlocksTheMouseBeneathIt()
{
    MouseRecorder screen;
    screen.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("Import"), &screen);
    button->setGeometry(20, 20, 120, 30);
    auto* list = new MouseRecorder(&screen);
    list->setGeometry(20, 80, 300, 200);
    auto* lock = new LockScreenView(screen.rect(), &screen);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QSignalSpy clicks(button, &QPushButton::clicked);

    const QPoint onButton(60, 35);
    const QPoint onList(100, 150);
    // Through the window, so that Qt routes each event to the widget under the point.
    QWindow* window = screen.windowHandle();
    // Shown: clicks, double clicks, drags, right clicks and the wheel reach nothing.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onButton);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, onButton);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, onList);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, onList);
    QTest::mouseMove(window, onList + QPoint(30, 20));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, onList + QPoint(30, 20));
    // The wheel goes to the widget under the pointer, and up its parents when refused.
    QWidget* underPointer = screen.childAt(onList);
    QCOMPARE(underPointer, lock);
    QWheelEvent wheel(QPointF(onList), QPointF(screen.mapToGlobal(onList)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(underPointer, &wheel);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(list->events, 0);
    QCOMPARE(screen.events, 0); // nor does anything bubble up to the screen

    // Hidden: the same click goes through.
    lock->hide();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onButton);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onList);
    QVERIFY(list->events > 0);
}

void TestBusyViews::progressFraction_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("unstated");
    QTest::addColumn<double>("fraction");
    QTest::newRow("half") << 0.0 << 100.0 << 50.0 << false << 0.5;
    QTest::newRow("empty") << 0.0 << 100.0 << 0.0 << false << 0.0;
    QTest::newRow("full") << 0.0 << 100.0 << 100.0 << false << 1.0;
    QTest::newRow("unstated, empty") << 0.0 << 100.0 << 0.0 << true << 1.0;
    QTest::newRow("unstated, half") << 0.0 << 100.0 << 50.0 << true << 1.0;
    // The share of the range covered, not the value over the range's length.
    QTest::newRow("range from 50, halfway") << 50.0 << 150.0 << 100.0 << false << 0.5;
    QTest::newRow("range from 50, at start") << 50.0 << 150.0 << 50.0 << false << 0.0;
    QTest::newRow("past the maximum") << 0.0 << 10.0 << 12.0 << false << 1.0;
    QTest::newRow("empty range") << 5.0 << 5.0 << 5.0 << false << 0.0;
}

void TestBusyViews::progressFraction()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(bool, unstated);
    QFETCH(double, fraction);
    TarvonelProgressView bar;
    bar.setMinValue(minimum);
    bar.setMaxValue(maximum);
    bar.setDoubleValue(value);
    bar.setUnstated(unstated);
    QCOMPARE(bar.filledFraction(), fraction);
}

void TestBusyViews::progressDrawsTheFilledShare()
{
    TarvonelProgressView bar;
    bar.resize(200, 12);
    bar.setDoubleValue(50);
    QImage image = render(bar);
    QVERIFY(!isGreyTrack(image.pixelColor(50, 6)));
    QVERIFY(isGreyTrack(image.pixelColor(150, 6)));

    bar.setDoubleValue(0);
    image = render(bar);
    QVERIFY(isGreyTrack(image.pixelColor(50, 6)));

    bar.setUnstated(true);
    image = render(bar);
    QVERIFY(!isGreyTrack(image.pixelColor(150, 6)));
    QVERIFY(!isGreyTrack(image.pixelColor(195, 6)));
}

void TestBusyViews::stripesPhaseWrapsPastTheImage()
{
    // The stripes image is 20 points wide: 1, 2, …, 21, then back to 0.
    TarvonelProgressView bar;
    bar.resize(100, 10);
    QList<double> phases;
    for (int i = 0; i < 23; ++i) {
        render(bar);
        phases.append(bar.progressOffset());
    }
    QList<double> expected;
    for (int i = 1; i <= 21; ++i)
        expected.append(i);
    expected << 0 << 1;
    QCOMPARE(phases, expected);

    // Starting the animation starts the phase again.
    bar.startAnimation();
    QCOMPARE(bar.progressOffset(), 0.0);
    bar.stopAnimation();
}

void TestBusyViews::oneTimerAtATime()
{
    TarvonelProgressView bar;
    bar.stopAnimation(); // nothing running: nothing happens
    QVERIFY(!bar.isAnimating());
    bar.startAnimation();
    bar.startAnimation();
    QVERIFY(bar.isAnimating());
    QCOMPARE(bar.findChildren<QTimer*>().size(), 1);
    QCOMPARE(bar.findChildren<QTimer*>().constFirst()->interval(), 1000 / 30);
    bar.stopAnimation();
    QVERIFY(!bar.isAnimating());
    QCOMPARE(bar.findChildren<QTimer*>().size(), 0);
}

void TestBusyViews::animationStartedFromAnotherThreadTicksOnTheGuiThread()
{
    TarvonelProgressView bar;
    QThread* worker = QThread::create([&bar] { bar.startAnimation(); });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QTRY_VERIFY_WITH_TIMEOUT(bar.isAnimating(), 10000);
    const QList<QTimer*> timers = bar.findChildren<QTimer*>();
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.constFirst()->thread(), QThread::currentThread());
    QVERIFY(timers.constFirst()->isActive());
}

void TestBusyViews::contentViewGradient()
{
    ProgressBarContentView fill;
    fill.resize(100, 20);
    fill.setStartColor(QColor(0, 200, 0));
    fill.setEndColor(QColor(0, 0, 200));
    const QImage image = render(fill);
    const QColor top = image.pixelColor(50, 0);
    const QColor bottom = image.pixelColor(50, 19);
    QVERIFY(top.green() > 180 && top.blue() < 20);
    QVERIFY(bottom.blue() > 180 && bottom.green() < 20);
    QCOMPARE(qAlpha(image.pixel(0, 0)) < 255, true); // rounded corner
}

void TestBusyViews::grabBusyViews()
{
    QWidget screen;
    screen.resize(420, 260);
    screen.setAutoFillBackground(true);
    auto* button = new QPushButton(QStringLiteral("Import contacts"), &screen);
    button->setGeometry(20, 20, 160, 30);
    auto* bar = new TarvonelProgressView(&screen);
    bar->setGeometry(20, 70, 380, 12);
    bar->setDoubleValue(65);
    auto* busy = new TarvonelProgressView(&screen);
    busy->setGeometry(20, 95, 380, 12);
    busy->setUnstated(true);
    auto* fill = new ProgressBarContentView(&screen);
    fill->setGeometry(20, 120, 240, 10);
    fill->setStartColor(QColor(140, 210, 90));
    fill->setEndColor(QColor(60, 150, 40));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(!grabScreen(&screen, QStringLiteral("kit_progress_views")).isEmpty());

    auto* lock = new LockScreenView(screen.rect(), &screen);
    lock->show();
    QVERIFY(!grabScreen(&screen, QStringLiteral("kit_busy_overlay")).isEmpty());
}

QTEST_MAIN(TestBusyViews)
#include "tst_BusyViews.moc"
