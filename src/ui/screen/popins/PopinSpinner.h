#pragma once

#include <QColor>
#include <QProgressBar>

class QTimer;

// The busy spinner of the popins: a ring of fading spokes that turns while the bar is
// in its busy mode (no range) and shown, as ProgressIndicatorActivation leaves it.
class PopinSpinner : public QProgressBar
{
    Q_OBJECT

public:
    explicit PopinSpinner(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Whether the spokes are turning.
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isBusy() const { return minimum() == 0 && maximum() == 0; }
    void updateTimer();

    QColor m_color;
    QTimer* m_timer = nullptr;
    int m_step = 0;
};
