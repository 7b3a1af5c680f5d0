#pragma once

#include "ReportContentDelegate.h"
#include "ReportContentTableView.h"
#include "ReportViewController.h"

#include <memory>

class ReportContentDelegate;
class Notification;
class QLabel;
class QPushButton;
class QStackedWidget;

// The content tab of a report: the links of a campaign, or of the campaigns of the global
// report's period, or their link kinds, with their clicks and distinct clicks and their
// shares (and in the global report the campaigns that carried each and their
// recipients), a switch between the two tables, a show-contacts button per row that
// opens the recipients tab filtered on those who clicked, a CSV export of the table
// shown and a refresh button. Its rows come from the report's content load, waited for
// and read off the GUI thread. Both reports use it.
class ReportContentViewController : public ReportViewController, public ReportContentTableViewDelegate
{
    Q_OBJECT

public:
    explicit ReportContentViewController(ReportContentDelegate& delegate, QObject* parent = nullptr);
    ~ReportContentViewController() override;

    void viewWillAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void setCouldRefresh(bool couldRefresh) override;

    // The switch: true shows the link table, false the link-kind table.
    void ActionChangeTableView(bool links);
    bool isUrlTableView() const { return m_isUrlTableView; }

    // The export's steps: the dialog, then the file of the table shown.
    void ActionExport();
    void exportToPath(const QString& path);
    bool isExporting() const { return m_exporting; }
    // 1 written, 3 failed; 0 before any export.
    int lastExportKind() const { return m_lastExportKind; }
    std::shared_ptr<Notification> exportTask() const { return m_exportTask; }

    // ReportContentTableViewDelegate: the recipients tab, filtered on the clickers.
    void showEmailsForUrl(qint64 urlID) override;
    void showEmailsForKind(qint64 kindEnum) override;

    bool isStale() const { return m_stale; }
    ReportContentTableView* urlTableView() const { return m_urlTable; }
    ReportContentTableView* kindUrlTableView() const { return m_kindTable; }
    QPushButton* urlButton() const { return m_urlButton; }
    QPushButton* categoryButton() const { return m_categoryButton; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* refreshButton() const { return m_refresh; }

signals:
    // The rows of a load are drawn.
    void drawn();

protected:
    QWidget* loadView() override;

private:
    void loadingRoad();
    void draw(const ReportContentFigures& loaded, quint64 generation);

    ReportContentDelegate& m_delegate;
    bool m_stale = true;
    bool m_isUrlTableView = true;
    bool m_couldRefresh = false;
    bool m_loadingShown = false;
    quint64 m_generation = 0;
    bool m_exporting = false;
    int m_lastExportKind = 0;
    std::shared_ptr<Notification> m_exportTask;

    QLabel* m_loading = nullptr;
    QPushButton* m_urlButton = nullptr;
    QPushButton* m_categoryButton = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_refresh = nullptr;
    QStackedWidget* m_tables = nullptr;
    ReportContentTableView* m_urlTable = nullptr;
    ReportContentTableView* m_kindTable = nullptr;
};
