/*
 * Builds and drives the home screen: an account and news column on the left, shortcut tiles on
 * top, and a central area with the campaigns table and the chart. Data comes from HomeScreenModel,
 * whose signals lead to the refresh methods here; clicks go out through the Navigator, which also
 * decides which buttons are shown. The central area has no layout: table and chart are placed by
 * hand, one above the other or one at a time behind a switch. Three shared values settle what is
 * visible there: m_empty, m_needResponsive and m_displayMode.
 */
#include "HomeViewController.h"

#include "CampaignCells.h"
#include "HomeChartView.h"
#include "HomeLayout.h"
#include "HomeScreenModel.h"
#include "HomeViews.h"
#include "core/DateManager.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/screen/Navigator.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimeZone>
#include <QVBoxLayout>

#include <functional>

namespace {

using Destination = Navigator::Destination;

// The shortcuts in index order: title key and section.
struct Shortcut
{
    const char* titleKey;
    int section;
};
// The position counts as much as the content: the same index is handed to the tile's button and
// picture, names the tile and finds the section it opens. Index 2, for example, gives
// homeShortcut2 and Navigator::Campaigns, so moving an entry also changes the picture index its
// section goes with.
constexpr Shortcut Shortcuts[] = {
    {"UcListMain_Breadcrumb", Navigator::Lists},       {"UcBreadCrumb_Template", Navigator::Templates},
    {"UcBreadCrumb_Campaign", Navigator::Campaigns},   {"UcBreadCrumb_Stat", Navigator::Reports},
    {"UcBreadCrumb_BlackList", Navigator::Blacklists}, {"UcHome_Extensions", Navigator::Extensions},
};

// Calls back on every resize of the watched widget.
class ResizeWatcher : public QObject
{
public:
    // The watcher is a child of the widget it watches, so callers create it with new and keep no
    // pointer: it dies with the widget.
    ResizeWatcher(QWidget* watched, std::function<void()> resized)
        : QObject(watched)
        , m_resized(std::move(resized))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends this event once the new geometry is set, so the callback can read the new size
        // from the widget. Returning false lets the widget go on to handle the event itself.
        if (event->type() == QEvent::Resize)
            m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

QLabel* label(const QString& text, int pixelSize, bool bold, const QColor& color, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    made->setFont(font);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, color);
    made->setPalette(palette);
    return made;
}

QPushButton* flatButton(const QString& name, const QString& text, const QString& style, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

const QString OrangeButton = QStringLiteral(
    "QPushButton { background: #f07800; color: white; border: none; border-radius: 3px; font: bold 13px Arial; "
    "padding: 8px 14px; } QPushButton:hover { background: #e06c00; }");
const QString GreyButton = QStringLiteral(
    "QPushButton { background: #474747; color: white; border: none; border-radius: 3px; font: 12px Arial; "
    "padding: 6px 12px; } QPushButton:hover { background: #3e3e3e; }");
const QString LinkButton =
    QStringLiteral("QPushButton { background: transparent; color: #2f9bd6; border: none; font: 12px Arial; "
                   "text-decoration: underline; padding: 2px 6px; }");

} // namespace

HomeViewController::HomeViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                       QObject* parent)
    : Screen(navigator, parent)
    , m_model(std::make_unique<HomeScreenModel>(std::move(context)))
{
    // The model lives from here on, while the widgets come later, in loadView(). Signals can
    // therefore arrive first, which is why each handler tests for its widget before using it.
    connect(m_model.get(), &HomeScreenModel::chartChanged, this, [this] { refreshChart(); });
    connect(m_model.get(), &HomeScreenModel::chartLoadingChanged, this, [this](bool loading) {
        if (m_chartProgress)
            m_chartProgress->setVisible(loading);
    });
    connect(m_model.get(), &HomeScreenModel::newsChanged, this, [this] { refreshNews(); });
    connect(m_model.get(), &HomeScreenModel::campaignsChanged, this, [this] { refreshCampaigns(); });
}

// Defined here, where HomeScreenModel is a complete type: the unique_ptr that holds the model
// needs that to delete it.
HomeViewController::~HomeViewController() = default;

QString HomeViewController::title() const
{
    return Strings::text(QStringLiteral("UcHome_Breadcrumb"));
}

