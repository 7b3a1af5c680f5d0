// The options section of the settings page: split test, inbox-preview test and
// analytics tagging with its three parameters.
#include "CampaignSettingsViewController.h"
#include "session/AccountSettings.h"

#include "CampaignSettingsRules.h"
#include "SettingsPageControls.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "html/SystemMergeTag.h"
#include "session/StoreManager.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TextField.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr int kBlockHeight = 30;
// The first row of blocks starts at 62. With three blocks, the second row starts 45 lower, at 107,
// and ends at 137.
constexpr int kBlocksY = 62;
// The section's title and info text above the blocks.
constexpr int kOptionsImageHeight = 60;
// Holds three rows 36 apart; the last field starts at 76 and ends at 106.
constexpr int kDetailsHeight = 112;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// A block's top within the section: the upper slots (y 49) make the first row.
int blockTop(const QPointF& origin)
{
    // Slot origins count y upwards, so the larger value is the higher row: 49 gives 62 and 11
    // gives 107.
    return kBlocksY + (origin.y() > 30 ? 0 : 45);
}

} // namespace

// Creates the controls only. Their values, places and the section's final height come later from
// configOptions, so the height of 160 is provisional.
void CampaignSettingsViewController::buildOptionsSection(QWidget* content)
{
    using namespace SettingsPageControls;
    m_campaignOptionsView = new QWidget(content);
    m_campaignOptionsView->resize(content->width(), 160);
    label(m_campaignOptionsView, text("UcCampSettings_Options"), 10, true)->move(20, 10);
    label(m_campaignOptionsView, text("UcCampSettings_Options_Info"), 300)->move(20, 34);

    // Taking the members by reference lets one lambda fill three sets of controls. The view is a
    // container: hiding or moving it takes its box and help icon along.
    const auto block = [this](QPointer<QWidget>& view, QPointer<Button>& box, QPointer<HelpButtonView>& info,
                              const char* action) {
        view = new QWidget(m_campaignOptionsView);
        view->resize(380, kBlockHeight);
        box = checkBox(view);
        box->move(0, 3);
        box->setTarget(this, action);
        info = new HelpButtonView(view);
        info->setGeometry(0, 5, 16, 16);
    };
    block(m_inboxTestView, m_inboxTestButton, m_infoInboxTest, "actionRavensight");
    m_inboxTestButton->setObjectName(QStringLiteral("campaignSettingsInboxTest"));
    block(m_splitView, m_splitButton, m_infoSplit, "actionSplitActivation");
    m_splitButton->setObjectName(QStringLiteral("campaignSettingsSplit"));
    block(m_googleAnalyticsView, m_googleAnalyticsButton, m_infoGoogleAnalytics, "actionGoogleAnalytics");
    // The toggle is a child of the analytics block and disappears with it, while the panel it
    // opens is a separate child of the section.
    m_googleAnalyticsDetailsButton = detailsToggle(m_googleAnalyticsView, text("UcCampSettings_Details"));
    m_googleAnalyticsDetailsButton->move(0, 4);
    m_googleAnalyticsDetailsButton->setTarget(this, "actionGoogleAnalyticsDetails");

    m_googleAnalyticsDetailsView = new QWidget(m_campaignOptionsView);
    m_googleAnalyticsDetailsView->setGeometry(20, 0, 560, kDetailsHeight);
    const char* labels[] = {"UcCampSettings_utm_source", "UcCampSettings_utm_medium", "UcCampSettings_utm_campaign"};
    // The three fields share one left edge, set by the widest label: a label 110 wide at x 20
    // gives 20 + 110 + 12 = 142.
    int fieldX = 0;
    for (int row = 0; row < 3; ++row) {
        StyledLabel* name = label(m_googleAnalyticsDetailsView, text(labels[row]), 253);
        name->move(20, 8 + row * 36);
        fieldX = std::max(fieldX, name->x() + name->width() + 12);
    }
    m_utmSourceField = new TextField(m_googleAnalyticsDetailsView);
    m_utmSourceField->setGeometry(fieldX, 4, 380, 28);
    m_utmMediumField = new TextField(m_googleAnalyticsDetailsView);
    m_utmMediumField->setGeometry(fieldX, 40, 380, 28);
    m_utmCampaignField = new QVTokenFieldView(m_googleAnalyticsDetailsView);
    m_utmCampaignField->setGeometry(fieldX, 76, 380, 30);
    // The width can be set only once the labels are measured: 380 for the fields and 20 of margin.
    m_googleAnalyticsDetailsView->resize(fieldX + 400, kDetailsHeight);
    m_googleAnalyticsDetailsView->hide();
}

