#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

// One horizontal bar of a technology chart: a coloured bar from the left edge whose
// length and colour follow the percentage (light blue at 0, dark blue at 100; a full
// bar reaches the name), the group's name, and the percentage with one decimal.
class ReportTechnologyBarChartViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ReportTechnologyBarChartViewController(QWidget* parent = nullptr);

    void setValueName(const QString& name, double percentage);
    float percent() const { return m_percent; }
    QString valueName() const;
    QString percentageText() const;
    // The bar's rectangle, in the view's coordinates.
    QRect barRect() const;
    QColor barColor() const;

    // Where the name starts: the length of a full bar.
    int nameX() const;
    float getWidthForPercentage(float percentage) const;
    static float getRedColorForPercentage(float percentage);
    static float getGreenColorForPercentage(float percentage);
    static float getBlueColorForPercentage(float percentage);

    void didResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    float m_percent = 0;
    QLabel* m_name = nullptr;
    QLabel* m_percentage = nullptr;
};

// The bars of one technology chart, stacked from the top, the first the highest. Every
// bar stays inside the view: they share its height when there are more than fit at
// their natural 22 points.
class ReportTechnologyBarChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportTechnologyBarChartView(QWidget* parent = nullptr);

    // Replaces the bars: a name and a percentage each, in the order given.
    void setBars(const QList<QPair<QString, double>>& bars);
    QList<ReportTechnologyBarChartViewController*> bars() const { return m_bars; }
    static constexpr int BarHeight = 22;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutBars();
    QList<ReportTechnologyBarChartViewController*> m_bars;
};
