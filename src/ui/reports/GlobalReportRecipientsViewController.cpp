/*
 * Builds the recipients tab and fills it in two steps: a refresh marks the rows stale, and the
 * next appearance reads them on a worker and draws them on the GUI thread. refreshScreen() sets
 * m_stale, viewDidAppear() sees it and calls loadingRoad(), and draw() hands the result to the
 * grid, the filter panel and the buttons. Filterings come back from the panel as row positions
 * through refreshDataWithCriterions(). m_generation lets a late read be dropped, while m_stale and
 * m_reading decide whether criteria apply at once or wait. The widgets exist only after
 * loadView(), so methods that can run earlier test a pointer first.
 */
#include "GlobalReportRecipientsViewController.h"

#include "GlobalReportDelegate.h"
#include "GlobalReportModel.h"
#include "GlobalReportTableRecipientsViewController.h"
#include "ReportHeaderButtons.h"
#include "account/Store.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "statistics/GlobalReportManager.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

GlobalReportRecipientsViewController::GlobalReportRecipientsViewController(GlobalReportDelegate& delegate,
                                                                           QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

GlobalReportRecipientsViewController::~GlobalReportRecipientsViewController() = default;

QWidget* GlobalReportRecipientsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("GlobalReportRecipientsViewController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 10, 20, 14);
    layout->setSpacing(8);

    const auto& context = m_delegate.reportModel().context();
    m_panel = new CampaignReportFilterRecipientsViewController(
        ReportFilterStore::forAccount(context ? context->accountID : QString()), this, view);
    // The panel exists before the grid does, so the slot tests m_table instead of counting on the
    // order of construction.
    connect(m_panel->model(), &ReportRecipientsFilterModel::refreshStarted, this, [this] {
        if (m_table)
            m_table->filteringStarted();
    });
    layout->addWidget(m_panel);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    using ReportHeaderButtons::headerButton;
    m_createCampaign = headerButton(QStringLiteral("globalRecipientsCreateCampaign"),
                                    Strings::text(QStringLiteral("UcStatAllRecipients_BtnCreateCampaign")), view);
    m_createList = headerButton(QStringLiteral("globalRecipientsCreateList"),
                                Strings::text(QStringLiteral("UcStatAllRecipients_BtnCreateList")), view);
    m_export = headerButton(QStringLiteral("globalRecipientsExport"),
                            Strings::text(QStringLiteral("UcStatAllRecipients_BtnExport")), view);
    for (QPushButton* action : {m_createCampaign, m_createList, m_export})
        bar->addWidget(action);
    // The navigator is passed as a function, so it is asked for when an action needs it and not
    // fixed while the view is being built.
    m_actions = new ReportRecipientsActions(
        *this, [this] { return m_delegate.reportNavigator(); }, context, this);
    connect(m_export, &QPushButton::clicked, m_actions, &ReportRecipientsActions::ActionExport);
    connect(m_createList, &QPushButton::clicked, m_actions, &ReportRecipientsActions::ActionCreateList);
    connect(m_createCampaign, &QPushButton::clicked, m_actions, &ReportRecipientsActions::ActionCreateCampaign);
    connect(m_actions, &ReportRecipientsActions::busyChanged, this,
            &GlobalReportRecipientsViewController::updateActionButtons);
    m_refresh = headerButton(QStringLiteral("globalRecipientsRefresh"),
                             Strings::text(QStringLiteral("UcStatCampaign_Refresh")), view);
    m_refresh->setCheckable(true);
    m_refresh->setToolTip(Strings::text(QStringLiteral("UcStatCampaign_RefreshNewActivity")));
    m_refresh->setChecked(m_couldRefresh);
    m_refresh->setEnabled(m_couldRefresh);
    // A checkable button flips before clicked() is emitted. The checked state is put back to
    // m_couldRefresh, so it keeps telling whether new activity is waiting and not how often the
    // button was pressed.
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });
    bar->addWidget(m_refresh);
    layout->addLayout(bar);

    // The grid is made last. A non-null m_table therefore means that the panel, the buttons and
    // m_actions exist too, which viewLoading() relies on.
    m_table = new GlobalReportTableRecipientsViewController(view);
    layout->addWidget(m_table, 1);
    updateActionButtons();
    return view;
}

