/*
 * Runs the tab of a campaign report that lists the campaign's links and link kinds in two tables,
 * one shown at a time. Becoming visible or being told to refresh leads to loadingRoad, which reads
 * the figures from the manager on a worker and hands them to draw on the GUI thread. A stale flag
 * lets a hidden tab put its read off until it appears, and a generation number drops results that
 * a newer read has overtaken. Export copies the table on show before writing, and a row's
 * drill-down becomes a filter criterion passed to the delegate.
 */
#include "CampaignReportContentViewController.h"

#include "CampaignReportDelegate.h"
#include "CampaignReportModel.h"
#include "ReportContentExport.h"
#include "ReportExportDialogs.h"
#include "ReportExportTask.h"
#include "ReportTabParts.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "statistics/CampaignReportManager.h"
#include "ui/screen/Notification.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Kinds given to the criteria built in showEmailsForUrl and showEmailsForKind. The kind goes with
// the meaning of the primary operation: a link's ID for the first, a link kind for the second.
constexpr qint64 LinkCriterion = 1;
constexpr qint64 LinkKindCriterion = 18;

// The rows of a dictionary, in the order of their keys.
ReportContentTableView::Rows rowsOf(const QHash<qint64, ReportContentTableViewEntity>& dictionary)
{
    // QHash gives its keys in no fixed order, so they are sorted to keep the rows in the same
    // order from one read to the next.
    QList<qint64> keys = dictionary.keys();
    std::sort(keys.begin(), keys.end());
    ReportContentTableView::Rows rows;
    rows.reserve(keys.size());
    for (const qint64 key : keys)
        rows.append({dictionary.value(key), 0});
    return rows;
}

QPushButton* switchButton(const QString& name, const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { padding: 5px 15px; border: 1px solid rgb(200, 200, 200); background: white; "
                       "color: rgb(70, 70, 70); } QPushButton:checked { background: rgb(71, 71, 71); color: white; }"));
    return button;
}

} // namespace

// What one read brings back. The worker fills it before posting draw and does not touch it after,
// so the GUI thread needs no lock to read it.
struct CampaignReportContentViewController::Loaded
{
    ReportContentTableView::Rows links, kinds;
    qint64 clickTotal = 0, clickDistinctTotal = 0;
};

CampaignReportContentViewController::CampaignReportContentViewController(CampaignReportDelegate& delegate,
                                                                         QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

CampaignReportContentViewController::~CampaignReportContentViewController() = default;

QWidget* CampaignReportContentViewController::loadView()
{
    QWidget* view = ReportTabParts::page(QStringLiteral("reportContentTab"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(12);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    m_urlButton = switchButton(QStringLiteral("reportContentLinksButton"),
                               Strings::text(QStringLiteral("UcStatAllContent_TabLinks")), view);
    m_categoryButton = switchButton(QStringLiteral("reportContentKindsButton"),
                                    Strings::text(QStringLiteral("UcStatAllContent_TabTypeLinks")), view);
    m_urlButton->setChecked(true);
    connect(m_urlButton, &QPushButton::clicked, this, [this] { ActionChangeTableView(true); });
    connect(m_categoryButton, &QPushButton::clicked, this, [this] { ActionChangeTableView(false); });
    bar->addWidget(m_urlButton);
    bar->addWidget(m_categoryButton);
    bar->addSpacing(14);
    m_loading = new QLabel(Strings::text(QStringLiteral("UcStatCampaign_Loading")), view);
    m_loading->setObjectName(QStringLiteral("reportContentLoading"));
    m_loading->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120);"));
    m_loading->hide();
    bar->addWidget(m_loading);
    bar->addStretch(1);
    m_export = ReportTabParts::button(QStringLiteral("reportContentExport"),
                                      Strings::text(QStringLiteral("UcStatSingleTechnology_Export")), view);
    connect(m_export, &QPushButton::clicked, this, &CampaignReportContentViewController::ActionExport);
    bar->addWidget(m_export);
    bar->addSpacing(10);
    bar->addWidget(ReportTabParts::separator(view));
    bar->addSpacing(10);
    m_refresh = ReportTabParts::refreshButton(QStringLiteral("reportContentRefresh"), view);
    // The click has already toggled a checkable button, so the state is put back to m_couldRefresh
    // before the delegate is asked to refresh.
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });
    bar->addWidget(m_refresh);
    layout->addLayout(bar);

    m_tables = new QStackedWidget(view);
    m_urlTable = new ReportContentTableView(ReportContentTableView::Kind::Links, m_tables);
    m_kindTable = new ReportContentTableView(ReportContentTableView::Kind::LinkKinds, m_tables);
    // The campaign report hides the campaigns and recipients columns.
    m_urlTable->selectColumIndexes({0, 1, 2, 3});
    m_kindTable->selectColumIndexes({0, 1});
    m_urlTable->setShowEmailsDelegate(this);
    m_kindTable->setShowEmailsDelegate(this);
    m_tables->addWidget(m_urlTable);
    m_tables->addWidget(m_kindTable);
    layout->addWidget(m_tables, 1);
    return view;
}

