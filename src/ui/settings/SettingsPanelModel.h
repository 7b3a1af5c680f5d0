#pragma once

#include <QList>
#include <QString>

// What the settings panel shows, without its views: the tab chosen, the page chosen in
// each tab that holds several, and which tabs and pages the account may open.
class SettingsPanelModel
{
public:
    enum Tab
    {
        General = 0,
        Account = 1,
        Campaign = 2,
        Domains = 3,
        Cloud = 4,
        Users = 5,
        TabCount = 6
    };

    // What the account allows.
    struct Facts
    {
        bool isAdmin = false;
        // The account's credits subscription: 1 and 2 offer the payment mode page.
        qint64 creditsSubscriptionKind = 0;
        // The analytics extension is on: the campaign tab's extensions page opens.
        bool analyticsActivated = false;
    };

    // One page button of a tab.
    struct Page
    {
        int tag;
        QString titleKey;
        bool activated;
    };

    enum class Outcome
    {
        Shown, // the tab is shown
        NotAdmin, // the domains tab is refused: the not-administrator message opens
        Ignored // no such tab
    };

    SettingsPanelModel() = default;
    explicit SettingsPanelModel(Facts facts);

    // The number of the tab shown; -1 for none.
    int displayedTab() const { return m_displayedTab; }
    // The tab chosen last that was shown (the message of a refused tab returns to it).
    int currentScreenId() const { return m_currentScreenId; }
    // The tab whose button is on.
    int checkedTab() const { return m_checkedTab; }
    // The tab whose screen the panel's container holds (a refused tab leaves it).
    int shownTab() const { return m_shownTab; }

    // Chooses a tab as its button does. The general and campaign tabs open on their
    // first page each time; the account tab on the page chosen last.
    Outcome chooseTab(int tab);
    // The panel's numbered screens: 1 account, 2 campaign, 3 domains, 4 cloud, 5 users,
    // 12 the account's offer; any other number the general tab.
    Outcome showScreen(int number);
    static int tabOfScreen(int number);

    // Chooses a page of the tab; false (nothing changes) for a page the tab does not
    // have or that is not activated.
    bool choosePage(int tab, int page);
    int page(int tab) const;
    // The page buttons of a tab, left to right; none for a tab without pages.
    QList<Page> pages(int tab) const;

    static QString tabTitleKey(int tab);
    static bool hasPages(int tab);

    const Facts& facts() const { return m_facts; }
    void setFacts(const Facts& facts) { m_facts = facts; }

private:
    Facts m_facts;
    int m_displayedTab = -1;
    int m_currentScreenId = 0;
    int m_checkedTab = -1;
    int m_shownTab = -1;
    int m_pages[TabCount] = {0, 1, 0, -1, -1, -1};
};
