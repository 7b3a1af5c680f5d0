/*
 * Runs the home tab of the global report: a banner of totals, a chart of the activity over time
 * and the table of the period's campaigns. loadView builds the widgets in their loading state;
 * redraw fills them from the model's manager once the period and the home figures are there. A
 * refresh of a hidden tab only sets m_stale, and viewDidAppear does the redraw later. The chosen
 * columns and series are kept in members, so they can be set before the view exists and survive
 * each redraw. An export works on a copy of the rows and ends in endExport.
 */
#include "GlobalReportHomeViewController.h"

#include "CampaignReportHomeViewController.h"
#include "GlobalCampaignsTableView.h"
#include "GlobalHomeExport.h"
#include "GlobalReportDelegate.h"
#include "GlobalReportModel.h"
#include "IncludeTestRefusal.h"
#include "ReportExportDialogs.h"
#include "ReportExportTask.h"
#include "ReportHeaderButtons.h"
#include "ReportHomeFigures.h"
#include "ScatterPlotView.h"
#include "core/DateManager.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "statistics/GlobalReportManager.h"
#include "ui/widgets/PredefinedDateRanges.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position in this list is the series number used throughout: in TooltipKeys, in colorOf, in
// the keys of the series menu and in the counts of a time frame. Reordering one of them alone
// would give a series another one's title or colour.
const char* const LegendKeys[] = {"UcStatAllMonitoring_OpenGraph", "UcStatAllMonitoring_ClickGraph",
                                  "UcStatAllMonitoring_BounceGraph", "UcStatAllMonitoring_UnsubscribeGraph",
                                  "UcStatAllMonitoring_AbuseGraph"};
const char* const TooltipKeys[] = {"UcStatAllMonitoring_OpenTooltip", "UcStatAllMonitoring_ClickTooltip",
                                   "UcStatAllMonitoring_BounceTooltip", "UcStatAllMonitoring_UnsubscribeTooltip",
                                   "UcStatAllMonitoring_AbuseTooltip"};
// The banner's titles: campaigns and e-mails (one and several), then the three rates
// (none, one and several).
const char* const CountTitleKeys[] = {"UcStatAllMonitoring_CampaignSent", "UcStatAllMonitoring_EmailSent"};
// Same order as the rates array in configStatBar, which fills the banner's cells 2 to 4 from it.
const char* const RateTitleKeys[] = {"UcStatAllMonitoring_OpenDistinct", "UcStatAllMonitoring_ClickDistinct",
                                     "UcStatAllMonitoring_Unsubscribe"};

using ReportHeaderButtons::checkedKeys;
using ReportHeaderButtons::checkKeys;
using ReportHeaderButtons::choiceButton;
using ReportHeaderButtons::headerButton;

QString grouped(qint64 count)
{
    // The formatter is given a double, which holds whole numbers exactly up to 2^53.
    return NumberString::stringWithThousandAndDecimalFormat(double(count));
}

// "<key>" for one, "<key>_plural" beyond, each a format of the count; "<key>_empty" as
// it is for none when the key has that form.
QString countTitle(const QString& key, qint64 count, bool hasEmpty)
{
    // Without an empty form, none falls through to the singular one: 0 campaigns use the plain key
    // with "0", while 0 distinct opens use "_empty". Only the plural groups its digits, since the
    // singular never shows more than 1.
    if (count == 0 && hasEmpty)
        return Strings::text(key + QStringLiteral("_empty"));
    if (count <= 1)
        return Strings::text(key).replace(QStringLiteral("%@"), QString::number(count));
    return Strings::text(key + QStringLiteral("_plural")).replace(QStringLiteral("%@"), grouped(count));
}

} // namespace

