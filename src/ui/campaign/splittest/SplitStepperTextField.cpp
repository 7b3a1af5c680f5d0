/*
 * Pairs a line edit with two arrows whose widget holds the bounded value. Typing goes through
 * updateTextField, which hands the number to the stepper, corrects the text where needed and then
 * tells the delegate. A click on an arrow changes the stepper alone and emits stepped, so the
 * owner of both has to copy the value back to the field.
 */
#include "SplitStepperTextField.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

SplitStepper::SplitStepper(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("splitDelayUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("splitDelayDown"));
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up.data(), m_down.data()}) {
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void SplitStepper::setValue(int value)
{
    // Emits nothing, so code can set the value without triggering the handlers of stepped.
    m_value = std::clamp(value, m_minimum, m_maximum);
}

void SplitStepper::setBounds(int minimum, int maximum)
{
    m_minimum = minimum;
    // std::clamp needs a maximum that is not under the minimum: bounds of 5 and 2 become 5..5. The
    // current value is then brought within the new bounds.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void SplitStepper::step(int by)
{
    setValue(m_value + by);
    // Emitted even when the bound stopped the step, as with a click up at 99.
    emit stepped();
}

SplitStepperTextField::SplitStepperTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("splitDelayField"));
    setAlignment(Qt::AlignCenter);
    // Whole numbers only, as the field's "##" format.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this));
    setBorderSize(0.8);
    // textEdited comes from the user's edits and not from setText, so text written by code does
    // not pass through here.
    connect(this, &QLineEdit::textEdited, this, [this] { updateTextField(); });
}

void SplitStepperTextField::setBorderSize(qreal size)
{
    m_borderSize = size;
    // The style sheet gets whole pixels: 0.8 draws 1 and 2.0 draws 2.
    const int pixels = size >= 1.5 ? 2 : 1;
    setStyleSheet(QStringLiteral("QLineEdit { border: %1px solid rgb(176, 175, 175); border-radius: 2px;"
                                 " background: white; }")
                      .arg(pixels));
}

void SplitStepperTextField::updateTextField()
{
    if (m_updating)
        return;
    m_updating = true;
    // An empty text counts as 0.
    const int value = text().toInt();
    if (m_stepper) {
        m_stepper->setValue(value);
        // With bounds of 1..99, "150" becomes "99" and an emptied field becomes "1", while "7"
        // stays as typed.
        if (value >= 100 || value <= 0)
            setText(QString::number(m_stepper->value()));
    }
    m_updating = false;
    if (m_delegate)
        m_delegate->updateSplitDelayKind();
}

void SplitStepperTextField::focusInEvent(QFocusEvent* event)
{
    setBorderSize(2.0);
    QLineEdit::focusInEvent(event);
}

void SplitStepperTextField::focusOutEvent(QFocusEvent* event)
{
    setBorderSize(0.8);
    QLineEdit::focusOutEvent(event);
}

void SplitStepperTextField::mousePressEvent(QMouseEvent* event)
{
    setBorderSize(2.0);
    QLineEdit::mousePressEvent(event);
}
