// The blacklists section and the sending-domain row of the settings page.
#include "CampaignSettingsViewController.h"
#include "session/AccountSettings.h"
#include "ui/campaign/DomainChoiceRequest.h"
#include "ui/screen/Navigator.h"

#include "CampaignSettingsRules.h"
#include "SettingsPageControls.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDomainRowHeight = 44;
constexpr int kInfoTextHeight = 20;
constexpr int kInfoTextY = 40;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

// Creates the widgets with provisional sizes only. configBlacklistScrollButton() fills the chooser
// later, and updateFrameTokenBlacklist() then replaces the heights set here.
void CampaignSettingsViewController::buildBlacklistSection(QWidget* content)
{
    using namespace SettingsPageControls;
    m_blacklistView = new QWidget(content);
    m_blacklistView->resize(content->width(), 160);
    label(m_blacklistView, text("UcCampSettings_Blacklists"), 10, true)->move(20, 12);
    m_contentBlacklist = new StyledLabel(m_blacklistView);
    AttributedString info = FontManager::styledText(text("UcCampSettings_Blacklists_Info"), 300);
    m_contentBlacklist->setAttributedStringValue(info);
    m_contentBlacklist->setGeometry(20, kInfoTextY, 600, kInfoTextHeight);
    m_blacklistArea = new QWidget(m_blacklistView);
    // Starts at 40 + 20 + 13 = 73, the same 13 gap under the info text that
    // updateFrameTokenBlacklist() keeps.
    m_blacklistArea->setGeometry(20, kInfoTextY + kInfoTextHeight + 13, 600, 30);
    m_blacklistChooser = new TokenScrollButton(m_blacklistArea);
    m_blacklistChooser->setGeometry(0, 0, 600, 30);
}

// Leaves the domain text and the button's title empty: refreshDomainNameView() fills and places
// them, as their widths depend on the campaign's domain.
void CampaignSettingsViewController::buildDomainRow(QWidget* content)
{
    using namespace SettingsPageControls;
    m_domainNameView = new QWidget(content);
    m_domainNameView->resize(content->width(), kDomainRowHeight);
    m_titleDomainName = label(m_domainNameView, text("UcCampSettings_Domain"), 10, true);
    m_titleDomainName->move(20, 12);
    m_textDomainName = label(m_domainNameView, QString(), 300);
    m_addDomainButton = new PointingHandCursorButton(m_domainNameView);
    m_addDomainButton->setObjectName(QStringLiteral("settingsDomainButton"));
    m_addDomainButton->setBordered(false);
    // The action is given by name in a string, which the compiler does not check against the
    // method: renaming actionAddDomainName() means changing it here too.
    m_addDomainButton->setTarget(this, "actionAddDomainName");
    // Stays hidden until configDomainNameView() decides whether the row is needed.
    m_domainNameView->hide();
}

// --- Blacklists ---------------------------------------------------------------------------

void CampaignSettingsViewController::configBlacklistScrollButton()
{
    // Offers the account's stored blacklists as tokens and preselects those of the campaign. The
    // selection is only shown here; this method writes nothing back to the metadata.
    const auto data = metadata();
    QList<Token> tokens;
    // Their names only: their counts would open every blacklist's database here.
    for (const auto& blacklist : BlacklistManager::storedBlacklistMetadataForAccountID(data->accountID())) {
        if (!blacklist)
            continue;
        QString name = blacklist->DisplayName();
        // The default blacklist always takes the interface's name for it.
        if (blacklist->getID() == QLatin1String(CampaignSettingsRules::DefaultBlacklistID))
            name = text("Blacklist_Default_Name");
        tokens.append({blacklist->getID(), name});
    }
    // Sorted after the default blacklist got its interface name, so it stands where that name
    // belongs. The comparison is by character code, which puts "Zoo" before "alpha"; equal names
    // keep their stored order.
    std::stable_sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) { return a.title < b.title; });

    QList<Token> selected;
    // Keeps the campaign's order, drops identifiers that no stored blacklist has and takes a
    // repeated one once: B, X, B with X not stored gives just B.
    for (const QVariant& identifier : data->Blacklists()) {
        const auto found = std::find_if(tokens.cbegin(), tokens.cend(), [&identifier](const Token& token) {
            return token.key.toString() == identifier.toString();
        });
        if (found != tokens.cend() && !selected.contains(*found))
            selected.append(*found);
    }
    // Reached when the campaign names no blacklist, and also when none of those it names is stored
    // any more. If the default one is not stored either, the selection stays empty.
    if (selected.isEmpty()) {
        // The title can stay empty because the search compares keys only.
        const Token defaultToken{QString::fromLatin1(CampaignSettingsRules::DefaultBlacklistID), QString()};
        const auto found = std::find_if(tokens.cbegin(), tokens.cend(),
                                        [&defaultToken](const Token& token) { return token.key == defaultToken.key; });
        if (found != tokens.cend())
            selected.append(*found);
    }
    m_blacklistChooser->setDelegate(this);
    m_blacklistChooser->setTokens(tokens, selected);
    updateFrameTokenBlacklist();
}

