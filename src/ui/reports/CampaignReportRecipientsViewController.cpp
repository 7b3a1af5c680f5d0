/*
 * Shows a campaign's recipients in a filterable grid and offers actions on the rows shown. A
 * refresh marks the tab stale; loadingRoad then waits for the model's recipients load, reads rows
 * and filter choices on a worker and hands them to draw on the main thread with a generation
 * number. The table keeps both the full rows, which the filter panel works on, and the rows shown,
 * which the count, the buttons and the list of addresses follow. The widgets exist from loadView
 * on, so methods that can be called earlier test a pointer first.
 */
#include "CampaignReportRecipientsViewController.h"

#include "CampaignReportDelegate.h"
#include "CampaignReportModel.h"
#include "ReportRecipientTableView.h"
#include "ReportRecipientsColumns.h"
#include "ReportTabParts.h"
#include "account/Store.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "statistics/CampaignReportManager.h"
#include "ui/kit/FontManager.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString CaptionStyle = QStringLiteral("color: rgb(120, 120, 120);");

// The country of the signed-in login, where a map criterion starts.
QString userCountry(const std::shared_ptr<const AccountContext>& context)
{
    // Without an account or its store the country is empty, as it is when the login has none.
    if (!context || !context->storeManager)
        return {};
    return context->storeManager->store().login.country.value_or(QString());
}

// The campaign's per-address activity, read from its activity database.
class CampaignActivity : public ReportRecipientsExport::ActivitySource
{
public:
    // Sharing the manager keeps it alive for as long as an export holds this source. It is used
    // without a test, so it must not be null; exportSnapshot returns before building one in that
    // case.
    explicit CampaignActivity(std::shared_ptr<CampaignReportManager> manager)
        : m_manager(std::move(manager))
    {
    }
    // These methods keep no results here: each call asks the manager again, so the cost is paid
    // when the export needs the figures.
    QHash<QString, qint64> clicksCount() const override { return m_manager->clicksCount(); }
    QHash<QString, QDateTime> clicksFirstDate() const override { return m_manager->clicksFirstDate(); }
    QHash<QString, QDateTime> clicksLastDate() const override { return m_manager->clicksLastDate(); }
    QHash<QString, QList<QDateTime>> clicksAllDates() const override { return m_manager->clicksAllDates(); }
    // Opens are keyed by a number while clicks are keyed by text, so one key cannot serve both
    // kinds of lookup.
    QHash<qint64, QDateTime> opensDate() const override { return m_manager->opensDate(); }

private:
    std::shared_ptr<CampaignReportManager> m_manager;
};

// The desktop and mobile columns start hidden.
const QList<int> FirstColumns{0, 1, 2, 3, 4};

} // namespace

