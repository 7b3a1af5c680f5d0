#pragma once

// A button of a given cell class in a given state, and the check of its body and border
// colours, for the kit's cell tests.
#include "ui/kit/FontManager.h"
#include "ui/kit/MouseHovering.h"
#include "ui/kit/PointingHandCursorButton.h"

#include "KitPixels.h"

#include <QTest>

#include <type_traits>

using namespace KitPixels;

namespace CellSamples {

enum class State
{
    Normal,
    Hover,
    Pressed,
    Focused,
    Disabled
};

// A 160 × 50 button in a window, drawn by a new cell of the given class.
template <class Cell> struct Sample
{
    explicit Sample(State state, const QString& title = QString())
    {
        auto owned = std::make_unique<Cell>();
        cell = owned.get();
        button = new PointingHandCursorButton(&window);
        button->setCell(std::move(owned));
        button->setGeometry(10, 10, 160, 50);
        if (!title.isEmpty())
            button->setAttributedTitle(FontManager::styledText(title, 52));
        window.resize(180, 70);
        switch (state) {
        case State::Hover:
            if constexpr (std::is_base_of_v<MouseHovering, Cell>)
                cell->setMouseInside(true);
            break;
        case State::Pressed:
            button->setDown(true);
            break;
        case State::Focused:
            button->setFocusPolicy(Qt::StrongFocus);
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            break;
        case State::Disabled:
            button->setEnabled(false);
            break;
        case State::Normal:
            break;
        }
    }
    QImage render() { return renderOnWhite(*button); }

    QWidget window;
    PointingHandCursorButton* button = nullptr;
    Cell* cell = nullptr;
};

inline QColor grey(qreal level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

struct Look
{
    QColor start;
    QColor end;
    qreal bodyAlpha = 1;
    QColor border;
    qreal borderAlpha = 1;
};

// Checks the body at the vertical centre (a gradient over the bezel inset by half a
// point) and the border at the middle of the top edge.
inline void checkLook(const QImage& image, const Look& look)
{
    const int y = image.height() / 2;
    const QColor body =
        blend(Qt::white, gradientAt(look.start, look.end, 0.5, image.height() - 0.5, y), look.bodyAlpha);
    const QColor actualBody = image.pixelColor(image.width() / 2, y);
    QVERIFY2(near(actualBody, body), qPrintable(describe(actualBody) + " != " + describe(body)));
    // Row 0 holds half of the body's top row under the border.
    const QColor underBorder = blend(Qt::white, look.start, 0.5 * look.bodyAlpha);
    const QColor border = blend(underBorder, look.border, look.borderAlpha);
    const QColor actualBorder = image.pixelColor(image.width() / 2, 0);
    QVERIFY2(near(actualBorder, border), qPrintable(describe(actualBorder) + " != " + describe(border)));
}

// The rows of the orange looks (state, gradient start and end, alpha, border): the
// orange cells draw the same five looks.
inline void addOrangeLookRows()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    QTest::addColumn<qreal>("alpha");
    QTest::addColumn<QColor>("border");
    const QColor hot = QColor::fromRgbF(1.0f, 0.281f, 0.0f);
    const QColor rest = QColor::fromRgbF(1.0f, 0.334f, 0.0f);
    const QColor orangeBorder(216, 102, 19);
    QTest::newRow("normal") << int(State::Normal) << rest << rest << 1.0 << orangeBorder;
    QTest::newRow("hover") << int(State::Hover) << hot << hot << 1.0 << orangeBorder;
    QTest::newRow("pressed") << int(State::Pressed) << hot << hot << 1.0 << orangeBorder;
    QTest::newRow("focused") << int(State::Focused) << QColor(240, 128, 25) << QColor(233, 82, 27) << 1.0
                             << QColor(98, 98, 98);
    QTest::newRow("disabled") << int(State::Disabled) << grey(0.996) << grey(0.959) << 0.5 << QColor(176, 175, 175);
}

} // namespace CellSamples

using namespace CellSamples;
