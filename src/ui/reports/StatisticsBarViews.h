#pragma once

#include <QColor>
#include <QWidget>

// A rounded, bordered box filled with a light vertical gradient, behind the percentage
// figures of the statistics screens. Given a percentage, it fills that share of its
// width from the left in the bar's colour; without one it holds nothing.
class StatisticsBarPercentageView : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsBarPercentageView(QWidget* parent = nullptr);

    // 0 to 100 (clamped); a negative value removes the fill.
    double percentage() const { return m_percentage; }
    void setPercentage(double percentage);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_percentage = -1;
    QColor m_barColor;
};

// A cell of the percentage boxes: a grey line 2 points wide down its left edge.
class StatisticsBarPercentageCellView : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsBarPercentageCellView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
