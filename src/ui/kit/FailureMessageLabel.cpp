/*
 * Keeps the stored message, styled text, tool tip and visibility in step; an empty message given
 * to showFailure() hides the line just as clearFailure() does.
 */
#include "FailureMessageLabel.h"

#include "ui/kit/FontManager.h"

FailureMessageLabel::FailureMessageLabel(QWidget* parent)
    : StyledLabel(parent)
{
    setVisible(false);
}

void FailureMessageLabel::showFailure(const QString& message)
{
    m_message = message;
    setAttributedStringValue(FontManager::styledText(message, 13, false, QColor(200, 30, 30)));
    setToolTip(message);
    setVisible(!message.isEmpty());
}

void FailureMessageLabel::clearFailure()
{
    m_message.clear();
    setAttributedStringValue(AttributedString());
    setToolTip(QString());
    setVisible(false);
}
