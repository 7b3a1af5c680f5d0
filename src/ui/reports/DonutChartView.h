#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A ring chart (a pie with a hole) of a few values with one colour each, as the
// statistics screens show shares. The first slice starts at the left of the ring and the
// slices follow clockwise in the order of the values; each takes its share of the sum.
// A slice with no colour at its index is grey 147. It carries no label: the screens
// write the shares beside it. Callers replace the values and colours, then call show.
class DonutChartView : public QWidget
{
    Q_OBJECT

public:
    explicit DonutChartView(QWidget* parent = nullptr);

    QList<double> values() const { return m_values; }
    void setValues(const QList<double>& values) { m_values = values; }
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors) { m_colors = colors; }

    // Draws the values and colours set last.
    void show();
    bool isShown() const { return m_shown; }

    // The ring's outer radius and its hole's, from the view's size: the smaller side
    // over 2.8 and over 5.
    float pieRad() const;
    float pieInnerRad() const;
    // The fill of slice i.
    QColor fillOf(int index) const;
    // The slice drawn at an angle (degrees, counter-clockwise from the right, as on a
    // dial); -1 when none is (no values, or a sum of 0).
    int sliceAtAngle(double degrees) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
    QList<QColor> m_colors;
    bool m_shown = false;
};
