#pragma once

#include "ReportExportDialogs.h"
#include "ReportTechnologyFigures.h"
#include "ReportViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

class ReportTechnologyDelegate;
class DonutChartView;
class Notification;
class QComboBox;
class QLabel;
class QPushButton;
class ReportTechnologyBarChartView;
class ReportTechnologyTableView;

// The technologies tab of a report (a campaign's or the global one): the desktop and mobile shares in a donut
// with a bar per operating-system group, the e-mail application and webmail shares in
// a donut with a bar per mail-client group, and a table crossing two profile
// dimensions the user picks, which the user can export as a CSV file. Its figures come
// from the technology records of the report's recipients load; they are computed off
// the GUI thread and drawn on it.
class ReportTechnologyViewController : public ReportViewController
{
    Q_OBJECT

public:
    // The save dialog (answers the chosen path later, or never when cancelled) and the
    // opening of a written file, replaceable for tests.
    using SavePanel = ReportExportDialogs::SavePanel;
    using FileOpener = ReportExportDialogs::FileOpener;
    static void setSavePanel(SavePanel panel);
    static void setFileOpener(FileOpener opener);

    explicit ReportTechnologyViewController(ReportTechnologyDelegate& delegate, QObject* parent = nullptr);
    ~ReportTechnologyViewController() override;

    void viewWillAppear() override;
    void refreshScreen() override;
    void viewLoading(bool loading) override;
    void setCouldRefresh(bool couldRefresh) override;
    void didResize() override;

    // The dimensions crossed by the table; a pair of one dimension twice is refused.
    int firstDimension() const { return m_first; }
    int secondDimension() const { return m_second; }
    void selectDimensions(int first, int second);
    // The dimensions each chooser offers, in their order.
    QList<int> firstChoices() const;
    QList<int> secondChoices() const;

    // Whether the shown figures are those of the last load.
    bool isStale() const { return m_stale; }
    bool isComputing() const { return m_computing > 0; }
    const ReportTechnologyFigures::Shares& shares() const { return m_shares; }

    // The export's steps: the dialog, then the file; the last export's notice and how
    // it ended (1 written, 3 failed; 0 before any).
    void ActionExport();
    void exportToPath(const QString& path);
    bool isExporting() const { return m_exporting; }
    int lastExportKind() const { return m_lastExportKind; }
    std::shared_ptr<Notification> exportTask() const { return m_exportTask; }

    ReportTechnologyTableView* tableView() const { return m_table; }
    ReportTechnologyBarChartView* systemsChart() const { return m_systems; }
    ReportTechnologyBarChartView* clientsChart() const { return m_clients; }
    DonutChartView* devicesDonut() const { return m_devicesDonut; }
    DonutChartView* clientsDonut() const { return m_clientsDonut; }
    QLabel* desktopPercentage() const { return m_desktopPercentage; }
    QLabel* mobilePercentage() const { return m_mobilePercentage; }
    QLabel* softwarePercentage() const { return m_softwarePercentage; }
    QLabel* webmailPercentage() const { return m_webmailPercentage; }
    QLabel* desktopArrow() const { return m_desktopArrow; }
    QLabel* mobileArrow() const { return m_mobileArrow; }
    QLabel* softwareArrow() const { return m_softwareArrow; }
    QLabel* webmailArrow() const { return m_webmailArrow; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* refreshButton() const { return m_refresh; }
    QComboBox* firstChooser() const { return m_firstChooser; }
    QComboBox* secondChooser() const { return m_secondChooser; }

signals:
    // The figures of a load, or a new table, are drawn.
    void drawn();

protected:
    QWidget* loadView() override;

private:
    void loadingRoad();
    void compute(bool withShares);
    void draw(const ReportTechnologyFigures::Shares* shares, const ReportTechnologyFigures::Table& table,
              quint64 generation);
    void drawShares();
    void fillChoosers();
    void chooserChanged();
    void endExport(bool success);

    ReportTechnologyDelegate& m_delegate;
    bool m_stale = true;
    bool m_couldRefresh = false;
    int m_first = ReportTechnologyFigures::MailClient;
    int m_second = ReportTechnologyFigures::DeviceCategory;
    int m_computing = 0;
    quint64 m_generation = 0;
    std::shared_ptr<const ReportTechnologyFigures::Records> m_records;
    ReportTechnologyFigures::Shares m_shares;
    bool m_exporting = false;
    int m_lastExportKind = 0;
    std::shared_ptr<Notification> m_exportTask;

    QLabel* m_loading = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_refresh = nullptr;
    DonutChartView* m_devicesDonut = nullptr;
    DonutChartView* m_clientsDonut = nullptr;
    QLabel* m_desktopPercentage = nullptr;
    QLabel* m_mobilePercentage = nullptr;
    QLabel* m_softwarePercentage = nullptr;
    QLabel* m_webmailPercentage = nullptr;
    QLabel* m_desktopArrow = nullptr;
    QLabel* m_mobileArrow = nullptr;
    QLabel* m_softwareArrow = nullptr;
    QLabel* m_webmailArrow = nullptr;
    ReportTechnologyBarChartView* m_systems = nullptr;
    ReportTechnologyBarChartView* m_clients = nullptr;
    QComboBox* m_firstChooser = nullptr;
    QComboBox* m_secondChooser = nullptr;
    ReportTechnologyTableView* m_table = nullptr;
};
