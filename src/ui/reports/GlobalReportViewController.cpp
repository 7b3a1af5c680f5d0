/*
 * Hosts the four tabs of the global report under a bar with a date picker, and decides which tab
 * is shown. The picker reports a range to selectedDates(), the model loads it, and the model's
 * signals come back through loadingChanged() and familyLoaded() to spin or refresh the tabs. The
 * two optional tabs come from factories that must be registered before the report is constructed.
 * m_current is the tab shown; when the no-data tab stands in for another one, m_background
 * remembers which, so that it can return once there is something to show. Tab changes go through
 * swapTo() or showCurrentViewController(), which keep these two pointers and the stacked widget
 * together.
 */
#include "GlobalReportViewController.h"

#include "GlobalReportHomeViewController.h"
#include "GlobalReportModel.h"
#include "ReportNoDataViewController.h"
#include "ReportTechnologyViewController.h"
#include "StatInConsolidationPopinController.h"
#include "StatisticsTopBarButton.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/screen/Navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both tables are indexed by the Tab value, so their entries must stay in the order of that
// enumeration.
const char* const ButtonNames[] = {"globalReportTabHome", "globalReportTabRecipients", "globalReportTabContent",
                                   "globalReportTabTechnology"};
const char* const ButtonKeys[] = {"UcStatCampaign_TabHome", "UcStatCampaign_TabRecipients", "UcStatCampaign_TabContent",
                                  "UcStatCampaign_TabTechnology"};

using Factories = std::array<GlobalReportViewController::TabFactory, GlobalReportViewController::TabCount>;

// A static inside a function is built on first use, so a tab can be registered before this file's
// other code has run. The table is shared by all global reports.
Factories& factories()
{
    static Factories registered;
    return registered;
}

} // namespace

// Keeps the last factory given for a tab. The constructor reads the table once, so registering
// later has no effect on a report that already exists.
void GlobalReportViewController::registerTab(Tab tab, TabFactory factory)
{
    // Home and technologies are the report's own.
    if (tab == RecipientsTab || tab == ContentTab)
        factories()[size_t(tab)] = std::move(factory);
}

bool GlobalReportViewController::isTabRegistered(Tab tab)
{
    // The range is tested before the cast to size_t, where a negative value would become a huge
    // index. The home and technology tabs answer false, as they have no factory.
    return tab >= 0 && tab < TabCount && static_cast<bool>(factories()[size_t(tab)]);
}

GlobalReportViewController::GlobalReportViewController(Navigator& navigator,
                                                       std::shared_ptr<const AccountContext> context)
    : ReportViewController(navigator)
    , m_model(std::make_unique<GlobalReportModel>(std::move(context)))
    , m_home(std::make_shared<GlobalReportHomeViewController>(*this))
    , m_technology(std::make_shared<ReportTechnologyViewController>(*this))
    , m_noData(std::make_shared<ReportNoDataViewController>(QStringLiteral("UcStatAllMain_NoDataText")))
{
    // The factories run in the constructor's body, when the model is already made, since a tab may
    // ask its delegate for it. Without a factory the pointer stays null, and later uses test it.
    if (const TabFactory& factory = factories()[RecipientsTab])
        m_recipients = factory(*this);
    if (const TabFactory& factory = factories()[ContentTab])
        m_contentTab = factory(*this);
    connect(m_model.get(), &GlobalReportModel::familyLoaded, this, &GlobalReportViewController::familyLoaded);
    connect(m_model.get(), &GlobalReportModel::loadingChanged, this, &GlobalReportViewController::loadingChanged);
    // Sent to every tab and not just the one shown, so that each has the right button state when
    // it appears.
    connect(m_model.get(), &GlobalReportModel::couldRefreshChanged, this, [this](bool couldRefresh) {
        m_home->setCouldRefresh(couldRefresh);
        m_technology->setCouldRefresh(couldRefresh);
        for (const auto& tab : {m_recipients, m_contentTab}) {
            if (tab)
                tab->setCouldRefresh(couldRefresh);
        }
    });
    connect(m_model.get(), &GlobalReportModel::synchroMessageChanged, this,
            &GlobalReportViewController::updateSynchroMessage);
    // The first statistics are made: the popin that waited for them goes.
    connect(m_model.get(), &GlobalReportModel::firstConsolidationEnded, this, [this] {
        // The report holds the popin weakly: the user may have closed it already, and then there
        // is nothing left to close.
        if (const auto popin = m_consolidationPopin.lock())
            popin->close();
        m_consolidationPopin.reset();
    });
}

GlobalReportViewController::~GlobalReportViewController() = default;

QString GlobalReportViewController::title() const
{
    return Strings::text(QStringLiteral("UcStatSingleMain_BackGlobal"));
}

