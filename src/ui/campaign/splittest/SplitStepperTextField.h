#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

// The two arrows beside the delay field: a value kept within its bounds, one step up or
// down per click.
class SplitStepper : public QWidget
{
    Q_OBJECT

public:
    explicit SplitStepper(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Takes the value within the bounds.
    void setValue(int value);
    void setBounds(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    // The user stepped the value.
    void stepped();

private:
    void step(int by);

    int m_value = 1;
    int m_minimum = 1;
    int m_maximum = 99;
    QPointer<QToolButton> m_up;
    QPointer<QToolButton> m_down;
};

class SplitStepperTextFieldDelegate
{
public:
    virtual ~SplitStepperTextFieldDelegate() = default;
    virtual void updateSplitDelayKind() = 0;
};

// The split delay field: a whole number tied to its stepper. Each edit passes the text
// to the stepper, which keeps it within its bounds; a value of 0 or less (an empty text
// counts as 0) or of 100 or more gives way to the stepper's. Its frame thickens while
// it is edited. Main thread only.
class SplitStepperTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit SplitStepperTextField(QWidget* parent = nullptr);

    void setStepper(SplitStepper* stepper) { m_stepper = stepper; }
    SplitStepper* stepper() const { return m_stepper; }
    void setDelegateSplit(SplitStepperTextFieldDelegate* delegate) { m_delegate = delegate; }
    qreal borderSize() const { return m_borderSize; }
    void setBorderSize(qreal size);

    // What an edit leaves: the text handed to the stepper, then, out of 1..99, the
    // stepper's value in its place.
    void updateTextField();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<SplitStepper> m_stepper;
    SplitStepperTextFieldDelegate* m_delegate = nullptr;
    qreal m_borderSize = 0.8;
    bool m_updating = false;
};
