/*
 * Drives a colour picker through its text fields, swatches, colour square and hue bar, and checks
 * the colour it holds, the texts it shows and the calls its delegate receives. Tests set a
 * starting colour with setColor, which reports nothing to the delegate, then act on the parts or
 * read how they are painted. Where a recorder is attached, it keeps colours and no-colour calls
 * apart, so a silent change can be told from a reported one.
 */
#include "ScreenGrab.h"
#include "ui/widgets/colour/ColorHue.h"
#include "ui/widgets/colour/ColorMixer.h"
#include "ui/widgets/colour/ColorPicker.h"
#include "ui/widgets/colour/ColorPickerSwatch.h"
#include "ui/widgets/colour/ColorTextfield.h"

#include <QTest>

namespace {

// Repeated colours are kept too, so tests can count the reports as well as read the last one.
struct PickerRecorder : ColorPickerDelegate
{
    QList<QColor> colours;
    int noColour = 0;
    void colorHasBeenSelected(const QColor& color) override { colours.append(color); }
    void noColorHasBeenSelected() override { ++noColour; }
};

// Relies on the Field values running without gaps from 0 up to FieldCount; the texts come out in
// that order.
QStringList fieldTexts(const ColorPicker& picker)
{
    QStringList texts;
    for (int i = 0; i < ColorPicker::FieldCount; ++i)
        texts << picker.field(ColorPicker::Field(i))->text();
    return texts;
}

// Reduces a colour to its 8-bit RGB components. QColor's own equality also compares the colour
// model, so an HSV colour and the RGB colour that looks the same would be unequal.
QString rgbText(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return QStringLiteral("%1,%2,%3").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue());
}

// Replaces a field's text as a person would: focus, select all, type.
void type(ColorTextfield* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    // Without this step the field could still hold its old text, and the limits would be tested
    // against a mixture of old and new digits.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Each channel is judged on its own: with a tolerance of 3, (3, 252, 3) still counts as (0, 255,
// 0).
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class tst_ColourPicker : public QObject
{
    Q_OBJECT

private slots:
    void showsAColourInEveryField_data();
    void showsAColourInEveryField();
    void typedFieldsGiveTheColour_data();
    void typedFieldsGiveTheColour();
    void formattersRefuseValuesBeyondTheLimits();
    void noColourTwiceTogglesBack();
    void restoreGivesTheColourHandedIn();
    void onlyTheSwatchesThatActTakeAClick();
    void squareCornersAndHueBarArePaintedByHue();
    void mixerPressAndDragReportClampedColours();
    void hueBarOutsideItsRangeChangesNothing();
    void picture();
};

void tst_ColourPicker::showsAColourInEveryField_data()
{
    QTest::addColumn<QColor>("colour");
    // The order is red, green, blue, hue, saturation, brightness, hex. Percentages are cut, not
    // rounded: a blue of 15 has a brightness of 15 / 255 = 5.88 %, shown as 5. Hex keeps its
    // leading zeros.
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("red") << QColor(255, 0, 0) << QStringList{"255", "0", "0", "0", "100", "100", "FF0000"};
    QTest::newRow("two digits per component")
        << QColor(0, 0, 15) << QStringList{"0", "0", "15", "240", "100", "5", "00000F"};
    // A grey has no hue, for which QColor answers -1; the field has to show 0 instead.
    QTest::newRow("grey") << QColor(128, 128, 128) << QStringList{"128", "128", "128", "0", "0", "50", "808080"};
}

void tst_ColourPicker::showsAColourInEveryField()
{
    QFETCH(QColor, colour);
    QFETCH(QStringList, fields);
    ColorPicker picker;
    picker.setColor(colour);
    QCOMPARE(fieldTexts(picker), fields);
    QCOMPARE(picker.currentSwatch()->backgroundColor(), colour);
    QCOMPARE(picker.restoreSwatch()->backgroundColor(), colour);
}

void tst_ColourPicker::typedFieldsGiveTheColour_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rgb");
    // The text is read as the number 0x000FFF, hence red 0, green 15 and blue 255, not as the CSS
    // shorthand for white.
    QTest::newRow("hex FFF is not expanded") << int(ColorPicker::HexField) << "FFF"
                                             << "0,15,255";
    QTest::newRow("hex six digits") << int(ColorPicker::HexField) << "3366cc"
                                    << "51,102,204";
    QTest::newRow("red field") << int(ColorPicker::RedField) << "200"
                               << "200,0,0";
    // 0.5 x 255 = 127.5: the colour holds it, the R field shows it truncated.
    QTest::newRow("brightness field") << int(ColorPicker::BrightnessField) << "50"
                                      << "128,0,0";
}