// Needs metadata, which setUpAfterLoad checks before calling. Sets the boxes from the campaign,
// places the offered blocks and works out the two section heights that
// actionGoogleAnalyticsDetails switches between.
void CampaignSettingsViewController::configOptions()
{
    const auto data = metadata();
    const auto manager = store();
    const AccountSettings::OfferedOptions offered = AccountSettings::offeredOptions(manager);
    // Decided before the analytics defaults are applied below, so those defaults cannot by
    // themselves make the block appear.
    const auto blocks =
        CampaignSettingsRules::optionBlocksFor(*data, offered.preview, offered.split, offered.analytics);

    m_inboxTestButton->setState(data->UseRavensight().value_or(false));
    m_splitButton->setState(data->SplitMessageKind() != 0);
    // The account's analytics defaults reach only a campaign that never held a choice,
    // and only one that can still be edited.
    if (blocks.analytics && writable() && manager)
        AccountSettings::applyAnalyticsDefaults(manager, *data);
    // Read after the defaults, so that the box, and the fields filled by the next call, show what
    // they wrote.
    m_googleAnalyticsButton->setState(data->GoogleAnalyticsActivated());
    configGoogleAnalyticsDetailsView();

    // A block that is not offered keeps its old position, because its origin was given no slot.
    const auto place = [](QWidget* view, bool offered, const QPointF& origin) {
        view->setVisible(offered);
        if (offered)
            view->move(int(origin.x()), blockTop(origin));
    };
    place(m_inboxTestView, blocks.inboxTest, blocks.inboxTestOrigin);
    place(m_splitView, blocks.splitTest, blocks.splitTestOrigin);
    place(m_googleAnalyticsView, blocks.analytics, blocks.analyticsOrigin);
    titleOptionBlocks();

    // One row gives 45 + 60 + 10 = 115, two rows give 160.
    m_heightOptions = blocks.rowsHeight + kOptionsImageHeight + 10;
    // The panel of 112 and 16 of spacing come on top: 115 becomes 243, 160 becomes 288.
    m_heightOptionsExtended = m_heightOptions + m_googleAnalyticsDetailsView->height() + 16;
    m_campaignOptionsView->resize(m_campaignOptionsView->width(), m_heightOptions);
}

// Sizes each block to end at its help icon. The order inside the lambda matters: the box is
// labelled first, then the icon's position is read.
void CampaignSettingsViewController::titleOptionBlocks()
{
    // A box's label names the option; the tick tells whether it is on.
    const auto title = [](QWidget* view, Button* box, HelpButtonView* info, const char* key) {
        SettingsPageControls::configCheckBox(box, text(key), info);
        view->resize(info->x() + info->width(), view->height());
    };
    title(m_splitView, m_splitButton, m_infoSplit, "UcCampSettings_ActivTestAB");
    title(m_inboxTestView, m_inboxTestButton, m_infoInboxTest, "UcCampSettings_Ravensight");
    title(m_googleAnalyticsView, m_googleAnalyticsButton, m_infoGoogleAnalytics, "UcCampSettings_EnableGA");
    m_googleAnalyticsDetailsButton->move(m_infoGoogleAnalytics->x() + m_infoGoogleAnalytics->width() + 14,
                                         m_googleAnalyticsDetailsButton->y());
    // The lambda above cut this block off at the help icon, so it is widened again or the details
    // toggle would be clipped.
    m_googleAnalyticsView->resize(m_googleAnalyticsDetailsButton->x() + m_googleAnalyticsDetailsButton->width(),
                                  m_googleAnalyticsView->height());
}

