// The text kit: white field frames and messages, the length gauge, link opening, the
// yes/no badge, the locked-field overlay and the help bubble.
#include "ScreenGrab.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/DrawnViews.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/LengthGauge.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/LinkTextView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/QVLockTokenFieldView.h"
#include "ui/kit/QVTextFieldViewController.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/kit/TextFieldVariants.h"
#include "ui/kit/ValidatorView.h"
#include "ui/kit/WhiteTextFieldCell.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

// The image starts transparent because QImage leaves new pixels undefined, and one image pixel
// stands for one widget unit, so the tests can probe by widget coordinates. Empty render flags
// leave out both the window background and child widgets: what shows is the widget's own painting.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Strict enough to drop blended edges: pure (255, 0, 0) counts, a half blend with white such as
// (255, 128, 128) does not.
bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 90 && c.blue() < 90;
}

// Counts from column width / 2 to the right edge, so a 260 wide field is scanned from x = 130.
// With an odd width the middle column belongs to the counted half.
int redInRightHalf(QWidget& field)
{
    const QImage image = render(field);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            count += isRed(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// One object serves as delegate to both the clickable field and the help icon, and keeps a
// separate count for each callback. The views get a bare pointer to it, so the tests declare it
// before the view: locals are destroyed in reverse order and the delegate outlives its user.
class Clicks : public ClickableTextFieldDelegate, public HelpButtonViewDelegate
{
public:
    int fieldClicks = 0;
    int helpClicks = 0;
    int opens = 0;
    int closes = 0;
    void textFieldWasClicked(ClickableTextField*) override { ++fieldClicks; }
    void actionHelpFormat(HelpButtonView*) override { ++helpClicks; }
    void openActionHelpFormat(HelpButtonView*) override { ++opens; }
    void closeActionHelpFormat(HelpButtonView*) override { ++closes; }
};

} // namespace

// Counts the mouse presses an object is given.
class MousePressCounter : public QObject
{
public:
    // The count is borrowed, not owned, and has to stay valid as long as presses can arrive. The
    // parent owns the filter and deletes it.
    MousePressCounter(int* count, QObject* parent)
        : QObject(parent)
        , m_count(count)
    {
    }

protected:
    // Returning the base result, which is false, lets the event go on to the watched object, so
    // counting does not change how the press is handled.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++*m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    int* m_count;
};

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table, and the slot of the same name runs once for each row.
class TestTextKit : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and every data row, even a failed one. The link test installs an
    // opener that refers to a local list, so leaving it in place would give later tests a dangling
    // reference.
    void cleanup() { LinkOpening::setOpener({}); }

    void borderFollowsFocusEnablementAndError();
    void squareCornerWhereTheFlagIsOff();
    void textRectangleTakesTheWidthOffset();
    void gaugeBands_data();
    void gaugeBands();
    void gaugeFollowsTheField();
    void linksOpenOnlyWebAndMailAddresses_data();
    void linksOpenOnlyWebAndMailAddresses();
    void validatorGrowsToTheLeftOnly();
    void clickableFieldTellsItsDelegate();
    void lockOverlayTakesTheClicks();
    void helpIconTellsEnterAndLeaveOnce();
    void bubbleNearTheTopOpensBelow();
    void bubbleKeepsToTheRightEdge();
    void secondBuildLeavesOneBubble();
    void bubbleCatcherClosesOnOutsideClick();
    void grabTextKit();
};

