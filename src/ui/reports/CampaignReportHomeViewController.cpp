/*
 * Shows the home tab of a campaign report: a graph over time, a line of counts and percentages,
 * and a panel on devices, reading time and shares. loadView() builds the widgets and fills the
 * index-ordered lists that the draw methods later write to. redraw() reads the figures from the
 * model's manager once the home load is over and clears m_stale; while that flag is set, a change
 * of period or counting is recorded but not drawn. The include-tests choice is a stored setting,
 * so it is read again when the tab appears and put back when storing it fails. The export reads
 * its data on a worker and comes back to the main thread to open its popin.
 */
#include "CampaignReportHomeViewController.h"

#include "CampaignReportDelegate.h"
#include "CampaignReportDocument.h"
#include "CampaignReportModel.h"
#include "DonutChartView.h"
#include "IncludeTestRefusal.h"
#include "ReportFontWarmup.h"
#include "ReportTechnologyFigures.h"
#include "ScatterPlotView.h"
#include "StatExportEmailPdfPopinController.h"
#include "StatisticsBarViews.h"
#include "core/Dispatch.h"
#include "core/InterfaceNumbers.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "session/AccountContext.h"
#include "session/StatisticsSettings.h"
#include "statistics/CampaignReportManager.h"
#include "ui/screen/Navigator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace ReportHomeFigures;

// The button is checkable, so a click toggles it before the clicked handler runs. Handlers that
// must show a state of their own therefore set the check again.
QPushButton* switchButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// An empty name leaves the object name unset, which suits captions that no other code has to find.
QLabel* label(const QString& name, const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

const QString ButtonStyle = QStringLiteral(
    "QPushButton { padding: 4px 12px; border: 1px solid rgb(190, 190, 190); border-radius: 3px; background: white; "
    "color: rgb(60, 60, 60); } QPushButton:disabled { color: rgb(170, 170, 170); }"
    "QPushButton:checked { background: rgb(240, 130, 40); color: white; border-color: rgb(220, 110, 20); }");
const QString RadioStyle =
    QStringLiteral("QPushButton { padding: 3px 10px; border: 1px solid rgb(190, 190, 190); background: white; color: "
                   "rgb(90, 90, 90); }"
                   "QPushButton:checked { background: rgb(71, 71, 71); color: white; border-color: rgb(71, 71, 71); }");
const QString LinkStyle =
    QStringLiteral("QPushButton { border: none; color: rgb(35, 146, 199); background: transparent; "
                   "text-decoration: underline; padding: 0; }");
const QString CaptionStyle = QStringLiteral("color: rgb(110, 110, 110); font-size: 12px;");
const QString TitleStyle = QStringLiteral("color: rgb(60, 60, 60); font-size: 13px; font-weight: bold;");

// A percentage with its whole part large and its decimals and "%" smaller.
QString percentHtml(const QString& whole, const QString& rest, const QColor& color)
{
    // The three values are filled in by one arg() call, so a "%" inside a value is not taken for a
    // placeholder. Both parts are escaped because the label reads the result as rich text.
    return QStringLiteral("<span style=\"color:%1; font-size:30px; font-weight:bold;\">%2</span>"
                          "<span style=\"color:%1; font-size:17px; font-weight:bold;\">%3</span>")
        .arg(color.name(), whole.toHtmlEscaped(), rest.toHtmlEscaped());
}

QString percentHtml(const QString& text, const QColor& color)
{
    // Cuts at the decimal separator, or before the percent sign and its spacing when there are no
    // decimals. With "." as separator, "12.5%" gives a large "12" and a small ".5%"; "8%" gives a
    // large "8" and a small "%".
    const NumberStyle style = InterfaceNumbers::style();
    qsizetype cut = text.indexOf(style.decimalSeparator);
    if (cut < 0)
        cut = text.lastIndexOf(style.percentSpacing + QLatin1Char('%'));
    return percentHtml(text.left(cut), text.mid(cut), color);
}

// Sets the markup and the plain text together. percentageOf() and reactivityPercentage() read the
// plain text back from the accessible name, so a percentage written to the label in another way
// would leave them out of date.
void setPercent(QLabel* label, const Percent& percent, const QColor& color)
{
    const QString text = percentText(percent);
    label->setText(percentHtml(text, color));
    // The plain text, for reading aids and checks.
    label->setAccessibleName(text);
}

// Indexed by the period number that loadView() casts to Period, so the order must follow that
// enum, and also the PeriodHours table in drawGraph().
const char* const PeriodKeys[] = {"UcStatSingleMonitoring_Period12h", "UcStatSingleMonitoring_Period24h",
                                  "UcStatSingleMonitoring_Period48h", "UcStatSingleMonitoring_Period3days",
                                  "UcStatSingleMonitoring_PeriodWeek"};
// Same order as FigureNames, as the counts in drawCounts(), and as the Figure and DrillDown values
// that the loop index is cast to.
const char* const FigureTitleKeys[] = {"UcStatSingleMonitoring_OpenTitle", "UcStatSingleMonitoring_ClickTitle",
                                       "UcStatSingleMonitoring_BounceTitle", "UcStatSingleMonitoring_AbuseTitle"};
// Parts of object names: index 0 gives reportOpenPercentage, reportOpenText and reportOpenDetails.
// Renaming an entry renames those three widgets.
const char* const FigureNames[] = {"Open", "Click", "Bounce", "AbuseUnsubscribe"};
const char* const TimeKeys[] = {"UcStatSingleMonitoring_Glance", "UcStatSingleMonitoring_Read",
                                "UcStatSingleMonitoring_AdvancedRead"};
const QColor TimeColors[] = {QColor(103, 190, 243), QColor(175, 232, 129), QColor(145, 190, 107)};
// Base keys in the order of the counts in drawBehaviour(), which adds "_plural" to them for larger
// counts.
const char* const ShareKeys[] = {"UcStatSingleMonitoring_FacebookShare", "UcStatSingleMonitoring_TwitterShare",
                                 "UcStatSingleMonitoring_GooglePlusShare"};
const QColor ShareColors[] = {QColor(102, 204, 253), QColor(0, 145, 212), QColor(73, 73, 73)};

} // namespace

