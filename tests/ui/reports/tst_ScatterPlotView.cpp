// The time graph: its unit and axes from the date range and the visible values, the
// nearest point under the pointer, the texts of its boxes, and what it draws.
#include "ScreenGrab.h"

#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "ui/kit/ShownTexts.h"
#include "ui/reports/CampaignReportHomeViewController.h"
#include "ui/reports/ScatterPlotView.h"

#include <QImage>
#include <QSet>
#include <QTest>
#include <QTimeZone>

namespace {

const QDateTime First(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());

// 48 hourly records of five series: series s peaks at record 10 + 5 s with 20 × (s + 1).
QMap<int, ScatterPlotView::Record> fiveSeries()
{
    QMap<int, ScatterPlotView::Record> data;
    for (int record = 0; record < 48; ++record) {
        ScatterPlotView::Record values;
        for (int series = 0; series < 5; ++series)
            values.insert(series, record == 10 + 5 * series ? 20.0 * (series + 1) : double(series));
        data.insert(record, values);
    }
    return data;
}

int pixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 12 && std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12)
                ++count;
        }
    }
    return count;
}

} // namespace

class tst_ScatterPlotView : public QObject
{
    Q_OBJECT

private:
    // A 48-hour graph of five series as the report's home tab sets it up.
    static void setUpFiveSeries(ScatterPlotView& view)
    {
        QHash<int, QColor> colours;
        QHash<int, QString> legends;
        QHash<int, QString> points;
        for (int series = 0; series < 5; ++series) {
            colours.insert(series, CampaignReportHomeViewController::colorOf(series));
            legends.insert(series, CampaignReportHomeViewController::legendKeyOf(series));
            points.insert(series, CampaignReportHomeViewController::pointKeyOf(series));
        }
        view.resize(720, 320);
        view.setDateManager(std::make_shared<DateManager>(QTimeZone::utc()));
        view.setColors(colours);
        view.setAnnotations(legends);
        view.setLocalizedString(points);
        view.setAllData(fiveSeries());
        view.setFirstDate(First, First.addSecs(48 * 3600));
        view.updateAnnotation();
        view.reloadData();
        view.updateHiddenScatterPlot();
    }

private slots:
    void theUnitFollowsTheWholeDaysOfTheRange_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<double>("interval");
        QTest::newRow("no range: hours, empty axis") << qint64(0) << 0 << qint64(0) << 3600.0;
        QTest::newRow("3 days: 72 hours, a label every 7") << qint64(3 * 86400) << 0 << qint64(72) << 7 * 3600.0;
        QTest::newRow("3 days and 23 hours are still 3 whole days")
            << qint64(4 * 86400 - 3600) << 0 << qint64(95) << 9 * 3600.0;
        QTest::newRow("4 days: days") << qint64(4 * 86400) << 1 << qint64(4) << 86400.0;
        QTest::newRow("7 days: a label every day") << qint64(7 * 86400) << 1 << qint64(7) << 86400.0;
        QTest::newRow("60 days: days") << qint64(60 * 86400) << 1 << qint64(60) << 6 * 86400.0;
        QTest::newRow("61 days: months, calendar months + 1") << qint64(61 * 86400) << 2 << qint64(3) << 2678400.0;
    }
    void theUnitFollowsTheWholeDaysOfTheRange()
    {
        QFETCH(qint64, seconds);
        QFETCH(int, kind);
        QFETCH(qint64, units);
        QFETCH(double, interval);
        ScatterPlotView view;
        view.setFirstDate(First, First.addSecs(seconds));
        QCOMPARE(int(view.kind()), kind);
        QCOMPARE(view.unitCount(), units);
        QCOMPARE(view.xRangeLength(), double(units * ScatterPlotView::unitSeconds(view.kind())));
        QCOMPARE(view.majorIntervalX(), interval);
    }

    void theValueAxisFitsTheVisibleSeries()
    {
        ScatterPlotView view;
        // No data: a top of 10 and guide lines every 2.
        view.setFirstDate(First, First.addSecs(48 * 3600));
        QCOMPARE(view.yMax(), 10.0);
        QCOMPARE(view.majorIntervalY(), 2);

        setUpFiveSeries(view);
        QCOMPARE(view.plotCount(), 5);
        QCOMPARE(view.maxValueInData(), 100.0f);
        QCOMPARE(view.yMax(), 120.0);
        QCOMPARE(view.majorIntervalY(), 24);

        // Hiding the highest series rescales to the others (80 → 96, lines every 19).
        view.setIndexesHiddenScatterPlot({4});
        view.updateHiddenScatterPlot();
        QVERIFY(view.isPlotHidden(4));
        QCOMPARE(view.maxValueInData(), 80.0f);
        QCOMPARE(view.yMax(), 96.0);
        QCOMPARE(view.majorIntervalY(), 19);
        QCOMPARE(view.legendLabels().size(), 4);

        // Every series hidden: back to 10.
        view.setIndexesHiddenScatterPlot({0, 1, 2, 3, 4});
        view.updateHiddenScatterPlot();
        QCOMPARE(view.yMax(), 10.0);
        QVERIFY(view.legendLabels().isEmpty());

        // A reload shows every series again until the hidden ones are applied.
        view.reloadData();
        QVERIFY(!view.isPlotHidden(4));
    }

    void theNearestVisiblePointIsShown()
    {
        ScatterPlotView view;
        setUpFiveSeries(view);
        // Right by the peak of the clicks (series 1, record 15, value 40).
        const QPointF peak = view.pointOf(1, 15);
        view.showPoint(peak + QPointF(2, -3));
        QVERIFY(view.hasTextAnnotation());
        QCOMPARE(view.shownPoint().series, 1);
        QCOMPARE(view.shownPoint().record, 15);
        QCOMPARE(view.textAnnotation(), QStringLiteral("40 clicks"));
        QCOMPARE(view.dateAnnotation(), QStringLiteral("15:00"));

        // Once the clicks are hidden the same place finds another series.
        view.setIndexesHiddenScatterPlot({1});
        view.updateHiddenScatterPlot();
        view.showPoint(peak + QPointF(2, -3));
        QVERIFY(view.shownPoint().series != 1);

        // With nothing visible nothing is found and the shown boxes stay.
        const QString shown = view.textAnnotation();
        view.setIndexesHiddenScatterPlot({0, 1, 2, 3, 4});
        view.updateHiddenScatterPlot();
        QVERIFY(!view.findClosestScatterPlotToPoint(peak).found());
        view.showPoint(peak);
        QCOMPARE(view.textAnnotation(), shown);
        view.removePoint();
        QVERIFY(!view.hasTextAnnotation());
        QVERIFY(view.dateAnnotation().isEmpty());
    }

    void anEquallyNearPointDoesNotReplaceTheFirstFound()
    {
        ScatterPlotView view;
        view.resize(600, 300);
        // Two series with the same values: their points coincide.
        QMap<int, ScatterPlotView::Record> data;
        for (int record = 0; record < 4; ++record)
            data.insert(record, {{0, 3.0 * record}, {1, 3.0 * record}});
        view.setAllData(data);
        view.setFirstDate(First, First.addSecs(4 * 3600));
        view.reloadData();
        const ScatterPlotView::Closest closest = view.findClosestScatterPlotToPoint(view.pointOf(1, 2));
        QCOMPARE(closest.series, 0);
        QCOMPARE(closest.record, 2);
        // The first record at value 0 sits at the plot area's origin and can be found.
        QCOMPARE(view.findClosestScatterPlotToPoint(view.plotArea().bottomLeft()).record, 0);
    }

    void theValueTextTakesTheFormOfItsNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << QStringLiteral("1 open");
        QTest::newRow("none") << 0.0 << QStringLiteral("No open");
        QTest::newRow("many, grouped") << 1234567.0 << QStringLiteral("1.234.567 opens");
        QTest::newRow("whole part of 1.6") << 1.6 << QStringLiteral("1 open");
    }
    void theValueTextTakesTheFormOfItsNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ScatterPlotView::formOf(QStringLiteral("UcStatCampaign_PointOpens"), value), text);
    }

    void theDateRoundsToTheNearestUnit()
    {
        ScatterPlotView view;
        view.setFirstDate(First, First.addSecs(7 * 86400));
        // Days: 11:59 rounds down, 12:00 (half a day) up.
        QCOMPARE(view.dateText(86400 + 11 * 3600 + 59 * 60), view.dateText(86400));
        QCOMPARE(view.dateText(86400 + 12 * 3600), view.dateText(2 * 86400));
        QVERIFY(view.dateText(86400) != view.dateText(2 * 86400));
    }

    // A period of a year ends in its last month: the axis holds one more unit, whose
    // date is not the period's, and months go by the calendar.
    void theDateAxisStopsAtThePeriodsEnd_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QDate>("lastLabel");
        const QDateTime yearStart(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
        QTest::newRow("a year to 29 December")
            << yearStart << QDateTime(QDate(2026, 12, 29), QTime(23, 59), QTimeZone::utc()) << 12 << QDate(2026, 12, 1);
        QTest::newRow("from 31 January, months of 28 and 30 days")
            << QDateTime(QDate(2026, 1, 31), QTime(0, 0), QTimeZone::utc())
            << QDateTime(QDate(2026, 6, 2), QTime(0, 0), QTimeZone::utc()) << 6 << QDate(2026, 6, 1);
        QTest::newRow("four days") << yearStart << yearStart.addDays(4) << 5 << QDate(2026, 1, 5);
    }
    void theDateAxisStopsAtThePeriodsEnd()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(int, labels);
        QFETCH(QDate, lastLabel);
        ScatterPlotView view;
        view.setFirstDate(first, last);
        const QList<ScatterPlotView::AxisLabel> axis = view.dateAxisLabels();
        QStringList texts;
        for (const ScatterPlotView::AxisLabel& label : axis)
            texts << label.text;
        QCOMPARE(axis.size(), labels);
        // Each label a different date, the last one the period's last unit.
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
        const DateManager& dates = DateManager::defaultInstance();
        const DateManager::Formatter formatter = view.kind() == ScatterPlotView::Months
                                                     ? dates.formatterMonthScatterPlot()
                                                     : dates.formatterDayScatterPlot();
        QVERIFY(formatter);
        QCOMPARE(texts.last(), formatter->stringFromDate(QDateTime(lastLabel, QTime(0, 0), QTimeZone::utc())));
        QVERIFY(axis.last().x <= view.xRangeLength());
    }

    void theComplexBoxShowsTheCampaignsFigures()
    {
        ScatterPlotView view;
        view.resize(600, 300);
        view.setComplexAnnotation(true);
        view.setShowPercentageComplexAnnotation(true);
        view.setLocalizedString({{0, QStringLiteral("UcStatCampaign_PointOpens")}});
        view.setAllData({{0, {{0, 37.8}}}, {1, {{0, 12.0}}}});
        view.setComplexAnnotationData(
            {{0, {{QStringLiteral("DisplayName"), QStringLiteral("Spring")}, {QStringLiteral("0"), 250}}}});
        view.setFirstDate(First, First.addSecs(2 * 3600));
        view.reloadData();
        view.showPoint(view.pointOf(0, 0));
        // The share is cut, not rounded; the count is the record's.
        QVERIFY2(view.textAnnotation().contains(QStringLiteral("37%")), qPrintable(view.textAnnotation()));
        QVERIFY(view.textAnnotation().contains(QStringLiteral(" - 250 opens")));
        QCOMPARE(view.dateAnnotation(), QStringLiteral("Spring"));
    }

    void theLegendStaysUnderTheDateAxisWhateverSizeTheViewTakesLater()
    {
        // Set up before the layout gave the view its final size, as a tab does while it loads.
        ScatterPlotView view;
        setUpFiveSeries(view);
        view.resize(900, 420);
        const QRect legend = view.legendRect();
        QVERIFY2(
            legend.top() >= view.plotArea().bottom() + 15,
            qPrintable(QStringLiteral("legend top %1, axis at %2").arg(legend.top()).arg(view.plotArea().bottom())));
        QVERIFY(legend.bottom() < view.height());
        QVERIFY(std::abs(legend.center().x() - view.width() / 2) <= 1);

        // At the left, it keeps to the left inset as the view grows.
        view.setAnnotationPosition(1);
        view.updateAnnotation();
        view.resize(1200, 600);
        QCOMPARE(view.legendRect().left(), ScatterPlotView::LeftInset + 20);
        QVERIFY(view.legendRect().top() >= view.plotArea().bottom() + 15);
    }

    void itDrawsItsSeriesAndLeavesHiddenOnesOut()
    {
        ScatterPlotView view;
        setUpFiveSeries(view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.showPoint(view.pointOf(2, 20));
        const QColor bounces = CampaignReportHomeViewController::colorOf(2);
        QImage picture = view.grab().toImage();
        QVERIFY(pixelsNear(picture, bounces) > 50);
        QVERIFY(!grabScreen(&view, QStringLiteral("scatter_48h_5_series")).isEmpty());

        view.removePoint();
        view.setIndexesHiddenScatterPlot({2});
        view.updateHiddenScatterPlot();
        picture = view.grab().toImage();
        // Neither its line, its points nor its legend mark are drawn.
        QCOMPARE(pixelsNear(picture, bounces), 0);
        QVERIFY(pixelsNear(picture, CampaignReportHomeViewController::colorOf(4)) > 50);
        QVERIFY(!grabScreen(&view, QStringLiteral("scatter_48h_one_hidden")).isEmpty());
    }

    // The first date stands under the axis's origin, beside the values' "0", not over
    // it; the last one stays inside the view; at the report's width and a narrow one.
    void theAxesLabelsReadWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("report") << 984;
        QTest::newRow("wide") << 1400;
    }
    void theAxesLabelsReadWhole()
    {
        QFETCH(int, width);
        ScatterPlotView view;
        setUpFiveSeries(view);
        view.resize(width, 320);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList faults;
        for (const ShownTextFault& fault : shownTextFaults(&view))
            faults << QStringLiteral("\u201c%1\u201d %2").arg(fault.text, fault.why);
        QVERIFY(!grabScreen(&view, QStringLiteral("scatter_axes_%1").arg(width)).isEmpty());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(tst_ScatterPlotView)
#include "tst_ScatterPlotView.moc"
