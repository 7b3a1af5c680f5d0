#pragma once

#include "ReportViewController.h"

#include <QList>

class CampaignReportDelegate;
class QAbstractButton;
class QLabel;
class QPushButton;
class ScatterPlotView;

// The home tab of a campaign report: the campaign's main figures and the time graph of
// its opens, clicks, bounces, unsubscriptions and complaints over its first 72 hours or
// its first 7 days, whose series can be hidden one by one; its refresh button lights
// when new activity arrived. It reads the home figures only once their load has ended.
class CampaignReportHomeViewController : public ReportViewController
{
    Q_OBJECT

public:
    // The graph's series, in the order of the manager's time-frame slots.
    static constexpr int SeriesCount = 5;
    enum class Period
    {
        Hours,
        Days
    };

    explicit CampaignReportHomeViewController(CampaignReportDelegate& delegate, QObject* parent = nullptr);

    void viewDidAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void setCouldRefresh(bool couldRefresh) override;

    Period period() const { return m_period; }
    void setPeriod(Period period);
    // Hides (or shows again) a series of the graph.
    void setSeriesHidden(int series, bool hidden);
    // Whether the tab has been redrawn since its figures last changed.
    bool isStale() const { return m_stale; }

    ScatterPlotView* scatterPlot() const { return m_plot; }
    QPushButton* refreshButton() const { return m_refresh; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* loadingLabel() const { return m_loading; }

    // The colours and the keys of the series' legend and point texts.
    static QColor colorOf(int series);
    static QString legendKeyOf(int series);
    static QString pointKeyOf(int series);

protected:
    QWidget* loadView() override;

private:
    void redraw();
    void drawGraph();

    CampaignReportDelegate& m_delegate;
    Period m_period = Period::Hours;
    bool m_stale = true;
    bool m_couldRefresh = false;
    ScatterPlotView* m_plot = nullptr;
    QPushButton* m_refresh = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_loading = nullptr;
    QAbstractButton* m_hours = nullptr;
    QAbstractButton* m_days = nullptr;
    QList<QAbstractButton*> m_series;
};