void tst_ColourPicker::typedFieldsGiveTheColour()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, rgb);
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.show();
    picker.setColor(QColor(0, 0, 0));
    // Black has no hue or saturation for the brightness to act on, so this row starts from pure
    // red. Half the brightness then changes the red component alone.
    if (field == ColorPicker::BrightnessField) {
        picker.setColor(QColor(255, 0, 0));
    }
    type(picker.field(ColorPicker::Field(field)), typed);
    QVERIFY(!recorder.colours.isEmpty());
    QCOMPARE(rgbText(picker.currentColor()), rgb);
    // Keys are typed one at a time, so colours for 2 and 20 may be reported on the way to 200.
    // Only the last report has to match.
    QCOMPARE(rgbText(recorder.colours.last()), rgb);
    // The other fields follow; the one being typed in keeps what was typed.
    QCOMPARE(picker.field(ColorPicker::Field(field))->text(), typed);
    const QStringList parts = rgb.split(u',');
    if (field == ColorPicker::BrightnessField)
        QCOMPARE(picker.field(ColorPicker::RedField)->text(), QStringLiteral("127"));
    if (field == ColorPicker::HexField)
        QCOMPARE(
            QStringList({picker.field(ColorPicker::RedField)->text(), picker.field(ColorPicker::GreenField)->text(),
                         picker.field(ColorPicker::BlueField)->text()}),
            parts);
}

void tst_ColourPicker::formattersRefuseValuesBeyondTheLimits()
{
    ColorPicker picker;
    picker.show();
    picker.setColor(QColor(0, 0, 0));
    // A refused character is dropped and typing goes on: "1a2" ends as 12. In "256" the 6 is
    // refused because the value would pass 255, which leaves 25. In "12G34567" the G is no hex
    // digit and the 7 would be a seventh digit, which leaves 123456.
    const struct
    {
        ColorPicker::Field field;
        const char* typed;
        const char* kept;
    } cases[] = {
        {ColorPicker::RedField, "256", "25"},          {ColorPicker::HueField, "361", "36"},
        {ColorPicker::SaturationField, "101", "10"},   {ColorPicker::GreenField, "1a2", "12"},
        {ColorPicker::HexField, "12G34567", "123456"},
    };
    for (const auto& c : cases) {
        // One picker serves all cases, and the fields hold texts from the cases before; type()
        // empties the field, so each case starts afresh.
        type(picker.field(c.field), QString::fromLatin1(c.typed));
        QCOMPARE(picker.field(c.field)->text(), QString::fromLatin1(c.kept));
    }
}

void tst_ColourPicker::noColourTwiceTogglesBack()
{
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.setColor(QColor(10, 20, 30));
    QTest::mouseClick(picker.noColorSwatch(), Qt::LeftButton);
    QCOMPARE(recorder.noColour, 1);
    QVERIFY(picker.textFieldsAreHidden());
    QVERIFY(!picker.field(ColorPicker::RedField)->isEnabled());
    // The second click undoes the first in silence: the fields come back with the earlier colour,
    // but the delegate hears neither a second no-colour call nor a colour.
    QTest::mouseClick(picker.noColorSwatch(), Qt::LeftButton);
    QCOMPARE(recorder.noColour, 1);
    QVERIFY(!picker.textFieldsAreHidden());
    QVERIFY(picker.field(ColorPicker::RedField)->isEnabled());
    QCOMPARE(picker.currentColor(), QColor(10, 20, 30));
    QVERIFY(recorder.colours.isEmpty());
}