GlobalReportHomeViewController::GlobalReportHomeViewController(GlobalReportDelegate& delegate, QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

GlobalReportHomeViewController::~GlobalReportHomeViewController() = default;

QColor GlobalReportHomeViewController::colorOf(int series)
{
    // The campaign report draws the same five series in the same colours.
    return CampaignReportHomeViewController::colorOf(series);
}

QString GlobalReportHomeViewController::periodTitle(const QDateTime& start, const QDateTime& end, const QTimeZone& zone)
{
    // With no valid start there is no period to name, and the title stays blank.
    if (!start.isValid())
        return {};
    const QString format = Strings::text(QStringLiteral("DateFormatMac_dd_MM_yyyy"));
    const auto date = [&format, &zone](const QDateTime& date) {
        return DateManager::dateWithFormatWithTimeZone(format, zone, date);
    };
    // The formatted days are compared, not the instants, and in the given zone: 08:00 and 20:00 of
    // one day there make a single date, and so does a period without a valid end.
    if (!end.isValid() || date(start) == date(end))
        return Strings::text(QStringLiteral("UcStatAllMonitoring_TitleGraph"))
            .replace(QStringLiteral("%@"), date(start));
    QString text = Strings::text(QStringLiteral("UcStatAllMonitoring_TitleGraph_plural"));
    // The first mark is replaced by position, because replace() with a pattern would put the start
    // in both places. "%@ to %@" becomes "<start> to %@" here, then the last line fills what is
    // left with the end. A text without any mark is returned as it is.
    const qsizetype first = text.indexOf(QStringLiteral("%@"));
    if (first >= 0)
        text.replace(first, 2, date(start));
    return text.replace(QStringLiteral("%@"), date(end));
}

QString GlobalReportHomeViewController::bannerRate(qint64 count, qint64 base)
{
    // The same call as in the CSV export, so a rate reads alike in both; a base of 0 gives 0.00%.
    return InterfaceNumbers::percent(count, base);
}

QString GlobalReportHomeViewController::tableTitle(qint64 campaigns)
{
    if (campaigns == 0)
        return Strings::text(QStringLiteral("UcStatAllMonitoring_CampaignsGridHeader_empty"));
    if (campaigns == 1)
        return Strings::text(QStringLiteral("UcStatAllMonitoring_CampaignsGridHeader"))
            .replace(QStringLiteral("%@"), QStringLiteral("1"));
    return Strings::text(QStringLiteral("UcStatAllMonitoring_CampaignsGridHeader_plural"))
        .replace(QStringLiteral("%@"), grouped(campaigns));
}

// Builds the whole tab from top to bottom: header line, banner and chart in m_topArea, then the
// table. It loads nothing itself; the figures come with redraw.
QWidget* GlobalReportHomeViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("globalReportHome"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    m_title = new QLabel(view);
    m_title->setObjectName(QStringLiteral("globalReportPeriodTitle"));
    m_title->setStyleSheet(QStringLiteral("color: rgb(50, 50, 50); font-size: 16px; font-weight: bold;"));
    header->addWidget(m_title);
    m_loading = new QLabel(Strings::text(QStringLiteral("UcStatCampaign_Loading")), view);
    m_loading->setObjectName(QStringLiteral("globalReportLoading"));
    m_loading->setStyleSheet(QStringLiteral("color: rgb(110, 110, 110); font-size: 12px;"));
    header->addSpacing(12);
    header->addWidget(m_loading);
    header->addStretch(1);
    // Small windows: the chart or the totals.
    m_splitControl = new QWidget(view);
    m_splitControl->setObjectName(QStringLiteral("globalReportSplitControl"));
    auto* split = new QHBoxLayout(m_splitControl);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    auto* graph = headerButton(QStringLiteral("globalReportShowGraph"),
                               Strings::text(QStringLiteral("UcStatAllMonitoring_ShowGraph")), m_splitControl);
    auto* stat = headerButton(QStringLiteral("globalReportShowStat"),
                              Strings::text(QStringLiteral("UcStatAllMonitoring_ShowStat")), m_splitControl);
    // Both buttons are checkable and a click toggles the one under it, so showGraph sets the two
    // again. A click on the button already checked therefore leaves it checked.
    for (QPushButton* button : {graph, stat}) {
        button->setCheckable(true);
        split->addWidget(button);
    }
    graph->setChecked(true);
    connect(graph, &QPushButton::clicked, this, [this] { showGraph(true); });
    connect(stat, &QPushButton::clicked, this, [this] { showGraph(false); });
    m_graphButton = graph;
    m_statButton = stat;
    // Hidden until didResize finds the view too low to show the chart and the totals together.
    m_splitControl->hide();
    header->addWidget(m_splitControl);
    header->addSpacing(10);
    m_includeTest =
        new QCheckBox(QStringLiteral("  ") + Strings::text(QStringLiteral("UcStatAllMonitoring_TestIncluded")), view);
    m_includeTest->setObjectName(QStringLiteral("globalReportIncludeTests"));
    m_includeTest->setStyleSheet(QStringLiteral("color: rgb(110, 110, 110); font-size: 12px;"));
    m_includeTest->setChecked(m_delegate.reportModel().isTestIncluded());
    // Connected to clicked and not to toggled: setChecked emits no clicked, so the code can bring
    // the box in line with the model without running ActionIncludeTest again.
    connect(m_includeTest, &QCheckBox::clicked, this, &GlobalReportHomeViewController::ActionIncludeTest);
    connect(&m_delegate.reportModel(), &GlobalReportModel::includeTestRefused, this,
            &GlobalReportHomeViewController::includeTestRefused);
    header->addWidget(m_includeTest);
    header->addSpacing(10);
    auto* separator = new QWidget(view);
    separator->setFixedSize(1, 22);
    separator->setStyleSheet(QStringLiteral("background: rgb(210, 210, 210);"));
    header->addWidget(separator);
    header->addSpacing(15);
    m_refresh = headerButton(QStringLiteral("globalReportRefresh"),
                             Strings::text(QStringLiteral("UcStatCampaign_Refresh")), view);
    m_refresh->setCheckable(true);
    m_refresh->setToolTip(Strings::text(QStringLiteral("UcStatCampaign_RefreshNewActivity")));
    // The button is checkable only to show that a refresh is possible. The click has already
    // toggled it, so its state is put back from m_couldRefresh before the delegate is asked to
    // refresh.
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });
    header->addWidget(m_refresh);
    layout->addLayout(header);

    m_topArea = new QWidget(view);
    m_topArea->setObjectName(QStringLiteral("globalReportTopArea"));
    auto* top = new QVBoxLayout(m_topArea);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    m_banner = buildBanner(m_topArea);
    top->addWidget(m_banner);
    m_chartArea = buildChart(m_topArea);
    top->addWidget(m_chartArea, 1);
    // The stretch of 4 against 3 for the table is only the start: didResize sets both again for
    // the height at hand.
    layout->addWidget(m_topArea, 4);

    m_tableArea = buildTableArea(view);
    layout->addWidget(m_tableArea, 3);

    // setCouldRefresh may have been called before these widgets existed; it then only stored the
    // value, which is applied here.
    m_refresh->setChecked(m_couldRefresh);
    m_refresh->setEnabled(m_couldRefresh);
    // Must come after the chart and the table area are built, since viewLoading uses the plot and
    // the export button without checking them.
    viewLoading(true);
    return view;
}

