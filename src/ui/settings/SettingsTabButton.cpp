/*
 * Paints the tab button by hand from its pressed, chosen, enabled and hover state. The plain title
 * is kept beside the styled one given to the base button, because each repaint styles it afresh
 * for the current state. A title change goes through setTabTitle, which stores both and asks for a
 * repaint.
 */
#include "SettingsTabButton.h"

#include "ui/kit/FontManager.h"

#include <QPainter>

namespace {

const QColor Idle(71, 71, 71);
const QColor Chosen(62, 62, 62);
const QColor Bar(237, 72, 0);
constexpr int BarHeight = 4;
// Title styles: plain, and lit while chosen, pressed or hovered.
constexpr int PlainStyle = 3;
constexpr int LitStyle = 78;

} // namespace

SettingsTabButton::SettingsTabButton(QWidget* parent)
    : ActivatedButton(parent)
{
    setBordered(false);
}

void SettingsTabButton::setTabTitle(const QString& title)
{
    m_tabTitle = title;
    setAttributedTitle(FontManager::styledText(title, PlainStyle));
    update();
}

void SettingsTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect();
    const bool highlighted = isDown();
    const bool on = state();
    if (!highlighted && !on) {
        painter.fillRect(frame, Idle);
    } else {
        // A disabled button that is chosen keeps the idle grey and gets the bar at 80 % opacity.
        painter.fillRect(frame, isEnabled() ? Chosen : Idle);
        if (!(isEnabled() && mouseIsInside() && !on)) {
            QColor bar = Bar;
            if (!isEnabled())
                bar.setAlphaF(0.8);
            // QRect::bottom() is top + height - 1, hence the + 1: in a button 40 high the bar
            // fills rows 36 to 39.
            painter.fillRect(QRect(frame.left(), frame.bottom() - BarHeight + 1, frame.width(), BarHeight), bar);
        }
    }
    const bool lit = highlighted || on || mouseIsInside();
    // The title centred in the button, below the bar's height.
    const AttributedString title = FontManager::styledText(m_tabTitle, lit ? LitStyle : PlainStyle);
    const qreal height = title.size().height();
    title.draw(painter, QRectF(frame.left(), (frame.height() - height) / 2, frame.width(), height));
}