// Any index outside the table gives -1: with six entries, 3 gives Navigator::Reports and 6 gives
// -1.
int HomeViewController::sectionOfShortcut(int index)
{
    return index >= 0 && index < int(std::size(Shortcuts)) ? Shortcuts[index].section : -1;
}

// Builds the whole tree, then fills what the model can tell at once, the offer and the buttons.
// The campaigns and the chart wait for viewDidAppear().
QWidget* HomeViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("homeView"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    view->setPalette(palette);
    m_homeView = view;

    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeLeftPanel(view));

    auto* right = new QWidget(view);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(20, 16, 20, 16);
    rightLayout->setSpacing(12);
    rightLayout->addWidget(makeShortcuts(right));

    // The title of the last campaigns, the switch just after it, the links on the right.
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    auto* campaignsTitle =
        label(Strings::text(QStringLiteral("UcHome_LastCampaignsTitle")), 16, true, QColor(70, 70, 70), right);
    campaignsTitle->setObjectName(QStringLiteral("lastCampaignsTitle"));
    header->addWidget(campaignsTitle);
    header->addSpacing(20);
    m_listButt = new HomeSwitchButton(true, right);
    m_listButt->setObjectName(QStringLiteral("listButt"));
    m_statButt = new HomeSwitchButton(false, right);
    m_statButt->setObjectName(QStringLiteral("statButt"));
    m_listButt->setChecked(true);
    header->addWidget(m_listButt);
    header->addSpacing(-1); // the two halves overlap by one point
    header->addWidget(m_statButt);
    connect(m_listButt, &QAbstractButton::clicked, this, [this] { switchDisplayMode(m_listButt); });
    connect(m_statButt, &QAbstractButton::clicked, this, [this] { switchDisplayMode(m_statButt); });
    header->addStretch(1);
    m_goToCamp = flatButton(QStringLiteral("goToCampButt"), Strings::text(QStringLiteral("UcHome_ShowCampaigns")),
                            LinkButton, right);
    connect(m_goToCamp, &QPushButton::clicked, this, [this] { openSection(Navigator::Campaigns); });
    m_showResults = flatButton(QStringLiteral("showResultsButton"), Strings::text(QStringLiteral("UcHome_ShowReports")),
                               GreyButton, right);
    connect(m_showResults, &QPushButton::clicked, this, [this] { openSection(Navigator::Reports); });
    header->addWidget(m_goToCamp);
    header->addSpacing(8);
    header->addWidget(m_showResults);
    rightLayout->addLayout(header);
    rightLayout->addWidget(makeCentralPanel(right), 1);
    layout->addWidget(right, 1);

    // The watchers come after the panels and the switch are built, since their callbacks reach
    // those widgets, several of them without a test. The central panel has a watcher of its own
    // because its height can change while the view's does not, as when the row of shortcuts is
    // hidden.
    new ResizeWatcher(view, [this] { didResize(); });
    new ResizeWatcher(m_centralPanel, [this] { resizeCentralPanelContent(); });

    // The news are read once, when the screen is first shown.
    m_model->reloadNews();
    refreshOffer();
    refreshNavigation();
    return view;
}