CampaignReportHomeViewController::CampaignReportHomeViewController(CampaignReportDelegate& delegate, QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
    // The manager may not exist yet. redraw() later takes the counting from whichever manager is
    // then in place, so m_distinct and the buttons follow it.
    CampaignReportModel& model = m_delegate.reportModel();
    // The tab starts on distinct recipients.
    if (const auto manager = model.manager())
        manager->setDistinct(true);
    // The technologies come with the recipients load, which may end after the home one.
    connect(&model, &CampaignReportModel::familyLoaded, this, [this](int family) {
        // While the tab is stale nothing is drawn here, as the next redraw() includes the
        // technologies. Without a loaded view there are no labels to write to.
        if (family == CampaignReportModel::Recipients && !m_stale && isViewLoaded())
            drawTechnology();
    });
}

// Series 4 takes the default branch, and so does a number outside the range, so a colour comes
// back for whatever is passed.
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
    // The index is clamped to the table: 7 reads entry 4 and -1 reads entry 0, so a bad series
    // number cannot read outside it.
    static const char* const keys[SeriesCount] = {"UcStatCampaign_SeriesOpens", "UcStatCampaign_SeriesClicks",
                                                  "UcStatCampaign_SeriesBounces", "UcStatCampaign_SeriesUnsubscribes",
                                                  "UcStatCampaign_SeriesComplaints"};
    return QString::fromLatin1(keys[std::clamp(series, 0, SeriesCount - 1)]);
}

QString CampaignReportHomeViewController::pointKeyOf(int series)
{
    // Clamped in the same way as legendKeyOf(). The two tables must keep the same series order, or
    // the legend and the points of one series would carry different names.
    static const char* const keys[SeriesCount] = {"UcStatCampaign_PointOpens", "UcStatCampaign_PointClicks",
                                                  "UcStatCampaign_PointBounces", "UcStatCampaign_PointUnsubscribes",
                                                  "UcStatCampaign_PointComplaints"};
    return QString::fromLatin1(keys[std::clamp(series, 0, SeriesCount - 1)]);
}

