#pragma once

#include <QString>

// The users count of the paid cloud offer's windows, without their views: the count
// field as typed, cleaned to its digits, and the stepper beside it. The discover window
// counts from 2 and shows no price for an empty field; the add-users and renew windows
// count from the offer's minimum and show an empty field in error. Counts of 100 and
// more are refused while typing and cut to their first two digits once typed.
class NimbaraCount
{
public:
    enum class Kind
    {
        Discover,
        Users
    };
    static constexpr int Maximum = 99;
    // The priced count of an empty discover field.
    static constexpr int NoCount = -1;

    NimbaraCount(Kind kind, int minimum, int initial);

    // The field's text changed as typed.
    void textDidChange(const QString& text);
    // The field was left.
    void textEndEditing();
    // The stepper was clicked to this value.
    void stepperOnClick(int value);

    QString field() const { return m_field; }
    int stepperValue() const { return m_stepperValue; }
    int stepperMinimum() const { return m_minimum; }
    bool isStepperEnabled() const { return m_stepperEnabled; }
    bool isError() const { return m_error; }
    // The count the prices are worked out for; NoCount for none.
    int pricedCount() const { return m_priced; }

private:
    void setStepper(int value);

    Kind m_kind;
    int m_minimum;
    QString m_field;
    int m_stepperValue;
    bool m_stepperEnabled = true;
    bool m_error = false;
    int m_priced;
};
