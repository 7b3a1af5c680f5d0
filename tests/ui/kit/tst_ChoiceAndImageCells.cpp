#include "graphics/ColorSystem.h"
#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/ImageButtonCells.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/ScrollButtonCell.h"
#include "ui/kit/TextLinkButtonCell.h"

#include "KitPixels.h"

#include <QTest>

using namespace KitPixels;

namespace {

template <class Cell> struct Sample
{
    explicit Sample(QSize size = QSize(120, 30))
    {
        auto owned = std::make_unique<Cell>();
        cell = owned.get();
        button.setCell(std::move(owned));
        button.resize(size);
    }
    QImage render() { return renderOnWhite(button); }
    PointingHandCursorButton button;
    Cell* cell = nullptr;
};

} // namespace

class TestChoiceAndImageCells : public QObject
{
    Q_OBJECT

private slots:
    void scrollArrowIsPlacedAndColouredByState();
    void scrollRightTitleFollowsTheTitleAndIsShortenedOnce();
    void checkBoxDrawsTheImageOfItsState_data();
    void checkBoxDrawsTheImageOfItsState();
    void checkBoxFocusBackgroundAndResize();
    void radioDrawsItsOwnImages();
    void marginAndImageCellsMoveTheirContent();
    void imageCellStopsDimmingForGoodWhenAsked();
    void filterHalvesFollowTheState();
    void textLinkRingNeedsFocusAndFocusOn();
    void runtimeKeysOfTheCells();
};

void TestChoiceAndImageCells::scrollArrowIsPlacedAndColouredByState()
{
    Sample<ScrollButtonCell> sample;
    sample.button.setBordered(false);
    sample.cell->setNoBackgroundColor(true);
    // 120 × 30: base from x 101 to 110 at y 13, tip at (105.5, 19).
    QCOMPARE(sample.cell->arrowPath(QSizeF(120, 30)).boundingRect(), QRectF(101, 13, 9, 6));
    QVERIFY(near(sample.render().pixelColor(105, 15), ColorSystem::greyColor()));

    // Hover colour only with mouseHoverArrowON.
    sample.cell->setDidMouseHover(true);
    QVERIFY(near(sample.render().pixelColor(105, 15), ColorSystem::greyColor()));
    sample.cell->setMouseHoverArrowON(true);
    QVERIFY(near(sample.render().pixelColor(105, 15), ColorSystem::orangeCorpColor()));

    // Disabled: the normal colour at half alpha, even under the pointer.
    sample.button.setEnabled(false);
    QVERIFY(near(sample.render().pixelColor(105, 15), blend(Qt::white, ColorSystem::greyColor(), 0.5)));

    sample.button.setEnabled(true);
    sample.cell->setArrowON(false);
    QCOMPARE(sample.render().pixelColor(105, 15), QColor(Qt::white));

    // Margins move it left and down.
    sample.cell->setArrowHorizontalMargin(5);
    sample.cell->setArrowVerticalMargin(2);
    QCOMPARE(sample.cell->arrowPath(QSizeF(120, 30)).boundingRect(), QRectF(96, 15, 9, 6));
}

void TestChoiceAndImageCells::scrollRightTitleFollowsTheTitleAndIsShortenedOnce()
{
    Sample<ScrollButtonCell> sample(QSize(160, 30));
    sample.button.setBordered(false);
    sample.cell->setNoBackgroundColor(true);
    sample.button.setAttributedTitle(FontManager::styledText(QStringLiteral("Listes"), 240));
    sample.cell->setRightTitle(FontManager::styledText(QStringLiteral("(3)"), 240));
    sample.render();
    QCOMPARE(sample.cell->rightTitle().string(), QStringLiteral("(3)"));

    const QString longText = QStringLiteral("toutes les adresses du compte principal");
    sample.cell->setRightTitle(FontManager::styledText(longText, 240));
    sample.render();
    const QString shortened = sample.cell->rightTitle().string();
    QVERIFY(!shortened.isEmpty());
    QVERIFY(shortened.size() < longText.size());
    QVERIFY(longText.startsWith(shortened));
    // The shortened text is kept: a wider button no longer shows the rest.
    sample.button.resize(400, 30);
    sample.render();
    QCOMPARE(sample.cell->rightTitle().string(), shortened);
}

