#pragma once

#include "HomeChartView.h"
#include "HomeViews.h"
#include "ui/screen/Screen.h"

#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

struct AccountContext;
class HomeScreenModel;
class QAbstractButton;
class QWidget;

// The home screen: the bottom of the main window's stack, made for each account that
// opens. On the left the account block (credits, their end, buy or renew) with the
// create-campaign button and the blog's news; on the right the shortcuts to the
// sections and the last campaigns: their table and the chart of their activity, side
// by side when the panel is tall enough, else one at a time behind a switch, or a
// word for an account without campaigns. What leads to a screen that does not exist is
// hidden.
class HomeViewController : public Screen
{
    Q_OBJECT

public:
    enum DisplayMode
    {
        ListMode = 0,
        StatisticsMode = 1
    };

    HomeViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~HomeViewController() override;

    QString title() const override;
    void viewDidAppear() override;
    // The account block again; the window asks it each time it is shown, the shop after
    // a purchase.
    void refreshData() override;
    void didResize() override;

    HomeScreenModel& model() const { return *m_model; }
    // What the screen shows of the account.
    QString accountText() const;
    QPushButton* newCampaignButton() const { return m_createCampaign; }

    // The shortcuts, index 0 (lists) to 5 (extensions), and the section each opens.
    QList<OverallBigButt*> shortcuts() const { return m_shortcuts; }
    static int sectionOfShortcut(int index);

    // The central panel, its share between table and chart and the switch.
    QWidget* centralPanel() const { return m_centralPanel; }
    bool isResponsive() const { return m_needResponsive; }
    int displayMode() const { return m_displayMode; }
    void switchDisplayMode(QAbstractButton* sender);
    HomeSwitchButton* listButton() const { return m_listButt; }
    HomeSwitchButton* statButton() const { return m_statButt; }
    QTableWidget* campaignsTable() const { return m_table; }
    HomeChartView* chartView() const { return m_chart; }
    QWidget* emptyStateView() const { return m_emptyState; }
    QWidget* newsPanel() const { return m_newsPanel; }
    QList<QWidget*> newsRows() const;
    QPushButton* buyCreditsButton() const { return m_buyCredits; }
    QPushButton* seriesButton() const { return m_seriesButton; }
    QMenu* seriesMenu() const { return m_seriesMenu; }
    QLabel* chartTitle() const { return m_chartTitle; }
    // The series picked in the menu (opens and clicks at first) and the action that
    // toggles each.
    QSet<int> selectedSeries() const;
    void setSeriesSelected(int series, bool selected);

    // The buy-credits button: renew the subscription (settings) or buy credits (shop).
    void renewLicence();

protected:
    QWidget* loadView() override;

private:
    QWidget* makeLeftPanel(QWidget* parent);
    QWidget* makeShortcuts(QWidget* parent);
    QWidget* makeCentralPanel(QWidget* parent);
    void refreshOffer();
    void refreshCampaigns();
    void refreshNews();
    void refreshChart();
    void refreshNavigation();
    void resizeCentralPanelContent();
    void didChangeResponsive(bool responsive);
    void didChangeEmpty(bool empty);
    void updateShowResultsButtons();
    void openSection(int section);

    std::unique_ptr<HomeScreenModel> m_model;
    int m_displayMode = ListMode;
    bool m_needResponsive = false;
    bool m_empty = false;

    QPointer<QWidget> m_homeView;
    QPointer<QLabel> m_accountLabel;
    QPointer<QLabel> m_credits;
    QPointer<QLabel> m_creditsEnd;
    QPointer<QPushButton> m_buyCredits;
    QPointer<QPushButton> m_createCampaign;
    QPointer<QWidget> m_newsPanel;
    QPointer<QVBoxLayout> m_newsRows;
    QPointer<QWidget> m_shortcutsArea;
    QList<OverallBigButt*> m_shortcuts;
    QList<HomeImageView*> m_images;
    QPointer<QWidget> m_centralPanel;
    QPointer<QWidget> m_separator;
    QPointer<QTableWidget> m_table;
    QPointer<QWidget> m_chartBox;
    QPointer<HomeChartView> m_chart;
    QPointer<QLabel> m_chartTitle;
    QPointer<QProgressBar> m_chartProgress;
    QPointer<QPushButton> m_seriesButton;
    QPointer<QMenu> m_seriesMenu;
    QPointer<QWidget> m_emptyState;
    QPointer<HomeSwitchButton> m_listButt;
    QPointer<HomeSwitchButton> m_statButt;
    QPointer<QPushButton> m_goToCamp;
    QPointer<QPushButton> m_showResults;
    QPointer<QPushButton> m_showResults2;
};
