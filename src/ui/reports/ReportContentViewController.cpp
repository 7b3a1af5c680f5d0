/*
 * Builds the tab's widgets in loadView and fills its two tables with figures read on a worker
 * thread. viewWillAppear and refreshScreen lead to loadingRoad, which gives the delegate's reader
 * to a worker and posts the result back to draw on the GUI thread. A stale flag records that a
 * read is still owed while the tab is hidden or a content load runs, and a generation number lets
 * draw drop overtaken results. The loading and exporting flags together decide whether the export
 * button is enabled.
 */
#include "ReportContentViewController.h"

#include "ReportContentExport.h"
#include "ReportExportDialogs.h"
#include "ReportExportTask.h"
#include "ReportTabParts.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "ui/screen/Notification.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Criterion kinds for the recipients filter, not link kinds: a press on the row of link kind 19
// sends a criterion of kind 18 whose primary operation is 19.
constexpr qint64 LinkCriterion = 1;
constexpr qint64 LinkKindCriterion = 18;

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

// The delegate is kept by reference and not owned, so it must outlive this controller.
ReportContentViewController::ReportContentViewController(ReportContentDelegate& delegate, QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

ReportContentViewController::~ReportContentViewController() = default;

QWidget* ReportContentViewController::loadView()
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
    // Connected to clicked, which setChecked does not emit, so ActionChangeTableView can set both
    // buttons without calling itself again.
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
    connect(m_export, &QPushButton::clicked, this, &ReportContentViewController::ActionExport);
    bar->addWidget(m_export);
    bar->addSpacing(10);
    bar->addWidget(ReportTabParts::separator(view));
    bar->addSpacing(10);
    m_refresh = ReportTabParts::refreshButton(QStringLiteral("reportContentRefresh"), view);
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        // A click flips a checkable button, so its checked state is put back to m_couldRefresh
        // before the delegate is told.
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });
    bar->addWidget(m_refresh);
    layout->addLayout(bar);

    m_tables = new QStackedWidget(view);
    m_urlTable = new ReportContentTableView(ReportContentTableView::Kind::Links, m_tables);
    m_kindTable = new ReportContentTableView(ReportContentTableView::Kind::LinkKinds, m_tables);
    // Only the global report shows the campaigns and recipients columns.
    const bool reach = m_delegate.showsContentReach();
    // Index 0 is the column at position 1, so {0, 1, 2, 3} shows positions 1 to 4 beside the two
    // columns that always show.
    m_urlTable->selectColumIndexes(reach ? QSet<int>{0, 1, 2, 3, 4, 5} : QSet<int>{0, 1, 2, 3});
    m_kindTable->selectColumIndexes(reach ? QSet<int>{0, 1, 2, 3} : QSet<int>{0, 1});
    m_urlTable->setShowEmailsDelegate(this);
    m_kindTable->setShowEmailsDelegate(this);
    m_tables->addWidget(m_urlTable);
    m_tables->addWidget(m_kindTable);
    layout->addWidget(m_tables, 1);
    return view;
}