// An empty stored parameter is shown as a standard text or tag. saveOnLeaving reads the fields
// back, so for a draft that fallback becomes the stored value even if nobody typed it.
void CampaignSettingsViewController::configGoogleAnalyticsDetailsView()
{
    const auto data = metadata();
    const QString source = data->GoogleAnalyticsSource();
    m_utmSourceField->setText(source.isEmpty() ? text("Configuration_GoogleAnalyticsSource") : source);
    const QString medium = data->GoogleAnalyticsMedium();
    m_utmMediumField->setText(medium.isEmpty() ? text("Configuration_GoogleAnalyticsMedium") : medium);

    m_utmCampaignField->controller()->setPersonalizeButton(false);
    m_utmCampaignField->setListTokens({SystemMergeTag::campaignNameTag(), SystemMergeTag::mailingDateTag()}, {});
    m_utmCampaignField->startWithCampaign({});
    const QString name = data->GoogleAnalyticsName();
    m_utmCampaignField->setStringValue(name.isEmpty() ? SystemMergeTag::campaignNameTag() : name);

    // The toggle and the panel are reset together; configOptions then sizes the section to its
    // collapsed height to match.
    m_googleAnalyticsDetailsButton->setState(false);
    m_googleAnalyticsDetailsView->hide();
}

// Keeps the kind equal in the metadata and in both send configurations, skipping one that is null.
// Callers check writable() first, which also guarantees that the campaign and its metadata exist.
void CampaignSettingsViewController::writeSplitMessageKind(qint64 kind)
{
    const auto manager = campaign();
    manager->metadata()->setSplitMessageKind(kind);
    for (const auto& send : {manager->sendConfigurationA(), manager->sendConfigurationB()})
        if (send)
            send->setSplitMessageKind(kind);
}

void CampaignSettingsViewController::actionSplitActivation()
{
    titleOptionBlocks();
    qint64 kind = 0;
    if (m_splitButton->state()) {
        // The cache keeps the kind while the option is off. A campaign stored with 2 gets 0 when
        // switched off and 2 again when switched back on; one stored with 0 starts at 1.
        if (m_cachedSplitMessageKind == 0)
            m_cachedSplitMessageKind = 1;
        kind = m_cachedSplitMessageKind;
        QV_LOG_INFO("Split A/B extension ON");
    } else {
        QV_LOG_INFO("Split A/B extension OFF");
    }
    if (writable())
        writeSplitMessageKind(kind);
    // Comes after the write, so that the menu is rebuilt from the new kind.
    refreshLeftMenu();
}

// Sets the box from code and then runs the click's own action, so the kind is written and the menu
// refreshed just as for a click.
void CampaignSettingsViewController::forceSplitOption(bool on)
{
    m_splitButton->setState(on);
    actionSplitActivation();
}

void CampaignSettingsViewController::actionRavensight()
{
    titleOptionBlocks();
    const bool on = m_inboxTestButton->state();
    // On a draft the choice is stored at once, before the menu refresh below, and saveOnLeaving
    // stores it again from the box.
    if (writable())
        metadata()->setUseRavensight(on);
    if (on)
        QV_LOG_INFO("Ravensight extension ON");
    else
        QV_LOG_INFO("Ravensight extension OFF");
    refreshLeftMenu();
}

// The tick itself is not written to the campaign here: saveOnLeaving stores it together with the
// three parameters.
void CampaignSettingsViewController::actionGoogleAnalytics()
{
    titleOptionBlocks();
    if (m_googleAnalyticsButton->state()) {
        // Switched on once, the block is offered on every later campaign.
        AccountSettings::offerAnalyticsFromNowOn(store());
        QV_LOG_INFO("Google Analytics extension ON");
    } else {
        QV_LOG_INFO("Google Analytics extension OFF");
    }
    didResizeMainView();
}

// The section must have its new height before didResizeMainView runs, since that stacks the
// sections by their current heights.
void CampaignSettingsViewController::actionGoogleAnalyticsDetails()
{
    const bool expanded = m_googleAnalyticsDetailsButton->state();
    const int height = expanded ? m_heightOptionsExtended : m_heightOptions;
    m_campaignOptionsView->resize(m_campaignOptionsView->width(), height);
    // The panel starts just under the collapsed height: with one row at 121, ending at 233 within
    // the extended 243.
    m_googleAnalyticsDetailsView->move(m_googleAnalyticsDetailsView->x(), m_heightOptions + 6);
    m_googleAnalyticsDetailsView->setVisible(expanded);
    didResizeMainView();
    // Runs once control is back in the event loop; with this as context, the call is dropped if
    // the page is destroyed first.
    QTimer::singleShot(0, this, [this] { didWindowResize(); });
}