// The delegate is kept by reference and has to outlive this controller.
CampaignReportRecipientsViewController::CampaignReportRecipientsViewController(CampaignReportDelegate& delegate,
                                                                               QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

CampaignReportRecipientsViewController::~CampaignReportRecipientsViewController() = default;

QWidget* CampaignReportRecipientsViewController::loadView()
{
    QWidget* view = ReportTabParts::page(QStringLiteral("reportRecipients"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 10, 20, 14);
    layout->setSpacing(8);

    const auto& context = m_delegate.reportModel().context();
    // The panel gets this controller as its delegate. m_panel is still null while the panel is
    // being constructed, which is why updateCriterion tests it.
    m_panel = new CampaignReportFilterRecipientsViewController(
        ReportFilterStore::forAccount(context ? context->accountID : QString()), this, view);
    layout->addWidget(m_panel);

    auto* header = new QHBoxLayout;
    m_count = new QLabel(view);
    m_count->setObjectName(QStringLiteral("reportRecipientsCount"));
    m_count->setStyleSheet(CaptionStyle);
    m_count->setMinimumWidth(220);
    header->addWidget(m_count);
    m_loading = new QLabel(Strings::text(QStringLiteral("UcStatCampaign_Loading")), view);
    m_loading->setObjectName(QStringLiteral("reportRecipientsLoading"));
    m_loading->setStyleSheet(CaptionStyle);
    header->addWidget(m_loading);
    header->addStretch(1);

    m_columnChooser = new ScrollButton(view);
    m_columnChooser->setObjectName(QStringLiteral("reportRecipientsColumns"));
    m_columnChooser->setDelegate(this);
    m_columnChooser->setAllowMultiSelection(true);
    m_columnChooser->setAllowCheck(true);
    m_columnChooser->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcStatAllRecipients_GridSelect")), 2301));
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    const QStringList captions = ReportRecipientsExport::columnCaptionKeys();
    // A column's code is its position in the caption list. The chooser's keys, selectHeaders and
    // columnsOfCodes all work with these codes, so reordering the captions changes what a code
    // stands for.
    for (int code = 0; code < captions.size(); ++code) {
        titles.insert(code, FontManager::styledText(Strings::text(captions.at(code)), 2301));
        keys << code;
    }
    m_columnChooser->setMenuTitles(titles, keys);
    m_columnChooser->setMinimumWidth(170);
    header->addWidget(m_columnChooser);
    header->addSpacing(16);

    using ReportTabParts::button;
    m_createCampaign = button(QStringLiteral("reportRecipientsCreateCampaign"),
                              Strings::text(QStringLiteral("UcStatAllRecipients_CreateCampaign")), view);
    m_createList = button(QStringLiteral("reportRecipientsCreateList"),
                          Strings::text(QStringLiteral("UcStatAllRecipients_CreateList")), view);
    m_export = button(QStringLiteral("reportRecipientsExport"),
                      Strings::text(QStringLiteral("UcStatAllRecipients_Export")), view);
    m_refresh = ReportTabParts::refreshButton(QStringLiteral("reportRecipientsRefresh"), view);
    // A hidden action takes its separator with it.
    m_createCampaignSeparator = ReportTabParts::separator(view);
    m_createListSeparator = ReportTabParts::separator(view);
    header->addWidget(m_createCampaign);
    header->addSpacing(10);
    header->addWidget(m_createCampaignSeparator);
    header->addSpacing(10);
    header->addWidget(m_createList);
    header->addSpacing(10);
    header->addWidget(m_createListSeparator);
    header->addSpacing(10);
    header->addWidget(m_export);
    header->addSpacing(10);
    header->addWidget(ReportTabParts::separator(view));
    header->addSpacing(10);
    header->addWidget(m_refresh);
    layout->addLayout(header);

    // The navigator is passed as a function, so the delegate is asked for it when an action needs
    // it, not while the view is being built. The actions object is a child of the controller and
    // goes with it.
    m_actions = new ReportRecipientsActions(
        *this, [this] { return m_delegate.reportNavigator(); }, context, this);
    connect(m_export, &QPushButton::clicked, m_actions, &ReportRecipientsActions::ActionExport);
    connect(m_createList, &QPushButton::clicked, m_actions, &ReportRecipientsActions::ActionCreateList);
    connect(m_createCampaign, &QPushButton::clicked, m_actions, &ReportRecipientsActions::ActionCreateCampaign);
    // An action that starts or ends changes isBusy, and the buttons have to be worked out again
    // each time.
    connect(m_actions, &ReportRecipientsActions::busyChanged, this,
            &CampaignReportRecipientsViewController::updateActionButtons);
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        // A checkable button flips its own state before clicked is emitted. Putting the flag's
        // value back keeps the light tied to m_couldRefresh, which the delegate's refresh then
        // changes.
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });

    m_table = new ReportRecipientTableView(ReportRecipientsColumns::campaignReportIdentifiers(), view);
    m_footer = new ReportRecipientsFooterTableView(view);
    m_table->setFooterTableView(m_footer);
    // The stretch of 1 gives the table the height that the panel, header and footer leave over.
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);
    m_loading->hide();
    m_columnChooser->selectItemWithKeys({FirstColumns.cbegin(), FirstColumns.cend()});
    // The columns are applied at the next turn of the event loop; a further request made before
    // then merges with this one.
    selectHeaders(FirstColumns);
    // Needs the table, the actions object and both separators, so it comes after they are created.
    // With no rows yet, the three action buttons start disabled.
    updateActionButtons();
    return view;
}

