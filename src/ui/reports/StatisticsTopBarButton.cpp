/*
 * Draws a flat checkable button from three states: checked, pressed and pointer inside. Qt keeps
 * the first two; the enter and leave handlers keep the third and ask for the repaint that shows
 * it.
 */
#include "StatisticsTopBarButton.h"

#include "graphics/ColorSystem.h"

#include <QPainter>

StatisticsTopBarButton::StatisticsTopBarButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
}

QSize StatisticsTopBarButton::sizeHint() const
{
    // Leaves 18 on either side of the centred title: a title 64 wide asks for 100 by 40.
    return {fontMetrics().horizontalAdvance(text()) + 36, 40};
}

void StatisticsTopBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool on = isChecked() || isDown();
    if (on) {
        painter.fillRect(rect(), QColor(62, 62, 62));
        painter.fillRect(QRect(0, height() - 4, width() + 2, 4), ColorSystem::orangeCorpColor());
    } else {
        painter.fillRect(rect(), QColor(71, 71, 71));
    }
    painter.setPen(on || m_mouseInside ? QColor(Qt::white) : QColor(175, 175, 175));
    // The rectangle loses 2 at its bottom, which lifts the centred title by 1.
    painter.drawText(rect().adjusted(0, 0, 0, -2), Qt::AlignCenter, text());
}

void StatisticsTopBarButton::enterEvent(QEnterEvent* event)
{
    m_mouseInside = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StatisticsTopBarButton::leaveEvent(QEvent* event)
{
    m_mouseInside = false;
    update();
    QAbstractButton::leaveEvent(event);
}