// Walks one field through idle, focused, in error and disabled, and reads the frame colour at (0,
// 14): the left edge at half the height of a 28 high field, away from the rounded corners.
void TestTextKit::borderFollowsFocusEnablementAndError()
{
    QWidget form;
    form.resize(300, 90);
    auto* field = new TarvonelTextfield(QRectF(10, 10, 260, 28), &form);
    auto* other = new TarvonelTextfield(QRectF(10, 50, 260, 28), &form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A window may give its first field the focus when it is shown. Moving the focus to the second
    // field makes sure the first one is read in its idle state.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    auto* cell = static_cast<WhiteTextFieldCell*>(field->cell());
    QCOMPARE(cell->currentBorderColor(), ColorSystem::borderGreyColor());
    QCOMPARE(render(*field).pixelColor(0, 14), ColorSystem::borderGreyColor());

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(render(*field).pixelColor(0, 14), ColorSystem::borderSelectedGreyColor());

    // An error without waiting: red frame, message at the right end.
    field->setIsError(true);
    field->setErrorCursorIfShouldWaitForFirstEdition(true);
    field->setErrorMessage(QStringLiteral("Invalid address"));
    // The focus leaves the field before the pixel is read, so the red is checked without the
    // focused frame colour in play.
    other->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    QCOMPARE(render(*field).pixelColor(0, 14), QColor(255, 0, 0));
    QVERIFY(redInRightHalf(*field) > 40);

    // The error flag goes first, so the next colour comes from the disabled state alone.
    field->setIsError(false);
    field->setEnabled(false);
    QCOMPARE(render(*field).pixelColor(0, 14), ColorSystem::borderDisabledGreyColor());
}

// Probes points 1.1 in from each corner. For an arc of radius 6 on the full frame, the centre near
// the largest x and y is (94, 24); (98.9, 28.9) is about 6.9 away from it, hence outside when
// rounded and inside when square.
void TestTextKit::squareCornerWhereTheFlagIsOff()
{
    WhiteTextFieldCell cell;
    cell.setCornerRadius(6);
    const QRectF frame(0, 0, 100, 30);
    // Both flags on: every corner rounded, so the extreme corner points are outside.
    QVERIFY(!cell.bodyPath(frame).contains(QPointF(98.9, 28.9)));
    // In the field's coordinates the "top" right corner is the one at the largest y.
    cell.setCornerTopRight(false);
    // The path is built again after the flag changes. All four corners are probed, to show that
    // one flag squares one corner and leaves the other three round.
    const QPainterPath path = cell.bodyPath(frame);
    QVERIFY(path.contains(QPointF(98.9, 28.9)));
    QVERIFY(!path.contains(QPointF(98.9, 1.1)));
    QVERIFY(!path.contains(QPointF(1.1, 28.9)));
    QVERIFY(!path.contains(QPointF(1.1, 1.1)));
}

// Compares rectangles before and after instead of fixed numbers, so font metrics do not matter.
// The two offsets act separately: 4 moves x without narrowing the text further, and -20 narrows
// the width without moving x.
void TestTextKit::textRectangleTakesTheWidthOffset()
{
    TarvonelTextfield field;
    field.resize(200, 30);
    auto* cell = static_cast<WhiteTextFieldCell*>(field.cell());
    const QRectF before = cell->titleRectForBounds(QRectF(field.rect()));
    cell->setTextWidthOffset(-20);
    cell->setTextRightOffset(4);
    const QRectF after = cell->titleRectForBounds(QRectF(field.rect()));
    QCOMPARE(after.x(), before.x() + 4);
    QCOMPARE(after.width(), before.width() - 20);
    // A field of another kind keeps the centred rectangle without offsets.
    CellTextField plain;
    // The field takes ownership of the cell through the unique_ptr; the pointer read back below is
    // only borrowed.
    plain.setCell(std::make_unique<WhiteTextFieldCell>());
    plain.resize(200, 30);
    auto* plainCell = static_cast<WhiteTextFieldCell*>(plain.cell());
    plainCell->setTextWidthOffset(-20);
    QCOMPARE(plainCell->titleRectForBounds(QRectF(plain.rect())),
             plainCell->drawingRectForBounds(QRectF(plain.rect())));
}

void TestTextKit::gaugeBands_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QColor>("start");
    // The column type has to match the type streamed into it and the one fetched, which is why the
    // values below carry the f suffix.
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("message");
    // The last column is the message number, 2 to 4, matching setMessage2() to setMessage4() of
    // the field row.
    QTest::newRow("1") << 1 << QColor(119, 196, 0) << 0.01f << 2;
    QTest::newRow("59") << 59 << QColor(119, 196, 0) << 0.59f << 2;
    QTest::newRow("60") << 60 << QColor(244, 148, 0) << 0.60f << 3;
    QTest::newRow("69") << 69 << QColor(244, 148, 0) << 0.69f << 3;
    QTest::newRow("70") << 70 << QColor(233, 72, 2) << 0.70f << 4;
    QTest::newRow("100") << 100 << QColor(233, 72, 2) << 0.784f << 4;
    QTest::newRow("250") << 250 << QColor(233, 72, 2) << 0.9996f << 4;
}