void CampaignReportRecipientsViewController::viewWillAppear()
{
    ReportViewController::viewWillAppear();
    if (!m_delegate.reportModel().hasData()) {
        // The return leaves m_stale as it was, so a tab that was due for a read still does it when
        // it appears with data.
        m_delegate.setNoDataViewController(this);
        return;
    }
    if (m_stale)
        loadingRoad();
    else
        m_table->viewWillAppear();
}

void CampaignReportRecipientsViewController::refreshScreen()
{
    // A hidden tab is just marked and reads its rows in viewWillAppear, so several refreshes in
    // the meantime cost one read.
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        loadingRoad();
}

void CampaignReportRecipientsViewController::loadingRoad()
{
    const CampaignReportModel& model = m_delegate.reportModel();
    // The rows are read once the recipients load has ended; its end redraws the tab.
    if (!isViewLoaded() || !model.manager() || model.isLoading(CampaignReportModel::Recipients)) {
        // m_stale stays true on this way out, so the next refresh or appearance tries again.
        viewLoading(true);
        return;
    }
    // Cleared before the read starts, not after it: a refreshScreen that comes during the read
    // sets the mark again and is not lost when the older rows arrive.
    m_stale = false;
    viewLoading(true);
    // Numbers this read so that draw can tell whether it is still the latest. If read 4 is running
    // when read 5 starts, the result of 4 finds m_generation at 5 and is dropped, and the loading
    // line stays until 5 arrives.
    const quint64 generation = ++m_generation;
    const std::shared_ptr<CampaignReportManager> manager = model.manager();
    // The country is taken here and passed as a copy, so the worker does not go to the account's
    // store for it.
    const QString country = userCountry(model.context());
    const QPointer<CampaignReportRecipientsViewController> self(this);
    runInBackground([self, manager, country, generation] {
        // The results sit behind shared pointers so that the posted function can be copied without
        // copying the rows. The constness of the captured pointer does not reach the object, so
        // the contents can still be moved out for draw.
        auto rows = std::make_shared<Rows>(manager->recipients());
        auto choices = std::make_shared<ReportFilterChoices>(ReportFilterChoices::of(*manager, country));
        runOnMainThreadAsync([self, rows, choices, generation] {
            if (self)
                self->draw(std::move(*rows), std::move(*choices), generation);
        });
    });
}

void CampaignReportRecipientsViewController::draw(Rows rows, ReportFilterChoices choices, quint64 generation)
{
    // A later read replaces this one.
    if (generation != m_generation)
        return;
    viewLoading(false);
    if (rows.isEmpty()) {
        // A campaign without recipients gives its place to the no-data tab, and the choices and
        // table keep what they had.
        m_delegate.setNoDataViewController(this);
        return;
    }
    // The choices and the rows have to be in place before any filtering below, because the panel
    // gets them through filterChoices and rowsToFilter.
    m_choices = std::move(choices);
    m_table->setNewTableContent(std::move(rows));
    m_table->viewWillAppear();
    updateCount();
    updateActionButtons();
    // The criteria shown apply again to the new rows.
    if (!m_pendingCriteria.isEmpty()) {
        // Criteria handed over while the tab was stale take precedence over those already in the
        // panel, and are cleared so that the next read does not impose them again.
        m_panel->useCritrerions(m_pendingCriteria);
        m_pendingCriteria.clear();
    } else if (!m_panel->criterions().isEmpty()) {
        m_panel->model()->startRefresh();
    }
    // Listeners may hear this twice for one read: here for the new rows, and again from
    // refreshDataWithCriterions when a filtering has been applied to them.
    emit drawn();
}