// The order of construction matters: viewLoading(), updateDynamicViews() and prepareFigureFonts()
// at the end use labels and panels without testing each of them, so they must come after both
// panels are built.
QWidget* CampaignReportHomeViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("reportHome"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(8);

    // Header: the loading line on the left; export, include tests and refresh on the right.
    auto* header = new QHBoxLayout;
    m_loading = label(QStringLiteral("reportHomeLoading"), Strings::text(QStringLiteral("UcStatCampaign_Loading")),
                      CaptionStyle, view);
    m_exportError = label(QStringLiteral("reportExportError"), QString(),
                          QStringLiteral("color: rgb(197, 26, 51); font-size: 12px;"), view);
    // Hidden until showExportPopin() has a refusal to tell; ActionGenerateReport() hides it again
    // when a new attempt starts.
    m_exportError->hide();
    header->addWidget(m_loading);
    header->addWidget(m_exportError);
    header->addStretch(1);
    m_generate = new QPushButton(Strings::text(QStringLiteral("UcStatSingleMonitoring_GenerateReport")), view);
    m_generate->setObjectName(QStringLiteral("reportGenerateButton"));
    m_generate->setCursor(Qt::PointingHandCursor);
    m_generate->setStyleSheet(ButtonStyle);
    connect(m_generate, &QPushButton::clicked, this, &CampaignReportHomeViewController::ActionGenerateReport);
    header->addWidget(m_generate);
    header->addSpacing(15);
    m_includeTest = new QCheckBox(
        QStringLiteral("  ") + Strings::text(QStringLiteral("UcStatSingleMonitoring_TestIncluded")), view);
    m_includeTest->setObjectName(QStringLiteral("reportIncludeTests"));
    m_includeTest->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120); font-size: 12px;"));
    const auto& context = m_delegate.reportModel().context();
    m_includeTest->setChecked(StatisticsSettings::isTestIncluded(context ? context->storeManager : nullptr));
    // Connected to clicked, which setChecked() does not emit. The places that correct the box from
    // code therefore do not start another change of the setting.
    connect(m_includeTest, &QCheckBox::clicked, this, &CampaignReportHomeViewController::ActionIncludeTest);
    header->addWidget(m_includeTest);
    header->addSpacing(10);
    m_switchFigures = switchButton(QStringLiteral("reportSwitchFigures"),
                                   Strings::text(QStringLiteral("UcStatSingleMonitoring_SwitchFigures")), view);
    m_switchBehaviour = switchButton(QStringLiteral("reportSwitchBehaviour"),
                                     Strings::text(QStringLiteral("UcStatSingleMonitoring_SwitchBehaviour")), view);
    for (QAbstractButton* button : {m_switchFigures, m_switchBehaviour}) {
        button->setStyleSheet(RadioStyle);
        header->addWidget(button);
    }
    m_switchFigures->setChecked(true);
    // updateDynamicViews() sets the check marks of both switches from m_showBehaviour, so a second
    // click on the active switch, which unchecks it, is put right at once.
    connect(m_switchFigures, &QAbstractButton::clicked, this, [this] {
        m_showBehaviour = false;
        updateDynamicViews();
    });
    connect(m_switchBehaviour, &QAbstractButton::clicked, this, [this] {
        m_showBehaviour = true;
        updateDynamicViews();
    });
    header->addSpacing(10);
    m_refresh = switchButton(QStringLiteral("reportRefreshButton"),
                             Strings::text(QStringLiteral("UcStatCampaign_Refresh")), view);
    m_refresh->setToolTip(Strings::text(QStringLiteral("UcStatCampaign_RefreshNewActivity")));
    m_refresh->setStyleSheet(ButtonStyle);
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        // The button shows what the report says, not its own toggling.
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });
    header->addWidget(m_refresh);
    layout->addLayout(header);

    // The graph's period and series.
    auto* controls = new QHBoxLayout;
    controls->addWidget(
        label(QString(), Strings::text(QStringLiteral("UcStatSingleMonitoring_BoardSelect")), CaptionStyle, view));
    // A button group is exclusive by default: checking one period unchecks the others, and a click
    // on the checked one leaves it checked.
    auto* periods = new QButtonGroup(view);
    for (int period = 0; period < PeriodCount; ++period) {
        QPushButton* button = switchButton(QStringLiteral("reportPeriod%1").arg(period),
                                           Strings::text(QString::fromLatin1(PeriodKeys[period])), view);
        button->setStyleSheet(RadioStyle);
        button->setChecked(period == m_period);
        periods->addButton(button);
        // The period is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        connect(button, &QAbstractButton::clicked, this, [this, period] { setPeriod(Period(period)); });
        m_periods.append(button);
        controls->addWidget(button);
    }
    controls->addSpacing(20);
    for (int series = 0; series < SeriesCount; ++series) {
        QPushButton* button =
            switchButton(QStringLiteral("reportSeries%1").arg(series), Strings::text(legendKeyOf(series)), view);
        // Opens and clicks are shown at first.
        button->setChecked(series < 2);
        // The left border carries the colour the series has in the graph, so this row of buttons
        // also serves as a colour key.
        button->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 8px; border: none; border-left: 4px solid %1;"
                                             " color: rgb(150, 150, 150); background: transparent; }"
                                             "QPushButton:checked { color: rgb(60, 60, 60); }")
                                  .arg(colorOf(series).name()));
        // Connected after the first setChecked(), so building the row does not call
        // setSeriesHidden(). It listens to toggled, so a change made from code counts too;
        // setSeriesHidden() blocks the signal when it corrects the button itself.
        connect(button, &QAbstractButton::toggled, this,
                [this, series](bool shown) { setSeriesHidden(series, !shown); });
        m_series.append(button);
        controls->addWidget(button);
    }
    controls->addStretch(1);
    layout->addLayout(controls);

    m_plot = new ScatterPlotView(view);
    m_plot->setObjectName(QStringLiteral("reportScatterPlot"));
    // Without a context there is no clock to hand over, and the plot keeps the date manager it was
    // built with.
    if (context)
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
    // These are the series whose buttons start unchecked above: 0 and 1 are checked, 2, 3 and 4
    // are not. A change to one place needs the same change in the other, or a button would
    // disagree with the graph.
    m_plot->setIndexesHiddenScatterPlot({2, 3, 4});
    layout->addWidget(m_plot, 1);

    // The recipients line and the counting switch.
    auto* counting = new QHBoxLayout;
    m_summary = label(QStringLiteral("reportHomeSummary"), QString(),
                      QStringLiteral("font-size: 15px; font-weight: bold; color: rgb(70, 70, 70);"), view);
    counting->addWidget(m_summary);
    counting->addStretch(1);
    counting->addWidget(
        label(QString(), Strings::text(QStringLiteral("UcStatSingleMonitoring_CountCaption")), CaptionStyle, view));
    m_global = switchButton(QStringLiteral("reportGlobalData"),
                            Strings::text(QStringLiteral("UcStatSingleMonitoring_GlobalData")), view);
    m_distinctButton = switchButton(QStringLiteral("reportDistinctData"),
                                    Strings::text(QStringLiteral("UcStatSingleMonitoring_DistinctData")), view);
    m_distinctButton->setToolTip(Strings::text(QStringLiteral("UcStatSingleMonitoring_InfoStatAllDistinct")));
    for (QAbstractButton* button : {m_global, m_distinctButton}) {
        button->setStyleSheet(RadioStyle);
        counting->addWidget(button);
    }
    // Taken from m_distinct, which may have been changed by setDistinct() before the view existed.
    m_global->setChecked(!m_distinct);
    m_distinctButton->setChecked(m_distinct);
    connect(m_global, &QAbstractButton::clicked, this, [this] { setDistinct(false); });
    connect(m_distinctButton, &QAbstractButton::clicked, this, [this] { setDistinct(true); });
    layout->addLayout(counting);

    m_firstPanel = buildFiguresPanel(view);
    m_secondPanel = buildBehaviourPanel(view);
    layout->addWidget(m_firstPanel);
    layout->addWidget(m_secondPanel);

    // The view may be built in the middle of a load, so the loading line and the figures are put
    // in the right state now instead of waiting for the next notification.
    viewLoading(m_delegate.reportModel().isLoading(CampaignReportModel::Home));
    // setCouldRefresh() may have been called before the button existed; it kept the value in
    // m_couldRefresh, which is applied here.
    m_refresh->setChecked(m_couldRefresh);
    m_refresh->setEnabled(m_couldRefresh);
    updateDynamicViews();
    prepareFigureFonts();
    return view;
}

void CampaignReportHomeViewController::prepareFigureFonts()
{
    // The figures' labels are hidden or empty until the home load ends, and their sizes
    // and weights are used nowhere else on the screen: the end of the load would first
    // open those fonts and draw their digits, in one stretch with the figures' layout
    // and paint that kept the window from answering. Done here, while the tab is built.
    for (QLabel* label : {m_percents.at(0), m_summary, m_desktopPercentage, m_shareTexts.at(0)})
        label->ensurePolished();
    const QString digits = QStringLiteral("0123456789");
    const QString separator = Strings::text(QStringLiteral("DecimalSeparator"));
    // One label stands for each group that shares a style: the first percentage for the four and
    // the reactivity, desktop for mobile, the first share text for the captions. ensurePolished()
    // has to come first, because a style sheet's font size is not in font() until the label is
    // polished. The last field is true for the entries that hold markup.
    ReportFontWarmup::prepare(
        {{m_percents.at(0)->font(), percentHtml(digits, separator + digits, Qt::black), true},
         {m_summary->font(), digits + separator + Strings::text(QStringLiteral("ThousandSeparator")), false},
         {m_desktopPercentage->font(), digits + QLatin1Char('%'), false},
         {m_shareTexts.at(0)->font(), QStringLiteral("<b>%1</b>").arg(digits), true}});
}

