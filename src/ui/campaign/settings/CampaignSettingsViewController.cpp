// The settings page itself: making it, set-up, each visit, leaving, the name check,
// the help bubbles and the layout of its sections down the page.
#include "CampaignSettingsViewController.h"
#include "campaignmanager/CampaignEntries.h"

#include "CampaignSettingsRules.h"
#include "SettingsPageControls.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/StoreManager.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/Navigator.h"
#include "ui/viewutils/ViewDisableSubviews.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTopHeight = 150;
// The title and blacklist fields stop growing once the page is this wide.
constexpr int kMaxPageWidth = 1020;
constexpr int kRightMargin = 42;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The help bubble texts of each icon: title, content, link text, link (keys).
struct HelpKeys
{
    const char* title;
    const char* content;
    // Null together with link for a bubble that offers no further reading.
    const char* linkText;
    const char* link;
};

} // namespace

CampaignSettingsViewController::CampaignSettingsViewController(const std::shared_ptr<StoreManager>& store,
                                                               const std::shared_ptr<CampaignManager>& campaign,
                                                               Screen* campaignsViewController)
    : CampaignRightViewController(store, campaign, campaignsViewController)
{
    // While this constructor runs, virtual calls reach this class's overrides, not those of a
    // class derived from it.
    initView();
    // The page's layout is made with the page, so its set-up reads the campaign once.
    view();
}

CampaignSettingsViewController::~CampaignSettingsViewController() = default;

QString CampaignSettingsViewController::sectionTitle() const
{
    return text("UcCampSettings_Title");
}

// Null when there is no campaign or it holds no metadata, so callers test the result or go through
// writable().
std::shared_ptr<CampaignMetadata> CampaignSettingsViewController::metadata() const
{
    const auto manager = campaign();
    return manager ? manager->metadata() : nullptr;
}

// True also guarantees that metadata() is not null, which the actions rely on when they write
// through it without a test of their own.
bool CampaignSettingsViewController::writable() const
{
    const auto data = metadata();
    return data && CampaignSettingsRules::isDraft(*data);
}

QList<std::shared_ptr<Domain>> CampaignSettingsViewController::accountDomains() const
{
    const auto manager = store();
    return manager ? manager->domains() : QList<std::shared_ptr<Domain>>();
}

// Builds all sections before setUpAfterLoad, which fills controls from each of them. The sizes
// given here are provisional until didResizeMainView stacks the sections.
QWidget* CampaignSettingsViewController::loadView()
{
    auto* page = new QWidget;
    page->resize(1000, 640);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);

    m_scrollView = new QScrollArea(page);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setGeometry(page->rect());
    m_content = new QWidget;
    m_content->resize(page->width(), 900);
    // The scroll area takes ownership of the content widget, which is why it was created without a
    // parent.
    m_scrollView->setWidget(m_content);
    page->installEventFilter(this);

    buildTopSection(m_content);
    buildBlacklistSection(m_content);
    buildDomainRow(m_content);
    buildOptionsSection(m_content);
    buildAdvancedSection(m_content);
    m_helpView = new HelpView(page);
    m_helpView->hide();
    // eventFilter compares against this pointer, so resize events that arrive while the page is
    // being built are ignored.
    m_pageView = page;
    setUpAfterLoad();
    return page;
}

void CampaignSettingsViewController::buildTopSection(QWidget* content)
{
    using namespace SettingsPageControls;
    m_topView = new QWidget(content);
    m_topView->resize(content->width(), kTopHeight);
    label(m_topView, text("UcCampSettings_CampaigName"), 10, true)->move(20, 14);
    m_titleField = new TarvonelTextfield(QRectF(20, 42, 600, 30), m_topView);
    m_titleField->setObjectName(QStringLiteral("campaignName"));
    // textEdited fires for typing but not for setText, so filling in the name during set-up starts
    // no name check and no write.
    connect(m_titleField, &QLineEdit::textEdited, this, &CampaignSettingsViewController::controlTextDidChange);
    label(m_topView, text("UcCampSettings_Message"), 10, true)->move(20, 86);

    // The format radio: the wider label sets the spacing of both choices.
    m_htmlTextRadio = radio(m_topView, text("UcCampSettings_ChooseModeTxtHtml"));
    m_textRadio = radio(m_topView, text("UcCampSettings_ChooseModeTxt"));
    m_htmlTextRadio->setObjectName(QStringLiteral("messageFormatHtmlText"));
    m_textRadio->setObjectName(QStringLiteral("messageFormatText"));
    // With a wider label of 150 the cell is 190, and the second choice stands at 20 + 190 + 40 =
    // 250.
    const int cell = std::max(m_htmlTextRadio->width(), m_textRadio->width()) + 40;
    m_htmlTextRadio->move(20, 114);
    m_textRadio->move(20 + cell + 40, 114);
    // The tags equal the values of m_currentMessageType, though actionMessageFormat tells the
    // radios apart by pointer.
    m_htmlTextRadio->setTag(0);
    m_textRadio->setTag(1);
    m_htmlTextRadio->setTarget(this, "actionMessageFormat");
    m_textRadio->setTarget(this, "actionMessageFormat");
}

