#pragma once

#include "CampaignReportDelegate.h"
#include "ui/screen/Screen.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class CampaignReportModel;
class ReportNoDataViewController;
class QLabel;
class QPushButton;
class QStackedWidget;
class StatisticsTopBarButton;
struct AccountContext;

// The report of one sent campaign: a top bar of on/off buttons switching between its
// tabs (home, recipients, content and links, technologies), a no-data tab, the
// last-synchronisation line and a way back. It owns its tabs for its whole life,
// starts the loads of its figures when it opens and each time a tab's refresh button is
// pressed, tells each tab when its family of figures has loaded, and lights the tabs'
// refresh buttons when new activity of the campaign arrives.
class CampaignReportViewController : public Screen, public CampaignReportDelegate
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
    // Makes a tab of the report. A tab without a factory is not offered: its top-bar
    // button stays hidden. The home tab has one from the start.
    using TabFactory = std::function<std::shared_ptr<ReportViewController>(CampaignReportDelegate& report)>;
    static void registerTab(Tab tab, TabFactory factory);

    // A report for the campaign of the account, its loads started. The campaign
    // identifier must be one (see open).
    CampaignReportViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                 const QString& campaignID);
    ~CampaignReportViewController() override;

    // Opens the campaign's report above the shown screen; nothing opens for a text that
    // is not a campaign identifier. Answers the report (none when nothing opened).
    static std::shared_ptr<CampaignReportViewController> open(Navigator& navigator,
                                                              std::shared_ptr<const AccountContext> context,
                                                              const QString& campaignID);

    QString title() const override;
    void viewDidAppear() override;
    void didResize() override;

    void updateSynchroMessage();
    void ActionTopBarButton(StatisticsTopBarButton* sender);
    // Back to the screen the report was opened from.
    void ActionBack();
    void showHomeView();
    void showRecipientsView();
    void showContentView();
    void showTechnologyView();
    void refreshData();

    // --- CampaignReportDelegate ---------------------------------------------------------
    CampaignReportModel& reportModel() const override { return *m_model; }
    void actionRefreshDataButton() override;
    void setNoDataViewController(ReportViewController* tab) override;
    bool isCurrentViewController(const ReportViewController* tab) const override;
    void showRecipientsWithCriterions(const ReportViewController::Criteria& criteria) override;
    void showTechnologies() override;
    bool canShowRecipients() const override { return m_tabs.at(RecipientsTab) != nullptr; }
    bool canShowTechnologies() const override { return m_tabs.at(TechnologyTab) != nullptr; }
    Navigator* reportNavigator() const override { return navigator(); }
    void includeTest() override;
    RoutingIDReader routingIDReader() const override;

    // --- What tests and the walk look at -------------------------------------------------
    std::shared_ptr<ReportViewController> currentViewController() const { return m_current; }
    std::shared_ptr<ReportViewController> tab(Tab tab) const { return m_tabs.at(tab); }
    std::shared_ptr<ReportNoDataViewController> noDataViewController() const { return m_noData; }
    StatisticsTopBarButton* topBarButton(Tab tab) const { return m_buttons.at(tab); }
    QLabel* synchroLabel() const { return m_synchro; }

protected:
    QWidget* loadView() override;

private:
    void swapTo(const std::shared_ptr<ReportViewController>& target, const char* logLine, bool notify);
    void selectButton(Tab tab);
    void familyLoaded(int family);
    void loadingChanged(int family, bool loading);

    std::unique_ptr<CampaignReportModel> m_model;
    std::array<std::shared_ptr<ReportViewController>, TabCount> m_tabs;
    std::shared_ptr<ReportNoDataViewController> m_noData;
    std::shared_ptr<ReportViewController> m_current;
    std::array<StatisticsTopBarButton*, TabCount> m_buttons{};
    QLabel* m_synchro = nullptr;
    QPushButton* m_back = nullptr;
    QStackedWidget* m_content = nullptr;
};
