/*
 * Runs the colour pipette on images built in memory, so no result depends on what the real desktop
 * shows. A snapshot provider is set before the loupe starts, then the tests move and click it in
 * global coordinates. Some tests go through ColorPicker to follow a picked colour to the delegate,
 * hex field and preview; others use ScreenPickerWindow alone to check which pixels it captures.
 */
#include "ScreenGrab.h"
#include "ui/widgets/colour/ColorPicker.h"
#include "ui/widgets/colour/ColorTextfield.h"
#include "ui/widgets/colour/ScreenPickerWindow.h"

#include <QLabel>
#include <QTest>

namespace {

struct PickerRecorder : ColorPickerDelegate
{
    QList<QColor> colours;
    void colorHasBeenSelected(const QColor& color) override { colours.append(color); }
    void noColorHasBeenSelected() override {}
};

ScreenPickerWindow::Snapshot filled(const QColor& colour)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    // With the origin at (0, 0), global points and image pixels coincide: a click at (100, 80)
    // reads pixel (100, 80).
    return {image, QPoint(0, 0)};
}

} // namespace

class tst_ScreenColourPicker : public QObject
{
    Q_OBJECT

private slots:
    void clickReportsTheSnapshotColour();
    void clickBeforeAnyCaptureChangesNothing();
    void reportsTheCentrePixelNotAnAverage();
    void nearTheEdgeTheCaptureReachesPastTheDesktop();
    void noSnapshotLeavesTheLoupeHidden();
    void picture();
};

void tst_ScreenColourPicker::clickReportsTheSnapshotColour()
{
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.setColor(QColor(Qt::white));
    ScreenPickerWindow* loupe = picker.screenPickerWindow();
    loupe->setSnapshotProvider([] { return filled(QColor(0x33, 0x66, 0xCC)); });
    picker.actionPipette();
    QVERIFY(loupe->isRunning());
    QVERIFY(!picker.pipettePreview()->isHidden());
    loupe->moveToPoint(QPoint(100, 80));
    QCOMPARE(loupe->geometry().center(), QPoint(100, 80));
    loupe->clickAtPoint(QPoint(100, 80));
    QVERIFY(!loupe->isRunning());
    QVERIFY(loupe->isHidden());
    QVERIFY(picker.pipettePreview()->isHidden());
    // The delegate was already set when setColor(white) ran, so a count of 1 also shows that a
    // colour set from code is not reported.
    QCOMPARE(recorder.colours.size(), 1);
    QCOMPARE(recorder.colours.last().name(), QStringLiteral("#3366cc"));
    QCOMPARE(picker.field(ColorPicker::HexField)->text(), QStringLiteral("3366CC"));
    // The restore swatch keeps the colour the host handed in.
    picker.askedForOriginal();
    QCOMPARE(picker.currentColor(), QColor(Qt::white));
}

void tst_ScreenColourPicker::clickBeforeAnyCaptureChangesNothing()
{
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.setColor(QColor(10, 20, 30));
    // The pipette was never started, so there is no pixel to read and the click must be dropped.
    picker.screenPickerWindow()->clickAtPoint(QPoint(10, 10));
    QVERIFY(recorder.colours.isEmpty());
    QCOMPARE(picker.currentColor(), QColor(10, 20, 30));
}

void tst_ScreenColourPicker::reportsTheCentrePixelNotAnAverage()
{
    ScreenPickerWindow loupe;
    ScreenPickerWindow::Snapshot snapshot = filled(Qt::black);
    // One bright pixel on black: an average over the 81 captured pixels would give a red of about
    // 3, not 250.
    snapshot.image.setPixelColor(50, 60, QColor(250, 10, 10));
    snapshot.origin = QPoint(-20, 0); // a desktop that starts left of the main screen
    loupe.setSnapshotProvider([snapshot] { return snapshot; });
    QVERIFY(loupe.start());
    QColor reported;
    connect(&loupe, &ScreenPickerWindow::clicked, this, [&](const QPoint&, const QColor& c) { reported = c; });
    // Global x 30 less the origin -20 is image column 50, the bright pixel.
    loupe.moveToPoint(QPoint(30, 60));
    QCOMPARE(loupe.capture().size(), QSize(9, 9));
    loupe.clickAtPoint(QPoint(30, 60));
    QCOMPARE(reported, QColor(250, 10, 10));
}

void tst_ScreenColourPicker::nearTheEdgeTheCaptureReachesPastTheDesktop()
{
    ScreenPickerWindow loupe;
    loupe.setSnapshotProvider([] { return filled(Qt::white); });
    QVERIFY(loupe.start());
    loupe.moveToPoint(QPoint(0, 0));
    QCOMPARE(loupe.geometry().center(), QPoint(0, 0));
    const QImage capture = loupe.capture();
    // Centred on (0, 0), the 9 x 9 capture spans -4 to 4 on both axes. Cell (0, 0) is desktop
    // point (-4, -4), outside the image and so black; cell (8, 8) is (4, 4), inside it.
    QCOMPARE(capture.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(capture.pixelColor(8, 8), QColor(Qt::white));
    loupe.cancel();
    QVERIFY(loupe.isHidden());
}

void tst_ScreenColourPicker::noSnapshotLeavesTheLoupeHidden()
{
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.screenPickerWindow()->setSnapshotProvider([] { return std::nullopt; });
    picker.actionPipette();
    QVERIFY(!picker.screenPickerWindow()->isRunning());
    QVERIFY(picker.screenPickerWindow()->isHidden());
    QVERIFY(recorder.colours.isEmpty());
}

void tst_ScreenColourPicker::picture()
{
    ScreenPickerWindow loupe;
    QImage desktop(200, 200, QImage::Format_RGB32);
    // Hue steps by 7 per column and 3 per row, so neighbouring pixels differ in the magnified
    // view; the modulo keeps it within 0 to 359.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            desktop.setPixelColor(x, y, QColor::fromHsv((x * 7 + y * 3) % 360, 200, 230));
    loupe.setSnapshotProvider([desktop] { return ScreenPickerWindow::Snapshot{desktop, QPoint(0, 0)}; });
    QVERIFY(loupe.start());
    loupe.moveToPoint(QPoint(100, 100));
    // Only checks that a picture was produced; its content is not compared.
    QVERIFY(!grabScreen(&loupe, QStringLiteral("colour_pipette_loupe")).isEmpty());
    loupe.cancel();
}

QTEST_MAIN(tst_ScreenColourPicker)
#include "tst_ScreenColourPicker.moc"