// Fills the page from the campaign, once its controls exist. Without metadata it stops, leaving
// the controls unfilled and the help icons without a delegate.
void CampaignSettingsViewController::setUpAfterLoad()
{
    const auto data = metadata();
    if (!data)
        return;
    for (HelpButtonView* icon : {m_infoSplit.data(), m_infoAuthentication.data(), m_infoTracking.data(),
                                 m_infoTrackingLink.data(), m_infoGoogleAnalytics.data(), m_infoInboxTest.data()})
        icon->setDelegate(this);
    // Lets actionSplitActivation restore the stored kind after the option was switched off and on
    // again.
    m_cachedSplitMessageKind = data->SplitMessageKind();

    // Kept so that the duplicate check does not report the campaign's own name.
    m_originDisplayName = data->DisplayName();
    m_nameWasEmpty = m_originDisplayName.trimmed().isEmpty();
    m_titleField->setText(m_originDisplayName);
    configBlacklistScrollButton();
    setIsValid(true);

    // Any kind but text only (HTML alone included) shows HTML and text.
    m_currentMessageType = data->TextualContentKind() != 0 ? 0 : 1;
    m_htmlTextRadio->setState(m_currentMessageType == 0);
    m_textRadio->setState(m_currentMessageType == 1);

    // The order matters: the domain row may lock the authentication box, which
    // configAdvancedSettingsDetailsView then leaves alone, and that method also needs the message
    // type set above.
    configDomainNameView();
    configOptions();
    configAdvancedSettingsDetailsView();
    if (writable())
        data->setNeedWebCopy(true);
    // Last, because the calls above decide the section heights that it stacks.
    didResizeMainView();
}

// Runs on each visit and reads the tracking boxes from the campaign again, while the remaining
// options keep their state from set-up.
void CampaignSettingsViewController::viewDidAppear()
{
    const auto data = metadata();
    if (!data)
        return;
    const auto tracking = CampaignSettingsRules::trackingOf(data->MonitorEvents(), m_currentMessageType == 0);
    m_trackingButton->setState(tracking.tracking);
    m_trackingLinkButton->setState(tracking.clicks);
    SettingsPageControls::configCheckBox(
        m_trackingButton,
        text(m_currentMessageType == 0 ? "UcCampSettings_EnableBehavior" : "UcCampSettings_EnableTextBehavior"),
        m_infoTracking);

    m_titleField->setFocus();
    // On the first visit the whole name is selected, so typing replaces it. On later visits the
    // cursor only goes to the end.
    if (!m_selectTitle) {
        m_selectTitle = true;
        m_titleField->selectAll();
    } else {
        m_titleField->end(false);
    }
    updateFrameTokenBlacklist();
    QTimer::singleShot(0, this, [this] { didWindowResize(); });

    // A campaign that is no longer a draft can be looked at but not changed; the writing methods
    // test writable() as well.
    if (!writable())
        ViewDisableSubviews::disableSubviews(view(), true);
    didResizeMainView();
    m_scrollView->verticalScrollBar()->setValue(0);
}

// The base class is told in every case, but saving, the menu refresh and the log line are left out
// for a campaign that is not a draft.
void CampaignSettingsViewController::viewWillDisappear()
{
    CampaignRightViewController::viewWillDisappear();
    const auto data = metadata();
    if (!data || !writable())
        return;
    saveOnLeaving(*data);
    // After the save, so that the menu is rebuilt from the values just stored.
    if (delegate())
        delegate()->refreshMenu();
    QV_LOG_VERBOSE("[%1|NAVIGATION] ViewWillDisappear exited", className());
}

// Saves as leaving does, without the base class call or the menu refresh.
void CampaignSettingsViewController::forceViewWillDisappear()
{
    const auto data = metadata();
    if (data && writable())
        saveOnLeaving(*data);
}