void tst_ColourPicker::restoreGivesTheColourHandedIn()
{
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.resize(360, 150);
    picker.show();
    const QColor first(12, 200, 99);
    picker.setColor(first);
    // From here the colour is changed by a click on the square, by typing, by code and by choosing
    // no colour. None of these may replace the colour to restore.
    QTest::mouseClick(picker.mixer(), Qt::LeftButton, {}, QPoint(5, 5));
    type(picker.field(ColorPicker::HexField), QStringLiteral("ABCDEF"));
    // The false leaves the colour to restore alone. With the default argument, restoring would
    // give 1, 2, 3 instead of the first colour.
    picker.setColor(QColor(1, 2, 3), false);
    QTest::mouseClick(picker.noColorSwatch(), Qt::LeftButton);
    QTest::mouseClick(picker.restoreSwatch(), Qt::LeftButton);
    QCOMPARE(picker.currentColor(), first);
    // Restoring counts as a choice: the delegate is told the colour, and the no-colour state ends
    // with it.
    QCOMPARE(recorder.colours.last(), first);
    QVERIFY(!picker.textFieldsAreHidden());
}

void tst_ColourPicker::onlyTheSwatchesThatActTakeAClick()
{
    // The current colour's swatch only shows it (its tip says so); restoring and "no
    // colour" act.
    ColorPicker picker;
    picker.resize(360, 150);
    picker.show();
    picker.setColor(QColor(12, 200, 99));
    QVERIFY(!picker.currentSwatch()->isEnabled());
    QVERIFY(!picker.currentSwatch()->toolTip().isEmpty());
    QVERIFY(picker.restoreSwatch()->isEnabled());
    QVERIFY(picker.noColorSwatch()->isEnabled());
    // The swatch is disabled, so its painted centre is read to make sure it still shows the full
    // colour and is not dimmed.
    const QImage shown = picker.currentSwatch()->grab().toImage();
    QCOMPARE(shown.pixelColor(shown.rect().center()), QColor(12, 200, 99));
}

void tst_ColourPicker::squareCornersAndHueBarArePaintedByHue()
{
    ColorPicker picker;
    picker.resize(360, 150);
    picker.setColor(QColor(0, 255, 0));
    const QImage square = picker.mixer()->grab().toImage();
    // Indexes of the last column and row. The square goes from white to the pure hue along its top
    // and is black along its bottom, so the four corners fix both axes.
    const int w = square.width() - 1;
    const int h = square.height() - 1;
    QVERIFY2(near(square.pixelColor(0, h), Qt::black), "bottom left is black");
    QVERIFY2(near(square.pixelColor(w, h), Qt::black), "bottom right is black");
    QVERIFY2(near(square.pixelColor(w, 0), QColor(0, 255, 0), 6), "top right is the pure hue");
    QVERIFY2(near(square.pixelColor(0, 0), Qt::white, 6), "top left is white");

    ColorHue* hue = picker.hue();
    const QImage bar = hue->grab().toImage();
    const int x = 10;
    // Fractions count from the bottom up while y grows downwards: 0 lies hueMargin above the lower
    // edge, 1 lies hueHeight above it.
    const auto rowOf = [&](float fraction) {
        return int(hue->height() - (hue->hueMargin() + (hue->hueHeight() - hue->hueMargin()) * fraction));
    };
    // Hue 0.01 is 3.6 degrees, which gives a green of 3.6 / 60 x 255, about 15. The samples at
    // 0.01 and 0.99 stay just inside the two ends of the range.
    QVERIFY(near(bar.pixelColor(x, rowOf(0.01f)), QColor(255, 15, 0), 20));
    QVERIFY(near(bar.pixelColor(x, rowOf(1 / 3.0f)), QColor(0, 255, 0), 20));
    QVERIFY(near(bar.pixelColor(x, rowOf(2 / 3.0f)), QColor(0, 0, 255), 20));
    QVERIFY(near(bar.pixelColor(x, rowOf(0.99f)), QColor(255, 0, 15), 20));
}

