#pragma once

#include "ReportViewController.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QTimeZone>

#include <memory>

class GlobalCampaignsTableView;
class GlobalReportDelegate;
class Notification;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class ScatterPlotView;

// The first tab of the global report: the period's title, a totals banner (campaigns
// and e-mails sent, open, click and unsubscription rates), a time chart of five series
// whose visible series the user picks, and the table of the period's campaigns whose
// figure columns the user picks, with its totals footer and its CSV export. It offers
// the include-tests switch (kept in the user's settings; the figures change without a
// load) and the refresh button, lit while newer statistics wait. It reads the home
// figures only once their load has ended; below 700 points of height it shows the
// chart or the totals, as a switch chooses.
class GlobalReportHomeViewController : public ReportViewController
{
    Q_OBJECT

public:
    static constexpr int SeriesCount = 5;
    static constexpr int SmallHeight = 700;

    explicit GlobalReportHomeViewController(GlobalReportDelegate& delegate, QObject* parent = nullptr);
    ~GlobalReportHomeViewController() override;

    void viewDidAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void setCouldRefresh(bool couldRefresh) override;
    void didResize() override;

    // The include-tests switch: stored, and every tab redraws.
    void ActionIncludeTest(bool included);
    // Small windows: the chart (true) or the totals.
    void showGraph(bool graph);
    // The column menu's chosen keys (key k is table column k + 1) and the series shown.
    QSet<int> chosenColumns() const { return m_columns; }
    void chooseColumns(const QSet<int>& keys);
    QSet<int> chosenSeries() const { return m_series; }
    void chooseSeries(const QSet<int>& series);
    // The export: the save dialog, then the file.
    void ExportButtonClicked();
    void exportToPath(const QString& path);
    bool isExporting() const { return m_exporting; }
    int lastExportKind() const { return m_lastExportKind; }
    std::shared_ptr<Notification> exportTask() const { return m_exportTask; }

    // The banner's texts as shown (the rates' pieces joined), and its titles.
    QStringList bannerValues() const;
    QStringList bannerTitles() const;
    bool isStale() const { return m_stale; }
    int redrawCount() const { return m_redraws; }
    bool isSmallWindow() const { return m_small; }

    // The period title "Statistics from … to …".
    static QString periodTitle(const QDateTime& start, const QDateTime& end, const QTimeZone& zone);
    // A rate cut to one decimal: "<whole>", then the separator and the first decimal when
    // it is not 0, then "%"; 0 over 0.
    static QString bannerRate(qint64 count, qint64 base);
    // The table's title for that many campaigns.
    static QString tableTitle(qint64 campaigns);

    static QColor colorOf(int series);

    GlobalCampaignsTableView* table() const { return m_table; }
    ScatterPlotView* scatterPlot() const { return m_plot; }
    QCheckBox* includeTestCheckBox() const { return m_includeTest; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* exportButton() const { return m_export; }
    QToolButton* columnsButton() const { return m_columnsButton; }
    QToolButton* seriesButton() const { return m_seriesButton; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* tableTitleLabel() const { return m_tableTitle; }
    QWidget* splitControl() const { return m_splitControl; }
    QWidget* banner() const { return m_banner; }
    QWidget* chartArea() const { return m_chartArea; }

protected:
    QWidget* loadView() override;

private:
    // The include-tests choice could not be saved: the box and the figures follow the
    // choice kept, and the person is told.
    void includeTestRefused(bool included, bool kept);

    QWidget* buildBanner(QWidget* parent);
    QWidget* buildChart(QWidget* parent);
    QWidget* buildTableArea(QWidget* parent);
    void redraw();
    void configStatBar();
    void drawChart();
    void endExport(bool success);

    GlobalReportDelegate& m_delegate;
    bool m_stale = true;
    bool m_couldRefresh = false;
    bool m_small = false;
    bool m_showGraph = true;
    int m_redraws = 0;
    QSet<int> m_columns{0, 1, 2, 4, 6, 9};
    QSet<int> m_series{0, 1};
    bool m_exporting = false;
    int m_lastExportKind = 0;
    std::shared_ptr<Notification> m_exportTask;

    QLabel* m_title = nullptr;
    QLabel* m_loading = nullptr;
    QCheckBox* m_includeTest = nullptr;
    QPushButton* m_refresh = nullptr;
    QWidget* m_splitControl = nullptr;
    QAbstractButton* m_graphButton = nullptr;
    QAbstractButton* m_statButton = nullptr;
    QWidget* m_topArea = nullptr;
    QWidget* m_banner = nullptr;
    QList<QLabel*> m_values;
    QList<QLabel*> m_titles;
    QWidget* m_chartArea = nullptr;
    ScatterPlotView* m_plot = nullptr;
    QToolButton* m_seriesButton = nullptr;
    QWidget* m_tableArea = nullptr;
    QLabel* m_tableTitle = nullptr;
    QToolButton* m_columnsButton = nullptr;
    QPushButton* m_export = nullptr;
    GlobalCampaignsTableView* m_table = nullptr;
};