void TestChoiceAndImageCells::checkBoxDrawsTheImageOfItsState_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("on") << true << true << QColor(Qt::red);
    QTest::newRow("off") << false << true << QColor(Qt::green);
    QTest::newRow("on, disabled") << true << false << QColor(Qt::blue);
    QTest::newRow("off, disabled") << false << false << QColor(Qt::yellow);
}

void TestChoiceAndImageCells::checkBoxDrawsTheImageOfItsState()
{
    QFETCH(bool, on);
    QFETCH(bool, enabled);
    QFETCH(QColor, expected);
    Sample<CheckBoxButtonCell> sample;
    sample.cell->setImageCheck(solid(14, 14, Qt::red));
    sample.cell->setImageUncheck(solid(14, 14, Qt::green));
    sample.cell->setImageCheckDisable(solid(14, 14, Qt::blue));
    sample.cell->setImageUncheckDisable(solid(14, 14, Qt::yellow));
    sample.button.setState(on);
    sample.button.setEnabled(enabled);
    QCOMPARE(sample.render().pixelColor(7, 15), expected);
    QCOMPARE(sample.cell->imageFrame(), QRectF(0, 8, 14, 14));
}

void TestChoiceAndImageCells::checkBoxFocusBackgroundAndResize()
{
    Sample<CheckBoxButtonCell> sample;
    QImage hollow(14, 14, QImage::Format_ARGB32_Premultiplied);
    hollow.fill(Qt::transparent);
    sample.cell->setImageUncheck(hollow);
    QCOMPARE(sample.render().pixelColor(7, 15), QColor(Qt::white));
    sample.cell->setFocusOn(true);
    QVERIFY(near(sample.render().pixelColor(7, 15), QColor(98, 98, 98)));

    // Title width t and a 16-point image: t + 36, left edge and height kept.
    QWidget parent;
    Sample<CheckBoxButtonCell> box(QSize(300, 24));
    box.button.setParent(&parent);
    box.button.move(40, 12);
    box.button.setAttributedTitle(FontManager::styledText(QStringLiteral("Abonnés actifs"), 240));
    box.button.setImage(solid(16, 16, Qt::red));
    const qreal t = box.button.attributedTitle().size().width();
    box.cell->resize();
    QCOMPARE(box.button.geometry(), QRect(40, 12, int(std::ceil(t + 36)), 24));

    Sample<CheckBoxButtonCell> bare(QSize(300, 24));
    bare.cell->resize();
    QCOMPARE(bare.button.width(), 20);
}

void TestChoiceAndImageCells::radioDrawsItsOwnImages()
{
    Sample<RadioButtonCell> sample;
    sample.button.setImage(solid(16, 16, Qt::blue)); // never drawn
    sample.button.setAttributedTitle(FontManager::styledText(QStringLiteral("Tous"), 52));
    QCOMPARE(sample.render().pixelColor(8, 15), QColor(Qt::white));
    sample.button.setState(true);
    QVERIFY(near(sample.render().pixelColor(8, 15), ColorSystem::orangeCorpColor()));
    // Disabled: the dot is lightened with white.
    sample.button.setEnabled(false);
    QVERIFY(near(sample.render().pixelColor(8, 15), blend(ColorSystem::orangeCorpColor(), Qt::white, 0.5), 3));
}

void TestChoiceAndImageCells::marginAndImageCellsMoveTheirContent()
{
    Sample<MarginButtonCell> margin(QSize(40, 40));
    margin.button.setBordered(false);
    margin.button.setImage(solid(10, 10, Qt::red));
    margin.cell->setImageHorizontalMargin(5);
    margin.cell->setImageVerticalMargin(3);
    // Centred at (15, 15) by the base cell, then 5 right and 3 up.
    const QImage moved = margin.render();
    QCOMPARE(moved.pixelColor(20, 12), QColor(Qt::red));
    QCOMPARE(moved.pixelColor(29, 21), QColor(Qt::red));
    QCOMPARE(moved.pixelColor(20, 22), QColor(Qt::white));

    Sample<ImageButtonCell> image(QSize(40, 40));
    image.button.setBordered(false);
    image.button.setImage(solid(10, 10, Qt::red));
    image.cell->setImageVerticalMargin(-4);
    QCOMPARE(image.render().pixelColor(20, 24), QColor(Qt::red));
}