void tst_ColourPicker::mixerPressAndDragReportClampedColours()
{
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.resize(360, 150);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.setColor(QColor(255, 0, 0));
    ColorMixer* mixer = picker.mixer();
    const int w = mixer->width();
    const int h = mixer->height();
    // The middle of the square stands for half saturation and half brightness. Whole-pixel halves
    // are not exact, hence the tolerance of 0.02 below.
    QTest::mousePress(mixer, Qt::LeftButton, {}, QPoint(w / 2, h / 2));
    QCOMPARE(recorder.colours.size(), 1);
    QColor hsv = recorder.colours.last().toHsv();
    QVERIFY(std::abs(hsv.hsvSaturationF() - 0.5) < 0.02);
    QVERIFY(std::abs(hsv.valueF() - 0.5) < 0.02);
    // Dragged past the top left corner: saturation 0, brightness 1, cursor on the edge.
    QMouseEvent drag(QEvent::MouseMove, QPointF(-40, -40), mixer->mapToGlobal(QPointF(-40, -40)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mixer, &drag);
    QTest::mouseRelease(mixer, Qt::LeftButton, {}, QPoint(0, 0));
    // One report for the press and one for the drag: the release adds none.
    QCOMPARE(recorder.colours.size(), 2);
    QCOMPARE(rgbText(recorder.colours.last()), QStringLiteral("255,255,255"));
    QCOMPARE(mixer->cursorCentre(), QPointF(0, 0));
    QCOMPARE(picker.field(ColorPicker::HexField)->text(), QStringLiteral("FFFFFF"));
    // The same colour chosen twice is told twice.
    QTest::mouseClick(mixer, Qt::LeftButton, {}, QPoint(0, 0));
    QCOMPARE(recorder.colours.size(), 3);
}

void tst_ColourPicker::hueBarOutsideItsRangeChangesNothing()
{
    ColorPicker picker;
    PickerRecorder recorder;
    picker.setDelegate(&recorder);
    picker.resize(360, 150);
    picker.show();
    picker.setColor(QColor(128, 128, 128));
    ColorHue* hue = picker.hue();
    // The lowest row lies under the start of the hue range, so the press must not report a colour.
    QTest::mousePress(hue, Qt::LeftButton, {}, QPoint(10, hue->height() - 1));
    QVERIFY(recorder.colours.isEmpty());
    // A grey stays grey whatever the hue, and the square takes the new hue.
    const int middle = int(hue->height() / 2.0);
    QMouseEvent drag(QEvent::MouseMove, QPointF(10, middle), hue->mapToGlobal(QPointF(10, middle)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hue, &drag);
    QTest::mouseRelease(hue, Qt::LeftButton, {}, QPoint(10, middle));
    // The drag counts although its press fell outside the range, and the release at the same point
    // does not report again.
    QCOMPARE(recorder.colours.size(), 1);
    QCOMPARE(rgbText(recorder.colours.last()), QStringLiteral("128,128,128"));
    // The bar's margin keeps the middle of the widget from being exactly the middle of the hue
    // range, so the hue is only near 0.5.
    QVERIFY(std::abs(picker.mixer()->currentHue() - 0.5) < 0.03);
}

// Checks that a grab is made, not what it looks like.
void tst_ColourPicker::picture()
{
    ColorPicker picker;
    picker.resize(360, 150);
    picker.setColor(QColor(0x33, 0x66, 0xCC));
    picker.show();
    QVERIFY(!grabScreen(&picker, QStringLiteral("colour_picker")).isEmpty());
}

QTEST_MAIN(tst_ColourPicker)
#include "tst_ColourPicker.moc"
