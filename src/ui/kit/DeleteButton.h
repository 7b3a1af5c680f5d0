#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>

class StyledLabel;

class DeleteButtonDelegate
{
public:
    virtual ~DeleteButtonDelegate() = default;
    // Before the first growth step: the delegate widens the control to the width to reach.
    virtual void prepareForExpansion() = 0;
    virtual void didConfirmDeletion() = 0;
    // After the shrinking, and on reset: the delegate gives back the resting frame.
    virtual void goBackToNormal() = 0;
};

// A delete control that asks for confirmation in place: a 16-point round cross at rest;
// a first click grows a pill with the deletion label leftward across the control in 16
// steps of 12.5 ms; a click on the expanded pill confirms; losing the keyboard focus
// shrinks the pill back the same way and tells the delegate, never confirming.
class DeleteButton : public QWidget
{
    Q_OBJECT

public:
    enum State
    {
        Normal = 0,
        Growing = 1,
        Expanded = 2,
        Shrinking = 3
    };
    static constexpr int kStepMs = 12; // 12.5 ms on the platform; whole milliseconds here
    static constexpr int kSteps = 16;

    explicit DeleteButton(QWidget* parent = nullptr);
    ~DeleteButton() override;

    // Runs a step later; tests drive the steps themselves. The default waits kStepMs on
    // the event loop.
    using Scheduler = std::function<void(std::function<void()> step)>;
    void setScheduler(Scheduler scheduler);

    void fireAnimStep();
    void fireCancelAnimStep();
    void reset();
    void cancelDeletion();

    State state() const { return m_state; }
    int animStep() const { return m_animStep; }
    StyledLabel* label() const { return m_label; }
    // Where the pill is drawn now (empty at rest).
    QRectF pillRect() const;
    DeleteButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(DeleteButtonDelegate* delegate) { m_delegate = delegate; }

    static QColor pillColor() { return QColor(252, 226, 222); }
    static QColor pillBorderColor() { return QColor(214, 64, 48); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void schedule(void (DeleteButton::*step)());

    State m_state = Normal;
    int m_animStep = 0;
    StyledLabel* m_label = nullptr;
    DeleteButtonDelegate* m_delegate = nullptr;
    Scheduler m_scheduler;
};
