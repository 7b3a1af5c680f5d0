/*
 * Limits typing through a validator and signals user edits by comparing the text with the one
 * stored at focus time.
 */
#include "ColorTextfield.h"

#include "ui/kit/PartialFormatter.h"

ColorTextfield::ColorTextfield(int maxValue, bool hexadecimal, QWidget* parent)
    : QLineEdit(parent)
{
    PartialFormatter* formatter = hexadecimal ? PartialFormatter::partialFormatterForHexValue(this)
                                              : PartialFormatter::partialFormatterForIntegerValue(this);
    if (!hexadecimal) {
        formatter->setMaximumLength(3);
        formatter->setMaximumValue(maxValue);
    }
    setValidator(formatter);
    // textEdited comes from the user's edits and not from setText(), so filling the field from
    // code does not signal back.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != m_lastValue)
            emit textfieldDidChange(this);
    });
}

void ColorTextfield::focusInEvent(QFocusEvent* event)
{
    m_lastValue = text();
    QLineEdit::focusInEvent(event);
}