// Copies the controls into the campaign. Callers must have checked writable(). The split kind is
// not among them, because actionSplitActivation writes it at once.
void CampaignSettingsViewController::saveOnLeaving(CampaignMetadata& data)
{
    const auto manager = campaign();
    const QList<std::shared_ptr<CampaignSendSettingEntity>> sends = {manager->sendConfigurationA(),
                                                                     manager->sendConfigurationB()};
    // Either send configuration may be null and is then skipped. Values that the metadata and the
    // sends both hold are written through this, so that they stay equal.
    const auto eachSend = [&sends](const std::function<void(CampaignSendSettingEntity&)>& write) {
        for (const auto& send : sends)
            if (send)
                write(*send);
    };

    data.setDisplayName(m_titleField->text());
    // Text only is stored as 0, HTML with text as 2. setUpAfterLoad reads them back as types 1 and
    // 0.
    const qint64 kind = m_textRadio->state() ? 0 : 2;
    data.setTextualContentKind(kind);
    eachSend([kind](CampaignSendSettingEntity& send) { send.setTextualContentKind(kind); });

    // Blacklists not read yet, or that cannot be read, leave the campaign's choice as stored.
    if (m_blacklistsRead) {
        QVariantList blacklists;
        // Only the keys are stored, in the order of the chooser's selection.
        for (const Token& token : m_blacklistChooser->selectedTokens())
            blacklists.append(token.key);
        data.setBlacklists(blacklists);
    }

    data.setRemoveDuplicate(m_duplicatesButton->state());
    data.setAuthenticated(m_authenticationButton->state());
    // HTML with tracking and a shown, ticked click row gives 3; with the click row unticked 1;
    // text only with tracking 2; tracking off 0.
    data.setMonitorEvents(CampaignSettingsRules::monitorEventsOf(m_currentMessageType == 0, m_trackingButton->state(),
                                                                 m_clickRowShown, m_trackingLinkButton->state()));

    const bool analytics = m_googleAnalyticsButton->state();
    const QString source = m_utmSourceField->text();
    const QString medium = m_utmMediumField->text();
    const QString name = m_utmCampaignField->storedStringValue();
    // The three parameters are stored even with analytics off, so they are still there when it is
    // switched on again.
    data.setGoogleAnalyticsActivated(analytics);
    data.setGoogleAnalyticsSource(source);
    data.setGoogleAnalyticsMedium(medium);
    data.setGoogleAnalyticsName(name);
    eachSend([&](CampaignSendSettingEntity& send) {
        send.setGoogleAnalyticsActivated(analytics);
        send.setGoogleAnalyticsSource(source);
        send.setGoogleAnalyticsMedium(medium);
        send.setGoogleAnalyticsName(name);
    });
    data.setUseRavensight(m_inboxTestButton->state());
}

void CampaignSettingsViewController::refreshLeftMenu()
{
    if (delegate())
        delegate()->refreshMenu();
}

// Field widths come first, then the stacking of the sections. eventFilter calls this after fitting
// the scroll view to the page.
void CampaignSettingsViewController::didResize()
{
    updateFrameTokenBlacklist();
    didWindowResize();
    didResizeMainView();
}

// --- Name ---------------------------------------------------------------------------------

bool CampaignSettingsViewController::isCampaignWithDisplayname(const QString& name)
{
    // The list of names is rebuilt at each call, so a campaign added or renamed since the last
    // keystroke is taken into account. Without a store the indexer passed on is null.
    const auto manager = store();
    m_allCampaignDisplaynames =
        CampaignEntries::lowerCaseNames(CampaignEntries::asIndex(manager ? manager->campaignIndexer() : nullptr));
    const QString lower = name.toLower();
    // Its own starting name is no duplicate, in whatever letter case: a campaign opened as
    // "Spring" may be typed as "SPRING".
    if (lower == m_originDisplayName.toLower())
        return false;
    return m_allCampaignDisplaynames.contains(lower);
}

// Runs at each edit by the user. The warning does not hold back the write: a draft stores the name
// as typed, even when empty or duplicate.
void CampaignSettingsViewController::controlTextDidChange()
{
    const QString name = m_titleField->text();
    // A name of spaces only counts as empty and is not looked up among the other campaigns.
    const bool empty = name.trimmed().isEmpty();
    m_titleField->setWarningMessage(empty                             ? text("UcCampSettings_EmptyCampaignName")
                                    : isCampaignWithDisplayname(name) ? text("UcCampSettings_DuplicateCampaignName")
                                                                      : QString());
    if (!writable())
        return;
    // Stored before the menu and the breadcrumb are refreshed below, so that both can read the new
    // name.
    metadata()->setDisplayName(name);
    // The menu's rules need a name: the pages after this one follow its presence at once.
    if (empty != m_nameWasEmpty) {
        // The menu is refreshed only when the name appears or disappears: going from "A" to
        // nothing does it, from "A" to "AB" does not.
        m_nameWasEmpty = empty;
        if (delegate())
            delegate()->refreshMenu();
    }
    // The crumb of the campaign screen shows the name being typed.
    if (Screen* container = campaignsViewController(); container && container->navigator())
        container->navigator()->refreshBreadcrumbTitles();
}

