/*
 * Holds the panel's choice of tab and page and decides what may be chosen. Choices of a tab run
 * through chooseTab, which showScreen also uses after mapping a screen number to a tab; pages
 * tells choosePage which numbers to accept, from the facts held at that moment. A refused tab
 * changes the checked and displayed tab but leaves the shown one, so there is a place to return
 * to.
 */
#include "SettingsPanelModel.h"

SettingsPanelModel::SettingsPanelModel(Facts facts)
    : m_facts(facts)
{
}

SettingsPanelModel::Outcome SettingsPanelModel::chooseTab(int tab)
{
    // Set before the checks, so a refused tab's button is on as well. Without admin rights, going
    // from Cloud to Domains gives checked 3, displayed -1, shown 4 and current screen 4.
    m_checkedTab = tab;
    if (tab < 0 || tab >= TabCount) {
        m_displayedTab = -1;
        return Outcome::Ignored;
    }
    if (tab == Domains && !m_facts.isAdmin) {
        m_displayedTab = -1;
        return Outcome::NotAdmin;
    }
    // The general and campaign tabs open on their first page each time they show.
    if (tab != m_shownTab && (tab == General || tab == Campaign))
        m_pages[tab] = 0;
    m_displayedTab = tab;
    m_shownTab = tab;
    m_currentScreenId = tab;
    return Outcome::Shown;
}

// Numbers 1 to 5 equal their tab's value and 0 falls to General by default. The result is always a
// valid tab, so showScreen never ends in Ignored.
int SettingsPanelModel::tabOfScreen(int number)
{
    switch (number) {
    case 1:
    case 12:
        return Account;
    case 2:
        return Campaign;
    case 3:
        return Domains;
    case 4:
        return Cloud;
    case 5:
        return Users;
    default:
        return General;
    }
}

SettingsPanelModel::Outcome SettingsPanelModel::showScreen(int number)
{
    // Screen 12 adds a page choice to the tab choice. chooseTab does not reset the account tab, so
    // the offer stays its page until another is chosen.
    const Outcome outcome = chooseTab(tabOfScreen(number));
    if (outcome == Outcome::Shown && number == 12)
        choosePage(Account, 3);
    return outcome;
}

bool SettingsPanelModel::choosePage(int tab, int page)
{
    // An unknown tab has an empty list, so m_pages is not indexed out of range here.
    for (const Page& offered : pages(tab)) {
        if (offered.tag == page && offered.activated) {
            m_pages[tab] = page;
            return true;
        }
    }
    return false;
}

int SettingsPanelModel::page(int tab) const
{
    return tab >= 0 && tab < TabCount ? m_pages[tab] : -1;
}

// Tags are identifiers, not positions: without the payment page the account tab lists 1, 2, 3, 5.
// That page is left out when not offered, while the extensions page stays listed but not
// activated.
QList<SettingsPanelModel::Page> SettingsPanelModel::pages(int tab) const
{
    switch (tab) {
    case General:
        return {{0, QStringLiteral("UcSettingsGeneralMain_General"), true},
                {1, QStringLiteral("UcSettingsGeneralMain_Interface"), true},
                {2, QStringLiteral("UcSettingsGeneral_Tarvonel3Migration"), true}};
    case Account: {
        QList<Page> pages{{1, QStringLiteral("UcSettingsAccountMain_coordinates"), true},
                          {2, QStringLiteral("UcSettingsAccountMain_Password"), true},
                          {3, QStringLiteral("UcSettingsAccountMain_Offer"), true}};
        // The payment mode only for accounts with a credits subscription.
        if (m_facts.creditsSubscriptionKind == 1 || m_facts.creditsSubscriptionKind == 2)
            pages.append({4, QStringLiteral("UcSettingsAccountMain_PaymentMethod"), true});
        pages.append({5, QStringLiteral("UcSettingsAccountMain_Invoices"), true});
        return pages;
    }
    case Campaign:
        return {{0, QStringLiteral("UcSettingsCampaign_Settings"), true},
                {1, QStringLiteral("UcSettingsCampaign_Unsubscription"), true},
                {2, QStringLiteral("UcSettingsCampaign_Extensions"), m_facts.analyticsActivated}};
    default:
        return {};
    }
}

QString SettingsPanelModel::tabTitleKey(int tab)
{
    // In the order of Tab, whose values index it.
    static const char* const keys[TabCount] = {"UcSettingsMain_General",  "UcSettingsMain_Account",
                                               "UcSettingsMain_Campaign", "UcSettingsMain_Domains",
                                               "UcSettingsMain_Cloud",    "UcSettingsMain_Users"};
    return tab >= 0 && tab < TabCount ? QString::fromLatin1(keys[tab]) : QString();
}

bool SettingsPanelModel::hasPages(int tab)
{
    return tab == General || tab == Account || tab == Campaign;
}
