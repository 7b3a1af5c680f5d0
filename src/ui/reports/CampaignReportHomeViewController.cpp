#include "CampaignReportHomeViewController.h"

#include "CampaignReportDelegate.h"
#include "CampaignReportModel.h"
#include "ScatterPlotView.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "session/AccountContext.h"
#include "statistics/CampaignReportManager.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton* switchButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CampaignReportHomeViewController::CampaignReportHomeViewController(CampaignReportDelegate& delegate, QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

QColor CampaignReportHomeViewController::colorOf(int series)
{
    switch (series) {
    case 0:
        return ColorSystem::blueStatColor();
    case 1:
        return ColorSystem::greenStatColor();
    case 2:
        return ColorSystem::bounceStatColor();
    case 3:
        return ColorSystem::unsubscribeStatColor();
    default:
        return ColorSystem::abuseStatColor();
    }
}

QString CampaignReportHomeViewController::legendKeyOf(int series)
{
    static const char* const keys[SeriesCount] = {"UcStatCampaign_SeriesOpens", "UcStatCampaign_SeriesClicks",
                                                  "UcStatCampaign_SeriesBounces", "UcStatCampaign_SeriesUnsubscribes",
                                                  "UcStatCampaign_SeriesComplaints"};
    return QString::fromLatin1(keys[std::clamp(series, 0, SeriesCount - 1)]);
}

QString CampaignReportHomeViewController::pointKeyOf(int series)
{
    static const char* const keys[SeriesCount] = {"UcStatCampaign_PointOpens", "UcStatCampaign_PointClicks",
                                                  "UcStatCampaign_PointBounces", "UcStatCampaign_PointUnsubscribes",
                                                  "UcStatCampaign_PointComplaints"};
    return QString::fromLatin1(keys[std::clamp(series, 0, SeriesCount - 1)]);
}

QWidget* CampaignReportHomeViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("reportHome"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 12);

    auto* header = new QHBoxLayout;
    m_summary = new QLabel(view);
    m_summary->setObjectName(QStringLiteral("reportHomeSummary"));
    m_summary->setStyleSheet(QStringLiteral("font-size: 14px; color: rgb(70, 70, 70);"));
    m_loading = new QLabel(Strings::text(QStringLiteral("UcStatCampaign_Loading")), view);
    m_loading->setObjectName(QStringLiteral("reportHomeLoading"));
    m_loading->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120);"));
    m_refresh = switchButton(QStringLiteral("reportRefreshButton"),
                             Strings::text(QStringLiteral("UcStatCampaign_Refresh")), view);
    m_refresh->setToolTip(Strings::text(QStringLiteral("UcStatCampaign_RefreshNewActivity")));
    m_refresh->setStyleSheet(QStringLiteral(
        "QPushButton { padding: 4px 12px; border: 1px solid rgb(190, 190, 190); border-radius: 3px; background: white; "
        "}"
        "QPushButton:checked { background: rgb(240, 130, 40); color: white; border-color: rgb(220, 110, 20); }"));
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        // The button shows what the report says, not its own toggling.
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });
    header->addWidget(m_summary);
    header->addSpacing(12);
    header->addWidget(m_loading);
    header->addStretch(1);
    header->addWidget(m_refresh);
    layout->addLayout(header);

    auto* controls = new QHBoxLayout;
    m_hours = switchButton(QStringLiteral("reportPeriodHours"),
                           Strings::text(QStringLiteral("UcStatCampaign_PeriodHours")), view);
    m_days = switchButton(QStringLiteral("reportPeriodDays"),
                          Strings::text(QStringLiteral("UcStatCampaign_PeriodDays")), view);
    auto* periods = new QButtonGroup(view);
    periods->addButton(m_hours);
    periods->addButton(m_days);
    m_hours->setChecked(m_period == Period::Hours);
    m_days->setChecked(m_period == Period::Days);
    connect(m_hours, &QAbstractButton::clicked, this, [this] { setPeriod(Period::Hours); });
    connect(m_days, &QAbstractButton::clicked, this, [this] { setPeriod(Period::Days); });
    controls->addWidget(m_hours);
    controls->addWidget(m_days);
    controls->addSpacing(20);
    for (int series = 0; series < SeriesCount; ++series) {
        QPushButton* button =
            switchButton(QStringLiteral("reportSeries%1").arg(series), Strings::text(legendKeyOf(series)), view);
        button->setChecked(true);
        button->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 8px; border: none; border-left: 4px solid %1;"
                                             " color: rgb(150, 150, 150); background: transparent; }"
                                             "QPushButton:checked { color: rgb(60, 60, 60); }")
                                  .arg(colorOf(series).name()));
        connect(button, &QAbstractButton::toggled, this,
                [this, series](bool shown) { setSeriesHidden(series, !shown); });
        m_series.append(button);
        controls->addWidget(button);
    }
    controls->addStretch(1);
    layout->addLayout(controls);

    m_plot = new ScatterPlotView(view);
    m_plot->setObjectName(QStringLiteral("reportScatterPlot"));
    if (const auto& context = m_delegate.reportModel().context())
        m_plot->setDateManager(context->clock);
    QHash<int, QColor> colours;
    QHash<int, QString> legends;
    QHash<int, QString> points;
    for (int series = 0; series < SeriesCount; ++series) {
        colours.insert(series, colorOf(series));
        legends.insert(series, legendKeyOf(series));
        points.insert(series, pointKeyOf(series));
    }
    m_plot->setColors(colours);
    m_plot->setAnnotations(legends);
    m_plot->setLocalizedString(points);
    layout->addWidget(m_plot, 1);

    viewLoading(m_delegate.reportModel().isLoading(CampaignReportModel::Home));
    m_refresh->setChecked(m_couldRefresh);
    return view;
}