void TestTextKit::gaugeBands()
{
    QFETCH(int, length);
    QFETCH(QColor, start);
    QFETCH(float, value);
    QFETCH(int, message);
    const LengthGaugeBand band = lengthGaugeBand(length);
    QCOMPARE(band.startColor, start);
    // The expected values are rounded, so they are compared within 0.0006. A failure prints the
    // value that was computed.
    QVERIFY2(std::abs(band.value - value) < 0.0006f, qPrintable(QString::number(band.value)));
    QCOMPARE(band.message, message);
    // Past about 250 characters the bar overflows: the value is not capped.
    QVERIFY(lengthGaugeBand(251).value > 1.0f);
}

// Drives the gauge through the text field alone. No event loop runs between setText() and the
// checks, so bar, colour and message must be updated before setText() returns.
void TestTextKit::gaugeFollowsTheField()
{
    QVTextFieldViewController row;
    row.setMessage2(QStringLiteral("Good length"));
    row.setMessage3(QStringLiteral("A little long"));
    row.setMessage4(QStringLiteral("Too long"));
    row.updateView();
    row.textField()->setText(QString(59, QLatin1Char('a')));
    // The row is never shown, so isVisible() would be false whatever the gauge did. isHidden()
    // tells whether the bar itself was hidden explicitly.
    QVERIFY(!row.progressBarView()->isHidden());
    QCOMPARE(row.progressValue(), 0.59f);
    QCOMPARE(row.progressBarView()->startColor(), QColor(119, 196, 0));
    QCOMPARE(row.progressText()->text(), QStringLiteral("Good length"));
    row.textField()->setText(QString(60, QLatin1Char('a')));
    QCOMPARE(row.progressBarView()->startColor(), QColor(244, 148, 0));
    QCOMPARE(row.progressText()->text(), QStringLiteral("A little long"));
    row.textField()->setText(QString(70, QLatin1Char('a')));
    QCOMPARE(row.progressText()->text(), QStringLiteral("Too long"));
    // Emptying the field hides the bar and keeps the message.
    row.textField()->clear();
    QVERIFY(row.progressBarView()->isHidden());
    QCOMPARE(row.progressText()->text(), QStringLiteral("Too long"));
}

// The scheme decides the outcome. The upper-case row passes because QUrl turns schemes into lower
// case.
void TestTextKit::linksOpenOnlyWebAndMailAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << QStringLiteral("https://www.example.com/help") << true;
    QTest::newRow("http") << QStringLiteral("http://example.com") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:support@example.com") << true;
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://example.com") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("custom handler") << QStringLiteral("ssh://host") << false;
    QTest::newRow("no scheme") << QStringLiteral("/usr/bin/xterm") << false;
}

void TestTextKit::linksOpenOnlyWebAndMailAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    QList<QUrl> seen;
    // Records the address instead of starting a browser or mail program, and returns true as if it
    // had opened. The list is captured by reference, so no link may be opened once this function
    // has returned and before cleanup() runs.
    LinkOpening::setOpener([&seen](const QUrl& url) {
        seen << url;
        return true;
    });

    // Clicked in a link text view.
    LinkTextView view;
    view.resize(300, 40);
    AttributedString text(QStringLiteral("Read the guide"));
    text.setLink(address);
    view.setAttributedString(text);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint onLink(20, int(view.textHeight() / 2));
    // Confirms that the point really is on the link. Without this, a click that missed the text
    // would look just like a refused address in the rows that expect nothing to open.
    QCOMPARE(view.linkAt(onLink), address);
    // The click goes to the viewport, since that is the widget that receives mouse events in a
    // scroll area.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
    QCOMPARE(seen.size(), opened ? 1 : 0);

    // And the help bubble's link.
    QWidget host;
    host.resize(600, 400);
    HelpView help;
    help.buildHelpView(QStringLiteral("Text"), QStringLiteral("Title"), QStringLiteral("More"), address, false,
                       QPointF(100, 300), false, &host);
    // Calls the button's action directly, because the host is never shown here.
    help.actionLink(help.linkButton());
    // The list still holds the entry from the text view, so an accepted address gives 2 in total
    // and a refused one stays at 0.
    QCOMPARE(seen.size(), opened ? 2 : 0);
}

