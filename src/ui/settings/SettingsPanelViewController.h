#pragma once

#include "SettingsPanelModel.h"

#include "ui/screen/ScreensHolder.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

struct AccountContext;
class Button;
class ChoicePopinController;
class Navigator;
class QStackedWidget;
class Screen;
class SettingsTabButton;

// The settings panel: a popin with six tab buttons over a container that shows the
// chosen tab. The general, account and campaign tabs hold a row of page buttons over
// their own container. Each tab's and page's screen comes from the registry
// (SettingsTabRegistry), is made the first time it is chosen and kept, with what the
// user typed, as long as the panel lives; one not registered yet shows an empty
// container that says so. A page's screen is told when it is hidden (another page or
// tab chosen, the panel closed) so that it keeps what the user changed. Main thread
// only.
class SettingsPanelViewController : public PopinContentController, public ScreensHolder
{
    Q_OBJECT

public:
    using CloseCallback = std::function<void(SettingsPanelViewController*)>;

    SettingsPanelViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                SettingsPanelModel::Facts facts, CloseCallback closeCallback);
    ~SettingsPanelViewController() override;

    // Shows a new panel over the main window on the numbered screen (showScreen);
    // `closeCallback` runs when the user closes it with its close button. `facts`: what
    // the account allows (accountFacts, with the analytics extension's state).
    static std::shared_ptr<SettingsPanelViewController> open(Navigator& navigator,
                                                             const std::shared_ptr<const AccountContext>& context,
                                                             int screen, SettingsPanelModel::Facts facts,
                                                             CloseCallback closeCallback = {});
    // Whether the account record is an administrator's, its credits subscription, and
    // whether the analytics extension is on.
    static SettingsPanelModel::Facts accountFacts(const AccountContext* context);

    // 1 account, 2 campaign, 3 domains (refused to a user who is not the account's
    // administrator), 4 cloud, 5 users, 12 the account's offer; any other number the
    // general tab.
    void showScreen(int number);
    // Shows the data of the domains tab (3) or of the account tab's pages (1) again; any
    // other number does nothing.
    void refreshScreen(int number);
    // The tab shown; -1 for none.
    int displayedViewController() const { return m_model.displayedTab(); }
    QList<std::shared_ptr<Screen>> heldScreens() const override;
    bool isOn() const { return m_isOn; }

    // The tab buttons' action and the page buttons'.
    void chooseTab(int tab);
    void choosePage(int tab, int page);

    const SettingsPanelModel& model() const { return m_model; }
    SettingsTabButton* tabButton(int tab) const { return m_tabButtons.value(tab); }
    // A page button of a tab; none before the tab was first shown.
    Button* pageButton(int tab, int page) const;
    // The widget the chosen tab's container shows now (a screen's view or the empty
    // container); none before a tab was shown.
    QWidget* shownContent() const;
    // The screen made for a tab's page (-1 for a tab without pages); none until shown.
    std::shared_ptr<Screen> screen(int tab, int page) const { return m_screens.value(key(tab, page)); }
    // The open not-administrator message, if any.
    std::shared_ptr<ChoicePopinController> notAdminMessage() const { return m_notAdminMessage; }

    void didClose() override;
    // The tabs' forms check a field as it is left: none is entered on opening.
    bool focusesFirstField() const override { return false; }

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    struct TabView
    {
        QWidget* root = nullptr;
        QStackedWidget* pages = nullptr;
        QWidget* current = nullptr;
        QHash<int, Button*> buttons;
    };

    static int key(int tab, int page) { return tab * 100 + page + 1; }
    void applyOutcome(SettingsPanelModel::Outcome outcome);
    void refreshTabButtons();
    TabView& tabView(int tab);
    void refreshAnalyticsFact();
    // The screen of the page shown now; none for an empty container.
    std::shared_ptr<Screen> shownScreen() const;
    // The screen shown until now is told it is hidden when `next` takes its place.
    void leaveShownScreen(const std::shared_ptr<Screen>& next);
    void layoutPageButtons(TabView& view, int tab);
    void showPage(int tab, int page);
    QWidget* pageContent(int tab, int page, TabView& view);
    void openNotAdminMessage();

    Navigator& m_navigator;
    std::shared_ptr<const AccountContext> m_context;
    CloseCallback m_closeCallback;
    SettingsPanelModel m_model;
    bool m_isOn = false;
    QList<SettingsTabButton*> m_tabButtons;
    QStackedWidget* m_container = nullptr;
    QHash<int, TabView> m_tabViews;
    QHash<int, QWidget*> m_pageWidgets;
    QHash<int, std::shared_ptr<Screen>> m_screens;
    std::shared_ptr<ChoicePopinController> m_notAdminMessage;
    std::shared_ptr<Screen> m_shownScreen;
};
