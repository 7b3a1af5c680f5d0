/*
 * Applies named attributes to buttons, text fields, menu items and image views through
 * setValueForUndefinedKey, then reads back the titles, fonts, colours, images and frames. The
 * frame arithmetic is first checked alone with tables and then through real widgets. Two further
 * tests type into a field to see which editing shortcuts it handles and which reach the window.
 * The expected texts depend on the language held by Strings, which is shared by all the tests, so
 * a test that changes it has to set it back.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/Autoresizing.h"
#include "ui/kit/ButtonCell.h"
#include "ui/kit/ImageView.h"
#include "ui/kit/MenuItemLayout.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TextField.h"

#include "LogCapture.h"
#include "core/Strings.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

namespace {

// One uniform colour means that a single pixel shows what tinting did, and scaling cannot blend in
// another colour.
QImage filled(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The whole title is one run with a font, a pixel size and a colour that the tests can recognise
// after the text has been replaced.
AttributedString orangeTitle(const QString& text)
{
    TextAttributes attributes;
    attributes.font = QFont(QStringLiteral("Arial"));
    attributes.font->setPixelSize(12);
    attributes.foregroundColor = QColor(237, 72, 0);
    return AttributedString(text, attributes);
}

} // namespace

class TestInterfaceAttributes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void buttonWidthFitting_data();
    void buttonWidthFitting();
    void textFieldWidthFitting_data();
    void textFieldWidthFitting();
    void autoresizingButtonFitsItsOwnTitleAndImage();

    void localizedTitlesKeepTheLeadingAttributes();
    void colourNames_data();
    void colourNames();
    void imageKeysTintAndResize();
    void noCellMaskOnlyClears();
    void unknownKeysTranslateTheTitle();
    void underlineCoversTheWholeTitle();

    void textFieldKeys();
    void editingShortcuts();
    void shortcutsTheFieldCannotPerformGoToTheWindow();
    void menuItemsAndImageViews();
};

void TestInterfaceAttributes::initTestCase()
{
    // QtTest runs this once before the other slots, so later tests can expect "Yesterday" or "Just
    // now".
    Strings::setLanguage(QStringLiteral("en"));
}

// The expected width is title plus image plus 22: 40 + 16 + 22 = 78. With keepRight the right edge
// stays at 50 + 100 = 150, so x becomes 150 - 78 = 72.
void TestInterfaceAttributes::buttonWidthFitting_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qreal>("titleWidth");
    QTest::addColumn<qreal>("imageWidth");
    QTest::addColumn<QRect>("expected");
    // A button at (50, 10), 100 by 24.
    QTest::newRow("keepRight keeps the right edge")
        << QStringLiteral("keepRight") << 40.0 << 16.0 << QRect(72, 10, 78, 24);
    QTest::newRow("keepLeft keeps the left edge")
        << QStringLiteral("keepLeft") << 40.0 << 16.0 << QRect(50, 10, 78, 24);
    // The old centre is 100 and half the new width is 39, which would put x at 61; the expected
    // frame starts at 60.
    QTest::newRow("center: one point left of the old centre")
        << QStringLiteral("center") << 40.0 << 16.0 << QRect(60, 10, 78, 24);
    QTest::newRow("other text keeps the left edge")
        << QStringLiteral("middle") << 40.0 << 16.0 << QRect(50, 10, 78, 24);
    // The 22 is added even without an image: 40 + 0 + 22 = 62.
    QTest::newRow("no image") << QStringLiteral("keepLeft") << 40.0 << 0.0 << QRect(50, 10, 62, 24);
    // Title and image are cut separately: 40 + 16 + 22 = 78. Cutting only the sum, 40.6 + 16.9 +
    // 22 = 79.5, would give 79.
    QTest::newRow("fractions truncated") << QStringLiteral("keepLeft") << 40.6 << 16.9 << QRect(50, 10, 78, 24);
    // The frame may also grow: 100 + 22 = 122, and 150 - 122 = 28 puts x left of the old edge at
    // 50.
    QTest::newRow("growing to the left") << QStringLiteral("keepRight") << 100.0 << 0.0 << QRect(28, 10, 122, 24);
}

void TestInterfaceAttributes::buttonWidthFitting()
{
    QFETCH(QString, mode);
    QFETCH(qreal, titleWidth);
    QFETCH(qreal, imageWidth);
    QFETCH(QRect, expected);
    QCOMPARE(Autoresizing::buttonFrame(QRectF(50, 10, 100, 24), titleWidth, imageWidth, mode), expected);
}

// A field is as wide as its text plus 5, so 50 gives 55. The centre stays at 60, and 60 - 27.5 =
// 32.5 is cut to 32; keepRight gives 110 - 55 = 55.
void TestInterfaceAttributes::textFieldWidthFitting_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qreal>("textWidth");
    QTest::addColumn<QRectF>("expected");
    // A field at (10, 0), 100 by 20.
    QTest::newRow("center: x 32.5 truncated") << QStringLiteral("center") << 50.0 << QRectF(32, 0, 55, 20);
    QTest::newRow("keepRight") << QStringLiteral("keepRight") << 50.0 << QRectF(55, 0, 55, 20);
    QTest::newRow("keepLeft") << QStringLiteral("keepLeft") << 50.0 << QRectF(10, 0, 55, 20);
    // Only the centred x is cut to a whole number. The width keeps its fraction, which is why this
    // table holds QRectF and the button table QRect.
    QTest::newRow("width not truncated") << QStringLiteral("keepLeft") << 50.5 << QRectF(10, 0, 55.5, 20);
}

void TestInterfaceAttributes::textFieldWidthFitting()
{
    QFETCH(QString, mode);
    QFETCH(qreal, textWidth);
    QFETCH(QRectF, expected);
    QCOMPARE(Autoresizing::textFieldFrame(QRectF(10, 0, 100, 20), textWidth, mode), expected);
}

void TestInterfaceAttributes::autoresizingButtonFitsItsOwnTitleAndImage()
{
    PointingHandCursorButton button;
    button.setTitle(QStringLiteral("Save the campaign"));
    button.setImage(filled(16, 16, Qt::black));
    button.setFrame(QRectF(50, 10, 100, 24));
    // Computed from the button's own title before the key is set, because setting the key changes
    // the frame that the calculation starts from.
    const QRect expected = Autoresizing::buttonFrame(QRectF(50, 10, 100, 24), button.attributedTitle().size().width(),
                                                     16, QStringLiteral("keepRight"));
    // The value comes first and the key second. Where both are strings, the compiler cannot notice
    // a swap.
    button.setValueForUndefinedKey(QStringLiteral("keepRight"), QStringLiteral("autoresizing"));
    QCOMPARE(button.geometry(), expected);
    QVERIFY(button.width() > 16 + 22 + 60); // the title has a real width
    // QRect::right() is x + width - 1, so adding 1 gives the true edge, which should stay at 50 +
    // 100 = 150. One unit of slack allows for whole-number geometry.
    QVERIFY(qAbs(button.geometry().right() + 1 - 150) <= 1);

    TextField field;
    field.setText(QStringLiteral("Sender name"));
    field.setFrame(QRectF(10, 0, 100, 20));
    field.setValueForUndefinedKey(QStringLiteral("center"), QStringLiteral("autoresizing"));
    const qreal textWidth = field.attributedStringValue().size().width();
    // Widget geometry is integral, so a fractional width is rounded up while x is cut. For a text
    // 50.5 wide, the field is 56 wide and x is int(60 - 27.75) = 32.
    QCOMPARE(field.width(), int(std::ceil(textWidth + 5)));
    QCOMPARE(field.x(), int(60 - (textWidth + 5) / 2));
}

void TestInterfaceAttributes::localizedTitlesKeepTheLeadingAttributes()
{
    PointingHandCursorButton button;
    button.setAttributedTitle(orangeTitle(QStringLiteral("placeholder")));
    button.setValueForUndefinedKey(QStringLiteral("RelativeDateTime_Yesterday"), QStringLiteral("localized"));
    QCOMPARE(button.title(), QStringLiteral("Yesterday"));
    QCOMPARE(button.attributedTitle().runs().size(), 1);
    // The reference title has a different text on purpose: only the attributes of the first
    // character matter, and they must cover the new text as a single run.
    QCOMPARE(button.attributedTitle().attributesAt(0), orangeTitle(QStringLiteral("x")).attributesAt(0));

    // A key without a translation is shown as it stands, so the title does not become empty.
    button.setValueForUndefinedKey(QStringLiteral("No_Such_Key"), QStringLiteral("localized"));
    QCOMPARE(button.title(), QStringLiteral("No_Such_Key"));

    button.setValueForUndefinedKey(QStringLiteral("RelativeDateTime_JustNow"), QStringLiteral("alternateLocalized"));
    QCOMPARE(button.alternateTitle(), QStringLiteral("Just now"));

    // Only the family changes. The 12 pixel size comes from the first title and has survived two
    // changes of text.
    button.setValueForUndefinedKey(QStringLiteral("Courier New"), QStringLiteral("fontName"));
    const QFont font = *button.attributedTitle().attributesAt(0).font;
    QCOMPARE(font.family(), QStringLiteral("Courier New"));
    QCOMPARE(font.pixelSize(), 12);

    // An empty title takes the default title attributes.
    PointingHandCursorButton empty;
    // There is no first character to copy attributes from, hence the defaults.
    empty.setValueForUndefinedKey(QStringLiteral("RelativeDateTime_Yesterday"), QStringLiteral("localized"));
    QCOMPARE(empty.attributedTitle().attributesAt(0), Button::defaultTitleAttributes());
}

void TestInterfaceAttributes::colourNames_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("grey") << QVariant(QStringLiteral("grey")) << ColorSystem::greyColor();
    QTest::newRow("darkGrey") << QVariant(QStringLiteral("darkGrey")) << ColorSystem::darkGreyColor();
    QTest::newRow("lightGrey") << QVariant(QStringLiteral("lightGrey")) << ColorSystem::lightGreyColor();
    QTest::newRow("orange") << QVariant(QStringLiteral("orange")) << ColorSystem::orangeCorpColor();
    QTest::newRow("white") << QVariant(QStringLiteral("white")) << QColor(Qt::white);
    // Buttons and fields do not know this name and fall back to black, while image views do accept
    // it, as the last test shows.
    QTest::newRow("unknown name") << QVariant(QStringLiteral("blueStat")) << QColor(Qt::black);
    QTest::newRow("a colour") << QVariant(QColor(1, 2, 3)) << QColor(1, 2, 3);
    // A value that is neither a name nor a colour ends in black as well, so a bad value does
    // change the colour.
    QTest::newRow("a number") << QVariant(7) << QColor(Qt::black);
}

void TestInterfaceAttributes::colourNames()
{
    QFETCH(QVariant, value);
    QFETCH(QColor, expected);
    PointingHandCursorButton button;
    button.setAttributedTitle(orangeTitle(QStringLiteral("Title")));
    button.setValueForUndefinedKey(value, QStringLiteral("fontColor"));
    // Index 4 is the last letter of "Title", so the colour has to reach the end of the text. The
    // expected value is wrapped because QCOMPARE needs the same type on both sides.
    QCOMPARE(button.attributedTitle().attributesAt(4).foregroundColor, std::optional<QColor>(expected));

    TextField field;
    field.setText(QStringLiteral("text"));
    field.setValueForUndefinedKey(value, QStringLiteral("fontColor"));
    QCOMPARE(field.attributedStringValue().attributesAt(0).foregroundColor, std::optional<QColor>(expected));
}

void TestInterfaceAttributes::imageKeysTintAndResize()
{
    PointingHandCursorButton button;
    button.setAttributedTitle(orangeTitle(QStringLiteral("Title")));
    button.setImage(filled(32, 32, Qt::black));
    button.setAlternateImage(filled(32, 32, Qt::red));

    // The source image is black. Multiplying it by white would leave it black, so a white pixel
    // shows that tinting replaces the colour.
    button.setValueForUndefinedKey(QStringLiteral("white"), QStringLiteral("fontAndImageColor"));
    QCOMPARE(button.image().pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(QColor(Qt::white)));

    button.setValueForUndefinedKey(QStringLiteral("orange"), QStringLiteral("imageColor"));
    QCOMPARE(button.image().pixelColor(5, 5), ColorSystem::orangeCorpColor());
    button.setValueForUndefinedKey(QStringLiteral("grey"), QStringLiteral("alternateImageColor"));
    QCOMPARE(button.alternateImage().pixelColor(5, 5), ColorSystem::greyColor());

    // Both images become the normal image at the new size.
    button.setValueForUndefinedKey(QSizeF(16, 16), QStringLiteral("sizeImage"));
    QCOMPARE(button.image().size(), QSize(16, 16));
    QCOMPARE(button.alternateImage().size(), QSize(16, 16));
    // Orange, not the grey given to the alternate image above: sizeImage overwrites that image. A
    // separate alternate tint therefore has to be applied after sizeImage.
    QCOMPARE(button.alternateImage().pixelColor(8, 8), ColorSystem::orangeCorpColor());
}

void TestInterfaceAttributes::noCellMaskOnlyClears()
{
    PointingHandCursorButton button;
    // The default mask must not be empty, or the last comparison would hold without the key doing
    // anything.
    const int mask = button.cell()->highlightsBy();
    QVERIFY(mask != ButtonCell::NoCellMask);
    // False is no request to change the mask: the default has to stay as it was.
    button.setValueForUndefinedKey(false, QStringLiteral("noCellMask"));
    QCOMPARE(button.cell()->highlightsBy(), mask);
    button.setValueForUndefinedKey(true, QStringLiteral("noCellMask"));
    QCOMPARE(button.cell()->highlightsBy(), int(ButtonCell::NoCellMask));
}

void TestInterfaceAttributes::unknownKeysTranslateTheTitle()
{
    LogCapture log;
    PointingHandCursorButton button;
    button.setAttributedTitle(orangeTitle(QStringLiteral("RelativeDateTime_Yesterday")));
    button.setValueForUndefinedKey(true, QStringLiteral("translate"));
    QCOMPARE(button.title(), QStringLiteral("Yesterday"));
    // The value true leaves the orange alone under an unknown key, although a value that is no
    // colour turns the text black under fontColor.
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(QColor(237, 72, 0)));
    // Checked before the next unknown key is set, since the log must hold exactly this one
    // message.
    QCOMPARE(log.messages(QVLog::Verbose), QStringList{QStringLiteral("TRAD AUTO A CHANGER = Yesterday")});

    button.setAttributedTitle(orangeTitle(QStringLiteral("RelativeDateTime_LastWeek")));
    // The key is again unknown, so the title is translated, but this time the value names a colour
    // and that is applied too.
    button.setValueForUndefinedKey(QStringLiteral("white"), QStringLiteral("colour"));
    QCOMPARE(button.title(), QStringLiteral("Last week"));
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(QColor(Qt::white)));
}

void TestInterfaceAttributes::underlineCoversTheWholeTitle()
{
    PointingHandCursorButton button;
    AttributedString title = orangeTitle(QStringLiteral("Terms of use"));
    // Splits the title into two colour runs. Underlining has to cover both, which the loop checks
    // character by character, without merging them into one set of attributes.
    title.setForegroundColor(Qt::blue, 0, 5);
    button.setAttributedTitle(title);
    button.underline();
    for (qsizetype i = 0; i < button.attributedTitle().length(); ++i)
        QCOMPARE(button.attributedTitle().attributesAt(i).underlineStyle, std::optional<int>(1));
    QCOMPARE(button.attributedTitle().attributesAt(0).foregroundColor, std::optional<QColor>(QColor(Qt::blue)));
}

void TestInterfaceAttributes::textFieldKeys()
{
    TextField field;
    field.setValueForUndefinedKey(QStringLiteral("RelativeDateTime_NotYet"), QStringLiteral("placeholder"));
    QCOMPARE(field.placeholderText(), QStringLiteral("Not yet"));
    field.setValueForUndefinedKey(QStringLiteral("RelativeDateTime_JustNow"), QStringLiteral("localized"));
    QCOMPARE(field.text(), QStringLiteral("Just now"));
    // The size is remembered because fontName may replace only the family.
    const int size = field.font().pixelSize();
    field.setValueForUndefinedKey(QStringLiteral("Segoe Print"), QStringLiteral("fontName"));
    QCOMPARE(field.font().family(), QStringLiteral("Segoe Print"));
    QCOMPARE(field.font().pixelSize(), size);
    const QString before = field.text();
    // Unlike a button, a field does not translate its text when the key is unknown.
    field.setValueForUndefinedKey(QStringLiteral("x"), QStringLiteral("unknownKey"));
    QCOMPARE(field.text(), before);

    Strings::setLanguage(QStringLiteral("fr"));
    field.setValueForUndefinedKey(QStringLiteral("RelativeDateTime_Yesterday"), QStringLiteral("localized"));
    QCOMPARE(field.text(), QStringLiteral("Hier"));
    // The language outlives this test, and the menu item test still expects the English "Last
    // month".
    Strings::setLanguage(QStringLiteral("en"));
}

void TestInterfaceAttributes::editingShortcuts()
{
    QWidget window;
    auto* field = new TextField(&window);
    window.show();
    window.activateWindow();
    // A widget has keyboard focus only while its window is active, so the wait has to come before
    // setFocus is checked.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QVERIFY(field->hasFocus());

    // Typed rather than assigned, because setText on a QLineEdit clears the undo history that the
    // next steps need.
    QTest::keyClicks(field, QStringLiteral("abc"));
    QVERIFY(field->isUndoAvailable());
    QVERIFY(!field->isRedoAvailable());
    // Ctrl+Shift+Z with nothing to redo undoes.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // How many letters one undo removes is left open, hence the inequality here and a loop, not a
    // single redo, to get back to "abc".
    QVERIFY(field->text() != QStringLiteral("abc"));
    QVERIFY(field->isRedoAvailable());
    // Now it redoes.
    while (field->isRedoAvailable())
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(field->text(), QStringLiteral("abc"));

    // The steps build on each other: copy needs this selection, cut needs it still to be there
    // after the copy, and the pastes need what cut put on the clipboard.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // The second paste goes in at the cursor, after the first, and shows that pasting does not use
    // up the clipboard.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("abcabc"));
}

void TestInterfaceAttributes::shortcutsTheFieldCannotPerformGoToTheWindow()
{
    QWidget window;
    auto* field = new TextField(&window);
    // Qt offers a key to the focused widget before it runs a window shortcut, and a widget that
    // accepts the offer keeps the key. The activation counts therefore tell which side took it.
    QShortcut copyShortcut(QKeySequence(QStringLiteral("Ctrl+C")), &window);
    QShortcut undoShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), &window);
    QSignalSpy copies(&copyShortcut, &QShortcut::activated);
    QSignalSpy undos(&undoShortcut, &QShortcut::activated);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    // Nothing selected, nothing to undo: the window's shortcuts run.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(copies.count(), 1);
    QCOMPARE(undos.count(), 1);

    // With a selection and an edit, the field takes them.
    QTest::keyClicks(field, QStringLiteral("xyz"));
    // Typing leaves no selection, so without this line Ctrl+C would go to the window again and
    // raise its count to 2.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(copies.count(), 1);
    QCOMPARE(undos.count(), 1);
    // Unchanged counts could also mean that the key was lost; the clipboard shows that the field
    // really copied.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("xyz"));
}

void TestInterfaceAttributes::menuItemsAndImageViews()
{
    QAction item(QStringLiteral("placeholder"));
    MenuItemLayout::setValueForUndefinedKey(&item, QStringLiteral("RelativeDateTime_LastMonth"),
                                            QStringLiteral("localized"));
    QCOMPARE(item.text(), QStringLiteral("Last month"));
    // A menu item leaves its text alone when given a key such as fontColor, where a button or
    // field would recolour its title.
    MenuItemLayout::setValueForUndefinedKey(&item, QStringLiteral("x"), QStringLiteral("fontColor"));
    QCOMPARE(item.text(), QStringLiteral("Last month"));

    // Image views accept the stat colour names that buttons and fields turn into black. The
    // unknown "pink" still falls back to black.
    const struct
    {
        const char* name;
        QColor color;
    } names[] = {
        {"blueStat", ColorSystem::blueStatColor()},
        {"lightBlueStat", ColorSystem::lightBlueStatColor()},
        {"highlightGreyColor", ColorSystem::highlightGreyColor()},
        {"orange", ColorSystem::orangeCorpColor()},
        {"pink", QColor(Qt::black)},
    };
    for (const auto& entry : names) {
        // A new view for each name, so that no tint from the previous one can remain.
        ImageView view;
        view.setImage(filled(4, 4, Qt::white));
        view.setValueForUndefinedKey(QString::fromLatin1(entry.name), QStringLiteral("imageColor"));
        QCOMPARE(view.image().pixelColor(1, 1), entry.color);
    }
}

QTEST_MAIN(TestInterfaceAttributes)
#include "tst_InterfaceAttributes.moc"