// Makes the column with empty texts for the account name, the credits, their end and the offer
// button. refreshOffer() fills them, as even the button's label depends on the licence.
QWidget* HomeViewController::makeLeftPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("homeLeftPanel"));
    panel->setFixedWidth(270);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 18, 20, 12);
    layout->setSpacing(6);

    m_accountLabel = label(QString(), 18, true, QColor(70, 70, 70), panel);
    m_accountLabel->setObjectName(QStringLiteral("homeAccountName"));
    m_accountLabel->setWordWrap(true);
    layout->addWidget(m_accountLabel);
    layout->addSpacing(4);
    auto* creditsRow = new QHBoxLayout;
    m_credits = label(QString(), 37, true, QColor(70, 70, 70), panel);
    m_credits->setObjectName(QStringLiteral("myAccountPack"));
    creditsRow->addWidget(m_credits, 0, Qt::AlignBottom);
    auto* unit = label(Strings::text(QStringLiteral("UcHome_CreditsLabel")), 14, false, QColor(120, 120, 120), panel);
    creditsRow->addWidget(unit, 0, Qt::AlignBottom);
    creditsRow->addStretch(1);
    layout->addLayout(creditsRow);
    m_creditsEnd = label(QString(), 12, false, QColor(120, 120, 120), panel);
    m_creditsEnd->setObjectName(QStringLiteral("myAccountCredits"));
    m_creditsEnd->setWordWrap(true);
    layout->addWidget(m_creditsEnd);
    m_buyCredits = flatButton(QStringLiteral("buyCreditsButton"), QString(), GreyButton, panel);
    connect(m_buyCredits, &QPushButton::clicked, this, [this] { renewLicence(); });
    layout->addWidget(m_buyCredits, 0, Qt::AlignLeft);
    layout->addSpacing(12);

    m_createCampaign =
        flatButton(QStringLiteral("leftPanelCCButton"),
                   QStringLiteral("+  ") + Strings::text(QStringLiteral("UcHome_CreateCampaign")), OrangeButton, panel);
    connect(m_createCampaign, &QPushButton::clicked, this, [this] {
        QV_LOG_DEBUG("HomeViewController goToCampagnes : Campaign creation/edition asked");
        if (navigator())
            navigator()->open(Destination::NewCampaign);
    });
    layout->addWidget(m_createCampaign);
    layout->addSpacing(16);

    m_newsPanel = new QWidget(panel);
    m_newsPanel->setObjectName(QStringLiteral("leftPanelActuView"));
    auto* newsLayout = new QVBoxLayout(m_newsPanel);
    newsLayout->setContentsMargins(0, 0, 0, 0);
    newsLayout->setSpacing(6);
    auto* newsTitle = label(Strings::text(QStringLiteral("UcHome_NewsTitle")), 16, true, QColor(70, 70, 70), panel);
    newsTitle->setObjectName(QStringLiteral("newsTitle"));
    newsLayout->addWidget(newsTitle);
    auto* scroll = new QScrollArea(m_newsPanel);
    scroll->setObjectName(QStringLiteral("newsTableView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget(scroll);
    m_newsRows = new QVBoxLayout(rows);
    m_newsRows->setContentsMargins(0, 0, 0, 0);
    m_newsRows->setSpacing(0);
    // This stretch must stay the last item: it pushes the rows to the top, and refreshNews()
    // clears and inserts on the assumption that it closes the list.
    m_newsRows->addStretch(1);
    scroll->setWidget(rows);
    newsLayout->addWidget(scroll, 1);
    layout->addWidget(m_newsPanel, 1);
    // Gets no room while the news panel is shown, since that has the stretch of 1. Once
    // didResize() hides the panel, this takes up the free height and keeps the blocks above at the
    // top.
    layout->addStretch(0);
    return panel;
}

QWidget* HomeViewController::makeShortcuts(QWidget* parent)
{
    m_shortcutsArea = new QWidget(parent);
    m_shortcutsArea->setObjectName(QStringLiteral("homeShortcuts"));
    auto* layout = new QHBoxLayout(m_shortcutsArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < int(std::size(Shortcuts)); ++index) {
        // The tile holds the button and the picture so that both are hidden and resized together.
        // Other methods find it again as the button's parentWidget(), so the button must stay its
        // direct child.
        auto* tile = new QWidget(m_shortcutsArea);
        auto* button = new OverallBigButt(tile);
        auto* image = new HomeImageView(index, tile);
        button->setIndex(index);
        button->setText(Strings::text(QString::fromLatin1(Shortcuts[index].titleKey)));
        button->setObjectName(QStringLiteral("homeShortcut%1").arg(index));
        // The button fills the tile and the picture is a square centred across it, a little above
        // the middle. With a tile of 200 x 150 and a size hint of 120 x 100, the hint fits into
        // 200 x 120, the side is 100, and the picture goes to x = 50 and y = 25 - 14 = 11. The top
        // never gets closer than 6 to the tile's edge.
        new ResizeWatcher(tile, [tile, button, image] {
            button->setGeometry(tile->rect());
            const QSize size = image->sizeHint().boundedTo(tile->size() - QSize(0, 30));
            const int side = std::max(0, std::min(size.width(), size.height()));
            image->setGeometry((tile->width() - side) / 2, std::max(6, (tile->height() - side) / 2 - 14), side, side);
        });
        connect(button, &QAbstractButton::clicked, this, [this, index] { openSection(Shortcuts[index].section); });
        tile->setMinimumHeight(110);
        layout->addWidget(tile, 1);
        m_shortcuts.append(button);
        m_images.append(image);
    }
    m_shortcutsArea->setFixedHeight(150);
    return m_shortcutsArea;
}

// Makes the table, the separator, the chart box and the empty state as free children of the panel.
// With no layout to place them, they have their final geometry only after
// resizeCentralPanelContent() has run.
QWidget* HomeViewController::makeCentralPanel(QWidget* parent)
{
    m_centralPanel = new QWidget(parent);
    m_centralPanel->setObjectName(QStringLiteral("centralPanelContent"));

    m_table = new QTableWidget(0, 3, m_centralPanel);
    m_table->setObjectName(QStringLiteral("homeCampaignsTable"));
    m_table->setHorizontalHeaderLabels({Strings::text(QStringLiteral("UcHome_ColumnName")),
                                        Strings::text(QStringLiteral("UcHome_ColumnState")),
                                        Strings::text(QStringLiteral("UcHome_ColumnModified"))});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(HomeLayout::RowHeight);
    m_table->horizontalHeader()->setFixedHeight(HomeLayout::HeaderHeight);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setStyleSheet(
        QStringLiteral("QTableWidget { background: white; font: 13px Arial; color: #464646; }"
                       "QTableWidget::item { border-bottom: 1px solid #ececec; padding-left: 10px; }"
                       "QTableWidget::item:selected { background: #fde3cc; color: #3c3c3c; }"
                       "QHeaderView::section { background: #f7f7f7; color: #7a7a7a; border: none; "
                       "border-bottom: 1px solid #dcdcdc; font: bold 11px Arial; padding-left: 10px; }"));
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The table row serves directly as an index into campaigns(). This holds because
        // refreshCampaigns() fills the rows in list order and sorting is left off; with sorting
        // on, a double click could open another campaign than the one under the pointer.
        if (row < 0 || row >= m_model->campaigns().size() || !navigator())
            return;
        if (navigator()->canOpen(Destination::OpenCampaign))
            navigator()->open(Destination::OpenCampaign, m_model->campaigns().at(row).entry);
    });

    m_separator = new QWidget(m_centralPanel);
    m_separator->setObjectName(QStringLiteral("centralPanelSeparator"));
    m_separator->setAutoFillBackground(true);
    QPalette separator = m_separator->palette();
    separator.setColor(QPalette::Window, QColor(210, 210, 210));
    m_separator->setPalette(separator);

    m_chartBox = new QWidget(m_centralPanel);
    m_chartBox->setObjectName(QStringLiteral("graphHostingView"));
    m_chartBox->setAutoFillBackground(true);
    QPalette chartPalette = m_chartBox->palette();
    chartPalette.setColor(QPalette::Window, Qt::white);
    m_chartBox->setPalette(chartPalette);
    auto* chartLayout = new QVBoxLayout(m_chartBox);
    chartLayout->setContentsMargins(10, 8, 10, 4);
    chartLayout->setSpacing(2);
    auto* chartHeader = new QHBoxLayout;
    m_chartTitle = label(QString(), 14, true, QColor(70, 70, 70), m_chartBox);
    m_chartTitle->setObjectName(QStringLiteral("titleScatterPlot"));
    chartHeader->addWidget(m_chartTitle);
    m_chartProgress = new QProgressBar(m_chartBox);
    m_chartProgress->setObjectName(QStringLiteral("spinnerScatterPlot"));
    // A minimum and maximum of 0 turn the bar into a busy indicator, since the length of a load is
    // not known.
    m_chartProgress->setRange(0, 0);
    m_chartProgress->setFixedSize(60, 6);
    m_chartProgress->setTextVisible(false);
    m_chartProgress->hide();
    chartHeader->addWidget(m_chartProgress);
    chartHeader->addStretch(1);
    m_showResults2 = flatButton(QStringLiteral("showResultsButton2"),
                                Strings::text(QStringLiteral("UcHome_ShowReports")), GreyButton, m_chartBox);
    connect(m_showResults2, &QPushButton::clicked, this, [this] { openSection(Navigator::Reports); });
    chartHeader->addWidget(m_showResults2);
    m_seriesButton = flatButton(QStringLiteral("scatterPlotDataScrollButton"),
                                Strings::text(QStringLiteral("UcHome_ChartData")) + QStringLiteral("  \u25BE"),
                                QStringLiteral("QPushButton { background: white; color: #464646; border: 1px solid "
                                               "#cfcfcf; border-radius: 3px; font: 12px Arial; padding: 4px 10px; }"),
                                m_chartBox);
    // Opens without blocking: the series change while the menu stays open.
    m_seriesMenu = new QMenu(m_seriesButton);
    m_seriesMenu->setObjectName(QStringLiteral("scatterPlotDataMenu"));
    for (int series = 0; series < HomeChartData::SeriesCount; ++series) {
        QAction* action = m_seriesMenu->addAction(Strings::text(HomeChartView::nameKeyOf(series)));
        action->setCheckable(true);
        // Set before the connection below, so building the menu triggers no handler. The chart
        // gets the matching start by hand further down, with series 2 and 3 hidden; the two must
        // be changed together.
        action->setChecked(series < 2);
        action->setData(series);
        // The menu records what is shown, while the chart is told what to hide, hence the
        // difference of sets: with 0 and 2 checked, the chart receives {1, 3}.
        connect(action, &QAction::toggled, this, [this] {
            if (m_chart)
                m_chart->setHiddenSeries(QSet<int>{0, 1, 2, 3} - selectedSeries());
        });
    }
    MenuCloseRule::follow(m_seriesMenu, m_seriesButton);
    connect(m_seriesButton, &QPushButton::clicked, this,
            [this] { m_seriesMenu->popup(m_seriesButton->mapToGlobal(QPoint(0, m_seriesButton->height()))); });
    chartHeader->addWidget(m_seriesButton);
    chartLayout->addLayout(chartHeader);
    m_chart = new HomeChartView(m_chartBox);
    m_chart->setObjectName(QStringLiteral("scatterPlotView"));
    m_chart->setHiddenSeries({2, 3});
    chartLayout->addWidget(m_chart, 1);

    m_emptyState = new QWidget(m_centralPanel);
    m_emptyState->setObjectName(QStringLiteral("homeEmptyState"));
    auto* emptyLayout = new QVBoxLayout(m_emptyState);
    auto* emptyTitle =
        label(Strings::text(QStringLiteral("UcHome_NoCampaignTitle")), 20, true, QColor(90, 90, 90), m_emptyState);
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto* emptyText =
        label(Strings::text(QStringLiteral("UcHome_NoCampaignText")), 13, false, QColor(130, 130, 130), m_emptyState);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyText);
    m_emptyState->setFixedSize(420, 110);
    m_emptyState->hide();
    return m_centralPanel;
}

