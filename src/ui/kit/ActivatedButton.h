#pragma once

#include "ui/kit/PointingHandCursorButton.h"

// A button that can be deactivated: then it is dimmed to 0.6 and stays disabled
// whatever its owner asks, until it is activated again.
class ActivatedButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit ActivatedButton(QWidget* parent = nullptr);

    bool isActivated() const { return m_activated; }
    void setActivated(bool activated);
    // Ignored while deactivated.
    void setEnabled(bool enabled);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool m_activated = true;
};
