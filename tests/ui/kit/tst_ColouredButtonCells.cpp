/*
 * Checks the coloured button cells by rendering a button offscreen through Sample and comparing
 * the result with expected gradient, alpha and border values in checkLook(). Table-driven tests
 * take one state per row; the others drive the cell directly, through hover, fonts, offsets or
 * named keys, and read the result back from pixels, from the cell or from the button's attributed
 * title. Title colours that depend on state are written while the cell draws, so those tests must
 * render before they read. Each test function builds its own samples, so no state passes from one
 * to the next.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/ColouredButtonCells.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"

#include "CellSample.h"

#include <QTest>

using namespace KitPixels;

class TestColouredButtonCells : public QObject
{
    Q_OBJECT

private slots:
    void whiteLooks_data();
    void whiteLooks();
    void centredWhiteIsActiveOnHoverEvenDisabled();
    void orangeLooks_data();
    void orangeLooks();
    void bigOrangeLooksTheSameEnabledAndDisabled();
    void titlesAreRecolouredByState();
    void fontsOfTheCells();
    void centredLayoutPlacesTheGroup();
    void runtimeKeysFromAPropertyMap();
};

// The column names and types must match the QFETCH lines in whiteLooks(). The state travels as an
// int and is cast back to State there.
void TestColouredButtonCells::whiteLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    QTest::addColumn<qreal>("alpha");
    // Hover and pressed share this active pair. On a 0 to 255 scale it runs from about 251 to 230,
    // while the resting pair below runs from about 254 to 245, so the two looks differ mostly at
    // the end colour.
    const QColor activeStart = grey(0.984), activeEnd = grey(0.902);
    const QColor restStart = grey(0.996), restEnd = grey(0.959);
    QTest::newRow("normal") << int(State::Normal) << restStart << restEnd << 1.0;
    QTest::newRow("hover") << int(State::Hover) << activeStart << activeEnd << 1.0;
    QTest::newRow("pressed") << int(State::Pressed) << activeStart << activeEnd << 1.0;
    QTest::newRow("focused draws the normal look") << int(State::Focused) << restStart << restEnd << 1.0;
    // Disabled keeps the resting colours and changes only the alpha, which whiteLooks() expects on
    // the border as well as on the body.
    QTest::newRow("disabled at half alpha") << int(State::Disabled) << restStart << restEnd << 0.5;
}

void TestColouredButtonCells::whiteLooks()
{
    QFETCH(int, state);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    QFETCH(qreal, alpha);
    Sample<WhiteButtonCell> sample{State(state)};
    // The values stand in the order start, end, body alpha, border colour, border alpha; alpha is
    // passed twice because body and border fade together.
    checkLook(sample.render(), {start, end, alpha, QColor(176, 175, 175), alpha});

    // Hovered but disabled keeps the resting look.
    Sample<WhiteButtonCell> disabledHover{State::Disabled};
    // The sample is already disabled when the hover flag is set, so both hold at once. The
    // expected values equal those of the disabled row.
    disabledHover.cell->setMouseInside(true);
    checkLook(disabledHover.render(), {grey(0.996), grey(0.959), 0.5, QColor(176, 175, 175), 0.5});
}

// Here hover wins over disabled, unlike in WhiteButtonCell: the disabled sample shows the active
// pair, and its alpha stays 1 instead of dropping to 0.5.
void TestColouredButtonCells::centredWhiteIsActiveOnHoverEvenDisabled()
{
    Sample<CenteredWhiteButtonCell> normal{State::Normal};
    checkLook(normal.render(), {grey(0.996), grey(0.959), 1, QColor(178, 177, 177), 1});
    Sample<CenteredWhiteButtonCell> hover{State::Disabled};
    hover.cell->setMouseInside(true);
    checkLook(hover.render(), {grey(0.984), grey(0.902), 1, QColor(178, 177, 177), 1});
    // The ground outside the rounded bezel is white, whatever lies below the button.
    QImage onBlack(hover.button->size(), QImage::Format_ARGB32_Premultiplied);
    onBlack.fill(Qt::black);
    // DrawChildren without DrawWindowBackground keeps Qt from filling in the widget's background
    // first. Whatever is not black afterwards was painted by the button itself.
    hover.button->render(&onBlack, QPoint(), QRegion(), QWidget::DrawChildren);
    // A corner left unpainted would keep red at 0. The bound of 200 asks for a nearly white pixel
    // without fixing its exact value.
    QVERIFY(onBlack.pixelColor(0, 0).red() > 200);
}

// The rows come from a shared helper, which has to supply the columns state, start, end, alpha and
// border that orangeLooks() fetches.
void TestColouredButtonCells::orangeLooks_data()
{
    addOrangeLookRows();
}

void TestColouredButtonCells::orangeLooks()
{
    QFETCH(int, state);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    QFETCH(qreal, alpha);
    QFETCH(QColor, border);
    Sample<OrangeButtonCell> sample{State(state)};
    checkLook(sample.render(), {start, end, alpha, border, alpha});
}

void TestColouredButtonCells::bigOrangeLooksTheSameEnabledAndDisabled()
{
    Sample<BigOrangeButtonCell> enabled{State::Normal};
    Sample<BigOrangeButtonCell> disabled{State::Disabled};
    const QImage a = enabled.render();
    // Comparing whole images means that one differing pixel fails the test, edges and shadow
    // included.
    QCOMPARE(disabled.render(), a);
    // Green separates the two looks: 0.334 is about 85 of 255 at rest, and the 0.281 expected on
    // hover is about 72. Red and blue are the same in both.
    QVERIFY(near(a.pixelColor(80, 24), QColor::fromRgbF(1.0f, 0.334f, 0.0f)));
    // The body ends 3 points above the bottom; a faint shadow lies under it.
    QVERIFY(near(a.pixelColor(80, 49), Qt::white, 0));
    // The shadow is only required to be darker than pure white, so its exact strength can change
    // without breaking this check.
    QVERIFY(a.pixelColor(80, 48).red() < 255);
    Sample<BigOrangeButtonCell> hover{State::Hover};
    QVERIFY(near(hover.render().pixelColor(80, 24), QColor::fromRgbF(1.0f, 0.281f, 0.0f)));
}

void TestColouredButtonCells::titlesAreRecolouredByState()
{
    // A title without a colour yields an invalid QColor, so the comparison fails cleanly instead
    // of reading an empty optional.
    const auto titleColour = [](PointingHandCursorButton* button) {
        return button->attributedTitle().attributesAt(0).foregroundColor.value_or(QColor());
    };
    Sample<WhiteButtonCell> white{State::Normal, QStringLiteral("Annuler")};
    // The title gets its state colour during this drawing; without it the next line would see the
    // colour the title was created with.
    white.render();
    QCOMPARE(titleColour(white.button), ColorSystem::darkGreyColor());
    // An active look keeps the colour the last resting drawing set.
    white.cell->setMouseInside(true);
    white.render();
    QCOMPARE(titleColour(white.button), ColorSystem::darkGreyColor());

    Sample<OrangeButtonCell> orange{State::Normal, QStringLiteral("Envoyer")};
    orange.render();
    QCOMPARE(titleColour(orange.button), QColor(Qt::white));
    // Disabling alone is not enough: the title changes from white to half-transparent dark grey at
    // the next render.
    orange.button->setEnabled(false);
    orange.render();
    QColor halfGrey = ColorSystem::darkGreyColor();
    halfGrey.setAlphaF(0.5f);
    QCOMPARE(titleColour(orange.button), halfGrey);
    // The title colour already carries the half alpha, and the cell reports that it does no
    // dimming of its own.
    QVERIFY(!orange.cell->textDimsWhenDisabled());
}

void TestColouredButtonCells::fontsOfTheCells()
{
    const auto fontOf = [](PointingHandCursorButton* button) {
        return button->attributedTitle().attributesAt(0).font.value_or(QFont());
    };
    Sample<WhiteButtonCell> white{State::Normal, QStringLiteral("A")};
    // With no font given, the white cell falls back to a bold font of size 13.
    white.cell->setFont(std::nullopt);
    QVERIFY(fontOf(white.button).bold());
    // A QFont holds its size either in pixels or in points, and pixelSize() is -1 when points were
    // used. The check takes whichever is set, so 13 passes in both units.
    QCOMPARE(fontOf(white.button).pixelSize() > 0 ? fontOf(white.button).pixelSize()
                                                  : int(fontOf(white.button).pointSizeF()),
             13);
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(9);
    white.cell->setFont(courier);
    QCOMPARE(fontOf(white.button), courier);

    Sample<OrangeButtonCell> orange{State::Normal, QStringLiteral("A")};
    // The orange cell does not take the font as given: the title stays bold and differs from the
    // plain Courier that the white cell accepted unchanged.
    orange.cell->setFont(courier);
    QVERIFY(fontOf(orange.button).bold());
    QVERIFY(fontOf(orange.button) != courier);
}

void TestColouredButtonCells::centredLayoutPlacesTheGroup()
{
    Sample<ImageAndTextCell> empty{State::Normal};
    empty.cell->setOffset(QPointF(6, 0));
    // This call works out imageRect() and titleRect(), so it has to come before they are read.
    // With no image and no title the group has zero width and sits at the centre, 160 / 2 = 80,
    // moved by the offset of 6 to 86.
    empty.cell->drawingRectForBounds(QRectF(0, 0, 160, 50));
    QCOMPARE(empty.cell->imageRect(), QRectF(86, 0, 0, 50));
    QCOMPARE(empty.cell->titleRect(), QRectF(86, 0, 0, 50));

    Sample<ImageAndTextCell> both{State::Normal, QStringLiteral("Importer")};
    QImage icon(20, 20, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    both.button->setImage(icon);
    // The horizontal part is the gap between image and title. The vertical part moves the title
    // up, so 2 gives a y of -2, and the image stays where it is.
    both.cell->setTitleOffset(QPointF(6, 2));
    both.cell->drawingRectForBounds(QRectF(0, 0, 160, 50));
    const qreal tw = both.button->attributedTitle().size().width();
    // Image, gap and title are centred as one group. With a title 54 wide the group is 20 + 6 + 54
    // = 80, so the image starts at 40 and the title at 66.
    const qreal x0 = 80 - (20 + 6 + tw) / 2;
    QCOMPARE(both.cell->imageRect(), QRectF(x0, 0, 20, 50));
    QCOMPARE(both.cell->titleRect(), QRectF(x0 + 26, -2, tw, 50));
}

void TestColouredButtonCells::runtimeKeysFromAPropertyMap()
{
    Sample<OrangeButtonCell> orange{State::Normal, QStringLiteral("Valider")};
    // The map mixes known keys with one the cell does not have. The unknown one must not keep the
    // others from being applied.
    orange.cell->setValuesForKeys({{QStringLiteral("downOffset"), 3.0},
                                   {QStringLiteral("roundedRadius"), 6.0},
                                   {QStringLiteral("noCellMask"), true},
                                   {QStringLiteral("notAKey"), 12}});
    QCOMPARE(orange.cell->downOffset(), 3.0f);
    QCOMPARE(orange.cell->roundedRadius(), 6.0f);
    // The noCellMask key has no getter of its own in this test; its effect is read through
    // highlightsBy().
    QCOMPARE(orange.cell->highlightsBy(), int(ButtonCell::NoCellMask));

    Sample<WhiteButtonCell> white{State::Normal, QStringLiteral("Fermer")};
    white.cell->setValuesForKeys({{QStringLiteral("fontColor"), QStringLiteral("orange")},
                                  {QStringLiteral("leftOffset"), 4.0},
                                  {QStringLiteral("leaveLayoutColor"), true}});
    // The name "orange" was resolved to the corporate orange and written into the title at once;
    // no render is needed here, unlike for the state colours.
    QCOMPARE(white.button->attributedTitle().attributesAt(0).foregroundColor, ColorSystem::orangeCorpColor());
    QCOMPARE(white.cell->leftOffset(), 4.0f);
    QVERIFY(white.cell->leaveLayoutColor());
    // Setting a single key reports failure through its return value, which the map version above
    // does not show.
    QVERIFY(!white.cell->setValueForKey(QStringLiteral("unknown"), 1));

    Sample<CenteredWhiteButtonCell> centred{State::Normal};
    centred.cell->setValuesForKeys({{QStringLiteral("offset"), QPointF(2, 3)}});
    QCOMPARE(centred.cell->offset(), QPointF(2, 3));
}

QTEST_MAIN(TestColouredButtonCells)
#include "tst_ColouredButtonCells.moc"
