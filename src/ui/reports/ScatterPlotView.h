#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class DateManager;
class QPainter;

// A time graph of the statistics screens: several series of numbers drawn as filled
// lines over a date axis, with dashed guide lines on the value axis, a legend of the
// visible series under the chart and, while the pointer is over the chart, a box with
// the nearest point's value and one under the axis with its date (or, in the complex
// form, a campaign's figures and its name). Series can be hidden one by one.
//
// Record i stands for the moment firstDate + i units, where the unit (hours, days or
// months of 31 days) follows the length of the date range. Callers set the colours,
// texts and data, then setFirstDate, updateAnnotation, reloadData and, after it,
// updateHiddenScatterPlot (reloading shows every series again).
class ScatterPlotView : public QWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        Hours = 0,
        Days = 1,
        Months = 2
    };
    // Series index → value.
    using Record = QMap<int, double>;

    // The plot area's insets, before and after the legend takes its room.
    static constexpr int LeftInset = 50;
    static constexpr int RightInset = 40;
    static constexpr int TopInset = 25;
    static constexpr int BottomInset = 25;
    static constexpr int BottomInsetWithLegend = 50;

    explicit ScatterPlotView(QWidget* parent = nullptr);
    ~ScatterPlotView() override;

    // --- What the screens set --------------------------------------------------------
    // Record index → record; all records hold the same series.
    const QMap<int, Record>& allData() const { return m_allData; }
    void setAllData(const QMap<int, Record>& data) { m_allData = data; }
    // Record index → "SentDate" (date or text), "DisplayName" and, by series index as a
    // text, the count shown in the complex box.
    const QMap<int, QVariantMap>& complexAnnotationData() const { return m_complexAnnotationData; }
    void setComplexAnnotationData(const QMap<int, QVariantMap>& data) { m_complexAnnotationData = data; }
    // Series index → the key of its value box's text (with "_plural" and "_empty" forms).
    const QHash<int, QString>& localizedString() const { return m_localizedString; }
    void setLocalizedString(const QHash<int, QString>& keys) { m_localizedString = keys; }
    const QHash<int, QColor>& colors() const { return m_colors; }
    void setColors(const QHash<int, QColor>& colors) { m_colors = colors; }
    // Series index → the key of its legend label.
    const QHash<int, QString>& annotations() const { return m_annotations; }
    void setAnnotations(const QHash<int, QString>& keys) { m_annotations = keys; }
    const QSet<int>& indexesHiddenScatterPlot() const { return m_hidden; }
    void setIndexesHiddenScatterPlot(const QSet<int>& hidden) { m_hidden = hidden; }
    // 0: the legend is centred under the chart; any other value: at the left.
    int annotationPosition() const { return m_annotationPosition; }
    void setAnnotationPosition(int position) { m_annotationPosition = position; }
    bool hideAxisXTitle() const { return m_hideAxisXTitle; }
    void setHideAxisXTitle(bool hide) { m_hideAxisXTitle = hide; }
    bool complexAnnotation() const { return m_complexAnnotation; }
    void setComplexAnnotation(bool complex) { m_complexAnnotation = complex; }
    bool showPercentageComplexAnnotation() const { return m_showPercentage; }
    void setShowPercentageComplexAnnotation(bool show) { m_showPercentage = show; }
    // The dates' formatters (the account's time zone); the default instance without one.
    void setDateManager(std::shared_ptr<const DateManager> dates);

    // --- Range, series and axes -------------------------------------------------------
    // Chooses the unit from the whole days between the dates and scales the axes;
    // nothing happens when both are those already held.
    void setFirstDate(const QDateTime& first, const QDateTime& last);
    QDateTime firstDate() const { return m_firstDate; }
    QDateTime lastDate() const { return m_lastDate; }
    Kind kind() const { return m_kind; }
    static Kind kindForDays(qint64 days);
    static qint64 unitSeconds(Kind kind);
    // The units along the date axis: hours, days, or calendar months + 1.
    qint64 unitCount() const;

    void updateAnnotation();
    void reloadData();
    void updateHiddenScatterPlot();
    void updateAxes();
    // The largest value of the visible series (0 without any).
    float maxValueInData() const;

    // The axes as the last updateAxes left them.
    double xRangeLength() const { return m_xLength; }
    double yMax() const { return m_yMax; }
    double majorIntervalX() const { return m_xInterval; }
    qint64 majorIntervalY() const { return m_yInterval; }

    // The series drawn since the last reloadData, and whether one is hidden.
    int plotCount() const { return m_plotCount; }
    bool isPlotHidden(int series) const;
    int recordCount() const { return int(m_allData.size()); }
    // The record's value of the series (0 when absent).
    double valueAt(int record, int series) const;
    // The legend's labels, in drawing order, and where the legend sits in the view.
    QStringList legendLabels() const;
    QRect legendRect() const;

    // --- Geometry and the nearest point ----------------------------------------------
    QRectF plotArea() const;
    // Where a record of a series is drawn, in the view.
    QPointF pointOf(int series, int record) const;
    struct Closest
    {
        int series = -1;
        int record = -1;
        QPointF position;
        bool found() const { return series >= 0; }
    };
    // The visible point nearest to a place of the view: per series the nearest point,
    // then across series a later one only when strictly nearer.
    Closest findClosestScatterPlotToPoint(const QPointF& point) const;
    // Shows the boxes of the point nearest to the place; with no visible point, changes
    // nothing.
    void showPoint(const QPointF& point);
    void removePoint();
    bool hasTextAnnotation() const { return m_shown.found(); }
    const Closest& shownPoint() const { return m_shown; }
    QString textAnnotation() const { return m_textAnnotation; }
    QString dateAnnotation() const { return m_dateAnnotation; }

    // The text of key K for a number: K's own form when its whole part is 1, "K_plural"
    // for another non-zero number, "K_empty" for 0; "%@" receives the number.
    static QString formOf(const QString& key, double value);
    // A whole number with "." between groups of three digits.
    static QString groupedNumber(double value);
    // The date of an x value: firstDate + seconds, rounded to the nearest whole unit
    // from 1 January 1970 UTC (a half rounds up), in the unit's format; in months, the
    // calendar month of the nearest whole unit from firstDate.
    QString dateText(double seconds) const;
    // The date axis's labels from the left, each at its x value: none past the period's
    // last date (months go by the calendar, not by steps of 31 days).
    struct AxisLabel
    {
        double x = 0;
        QString text;
    };
    QList<AxisLabel> dateAxisLabels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor colorOf(int series) const;
    // A date in the format of the axis's unit.
    QString formattedDate(const QDateTime& date) const;
    void showNormalAnnotation(double x, double y, int series);
    void showComplexAnnotation(double x, double y, int series);
    void paintAxes(QPainter& painter, const QRectF& area) const;
    void paintSeries(QPainter& painter) const;
    void paintLegend(QPainter& painter) const;
    void paintBoxes(QPainter& painter) const;

    QMap<int, Record> m_allData;
    QMap<int, QVariantMap> m_complexAnnotationData;
    QHash<int, QString> m_localizedString;
    QHash<int, QColor> m_colors;
    QHash<int, QString> m_annotations;
    QSet<int> m_hidden;
    // Hidden state of the drawn series, applied by updateHiddenScatterPlot.
    QSet<int> m_plotsHidden;
    int m_annotationPosition = 0;
    bool m_hideAxisXTitle = false;
    bool m_complexAnnotation = false;
    bool m_showPercentage = false;
    std::shared_ptr<const DateManager> m_dates;

    Kind m_kind = Hours;
    QDateTime m_firstDate;
    QDateTime m_lastDate;
    int m_plotCount = 0;
    int m_bottomInset = BottomInset;
    double m_xLength = 0;
    double m_yMax = 10;
    double m_xInterval = 3600;
    qint64 m_yInterval = 2;
    QStringList m_legend;
    QList<int> m_legendSeries;

    Closest m_shown;
    QString m_textAnnotation;
    QString m_dateAnnotation;
    int m_shownSeriesColor = -1;
};
