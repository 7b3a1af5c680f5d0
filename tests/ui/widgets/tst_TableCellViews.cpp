/*
 * Renders table cell views and their helper controls into images and checks pixels, child geometry
 * and cursors. State is set through the setters before each render, so most tests need no window
 * on screen. The cell test covers which background wins when states combine, and the veil test
 * covers a disabled cell and its return to normal.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TooltipButton.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/TableCellViews.h"

#include "ScreenGrab.h"

#include <QTest>

namespace {

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // The white base stands for whatever lies behind the widget, so parts it leaves unpainted read
    // as white.
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

} // namespace

class TestTableCellViews : public QObject
{
    Q_OBJECT

private slots:
    void cellBackgroundsByState_data();
    void cellBackgroundsByState();
    void disabledCellIsVeiled();
    void buttonCellViewsFillTheirCell();
    void rowIndexButton();
    void titleBoxBand();
};

void TestTableCellViews::cellBackgroundsByState_data()
{
    // The rows fix the precedence: selection with the mouse over it comes first, then selection,
    // then the mouse, and the pair colour counts only when neither applies. Two rows set pair to
    // true to show that it is overruled.
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("mouseOver");
    QTest::addColumn<bool>("pair");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("selected under the mouse") << true << true << false << ColorSystem::orangeCorpColor();
    QTest::newRow("selected") << true << false << true << QColor(195, 195, 195);
    QTest::newRow("under the mouse") << false << true << true << QColor(208, 208, 208);
    QTest::newRow("pair") << false << false << true << QColor(Qt::white);
    QTest::newRow("odd") << false << false << false << QColor::fromRgbF(0.959f, 0.959f, 0.959f);
}

void TestTableCellViews::cellBackgroundsByState()
{
    QFETCH(bool, selected);
    QFETCH(bool, mouseOver);
    QFETCH(bool, pair);
    QFETCH(QColor, expected);
    QVTableCellView cell;
    cell.resize(60, 20);
    cell.setSelected(selected);
    cell.setMouseOver(mouseOver);
    cell.setPair(pair);
    cell.setRightBorder(true);
    const QImage image = render(cell);
    // Comparing rgb() brings both sides down to 8 bits per channel; fromRgbF() keeps finer values
    // than a pixel can hold.
    QCOMPARE(image.pixelColor(20, 10).rgb(), expected.rgb());
    // With a width of 60, x = 59 is the last pixel column, where the right border is drawn.
    QVERIFY(image.pixelColor(59, 10) != image.pixelColor(20, 10));
}

void TestTableCellViews::disabledCellIsVeiled()
{
    QVTableCellView cell;
    cell.resize(60, 20);
    cell.setSelected(true);
    auto* content = new QWidget(&cell);
    content->setGeometry(5, 5, 10, 10);
    cell.setCellEnabled(false);
    // The cell is never shown, so isVisible() would be false either way; isVisibleTo() tells
    // whether the veil would appear along with its cell.
    QVERIFY(cell.disabledView()->isVisibleTo(&cell));
    // The veil stays on top of content added later.
    auto* later = new QWidget(&cell);
    // Qt keeps siblings in stacking order, the last child being the topmost, so this proves the
    // veil was raised again.
    QCOMPARE(cell.children().last(), cell.disabledView());
    Q_UNUSED(later);
    const QImage image = render(cell);
    // The selected background has a red value of 195; anything above 215 means the veil has
    // lightened it. The point (40, 10) is clear of the content widget.
    QVERIFY(image.pixelColor(40, 10).red() > 215);
    cell.setCellEnabled(true);
    QVERIFY(!cell.disabledView()->isVisibleTo(&cell));
    QCOMPARE(render(cell).pixelColor(40, 10).rgb(), QColor(195, 195, 195).rgb());
}

void TestTableCellViews::buttonCellViewsFillTheirCell()
{
    QVCheckBoxButtonTableCellView box;
    box.resize(30, 22);
    // Qt holds back the resize event of a hidden widget until it is shown, so the button's
    // geometry is read after show().
    box.show();
    QCOMPARE(box.checkBoxButton()->geometry(), QRect(0, 0, 30, 22));
    QVERIFY(dynamic_cast<CheckBoxButtonCell*>(box.checkBoxButton()->cell()));
    QTest::mouseClick(box.checkBoxButton(), Qt::LeftButton);
    QVERIFY(box.checkBoxButton()->state());

    QVTooltipButtonTableCellView tooltip;
    tooltip.resize(24, 22);
    tooltip.show();
    QCOMPARE(tooltip.tooltipButton()->geometry(), QRect(0, 0, 24, 22));
    QVERIFY(!tooltip.tooltipButton()->isBordered());

    QVScrollButtonTableCellView scroll;
    scroll.resize(150, 26);
    scroll.show();
    // The scroll button keeps a margin of 5 at the sides and 2 above and below: 150 - 10 = 140 and
    // 26 - 4 = 22.
    QCOMPARE(scroll.scrollButton()->geometry(), QRect(5, 2, 140, 22));
    QVERIFY(!scroll.scrollButton()->isBordered());
}

void TestTableCellViews::rowIndexButton()
{
    QV_TableViewRowIndexButton button;
    button.resize(30, 20);
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    button.setImage(image);
    button.setBordered(false);
    // The image is 10 by 10 and the button 30 by 20, so red near both opposite corners means the
    // image fills the whole button.
    QCOMPARE(render(button).pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(render(button).pixelColor(28, 18), QColor(Qt::red));
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    button.setEnabled(false);
    QVERIFY(button.cursor().shape() != Qt::PointingHandCursor);
    QVERIFY(!button.cell()->textDimsWhenDisabled());
}

void TestTableCellViews::titleBoxBand()
{
    QV_TableViewMainTitleView box;
    box.resize(300, 100);
    QCOMPARE(box.titleBand(), QRectF(0, 1, 299, 43));
    const QImage image = render(box);
    // The band spans y from 1 to 44, so y = 20 falls inside it and y = 70 in the white area below.
    QVERIFY(image.pixelColor(150, 20).red() < 230);
    QCOMPARE(image.pixelColor(150, 70), QColor(Qt::white));
    QVERIFY(!grabScreen(&box, QStringLiteral("ui_widgets_table_title_box")).isEmpty());
}

QTEST_MAIN(TestTableCellViews)
#include "tst_TableCellViews.moc"