void CampaignReportRecipientsViewController::viewLoading(bool loading)
{
    // The label stands for the whole view: while it is null, the panel and the chooser used below
    // do not exist either.
    if (!m_loading)
        return;
    // Set before updateActionButtons, which reads it to decide whether the actions can be used.
    m_loadingShown = loading;
    m_loading->setVisible(loading);
    m_panel->viewLoading(loading);
    m_columnChooser->setEnabled(!loading);
    updateActionButtons();
}

void CampaignReportRecipientsViewController::setCouldRefresh(bool couldRefresh)
{
    m_couldRefresh = couldRefresh;
    if (m_refresh) {
        m_refresh->setChecked(couldRefresh);
        // Lit and clickable go together, so without new activity the button takes no click.
        m_refresh->setEnabled(couldRefresh);
    }
}

void CampaignReportRecipientsViewController::updateActionButtons()
{
    // Calls made before the view is built end here, as the lines below use the actions object and
    // the buttons without a test.
    if (!m_export)
        return;
    // The actions work on the rows shown: none while loading, none on an empty grid.
    const bool usable = !m_loadingShown && !m_actions->isBusy() && m_table && !m_table->tableContent().empty();
    m_export->setEnabled(usable);
    m_createList->setEnabled(usable);
    m_createCampaign->setEnabled(usable);
    // Hiding is separate from disabling: the actions object decides whether a button is there at
    // all, and usable decides whether it responds.
    m_createList->setVisible(m_actions->canCreateList());
    // isVisible would be false for as long as the page itself is not shown, as during loadView,
    // and would hide the separator with it. isVisibleTo the parent tells whether the button itself
    // is hidden, whatever the state of the page.
    m_createListSeparator->setVisible(m_createList->isVisibleTo(m_createList->parentWidget()));
    m_createCampaign->setVisible(m_actions->canCreateCampaign());
    m_createCampaignSeparator->setVisible(m_createCampaign->isVisibleTo(m_createCampaign->parentWidget()));
}

QList<int> CampaignReportRecipientsViewController::selectedHeaders() const
{
    QList<int> codes;
    if (!m_columnChooser)
        return codes;
    for (const QVariant& key : m_columnChooser->selectedKeys())
        codes << key.toInt();
    // The result no longer depends on the order in which the chooser lists its keys: 4, 0, 2 comes
    // back as 0, 2, 4.
    std::sort(codes.begin(), codes.end());
    return codes;
}

void CampaignReportRecipientsViewController::selectedItem(ScrollButton* button)
{
    if (button == m_columnChooser)
        selectHeaders(selectedHeaders());
}

void CampaignReportRecipientsViewController::selectHeaders(const QList<int>& codes)
{
    // Quick changes apply once, with the last choice.
    m_pendingColumns = codes;
    if (m_columnsScheduled)
        return;
    m_columnsScheduled = true;
    // A delay of zero runs applyColumns once control is back in the event loop. Choosing {0, 1}
    // and then {0, 1, 2} before that gives one change of the table, to {0, 1, 2}. As the timer is
    // bound to this controller, nothing runs if it is destroyed first.
    QTimer::singleShot(0, this, &CampaignReportRecipientsViewController::applyColumns);
}

void CampaignReportRecipientsViewController::applyColumns()
{
    // Lowered before the table is changed, so a choice made during the change schedules a new pass
    // instead of being swallowed.
    m_columnsScheduled = false;
    if (m_table)
        m_table->selectColumIndexes({m_pendingColumns.cbegin(), m_pendingColumns.cend()});
}

