/*
 * Checks the kit's text fields and their cells by the pixels they paint, the margins they give
 * their editor and the delegates they call. render() paints a field into an image, and
 * leftBorder() and countInRightHalf() read the frame and the message from it, so most looks are
 * tested without a screen capture. The error state depends on two values together, isError and a
 * waiting flag that may be unset, false or true, and on the focus for the secure field. Tests that
 * move the focus first wait for an active window, since a widget gets no focus without one.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/SecureFieldFocusNotification.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/kit/TextFieldCells.h"
#include "ui/kit/TextFieldFirstResponder.h"
#include "ui/kit/WhiteSecureTextFieldCell.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTest>

namespace {

// Works for a field that was never shown. The empty flags leave out the window background and the
// children, so whatever is not transparent was painted by the field itself. The image has one
// pixel per point, whatever the screen, so pixel and widget coordinates agree.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The colour of the border at the middle of the left edge.
QColor leftBorder(QWidget& field)
{
    return render(field).pixelColor(0, field.height() / 2);
}

// The margins allow for the blended edges of letters. Green has to be under 90 here and over 90 in
// isOrange(), so no pixel counts as both and an error can be told from a warning.
bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 90 && c.blue() < 90;
}
bool isOrange(const QColor& c)
{
    return c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 60;
}

// Pixels of a colour inside the right half of the field (where messages stand).
int countInRightHalf(QWidget& field, bool (*test)(const QColor&))
{
    const QImage image = render(field);
    int count = 0;
    // Three pixels are left out at the right, top and bottom so that a red frame is not counted as
    // a message. In a field of 260 by 28 this reads x 130 to 256 and y 3 to 24.
    for (int x = image.width() / 2; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

QImage square(int side, const QColor& color)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Counts the paint events a field receives and then lets it paint as usual. It has no Q_OBJECT,
// which moc does not support in a template; overriding a virtual method does not need it.
template <typename Field> class PaintCounting : public Field
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        Field::paintEvent(event);
    }
};

// One object stands as the three kinds of delegate, with a counter for each callback, so a test
// sees both which one was called and how many times. The sender is ignored.
struct Recorder : TextFieldFirstResponderDelegate, TextFieldKeyEventDelegate, SecureFieldFocusDelegate
{
    int becomes = 0;
    int enters = 0;
    int secureBecomes = 0;
    void textFieldBecomeFirstResponder(TextFieldFirstResponder*) override { ++becomes; }
    void textFieldEnterEvent(TextFieldFirstResponder*) override { ++enters; }
    void controlDidBecomeFirstResponder(SecureFieldFocusNotification*) override { ++secureBecomes; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. One whose name ends in _data is
// not run as a test: it fills the table for the slot of the same name, which then runs once per
// row.
class TestTarvonelTextfield : public QObject
{
    Q_OBJECT

private slots:
    void framesOnWholePoints();
    void settingTheSameErrorStillRedraws();
    void errorDisplay_data();
    void errorDisplay();
    void secureMessageHidesWhileTyping();
    void plainSecureFieldHasNoErrorState();
    void disabledBorder();
    void errorShownOnlyAfterTheFirstEditEnds();
    void leftIconMovesTheText();
    void centringRule_data();
    void centringRule();
    void editorSitsInTheCentredRectangle();
    void firstResponderDelegates();
    void returnKeyEquivalent();
    void clickSelectsAll();
    void noHighlightedCellKeepsItsLook();
};

void TestTarvonelTextfield::framesOnWholePoints()
{
    // Each number gives a different result truncated and rounded: rounding would make 11, 21, 101
    // and 23 where the plain field has 10, 20, 100 and 22. Creation and setFrame() have to agree
    // on it.
    const QRectF fractional(10.7, 20.9, 100.5, 22.99);
    TarvonelTextfield created(fractional);
    QCOMPARE(created.geometry(), QRect(10, 20, 100, 22));
    TarvonelTextfield moved;
    moved.setFrame(fractional);
    QCOMPARE(moved.geometry(), QRect(10, 20, 100, 22));
    QVERIFY(!moved.isError());
    // Unset is a state of its own, apart from false: errorDisplay() shows that an error with the
    // flag unset has a red frame, and with the flag false has none.
    QCOMPARE(moved.errorCursorIfShouldWaitForFirstEdition(), std::nullopt);

    // Qt has no fractional frames: the secure field takes the text field's rounding
    // (x truncated, size rounded up) rather than the plain field's truncation.
    TarvonelSecureTextfield secure(fractional);
    QCOMPARE(secure.geometry(), QRect(10, 20, 101, 23));
}

void TestTarvonelTextfield::settingTheSameErrorStillRedraws()
{
    PaintCounting<TarvonelTextfield> field;
    field.resize(160, 26);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    // The paint that comes with showing the window has to be in before the count is taken, or it
    // could be mistaken for the redraw under test.
    QTRY_VERIFY(field.paints > 0);
    const int before = field.paints;
    // The field has no error to begin with, so this changes no value and still has to cause a
    // paint. Paint events are queued, hence the wait in the next check.
    field.setIsError(false);
    QTRY_VERIFY(field.paints > before);
}

void TestTarvonelTextfield::errorDisplay_data()
{
    QTest::addColumn<bool>("secure");
    QTest::addColumn<int>("wait"); // -1 none, 0 NO, 1 YES
    QTest::addColumn<bool>("isError");
    QTest::addColumn<bool>("redFrame");
    QTest::addColumn<bool>("message");

    // Four rows for each kind of field, with the same expectations for both. With an error, the
    // frame is red unless the flag is false, while the message needs the flag to be true: an unset
    // flag gives the frame alone.
    for (const bool secure : {false, true}) {
        const char* kind = secure ? "secure" : "plain";
        QTest::addRow("%s, no error", kind) << secure << 1 << false << false << false;
        QTest::addRow("%s, error, wait none", kind) << secure << -1 << true << true << false;
        QTest::addRow("%s, error, wait NO", kind) << secure << 0 << true << false << false;
        QTest::addRow("%s, error, wait YES", kind) << secure << 1 << true << true << true;
    }
}

void TestTarvonelTextfield::errorDisplay()
{
    QFETCH(bool, secure);
    QFETCH(int, wait);
    QFETCH(bool, isError);
    QFETCH(bool, redFrame);
    QFETCH(bool, message);

    // The table's -1 becomes an unset flag, 0 false and 1 true.
    const std::optional<bool> waitFlag = wait < 0 ? std::nullopt : std::optional<bool>(wait == 1);
    // The error setters are called on the concrete types, then the field is handed to a pointer to
    // their common base, which owns it and is enough for painting and reading it.
    std::unique_ptr<CellTextField> field;
    if (secure) {
        auto* f = new TarvonelSecureTextfield;
        f->setErrorCursorIfShouldWaitForFirstEdition(waitFlag);
        f->setIsError(isError);
        f->setErrorMessage(QStringLiteral("Wrong password"));
        field.reset(f);
    } else {
        auto* f = new TarvonelTextfield;
        f->setErrorCursorIfShouldWaitForFirstEdition(waitFlag);
        f->setIsError(isError);
        f->setErrorMessage(QStringLiteral("Invalid address"));
        field.reset(f);
    }
    // The field is neither shown nor focused, and render() paints it all the same. Having no focus
    // matters for the secure one, whose message goes away while it is being typed in.
    field->resize(260, 28);

    const QColor border = leftBorder(*field);
    // The plain field's cell has the kit's border grey, the password cell its own.
    const QColor idle = secure ? QColor(164, 163, 163) : QColor(163, 162, 162);
    QCOMPARE(border, redFrame ? QColor(255, 0, 0) : idle);
    // Both sides are booleans: more than 20 red pixels count as a message. The threshold does not
    // depend on the exact shape of the letters, and a few stray pixels do not make a message.
    QCOMPARE(countInRightHalf(*field, isRed) > 20, message);
}

// Error, flag and message are set once and stay the same through the first part; only the focus
// moves. The changes seen in the message therefore come from the focus, and the message returns
// without being set again.
void TestTarvonelTextfield::secureMessageHidesWhileTyping()
{
    QWidget window;
    window.resize(300, 80);
    auto* other = new TarvonelTextfield(QRectF(10, 45, 200, 26), &window);
    auto* field = new TarvonelSecureTextfield(QRectF(10, 10, 260, 28), &window);
    field->setErrorCursorIfShouldWaitForFirstEdition(true);
    field->setIsError(true);
    field->setErrorMessage(QStringLiteral("Wrong password"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Puts the focus elsewhere first, so that the message is known to be visible before the field
    // takes the focus and hides it.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QVERIFY(countInRightHalf(*field, isRed) > 20);

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(leftBorder(*field), QColor(255, 0, 0)); // still red while typing
    QCOMPARE(countInRightHalf(*field, isRed), 0);

    other->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    QVERIFY(countInRightHalf(*field, isRed) > 20);

    // Without error, a focused field has the dark grey border.
    field->setIsError(false);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The flag is still true here. With the error gone the red frame goes too, and the focus
    // decides the colour of the border.
    QCOMPARE(leftBorder(*field), ColorSystem::darkGreyColor());
}

// The secure cell is also used in a field that is not a TarvonelSecureTextfield. It then has to
// paint its idle border, give an empty message and leave its text offsets out.
void TestTarvonelTextfield::plainSecureFieldHasNoErrorState()
{
    CellTextField field;
    field.setEchoMode(QLineEdit::Password);
    auto cell = std::make_unique<WhiteSecureTextFieldCell>();
    // Taken before the cell is moved into the field. The field owns the cell from then on, and
    // this pointer is good for as long as the field keeps it.
    WhiteSecureTextFieldCell* secureCell = cell.get();
    // An offset that is not zero gives the last check its meaning: were it applied, the title
    // rectangle would differ from the drawing rectangle.
    secureCell->setTextRightOffset(7);
    field.setCell(std::move(cell));
    field.resize(200, 28);
    QCOMPARE(leftBorder(field), QColor(164, 163, 163));
    QCOMPARE(secureCell->message().text, QString());
    // No offsets for a field that is not a TarvonelSecureTextfield.
    QCOMPARE(secureCell->titleRectForBounds(QRectF(field.rect())),
             secureCell->drawingRectForBounds(QRectF(field.rect())));
}

// Each kind of field has its own disabled grey, as it has its own idle one: 203, 203, 203 against
// 164, 163, 163 for the secure field, and 176, 176, 175 against 163, 162, 162 for the plain one.
void TestTarvonelTextfield::disabledBorder()
{
    TarvonelSecureTextfield secure;
    TarvonelTextfield plain;
    secure.resize(200, 28);
    secure.setEnabled(false);
    QCOMPARE(leftBorder(secure), QColor(203, 203, 203));
    plain.resize(200, 28);
    plain.setEnabled(false);
    QCOMPARE(leftBorder(plain), QColor(176, 176, 175));
}

// Follows the waiting flag from false to true. The error is set from the start, but what the user
// sees of it has to wait for a change to the text followed by the loss of the focus; neither of
// the two is enough alone.
void TestTarvonelTextfield::errorShownOnlyAfterTheFirstEditEnds()
{
    QWidget form;
    form.resize(320, 90);
    auto* email = new TarvonelTextfield(QRectF(10, 10, 300, 28), &form);
    auto* other = new TarvonelTextfield(QRectF(10, 50, 300, 28), &form);
    email->setErrorMessage(QStringLiteral("Invalid address"));
    email->setWarningMessage(QStringLiteral("Check the domain"));
    email->setIsError(true);
    // Sets the flag to false, the value that holds back both the frame and the message of an error
    // already set.
    email->waitForFirstEditionBeforeShowingError();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    // Not yet edited: no red frame, no error message (the warning shows instead).
    QCOMPARE(leftBorder(*email), QColor(163, 162, 162));
    // The error message and the warning stand in the same half of the field, so the two colours
    // tell which one is painted.
    QCOMPARE(countInRightHalf(*email, isRed), 0);
    QVERIFY(countInRightHalf(*email, isOrange) > 20);

    // Visiting the field without typing changes nothing.
    email->setFocus();
    QTRY_VERIFY(email->hasFocus());
    other->setFocus();
    QTRY_VERIFY(!email->hasFocus());
    // The field gained and lost the focus with its text unchanged, so its first edit has not taken
    // place and the flag stays false.
    QCOMPARE(email->errorCursorIfShouldWaitForFirstEdition(), std::optional<bool>(false));

    // Typing alone is not enough: the edit has to end.
    email->setFocus();
    QTRY_VERIFY(email->hasFocus());
    QTest::keyClicks(email, QStringLiteral("jean@"));
    QCOMPARE(email->errorCursorIfShouldWaitForFirstEdition(), std::optional<bool>(false));
    QCOMPARE(countInRightHalf(*email, isRed), 0);

    // Leaving the field ends the edit begun by the typing. The flag turns true, and the error set
    // at the start shows with no further call.
    other->setFocus();
    QTRY_COMPARE(email->errorCursorIfShouldWaitForFirstEdition(), std::optional<bool>(true));
    QCOMPARE(leftBorder(*email), QColor(255, 0, 0));
    QVERIFY(countInRightHalf(*email, isRed) > 20);
    // The error takes the place of the warning; the two are not painted together.
    QCOMPARE(countInRightHalf(*email, isOrange), 0);
}

void TestTarvonelTextfield::leftIconMovesTheText()
{
    QWidget window;
    window.resize(220, 100);
    TarvonelTextfield field(QRectF(0, 0, 200, 28), &window);
    TarvonelTextfield named(QRectF(0, 30, 200, 28), &window);
    TarvonelSecureTextfield secure(QRectF(0, 60, 200, 28), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read before any icon is set, as the base for both plain fields: `named` has the same class
    // and size as `field`.
    const int plainLeft = field.textMargins().left();
    field.setLeftIcon(square(16, Qt::blue));
    QCOMPARE(field.textMargins().left(), plainLeft + 16);
    // Centred in a 28-point square at the left end: (6, 6) to (22, 22).
    const QImage image = render(field);
    QCOMPARE(image.pixelColor(6, 6), QColor(Qt::blue));
    // The icon fills x and y from 6 up to but not including 22, so 21 is its last pixel. The check
    // at x = 23 then shows that it is not drawn any wider.
    QCOMPARE(image.pixelColor(21, 21), QColor(Qt::blue));
    QVERIFY(image.pixelColor(23, 14) != QColor(Qt::blue));

    // A named image stands in when there is no icon.
    named.setLeftIconName(QStringLiteral("checkbox"));
    QVERIFY(!named.displayedLeftIcon().isNull());
    // The width of a named image is not fixed in the test, so the margin is compared with the
    // image the field says it displays.
    QCOMPARE(named.textMargins().left(), plainLeft + named.displayedLeftIcon().width());

    // The secure field's text also drops 2 points beside its icon.
    const QMargins before = secure.textMargins();
    secure.setLeftIcon(square(16, Qt::blue));
    QCOMPARE(secure.textMargins().left(), before.left() + 16);
    QCOMPARE(secure.textMargins().top(), before.top() + 2);
}

void TestTarvonelTextfield::centringRule_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<qreal>("natural");
    QTest::addColumn<QRectF>("centred");
    // The height left over is shared equally, (30 - 17) / 2 = 6.5, and 5 points are taken from
    // each side, which leaves 90 of 100. In the next row (21 - 17) / 2 = 2 is added to the top at
    // 4, and the left edge goes from 2 to 7.
    QTest::newRow("taller") << QRectF(0, 0, 100, 30) << 17.0 << QRectF(5, 6.5, 90, 17);
    QTest::newRow("taller, offset") << QRectF(2, 4, 60, 21) << 17.0 << QRectF(7, 6, 50, 17);
    // Centring needs height to spare. With none, here and in the row below, the rectangle comes
    // back as it was, without even the 5 points at the sides.
    QTest::newRow("exact") << QRectF(0, 0, 100, 17) << 17.0 << QRectF(0, 0, 100, 17);
    QTest::newRow("shorter") << QRectF(0, 0, 100, 14) << 17.0 << QRectF(0, 0, 100, 14);
}

void TestTarvonelTextfield::centringRule()
{
    QFETCH(QRectF, rect);
    QFETCH(qreal, natural);
    QFETCH(QRectF, centred);
    // The rule is called with numbers alone, without a field or a font, so these results do not
    // depend on the fonts installed.
    QCOMPARE(TextFieldCell::centredRect(rect, natural), centred);
}

void TestTarvonelTextfield::editorSitsInTheCentredRectangle()
{
    CellTextField field;
    field.setCell(std::make_unique<ClearTextFieldCell>());
    field.resize(200, 40);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    const QRectF title = field.cell()->titleRectForBounds(QRectF(field.rect()));
    // The natural height depends on the font, so the values below are worked out from it and not
    // written as fixed numbers.
    const qreal natural = field.cell()->cellSizeForBounds(QRectF(field.rect())).height();
    QCOMPARE(title.height(), natural);
    const QMargins margins = field.textMargins();
    QCOMPARE(margins.left(), 5);
    QCOMPARE(margins.right(), 5);
    // Whole pixels: the half-pixel centring offset is dropped on both sides.
    QVERIFY(qAbs(margins.top() + margins.bottom() - (40 - natural)) <= 1);
    // With a natural height of 17, (40 - 17) / 2 is 11.5 and the top margin is 11. The two margins
    // may then add up to 22 where 23 is left over, which is the one pixel the check above allows.
    QCOMPARE(margins.top(), int((40 - natural) / 2));
    // The cursor, where typing happens, lies inside that rectangle.
    field.setText(QStringLiteral("Text"));
    const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The cursor rectangle is in whole pixels and the title may start on a half, so one pixel of
    // slack is given on each side.
    QVERIFY(title.adjusted(-1, -1, 1, 1).contains(QRectF(cursor)));

    // A field whose text needs the whole height keeps the full rectangle.
    field.resize(200, int(natural) - 2);
    QCOMPARE(field.textMargins(), QMargins());
}

void TestTarvonelTextfield::firstResponderDelegates()
{
    QWidget window;
    window.resize(300, 80);
    // Without another widget to hold the focus, the field under test could take it as the window
    // opens, and its count would not start at 0.
    auto* first = new QLineEdit(&window); // takes the focus when the window opens
    first->setGeometry(220, 10, 60, 24);
    auto* field = new TextFieldFirstResponder(&window);
    field->setGeometry(10, 10, 200, 24);
    auto* secure = new SecureFieldFocusNotification(&window);
    secure->setGeometry(10, 40, 200, 24);
    Recorder recorder;
    field->setDelegateFirstResponder(&recorder);
    secure->setDelegateFirstResponder(&recorder);
    first->setFocus();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(first->hasFocus());
    QCOMPARE(recorder.becomes, 0);

    QVERIFY(field->becomeFirstResponder());
    // becomeFirstResponder() also moves the focus to the field, and the delegate is still told
    // once, not a second time for the focus arriving. There is no wait here: the call has been
    // made by the time the method returns.
    QCOMPARE(recorder.becomes, 1);
    // The secure field reports through a delegate method of its own, counted apart, so `becomes`
    // is still 1 when the plain field is next focused.
    QVERIFY(secure->becomeFirstResponder());
    QCOMPARE(recorder.secureBecomes, 1);

    // Focus coming from elsewhere (Tab, a click) is told as well, once.
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    // Goes past becomeFirstResponder(), so this call to the delegate can only come from the focus
    // arriving. The count goes from 1 to 2.
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(recorder.becomes, 2);

    // Told even when the focus is refused.
    field->setEnabled(false);
    // A disabled widget cannot take the focus, so the answer is false, yet the count goes up. A
    // delegate cannot take the call as proof that the field has the focus.
    QVERIFY(!field->becomeFirstResponder());
    QCOMPARE(recorder.becomes, 3);
}

void TestTarvonelTextfield::returnKeyEquivalent()
{
    TextFieldFirstResponder field;
    Recorder recorder;
    // These events are made by hand and passed straight to the method, so the field needs neither
    // a window nor the focus for the first half of the test.
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent returnUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));

    // No delegate: the base answer (the field has no focus, so it takes nothing).
    QVERIFY(!field.performKeyEquivalent(&returnKey));
    field.setDelegateKeyEvent(&recorder);
    // True says that the key was taken. Return and the keypad's Enter both count, the keypad
    // modifier notwithstanding, while a letter or the release of Return is left alone and does not
    // reach the delegate.
    QVERIFY(field.performKeyEquivalent(&returnKey));
    QVERIFY(field.performKeyEquivalent(&enterKey));
    QCOMPARE(recorder.enters, 2);
    QVERIFY(!field.performKeyEquivalent(&letter));
    QVERIFY(!field.performKeyEquivalent(&returnUp));
    QCOMPARE(recorder.enters, 2);

    // Typed Return goes to the delegate too, other keys type.
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QTest::keyClicks(&field, QStringLiteral("ab"));
    // Sent as real typing this time, and the delegate is called once more, from 2 to 3. The text
    // stays "ab", so Return adds nothing to it.
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(recorder.enters, 3);
    QCOMPARE(field.text(), QStringLiteral("ab"));
}

void TestTarvonelTextfield::clickSelectsAll()
{
    TextFieldFirstResponder field;
    field.resize(200, 24);
    field.setText(QStringLiteral("Prénom Nom"));
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    // The points are at the start of the field, further along and near its right end at 190 of
    // 200: the whole text has to be selected wherever the click lands.
    for (const QPoint& point : {QPoint(10, 12), QPoint(60, 12), QPoint(190, 12)}) {
        // Without this, the selection left by the click before would make the check pass whatever
        // the next click did.
        field.deselect();
        QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(field.selectedText(), field.text());
    }
    // In a plain QLineEdit a double click selects the word under it, which here would be half of
    // the text.
    QTest::mouseDClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
    QCOMPARE(field.selectedText(), field.text());
}

void TestTarvonelTextfield::noHighlightedCellKeepsItsLook()
{
    CellTextField grey;
    auto owned = std::make_unique<NoHighlightedTextFieldCell>();
    // Kept to reach the cell after the field has taken ownership of it.
    TextFieldCell* cell = owned.get();
    grey.setCell(std::move(owned));
    // The field was given no font or colour here; they come from the cell when it is set.
    QCOMPARE(grey.font().family(), QStringLiteral("Arial"));
    QCOMPARE(grey.font().pixelSize(), 12);
    QCOMPARE(grey.palette().color(QPalette::Text), ColorSystem::greyColor());
    // This cell does not take the dark style: it still reports Light afterwards and the text stays
    // grey. Code that sets the style cannot count on reading it back.
    cell->setBackgroundStyle(TextFieldCell::BackgroundStyle::Dark); // a selected row
    QCOMPARE(cell->backgroundStyle(), TextFieldCell::BackgroundStyle::Light);
    QCOMPARE(grey.palette().color(QPalette::Text), ColorSystem::greyColor());

    // Another cell takes the selected row's look, and gives it back.
    CellTextField clear;
    clear.setCell(std::make_unique<ClearTextFieldCell>());
    // Read before the style changes, so that the last check compares with the true starting colour
    // and not with an assumed one.
    const QColor normal = clear.palette().color(QPalette::Text);
    clear.cell()->setBackgroundStyle(TextFieldCell::BackgroundStyle::Dark);
    QCOMPARE(clear.palette().color(QPalette::Text), QColor(Qt::white));
    clear.cell()->setBackgroundStyle(TextFieldCell::BackgroundStyle::Light);
    QCOMPARE(clear.palette().color(QPalette::Text), normal);
}

// The test class carries Q_OBJECT and is defined in this source, so its moc file is included here,
// after the class, and gives the test runner the slots to call.
QTEST_MAIN(TestTarvonelTextfield)
#include "tst_TarvonelTextfield.moc"