// The order counts: refreshData() comes first because reloadCampaigns() emits its signal at once,
// and refreshCampaigns() skips its work without a table. didResize() then lays out with the new
// number of campaigns, and the chart comes last as its load ends later, in the background.
void HomeViewController::viewDidAppear()
{
    Screen::viewDidAppear();
    refreshData();
    m_model->reloadCampaigns();
    didResize();
    m_model->refreshChart();
}

void HomeViewController::refreshData()
{
    // Called for its effect alone, ahead of the two refreshes that fill widgets made in
    // loadView().
    view();
    refreshOffer();
    refreshNavigation();
}

// Reads the offer once and derives label, texts and visibility from that one copy, so they agree
// with each other. A widget that is not there yet is passed over.
void HomeViewController::refreshOffer()
{
    if (m_accountLabel)
        m_accountLabel->setText(accountText());
    const HomeOffer offer = m_model->offer();
    if (m_credits)
        m_credits->setText(offer.credits);
    if (m_creditsEnd) {
        m_creditsEnd->setText(offer.creditsEnd);
        // An empty end text takes the label out of the layout as well, so no blank line is left
        // under the credits.
        m_creditsEnd->setVisible(!offer.creditsEnd.isEmpty());
    }
    if (m_buyCredits) {
        m_buyCredits->setText(Strings::text(offer.renews ? QStringLiteral("UcHome_RenewCredits")
                                                         : QStringLiteral("UcHome_PurchaseCredits")));
        // Renewing happens in the settings, buying in the shop: hidden until they exist.
        const Destination destination = offer.renews ? Destination::GeneralSettings : Destination::BuyCredits;
        m_buyCredits->setVisible(navigator() && navigator()->canOpen(destination));
    }
}