void TestChoiceAndImageCells::imageCellStopsDimmingForGoodWhenAsked()
{
    Sample<ImageButtonCell> sample(QSize(40, 40));
    sample.button.setBordered(false);
    sample.button.setImage(solid(10, 10, Qt::red));
    sample.button.setEnabled(false);
    QVERIFY(near(sample.render().pixelColor(20, 20), blend(Qt::white, Qt::red, 0.5)));
    sample.cell->setKeepColorForDisable(false);
    QCOMPARE(sample.render().pixelColor(20, 20), QColor(Qt::red));
    sample.cell->setKeepColorForDisable(true);
    sample.button.setEnabled(true);
    sample.button.setEnabled(false);
    QCOMPARE(sample.render().pixelColor(20, 20), QColor(Qt::red));
}

void TestChoiceAndImageCells::filterHalvesFollowTheState()
{
    Sample<FilterLeftSegButtCell> left(QSize(80, 22));
    QVERIFY(near(left.render().pixelColor(40, 11), QColor(244, 244, 244)));
    left.button.setState(true);
    QVERIFY(near(left.render().pixelColor(40, 11), ColorSystem::orangeCorpColor()));
    Sample<FilterRightSegButtCell> right(QSize(80, 22));
    right.button.setState(true);
    QVERIFY(near(right.render().pixelColor(40, 11), ColorSystem::orangeCorpColor()));
}

void TestChoiceAndImageCells::textLinkRingNeedsFocusAndFocusOn()
{
    QWidget window;
    window.resize(200, 60);
    auto* button = new PointingHandCursorButton(&window);
    auto owned = std::make_unique<TextLinkButtonCell>();
    TextLinkButtonCell* cell = owned.get();
    button->setCell(std::move(owned));
    button->setGeometry(10, 10, 120, 30);
    button->setFocusPolicy(Qt::StrongFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    // Without an image the ring is inset by 5 horizontally and 1.4 vertically.
    QCOMPARE(renderOnWhite(*button).pixelColor(60, 1), QColor(Qt::white));
    cell->setFocusOn(true);
    QVERIFY(renderOnWhite(*button).pixelColor(60, 1).red() < 240);
}

void TestChoiceAndImageCells::runtimeKeysOfTheCells()
{
    Sample<ScrollButtonCell> scroll;
    scroll.cell->setValuesForKeys({{QStringLiteral("arrowWidth"), 12.0},
                                   {QStringLiteral("arrowVerticalMargin"), 2},
                                   {QStringLiteral("mouseHoverArrowON"), true},
                                   {QStringLiteral("cornerRadius"), 5.0}});
    QCOMPARE(scroll.cell->arrowWidth(), 12.0f);
    QCOMPARE(scroll.cell->arrowVerticalMargin(), 2);
    QVERIFY(scroll.cell->mouseHoverArrowON());

    Sample<CheckBoxButtonCell> box;
    box.cell->setValuesForKeys({{QStringLiteral("titleLeftOffset"), 3.0},
                                {QStringLiteral("focusRingColor"), QColor(Qt::red)},
                                {QStringLiteral("localized"), QStringLiteral("no.such.key")}});
    QCOMPARE(box.cell->titleLeftOffset(), 3.0f);
    QCOMPARE(box.cell->focusRingColor(), QColor(Qt::red));
    QCOMPARE(box.button.title(), QStringLiteral("no.such.key"));

    Sample<RadioButtonCell> radio;
    radio.cell->setValuesForKeys(
        {{QStringLiteral("fontStyle"), 52}, {QStringLiteral("fontColor"), QStringLiteral("nope")}});
    QCOMPARE(radio.cell->fontStyle(), 52);
}

QTEST_MAIN(TestChoiceAndImageCells)
#include "tst_ChoiceAndImageCells.moc"