QWidget* GlobalReportViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("GlobalReportViewController"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(view);
    bar->setObjectName(QStringLiteral("globalReportTopBar"));
    bar->setFixedHeight(40);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(71, 71, 71));
    bar->setPalette(palette);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 12, 0);
    barLayout->setSpacing(0);
    for (int tab = 0; tab < TabCount; ++tab) {
        auto* button = new StatisticsTopBarButton(Strings::text(QString::fromLatin1(ButtonKeys[tab])), bar);
        button->setObjectName(QString::fromLatin1(ButtonNames[tab]));
        // A tab the application did not register is not offered.
        button->setVisible(tab == HomeTab || tab == TechnologyTab || (tab == RecipientsTab && m_recipients) ||
                           (tab == ContentTab && m_contentTab));
        connect(button, &QAbstractButton::clicked, this, [this, button] { ActionTopBarButton(button); });
        // Stored at its Tab value, which lets ActionTopBarButton() turn a button back into its tab
        // by its position.
        m_buttons[size_t(tab)] = button;
        barLayout->addWidget(button);
    }
    barLayout->addSpacing(16);
    const auto& context = m_model->context();
    m_datePicker = new DatePickerButton(context ? context->clock : nullptr, bar);
    m_datePicker->setObjectName(QStringLiteral("globalReportDatePicker"));
    // The bar is dark: the picker's grey title and triangle would not show on it.
    m_datePicker->setBlackButton(true);
    barLayout->addWidget(m_datePicker);
    barLayout->addStretch(1);
    m_synchro = new QLabel(bar);
    m_synchro->setObjectName(QStringLiteral("globalReportSynchroMessage"));
    m_synchro->setStyleSheet(QStringLiteral("color: rgb(190, 190, 190); font-size: 11px;"));
    barLayout->addWidget(m_synchro);
    layout->addWidget(bar);

    // Starts empty. The view of a tab is built and added the first time the tab is shown.
    m_content = new QStackedWidget(view);
    m_content->setObjectName(QStringLiteral("globalReportContent"));
    layout->addWidget(m_content, 1);
    return view;
}

void GlobalReportViewController::viewDidAppear()
{
    ReportViewController::viewDidAppear();
    // Builds the widgets first: showSyntheseView() checks the tab buttons and configureButton()
    // needs the date picker, and both are made in loadView().
    view();
    if (!m_current)
        showSyntheseView();
    if (!m_configured) {
        // The first display restores the period, which starts the first loads.
        m_configured = true;
        configureButton();
    }
    updateSynchroMessage();
    // Opened while the account's first statistics are being made: the report is empty
    // for a reason, and says so until they are.
    if (navigator() && m_consolidationPopin.expired() && m_model->showConsolidationPopin()) {
        // The weak pointer prevents a second popin while the first is alive. Once that one is
        // gone, a later display may open another if the model still asks for it.
        const auto popin = PopinContentController::create<StatInConsolidationPopinController>();
        m_consolidationPopin = popin;
        navigator()->showPopin(popin);
    }
}

// Going home runs the usual swap, so the tab that was shown is told that it disappears. Nothing
// happens when home is already current.
void GlobalReportViewController::viewWillDisappear()
{
    // The next display starts on the home tab.
    showSyntheseView();
    ReportViewController::viewWillDisappear();
}

void GlobalReportViewController::didResize()
{
    if (m_current)
        m_current->didResize();
}

void GlobalReportViewController::configureButton()
{
    // The delegate has to be set before initPreselection() at the end, because the range comes
    // back through selectedDates(), and that is what starts the first load.
    m_datePicker->setBeginingAllPeriodDate(m_model->firstCampaignDate());
    m_datePicker->setDelegate(this);
    m_datePicker->setAutoresizing(0);
    const GlobalReportModel::RangeChoice choice = m_model->rangeToRestore(QDateTime::currentDateTime());
    m_datePicker->setPreselection(choice.code);
    // An invalid date is not passed on, so the picker keeps its own value for that end of the
    // range.
    if (choice.first.isValid())
        m_datePicker->setFirstDate(choice.first);
    if (choice.second.isValid())
        m_datePicker->setSecondDate(choice.second);
    // The picker computes the range and reports it: stored, then loaded.
    m_datePicker->initPreselection();
}

// The shown tab turns to loading before the model is asked, so that old figures do not stay up
// under the new range. A missing map entry gives an invalid date, or 0 for the predefined range.
void GlobalReportViewController::selectedDates(const QVariantMap& dates)
{
    if (m_current)
        m_current->viewLoading(true);
    m_model->applyRange(dates.value(QStringLiteral("FirstDate")).toDateTime(),
                        dates.value(QStringLiteral("SecondDate")).toDateTime(),
                        dates.value(QStringLiteral("DateRangePredefinedEnum")).toInt());
}