void GlobalReportRecipientsViewController::viewWillAppear()
{
    ReportViewController::viewWillAppear();
    // m_noRows describes the last read, so it counts only while that read is current. A stale tab
    // must go on to viewDidAppear() to learn whether there are rows now.
    if (m_delegate.reportModel().isPeriodEmpty() || (!m_stale && m_noRows)) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    if (!m_stale)
        m_table->viewWillAppear();
}

// The read starts here and not in viewWillAppear(), where the tab may still give its place to the
// no-data tab.
void GlobalReportRecipientsViewController::viewDidAppear()
{
    ReportViewController::viewDidAppear();
    if (m_stale)
        loadingRoad();
}

// Only marks the rows as out of date when the tab is hidden; the read then waits for its next
// appearance. When it is the current tab, showCurrentViewController() calls viewDidAppear() again,
// and that starts the read.
void GlobalReportRecipientsViewController::refreshScreen()
{
    m_stale = true;
    m_noRows = false;
    // Shown again, the tab reads the new rows (and leaves the no-data tab when it has some).
    if (m_delegate.isCurrentViewController(this))
        m_delegate.showCurrentViewController(this);
}

void GlobalReportRecipientsViewController::loadingRoad()
{
    const GlobalReportModel& model = m_delegate.reportModel();
    // The rows are read once the recipients load has ended; its end redraws the tab.
    if (!isViewLoaded() || !model.manager() || !model.isPeriodKnown() ||
        model.isLoading(GlobalReportModel::Recipients)) {
        // m_stale stays true on this path, so a later viewDidAppear() tries again.
        viewLoading(true);
        return;
    }
    // Cleared before the read starts, so that appearing again in the meantime does not launch a
    // second one. From here m_reading is what holds back new criteria.
    m_stale = false;
    m_reading = true;
    viewLoading(true);
    // Numbers each read. If read 1 is still running when read 2 starts, m_generation is 2 and
    // draw() drops the result that carries 1, whichever ends first.
    const quint64 generation = ++m_generation;
    // The worker captures its own shared pointer, which keeps the manager alive even if the model
    // moves to another one during the read.
    const std::shared_ptr<GlobalReportManager> manager = model.manager();
    const auto& context = model.context();
    const QString country =
        context && context->storeManager ? context->storeManager->store().login.country.value_or(QString()) : QString();
    // The tab can be destroyed while the worker runs. The guarded pointer is only carried through
    // the worker and is tested and used back on the main thread.
    const QPointer<GlobalReportRecipientsViewController> self(this);
    runInBackground([self, manager, country, generation] {
        // A period can hold a million addresses: read and copied once, here.
        auto rows = std::make_shared<Rows>(manager->recipients());
        auto choices = std::make_shared<ReportFilterChoices>(ReportFilterChoices::of(*manager, country));
        runOnMainThreadAsync([self, rows, choices, generation] {
            if (self)
                self->draw(std::move(*rows), std::move(*choices), generation);
        });
    });
}

// Ends a read on the GUI thread. Order matters: the loading state is lifted first, then the
// choices and rows are put in place, and criteria come last because they filter the rows just set.
void GlobalReportRecipientsViewController::draw(Rows rows, ReportFilterChoices choices, quint64 generation)
{
    // A later read replaces this one.
    if (generation != m_generation)
        return;
    m_reading = false;
    viewLoading(false);
    m_noRows = rows.isEmpty();
    // Leaves before the choices and the criteria are touched, so pending criteria survive an empty
    // period and apply to the next read that brings rows.
    if (m_noRows) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    m_choices = std::move(choices);
    m_table->refresh(std::move(rows));
    updateActionButtons();
    // The criteria shown apply again to the new rows.
    if (!m_pendingCriteria.isEmpty()) {
        // Criteria handed over while waiting win over those the panel already shows; the other
        // branch only runs the panel's own again.
        m_panel->useCritrerions(m_pendingCriteria);
        m_pendingCriteria.clear();
    } else if (!m_panel->criterions().isEmpty()) {
        m_panel->model()->startRefresh();
    }
    emit drawn();
}