ReportRecipientsExport::Snapshot CampaignReportRecipientsViewController::exportSnapshot() const
{
    ReportRecipientsExport::Snapshot snapshot;
    const CampaignReportModel& model = m_delegate.reportModel();
    // Before the view is built, or without a manager, the caller gets a default snapshot with no
    // activity source.
    if (!m_table || !model.manager())
        return snapshot;
    snapshot.rows = m_table->allContent();
    snapshot.shown = m_table->tableContent();
    // Read from the chooser and not from m_pendingColumns, so an export follows the boxes ticked
    // even if the table has yet to apply them.
    snapshot.columns = ReportRecipientsExport::columnsOfCodes(selectedHeaders());
    snapshot.links = m_choices.links;
    const auto& context = model.context();
    // The account's time zone is preferred; the system's is used when there is no context or no
    // clock.
    snapshot.zone = context && context->clock ? context->clock->userTimeZone() : QTimeZone::systemTimeZone();
    snapshot.activity = std::make_shared<CampaignActivity>(model.manager());
    return snapshot;
}

QStringList CampaignReportRecipientsViewController::shownAddresses() const
{
    QStringList addresses;
    if (!m_table)
        return addresses;
    addresses.reserve(qsizetype(m_table->tableContent().size()));
    // Takes the rows by their position in the grid, after filtering. Addresses are passed on as
    // they are, with repeats and empty ones kept.
    for (int row = 0; row < int(m_table->tableContent().size()); ++row)
        addresses << m_table->shownRow(row).email;
    return addresses;
}

QString CampaignReportRecipientsViewController::exportFileName() const
{
    return Strings::text(QStringLiteral("UcStatSingleRecipients_ExportRecipientsFileName"));
}

void CampaignReportRecipientsViewController::useCritrerions(const Criteria& criteria)
{
    // Criteria handed over before the rows are there wait for them.
    if (!isViewLoaded() || m_stale) {
        // draw applies them once the rows are there; a later handover replaces an earlier one.
        // While a read is running m_stale is already false, so criteria then go straight to the
        // panel, and draw starts the filtering again if the panel has any.
        m_pendingCriteria = criteria;
        return;
    }
    m_panel->useCritrerions(criteria);
}

void CampaignReportRecipientsViewController::didResize()
{
    if (m_table)
        m_table->didResize();
}

// Opening and closing are treated alike: in both cases the height is worked out again.
void CampaignReportRecipientsViewController::openingFilterMenu(bool)
{
    updateCriterion();
}

void CampaignReportRecipientsViewController::updateCriterion()
{
    // The height is fixed to what the panel asks for at this moment, so it has to be set again
    // whenever the criteria lines change.
    if (m_panel)
        m_panel->setFixedHeight(m_panel->panelHeight());
}

ReportFilterChoices CampaignReportRecipientsViewController::filterChoices() const
{
    // Empty until the first draw that has rows.
    return m_choices;
}

std::shared_ptr<const CampaignReportRecipientsViewController::Rows> CampaignReportRecipientsViewController::
    rowsToFilter() const
{
    return m_table ? m_table->allContent() : nullptr;
}

void CampaignReportRecipientsViewController::refreshDataWithCriterions(const std::shared_ptr<const Rows>& rows,
                                                                       Indexes kept)
{
    // When showSelection returns false, the count, the buttons and the listeners are left alone,
    // since the grid has no new selection to report.
    if (m_table && m_table->showSelection(rows, std::move(kept))) {
        updateCount();
        updateActionButtons();
        emit drawn();
    }
}

void CampaignReportRecipientsViewController::updateCount()
{
    // Both numbers go into one arg call, which fills the two places in a single pass, so text from
    // the first cannot be taken for a place marker. The first is the number of rows shown, the
    // second the table's own countContentTableView. The label is used without a test, so this must
    // run after loadView, as it does from draw and refreshDataWithCriterions.
    m_count->setText(Strings::text(QStringLiteral("UcStatAllRecipients_Count"))
                         .arg(NumberString::stringWithThousandAndDecimalFormat(double(m_table->tableContent().size())),
                              NumberString::stringWithThousandAndDecimalFormat(m_table->countContentTableView())));
}
