#pragma once

#include "HomeChartData.h"

#include <QColor>
#include <QSet>
#include <QWidget>

// The chart of the home screen: opens, clicks, unsubscribers and bounces of the last
// campaign hour by hour, or of the last campaigns side by side (as shares of their
// recipients), with a legend of the series shown. The mouse over it shows the values
// of the nearest point.
class HomeChartView : public QWidget
{
    Q_OBJECT

public:
    explicit HomeChartView(QWidget* parent = nullptr);

    // The series' colours and name keys, by figure number.
    static QColor colorOf(int series);
    static QString nameKeyOf(int series);
    static QString infoKeyOf(int series);

    void setData(const HomeChartData& data);
    const HomeChartData& data() const { return m_data; }
    void setHiddenSeries(const QSet<int>& hidden);
    const QSet<int>& hiddenSeries() const { return m_hidden; }

    // The number of points of each series, and the slot nearest to a place of the view
    // (-1 outside the plot or without points).
    int slotCount() const;
    int slotAt(const QPointF& position) const;
    QRectF plotArea() const;
    // The point shown under the mouse: its slot, or -1; its values as text.
    void showPoint(const QPointF& position);
    void removePoint();
    int shownSlot() const { return m_shownSlot; }
    QString shownPointText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    qint64 valueAt(int slot, int series) const;
    qint64 highestValue() const;
    QString slotLabel(int slot) const;

    HomeChartData m_data;
    QSet<int> m_hidden;
    int m_shownSlot = -1;
};