// Asks the model again at the click, so the target follows the licence as it is now and not as it
// was when the label was set. The choice of destination must match the one in refreshOffer(),
// which tests that same destination before it shows the button.
void HomeViewController::renewLicence()
{
    if (!navigator())
        return;
    navigator()->open(m_model->offer().renews ? Destination::GeneralSettings : Destination::BuyCredits);
}

// Shows what the navigator can reach, and nothing when there is no navigator. Hidden tiles leave
// the layout and the others share the width: if just Lists and Reports exist, tiles 0 and 3 take
// half each. With no tile left the whole row goes, and its height falls to the central panel.
void HomeViewController::refreshNavigation()
{
    Navigator* nav = navigator();
    if (m_createCampaign)
        m_createCampaign->setVisible(nav && nav->canOpen(Destination::NewCampaign));
    bool anyShortcut = false;
    for (OverallBigButt* shortcut : m_shortcuts) {
        const bool shown = nav && nav->hasSection(sectionOfShortcut(shortcut->index()));
        shortcut->parentWidget()->setVisible(shown);
        anyShortcut = anyShortcut || shown;
    }
    if (m_shortcutsArea)
        m_shortcutsArea->setVisible(anyShortcut);
    updateShowResultsButtons();
}

QString HomeViewController::accountText() const
{
    return m_model->accountName();
}

