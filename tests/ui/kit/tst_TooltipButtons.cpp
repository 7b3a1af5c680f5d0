/*
 * Drives the kit's buttons offscreen or in a small window and checks what they draw, show and
 * report. Hover is simulated by sending enter and leave events straight to a widget, so no real
 * pointer is moved. Drawing is checked by rendering a button to an image and reading its pixels,
 * and for progress bars by measuring the run of red on one row. The tooltip tests share a single
 * bubble reached through Tooltip::instance(), so what one test leaves on screen is visible to the
 * next. The radio matrix reports to a recording delegate, which lets a test count notifications as
 * well as read the selection.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/CustomRadioButtonMatrix.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/Tooltip.h"
#include "ui/kit/TooltipButton.h"
#include "ui/kit/ValidatorButton.h"
#include "ui/kit/ValidatorCells.h"

#include "KitPixels.h"

#include <QEnterEvent>
#include <QTest>

using namespace KitPixels;

namespace {

// sendEvent delivers synchronously, so the widget has handled the hover by the time this returns
// and a test can check the result on its next line. The same point (2, 2) is given in widget,
// window and screen coordinates, as QEnterEvent expects.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), widget->mapTo(widget->window(), QPointF(2, 2)),
                      widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Keeps the tags in the order they were reported, so a test sees both which radio was pressed and
// whether an extra notification came.
struct MatrixDelegate : CustomRadioButtonMatrixDelegate
{
    void buttonMatrixPressed(PointingHandCursorButton* button) override { pressed.append(button->tag()); }
    QList<qint64> pressed;
};

// The red pixels of a row, as [first, last].
std::pair<int, int> redSpan(const QImage& image, int y)
{
    // Both stay at -1 when the row holds no red, which is how a test recognises an absent bar.
    // Gaps between the two ends are not noticed.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The limits leave out pale edge pixels: pure red half blended with white is about (255,
        // 128, 128) and is not counted.
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

} // namespace

class TestTooltipButtons : public QObject
{
    Q_OBJECT

private slots:
    void hoverShowsTheBubbleCentredAboveAndTints();
    void lockedOrDisabledButtonsShowNothing();
    void rowDeleteButtonAlwaysShowsTheHand();
    void tooltipCellDrawsOnlyTheImage();
    void validatorBarFollowsTheProgress();
    void radioMatrixLaysOutAndKeepsOneChoice();
};

void TestTooltipButtons::hoverShowsTheBubbleCentredAboveAndTints()
{
    QWidget window;
    window.resize(300, 200);
    auto* button = new TooltipButton(&window);
    button->setGeometry(100, 120, 40, 24);
    button->setImage(solid(16, 16, Qt::black));
    button->setToolTip(QStringLiteral("Supprimer le contact"));
    button->setHighlightedColor(ColorSystem::orangeCorpColor());
    window.show();
    // The expectations below use screen coordinates, so the window must be on screen before they
    // are computed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage original = button->image();

    enter(button);
    Tooltip* bubble = Tooltip::instance();
    QVERIFY(bubble->isVisible());
    QCOMPARE(bubble->text().string(), QStringLiteral("Supprimer le contact"));
    const QPoint top = button->mapToGlobal(QPoint(0, 0));
    // The button is 40 wide, so 20 is its middle; the attach point lies one further right, on the
    // top edge.
    QCOMPARE(bubble->attachPoint(), QPoint(top.x() + 20 + 1, top.y()));
    // Centred above the button, its arrow one point above the top edge.
    QVERIFY(std::abs(bubble->geometry().center().x() - (top.x() + 20)) <= 1);
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // the bubble.
    QCOMPARE(bubble->geometry().bottom() + 1, top.y() - 1);
    QCOMPARE(button->image().pixelColor(8, 8), ColorSystem::orangeCorpColor());
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    // The tinted copy has the same size: the original is kept.
    QCOMPARE(button->originalImage(), original);

    leave(button);
    QVERIFY(!bubble->isVisible());
    QCOMPARE(button->image(), original);

    // A second view moves the one bubble there.
    auto* other = new TooltipButton(&window);
    other->setGeometry(10, 60, 30, 20);
    other->setToolTip(QStringLiteral("Modifier"));
    // The first button gets no leave event before the second is entered: the bubble has to change
    // view by itself.
    enter(button);
    enter(other);
    QCOMPARE(bubble->attachedView(), other);
    QCOMPARE(bubble->text().string(), QStringLiteral("Modifier"));
    // Hiding twice checks that a hidden bubble accepts another hide. It also leaves the shared
    // bubble hidden for the next test.
    Tooltip::hide();
    Tooltip::hide();
    QVERIFY(!bubble->isVisible());
}

void TestTooltipButtons::lockedOrDisabledButtonsShowNothing()
{
    QWidget window;
    auto* button = new TooltipButton(&window);
    button->setImage(solid(16, 16, Qt::black));
    button->setToolTip(QStringLiteral("Info"));
    button->setHighlightedColor(Qt::red);
    button->setLockTootTip(true);
    window.show();
    enter(button);
    QVERIFY(!Tooltip::instance()->isVisible());
    QCOMPARE(button->image().pixelColor(8, 8), QColor(Qt::black));

    // Unlocking first makes the disabled state the sole reason left for showing nothing.
    button->setLockTootTip(false);
    button->setEnabled(false);
    enter(button);
    QVERIFY(!Tooltip::instance()->isVisible());
    QCOMPARE(button->image().pixelColor(8, 8), QColor(Qt::black));
    QVERIFY(button->cursor().shape() != Qt::PointingHandCursor);
}

void TestTooltipButtons::rowDeleteButtonAlwaysShowsTheHand()
{
    QV_TableViewRowDeleteButton button;
    button.setEnabled(false);
    // Called directly because the button is not shown here; being disabled must not take the hand
    // away.
    button.resetCursorRects();
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
}

void TestTooltipButtons::tooltipCellDrawsOnlyTheImage()
{
    TooltipButton button;
    button.resize(20, 20);
    button.setTitle(QStringLiteral("never shown"));
    button.setImage(solid(10, 10, Qt::red));
    // The cast is unchecked and relies on the button being created with a TooltipButtonCell. A
    // 10-point image centred in 20 would cover rows 5 to 14; the margin of -1 lifts it to rows 4
    // to 13, hence red at 4 and white at 14.
    static_cast<TooltipButtonCell*>(button.cell())->setImageVerticalMargin(-1);
    const QImage image = renderOnWhite(button);
    QCOMPARE(image.pixelColor(10, 4), QColor(Qt::red));
    QCOMPARE(image.pixelColor(10, 14), QColor(Qt::white));
    QCOMPARE(image.pixelColor(2, 10), QColor(Qt::white));
}

void TestTooltipButtons::validatorBarFollowsTheProgress()
{
    ValidatorButton button;
    button.resize(204, 30);
    auto owned = std::make_unique<VB_SmallGrey>();
    // The button takes ownership of the cell, so this plain pointer is valid just as long as the
    // button keeps that cell.
    VB_SmallGrey* cell = owned.get();
    button.setCell(std::move(owned));
    QCOMPARE(redSpan(renderOnWhite(button), 15), (std::pair<int, int>{-1, -1}));
    button.setIsValidating(true);
    button.setProgress(0.5f);
    // An inset of 2 on both sides leaves 200 of the 204 points; half of that is a bar of 100,
    // covering pixels 2 to 101.
    QCOMPARE(cell->progressRect(QRectF(0, 0, 204, 30)), QRectF(2, 2, 100, 26));
    // The bar's rounded caps leave their outermost pixels partly covered.
    const auto [first, last] = redSpan(renderOnWhite(button), 15);
    QVERIFY(first >= 2 && first <= 3);
    QVERIFY(last >= 100 && last <= 101);
    button.setProgress(1);
    QVERIFY(redSpan(renderOnWhite(button), 15).second >= 200);

    ValidatorButton big;
    big.resize(200, 40);
    big.setCell(std::make_unique<VB_BigOrange>());
    big.setIsValidating(true);
    big.setProgress(0.25f);
    const auto span = redSpan(renderOnWhite(big), 20);
    // A quarter of 200 is 50 pixels; last - first + 1 counts both ends, and two pixels are allowed
    // for the edges.
    QVERIFY(std::abs(span.second - span.first + 1 - 50) <= 2);
}

void TestTooltipButtons::radioMatrixLaysOutAndKeepsOneChoice()
{
    CustomRadioButtonMatrix empty;
    empty.addButtonsWithImages({QStringLiteral("starOn")}, {}, {});
    // The width is just the two side margins of 8. The image adds to the height, which drops to 10
    // when the name is unknown.
    QCOMPARE(empty.size(), QSize(16, 26 + 8));
    CustomRadioButtonMatrix none;
    none.addButtonsWithImages({QStringLiteral("no-such-image")}, {}, {});
    QCOMPARE(none.size(), QSize(16, 10));

    CustomRadioButtonMatrix matrix;
    MatrixDelegate delegate;
    matrix.setDelegate(&delegate);
    const QList<AttributedString> titles = {FontManager::styledText(QStringLiteral("Objet"), 240),
                                            FontManager::styledText(QStringLiteral("Expéditeur"), 240)};
    matrix.addButtonsWithImages({QStringLiteral("starOn"), QStringLiteral("starOff")}, titles, {11, 22});
    const QList<PointingHandCursorButton*> radios = matrix.buttons();
    QCOMPARE(radios.size(), 2);
    // The radio 12 points after its image; the next pair 48 after the radio.
    QCOMPARE(radios[0]->x(), 8 + 28 + 12);
    // The 12 before a radio moves that radio but is not part of the advance. With a first radio 60
    // wide the advance is 136, so the second radio stands at 8 + 136 + 28 + 12 = 184.
    const int firstAdvance = 28 + radios[0]->width() + 48;
    QCOMPARE(radios[1]->x(), 8 + firstAdvance + 28 + 12);
    QCOMPARE(matrix.width(), 8 + firstAdvance + 28 + radios[1]->width() + 48 + 8);

    matrix.show();
    QTest::mouseClick(radios[1], Qt::LeftButton);
    QCOMPARE(delegate.pressed, QList<qint64>{22});
    QCOMPARE(matrix.selectedButton(), 22);
    QVERIFY(radios[1]->state());
    // Clicking the selected radio keeps it and tells nobody.
    QTest::mouseClick(radios[1], Qt::LeftButton);
    QVERIFY(radios[1]->state());
    QCOMPARE(delegate.pressed.size(), 1);
    QTest::mouseClick(radios[0], Qt::LeftButton);
    QVERIFY(radios[0]->state());
    QVERIFY(!radios[1]->state());
    matrix.selectButtonWithTag(22);
    QVERIFY(radios[1]->state() && !radios[0]->state());
    // Still two, from the two clicks that changed the choice: selecting by tag from code does not
    // notify the delegate.
    QCOMPARE(delegate.pressed.size(), 2);
    // An unknown tag switches both radios off, while selectedButton() goes on returning the last
    // tag that was found.
    matrix.selectButtonWithTag(99);
    QVERIFY(!radios[0]->state() && !radios[1]->state());
    QCOMPARE(matrix.selectedButton(), 22);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestTooltipButtons)
#include "tst_TooltipButtons.moc"