QWidget* GlobalReportHomeViewController::buildBanner(QWidget* parent)
{
    auto* banner = new QWidget(parent);
    banner->setObjectName(QStringLiteral("globalReportBanner"));
    banner->setFixedHeight(82);
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#globalReportBanner { background: rgb(247, 247, 247); "
                                         "border: 1px solid rgb(225, 225, 225); border-radius: 4px; }"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(10, 6, 10, 6);
    // One colour per cell: two greys for the campaigns and e-mails, then the chart's colours of
    // opens (0), clicks (1) and unsubscribes (3). Series 2, the bounces, has no cell, hence the
    // jump.
    const QColor colors[] = {QColor(60, 60, 60), QColor(60, 60, 60), colorOf(0), colorOf(1), colorOf(3)};
    for (int i = 0; i < 5; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto* value = new QLabel(banner);
        value->setObjectName(QStringLiteral("globalReportBannerValue%1").arg(i));
        value->setAlignment(Qt::AlignCenter);
        value->setStyleSheet(QStringLiteral("color: %1; font-size: 26px; font-weight: bold;").arg(colors[i].name()));
        auto* title = new QLabel(banner);
        title->setObjectName(QStringLiteral("globalReportBannerTitle%1").arg(i));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120); font-size: 12px;"));
        cell->addWidget(value);
        cell->addWidget(title);
        row->addLayout(cell, 1);
        // configStatBar reaches the labels by index, so they must be added in the order of the
        // cells, five in each list.
        m_values << value;
        m_titles << title;
    }
    return banner;
}