// Does nothing for a section the navigator lacks, so the callers need no test of their own.
void HomeViewController::openSection(int section)
{
    if (navigator() && navigator()->hasSection(section))
        navigator()->openSection(section);
}

// Writes the model's list into the table row by row, then settles which widgets are visible and
// where they lie. Dates are shown in the user's zone, or in UTC without a clock.
void HomeViewController::refreshCampaigns()
{
    if (!m_table)
        return;
    const QList<HomeCampaignRow>& rows = m_model->campaigns();
    const QTimeZone zone =
        m_model->context() && m_model->context()->clock ? m_model->context()->clock->userTimeZone() : QTimeZone::utc();
    // Painting is held back until the rows are complete, so the table is not drawn half filled.
    m_table->setUpdatesEnabled(false);
    // Surplus rows are dropped with their items, while new rows start without any. That is why the
    // helper below makes an item where it finds none and otherwise changes the text of the one in
    // place.
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const HomeCampaignRow& campaign = rows.at(row);
        const auto set = [this, row](int column, const QString& text) {
            QTableWidgetItem* item = m_table->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(row, column, item);
            }
            item->setText(text);
        };
        set(0, campaign.name);
        set(1, CampaignCells::stateText(campaign.state));
        set(2, campaign.modified.isValid() ? Functions::shortDateText(campaign.modified, zone) : QString());
    }
    m_table->setUpdatesEnabled(true);
    // The empty state is settled before the geometry: while m_empty is set, didChangeResponsive()
    // returns early, so a switch of layout found during the resize would not reach the widgets.
    didChangeEmpty(!m_model->hasCampaigns());
    resizeCentralPanelContent();
}