// Appends to m_percents, m_texts and m_details in figure order, so a position in these lists is
// the figure's number. drawCounts() and the accessors rely on that.
QWidget* CampaignReportHomeViewController::buildFiguresPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("reportFigures"));
    panel->setStyleSheet(QStringLiteral("QWidget#reportFigures { border-top: 1px solid rgb(225, 225, 225); }"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 10, 0, 6);
    // Stacks a title and its widgets, centred, with the stretch at the bottom so that columns of
    // different heights line up at the top.
    const auto column = [&](const QString& title, const QList<QWidget*>& widgets) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(label(QString(), title, TitleStyle, panel), 0, Qt::AlignHCenter);
        for (QWidget* widget : widgets)
            box->addWidget(widget, 0, Qt::AlignHCenter);
        box->addStretch(1);
        return box;
    };
    const auto percentLabel = [panel](const QString& name) {
        QLabel* percent = label(name, QString(), QString(), panel);
        // The text set later is markup, so the format is fixed here instead of being guessed from
        // the content.
        percent->setTextFormat(Qt::RichText);
        percent->setAlignment(Qt::AlignCenter);
        // Keeps room for the large digits, so that the column has its width before there is a
        // text.
        percent->setMinimumSize(150, 40);
        return percent;
    };
    const bool canDrill = m_delegate.canShowRecipients();
    for (int figure = 0; figure < 4; ++figure) {
        const QString name = QString::fromLatin1(FigureNames[figure]);
        QLabel* percent = percentLabel(QStringLiteral("report%1Percentage").arg(name));
        auto* text = label(QStringLiteral("report%1Text").arg(name), QString(), CaptionStyle, panel);
        text->setAlignment(Qt::AlignHCenter);
        auto* details = new QPushButton(Strings::text(QStringLiteral("UcStatSingleMonitoring_Details")), panel);
        details->setObjectName(QStringLiteral("report%1Details").arg(name));
        details->setStyleSheet(LinkStyle);
        details->setCursor(Qt::PointingHandCursor);
        // Shown once the report has a recipients tab to lead to.
        details->setVisible(canDrill);
        // The figure's number is cast straight to DrillDown, so the first four values of that enum
        // must follow the order of FigureNames.
        const DrillDown drill = DrillDown(figure);
        connect(details, &QPushButton::clicked, this, [this, drill] { drillDown(drill); });
        m_percents.append(percent);
        m_texts.append(text);
        m_details.append(details);
        row->addLayout(column(Strings::text(QString::fromLatin1(FigureTitleKeys[figure])), {percent, text, details}),
                       1);
        if (figure == 1) {
            // Reactivity sits between clicks and bounces.
            m_reactivity = percentLabel(QStringLiteral("reportReactivityPercentage"));
            // Equal stretch for this column and the four others. As it is added during the pass
            // for figure 1, the row reads opens, clicks, reactivity, bounces, opt-outs. Reactivity
            // has no details link and is kept out of the lists, so the figure numbers do not
            // shift.
            row->addLayout(column(Strings::text(QStringLiteral("UcStatSingleMonitoring_ReactivityTitle")),
                                  {m_reactivity,
                                   label(QString(), Strings::text(QStringLiteral("UcStatSingleMonitoring_Reactivity1")),
                                         CaptionStyle, panel),
                                   label(QString(), Strings::text(QStringLiteral("UcStatSingleMonitoring_Reactivity2")),
                                         CaptionStyle, panel)}),
                           1);
        }
    }
    return panel;
}

