#pragma once

#include <QWidget>

class QTimer;

// A progress bar that draws its own look: a light grey track and, over the filled part,
// a striped image that moves one point 30 times a second while animated. In its
// indeterminate mode (unstated) the whole track is filled.
class TarvonelProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit TarvonelProgressView(QWidget* parent = nullptr);
    ~TarvonelProgressView() override;

    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    double minValue() const { return m_minValue; }
    void setMinValue(double value);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value);
    bool unstated() const { return m_unstated; }
    void setUnstated(bool unstated);

    // The horizontal phase of the stripes, in points.
    double progressOffset() const { return m_progressOffset; }
    // The filled share of the track, from 0 to 1.
    double filledFraction() const;
    bool isAnimating() const { return m_animatorTimer != nullptr; }

    // From any thread: the ticks always run on the GUI thread. Starting again restarts
    // the phase with a single new timer; stopping without a timer does nothing.
    void startAnimation(QObject* sender = nullptr);
    void stopAnimation(QObject* sender = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startOnOwnThread();
    void stopOnOwnThread();

    double m_progressOffset = 0;
    QTimer* m_animatorTimer = nullptr;
    bool m_unstated = false;
    double m_value = 0;
    double m_minValue = 0;
    double m_maxValue = 100;
};
