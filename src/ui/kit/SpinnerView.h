#pragma once

#include <QWidget>

class QTimer;

// The spinning busy indicator: twelve spokes whose brightness turns round while it is
// animated; still while it is not.
class SpinnerView : public QWidget
{
    Q_OBJECT

public:
    explicit SpinnerView(QWidget* parent = nullptr);

    bool isAnimating() const { return m_timer != nullptr; }
    // The sender is unused; both are idempotent and belong to the GUI thread.
    void startAnimation(QObject* sender = nullptr);
    void stopAnimation(QObject* sender = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    int m_step = 0;
};
