/*
 * Keeps the whole name apart from the button's own text, and cuts a fresh label from it whenever
 * the name or the size changes.
 */
#include "ElidedTextButton.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

ElidedTextButton::ElidedTextButton(const QString& fullText, QWidget* parent)
    : QPushButton(parent)
    , m_fullText(fullText)
{
    showFitting();
}

void ElidedTextButton::setFullText(const QString& text)
{
    m_fullText = text;
    showFitting();
    updateGeometry();
}

QSize ElidedTextButton::sizeHint() const
{
    // As wide as the whole name: a layout gives it that room when it has it.
    const QSize shown = QPushButton::sizeHint();
    // The base hint covers the shortened label, so the missing width is added: a hint of 80 with
    // 60 shown of 150 becomes 170.
    const int extra = fontMetrics().horizontalAdvance(m_fullText) - fontMetrics().horizontalAdvance(text());
    return {shown.width() + std::max(0, extra), shown.height()};
}

QSize ElidedTextButton::minimumSizeHint() const
{
    // Independent of the name's length, so a layout can squeeze the button.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 16, QPushButton::minimumSizeHint().height()};
}

void ElidedTextButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    showFitting();
}

void ElidedTextButton::showFitting()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Measured inside the style's frame, since the full button width would overstate the room.
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() - 4;
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, std::max(room, 0));
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
