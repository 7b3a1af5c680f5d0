/*
 * Exercises a menu row and the cell behind it, covering geometry, colours, check box images,
 * hover, clicks and the pixels finally painted. Rows come from makeRow(), which gives them one
 * fixed set of colours, so an expected colour tells which state won: selection, hover or neither.
 * Hover is driven by enter and leave events sent straight to the row, while the click tests show
 * the row first and use real mouse clicks. The geometry tests call the cell directly with a
 * proposed rectangle and look at how far it was moved.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/KitImages.h"
#include "ui/widgets/ScrollMenuButton.h"
#include "ui/widgets/ScrollMenuButtonCell.h"

#include <QEnterEvent>
#include <QTest>

namespace {

// Given to the row by makeRow() and compared again in the hover and drawing tests, so the two
// sides cannot drift apart.
const QColor kHover(225, 225, 225);

AttributedString text(const QString& value, const QColor& color = Qt::black)
{
    TextAttributes attributes;
    attributes.font = KitFonts::arial(13);
    attributes.foregroundColor = color;
    return AttributedString(value, attributes);
}

// A row set up as the list sets up its rows, with the default colours of the button.
std::unique_ptr<ScrollMenuButton> makeRow(float offsetX = 0, bool forCell = false)
{
    // Both branches yield a raw pointer to a row of the same 200 by 28 frame, and the unique_ptr
    // takes ownership of it.
    std::unique_ptr<ScrollMenuButton> row(forCell ? ScrollMenuButton::forCell(QRectF(0, 0, 200, 28))
                                                  : new ScrollMenuButton(QRectF(0, 0, 200, 28)));
    row->setMouseHoverColor(kHover);
    row->setBackgroundColor(Qt::white);
    row->setBackgroundSelectionColor(ColorSystem::orangeCorpColor());
    row->setFontMenuColor(ColorSystem::greyColor());
    row->setFontSelectionMenuColor(Qt::white);
    row->setFontMouseHoverColor(ColorSystem::greyColor());
    row->setOffsetX(offsetX);
    row->setRightTitle(text(QStringLiteral("12"), ColorSystem::greyColor()));
    row->initCell();
    row->setAttributedTitle(text(QStringLiteral("Opens")));
    return row;
}

// Any non-null image would do, as the test using it only asks whether the row has dropped it.
QImage icon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

void enter(QWidget* widget)
{
    // Sending the event directly makes hover independent of the real pointer, and the row need not
    // be shown.
    QEnterEvent event(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

QColor titleColor(const ScrollMenuButton& row)
{
    // A title without a foreground colour gives an invalid QColor, which fails the comparison
    // instead of reading an empty optional.
    return row.attributedTitle().attributesAt(0).foregroundColor.value_or(QColor());
}

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background and the children that QWidget::render()
    // draws by default, so a pixel has colour only if the widget painted it itself.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Counts the presses the row passes on, which differ between single and multiple selection.
struct DownRecorder : ScrollMenuButtonDelegate
{
    int downs = 0;
    void mouseDownInButton(ScrollMenuButton*) override { ++downs; }
};

} // namespace

class TestScrollMenuButton : public QObject
{
    Q_OBJECT

private slots:
    void indents_data();
    void indents();
    void titleCentredInTheRow_data();
    void titleCentredInTheRow();
    void rightTitleWhiteOnlyOnTheSelectionBackground();
    void checkBoxImages();
    void hoverOnlyWhenAllowed();
    void clickSelection_data();
    void clickSelection();
    void removingTheCheckBoxRemovesTheIcon();
    void rowForACell();
    void looksDrawn();
};

void TestScrollMenuButton::indents_data()
{
    // The title moves by the row's offset plus 5, and by 4 more when there is an icon: 20 + 5 + 4
    // = 29 for a sub-row with one. The image moves by the offset plus 5 only if there is an icon;
    // without one its rectangle stays where it was proposed, even in a sub-row.
    QTest::addColumn<float>("offsetX");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<qreal>("titleMove");
    QTest::addColumn<qreal>("imageMove");
    QTest::newRow("top-level") << 0.0f << false << 5.0 << 0.0;
    QTest::newRow("top-level, icon") << 0.0f << true << 9.0 << 5.0;
    QTest::newRow("sub-row") << 20.0f << false << 25.0 << 0.0;
    QTest::newRow("sub-row, icon") << 20.0f << true << 29.0 << 25.0;
}

void TestScrollMenuButton::indents()
{
    QFETCH(float, offsetX);
    QFETCH(bool, hasIcon);
    QFETCH(qreal, titleMove);
    QFETCH(qreal, imageMove);
    const auto row = makeRow(offsetX);
    const ScrollMenuButtonCell* cell = row->menuCell();
    // The offset given to the row has to reach the cell, since the cell computes both rectangles.
    QCOMPARE(cell->shift(), offsetX);
    const QRectF proposed(2, 6, 150, 16);
    QCOMPARE(cell->titleRect(proposed, 28, hasIcon).x() - proposed.x(), titleMove);
    QCOMPARE(cell->imageRect(proposed, hasIcon).x() - proposed.x(), imageMove);
}

void TestScrollMenuButton::titleCentredInTheRow_data()
{
    // The expected y is half the free height, less 1, less the title offset. For 28 and 16 that is
    // 12 / 2 - 1 = 5, and an offset of 3 lifts it to 2; for 40 and 20 it is 20 / 2 - 1 = 9.
    QTest::addColumn<qreal>("rowHeight");
    QTest::addColumn<qreal>("titleHeight");
    QTest::addColumn<float>("offset");
    QTest::addColumn<qreal>("y");
    QTest::newRow("28, 16") << 28.0 << 16.0 << 0.0f << 5.0;
    QTest::newRow("28, 16, lifted 3") << 28.0 << 16.0 << 3.0f << 2.0;
    QTest::newRow("40, 20") << 40.0 << 20.0 << 0.0f << 9.0;
}

void TestScrollMenuButton::titleCentredInTheRow()
{
    QFETCH(qreal, rowHeight);
    QFETCH(qreal, titleHeight);
    QFETCH(float, offset);
    QFETCH(qreal, y);
    ScrollMenuButtonCell cell;
    cell.setTitleOffsetY(offset);
    const QRectF rect = cell.titleRect(QRectF(2, 0, 100, titleHeight), rowHeight, false);
    QCOMPARE(rect.y(), y);
    // Centring moves the title but must not stretch it to the row height.
    QCOMPARE(rect.height(), titleHeight);
}

void TestScrollMenuButton::rightTitleWhiteOnlyOnTheSelectionBackground()
{
    const auto row = makeRow();
    // Asks the cell again on each call, so every check sees the colour for the state at that
    // moment.
    const auto colourOf = [&] {
        return row->menuCell()->displayedRightTitle().attributesAt(0).foregroundColor.value_or(QColor());
    };
    QCOMPARE(colourOf(), ColorSystem::greyColor());
    row->setSelected(true);
    QCOMPARE(colourOf(), QColor(Qt::white));
    row->setAllowMouseHoverOnSelection(true);
    enter(row.get()); // the hover background replaces the selection one
    QCOMPARE(colourOf(), ColorSystem::greyColor());
    leave(row.get());
    QCOMPARE(colourOf(), QColor(Qt::white));
    row->setSelected(false);
    QCOMPARE(colourOf(), ColorSystem::greyColor());
    // The caller's right title itself is never recoloured.
    QCOMPARE(row->menuCell()->rightTitle().attributesAt(0).foregroundColor, ColorSystem::greyColor());
}

void TestScrollMenuButton::checkBoxImages()
{
    const QImage box = KitImages::imageNamed(QStringLiteral("checkbox"));
    const QImage checked = KitImages::imageNamed(QStringLiteral("checkboxChecked"));
    const QImage disabled = KitImages::imageNamed(QStringLiteral("checkboxCheckedDisable"));
    // Without this check, missing pictures would all be null images and the comparisons below
    // would pass while proving nothing.
    QVERIFY(!box.isNull() && !checked.isNull() && !disabled.isNull());

    auto row = makeRow();
    row->setAllowCheck(true);
    row->setAllowMultiSelection(true);
    row->show();
    QVERIFY(QTest::qWaitForWindowExposed(row.get()));
    QCOMPARE(row->image(), box);
    // With multiple selection a click toggles, so the tick and the selection go on together here
    // and the second click takes the tick off again.
    QTest::mouseClick(row.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 14));
    QVERIFY(row->stateCheck());
    QVERIFY(row->isSelected());
    QCOMPARE(row->image(), checked);
    QTest::mouseClick(row.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 14));
    QVERIFY(!row->stateCheck());
    QCOMPARE(row->image(), box);

    // Selecting from code must tick the box just as a click does.
    row->setSelected(true);
    QCOMPARE(row->image(), checked);
    row->setEnabled(false);
    QCOMPARE(row->image(), disabled);
    row->setEnabled(true);
    QCOMPARE(row->image(), checked);
    // Disabling and enabling an unselected row must bring back the empty box, so the picture
    // follows the current state and not the last ticked one.
    row->setSelected(false);
    row->setEnabled(false);
    row->setEnabled(true);
    QCOMPARE(row->image(), box);
    QVERIFY(!row->stateCheck());
}

void TestScrollMenuButton::hoverOnlyWhenAllowed()
{
    auto row = makeRow();
    row->setSelected(false);
    const QColor background = row->menuCell()->backgroundColor();
    enter(row.get());
    // The row records that the pointer is inside even when hovering may not change its look.
    QVERIFY(row->inside());
    QCOMPARE(row->menuCell()->backgroundColor(), background);
    QCOMPARE(titleColor(*row), ColorSystem::greyColor());
    leave(row.get());
    QVERIFY(!row->inside());

    row->setAllowMouseHoverOnSelection(true);
    row->setSelected(true);
    // Selection, highlight and hover are all on at once: hover wins and suspends the highlight
    // until the pointer leaves.
    row->highlight(true);
    enter(row.get());
    QCOMPARE(row->menuCell()->backgroundColor(), kHover);
    QVERIFY(row->menuCell()->isMouseHovered());
    QVERIFY(!row->isHighlighted());
    QCOMPARE(titleColor(*row), ColorSystem::greyColor());
    leave(row.get());
    QCOMPARE(row->menuCell()->backgroundColor(), ColorSystem::orangeCorpColor());
    QCOMPARE(titleColor(*row), QColor(Qt::white));
    QVERIFY(row->isHighlighted()); // the highlight comes back
}

void TestScrollMenuButton::clickSelection_data()
{
    // A single-selection row is selected by a click and never deselected by one, and its delegate
    // hears of each press. With multiple selection the click toggles the row and the delegate's
    // mouseDownInButton() is not called.
    QTest::addColumn<bool>("multi");
    QTest::addColumn<bool>("selectedBefore");
    QTest::addColumn<bool>("selectedAfter");
    QTest::addColumn<int>("delegateDowns");
    QTest::newRow("single, unselected") << false << false << true << 1;
    QTest::newRow("single, selected stays") << false << true << true << 1;
    QTest::newRow("multi, unselected") << true << false << true << 0;
    QTest::newRow("multi, selected toggles off") << true << true << false << 0;
}

void TestScrollMenuButton::clickSelection()
{
    QFETCH(bool, multi);
    QFETCH(bool, selectedBefore);
    QFETCH(bool, selectedAfter);
    QFETCH(int, delegateDowns);
    auto row = makeRow();
    DownRecorder recorder;
    row->setDelegate(&recorder);
    row->setAllowMultiSelection(multi);
    row->setSelected(selectedBefore);
    row->show();
    QVERIFY(QTest::qWaitForWindowExposed(row.get()));
    QTest::mouseClick(row.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 14));
    QCOMPARE(row->isSelected(), selectedAfter);
    QCOMPARE(recorder.downs, delegateDowns);
    // A finished click must not leave the row thinking the pointer is still in it.
    QVERIFY(!row->inside());
}

void TestScrollMenuButton::removingTheCheckBoxRemovesTheIcon()
{
    auto row = makeRow();
    row->setImage(icon());
    // Turning the check box off clears whatever image the row holds, including one set through
    // setImage().
    row->setAllowCheck(false);
    QVERIFY(row->image().isNull());
}

void TestScrollMenuButton::rowForACell()
{
    // The offset passed is 0, yet the row ends with a shift of 40: a row made for a cell brings
    // its own indent. Its title is not lifted, while that of an ordinary row is lifted by 3.
    const auto row = makeRow(0, true);
    QVERIFY(!row->shouldColorImages());
    QVERIFY(!row->menuCell()->shouldColorImages());
    QCOMPARE(row->cellShift(), 40);
    QCOMPARE(row->menuCell()->shift(), 40.0f);
    QCOMPARE(row->menuCell()->titleOffsetY(), 0.0f);
    QCOMPARE(makeRow()->menuCell()->titleOffsetY(), 3.0f);
}

void TestScrollMenuButton::looksDrawn()
{
    auto row = makeRow();
    row->setSelected(false);
    // The point (196, 2) lies in the top right corner of the 200 by 28 row, away from the titles,
    // so it shows the background alone.
    QCOMPARE(render(*row).pixelColor(196, 2), QColor(Qt::white));
    row->setSelected(true);
    QCOMPARE(render(*row).pixelColor(196, 2), ColorSystem::orangeCorpColor());
    row->setSelected(false);
    row->highlight(true); // highlighted rows draw the selection look too
    QCOMPARE(render(*row).pixelColor(196, 2), ColorSystem::orangeCorpColor());
    row->highlight(false);
    row->setAllowMouseHoverOnSelection(true);
    enter(row.get());
    QCOMPARE(render(*row).pixelColor(196, 2), kHover);
}

QTEST_MAIN(TestScrollMenuButton)
#include "tst_ScrollMenuButton.moc"
