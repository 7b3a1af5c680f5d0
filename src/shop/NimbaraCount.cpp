/*
 * Keeps a typed text, a stepper value and a priced count in step. Typing reduces the text to its
 * digits and moves stepper and price when the number is in range; leaving the field settles what
 * typing left open; a stepper click rewrites all three values. Stepper changes after construction
 * go through setStepper, which clamps the value and enables the stepper again.
 */
#include "NimbaraCount.h"

#include <algorithm>

// Members initialise in declaration order, so m_minimum is ready for the stepper's clamp and
// m_stepperValue for m_priced. The field keeps the initial number unclamped.
NimbaraCount::NimbaraCount(Kind kind, int minimum, int initial)
    : m_kind(kind)
    , m_minimum(kind == Kind::Discover ? 2 : std::clamp(minimum, 1, Maximum))
    , m_field(QString::number(initial))
    , m_stepperValue(std::clamp(initial, m_minimum, Maximum))
    , m_priced(m_stepperValue)
{
}

void NimbaraCount::setStepper(int value)
{
    m_stepperValue = std::clamp(value, m_minimum, Maximum);
    m_stepperEnabled = true;
}

void NimbaraCount::textDidChange(const QString& text)
{
    if (text.isEmpty()) {
        m_field.clear();
        if (m_kind == Kind::Discover)
            m_priced = NoCount;
        else
            m_error = true;
        return;
    }
    m_error = false;
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    m_field = digits;
    // Leading zeros and very long texts read as a large count, never as an overflow.
    const int n = digits.size() > 3 ? Maximum + 1 : digits.toInt();
    const int lowest = m_kind == Kind::Discover ? 2 : m_minimum;
    // A low number stays in the field while stepper and price keep their last values: "1" may yet
    // become "12".
    if (n < lowest)
        return;
    if (n > Maximum) {
        m_stepperEnabled = false;
        return;
    }
    setStepper(n);
    m_priced = n;
}

void NimbaraCount::textEndEditing()
{
    m_error = false;
    const int n = m_field.size() > 3 ? Maximum + 1 : m_field.toInt();
    if (n > Maximum) {
        m_field = m_field.left(2);
        setStepper(m_field.toInt());
        return;
    }
    if (m_kind == Kind::Discover && n <= 1) {
        m_field.clear();
        setStepper(2);
        m_priced = NoCount;
        return;
    }
    if (m_kind == Kind::Users && n < m_minimum) {
        // The field shows the count the summary prices.
        setStepper(m_minimum);
        m_field = QString::number(m_minimum);
        m_priced = m_minimum;
        return;
    }
    m_field = QString::number(n);
}

void NimbaraCount::stepperOnClick(int value)
{
    // From an empty discover field a click lands on 2, whatever value the stepper sent.
    if (m_kind == Kind::Discover && m_field.isEmpty())
        value = 2;
    m_error = false;
    setStepper(value);
    m_field = QString::number(m_stepperValue);
    m_priced = m_stepperValue;
}