// Lays out three columns of equal stretch: devices, reading time and shares. The bars and texts
// are created empty; drawBehaviour() and drawTechnology() fill them.
QWidget* CampaignReportHomeViewController::buildBehaviourPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("reportBehaviour"));
    panel->setStyleSheet(QStringLiteral("QWidget#reportBehaviour { border-top: 1px solid rgb(225, 225, 225); }"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 8, 0, 4);
    row->setSpacing(24);

    // Desktop against mobile.
    auto* technology = new QVBoxLayout;
    auto* technologyTitle = new QHBoxLayout;
    technologyTitle->addWidget(
        label(QString(), Strings::text(QStringLiteral("UcStatSingleMonitoring_DesktopMobile")), TitleStyle, panel));
    m_technologyDetails = new QPushButton(Strings::text(QStringLiteral("UcStatSingleMonitoring_Details")), panel);
    m_technologyDetails->setObjectName(QStringLiteral("reportTechnologyDetails"));
    m_technologyDetails->setStyleSheet(LinkStyle);
    m_technologyDetails->setCursor(Qt::PointingHandCursor);
    m_technologyDetails->setVisible(m_delegate.canShowTechnologies());
    connect(m_technologyDetails, &QPushButton::clicked, this, [this] { m_delegate.showTechnologies(); });
    technologyTitle->addWidget(m_technologyDetails);
    technologyTitle->addStretch(1);
    technology->addLayout(technologyTitle);
    auto* donutRow = new QHBoxLayout;
    m_donut = new DonutChartView(panel);
    m_donut->setObjectName(QStringLiteral("reportDonut"));
    m_donut->setFixedSize(110, 110);
    donutRow->addWidget(m_donut);
    auto* shares = new QGridLayout;
    const QString percentStyle = QStringLiteral("color: rgb(40, 40, 40); font-size: 18px; font-weight: bold;");
    // A 10 by 10 label with a corner radius of 5 is drawn as a disc, so the size and the radius
    // must change together.
    const auto arrow = [panel](const QString& name, const QColor& color) {
        auto* marker = new QLabel(panel);
        marker->setObjectName(name);
        marker->setFixedSize(10, 10);
        marker->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(color.name()));
        return marker;
    };
    m_desktopArrow = arrow(QStringLiteral("reportDesktopArrow"), ColorSystem::blueStatColor());
    m_mobileArrow = arrow(QStringLiteral("reportMobileArrow"), ColorSystem::lightBlueStatColor());
    m_desktopPercentage = label(QStringLiteral("reportDesktopPercentage"), QString(), percentStyle, panel);
    m_mobilePercentage = label(QStringLiteral("reportMobilePercentage"), QString(), percentStyle, panel);
    // Two grid rows per device: the disc and the caption on one, the percentage under the caption
    // on the next. Desktop takes rows 0 and 1, mobile rows 2 and 3.
    shares->addWidget(m_desktopArrow, 0, 0);
    shares->addWidget(
        label(QString(), Strings::text(QStringLiteral("OperatingSystemCategoryEnum_DESKTOP")), CaptionStyle, panel), 0,
        1);
    shares->addWidget(m_desktopPercentage, 1, 1);
    shares->addWidget(m_mobileArrow, 2, 0);
    shares->addWidget(
        label(QString(), Strings::text(QStringLiteral("OperatingSystemCategoryEnum_MOBILE")), CaptionStyle, panel), 2,
        1);
    shares->addWidget(m_mobilePercentage, 3, 1);
    donutRow->addLayout(shares);
    donutRow->addStretch(1);
    technology->addLayout(donutRow);
    row->addLayout(technology, 1);

    // Bars with a caption and a percentage or a count, for reading time and shares.
    const auto bars = [this, panel](const QString& titleKey, const QString& prefix, const char* const* keys,
                                    const QColor* colors, QList<StatisticsBarPercentageView*>& barList,
                                    QList<QLabel*>& texts, QVBoxLayout* box) {
        box->addWidget(label(QString(), Strings::text(titleKey), TitleStyle, panel));
        // Three lines for each use, so the colours, and the keys when given, must hold at least
        // three entries.
        for (int i = 0; i < 3; ++i) {
            auto* line = new QHBoxLayout;
            auto* text = label(QStringLiteral("%1Text%2").arg(prefix).arg(i), QString(), CaptionStyle, panel);
            text->setMinimumWidth(150);
            auto* bar = new StatisticsBarPercentageView(panel);
            bar->setObjectName(QStringLiteral("%1Bar%2").arg(prefix).arg(i));
            bar->setBarColor(colors[i]);
            bar->setFixedHeight(16);
            bar->setMinimumWidth(120);
            // The shares pass no keys: their text already names the network after the count, so a
            // caption would repeat it. Reading time passes keys because its text is a bare
            // percentage.
            if (keys) {
                QLabel* caption = label(QString(), Strings::text(QString::fromLatin1(keys[i])), CaptionStyle, panel);
                caption->setFixedWidth(95);
                line->addWidget(caption);
            }
            line->addWidget(bar, 1);
            line->addWidget(text);
            // The position in both lists is the line's index, which drawBehaviour() matches with
            // the first, second and third share.
            barList.append(bar);
            texts.append(text);
            box->addLayout(line);
        }
    };
    auto* time = new QVBoxLayout;
    bars(QStringLiteral("UcStatSingleMonitoring_DisplayTime"), QStringLiteral("reportDisplayTime"), TimeKeys,
         TimeColors, m_timeBars, m_timePercents, time);
    // Takes the place of the three reading-time bars: drawBehaviour() shows either this line or
    // the bars, according to whether there is enough data.
    m_noDisplayTime =
        label(QStringLiteral("reportDisplayTimeNoData"),
              Strings::text(QStringLiteral("UcStatSingleMonitoring_DisplayTimeNoEnoughtData")), CaptionStyle, panel);
    time->addWidget(m_noDisplayTime);
    time->addStretch(1);
    row->addLayout(time, 1);

    auto* virality = new QVBoxLayout;
    bars(QStringLiteral("UcStatSingleMonitoring_Virality"), QStringLiteral("reportVirality"), nullptr, ShareColors,
         m_shareBars, m_shareTexts, virality);
    virality->addStretch(1);
    row->addLayout(virality, 1);
    return panel;
}

