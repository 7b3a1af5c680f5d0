// The sending-settings section of the settings page: tracking of openings and clicks,
// removal of duplicate recipients and authenticated sending, and the message format
// that decides what the tracking boxes mean.
#include "CampaignSettingsViewController.h"

#include "CampaignSettingsRules.h"
#include "SettingsPageControls.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Strings.h"
#include "ui/kit/StyledLabel.h"

#include <QTimer>

namespace {

constexpr int kAdvancedImageHeight = 40;
constexpr int kDetailsBaseHeight = 103;
constexpr int kClickRowHeight = 26;
constexpr int kRowStep = 32;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

// Creates the controls and leaves their rows unplaced; layOutAdvancedDetails gives the final
// positions. The click box and the authentication box get no target, so their states are simply
// read by saveOnLeaving.
void CampaignSettingsViewController::buildAdvancedSection(QWidget* content)
{
    using namespace SettingsPageControls;
    m_advancedSettingsView = new QWidget(content);
    // The collapsed height, 80. layOutAdvancedDetails adds to it when the details are open, so it
    // must stay unchanged.
    m_heightAdvanced = kAdvancedImageHeight + 40;
    m_advancedSettingsView->resize(content->width(), m_heightAdvanced);
    m_titleAdvancedSettings = label(m_advancedSettingsView, text("UcCampSettings_Send"), 10, true);
    m_titleAdvancedSettings->move(20, 10);
    m_advancedSettingsDetailsButton = detailsToggle(m_advancedSettingsView, text("UcCampSettings_Details"));
    m_advancedSettingsDetailsButton->move(m_titleAdvancedSettings->x() + m_titleAdvancedSettings->width() + 16, 10);
    m_advancedSettingsDetailsButton->setTarget(this, "actionAdvancedSettingsDetails");

    m_advancedSettingsDetailsView = new QWidget(m_advancedSettingsView);
    m_advancedSettingsDetailsView->setGeometry(20, 0, 600, kDetailsBaseHeight);
    const auto help = [](QWidget* parent) {
        auto* info = new HelpButtonView(parent);
        info->resize(16, 16);
        return info;
    };
    m_trackingButton = checkBox(m_advancedSettingsDetailsView);
    m_trackingButton->setTarget(this, "actionBehaviorialTracking");
    m_infoTracking = help(m_advancedSettingsDetailsView);
    // A container of its own lets the click box and its help icon be shown, hidden and moved as
    // one row.
    m_trackingLinkView = new QWidget(m_advancedSettingsDetailsView);
    m_trackingLinkView->resize(560, kClickRowHeight);
    m_trackingLinkButton = checkBox(m_trackingLinkView);
    m_trackingLinkButton->move(24, 1);
    m_infoTrackingLink = help(m_trackingLinkView);
    m_duplicatesButton = checkBox(m_advancedSettingsDetailsView);
    m_duplicatesButton->setTarget(this, "actionDuplicateRecipients");
    m_authenticationButton = checkBox(m_advancedSettingsDetailsView);
    m_infoAuthentication = help(m_advancedSettingsDetailsView);
    m_advancedSettingsDetailsView->hide();
}

// Fills the boxes from the campaign. Needs metadata, m_currentMessageType already set, and
// configDomainNameView already run, because the locked state of the authentication box is
// respected here.
void CampaignSettingsViewController::configAdvancedSettingsDetailsView()
{
    const auto data = metadata();
    // A custom sending domain may have locked authentication on already.
    if (m_authenticationButton->isEnabled())
        m_authenticationButton->setState(data->Authenticated());
    m_duplicatesButton->setState(data->RemoveDuplicate());

    const bool htmlAndText = m_currentMessageType == 0;
    const auto tracking = CampaignSettingsRules::trackingOf(data->MonitorEvents(), htmlAndText);
    m_trackingButton->setState(tracking.tracking);
    m_trackingLinkButton->setState(tracking.clicks);
    // Clicks have a row of their own only with HTML; in text only the tracking box itself stands
    // for them.
    m_clickRowShown = htmlAndText && tracking.tracking;

    using SettingsPageControls::configCheckBox;
    configCheckBox(m_trackingButton,
                   text(htmlAndText ? "UcCampSettings_EnableBehavior" : "UcCampSettings_EnableTextBehavior"),
                   m_infoTracking);
    configCheckBox(m_trackingLinkButton, text("UcSettingsCampaign_SettingsLinksTracking"), m_infoTrackingLink);
    configCheckBox(m_duplicatesButton, text("UcCampSettings_EnableRemoveDuplicate"), nullptr);
    configCheckBox(m_authenticationButton, text("UcCampSettings_EnableAuthentication"), m_infoAuthentication);

    // Must come before the layout, which reads this toggle to decide whether the panel is open.
    m_advancedSettingsDetailsButton->setState(false);
    layOutAdvancedDetails();
}

// Places everything from m_clickRowShown and the details toggle, so it can be repeated after
// either changes. It does not move the sections below; callers run didResizeMainView for that.
void CampaignSettingsViewController::layOutAdvancedDetails()
{
    // Rows from the top: tracking, the click row while shown, duplicates, authentication.
    int y = 4;
    // Captures y by reference, so each call places one row and moves the start of the next one
    // down by 32.
    const auto row = [&y](QWidget* box, HelpButtonView* info) {
        box->move(box->x(), y);
        if (info)
            info->move(info->x(), y + 4);
        y += kRowStep;
    };
    row(m_trackingButton, m_infoTracking);
    m_trackingLinkView->setVisible(m_clickRowShown);
    if (m_clickRowShown) {
        m_trackingLinkView->move(0, y);
        // Relative to the click row's container, not to the panel as for the other icons.
        m_infoTrackingLink->move(m_infoTrackingLink->x(), 5);
        y += kClickRowHeight + 4;
    }
    // With the click row, the boxes stand at 4, 36, 66 and 98; without it, at 4, 36 and 68.
    row(m_duplicatesButton, nullptr);
    row(m_authenticationButton, m_infoAuthentication);

    // 103 without the click row, 133 with it.
    const int panelHeight = kDetailsBaseHeight + (m_clickRowShown ? kClickRowHeight + 4 : 0);
    const int panelY = m_titleAdvancedSettings->y() + m_titleAdvancedSettings->height() + 16;
    m_advancedSettingsDetailsView->setGeometry(m_advancedSettingsDetailsView->x(), panelY,
                                               m_advancedSettingsDetailsView->width(), panelHeight);
    const bool expanded = m_advancedSettingsDetailsButton->state();
    // Open, the section is 80 + 103 + 22 = 205 high, or 235 with the click row.
    m_advancedSettingsView->resize(m_advancedSettingsView->width(),
                                   expanded ? m_heightAdvanced + panelHeight + 22 : m_heightAdvanced);
    m_advancedSettingsDetailsView->setVisible(expanded);
}

// Changes only the row's visibility. The click box keeps its tick, so callers that want another
// state set it themselves.
void CampaignSettingsViewController::setClickRowShown(bool shown)
{
    m_clickRowShown = shown;
    layOutAdvancedDetails();
    didResizeMainView();
}

void CampaignSettingsViewController::actionAdvancedSettingsDetails()
{
    layOutAdvancedDetails();
    didResizeMainView();
    QTimer::singleShot(0, this, [this] { didWindowResize(); });
}

// Switching on takes effect at once and, with HTML, ticks clicks too. Switching off asks first:
// the box is already unticked while the question is open, but the click row stays until choseYes.
void CampaignSettingsViewController::actionBehaviorialTracking()
{
    if (m_trackingButton->state()) {
        if (m_currentMessageType == 0) {
            m_trackingLinkButton->setState(true);
            setClickRowShown(true);
        }
        return;
    }
    m_trackingPopin = ChoicePopinController::displayWithTitle(
        text("UcCampSettings_MonitorEventsDesactivateTitle"), text("UcCampSettings_MonitorEventsDesactivateInfo"),
        text("UcCampSettings_MonitorEventsDesactivateBtnOk"), text("UcCampSettings_MonitorEventsDesactivateBtnCancel"),
        1, this);
}

// The tracking box was unticked by the click itself, so only the click row is left to clear. In
// text only there is none.
void CampaignSettingsViewController::choseYes(ChoicePopinController*)
{
    if (m_currentMessageType == 0) {
        m_trackingLinkButton->setState(false);
        setClickRowShown(false);
    }
}

void CampaignSettingsViewController::choseNo(ChoicePopinController*)
{
    // Ticking the box again is enough, since the click row and its tick were not touched while the
    // question was open.
    m_trackingButton->setState(true);
}

void CampaignSettingsViewController::choseClose(ChoicePopinController* popin)
{
    // Closing without an answer keeps tracking as it was.
    choseNo(popin);
}

// Only switching off needs an answer. Nothing is written here; saveOnLeaving stores the state the
// box ends up in.
void CampaignSettingsViewController::actionDuplicateRecipients()
{
    if (m_duplicatesButton->state())
        return;
    // The callbacks may run after the box is gone. QPointer then becomes null and the test in
    // keepOn skips it.
    const QPointer<Button> box = m_duplicatesButton;
    const auto keepOn = [box](ChoicePopinController*) {
        if (box)
            box->setState(true);
    };
    // Passes its own callbacks instead of this, because choseYes and choseNo act on the tracking
    // boxes. Yes has nothing to do, as the box is already unticked; no and close both tick it
    // again.
    m_duplicatesPopin = ChoicePopinController::displayWithTitle(
        text("UcCampSettings_RemoveDuplicateDesactivateTitle"), text("UcCampSettings_RemoveDuplicateDesactivateInfo"),
        text("UcCampSettings_RemoveDuplicateDesactivateBtnOk"),
        text("UcCampSettings_RemoveDuplicateDesactivateBtnCancel"), QVariant(), [](ChoicePopinController*) {}, keepOn,
        keepOn);
}

// Keeps the two radios exclusive and m_currentMessageType in step with them: saveOnLeaving takes
// the content kind from the radio but MonitorEvents from the type. Nothing is stored before that.
void CampaignSettingsViewController::actionMessageFormat(Button* sender)
{
    const bool htmlAndText = sender == m_htmlTextRadio;
    m_htmlTextRadio->setState(htmlAndText);
    m_textRadio->setState(!htmlAndText);
    const bool tracking = m_trackingButton->state();
    SettingsPageControls::configCheckBox(
        m_trackingButton, text(htmlAndText ? "UcCampSettings_EnableBehavior" : "UcCampSettings_EnableTextBehavior"),
        m_infoTracking);
    if (htmlAndText) {
        if (m_currentMessageType == 1) {
            m_currentMessageType = 0;
            if (tracking) {
                // Coming from text only, the click row appears unticked. A campaign that would
                // have been stored with 2 is now stored with 1 unless the user ticks clicks.
                m_trackingLinkButton->setState(false);
                setClickRowShown(true);
            }
        } else if (tracking) {
            m_trackingLinkButton->setState(true);
        }
        return;
    }
    // Remembered before the type is overwritten, so that choosing text only twice does not lay the
    // page out again.
    const bool wasHtml = m_currentMessageType == 0;
    m_currentMessageType = 1;
    if (wasHtml && tracking)
        setClickRowShown(false);
}
