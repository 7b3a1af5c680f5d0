#pragma once

#include "GlobalReportDelegate.h"
#include "ReportViewController.h"
#include "ui/widgets/DatePickerButton.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class GlobalReportHomeViewController;
class GlobalReportModel;
class QLabel;
class QStackedWidget;
class ReportNoDataViewController;
class ReportTechnologyViewController;
class StatInConsolidationPopinController;
class StatisticsTopBarButton;
struct AccountContext;

// The report over every campaign sent in a period: a top bar of on/off buttons switching
// between its tabs (home and technologies, and the recipients and content tabs when the
// application registered them; a tab without its button stays hidden), the period picker, the last-synchronisation
// line, and a no-data tab that stands in for a tab with nothing to show. It keeps the period in the account's main
// metadata, has its model load the period's figures off the GUI thread, tells each tab when its figures have loaded,
// and lights the tabs' refresh buttons when the events task brings new statistics. The reports section of the
// breadcrumb shows it; it returns to its home tab each time it is left.
class GlobalReportViewController : public ReportViewController,
                                   public GlobalReportDelegate,
                                   public DatePickerButtonDelegate
{
    Q_OBJECT

public:
    enum Tab
    {
        HomeTab,
        RecipientsTab,
        ContentTab,
        TechnologyTab,
        TabCount
    };

    // What makes the recipients and content tabs; none registered leaves the tab out.
    using TabFactory = std::function<std::shared_ptr<ReportViewController>(GlobalReportDelegate& report)>;
    static void registerTab(Tab tab, TabFactory factory);
    static bool isTabRegistered(Tab tab);

    GlobalReportViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~GlobalReportViewController() override;

    QString title() const override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void didResize() override;

    void ActionTopBarButton(StatisticsTopBarButton* sender);
    void showSyntheseView();
    void showTechnologyView();
    void showRecipientsView();
    void showContentView();
    void updateSynchroMessage();

    // --- GlobalReportDelegate ----------------------------------------------------------
    GlobalReportModel& reportModel() const override { return *m_model; }
    void actionRefreshDataButton() override;
    void includeTest() override;
    void openCampaign(const QString& campaignID) override;
    void showRecipientsWithCriterions(const Criteria& criteria) override;
    void setNoDataViewController(ReportViewController* tab) override;
    bool isCurrentViewController(const ReportViewController* tab) const override;
    Navigator* reportNavigator() const override { return navigator(); }
    void showCurrentViewController(ReportViewController* tab) override;

    // --- DatePickerButtonDelegate ---------------------------------------------------------
    void selectedDates(const QVariantMap& dates) override;

    // --- What tests and the walk look at -------------------------------------------------
    std::shared_ptr<ReportViewController> currentViewController() const { return m_current; }
    std::shared_ptr<GlobalReportHomeViewController> homeViewController() const { return m_home; }
    std::shared_ptr<ReportTechnologyViewController> technologyViewController() const { return m_technology; }
    std::shared_ptr<ReportViewController> recipientsViewController() const { return m_recipients; }
    std::shared_ptr<ReportViewController> contentViewController() const { return m_contentTab; }
    std::shared_ptr<ReportNoDataViewController> noDataViewController() const { return m_noData; }
    StatisticsTopBarButton* topBarButton(Tab tab) const { return m_buttons.at(tab); }
    DatePickerButton* datePicker() const { return m_datePicker; }
    QLabel* synchroLabel() const { return m_synchro; }
    // The popin saying that the first statistics are being made, while it is shown.
    std::shared_ptr<StatInConsolidationPopinController> consolidationPopin() const
    {
        return m_consolidationPopin.lock();
    }

protected:
    QWidget* loadView() override;

private:
    void configureButton();
    void selectButton(Tab tab);
    void swapTo(const std::shared_ptr<ReportViewController>& target, const char* logLine, bool notify);
    void familyLoaded(int family);
    void loadingChanged(int family, bool loading);
    std::shared_ptr<ReportViewController> tabOf(const ReportViewController* tab) const;

    std::unique_ptr<GlobalReportModel> m_model;
    std::shared_ptr<GlobalReportHomeViewController> m_home;
    std::shared_ptr<ReportTechnologyViewController> m_technology;
    std::shared_ptr<ReportViewController> m_recipients;
    std::shared_ptr<ReportViewController> m_contentTab;
    std::shared_ptr<ReportNoDataViewController> m_noData;
    std::shared_ptr<ReportViewController> m_current;
    // The tab that gave its place to the no-data tab.
    std::shared_ptr<ReportViewController> m_background;
    bool m_configured = false;
    std::array<StatisticsTopBarButton*, TabCount> m_buttons{};
    QPointer<DatePickerButton> m_datePicker;
    QLabel* m_synchro = nullptr;
    QStackedWidget* m_content = nullptr;
    std::weak_ptr<StatInConsolidationPopinController> m_consolidationPopin;
};
