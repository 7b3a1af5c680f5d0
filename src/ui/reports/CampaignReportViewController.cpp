/*
 * Runs the screen of one campaign's report: it makes the tabs from a table of factories, starts
 * the loads in the model and hands the model's signals on to the tabs they concern. The tabs are
 * made in the constructor but the bar, its buttons and the stack in loadView, so code that runs in
 * between finds tabs and null widgets. Each change of the shown tab goes through swapTo, which
 * keeps m_current, the stack and the appear and disappear calls in step. A factory must be
 * registered before a report is constructed, as the table is read there and nowhere else.
 */
#include "CampaignReportViewController.h"

#include "CampaignReportHomeViewController.h"
#include "CampaignReportModel.h"
#include "ReportNoDataViewController.h"
#include "StatisticsTopBarButton.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/screen/Navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Factories = std::array<CampaignReportViewController::TabFactory, CampaignReportViewController::TabCount>;

// The table is built at the first call, so a registration made during the static initialisation of
// another source file finds it ready whatever the order.
Factories& factories()
{
    static Factories registered;
    return registered;
}

// These arrays are indexed by Tab: each needs one entry per tab, in the order of the enum.
const char* const ButtonNames[] = {"reportTabHome", "reportTabRecipients", "reportTabContent", "reportTabTechnology"};
const char* const ButtonKeys[] = {"UcStatCampaign_TabHome", "UcStatCampaign_TabRecipients", "UcStatCampaign_TabContent",
                                  "UcStatCampaign_TabTechnology"};
const char* const LogLines[] = {"[NAV] CAMPAIGN REPORT HOME", "[NAV] CAMPAIGN REPORT RECIPIENTS",
                                "[NAV] CAMPAIGN REPORT CONTENT", "[NAV] CAMPAIGN REPORT TECHNOLOGY"};

} // namespace

// A second factory for the same tab replaces the first, and a tab out of range is ignored. Reports
// already made keep the tabs they have.
void CampaignReportViewController::registerTab(Tab tab, TabFactory factory)
{
    if (tab >= 0 && tab < TabCount)
        factories()[size_t(tab)] = std::move(factory);
}

CampaignReportViewController::CampaignReportViewController(Navigator& navigator,
                                                           std::shared_ptr<const AccountContext> context,
                                                           const QString& campaignID)
    : Screen(navigator)
    , m_model(std::make_unique<CampaignReportModel>(std::move(context), campaignID))
    , m_noData(std::make_shared<ReportNoDataViewController>())
{
    // A factory registered for the home tab wins over the built-in controller. Any other tab
    // without a factory stays null, which is why the methods below test a tab before using it. A
    // factory runs while the report is still being constructed: m_model and m_noData exist, but
    // the tabs after its own do not yet.
    for (int tab = 0; tab < TabCount; ++tab) {
        const TabFactory& factory = factories()[size_t(tab)];
        if (factory)
            m_tabs[size_t(tab)] = factory(*this);
        else if (tab == HomeTab)
            m_tabs[size_t(tab)] = std::make_shared<CampaignReportHomeViewController>(*this);
    }
    m_noData->setErrorLine(m_model->errorLine());
    // The signals are connected before the loads start below, so nothing sent during the start is
    // missed.
    connect(m_model.get(), &CampaignReportModel::familyLoaded, this, &CampaignReportViewController::familyLoaded);
    connect(m_model.get(), &CampaignReportModel::loadingChanged, this, &CampaignReportViewController::loadingChanged);
    // Hidden tabs are told too, so a tab shown later already has the right state.
    connect(m_model.get(), &CampaignReportModel::couldRefreshChanged, this, [this](bool couldRefresh) {
        for (const auto& tab : m_tabs) {
            if (tab)
                tab->setCouldRefresh(couldRefresh);
        }
    });
    connect(m_model.get(), &CampaignReportModel::synchroMessageChanged, this,
            &CampaignReportViewController::updateSynchroMessage);
    // The name is read on a worker: the crumb shows it once it came.
    connect(m_model.get(), &CampaignReportModel::displayNameRead, this, [this] {
        if (Navigator* shown = this->navigator())
            shown->refreshBreadcrumbTitles();
    });
    m_model->readDisplayName();
    // No tab is current yet, so the direct viewLoading call in refreshData is skipped here; the
    // tabs learn of these loads through loadingChanged.
    refreshData();
}

CampaignReportViewController::~CampaignReportViewController() = default;

std::shared_ptr<CampaignReportViewController> CampaignReportViewController::open(
    Navigator& navigator, std::shared_ptr<const AccountContext> context, const QString& campaignID)
{
    // Tested before the context is moved into the report. The log takes at most 64 characters of
    // the refused text, which may be of any length.
    if (!context || !CampaignReportModel::isCampaignIdentifier(campaignID)) {
        QV_LOG_WARN("No report opens for the campaign identifier \"%1\"", campaignID.left(64));
        return nullptr;
    }
    QV_LOG_INFO("[NAV] CAMPAIGN REPORT (CampaignID = %1)", campaignID);
    auto report = std::make_shared<CampaignReportViewController>(navigator, std::move(context), campaignID);
    navigator.push(report, true);
    return report;
}