void GlobalReportRecipientsViewController::viewLoading(bool loading)
{
    if (!m_table)
        return;
    // Must be set before updateActionButtons(), which reads it to decide whether the actions are
    // enabled.
    m_loadingShown = loading;
    updateActionButtons();
    m_panel->viewLoading(loading);
    m_table->viewLoading(loading);
}

// Called whenever the loading state, the rows shown or the busy state of the actions changes. A
// null m_export means the view is not built yet.
void GlobalReportRecipientsViewController::updateActionButtons()
{
    if (!m_export)
        return;
    // The actions work on the rows shown: none while loading, none on an empty grid.
    const bool usable = !m_loadingShown && !m_actions->isBusy() && m_table && !m_table->content().empty();
    for (QPushButton* action : {m_createCampaign, m_createList, m_export})
        action->setEnabled(usable);
    // Visibility tells whether the application can do the action at all, while the enabled state
    // above follows the rows shown.
    m_createList->setVisible(m_actions->canCreateList());
    m_createCampaign->setVisible(m_actions->canCreateCampaign());
}

ReportRecipientsExport::Snapshot GlobalReportRecipientsViewController::exportSnapshot() const
{
    ReportRecipientsExport::Snapshot snapshot;
    if (!m_table)
        return snapshot;
    // The chosen figures in key order; the global report writes no link field.
    snapshot.rows = m_table->allContent();
    snapshot.shown = m_table->content();
    snapshot.columns = ReportRecipientsExport::columnsOfKeys(m_table->selectedHeaders());
    return snapshot;
}

// The grid's content holds positions in the full row list, not rows. With positions 2 and 0 shown,
// the result is the address of row 2 followed by that of row 0.
QStringList GlobalReportRecipientsViewController::shownAddresses() const
{
    QStringList addresses;
    const std::shared_ptr<const Rows> rows = m_table ? m_table->allContent() : nullptr;
    if (!rows)
        return addresses;
    addresses.reserve(qsizetype(m_table->content().size()));
    for (const int position : m_table->content())
        addresses << rows->at(position).email;
    return addresses;
}

QString GlobalReportRecipientsViewController::exportFileName() const
{
    return Strings::text(QStringLiteral("UcStatAllRecipients_ExportRecipientsFileName"));
}

void GlobalReportRecipientsViewController::setCouldRefresh(bool couldRefresh)
{
    // Kept even without a view: loadView() reads it to give the button its first state.
    m_couldRefresh = couldRefresh;
    if (m_refresh) {
        m_refresh->setChecked(couldRefresh);
        m_refresh->setEnabled(couldRefresh);
    }
}

void GlobalReportRecipientsViewController::useCritrerions(const Criteria& criteria)
{
    // Criteria handed over before the rows and their choices are there wait for them.
    if (!isViewLoaded() || m_stale || m_reading) {
        // Replaces criteria already waiting: of two calls made during a read, the second one
        // applies.
        m_pendingCriteria = criteria;
        return;
    }
    m_panel->useCritrerions(criteria);
}

void GlobalReportRecipientsViewController::didResize()
{
    if (m_table)
        m_table->didResize();
}

// Opening and closing are treated alike: either way the panel is given the height it now asks for.
void GlobalReportRecipientsViewController::openingFilterMenu(bool)
{
    updateCriterion();
}

void GlobalReportRecipientsViewController::updateCriterion()
{
    if (m_panel)
        m_panel->setFixedHeight(m_panel->panelHeight());
}

ReportFilterChoices GlobalReportRecipientsViewController::filterChoices() const
{
    return m_choices;
}

std::shared_ptr<const GlobalReportRecipientsViewController::Rows> GlobalReportRecipientsViewController::rowsToFilter()
    const
{
    return m_table ? m_table->allContent() : nullptr;
}

// The grid refuses a result computed on rows it no longer holds. In that case the buttons stay as
// they are and drawn() is not emitted, since nothing shown has changed.
void GlobalReportRecipientsViewController::refreshDataWithCriterions(const std::shared_ptr<const Rows>& rows,
                                                                     Indexes kept)
{
    if (m_table && m_table->showFiltered(rows, std::move(kept), !m_panel->criterions().isEmpty())) {
        updateActionButtons();
        emit drawn();
    }
}