void GlobalReportViewController::updateSynchroMessage()
{
    // The model can signal a message before the view is built; viewDidAppear() calls this again
    // once the label exists.
    if (m_synchro)
        m_synchro->setText(m_model->synchroMessage());
}

// Leaves one button checked by setting all of them. Entries are null until loadView() has run,
// hence the test.
void GlobalReportViewController::selectButton(Tab tab)
{
    for (int other = 0; other < TabCount; ++other) {
        if (m_buttons.at(size_t(other)))
            m_buttons.at(size_t(other))->setChecked(other == tab);
    }
}

void GlobalReportViewController::ActionTopBarButton(StatisticsTopBarButton* sender)
{
    // The null test matters although the search follows: before the view is built the array holds
    // null entries, and a null sender would match the first.
    const auto found = std::find(m_buttons.cbegin(), m_buttons.cend(), sender);
    if (!sender || found == m_buttons.cend())
        return;
    const Tab tab = Tab(found - m_buttons.cbegin());
    // The click flipped the button first: a click on the selected one turned it off.
    if (sender->isChecked()) {
        if (tab == HomeTab)
            showSyntheseView();
        else if (tab == TechnologyTab)
            showTechnologyView();
        else if (tab == RecipientsTab)
            showRecipientsView();
        else if (tab == ContentTab)
            showContentView();
    }
    // Clicking the selected tab unchecks it, so the block above is skipped and this line checks it
    // again: the tab stays selected and nothing is redrawn.
    sender->setChecked(true);
}

void GlobalReportViewController::showSyntheseView()
{
    selectButton(HomeTab);
    swapTo(m_home, "[NAVIGATION] GLOBAL REPORT SYNTHESE", true);
}

void GlobalReportViewController::showTechnologyView()
{
    selectButton(TechnologyTab);
    swapTo(m_technology, "[NAV] GLOBAL REPORT TECHNOLOGY", true);
}

// Leaves before the button is selected when the tab is not registered, so the bar goes on matching
// the tab shown.
void GlobalReportViewController::showRecipientsView()
{
    if (!m_recipients)
        return;
    selectButton(RecipientsTab);
    swapTo(m_recipients, "[NAV] GLOBAL REPORT RECIPIENTS", true);
}

void GlobalReportViewController::showContentView()
{
    if (!m_contentTab)
        return;
    selectButton(ContentTab);
    swapTo(m_contentTab, "[NAV] GLOBAL REPORT CONTENT", true);
}

// The tab is shown first, which starts its read if its rows are stale. The criteria then arrive
// during the read and wait in the tab, or apply at once if the rows are already there.
void GlobalReportViewController::showRecipientsWithCriterions(const Criteria& criteria)
{
    if (!m_recipients)
        return;
    showRecipientsView();
    m_recipients->useCritrerions(criteria);
}

// Replaces the shown tab, in this order: the old one is told it disappears, the new one becomes
// current, its view is added, and it is told before and after it is displayed. `notify` is false
// for the no-data tab, which gets neither call. Asking for the current tab does nothing.
void GlobalReportViewController::swapTo(const std::shared_ptr<ReportViewController>& target, const char* logLine,
                                        bool notify)
{
    if (!target || target == m_current)
        return;
    view();
    if (m_current)
        m_current->viewWillDisappear();
    // Set before viewWillAppear(), because a tab without data calls setNoDataViewController() from
    // there, and that accepts only the current tab.
    m_current = target;
    if (target != m_noData)
        m_background.reset();
    QWidget* tabView = target->view();
    if (m_content->indexOf(tabView) < 0)
        m_content->addWidget(tabView);
    if (logLine)
        QV_LOG_INFO("%1", QString::fromLatin1(logLine));
    if (notify)
        target->viewWillAppear();
    // The tab gave its place to the no-data tab as it appeared (a period without a
    // campaign): that one is shown already, and the tab's own view, still loading, is not.
    if (m_current != target)
        return;
    m_content->setCurrentWidget(tabView);
    // The tab may give up its place during this call as well. The request that follows is then
    // ignored, as the tab is no longer m_current.
    if (notify)
        target->viewDidAppear();
    // A period without a campaign has nothing to show on any tab.
    if (target != m_noData && m_model->isPeriodEmpty())
        setNoDataViewController(target.get());
}

// Tabs name themselves by raw pointer; this finds the shared pointer that owns them. The no-data
// tab is not looked up, so null is returned for it as for an unknown pointer.
std::shared_ptr<ReportViewController> GlobalReportViewController::tabOf(const ReportViewController* tab) const
{
    if (tab == m_home.get())
        return m_home;
    if (tab == m_technology.get())
        return m_technology;
    if (m_recipients && tab == m_recipients.get())
        return m_recipients;
    if (m_contentTab && tab == m_contentTab.get())
        return m_contentTab;
    return nullptr;
}