QString CampaignReportViewController::title() const
{
    return m_model->shownName();
}

// Makes the bar and an empty stack. No tab's view is built here: swapTo adds each one the first
// time it is shown.
QWidget* CampaignReportViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CampaignReportViewController"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(view);
    bar->setObjectName(QStringLiteral("reportTopBar"));
    bar->setFixedHeight(40);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(71, 71, 71));
    bar->setPalette(palette);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 12, 0);
    barLayout->setSpacing(0);
    m_back = new QPushButton(Strings::text(QStringLiteral("UcStatCampaign_Back")), bar);
    m_back->setObjectName(QStringLiteral("reportBack"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QPushButton { color: rgb(200, 200, 200); border: none; padding: 0 14px; "
                                         "background: transparent; } QPushButton:hover { color: white; }"));
    m_back->setFixedHeight(40);
    connect(m_back, &QPushButton::clicked, this, &CampaignReportViewController::ActionBack);
    barLayout->addWidget(m_back);
    // A button is made even for a missing tab, then hidden, so that a button's position in
    // m_buttons equals its Tab. ActionTopBarButton relies on this to turn a button back into a
    // tab.
    for (int tab = 0; tab < TabCount; ++tab) {
        auto* button = new StatisticsTopBarButton(Strings::text(QString::fromLatin1(ButtonKeys[tab])), bar);
        button->setObjectName(QString::fromLatin1(ButtonNames[tab]));
        button->setVisible(m_tabs.at(size_t(tab)) != nullptr);
        connect(button, &QAbstractButton::clicked, this, [this, button] { ActionTopBarButton(button); });
        m_buttons[size_t(tab)] = button;
        barLayout->addWidget(button);
    }
    barLayout->addStretch(1);
    m_synchro = new QLabel(bar);
    m_synchro->setObjectName(QStringLiteral("reportSynchroMessage"));
    m_synchro->setStyleSheet(QStringLiteral("color: rgb(190, 190, 190); font-size: 11px;"));
    barLayout->addWidget(m_synchro);
    layout->addWidget(bar);

    m_content = new QStackedWidget(view);
    m_content->setObjectName(QStringLiteral("reportContent"));
    layout->addWidget(m_content, 1);
    return view;
}

// Each call goes back to the home tab, whichever tab was shown before. When home is current
// already, swapTo returns at once and only the button is set again.
void CampaignReportViewController::viewDidAppear()
{
    Screen::viewDidAppear();
    view();
    showHomeView();
    updateSynchroMessage();
}

void CampaignReportViewController::didResize()
{
    if (m_current)
        m_current->didResize();
}

// The model can send a message before loadView has made the label; viewDidAppear calls this again,
// so such a message still gets shown.
void CampaignReportViewController::updateSynchroMessage()
{
    if (m_synchro)
        m_synchro->setText(m_model->synchroMessage());
}

// Makes the on/off buttons act as one choice. setChecked does not emit clicked, so no change of
// tab follows from here. The buttons are null until loadView has run.
void CampaignReportViewController::selectButton(Tab tab)
{
    for (int other = 0; other < TabCount; ++other) {
        if (m_buttons.at(size_t(other)))
            m_buttons.at(size_t(other))->setChecked(other == tab);
    }
}

// With home shown, a click on recipients finds that button on: home's is turned off and the tab
// swapped. A second click finds it off: the block is skipped, the last line turns it on again and
// the tab stays.
void CampaignReportViewController::ActionTopBarButton(StatisticsTopBarButton* sender)
{
    const auto found = std::find(m_buttons.cbegin(), m_buttons.cend(), sender);
    // A null sender must be refused apart: before loadView the array holds nulls, and the search
    // would match the first of them, the home tab.
    if (!sender || found == m_buttons.cend())
        return;
    const Tab tab = Tab(found - m_buttons.cbegin());
    // The click flipped the button first: a click on the selected one turned it off.
    if (sender->isChecked()) {
        selectButton(tab);
        switch (tab) {
        case HomeTab:
            showHomeView();
            break;
        case RecipientsTab:
            showRecipientsView();
            break;
        case ContentTab:
            showContentView();
            break;
        default:
            showTechnologyView();
            break;
        }
    }
    sender->setChecked(true);
}

void CampaignReportViewController::ActionBack()
{
    if (navigator())
        navigator()->pop();
}

// Sets its own button because viewDidAppear calls it without a click. The other three show methods
// leave the button to their caller.
void CampaignReportViewController::showHomeView()
{
    selectButton(HomeTab);
    swapTo(m_tabs.at(HomeTab), LogLines[HomeTab], true);
}