void CampaignReportContentViewController::viewWillAppear()
{
    ReportViewController::viewWillAppear();
    // Without data the tab gives way to the no-data view and m_stale stays as it is, so a read
    // still due is made at a later appearance.
    if (!m_delegate.reportModel().hasData()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    if (m_stale)
        loadingRoad();
}

void CampaignReportContentViewController::refreshScreen()
{
    // Set even for a hidden tab: viewWillAppear then makes the read that is skipped here.
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        loadingRoad();
}

void CampaignReportContentViewController::loadingRoad()
{
    const CampaignReportModel& model = m_delegate.reportModel();
    view();
    // A running content load ends with refreshScreen, which reads then.
    if (!model.manager() || model.isLoading(CampaignReportModel::Content)) {
        viewLoading(true);
        return;
    }
    // Cleared before the read starts, not when it ends, so a refresh that comes in meanwhile marks
    // the tab stale again and is not lost.
    m_stale = false;
    viewLoading(true);
    // Each read takes the next number. If read 4 is still running when a refresh starts read 5,
    // draw sees 4 against 5 and drops the older figures, whichever ends first.
    const quint64 generation = ++m_generation;
    // The shared pointer keeps the manager alive until the worker is done, even if the model lets
    // go of it. The QPointer below is only tested back on the GUI thread, where the controller may
    // be gone.
    const std::shared_ptr<CampaignReportManager> manager = model.manager();
    const QPointer<CampaignReportContentViewController> self(this);
    // The manager's content lock is waited for on a worker, never on the GUI thread.
    runInBackground([self, manager, generation] {
        manager->couldLoadContentScreenData();
        auto loaded = std::make_shared<Loaded>();
        loaded->links = rowsOf(manager->urlDataDictionary());
        loaded->kinds = rowsOf(manager->kindUrlDataDictionary());
        loaded->clickTotal = manager->contentClickUrl();
        loaded->clickDistinctTotal = manager->contentClickDistinctUrl();
        runOnMainThreadAsync([self, loaded, generation] {
            if (self)
                self->draw(*loaded, generation);
        });
    });
}

void CampaignReportContentViewController::draw(const Loaded& loaded, quint64 generation)
{
    // An overtaken read leaves the loading label up, since the newer read will take it down.
    if (generation != m_generation)
        return;
    viewLoading(false);
    // The links alone decide whether there is something to show; kinds without links still give
    // the no-data view.
    if (loaded.links.isEmpty()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    for (ReportContentTableView* table : {m_urlTable, m_kindTable}) {
        table->setClickTotal(loaded.clickTotal);
        table->setClickDistinctTotal(loaded.clickDistinctTotal);
    }
    m_urlTable->setTableContent(loaded.links);
    m_kindTable->setTableContent(loaded.kinds);
    m_urlTable->reloadData();
    m_kindTable->reloadData();
    emit drawn();
}

void CampaignReportContentViewController::viewLoading(bool loading)
{
    if (!m_loading)
        return;
    m_loadingShown = loading;
    m_loading->setVisible(loading);
    m_tables->setVisible(!loading);
    // Loading and exporting each block the export button by themselves, so the end of a load
    // during an export does not enable it.
    m_export->setEnabled(!loading && !m_exporting);
}

void CampaignReportContentViewController::setCouldRefresh(bool couldRefresh)
{
    m_couldRefresh = couldRefresh;
    if (m_refresh) {
        m_refresh->setChecked(couldRefresh);
        m_refresh->setEnabled(couldRefresh);
    }
}

// Sets both buttons outright, so a click on the one already checked, which would uncheck it,
// leaves it checked.
void CampaignReportContentViewController::ActionChangeTableView(bool links)
{
    view();
    m_isUrlTableView = links;
    m_urlButton->setChecked(links);
    m_categoryButton->setChecked(!links);
    m_tables->setCurrentWidget(links ? m_urlTable : m_kindTable);
}

void CampaignReportContentViewController::ActionExport()
{
    if (m_exporting)
        return;
    const QPointer<CampaignReportContentViewController> self(this);
    ReportExportDialogs::choosePath(view(), Strings::text(QStringLiteral("UcStatSingleContent_ExportContentFileName")),
                                    [self](const QString& path) {
                                        // The dialog may answer after the tab is gone, and an
                                        // empty path means that no file is to be written.
                                        if (self && !path.isEmpty())
                                            self->exportToPath(path);
                                    });
}

void CampaignReportContentViewController::exportToPath(const QString& path)
{
    // Tested again because an export may have started while the path was being chosen.
    if (m_exporting)
        return;
    view();
    m_exporting = true;
    m_export->setEnabled(false);
    // The table shown, as sorted now: a reload meanwhile does not change the file.
    const ReportContentTableView* shown = m_isUrlTableView ? m_urlTable : m_kindTable;
    ReportContentExport::Table table;
    table.kind = shown->kind();
    table.rows = shown->tableContent();
    // Both tables' rates are over the campaign's totals.
    table.clickTotal = m_urlTable->clickTotal();
    table.clickDistinctTotal = m_urlTable->clickDistinctTotal();
    m_exportTask = ReportExportTask::start(
        m_delegate.reportNavigator(), table.rows.size(), path,
        [table, path](const ReportCsvFile::Progress& progress) {
            return ReportContentExport::exportDataToFileName(table, path, progress);
        },
        this,
        [this](bool written) {
            m_exporting = false;
            m_lastExportKind = written ? 1 : 3;
            // A reload begun during the export may still be running; then the button stays off and
            // viewLoading(false) enables it.
            m_export->setEnabled(!m_loadingShown);
        });
}

// The tables reach this and showEmailsForKind through the delegate set in loadView. A single
// criterion is handed over, here kind 1 with the link's ID, and showing the recipients is left to
// the report's container.
void CampaignReportContentViewController::showEmailsForUrl(qint64 urlID)
{
    auto criterion = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
    criterion->setKind(LinkCriterion);
    criterion->setPrimaryOperation(urlID);
    m_delegate.showRecipientsWithCriterions({criterion});
}

void CampaignReportContentViewController::showEmailsForKind(qint64 kindEnum)
{
    auto criterion = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
    criterion->setKind(LinkKindCriterion);
    criterion->setPrimaryOperation(kindEnum);
    m_delegate.showRecipientsWithCriterions({criterion});
}
