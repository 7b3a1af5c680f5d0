#pragma once

#include "ui/kit/Button.h"

#include <QTimer>

class ValidatorButton;

// Asked when a press starts whether the countdown may begin.
class ValidatorButtonDelegate
{
public:
    virtual ~ValidatorButtonDelegate() = default;
    virtual bool canTriggerValidatorButton() = 0;
};

// A press-and-hold button: the action fires after about one second of holding (100
// steps of 10 ms); releasing or leaving the button before that cancels. The validator
// cells draw the countdown from isValidating and progress.
class ValidatorButton : public Button
{
    Q_OBJECT

public:
    explicit ValidatorButton(QWidget* parent = nullptr);

    bool isValidating() const { return m_isValidating; }
    void setIsValidating(bool validating) { m_isValidating = validating; }
    float progress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress; }
    // Not owned; the owner clears it before it goes away.
    ValidatorButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(ValidatorButtonDelegate* delegate) { m_delegate = delegate; }

    // A countdown step is scheduled.
    bool isCountingDown() const { return m_stepTimer.isActive(); }

    // One step of the countdown (run every 10 ms while held).
    void stepper();
    // Sends the action (queued on the main thread) and resets.
    void goValid();
    // Resets without sending anything.
    void goCancel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void scheduleStep();
    void sendHeldAction();

    bool m_isValidating = false;
    float m_progress = 0;
    int m_step = 0;
    ValidatorButtonDelegate* m_delegate = nullptr;
    // One timer for the countdown, so that a quick release and press never runs two.
    QTimer m_stepTimer;
};