// Brings a tab that was hidden up to date: first the include-tests setting, then the figures if
// they are stale, then the layout for the current height. A report without data is handed to the
// delegate and the rest is skipped.
void CampaignReportHomeViewController::viewDidAppear()
{
    ReportViewController::viewDidAppear();
    CampaignReportModel& model = m_delegate.reportModel();
    if (!model.hasData()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    // The choice is shared with the global report, which may have changed it.
    const auto& context = model.context();
    const bool included = StatisticsSettings::isTestIncluded(context ? context->storeManager : nullptr);
    // Done even when the check box already agrees, since the manager holds a flag of its own.
    if (const auto manager = model.manager())
        manager->setIncludeTest(included);
    if (m_includeTest && m_includeTest->isChecked() != included) {
        m_includeTest->setChecked(included);
        // The figures on screen were counted under the other choice, so they are marked stale
        // before the delegate is told. If a home load is then running, redraw() below returns
        // early and the mark stays for a later call.
        m_stale = true;
        m_delegate.includeTest();
    }
    if (m_stale)
        redraw();
    // Last, because the height may have changed while another tab was shown.
    didResize();
}

// Marks the figures even when another tab is in front; viewDidAppear() then draws them when this
// one comes back.
void CampaignReportHomeViewController::refreshScreen()
{
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        redraw();
}

void CampaignReportHomeViewController::viewLoading(bool loading)
{
    // A null loading label means that loadView() has not run. The labels below are not tested one
    // by one, because they are created in the same call.
    if (!m_loading)
        return;
    // The loading line and the figures swap places, so old percentages are not read as the result
    // of the running load.
    m_loading->setVisible(loading);
    for (QLabel* figure : m_percents)
        figure->setVisible(!loading);
    m_reactivity->setVisible(!loading);
    m_summary->setVisible(!loading);
}

void CampaignReportHomeViewController::setCouldRefresh(bool couldRefresh)
{
    // Kept before the button is tested, so that a call made before the view is built is not lost.
    m_couldRefresh = couldRefresh;
    if (m_refresh) {
        m_refresh->setChecked(couldRefresh);
        m_refresh->setEnabled(couldRefresh);
    }
}

void CampaignReportHomeViewController::didResize()
{
    if (!isViewLoaded())
        return;
    // From 700 pixels of height both panels fit: at 699 one is shown with the two switches, at 700
    // both are shown and the switches go. The layout is touched when this limit is crossed, not at
    // every resize.
    const bool full = view()->height() >= 700;
    if (full != m_fullView) {
        m_fullView = full;
        updateDynamicViews();
    }
}

// Derives all visibility from m_fullView and m_showBehaviour. With a low view and m_showBehaviour
// set, the second panel alone is visible. The choice is kept while both panels are shown, so a
// view made smaller again returns to the panel chosen last.
void CampaignReportHomeViewController::updateDynamicViews()
{
    if (!m_firstPanel)
        return;
    m_switchFigures->setVisible(!m_fullView);
    m_switchBehaviour->setVisible(!m_fullView);
    m_switchFigures->setChecked(!m_showBehaviour);
    m_switchBehaviour->setChecked(m_showBehaviour);
    m_firstPanel->setVisible(m_fullView || !m_showBehaviour);
    m_secondPanel->setVisible(m_fullView || m_showBehaviour);
}

void CampaignReportHomeViewController::setPeriod(Period period)
{
    // Period is also used as an index, so a value outside the range is refused before it is
    // stored.
    if (period < 0 || period >= PeriodCount)
        return;
    m_period = period;
    for (int other = 0; other < m_periods.size(); ++other)
        m_periods.at(other)->setChecked(other == period);
    // When the figures are stale the choice is just kept: redraw() will draw the graph with it.
    if (!m_stale && isViewLoaded())
        drawGraph();
}

void CampaignReportHomeViewController::setSeriesHidden(int series, bool hidden)
{
    if (series < 0 || series >= SeriesCount || !m_plot)
        return;
    // The hidden set belongs to the plot. It is read, changed and written back, so the other
    // series keep their state, and hiding a series twice changes nothing.
    QSet<int> hiddenSeries = m_plot->indexesHiddenScatterPlot();
    if (hidden)
        hiddenSeries.insert(series);
    else
        hiddenSeries.remove(series);
    m_plot->setIndexesHiddenScatterPlot(hiddenSeries);
    m_plot->updateHiddenScatterPlot();
    // The button is checked when the series is shown, so checked equal to hidden means that the
    // two disagree. That happens when the call does not come from the button. The signal is
    // blocked, or toggled would call this method again.
    if (m_series.value(series) && m_series.at(series)->isChecked() == hidden) {
        const QSignalBlocker blocker(m_series.at(series));
        m_series.at(series)->setChecked(!hidden);
    }
}

void CampaignReportHomeViewController::setDistinct(bool distinct)
{
    // Set before the early return on purpose: a click on the button already chosen has just
    // unchecked it, and this checks it again although the counting does not change.
    if (m_global) {
        m_global->setChecked(!distinct);
        m_distinctButton->setChecked(distinct);
    }
    if (distinct == m_distinct)
        return;
    m_distinct = distinct;
    // The manager has to change first, because the draw methods below read their counts from it.
    if (const auto manager = m_delegate.reportModel().manager())
        manager->setDistinct(distinct);
    // Both countings are in memory: nothing is loaded again.
    if (!m_stale && isViewLoaded()) {
        drawCounts();
        drawBehaviour();
        drawGraph();
    }
}

// Applies the choice at once and stores it afterwards: the manager and the delegate follow the
// click without waiting for the store, and includeTestRefused() undoes it if the store says no.
void CampaignReportHomeViewController::ActionIncludeTest(bool included)
{
    CampaignReportModel& model = m_delegate.reportModel();
    if (const auto manager = model.manager())
        manager->setIncludeTest(included);
    if (m_includeTest && m_includeTest->isChecked() != included)
        m_includeTest->setChecked(included);
    const auto& context = model.context();
    // The answer may come after the tab is destroyed. The guarded pointer is then null and the
    // answer is dropped.
    const QPointer<CampaignReportHomeViewController> self(this);
    StatisticsSettings::setTestIncludedLater(context ? context->storeManager : nullptr, included,
                                             [self, included](bool stored) {
                                                 if (!stored && self)
                                                     self->includeTestRefused(included);
                                             });
    m_delegate.includeTest();
}

void CampaignReportHomeViewController::includeTestRefused(bool included)
{
    CampaignReportModel& model = m_delegate.reportModel();
    const auto& context = model.context();
    // The stored setting is read again instead of assuming the opposite of the refused value,
    // since it may have changed since the request.
    const bool kept = StatisticsSettings::isTestIncluded(context ? context->storeManager : nullptr);
    // If tests were switched on and refused, the box says on and the setting off, so the manager
    // and the box go back and the delegate is told. If the user has already switched back, the two
    // agree and only the message remains.
    if (m_includeTest && m_includeTest->isChecked() != kept) {
        if (const auto manager = model.manager())
            manager->setIncludeTest(kept);
        m_includeTest->setChecked(kept);
        m_delegate.includeTest();
    }
    IncludeTestRefusal::tell(m_delegate.reportNavigator(), included, context ? context->storeManager : nullptr);
}

void CampaignReportHomeViewController::redraw()
{
    CampaignReportModel& model = m_delegate.reportModel();
    // Read only once the home figures are loaded: the read would wait on the load.
    if (!isViewLoaded() || model.isLoading(CampaignReportModel::Home) || !model.manager())
        return;
    m_stale = false;
    ++m_redraws;
    // The manager's counting wins over the one kept here, so the buttons agree with the counts
    // about to be drawn.
    m_distinct = model.manager()->distinct();
    m_global->setChecked(!m_distinct);
    m_distinctButton->setChecked(m_distinct);
    drawGraph();
    drawCounts();
    drawTechnology();
    drawBehaviour();
    // Shows the figures after their new texts are set, so the old ones do not appear in between.
    viewLoading(false);
}

void CampaignReportHomeViewController::drawGraph()
{
    const std::shared_ptr<CampaignReportManager> manager = m_delegate.reportModel().manager();
    if (!manager || !m_plot)
        return;
    // Week is drawn by day; the other periods share the hourly slots and differ in the end date
    // given to the plot.
    const bool hours = m_period != Week;
    const CampaignReportManager::TimeFrameSlots frames =
        hours ? manager->hoursTimeFrameData() : manager->daysTimeFrameData();
    // Keyed by slot, then by series: 5 opens and 2 clicks in slot 3 become data[3] = {0: 5, 1: 2,
    // ...}. Hidden series are included, so showing one later needs no new read from the manager.
    QMap<int, ScatterPlotView::Record> data;
    for (int slot = 0; slot < frames.size(); ++slot) {
        ScatterPlotView::Record record;
        for (int series = 0; series < SeriesCount; ++series)
            record.insert(series, double(frames.at(slot).at(size_t(series))));
        data.insert(slot, record);
    }
    QDateTime first = manager->firstDateEvent().toUTC();
    // Day slots are counted from midnight UTC. For a first event at 15:40 UTC the axis starts at
    // 00:00 that day; the hourly graph keeps 15:40.
    if (!hours)
        first = QDateTime(first.date(), QTime(0, 0), QTimeZone::utc());
    static const qint64 PeriodHours[] = {12, 24, 48, 72};
    // The table has no entry for Week, which is why it is read on the hourly branch alone. The
    // second button, index 1, gives 24 hours: 3600 * 24 = 86400 seconds after the first event.
    const QDateTime last =
        hours ? first.addSecs(3600LL * PeriodHours[m_period]) : first.addDays(CampaignReportManager::kDaySlots);
    m_plot->setAllData(data);
    m_plot->setFirstDate(first, last);
    m_plot->updateAnnotation();
    m_plot->reloadData();
    // Comes after the reload, so that the hidden set is applied to the new points and a series
    // switched off by the user stays off.
    m_plot->updateHiddenScatterPlot();
}

void CampaignReportHomeViewController::drawCounts()
{
    const std::shared_ptr<CampaignReportManager> manager = m_delegate.reportModel().manager();
    if (!manager)
        return;
    // The line shows the send count, while the percentages below are taken over recipientCount().
    // 0 and 1 use the singular text, 2 and more the plural.
    const qint64 sent = manager->sendCount();
    m_summary->setText(NumberString::stringWithThousandAndDecimalFormat(double(sent)) + QLatin1Char(' ') +
                       Strings::text(sent < 2 ? QStringLiteral("UcStatSingleMonitoring_Recipient")
                                              : QStringLiteral("UcStatSingleMonitoring_Recipient_plural")));
    const qint64 recipients = manager->recipientCount();
    // In the order of Figure, so that one index selects the count, the colour and both labels.
    const qint64 counts[] = {manager->openCount(), manager->clickCount(), manager->bounceCount(),
                             manager->abuseAndUnsubscribeCount()};
    // The graph's colours, opt-outs in the complaints' one.
    const QColor colors[] = {colorOf(0), colorOf(1), colorOf(2), colorOf(4)};
    for (int figure = 0; figure < 4; ++figure) {
        setPercent(m_percents.at(figure), percentOf(counts[figure], recipients), colors[figure]);
        // The wording depends on the counting as well as on the number, so setDistinct() has to
        // draw the counts again even where a number stays the same.
        m_texts.at(figure)->setText(figureText(Figure(figure), counts[figure], m_distinct));
    }
    // The manager gives the reactivity as a ready percentage; it is not divided by the recipients
    // like the four others.
    setPercent(m_reactivity, manager->reactivity(), ColorSystem::reactivityStatColor());
}

void CampaignReportHomeViewController::drawTechnology()
{
    CampaignReportModel& model = m_delegate.reportModel();
    const std::shared_ptr<CampaignReportManager> manager = model.manager();
    // The technologies come with the recipients load; its end draws them.
    if (!manager || model.isLoading(CampaignReportModel::Recipients))
        return;
    // In this split the first share is desktop and the second mobile; the labels, the colours and
    // the donut values below keep that order.
    const ReportTechnologyFigures::Split devices = ReportTechnologyFigures::shares(manager->allTechnologies()).devices;
    m_desktopPercentage->setText(InterfaceNumbers::percentOf(devices.firstPercent));
    m_mobilePercentage->setText(InterfaceNumbers::percentOf(devices.secondPercent));
    m_donut->setColors({ColorSystem::blueStatColor(), ColorSystem::lightBlueStatColor()});
    m_donut->setValues({double(devices.firstPercent), double(devices.secondPercent)});
    m_donut->show();
    // The disc of a device appears from 10 percent. With 94 and 6, desktop keeps its disc and
    // mobile loses it, while both percentages and both parts of the donut are still set.
    m_desktopArrow->setVisible(devices.firstPercent >= 10);
    m_mobileArrow->setVisible(devices.secondPercent >= 10);
}

void CampaignReportHomeViewController::drawBehaviour()
{
    const std::shared_ptr<CampaignReportManager> manager = m_delegate.reportModel().manager();
    if (!manager)
        return;
    // The three counts go in from the shortest reading to the longest, the order of TimeKeys and
    // TimeColors. The result also says whether there is enough data to show them.
    const Shares time = displayTime(manager->overViewCount(), manager->readCount(), manager->advancedReadCount());
    const Percent timePercents[] = {time.first, time.second, time.third};
    for (int i = 0; i < 3; ++i) {
        // Bar and text are filled even when they are about to be hidden, so they hold no values
        // from an earlier drawing.
        m_timeBars.at(i)->setPercentage(barPercent(timePercents[i]));
        m_timeBars.at(i)->setVisible(time.enough);
        m_timePercents.at(i)->setText(percentText(timePercents[i]));
        m_timePercents.at(i)->setVisible(time.enough);
    }
    m_noDisplayTime->setVisible(!time.enough);

    const qint64 counts[] = {manager->facebookCount(), manager->twitterCount(), manager->googlePlusCount()};
    const Shares shares = virality(counts[0], counts[1], counts[2]);
    const Percent sharePercents[] = {shares.first, shares.second, shares.third};
    for (int i = 0; i < 3; ++i) {
        // The bar shows the network's part of the shares, while the text beside it gives the count
        // itself.
        m_shareBars.at(i)->setPercentage(barPercent(sharePercents[i]));
        const QString key = QString::fromLatin1(ShareKeys[i]) + (counts[i] < 3 ? QString() : QStringLiteral("_plural"));
        m_shareTexts.at(i)->setText(
            QStringLiteral("<b>%1</b> %2").arg(InterfaceNumbers::count(counts[i]), Strings::text(key)));
    }
    if (m_details.size() > SharedDrill)
        m_details.at(SharedDrill)->setEnabled(shares.enough);
}

QString CampaignReportHomeViewController::percentageOf(Figure figure) const
{
    // value() gives null for an unknown figure or before the view is built, and the answer is then
    // an empty string. Otherwise it is the plain text, without the markup of the label.
    return m_percents.value(figure) ? m_percents.at(figure)->accessibleName() : QString();
}

QString CampaignReportHomeViewController::textOf(Figure figure) const
{
    return m_texts.value(figure) ? m_texts.at(figure)->text() : QString();
}

QString CampaignReportHomeViewController::reactivityPercentage() const
{
    return m_reactivity ? m_reactivity->accessibleName() : QString();
}

QPushButton* CampaignReportHomeViewController::detailsButton(DrillDown drill) const
{
    // Null when the view is not built or when no details link exists for this value, so the caller
    // has to test it.
    return m_details.value(drill);
}

void CampaignReportHomeViewController::drillDown(DrillDown drill)
{
    const std::shared_ptr<CampaignReportManager> manager = m_delegate.reportModel().manager();
    // The criteria are tied to the campaign by its identifier, which is empty when no manager is
    // there.
    m_delegate.showRecipientsWithCriterions(criteriaFor(drill, manager ? manager->campaignID() : QString()));
}

// Builds the document at once on the calling thread, including the read of the routing identifier,
// which ActionGenerateReport() does on a worker. Without a manager the object is empty.
QJsonObject CampaignReportHomeViewController::buildExportJSON() const
{
    const std::shared_ptr<CampaignReportManager> manager = m_delegate.reportModel().manager();
    return manager ? CampaignReportDocument::build(*manager, m_delegate.routingIDReader()()) : QJsonObject();
}

void CampaignReportHomeViewController::ActionGenerateReport()
{
    CampaignReportModel& model = m_delegate.reportModel();
    const std::shared_ptr<CampaignReportManager> manager = model.manager();
    // Stale figures are not exported, and a second click is ignored while a report is being
    // prepared.
    if (!manager || m_stale || m_preparingReport)
        return;
    setPreparingReport(true);
    m_exportError->hide();
    // The routing identifier is in the campaign's database and the name in the activity
    // database: both read on a worker, with the document from the manager's figures.
    const CampaignReportDelegate::RoutingIDReader readRoutingID = m_delegate.routingIDReader();
    // Both readers are taken from the delegate and the model here, before the worker starts; the
    // worker just runs them and does not touch the controller.
    const std::function<QString()> readName = model.displayNameReader();
    const QPointer<CampaignReportHomeViewController> self(this);
    // The shared pointer keeps the manager alive until the document is built, even if the model
    // replaces it meanwhile. The guarded pointer is just carried along and is tested back on the
    // main thread.
    runInBackground([self, manager, readRoutingID, readName] {
        const QString routingID = readRoutingID ? readRoutingID() : QString();
        // Without the send's routing identifier the service could not tell which report
        // it is: refused before any request.
        QString name;
        // These stay empty when the routing identifier is missing; showExportPopin() then sees the
        // empty identifier and does not use them.
        QDateTime sentDate;
        QJsonObject document;
        if (!routingID.isEmpty()) {
            name = readName();
            sentDate = manager->sentDate();
            document = CampaignReportDocument::build(*manager, routingID);
        }
        // Widgets may be touched on the main thread only. The controller can be gone by then, in
        // which case the prepared document is dropped.
        runOnMainThreadAsync([self, routingID, name, sentDate, document] {
            if (self)
                self->showExportPopin(routingID, name, sentDate, document);
        });
    });
}

void CampaignReportHomeViewController::setPreparingReport(bool preparing)
{
    // The flag is set before the button is tested, because it is what stops a second export; the
    // disabled button and the busy cursor just show it.
    m_preparingReport = preparing;
    if (!m_generate)
        return;
    m_generate->setEnabled(!preparing);
    if (preparing)
        m_generate->setCursor(Qt::BusyCursor);
    else
        m_generate->setCursor(Qt::PointingHandCursor);
}

void CampaignReportHomeViewController::showExportPopin(const QString& routingID, const QString& name,
                                                       const QDateTime& sentDate, const QJsonObject& document)
{
    // Done before the result is looked at, so the button works again after a refusal as well as
    // after a success.
    setPreparingReport(false);
    // An empty identifier is how the worker reports a refusal. The message stays on the header
    // until the next attempt.
    if (routingID.isEmpty()) {
        m_exportError->setText(Strings::text(QStringLiteral("UcStatSingleMonitoring_ExportNoRoutingID")));
        m_exportError->show();
        // Emitted for a refusal too, so a listener waiting for the end of the preparation is told
        // in both cases.
        emit reportPrepared();
        return;
    }
    Navigator* navigator = m_delegate.reportNavigator();
    auto popin = PopinContentController::create<StatExportEmailPdfPopinController>(m_delegate.reportModel().context(),
                                                                                   navigator);
    // The popin is filled before it is shown, so it opens with its date, name and document in
    // place.
    popin->setSentDate(sentDate);
    popin->setCampaignName(name);
    popin->setExportDictionary(document);
    if (navigator)
        navigator->showPopin(popin);
    emit reportPrepared();
}