// Another selection can need more or fewer rows of chips. The list passed in is not used, as the
// height is asked of the chooser itself.
void CampaignSettingsViewController::selectionDidChange(const QList<Token>&)
{
    updateFrameTokenBlacklist();
}

void CampaignSettingsViewController::updateFrameTokenBlacklist()
{
    // The chips of at most five rows, under the chooser's drop-down.
    const int rows = int(std::ceil(m_blacklistChooser->heightForMaxRows(5)));
    // Despite its name, rows is a height, rounded up so that the last row is not cut. With a
    // button 30 high and chips of 25.2, the area is 30 + 4 + 26 = 60 high.
    const int height = m_blacklistChooser->scrollButton()->height() + 4 + rows;
    const int previous = m_blacklistAreaHeight;
    m_blacklistArea->setGeometry(m_blacklistArea->x(), m_contentBlacklist->y() + m_contentBlacklist->height() + 13,
                                 m_blacklistArea->width(), height);
    m_blacklistChooser->setGeometry(0, 0, m_blacklistArea->width(), height);
    // The 88 is the text's top of 40, the gap of 13 and 35 left below the area. With a text of 20
    // and an area of 60, the section is 168 high.
    m_blacklistView->resize(m_blacklistView->width(), m_contentBlacklist->height() + height + 88);
    // Stored before the page is laid out again, so a call that comes back here with the same
    // height finds nothing changed and stops.
    m_blacklistAreaHeight = height;
    // A previous height of 0 marks the first layout, which neither lays the page out again nor
    // opens the chooser. Later, only a real change of height does both.
    if (previous != 0 && previous != height) {
        didResizeMainView();
        m_blacklistChooser->openIt();
    }
}

// --- Sending domain -----------------------------------------------------------------------

void CampaignSettingsViewController::configDomainNameView()
{
    // Shows the row when the account wants to be asked each time or when the campaign's domain
    // cannot be used; only a usable domain without that setting hides it. Both branches end up
    // applying the authentication lock, the shown row through refreshDomainNameView().
    const auto data = metadata();
    const bool alwaysAsk = AccountSettings::alwaysAskDomain(store());
    const bool domainOK = CampaignSettingsRules::campaignDomainUsable(*data, accountDomains());
    m_isDomainNameViewDisplayed = alwaysAsk || !domainOK;
    m_domainNameView->setVisible(m_isDomainNameViewDisplayed);
    if (m_isDomainNameViewDisplayed)
        refreshDomainNameView();
    else
        lockAuthenticationForDomain(CampaignSettingsRules::domainRowFor(*data, accountDomains()));
}

// The lock has three cases. Without a value the button is left as it is; true switches it on and
// disables it; false switches it on but leaves it to the user.
void CampaignSettingsViewController::lockAuthenticationForDomain(const CampaignSettingsRules::DomainRow& row)
{
    // A campaign sent through its own domain is always authenticated, row shown or not.
    if (row.authenticationLocked) {
        m_authenticationButton->setState(true);
        m_authenticationButton->setEnabled(!*row.authenticationLocked);
    }
}