// --- Help bubbles -------------------------------------------------------------------------

void CampaignSettingsViewController::actionHelpFormat(HelpButtonView* sender)
{
    // At most one bubble is open: the current one is closed before the next is built.
    if (m_helpView->bubble())
        m_helpView->closeHelpView();
    // For a sender that matches no icon the keys stay null, and the bubble is built with empty
    // texts.
    HelpKeys keys{nullptr, nullptr, nullptr, nullptr};
    if (sender == m_infoSplit)
        keys = {"UcCampSettings_InfoSplitABTitle", "UcCampSettings_InfoSplitAB", nullptr, nullptr};
    else if (sender == m_infoAuthentication)
        keys = {"UcCampSettings_InfoAuthenticatedTitle", "UcCampSettings_InfoAuthenticated",
                "UcCampSettings_InfoAuthenticated_More", "UcCampSettings_InfoAuthenticatedMoreLink"};
    else if (sender == m_infoTracking)
        keys = {"UcCampSettings_InfoBehaviorTitle", "UcCampSettings_InfoBehavior", "UcCampSettings_InfoBehavior_More",
                "UcCampSettings_InfoBehaviorMoreLink"};
    else if (sender == m_infoTrackingLink)
        keys = {"UcCampSettings_InfoTextBehaviorTitle", "UcCampSettings_InfoTextBehavior",
                "UcCampSettings_InfoTextBehavior_More", "UcCampSettings_InfoTextBehaviorMoreLink"};
    else if (sender == m_infoGoogleAnalytics)
        keys = {"UcCampSettings_InfoGoogleAnalyticsTitle", "UcCampSettings_InfoGoogle",
                "UcCampSettings_InfoGoogle_More", "UcCampSettings_InfoGoogleAnalyticsMoreLink"};
    else if (sender == m_infoInboxTest)
        keys = {"UcCampSettings_InfoRavensightTitle", "UcCampSettings_InfoRavensight", nullptr, nullptr};
    const auto textOf = [](const char* key) { return key ? text(key) : QString(); };

    // Over the main window's content when there is one, else over the page's window.
    QWidget* host = view()->window();
    // The icon's lower left corner, where the bubble's arrow points from above.
    const QPointF point = sender ? QPointF(sender->mapTo(host, QPoint(0, sender->height()))) : QPointF();
    m_helpView->buildHelpView(textOf(keys.content), textOf(keys.title), textOf(keys.linkText), textOf(keys.link), false,
                              point, false, host);
}

// --- Layout -------------------------------------------------------------------------------

void CampaignSettingsViewController::didResizeMainView()
{
    // Nothing to lay out until loadView has created the content.
    if (!m_content)
        return;
    // The scroll view's own size: its viewport is only laid out once shown. Room is
    // kept for the vertical scroll bar.
    const int width = std::max(m_scrollView->width() - m_scrollView->verticalScrollBar()->sizeHint().width(), 600);
    int y = 0;
    const auto place = [&y, width](QWidget* section) {
        section->setGeometry(0, y, width, section->height());
        y += section->height();
    };
    place(m_topView);
    place(m_blacklistView);
    m_domainNameView->setVisible(m_isDomainNameViewDisplayed);
    // A hidden domain row takes no height, so the options move up without leaving a gap.
    if (m_isDomainNameViewDisplayed)
        place(m_domainNameView);
    place(m_campaignOptionsView);
    place(m_advancedSettingsView);
    // At least as high as the scroll view, so that short content still fills it.
    m_content->resize(width, std::max(y, m_scrollView->height()));
}

// Gives the title field and the three blacklist widgets one common width; their heights stay as
// they are.
void CampaignSettingsViewController::didWindowResize()
{
    if (!m_titleField)
        return;
    // With the field at x 20, a page 1000 wide gives 1000 - 42 - 20 = 938. From 1020 on it stays
    // at 958.
    const int width = std::min(view()->width(), kMaxPageWidth) - kRightMargin - m_titleField->x();
    // A page narrower than the margins would give a width of zero or less; the old widths are
    // kept.
    if (width <= 0)
        return;
    m_titleField->resize(width, m_titleField->height());
    m_blacklistArea->resize(width, m_blacklistArea->height());
    m_blacklistChooser->resize(width, m_blacklistChooser->height());
    m_contentBlacklist->resize(width, m_contentBlacklist->height());
}

bool CampaignSettingsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_pageView && m_scrollView) {
        // Must come before didResize, because didResizeMainView takes the section width from the
        // scroll view.
        m_scrollView->setGeometry(m_pageView->rect());
        didResize();
    }
    // The event is only observed here; whether it is held back is left to the base class.
    return CampaignRightViewController::eventFilter(watched, event);
}
