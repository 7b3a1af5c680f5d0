/*
 * Draws sample buttons into images and compares their colours with the fill gradient, opacity and
 * border expected for a given state. The first two looks are table-driven: QtTest runs the _data
 * slot first and then calls the matching test slot once per row. The later tests build their
 * samples in place and probe single pixels, a title or a path. Each test makes its own buttons, so
 * no state passes from one test to the next.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/GradientButtonCells.h"

#include "CellSample.h"

class TestGradientButtonCells : public QObject
{
    Q_OBJECT

private slots:
    void orangeWithoutFontLooks_data();
    void orangeWithoutFontLooks();
    void orangeWithoutFontKeepsTheStoredTitle();
    void whiteWithoutFontLooks_data();
    void whiteWithoutFontLooks();
    void bigGreyHasNoDisabledLookAndFixedFont();
    void blackPressedFillIsSquare();
    void groupHalvesRoundTheirOuterSide();
};

void TestGradientButtonCells::orangeWithoutFontLooks_data()
{
    // The rows must supply the five columns that QFETCH reads by name and type in the test slot:
    // state, start, end, alpha and border.
    addOrangeLookRows();
}

void TestGradientButtonCells::orangeWithoutFontLooks()
{
    QFETCH(int, state);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    QFETCH(qreal, alpha);
    QFETCH(QColor, border);
    Sample<OrangeButtonCellWithoutFont> sample{State(state)};
    // The row's alpha is passed twice, for the fill and for the border, so both have to fade
    // together.
    checkLook(sample.render(), {start, end, alpha, border, alpha});
}

void TestGradientButtonCells::orangeWithoutFontKeepsTheStoredTitle()
{
    Sample<OrangeButtonCellWithoutFont> sample{State::Normal, QStringLiteral("Valider")};
    // Taken before the first render, so that a cell writing its own drawing attributes back into
    // the button would show up as a difference, enabled or disabled.
    const AttributedString before = sample.button->attributedTitle();
    sample.render();
    sample.button->setEnabled(false);
    sample.render();
    QCOMPARE(sample.button->attributedTitle(), before);
}

void TestGradientButtonCells::whiteWithoutFontLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    QTest::addColumn<qreal>("alpha");
    QTest::newRow("normal") << int(State::Normal) << grey(0.996) << grey(0.959) << 1.0;
    QTest::newRow("hover") << int(State::Hover) << grey(0.984) << grey(0.902) << 1.0;
    QTest::newRow("pressed") << int(State::Pressed) << grey(0.984) << grey(0.902) << 1.0;
    // Disabled keeps the normal gradient at half opacity, while hover and pressed share one darker
    // gradient.
    QTest::newRow("disabled") << int(State::Disabled) << grey(0.996) << grey(0.959) << 0.5;
}

void TestGradientButtonCells::whiteWithoutFontLooks()
{
    QFETCH(int, state);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    QFETCH(qreal, alpha);
    Sample<WhiteButtonCellWithoutFont> sample{State(state)};
    checkLook(sample.render(), {start, end, alpha, QColor(178, 177, 177), alpha});
    // Hovered while disabled: the hover look all the same.
    Sample<WhiteButtonCellWithoutFont> disabledHover{State::Disabled};
    // The expected opacity is 1, not the 0.5 of the disabled row, so the pointer takes precedence
    // over the disabled state.
    disabledHover.cell->setMouseInside(true);
    checkLook(disabledHover.render(), {grey(0.984), grey(0.902), 1, QColor(178, 177, 177), 1});
}

void TestGradientButtonCells::bigGreyHasNoDisabledLookAndFixedFont()
{
    Sample<BigGreyButtonCell> enabled{State::Normal};
    Sample<BigGreyButtonCell> disabled{State::Disabled};
    // Comparing whole images makes a difference in any one pixel fail.
    QCOMPARE(disabled.render(), enabled.render());
    checkLook(enabled.render(), {grey(0.996), grey(0.959), 1, QColor(178, 177, 177), 1});
    Sample<BigGreyButtonCell> titled{State::Normal, QStringLiteral("Parcourir")};
    // The cell is asked to set the font, but the result is read from the button's title, where the
    // attribute has to arrive.
    titled.cell->setFont();
    const QFont font = titled.button->attributedTitle().attributesAt(0).font.value_or(QFont());
    QVERIFY(font.bold());
}

void TestGradientButtonCells::blackPressedFillIsSquare()
{
    Sample<BlackButtonCell> normal{State::Normal};
    checkLook(normal.render(), {QColor(115, 115, 115), QColor(96, 96, 96), 1, QColor(70, 70, 70), 1});
    Sample<BlackButtonCell> pressed{State::Pressed};
    // Pixel (1, 1) lies about 14.8 from (12, 12), the centre of a radius-12 corner, so a rounded
    // fill would not cover it.
    pressed.cell->setCornerRadius(12);
    const QImage image = pressed.render();
    QVERIFY(near(image.pixelColor(80, 25), QColor(130, 130, 130), 3));
    // The fill reaches the corners though the border is rounded.
    QVERIFY(image.pixelColor(1, 1).red() < 200);
}

void TestGradientButtonCells::groupHalvesRoundTheirOuterSide()
{
    Sample<GroupButtonCell> left{State::Normal};
    left.cell->setIsLeft(true);
    const QPainterPath leftPath = left.cell->sidePath(QRectF(0, 0, 160, 50));
    // Both probed points are inside the 160 by 50 rectangle, so only a rounded corner can exclude
    // one of them.
    QVERIFY(!leftPath.contains(QPointF(0.6, 0.6)));
    QVERIFY(leftPath.contains(QPointF(159.4, 0.6)));
    Sample<GroupButtonCell> right{State::Normal};
    // The flag is not set here: a group button counts as the right half by default.
    const QPainterPath rightPath = right.cell->sidePath(QRectF(0, 0, 160, 50));
    QVERIFY(rightPath.contains(QPointF(0.6, 0.6)));
    QVERIFY(!rightPath.contains(QPointF(159.4, 0.6)));
    QVERIFY(near(left.render().pixelColor(80, 25),
                 gradientAt(QColor(252, 252, 252), QColor(229, 229, 229), 0.5, 49.5, 25)));
    left.button->setState(true);
    // Half-way down, the gradient from 252 to 229 gives about 240, so a reading of 224 within 3
    // can only come from the on state.
    QVERIFY(near(left.render().pixelColor(80, 25), QColor(224, 224, 224), 3));
    Sample<GroupButtonCell> focused{State::Focused};
    QVERIFY(near(focused.render().pixelColor(80, 25),
                 gradientAt(QColor(253, 253, 253), QColor(242, 242, 242), 0.5, 49.5, 25)));
}

QTEST_MAIN(TestGradientButtonCells)
#include "tst_GradientButtonCells.moc"