void CampaignReportHomeViewController::viewDidAppear()
{
    ReportViewController::viewDidAppear();
    if (!m_delegate.reportModel().hasData()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    if (m_stale)
        redraw();
}

void CampaignReportHomeViewController::refreshScreen()
{
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        redraw();
}

void CampaignReportHomeViewController::viewLoading(bool loading)
{
    if (m_loading)
        m_loading->setVisible(loading);
}

void CampaignReportHomeViewController::setCouldRefresh(bool couldRefresh)
{
    m_couldRefresh = couldRefresh;
    if (m_refresh)
        m_refresh->setChecked(couldRefresh);
}

void CampaignReportHomeViewController::setPeriod(Period period)
{
    m_period = period;
    if (m_hours) {
        m_hours->setChecked(period == Period::Hours);
        m_days->setChecked(period == Period::Days);
    }
    if (!m_stale && isViewLoaded())
        drawGraph();
}

void CampaignReportHomeViewController::setSeriesHidden(int series, bool hidden)
{
    if (series < 0 || series >= SeriesCount || !m_plot)
        return;
    QSet<int> hiddenSeries = m_plot->indexesHiddenScatterPlot();
    if (hidden)
        hiddenSeries.insert(series);
    else
        hiddenSeries.remove(series);
    m_plot->setIndexesHiddenScatterPlot(hiddenSeries);
    m_plot->updateHiddenScatterPlot();
    if (m_series.value(series) && m_series.at(series)->isChecked() == hidden) {
        const QSignalBlocker blocker(m_series.at(series));
        m_series.at(series)->setChecked(!hidden);
    }
}

void CampaignReportHomeViewController::redraw()
{
    CampaignReportModel& model = m_delegate.reportModel();
    // Read only once the home figures are loaded: the read would wait on the load.
    if (!isViewLoaded() || model.isLoading(CampaignReportModel::Home) || !model.manager())
        return;
    view();
    m_stale = false;
    const CampaignReportManager& manager = *model.manager();
    m_summary->setText(Strings::text(QStringLiteral("UcStatCampaign_HomeSummary"))
                           .arg(ScatterPlotView::groupedNumber(double(manager.recipientCount())),
                                ScatterPlotView::groupedNumber(double(manager.openCount())),
                                ScatterPlotView::groupedNumber(double(manager.clickCount())),
                                ScatterPlotView::groupedNumber(double(manager.bounceCount())),
                                ScatterPlotView::groupedNumber(double(manager.abuseAndUnsubscribeCount()))));
    drawGraph();
}

void CampaignReportHomeViewController::drawGraph()
{
    const std::shared_ptr<CampaignReportManager> manager = m_delegate.reportModel().manager();
    if (!manager || !m_plot)
        return;
    const bool hours = m_period == Period::Hours;
    const CampaignReportManager::TimeFrameSlots frames =
        hours ? manager->hoursTimeFrameData() : manager->daysTimeFrameData();
    QMap<int, ScatterPlotView::Record> data;
    for (int slot = 0; slot < frames.size(); ++slot) {
        ScatterPlotView::Record record;
        for (int series = 0; series < SeriesCount; ++series)
            record.insert(series, double(frames.at(slot).at(size_t(series))));
        data.insert(slot, record);
    }
    QDateTime first = manager->firstDateEvent().toUTC();
    if (!hours)
        first = QDateTime(first.date(), QTime(0, 0), QTimeZone::utc());
    // 72 hours make an hourly axis of 72 units, 7 days a daily one of 7.
    const QDateTime last = hours ? first.addSecs(3600LL * CampaignReportManager::kHourSlots)
                                 : first.addDays(CampaignReportManager::kDaySlots);
    m_plot->setAllData(data);
    m_plot->setFirstDate(first, last);
    m_plot->updateAnnotation();
    m_plot->reloadData();
    m_plot->updateHiddenScatterPlot();
}