void ReportContentViewController::viewWillAppear()
{
    ReportViewController::viewWillAppear();
    if (!m_delegate.hasContentData()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    // A tab that is up to date keeps its rows and their sort order when it appears again.
    if (m_stale)
        loadingRoad();
}

void ReportContentViewController::refreshScreen()
{
    // Set before the visibility test, so a refresh that reaches a hidden tab is made up for by the
    // next viewWillAppear.
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        loadingRoad();
}

void ReportContentViewController::loadingRoad()
{
    view();
    // A running content load ends with refreshScreen, which reads then.
    if (m_delegate.isContentLoading()) {
        // m_stale stays true on this path, so the read is still owed if the tab is left before the
        // load ends.
        viewLoading(true);
        return;
    }
    // Cleared before the read starts, not when it ends: a refreshScreen that comes during the read
    // sets it again, and that request is not lost.
    m_stale = false;
    viewLoading(true);
    const quint64 generation = ++m_generation;
    // The reader is fetched here, on the calling thread, so the worker runs only this function and
    // does not touch m_delegate.
    const ReportContentDelegate::ContentReader read = m_delegate.contentReader();
    const QPointer<ReportContentViewController> self(this);
    // The manager's content lock is waited for on a worker, never on the GUI thread.
    runInBackground([self, read, generation] {
        auto loaded = std::make_shared<ReportContentFigures>(read());
        // self is tested only back on the main thread, so the controller cannot be destroyed there
        // between the test and the draw.
        runOnMainThreadAsync([self, loaded, generation] {
            if (self)
                self->draw(*loaded, generation);
        });
    });
}

void ReportContentViewController::draw(const ReportContentFigures& loaded, quint64 generation)
{
    // If read 2 starts while read 1 is running, the result of read 1 arrives with generation 1
    // against 2 and is dropped; the loading label stays until read 2 is drawn.
    if (generation != m_generation)
        return;
    viewLoading(false);
    // Without links the tables keep their former rows, the no-data screen is asked for and drawn()
    // is not emitted.
    if (loaded.links.isEmpty()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    // Both tables get the same totals, and before their rows, since each rate is worked out from
    // them: 1 click of a total of 3 reads 33.33%.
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

void ReportContentViewController::viewLoading(bool loading)
{
    // Before loadView has run there are no widgets to update, and m_loadingShown is left as it
    // was.
    if (!m_loading)
        return;
    // Remembered for the end of an export, which must not enable the button while a load is shown.
    m_loadingShown = loading;
    m_loading->setVisible(loading);
    m_tables->setVisible(!loading);
    m_export->setEnabled(!loading && !m_exporting);
}

void ReportContentViewController::setCouldRefresh(bool couldRefresh)
{
    m_couldRefresh = couldRefresh;
    if (m_refresh) {
        m_refresh->setChecked(couldRefresh);
        m_refresh->setEnabled(couldRefresh);
    }
}

void ReportContentViewController::ActionChangeTableView(bool links)
{
    view();
    m_isUrlTableView = links;
    // Both states are set each time, because a click on the button already checked would otherwise
    // leave it unchecked.
    m_urlButton->setChecked(links);
    m_categoryButton->setChecked(!links);
    m_tables->setCurrentWidget(links ? m_urlTable : m_kindTable);
}

void ReportContentViewController::ActionExport()
{
    if (m_exporting)
        return;
    const QPointer<ReportContentViewController> self(this);
    // The path comes through a callback, so the controller may be gone by then; an empty path
    // starts no export.
    ReportExportDialogs::choosePath(view(), m_delegate.contentExportFileName(), [self](const QString& path) {
        if (self && !path.isEmpty())
            self->exportToPath(path);
    });
}

void ReportContentViewController::exportToPath(const QString& path)
{
    // Tested again after ActionExport, since another export may have begun while the path was
    // being chosen, and this method can also be called directly.
    if (m_exporting)
        return;
    view();
    // Set before the task starts, so that a viewLoading(false) during the export does not enable
    // the button again.
    m_exporting = true;
    m_export->setEnabled(false);
    // The table shown, as sorted now: a reload meanwhile does not change the file.
    const ReportContentTableView* shown = m_isUrlTableView ? m_urlTable : m_kindTable;
    ReportContentExport::Table table;
    table.kind = shown->kind();
    table.rows = shown->tableContent();
    table.withReach = m_delegate.showsContentReach();
    // Both tables' rates are over the report's totals.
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
            // The counterpart of the test in viewLoading: if a load is shown when the export ends,
            // the button stays disabled until viewLoading(false).
            m_export->setEnabled(!m_loadingShown);
        });
}

void ReportContentViewController::showEmailsForUrl(qint64 urlID)
{
    auto criterion = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
    criterion->setKind(LinkCriterion);
    criterion->setPrimaryOperation(urlID);
    m_delegate.showRecipientsWithCriterions({criterion});
}

void ReportContentViewController::showEmailsForKind(qint64 kindEnum)
{
    auto criterion = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
    criterion->setKind(LinkKindCriterion);
    criterion->setPrimaryOperation(kindEnum);
    m_delegate.showRecipientsWithCriterions({criterion});
}