// The badge starts at x = 200 with width 40, so its right edge is 240 and has to stay there. A
// badge that grew to 120, for example, would have to move to x = 120.
void TestTextKit::validatorGrowsToTheLeftOnly()
{
    QWidget holder;
    auto* badge = new ValidatorView(&holder);
    badge->setGeometry(200, 10, 40, 20);
    badge->setLocalized(QStringLiteral("NoSuchKeyForTheBadge"));
    badge->setUpAfterLoad();
    QCOMPARE(badge->backgroundColor(), ColorSystem::inactiveGrayColor());
    badge->setIsOn(true);
    QCOMPARE(badge->backgroundColor(), QColor(120, 191, 17));

    badge->setAttributedStringValue(QStringLiteral("2,418 contacts checked"));
    QVERIFY(badge->width() > 40);
    QCOMPARE(badge->x() + badge->width(), 240);
    // The inner label must follow each resize; its geometry is in the badge's own coordinates,
    // hence the origin at 0, 0.
    QCOMPARE(badge->yesno()->geometry(), QRect(0, 0, badge->width(), 20));
    const int wide = badge->width();
    badge->setAttributedStringValue(QStringLiteral("OK"));
    // A shorter text does not shrink the badge: the width only goes up, and the right edge holds.
    QCOMPARE(badge->width(), wide);
    QCOMPARE(badge->x() + badge->width(), 240);
}

void TestTextKit::clickableFieldTellsItsDelegate()
{
    Clicks clicks;
    ClickableTextField field;
    field.resize(200, 24);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    // The first click comes with no delegate set, and must be harmless and uncounted. The same
    // click counts once after the delegate is set.
    QTest::mouseClick(&field, Qt::LeftButton);
    QCOMPARE(clicks.fieldClicks, 0);
    field.setClickableDelegate(&clicks);
    QTest::mouseClick(&field, Qt::LeftButton);
    QCOMPARE(clicks.fieldClicks, 1);
}