void GlobalReportViewController::setNoDataViewController(ReportViewController* tab)
{
    // Only the shown tab can give its place, and only once.
    if (!tab || !m_current || m_current.get() != tab || m_current == m_noData)
        return;
    // swapTo() overwrites m_current, so the tab is copied first and recorded as the background
    // afterwards. For example, recipients without rows gives m_current the no-data tab and
    // m_background the recipients tab.
    const std::shared_ptr<ReportViewController> background = m_current;
    swapTo(m_noData, "[NAV] GLOBAL REPORT NO DATA", false);
    m_background = background;
}

// Unlike swapTo(), this calls viewDidAppear() even if the tab is already current. A tab's
// refreshScreen() depends on that: it marks its rows stale, and this call makes it read them.
void GlobalReportViewController::showCurrentViewController(ReportViewController* tab)
{
    const std::shared_ptr<ReportViewController> target = tabOf(tab);
    if (!target)
        return;
    if (m_current != target) {
        if (m_current)
            m_current->viewWillDisappear();
        m_current = target;
        m_background.reset();
        QWidget* tabView = target->view();
        if (m_content->indexOf(tabView) < 0)
            m_content->addWidget(tabView);
        target->viewWillAppear();
        m_content->setCurrentWidget(tabView);
    }
    m_current->viewDidAppear();
}

// A tab hidden behind the no-data tab still counts as current. Otherwise its refreshScreen() would
// only mark it stale, and it would not come back when new rows arrive.
bool GlobalReportViewController::isCurrentViewController(const ReportViewController* tab) const
{
    if (!tab)
        return false;
    if (m_current == m_noData)
        return (m_background ? m_background : m_noData).get() == tab;
    return m_current.get() == tab;
}

void GlobalReportViewController::familyLoaded(int family)
{
    // The period load only tells whether there are campaigns. It refreshes no tab; that is left to
    // the loads of the other families.
    if (family == GlobalReportModel::Period) {
        if (m_model->isPeriodEmpty()) {
            if (m_current && m_current != m_noData)
                setNoDataViewController(m_current.get());
            return;
        }
        // A new period with campaigns: the tab behind the no-data tab comes back, loading.
        if (m_current == m_noData && m_background)
            showCurrentViewController(m_background.get());
        return;
    }
    // The recipients load brings the technologies too.
    QList<std::shared_ptr<ReportViewController>> tabs;
    // The tabs that are not registered are null in these lists and are skipped in the loop.
    if (family == GlobalReportModel::Home)
        tabs = {m_home};
    else if (family == GlobalReportModel::Content)
        tabs = {m_contentTab};
    else
        tabs = {m_technology, m_recipients};
    for (const std::shared_ptr<ReportViewController>& tab : std::as_const(tabs)) {
        if (!tab)
            continue;
        // The tab behind the no-data tab returns before its refresh, so that its loading state can
        // be seen. If its new load has no rows either, it gives up its place again once it has
        // read them.
        if (m_current == m_noData && m_background == tab && !m_model->isPeriodEmpty())
            showCurrentViewController(tab.get());
        // Hidden tabs are refreshed as well. For the recipients tab this only sets the stale mark,
        // and the costly read waits until it is shown.
        tab->refreshScreen();
    }
}

// Handles the start of a load only; the end reaches the tabs through familyLoaded(). A period load
// spins every tab, while a recipients load spins the technology and recipients tabs, which share
// its data.
void GlobalReportViewController::loadingChanged(int family, bool loading)
{
    if (!loading)
        return;
    if (family == GlobalReportModel::Period || family == GlobalReportModel::Home)
        m_home->viewLoading(true);
    if (family == GlobalReportModel::Period || family == GlobalReportModel::Recipients) {
        m_technology->viewLoading(true);
        if (m_recipients)
            m_recipients->viewLoading(true);
    }
    if ((family == GlobalReportModel::Period || family == GlobalReportModel::Content) && m_contentTab)
        m_contentTab->viewLoading(true);
}

void GlobalReportViewController::actionRefreshDataButton()
{
    m_model->actionRefreshDataButton();
}

void GlobalReportViewController::includeTest()
{
    // Both variants are in memory: the tabs redraw, nothing loads.
    m_home->refreshScreen();
    m_technology->refreshScreen();
    for (const auto& tab : {m_recipients, m_contentTab}) {
        if (tab)
            tab->refreshScreen();
    }
}

void GlobalReportViewController::openCampaign(const QString& campaignID)
{
    // Does nothing without a navigator or when the application cannot open a campaign report, so
    // callers need not check first.
    if (navigator() && navigator()->canOpen(Navigator::Destination::CampaignReport))
        navigator()->open(Navigator::Destination::CampaignReport, campaignID);
}