void CampaignReportViewController::showRecipientsView()
{
    swapTo(m_tabs.at(RecipientsTab), LogLines[RecipientsTab], true);
}

void CampaignReportViewController::showContentView()
{
    swapTo(m_tabs.at(ContentTab), LogLines[ContentTab], true);
}

void CampaignReportViewController::showTechnologyView()
{
    swapTo(m_tabs.at(TechnologyTab), LogLines[TechnologyTab], true);
}

// Does nothing, not even log, for a missing tab or the one already shown. m_current changes before
// the target's appear calls, so a tab that asks isCurrentViewController inside them gets true.
// With notify false the target gets neither appear call, though the tab that leaves is still told.
void CampaignReportViewController::swapTo(const std::shared_ptr<ReportViewController>& target, const char* logLine,
                                          bool notify)
{
    if (!target || target == m_current)
        return;
    // m_content is made in loadView, so the view must exist before the stack is used below.
    view();
    if (m_current)
        m_current->viewWillDisappear();
    m_current = target;
    QWidget* tabView = target->view();
    // A view is added once and stays in the stack, so a tab shown again comes back with the same
    // widget.
    if (m_content->indexOf(tabView) < 0)
        m_content->addWidget(tabView);
    QV_LOG_INFO("%1", QString::fromLatin1(logLine));
    if (notify)
        target->viewWillAppear();
    m_content->setCurrentWidget(tabView);
    if (notify)
        target->viewDidAppear();
}

void CampaignReportViewController::refreshData()
{
    if (m_current)
        m_current->viewLoading(true);
    m_model->refreshData();
}

// Refreshes the tabs of the family whether shown or not. A family other than Home and Recipients
// is taken as the content one.
void CampaignReportViewController::familyLoaded(int family)
{
    switch (family) {
    case CampaignReportModel::Home:
        if (m_tabs.at(HomeTab))
            m_tabs.at(HomeTab)->refreshScreen();
        break;
    case CampaignReportModel::Recipients:
        // The recipients load also fills the technologies.
        for (const Tab tab : {TechnologyTab, RecipientsTab}) {
            if (m_tabs.at(tab))
                m_tabs.at(tab)->refreshScreen();
        }
        break;
    default:
        if (m_tabs.at(ContentTab))
            m_tabs.at(ContentTab)->refreshScreen();
        break;
    }
}

// Uses the same mapping of families to tabs as familyLoaded. Change both together, or a tab would
// show the loading state of one family and the figures of another.
void CampaignReportViewController::loadingChanged(int family, bool loading)
{
    switch (family) {
    case CampaignReportModel::Home:
        if (m_tabs.at(HomeTab))
            m_tabs.at(HomeTab)->viewLoading(loading);
        break;
    case CampaignReportModel::Recipients:
        for (const Tab tab : {TechnologyTab, RecipientsTab}) {
            if (m_tabs.at(tab))
                m_tabs.at(tab)->viewLoading(loading);
        }
        break;
    default:
        if (m_tabs.at(ContentTab))
            m_tabs.at(ContentTab)->viewLoading(loading);
        break;
    }
}

void CampaignReportViewController::actionRefreshDataButton()
{
    m_model->actionRefreshDataButton();
}

// The caller stays owned by m_tabs when m_current lets go of it, so it outlives this call made
// from its own code. Its top-bar button stays on, so a click on that button leaves the no-data tab
// in place.
void CampaignReportViewController::setNoDataViewController(ReportViewController* tab)
{
    // Only the shown tab can give its place, and only once.
    if (!tab || !m_current || m_current.get() != tab || m_current == m_noData)
        return;
    swapTo(m_noData, "[NAV] CAMPAIGN REPORT NO DATA", false);
}

bool CampaignReportViewController::isCurrentViewController(const ReportViewController* tab) const
{
    return tab && m_current.get() == tab;
}

// The tab is shown first, so its criteria arrive after its appear calls. If it is shown already,
// no swap happens and just the criteria are applied.
void CampaignReportViewController::showRecipientsWithCriterions(const ReportViewController::Criteria& criteria)
{
    const auto& recipients = m_tabs.at(RecipientsTab);
    if (!recipients)
        return;
    selectButton(RecipientsTab);
    showRecipientsView();
    recipients->useCritrerions(criteria);
}

void CampaignReportViewController::showTechnologies()
{
    if (!m_tabs.at(TechnologyTab))
        return;
    selectButton(TechnologyTab);
    showTechnologyView();
}

// Asks each existing tab to refresh itself, shown or not; no load is started here.
void CampaignReportViewController::includeTest()
{
    for (const Tab tab : {HomeTab, RecipientsTab, ContentTab, TechnologyTab}) {
        if (m_tabs.at(tab))
            m_tabs.at(tab)->refreshScreen();
    }
}

CampaignReportDelegate::RoutingIDReader CampaignReportViewController::routingIDReader() const
{
    return m_model->routingIDReader();
}