void TestTextKit::lockOverlayTakesTheClicks()
{
    QWidget holder;
    holder.resize(300, 40);
    auto* field = new TarvonelTextfield(QRectF(0, 0, 300, 40), &holder);
    // Siblings created later are stacked on top, so making the overlay after the field puts it
    // over the field.
    auto* lock = new QVLockTokenFieldView(&holder);
    lock->setGeometry(0, 0, 300, 40);
    QCOMPARE(lock->alphaValue(), 0.8);
    // The overlay lets clicks through until setUpAfterLoad() has run, so that call is a required
    // step wherever the overlay is used.
    QVERIFY(!lock->catchesClicks());
    lock->setUpAfterLoad();
    QVERIFY(lock->catchesClicks());
    // Presses that reach the holder: none goes past the overlay.
    int reachedHolder = 0;
    auto* counter = new MousePressCounter(&reachedHolder, &holder);
    // The filter sees events delivered to the holder itself. A press that a child ignores is
    // passed on to its parent, so a leak through the overlay would raise the count.
    holder.installEventFilter(counter);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    // What lies over the field is the overlay itself: no button a person would take
    // for a control that does nothing.
    QCOMPARE(holder.childAt(150, 20), lock);
    QVERIFY(!qobject_cast<QAbstractButton*>(holder.childAt(150, 20)));
    // The window gives the field the focus as it shows.
    field->clearFocus();
    // Clicking the window handle instead of a widget makes Qt choose the target by position, as
    // with a real mouse. A click sent straight to a widget would skip the stacking order being
    // tested.
    QTest::mouseClick(holder.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    QVERIFY(!field->hasFocus());
    QCOMPARE(reachedHolder, 0);
    // Without the overlay the same click focuses the field.
    lock->hide();
    QTest::mouseClick(holder.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    QTRY_VERIFY(field->hasFocus());
}

void TestTextKit::helpIconTellsEnterAndLeaveOnce()
{
    Clicks clicks;
    HelpButtonView icon;
    icon.setDelegate(&clicks);
    icon.resize(15, 15);
    // sendEvent() delivers at once and leaves the event with the caller, so the same stack objects
    // can be sent twice. The second enter without a leave in between must not open again, nor the
    // second leave close again.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&icon, &enter);
    QCoreApplication::sendEvent(&icon, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&icon, &leave);
    QCoreApplication::sendEvent(&icon, &leave);
    QCOMPARE(clicks.opens, 1);
    QCOMPARE(clicks.closes, 1);
    QTest::mouseClick(&icon, Qt::LeftButton);
    QCOMPARE(clicks.helpClicks, 1);
}

// Pins the layout around the point. Opening below from (100, 40), the arrow takes y 40 to 50 and
// the bubble starts at 50; the bubble begins 15 left of the point, at 85, and the arrow 4 right of
// it, at 104.
void TestTextKit::bubbleNearTheTopOpensBelow()
{
    QWidget host;
    host.resize(800, 500);
    HelpView help;
    // 40 points under the top: no room above.
    help.buildHelpView(QStringLiteral("Opens and clicks are counted from the tracking of each message."),
                       QStringLiteral("Tracking"), QString(), QString(), true, QPointF(100, 40), false, &host);
    QCOMPARE(help.bubble()->width(), 330);
    QVERIFY(help.arrowPointsUp());
    QCOMPARE(help.bubble()->y(), 50);
    QCOMPARE(help.arrow()->geometry(), QRect(104, 40, 18, 10));
    QCOMPARE(help.bubble()->x(), 85);
    QVERIFY(help.closeMenuButton());

    // Far enough down: above the point, arrow pointing down.
    help.buildHelpView(QStringLiteral("Text"), QStringLiteral("Tracking"), QString(), QString(), true,
                       QPointF(100, 400), false, &host);
    QVERIFY(!help.arrowPointsUp());
    // Opening above leaves a gap: the bubble ends 35 above the point, at 365, and the 10 high
    // arrow hangs from there to 375, which is 25 short of y = 400.
    QCOMPARE(help.bubble()->y() + help.bubble()->height(), 365);
    QCOMPARE(help.arrow()->geometry(), QRect(104, 365, 18, 10));
}

void TestTextKit::bubbleKeepsToTheRightEdge()
{
    QWidget host;
    host.resize(600, 500);
    HelpView help;
    help.buildHelpView(QStringLiteral("Text"), QString(), QString(), QString(), false, QPointF(550, 300), false, &host);
    // The usual start, 550 - 15 = 535, leaves too little room in a 600 wide host, so the bubble is
    // pushed left until its right edge is 10 from the border. The arrow does not move with it and
    // stays at 550 + 4 = 554.
    QCOMPARE(help.bubble()->x() + help.bubble()->width(), 590);
    QCOMPARE(help.arrow()->x(), 554);
    QVERIFY(!help.closeMenuButton());
}

void TestTextKit::secondBuildLeavesOneBubble()
{
    QWidget host;
    host.resize(800, 500);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    HelpView help;
    help.buildHelpView(QStringLiteral("First"), QStringLiteral("One"), QString(), QString(), true, QPointF(100, 300),
                       false, &host);
    help.buildHelpView(QStringLiteral("Second"), QStringLiteral("Two"), QString(), QString(), true, QPointF(300, 300),
                       false, &host);
    // Widgets released with deleteLater() remain children until their deferred delete is handled.
    // Flushing here keeps leftovers of the first build from being counted as live ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QAbstractButton*> catchers = host.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    // One window-wide catcher and one under the bubble, both from the second build.
    QCOMPARE(catchers.size(), 2);
    QVERIFY(catchers.contains(help.closeHelpViewButton()));
    QVERIFY(catchers.contains(help.contentViewButton()));
    QCOMPARE(help.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 2); // arrow and bubble

    help.closeHelpView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(host.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).isEmpty());
    // Closing also detaches the view from the host, so the same object can be built again
    // elsewhere and is not deleted along with this host.
    QVERIFY(!help.parentWidget());
    QVERIFY(help.isHidden());
    // Harmless when nothing shows.
    help.closeHelpView();
}

void TestTextKit::bubbleCatcherClosesOnOutsideClick()
{
    QWidget host;
    host.resize(800, 500);
    auto* underneath = new PointingHandCursorButton(&host);
    underneath->setGeometry(600, 450, 100, 30);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    HelpView help;
    help.buildHelpView(QStringLiteral("Text"), QStringLiteral("Title"), QString(), QString(), true, QPointF(100, 300),
                       false, &host);
    // A click outside the bubble lands on the catcher, not on what lies beneath.
    QCOMPARE(host.childAt(650, 460), help.closeHelpViewButton());
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, QPoint(650, 460));
    // QTest hands a click straight to the widget it is given, without looking for the topmost one,
    // so the catcher has to be addressed itself.
    QTest::mouseClick(help.closeHelpViewButton(), Qt::LeftButton, Qt::NoModifier, QPoint(650, 460));
    // Right after closing, the bubble may be gone or merely hidden while it waits for deletion;
    // either counts as closed.
    QVERIFY(!help.bubble() || !help.bubble()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the deferred deletes are handled, the button beneath is again the topmost widget at
    // that point and can be clicked.
    QCOMPARE(host.childAt(650, 460), underneath);
}

// Lays out the kit's states side by side for a screen picture. The only checks are that the window
// gets exposed and that the grab returns something non-empty; no pixels are compared.
void TestTextKit::grabTextKit()
{
    QWidget window;
    window.resize(760, 520);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // An explicit window colour keeps the background from following the platform's theme.
    palette.setColor(QPalette::Window, QColor(246, 246, 246));
    window.setPalette(palette);

    auto* idle = new TarvonelTextfield(QRectF(20, 20, 300, 28), &window);
    idle->setText(QStringLiteral("jean.martin@example.com"));
    auto* error = new TarvonelTextfield(QRectF(20, 60, 300, 28), &window);
    error->setText(QStringLiteral("jean.martin@"));
    error->setErrorCursorIfShouldWaitForFirstEdition(true);
    error->setIsError(true);
    error->setErrorMessage(QStringLiteral("Invalid address"));
    auto* warning = new TarvonelTextfield(QRectF(20, 100, 300, 28), &window);
    warning->setText(QStringLiteral("Summer sale"));
    warning->setWarningMessage(QStringLiteral("Name already used"));
    auto* disabled = new TarvonelTextfield(QRectF(20, 140, 300, 28), &window);
    disabled->setText(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    auto* square = new TarvonelTextfield(QRectF(20, 180, 300, 28), &window);
    static_cast<WhiteTextFieldCell*>(square->cell())->setCornerTopRight(false);
    static_cast<WhiteTextFieldCell*>(square->cell())->setCornerBottomRight(false);
    square->setText(QStringLiteral("Square right end"));

    auto* gauge = new QVTextFieldViewController(&window);
    gauge->setGeometry(340, 20, 400, 30);
    gauge->setMessage2(QStringLiteral("Good length"));
    gauge->setMessage3(QStringLiteral("A little long"));
    gauge->setMessage4(QStringLiteral("Too long"));
    gauge->updateView();
    // This text has 64 characters, which falls in the 60 to 69 band, so the picture shows the
    // orange bar with message 3.
    gauge->textField()->setText(QStringLiteral("Our summer collection is here: up to 40% off everything in store"));

    auto* off = new ValidatorView(&window);
    off->setGeometry(340, 70, 60, 22);
    off->setUpAfterLoad();
    auto* on = new ValidatorView(&window);
    on->setGeometry(420, 70, 60, 22);
    on->setUpAfterLoad();
    on->setIsOn(true);
    // The right edge stays at 420 + 60 = 480, so a longer text extends the badge to the left,
    // towards the switched-off badge that ends at 400.
    on->setAttributedStringValue(QStringLiteral("2,418 contacts"));

    auto* locked = new TarvonelTextfield(QRectF(340, 110, 300, 28), &window);
    locked->setText(QStringLiteral("Locked value"));
    auto* lock = new QVLockTokenFieldView(&window);
    // Same rectangle as the locked field and created after it, so the overlay covers it exactly.
    lock->setGeometry(340, 110, 300, 28);
    lock->setUpAfterLoad();

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Declared after the window, so the bubble is destroyed first, while its host still exists.
    HelpView help;
    help.buildHelpView(QStringLiteral("Opens and clicks are counted from the tracking of each message. "
                                      "Clicks on links of the web copy count too."),
                       QStringLiteral("How are opens counted?"), QStringLiteral("Read the guide"),
                       QStringLiteral("https://www.example.com/help"), true, QPointF(380, 470), false, &window);
    QVERIFY(!grabScreen(&window, QStringLiteral("kit_text_fields_and_bubble")).isEmpty());
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because a Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_MAIN(TestTextKit)
#include "tst_TextKit.moc"