QWidget* GlobalReportHomeViewController::buildChart(QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("globalReportChartArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* controls = new QHBoxLayout;
    controls->addStretch(1);
    QStringList series;
    for (const char* key : LegendKeys)
        series << Strings::text(QString::fromLatin1(key));
    m_seriesButton =
        choiceButton(QStringLiteral("globalReportSeriesMenu"),
                     Strings::text(QStringLiteral("UcStatSingleMonitoring_BoardSelect")), series, m_series, area);
    // The checked entries are read back as a whole after each click, so chooseSeries gets the full
    // choice and not just the entry that changed.
    connect(m_seriesButton->menu(), &QMenu::triggered, this, [this] { chooseSeries(checkedKeys(m_seriesButton)); });
    controls->addWidget(m_seriesButton);
    column->addLayout(controls);
    m_plot = new ScatterPlotView(area);
    m_plot->setObjectName(QStringLiteral("globalReportChart"));
    m_plot->setMinimumHeight(120);
    QHash<int, QColor> colors;
    QHash<int, QString> tooltips, legends;
    // The plot receives the keys of the tooltips and legends as they are, while the menu above is
    // given texts already looked up.
    for (int i = 0; i < SeriesCount; ++i) {
        colors.insert(i, colorOf(i));
        tooltips.insert(i, QString::fromLatin1(TooltipKeys[i]));
        legends.insert(i, QString::fromLatin1(LegendKeys[i]));
    }
    m_plot->setColors(colors);
    m_plot->setLocalizedString(tooltips);
    m_plot->setAnnotations(legends);
    // There may be no account context; the plot then keeps its own default dates.
    if (const auto& context = m_delegate.reportModel().context())
        m_plot->setDateManager(context->clock);
    column->addWidget(m_plot, 1);
    return area;
}

QWidget* GlobalReportHomeViewController::buildTableArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("globalReportTableArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* bar = new QHBoxLayout;
    // Starts with the title for no campaigns; configStatBar puts the real count in.
    m_tableTitle = new QLabel(tableTitle(0), area);
    m_tableTitle->setObjectName(QStringLiteral("globalReportTableTitle"));
    m_tableTitle->setStyleSheet(QStringLiteral("color: rgb(60, 60, 60); font-size: 14px; font-weight: bold;"));
    bar->addWidget(m_tableTitle);
    bar->addStretch(1);
    m_export = headerButton(QStringLiteral("globalReportExport"),
                            Strings::text(QStringLiteral("UcStatAllMonitoring_Export")), area);
    connect(m_export, &QPushButton::clicked, this, &GlobalReportHomeViewController::ExportButtonClicked);
    bar->addWidget(m_export);
    bar->addSpacing(4);
    QStringList columns;
    m_table = new GlobalCampaignsTableView(area);
    m_table->setObjectName(QStringLiteral("globalReportCampaigns"));
    // The loop leaves out the first and the last column, which cannot be hidden. The menu's entry
    // 0 is thus the sent date, column 1, and entry 2 the opens, column 3, the shift of one that
    // selectColumIndexes expects.
    for (int column = GlobalCampaignsTableView::SentDateColumn; column < GlobalCampaignsTableView::ShowStatColumn;
         ++column)
        columns << m_table->headerText(column);
    m_columnsButton =
        choiceButton(QStringLiteral("globalReportColumnsMenu"),
                     Strings::text(QStringLiteral("UcStatAllMonitoring_GridSelect")), columns, m_columns, area);
    connect(m_columnsButton->menu(), &QMenu::triggered, this, [this] { chooseColumns(checkedKeys(m_columnsButton)); });
    bar->addWidget(m_columnsButton);
    column->addLayout(bar);
    if (const auto& context = m_delegate.reportModel().context())
        m_table->setDateManager(context->clock);
    // Applies the stored choice, which chooseColumns may have changed before the table existed.
    m_table->selectColumIndexes(m_columns);
    connect(m_table, &GlobalCampaignsTableView::openCampaign, this,
            [this](const QString& campaignID) { m_delegate.openCampaign(campaignID); });
    column->addWidget(m_table, 1);
    return area;
}

void GlobalReportHomeViewController::chooseColumns(const QSet<int>& keys)
{
    // Stored first and applied only to what is built, so the call is valid at any time; the menu
    // is checked again because the choice may come from elsewhere than a click on it.
    m_columns = keys;
    if (m_columnsButton)
        checkKeys(m_columnsButton, keys);
    if (m_table)
        m_table->selectColumIndexes(keys);
}

void GlobalReportHomeViewController::chooseSeries(const QSet<int>& series)
{
    m_series = series;
    if (!m_plot)
        return;
    checkKeys(m_seriesButton, series);
    // The menu holds the series to show and the plot wants those to hide, so the set is turned
    // round: with {0, 1} chosen, {2, 3, 4} are hidden. An empty choice hides them all.
    QSet<int> hidden;
    for (int i = 0; i < SeriesCount; ++i) {
        if (!series.contains(i))
            hidden.insert(i);
    }
    m_plot->setIndexesHiddenScatterPlot(hidden);
    m_plot->updateHiddenScatterPlot();
}

// Brings the tab up to date when it is shown: the tests choice first, then a redraw if one is due,
// and the layout last, as the size may have changed meanwhile. The view is asked for early because
// the widgets used below are not checked for null.
void GlobalReportHomeViewController::viewDidAppear()
{
    ReportViewController::viewDidAppear();
    view();
    // The choice is shared with the campaign report, which may have changed it.
    GlobalReportModel& model = m_delegate.reportModel();
    const bool included = model.isTestIncluded();
    // The box still shows the choice of the last visit, so a difference means it was changed
    // elsewhere. The manager is switched before the tabs are told, so that they redraw with the
    // new counts.
    if (m_includeTest->isChecked() != included) {
        m_includeTest->setChecked(included);
        if (const auto manager = model.manager())
            manager->setIncludeTest(included);
        // Set before the call, so the redraw below does not depend on it. If the call already
        // redrew this tab, redraw has cleared the flag and the work is not done twice.
        m_stale = true;
        m_delegate.includeTest();
    }
    if (m_stale)
        redraw();
    didResize();
    m_table->scrollToTop();
}

void GlobalReportHomeViewController::refreshScreen()
{
    // The flag stays set while another tab is shown, and viewDidAppear acts on it. Several
    // refreshes in that time cost a single redraw.
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        redraw();
}

// Fills the title, table, banner and chart from the manager, or shows the loading state when the
// figures are not ready. Leaving early keeps m_stale as it was, so a redraw that was due is still
// due.
void GlobalReportHomeViewController::redraw()
{
    const GlobalReportModel& model = m_delegate.reportModel();
    // Read only once the home figures are loaded: a read would wait on the load.
    if (!isViewLoaded() || !model.manager() || !model.isPeriodKnown() || model.isLoading(GlobalReportModel::Home) ||
        model.isLoading(GlobalReportModel::Period)) {
        viewLoading(true);
        return;
    }
    // Cleared only past the checks above, when the figures really are about to be drawn.
    m_stale = false;
    ++m_redraws;
    const std::shared_ptr<GlobalReportManager> manager = model.manager();
    const auto& context = model.context();
    // Set before the empty case is looked at, so a period without campaigns still shows its dates.
    m_title->setText(periodTitle(model.dateBeginning(), model.dateEnd(),
                                 PredefinedDateRanges::zoneOf(context ? context->clock.get() : nullptr)));
    const bool empty = model.isPeriodEmpty();
    m_table->setRows(empty ? QList<GlobalReportManager::CampaignRow>() : manager->entitiesForGraphHome());
    // An empty period passes an empty footer on, which replaces the totals of the period before.
    // The sent date and the recipients have no total in any case.
    QHash<int, QString> footer;
    if (!empty) {
        footer.insert(GlobalCampaignsTableView::OpenColumn, manager->openPercentString());
        footer.insert(GlobalCampaignsTableView::OpenDistinctColumn, manager->openDistinctPercentString());
        footer.insert(GlobalCampaignsTableView::ClickColumn, manager->clickPercentString());
        footer.insert(GlobalCampaignsTableView::ClickDistinctColumn, manager->clickDistinctPercentString());
        footer.insert(GlobalCampaignsTableView::UnsubscribeColumn, manager->unsubscribeDistinctPercentString());
        footer.insert(GlobalCampaignsTableView::BounceColumn, manager->bounceDistinctPercentString());
        footer.insert(GlobalCampaignsTableView::AbuseColumn, manager->abuseDistinctPercentString());
        footer.insert(GlobalCampaignsTableView::ReactivityColumn, manager->reactivityPercentString());
    }
    m_table->setFooterContent(footer);
    configStatBar();
    drawChart();
    viewLoading(false);
}

// Fills the banner and the table's title. The three rates are taken over the distinct e-mails, not
// over the campaigns: 50 distinct opens for 200 e-mails show 25.00%, with the plural title for 50.
void GlobalReportHomeViewController::configStatBar()
{
    const GlobalReportModel& model = m_delegate.reportModel();
    const std::shared_ptr<GlobalReportManager> manager = model.manager();
    // Without a manager or with an empty period each count is 0, which gives rates of 0.00% and
    // the "_empty" titles.
    const bool empty = model.isPeriodEmpty() || !manager;
    const qint64 campaigns = empty ? 0 : manager->campaignCount();
    const qint64 emails = empty ? 0 : manager->emailsDistinctCount();
    const qint64 rates[] = {empty ? 0 : manager->openDistinctCount(), empty ? 0 : manager->clickDistinctCount(),
                            empty ? 0 : manager->unsubscribeDistinctCount()};
    m_values.at(0)->setText(grouped(campaigns));
    m_titles.at(0)->setText(countTitle(QString::fromLatin1(CountTitleKeys[0]), campaigns, false));
    m_values.at(1)->setText(grouped(emails));
    m_titles.at(1)->setText(countTitle(QString::fromLatin1(CountTitleKeys[1]), emails, false));
    for (int i = 0; i < 3; ++i) {
        m_values.at(2 + i)->setText(bannerRate(rates[i], emails));
        m_titles.at(2 + i)->setText(countTitle(QString::fromLatin1(RateTitleKeys[i]), rates[i], true));
    }
    m_tableTitle->setText(tableTitle(campaigns));
}

// Turns the manager's time frames into the plot's records, keyed by the frame's place in the list
// and then by series. With no data the plot is still given an empty map, so the points of an
// earlier period do not stay.
void GlobalReportHomeViewController::drawChart()
{
    const GlobalReportModel& model = m_delegate.reportModel();
    const std::shared_ptr<GlobalReportManager> manager = model.manager();
    QMap<int, ScatterPlotView::Record> data;
    if (manager && !model.isPeriodEmpty()) {
        const QList<GlobalReportManager::TimeFrameSlot> frames = manager->timeFrameData();
        for (int slot = 0; slot < frames.size(); ++slot) {
            ScatterPlotView::Record record;
            for (int series = 0; series < SeriesCount; ++series)
                record.insert(series, double(frames.at(slot).at(size_t(series))));
            data.insert(slot, record);
        }
    }
    m_plot->setAllData(data);
    m_plot->setFirstDate(model.dateBeginning(), model.dateEnd());
    m_plot->updateAnnotation();
    m_plot->reloadData();
    // The stored choice is applied again after the new data, so hidden series stay hidden from one
    // redraw to the next.
    chooseSeries(m_series);
}

QStringList GlobalReportHomeViewController::bannerValues() const
{
    QStringList texts;
    for (const QLabel* label : m_values)
        texts << label->text();
    return texts;
}

QStringList GlobalReportHomeViewController::bannerTitles() const
{
    QStringList texts;
    for (const QLabel* label : m_titles)
        texts << label->text();
    return texts;
}

void GlobalReportHomeViewController::viewLoading(bool loading)
{
    // No loading label means loadView has not run, so there is nothing to show or hide. redraw
    // relies on this when it is called before the view exists.
    if (!m_loading)
        return;
    m_loading->setVisible(loading);
    for (QLabel* value : m_values)
        value->setVisible(!loading);
    m_plot->setVisible(!loading);
    // A load that ends while a file is being written must not enable the button; endExport does so
    // later.
    m_export->setEnabled(!loading && !m_exporting);
}

void GlobalReportHomeViewController::setCouldRefresh(bool couldRefresh)
{
    // Kept even without a button, for loadView to apply.
    m_couldRefresh = couldRefresh;
    if (m_refresh) {
        m_refresh->setChecked(couldRefresh);
        m_refresh->setEnabled(couldRefresh);
    }
}

void GlobalReportHomeViewController::ActionIncludeTest(bool included)
{
    // A click has already set the box; this is for a call made directly with another value.
    if (m_includeTest && m_includeTest->isChecked() != included)
        m_includeTest->setChecked(included);
    // The model takes the choice before the tabs are told to redraw, since they read it from
    // there.
    m_delegate.reportModel().setTestIncluded(included);
    m_delegate.includeTest();
}

void GlobalReportHomeViewController::includeTestRefused(bool included, bool kept)
{
    // The model stayed at kept, so a box showing something else is put back and the tabs redraw
    // once more. When the box already agrees, only the message is shown.
    if (m_includeTest && m_includeTest->isChecked() != kept) {
        m_includeTest->setChecked(kept);
        m_delegate.includeTest();
    }
    const auto& context = m_delegate.reportModel().context();
    IncludeTestRefusal::tell(m_delegate.reportNavigator(), included, context ? context->storeManager : nullptr);
}

void GlobalReportHomeViewController::showGraph(bool graph)
{
    m_showGraph = graph;
    m_graphButton->setChecked(graph);
    m_statButton->setChecked(!graph);
    didResize();
}

// Chooses between three layouts by height: chart and totals together, or, below SmallHeight, the
// one that m_showGraph names. Each branch sets the visibility, the stretches and the maximum
// height in full, because the one before may have been any of the three.
void GlobalReportHomeViewController::didResize()
{
    if (!isViewLoaded())
        return;
    QWidget* content = view();
    m_small = content->height() < SmallHeight;
    m_splitControl->setVisible(m_small);
    // The cast relies on loadView giving the view a QVBoxLayout; changing the layout there means
    // changing this line too.
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    if (!m_small) {
        // Chart and totals together: 4/7 of the height above the table.
        m_banner->show();
        m_chartArea->show();
        layout->setStretchFactor(m_topArea, 4);
        layout->setStretchFactor(m_tableArea, 3);
        m_topArea->setMaximumHeight(QWIDGETSIZE_MAX);
    } else if (m_showGraph) {
        m_banner->hide();
        m_chartArea->show();
        layout->setStretchFactor(m_topArea, 1);
        layout->setStretchFactor(m_tableArea, 1);
        // Lifts the limit that the totals layout sets; otherwise the chart would stay squeezed
        // into the banner's height.
        m_topArea->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_banner->show();
        m_chartArea->hide();
        // With the banner fixed at 82 the top area gets 182 at most, and its stretch of 0 leaves
        // the rest of the height to the table.
        m_topArea->setMaximumHeight(m_banner->height() + 100);
        layout->setStretchFactor(m_topArea, 0);
        layout->setStretchFactor(m_tableArea, 1);
    }
    m_table->didResize();
}

void GlobalReportHomeViewController::ExportButtonClicked()
{
    if (m_exporting)
        return;
    const QString proposed = Strings::text(QStringLiteral("UcStatAllMonitoring_ExportFileName"));
    // The path comes back through a callback, by which time this controller may be gone; the
    // guarded pointer is then null and nothing is called. An empty path starts no export.
    const QPointer<GlobalReportHomeViewController> self(this);
    ReportExportDialogs::choosePath(view(), proposed, [self](const QString& path) {
        if (self && !path.isEmpty())
            self->exportToPath(path);
    });
}

void GlobalReportHomeViewController::exportToPath(const QString& path)
{
    const GlobalReportModel& model = m_delegate.reportModel();
    // Checked again, as an export or a load may have begun while the path was being chosen.
    if (m_exporting || model.isLoading(GlobalReportModel::Home))
        return;
    m_exporting = true;
    if (m_export)
        m_export->setEnabled(false);
    // The manager's rows of the period, in its order, as the switch counts tests now.
    const std::shared_ptr<GlobalReportManager> manager = model.manager();
    const QList<GlobalReportManager::CampaignRow> rows =
        manager && !model.isPeriodEmpty() ? manager->entitiesForGraphHome() : QList<GlobalReportManager::CampaignRow>();
    const auto& context = model.context();
    const QTimeZone zone = PredefinedDateRanges::zoneOf(context ? context->clock.get() : nullptr);
    // The job holds its own copies of the rows, the zone and the path, and uses neither the
    // manager nor the model, so a reload meanwhile does not change what is written. An empty
    // period still gives a file, with the header line alone.
    m_exportTask = ReportExportTask::start(
        m_delegate.reportNavigator(), rows.size(), path,
        [rows, zone, path](const ReportCsvFile::Progress& progress) {
            return GlobalHomeExport::exportDataToFileName(rows, zone, path, progress);
        },
        this, [this](bool success) { endExport(success); });
}

void GlobalReportHomeViewController::endExport(bool success)
{
    m_exporting = false;
    m_lastExportKind = success ? 1 : 3;
    // isHidden tells whether the label itself was hidden, which viewLoading does at the end of a
    // load. isVisible would also be false whenever the whole tab is out of sight, and an export
    // ending then would enable the button in the middle of a load.
    if (m_export)
        m_export->setEnabled(m_loading && m_loading->isHidden());
}