void HomeViewController::refreshNews()
{
    if (!m_newsRows)
        return;
    // Everything but the closing stretch goes.
    while (m_newsRows->count() > 1) {
        // takeAt() hands the item over to the caller, and a layout item does not own its widget,
        // so each is deleted on its own.
        QLayoutItem* item = m_newsRows->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QList<NewsItem>& items = m_model->news();
    for (int row = 0; row < items.size(); ++row) {
        auto* cell = new NewsCellView(m_newsRows->parentWidget());
        cell->setObjectName(QStringLiteral("NewsCellView"));
        cell->resize(m_newsRows->parentWidget()->width(), 42);
        cell->setWithText(items.at(row).title, items.at(row).link, row % 2 == 0);
        // Row n goes to position n, which keeps the feed's order and leaves the stretch behind the
        // last row.
        m_newsRows->insertWidget(row, cell);
    }
}

// The closing stretch has no widget and is skipped here. Before the view is built the loop ends at
// once and the list is empty.
QList<QWidget*> HomeViewController::newsRows() const
{
    QList<QWidget*> rows;
    for (int i = 0; m_newsRows && i < m_newsRows->count(); ++i) {
        if (QWidget* widget = m_newsRows->itemAt(i)->widget())
            rows.append(widget);
    }
    return rows;
}

// Puts the model's chart on screen according to its mode. The two modes with campaigns set the
// title and show the chart; Hidden takes away the chart view but not its box, so the title and the
// menu button stay. After a load that answered Keep, the model still holds the earlier chart,
// which is then applied once more.
void HomeViewController::refreshChart()
{
    if (!m_chart)
        return;
    const HomeChartData& data = m_model->chart();
    switch (data.mode) {
    case HomeChartData::Mode::Empty:
        m_chart->setData(data);
        break;
    case HomeChartData::Mode::OneCampaign:
    case HomeChartData::Mode::SideBySide:
        m_chartTitle->setText(data.title);
        m_chart->setData(data);
        m_chart->setVisible(true);
        break;
    case HomeChartData::Mode::Hidden:
        m_chart->setVisible(false);
        break;
    case HomeChartData::Mode::Keep:
        break;
    }
    // The series picked in the menu outlast every refresh.
    m_chart->setHiddenSeries(QSet<int>{0, 1, 2, 3} - selectedSeries());
}

// The check marks of the menu are the one record of the choice; nothing else stores it. Each
// action carries its series number as data, so the answer does not depend on the order of the
// entries.
QSet<int> HomeViewController::selectedSeries() const
{
    QSet<int> selected;
    if (!m_seriesMenu)
        return selected;
    for (QAction* action : m_seriesMenu->actions()) {
        if (action->isChecked())
            selected.insert(action->data().toInt());
    }
    return selected;
}

// Goes through the menu rather than the chart: setChecked() emits toggled when the state changes,
// and that handler updates the chart. A series already in the wanted state causes no update, and a
// number without an entry changes nothing.
void HomeViewController::setSeriesSelected(int series, bool selected)
{
    if (!m_seriesMenu)
        return;
    for (QAction* action : m_seriesMenu->actions()) {
        if (action->data().toInt() == series)
            action->setChecked(selected);
    }
}

// Brings the parts that depend on the size of the whole view up to date. viewDidAppear() calls it
// too, so the layout is right even if no resize event comes.
void HomeViewController::didResize()
{
    if (!m_homeView)
        return;
    if (m_emptyState && m_centralPanel)
        m_emptyState->move((m_centralPanel->width() - m_emptyState->width()) / 2,
                           (m_centralPanel->height() - m_emptyState->height()) / 2);
    // Goes by the height of the whole view and not of the panel, whose own size changes with what
    // is hidden in it.
    if (m_newsPanel)
        m_newsPanel->setVisible(!HomeLayout::hidesNews(m_homeView->height()));
    for (HomeImageView* image : m_images)
        image->updateGeometry();
    for (OverallBigButt* shortcut : m_shortcuts) {
        // The pictures follow the window: each tile lays its own out again.
        QWidget* tile = shortcut->parentWidget();
        // A tile whose size has not changed gets no resize event from Qt, though its picture may
        // now ask for another size. Sending one with equal old and new sizes makes the tile's
        // ResizeWatcher place button and picture again. Delivery is immediate, so the event can
        // live on the stack.
        QResizeEvent event(tile->size(), tile->size());
        QCoreApplication::sendEvent(tile, &event);
        shortcut->update();
    }
    resizeCentralPanelContent();
}

// Shares the panel between table and chart, given its height and the number of campaigns. It runs
// on each resize of the panel and after each reload of the list, since either can change the
// share.
void HomeViewController::resizeCentralPanelContent()
{
    if (!m_centralPanel)
        return;
    const int height = m_centralPanel->height();
    const int width = m_centralPanel->width();
    const HomeLayout::CentralShare share = HomeLayout::centralShare(height, int(m_model->campaigns().size()));
    // Visibility is touched on a change of layout only, not on every resize step. The new value is
    // stored even while the list is empty; didChangeEmpty() applies it once there are campaigns.
    if (share.responsive != m_needResponsive) {
        m_needResponsive = share.responsive;
        didChangeResponsive(m_needResponsive);
    }
    if (m_needResponsive) {
        // Table and chart start at the same corner and overlap, which works because one of them is
        // hidden in this layout. Here share.table is what is taken off the height: with 300 and a
        // share of 20, the table is 280 high and the chart box 300.
        m_table->setGeometry(0, 0, width, std::max(0, int(height - share.table)));
        m_chartBox->setGeometry(0, 0, width, height);
    } else {
        // In this layout share.graph is the height of the table, and so the place where the chart
        // begins. With a panel of 600 and a value of 250, the table covers 0 to 249, the separator
        // lies at 250, and the chart box starts at 251 with a height of 349. The lower bound of 0
        // keeps a very low panel from giving a negative height.
        const int tableHeight = int(share.graph);
        m_table->setGeometry(0, 0, width, tableHeight);
        m_separator->setGeometry(0, tableHeight, width, 1);
        m_chartBox->setGeometry(0, tableHeight + 1, width, std::max(0, height - tableHeight - 1));
    }
    m_emptyState->move((width - m_emptyState->width()) / 2, (height - m_emptyState->height()) / 2);
}

// Turns the stored layout and display mode into visible widgets. With an empty list it must do
// nothing, or it would bring the table or the chart back over the empty state.
void HomeViewController::didChangeResponsive(bool responsive)
{
    if (m_empty)
        return;
    if (responsive) {
        m_table->setVisible(m_displayMode == ListMode);
        m_chartBox->setVisible(m_displayMode == StatisticsMode);
        m_separator->hide();
        m_listButt->show();
        m_statButt->show();
    } else {
        m_table->show();
        m_chartBox->show();
        m_separator->show();
        m_listButt->hide();
        m_statButt->hide();
    }
    // Must follow the show and hide calls above, because it reads from the switch which layout is
    // in force.
    updateShowResultsButtons();
}

void HomeViewController::switchDisplayMode(QAbstractButton* sender)
{
    if (sender == m_listButt)
        m_displayMode = ListMode;
    else if (sender == m_statButt)
        m_displayMode = StatisticsMode;
    // Both halves are set from the mode, not left as the click put them: a second click on the
    // chosen half would otherwise uncheck it and leave neither chosen.
    m_listButt->setChecked(m_displayMode == ListMode);
    m_statButt->setChecked(m_displayMode == StatisticsMode);
    // With both parts on screen, or none, the mode is just remembered; didChangeResponsive() uses
    // it the next time the switch appears.
    if (m_needResponsive && !m_empty) {
        m_table->setVisible(m_displayMode == ListMode);
        m_chartBox->setVisible(m_displayMode == StatisticsMode);
    }
    updateShowResultsButtons();
}

void HomeViewController::didChangeEmpty(bool empty)
{
    // Stored before anything else, since didChangeResponsive() below reads it to decide whether to
    // act.
    m_empty = empty;
    m_emptyState->setVisible(empty);
    m_table->setVisible(!empty);
    m_chartBox->setVisible(!empty);
    m_separator->setVisible(!empty);
    // The switch goes in both cases; if there are campaigns, the last call shows it again where
    // the layout needs it. That call also corrects the table and the chart box, which were both
    // shown just above.
    m_listButt->hide();
    m_statButt->hide();
    updateShowResultsButtons();
    if (!empty)
        didChangeResponsive(m_needResponsive);
}

// Chooses among three buttons that lead to the campaigns and the reports, two in the header and
// one inside the chart box. Each appears only if the navigator has its section.
void HomeViewController::updateShowResultsButtons()
{
    if (!m_statButt)
        return;
    const bool reports = navigator() && navigator()->hasSection(Navigator::Reports);
    const bool campaigns = navigator() && navigator()->hasSection(Navigator::Campaigns);
    // isHidden() tells what the last show() or hide() asked for. isVisible() would also be false
    // while a parent is not on screen, and would then pick the wrong branch.
    if (m_statButt->isHidden()) {
        m_goToCamp->setVisible(campaigns);
        m_showResults->setVisible(reports);
        m_showResults2->hide();
    } else {
        // With the switch in use, one link fits the part on show: the list offers the campaigns,
        // the statistics offer the reports through the button in the chart box. Without a Reports
        // section, the statistics side therefore has no link.
        m_goToCamp->setVisible(campaigns && !m_statButt->isChecked());
        m_showResults->hide();
        m_showResults2->setVisible(reports && m_statButt->isChecked());
    }
}
