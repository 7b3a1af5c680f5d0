#pragma once

#include "ReportHomeFigures.h"
#include "ReportViewController.h"

#include <QList>

class CampaignReportDelegate;
class QDateTime;
class DonutChartView;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class ScatterPlotView;
class StatisticsBarPercentageView;

// The home tab of a campaign report: the time graph of the campaign's opens, clicks,
// bounces, unsubscriptions and complaints over a chosen period after its first
// activity, whose series can be hidden one by one; the recipients count; the open,
// click, reactivity, bounce and opt-out figures with their rates, in all events or in
// distinct recipients; and the readers' behaviour: desktop against mobile, reading
// time and shares. It counts test sends or not as the user's stored choice says, leads
// to the recipients and technologies tabs, exports the report by e-mail or as PDF, and
// lights its refresh button when new activity arrived. It reads the home figures only
// once their load has ended, and the technologies once theirs has.
class CampaignReportHomeViewController : public ReportViewController
{
    Q_OBJECT

public:
    // The graph's series, in the order of the manager's time-frame slots.
    static constexpr int SeriesCount = 5;
    // The graph's periods after the first activity: 12, 24 and 48 hours, 3 days (hourly
    // slots), a week (daily slots).
    enum Period
    {
        Hours12,
        Hours24,
        Hours48,
        Days3,
        Week,
        PeriodCount
    };

    explicit CampaignReportHomeViewController(CampaignReportDelegate& delegate, QObject* parent = nullptr);

    void viewDidAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void setCouldRefresh(bool couldRefresh) override;
    void didResize() override;

    Period period() const { return m_period; }
    void setPeriod(Period period);
    // Hides (or shows again) a series of the graph.
    void setSeriesHidden(int series, bool hidden);
    // All events (false) or distinct recipients (true); redraws from memory.
    bool isDistinct() const { return m_distinct; }
    void setDistinct(bool distinct);
    // The include-tests check box: stored, and every tab of the report redraws.
    void ActionIncludeTest(bool included);
    // The export: the routing identifier, the campaign's name and the report document
    // are read off the GUI thread, the button disabled meanwhile; then refused with a
    // message when the routing identifier is unknown, else the export popin with the
    // document.
    void ActionGenerateReport();
    // Whether the export's reads are under way (a second export is refused).
    bool isPreparingReport() const { return m_preparingReport; }
    // The document as the export sends it, its routing identifier read where it is
    // called (the campaign's database).
    QJsonObject buildExportJSON() const;

    // Compact: one panel at a time, chosen by the switch buttons (the view is less than
    // 700 high).
    bool isFullView() const { return m_fullView; }
    // Whether the tab has been redrawn since its figures last changed.
    bool isStale() const { return m_stale; }
    // How many times the figures were drawn (for checks that a switch reloads nothing).
    int redrawCount() const { return m_redraws; }

    ScatterPlotView* scatterPlot() const { return m_plot; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* generateReportButton() const { return m_generate; }
    QCheckBox* includeTestCheckBox() const { return m_includeTest; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* loadingLabel() const { return m_loading; }
    QLabel* exportErrorLabel() const { return m_exportError; }
    QAbstractButton* globalDataButton() const { return m_global; }
    QAbstractButton* distinctDataButton() const { return m_distinctButton; }
    // The figures: their percentage as written ("33.3%") and their sentence.
    QString percentageOf(ReportHomeFigures::Figure figure) const;
    QString textOf(ReportHomeFigures::Figure figure) const;
    QString reactivityPercentage() const;
    QPushButton* detailsButton(ReportHomeFigures::DrillDown drill) const;
    QPushButton* technologyDetailsButton() const { return m_technologyDetails; }
    DonutChartView* donut() const { return m_donut; }
    QLabel* desktopPercentage() const { return m_desktopPercentage; }
    QLabel* mobilePercentage() const { return m_mobilePercentage; }
    QLabel* noDataTextField() const { return m_noDisplayTime; }
    // The three reading-time rows and the three sharing rows: bars and texts.
    QList<StatisticsBarPercentageView*> displayTimeBars() const { return m_timeBars; }
    QList<QLabel*> displayTimeTexts() const { return m_timePercents; }
    QList<StatisticsBarPercentageView*> viralityBars() const { return m_shareBars; }
    QList<QLabel*> viralityTexts() const { return m_shareTexts; }
    QWidget* firstDynamicView() const { return m_firstPanel; }
    QWidget* secondDynamicView() const { return m_secondPanel; }

    // The colours and the keys of the series' legend and point texts.
    static QColor colorOf(int series);
    static QString legendKeyOf(int series);
    static QString pointKeyOf(int series);

signals:
    // The export's reads came back: the popin was handed over or the refusal shown.
    void reportPrepared();

protected:
    QWidget* loadView() override;

private:
    // The include-tests choice could not be saved: the box and the figures go back to the
    // saved choice (unless another click changed it since) and the person is told.
    void includeTestRefused(bool included);

    QWidget* buildFiguresPanel(QWidget* parent);
    QWidget* buildBehaviourPanel(QWidget* parent);
    void prepareFigureFonts();
    void redraw();
    void drawGraph();
    void drawCounts();
    void drawTechnology();
    void drawBehaviour();
    void updateDynamicViews();
    void drillDown(ReportHomeFigures::DrillDown drill);
    void setPreparingReport(bool preparing);
    void showExportPopin(const QString& routingID, const QString& name, const QDateTime& sentDate,
                         const QJsonObject& document);

    CampaignReportDelegate& m_delegate;
    Period m_period = Hours48;
    bool m_stale = true;
    bool m_couldRefresh = false;
    bool m_distinct = true;
    bool m_fullView = true;
    bool m_showBehaviour = false;
    bool m_preparingReport = false;
    int m_redraws = 0;

    ScatterPlotView* m_plot = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_generate = nullptr;
    QCheckBox* m_includeTest = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_loading = nullptr;
    QLabel* m_exportError = nullptr;
    QAbstractButton* m_global = nullptr;
    QAbstractButton* m_distinctButton = nullptr;
    QAbstractButton* m_switchFigures = nullptr;
    QAbstractButton* m_switchBehaviour = nullptr;
    QList<QAbstractButton*> m_periods;
    QList<QAbstractButton*> m_series;
    QWidget* m_firstPanel = nullptr;
    QWidget* m_secondPanel = nullptr;
    // Opens, clicks, bounces, opt-outs.
    QList<QLabel*> m_percents;
    QList<QLabel*> m_texts;
    QLabel* m_reactivity = nullptr;
    QList<QPushButton*> m_details;
    QPushButton* m_technologyDetails = nullptr;
    DonutChartView* m_donut = nullptr;
    QLabel* m_desktopPercentage = nullptr;
    QLabel* m_mobilePercentage = nullptr;
    QLabel* m_desktopArrow = nullptr;
    QLabel* m_mobileArrow = nullptr;
    QList<StatisticsBarPercentageView*> m_timeBars;
    QList<QLabel*> m_timePercents;
    QLabel* m_noDisplayTime = nullptr;
    QList<StatisticsBarPercentageView*> m_shareBars;
    QList<QLabel*> m_shareTexts;
};