// Works the row out again from the metadata at each call, so it can simply be called once a domain
// was chosen. The texts are set before anything is placed, because the positions come from their
// widths.
void CampaignSettingsViewController::refreshDomainNameView()
{
    const auto row = CampaignSettingsRules::domainRowFor(*metadata(), accountDomains());
    lockAuthenticationForDomain(row);
    SettingsPageControls::setLabelText(m_textDomainName, Strings::text(row.textKey), row.textStyle, false, 12);
    m_addDomainButton->setAttributedTitle(FontManager::styledText(Strings::text(row.buttonKey), 253));
    // The tag carries the choice to actionAddDomainName(), which reads it back on a click, so
    // title and tag must come from the same row.
    m_addDomainButton->setTag(row.buttonTag);
    // The button opens the domain choice (tag 1) or the domain settings (tag 0): hidden
    // while that screen does not exist.
    Navigator* navigator = pageNavigator();
    m_addDomainButton->setVisible(navigator && navigator->canOpen(domainDestination(row.buttonTag)));
    setIsValid(true);

    // Placed from left to right with gaps of 16: a title at 20 that is 60 wide puts the text at
    // 96, and a text 100 wide then puts the button at 212.
    m_textDomainName->move(m_titleDomainName->x() + m_titleDomainName->width() + 16, 12);
    // A title 87.3 wide is rounded up to 88 and gets 22 more for the button's sides, 110 in all.
    const int buttonWidth = int(std::ceil(m_addDomainButton->attributedTitle().size().width())) + 22;
    m_addDomainButton->setGeometry(m_textDomainName->x() + m_textDomainName->width() + 16, 10, buttonWidth, 26);
}

// Any tag but 1 leads to the settings here, whereas actionAddDomainName() does nothing for a tag
// other than 0 and 1.
Navigator::Destination CampaignSettingsViewController::domainDestination(int buttonTag)
{
    return buttonTag == 1 ? Navigator::Destination::DomainChoice : Navigator::Destination::DomainSettings;
}

void CampaignSettingsViewController::actionAddDomainName()
{
    Navigator* navigator = pageNavigator();
    if (!navigator)
        return;
    // The domain choice may answer after this page was destroyed; the QPointer is null by then and
    // the callback does nothing.
    const QPointer<CampaignSettingsViewController> self(this);
    switch (m_addDomainButton->tag()) {
    case 1:
        QV_LOG_INFO("Open Tracking Domain popin");
        navigator->open(Navigator::Destination::DomainChoice, DomainChoiceRequest{campaign(), [self] {
                                                                                      if (self)
                                                                                          self->refreshDomainNameView();
                                                                                  }});
        break;
    case 0:
        QV_LOG_INFO("Open Domains settings");
        // From a campaign: the settings offer the way back to it.
        navigator->open(Navigator::Destination::DomainSettings, true);
        break;
    default:
        break;
    }
}

// Zero and negative results change nothing. A positive one refreshes the row and the left menu
// from the metadata, which this method does not change itself.
void CampaignSettingsViewController::choseOK(int result)
{
    if (result <= 0)
        return;
    refreshDomainNameView();
    refreshLeftMenu();
}

// Copies the domains chosen for the account into the campaign, replacing those it had, then brings
// the row, the page's layout and the left menu in line.
void CampaignSettingsViewController::refreshFromSettingsPanel()
{
    const auto data = metadata();
    // The account's domains only reach a campaign that can still be edited.
    if (!data || !writable())
        return;
    const AccountSettings::ChosenDomains chosen = AccountSettings::chosenDomains(store());
    // The sending domain alone decides: when it is set, the tracking and object domains are copied
    // as they come, even if empty. Without it all three are cleared and the custom domain is
    // switched off, while the authenticated flag keeps its value.
    if (!chosen.sending.isEmpty()) {
        data->setSendingDomain(chosen.sending);
        data->setTrackingDomain(chosen.tracking);
        data->setObjectDomain(chosen.object);
        data->setUseCustomDomain(true);
        data->setAuthenticated(true);
    } else {
        data->setSendingDomain(QString());
        data->setTrackingDomain(QString());
        data->setObjectDomain(QString());
        data->setUseCustomDomain(false);
    }
    // Comes after the setters because it reads the metadata again. It may show or hide the row, so
    // the page is laid out only afterwards.
    configDomainNameView();
    didResizeMainView();
    refreshLeftMenu();
}
