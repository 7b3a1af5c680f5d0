#pragma once

#include <QLineEdit>

class PartialFormatter;

// A numeric or hexadecimal field of the colour picker: its formatter refuses any
// keystroke beyond its limits, and every edit that leaves a text other than the one the
// field had when it took the focus is told at once.
class ColorTextfield : public QLineEdit
{
    Q_OBJECT

public:
    // Digits up to maxValue (3 characters), or with hexadecimal set, 6 hexadecimal digits.
    ColorTextfield(int maxValue, bool hexadecimal, QWidget* parent = nullptr);

    QString lastValue() const { return m_lastValue; }

signals:
    void textfieldDidChange(ColorTextfield* field);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_lastValue;
};
