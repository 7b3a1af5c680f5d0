/*
 * Shows an account's campaigns and its send history as two tables, with a search field, a date
 * range and empty-state messages around them. The screen model holds the current table, the
 * search, the range and the rows; the buttons, the field and the date picker change it, and its
 * rowsChanged signal brings the result back to the tables. Clicks in cells arrive as row numbers,
 * are looked up in the model's rows, and lead to another screen through the navigator or to a
 * popin. loadView must build the top bar and both tables before it sets up the date picker, whose
 * first report already reloads the rows.
 */
#include "CampViewController.h"

#include "CampaignCells.h"
#include "CampaignChoiceViewController.h"
#include "CampaignDuplicatePopinController.h"
#include "CampaignsScreenModel.h"
#include "CampaignsTableModels.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/kit/HelpView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/shell/popins/SupportPopinController.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using CampaignCells::Action;
using Destination = Navigator::Destination;

const QString ToggleStyle = QStringLiteral(
    "QPushButton { background: white; color: #555; border: 1px solid #cfcfcf; font: 12px Arial; padding: 6px 14px; }"
    "QPushButton:checked { background: #474747; color: white; border-color: #474747; }");
const QString OrangeStyle = QStringLiteral(
    "QPushButton { background: #f07800; color: white; border: none; border-radius: 3px; font: 14px Arial; "
    "padding: 7px 14px; } QPushButton:hover { background: #e06c00; }");
const QString LinkStyle =
    QStringLiteral("QPushButton { background: transparent; color: #f07800; border: none; font: bold 13px Arial; "
                   "text-decoration: underline; }");

// Keeps the empty-state views centred over the tables' area.
class CentringFilter : public QObject
{
public:
    // Both uses pass the watched widget as the parent, so Qt deletes the filter together with the
    // widget it watches and no pointer to it has to be kept.
    CentringFilter(QObject* parent, std::function<void()> layout)
        : QObject(parent)
        , m_layout(std::move(layout))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends the resize event once the widget has its new geometry, so the callback can read
        // the new width and height from the widget itself.
        if (event->type() == QEvent::Resize)
            m_layout();
        // Returning true would end the event here and keep it from the widget's own handling.
        return false;
    }

private:
    std::function<void()> m_layout;
};

// The no-campaign and not-found views: a text and a button that makes a campaign.
QWidget* emptyStateView(QWidget* parent, const QString& name, const QString& textKey, std::function<void()> add)
{
    auto* view = new QWidget(parent);
    view->setObjectName(name);
    auto* layout = new QVBoxLayout(view);
    auto* text = new QLabel(Strings::text(textKey), view);
    // This derived name is also a lookup key: `notFoundCampaignView` gives
    // `notFoundCampaignViewText`, which applyEmptyStates searches for when it changes the words.
    // Changing the suffix here means changing it there.
    text->setObjectName(name + QStringLiteral("Text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPixelSize(18);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, QColor(150, 150, 150));
    text->setPalette(palette);
    auto* button = new QPushButton(Strings::text(QStringLiteral("UcCampManage_AddCampaign")), view);
    button->setObjectName(name + QStringLiteral("Add"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(LinkStyle);
    QObject::connect(button, &QPushButton::clicked, view, std::move(add));
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    // The view joins no layout, so its size has to be set here: layoutEmptyStates centres it from
    // this width and height. It stays hidden until applyEmptyStates decides which view fits the
    // rows.
    view->resize(420, 120);
    view->hide();
    return view;
}

} // namespace

// `context` is moved from in the initialiser list, so the screen model is built from m_context.
// Members are initialised in declaration order, which means m_context has to stay declared before
// m_model.
CampViewController::CampViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                       QObject* parent)
    : Screen(navigator, parent)
    , m_context(std::move(context))
    , m_model(new CampaignsScreenModel(m_context, this))
{
    // The connection is made before a view exists, which is why rowsChanged and applyEmptyStates
    // test whether the tables have been built.
    connect(m_model, &CampaignsScreenModel::rowsChanged, this, &CampViewController::rowsChanged);
}

CampViewController::~CampViewController() = default;

QString CampViewController::title() const
{
    return Strings::text(QStringLiteral("UcCampManage_Title"));
}

int CampViewController::breadcrumbSectionKey() const
{
    return Navigator::Campaigns;
}

void CampViewController::viewDidAppear()
{
    Screen::viewDidAppear();
    // Reloading when the screen appears brings in changes made while another screen was in front.
    refreshTable();
}

// Both table models get this as their action filter. Actions that lead to another screen need a
// navigator able to open it; the rest, such as Rename or Delete, are handled by popins started
// here and are let through. The methods that navigate check the destination again when clicked.
bool CampViewController::canDo(Action action) const
{
    Navigator* nav = navigator();
    switch (action) {
    case Action::Stats:
        return nav && nav->canOpen(Destination::CampaignReport);
    case Action::Split:
        return nav && nav->canOpen(Destination::SplitDecision);
    case Action::Edit:
    case Action::Complete:
        return nav && nav->canOpen(Destination::OpenCampaign);
    default:
        return true;
    }
}

QWidget* CampViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CampViewController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(238, 238, 238));
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 14, 20, 30);
    layout->setSpacing(10);
    buildTopBar(view);
    // buildTopBar returns nothing, so the bar is reached through its first button's parent. The
    // button must therefore remain a direct child of the bar, and this line must follow the call.
    layout->addWidget(m_campaignsButt->parentWidget());

    m_container = new QWidget(view);
    m_container->setObjectName(QStringLiteral("campaignTableContainerView"));
    auto* stack = new QVBoxLayout(m_container);
    stack->setContentsMargins(0, 0, 0, 0);
    const auto filter = [this](Action action) { return canDo(action); };
    m_campaignsModel = new CampaignsTableModel(m_model, CampaignsTableModel::Kind::Campaigns, this);
    m_campaignsModel->setActionFilter(filter);
    m_historyModel = new CampaignsTableModel(m_model, CampaignsTableModel::Kind::History, this);
    m_historyModel->setActionFilter(filter);
    m_campScroll = makeTable(m_container, m_campaignsModel);
    m_campScroll->setObjectName(QStringLiteral("campaignsTable"));
    m_histoScroll = makeTable(m_container, m_historyModel);
    m_histoScroll->setObjectName(QStringLiteral("sendHistoryTable"));
    m_histoScroll->hide();
    stack->addWidget(m_campScroll);
    stack->addWidget(m_histoScroll);
    layout->addWidget(m_container, 1);

    const auto add = [this] {
        // Always a new empty campaign, whatever the index holds.
        if (navigator() && m_context)
            CampaignChoiceViewController(*navigator(), CampaignEntries::asIndex(m_context->campaignIndexer)).newCamp();
    };
    // Neither empty view is added to the stack layout. They float over the tables as siblings, and
    // layoutEmptyStates places them, both after a change of rows and when the container is
    // resized.
    m_noCampaignView =
        emptyStateView(m_container, QStringLiteral("noCampaignView"), QStringLiteral("UcHome_NoCampaign"), add);
    m_notFoundView = emptyStateView(m_container, QStringLiteral("notFoundCampaignView"),
                                    QStringLiteral("UcHome_NoCampInFilter"), add);
    m_container->installEventFilter(new CentringFilter(m_container, [this] { layoutEmptyStates(); }));

    // The help icon at the right end of the state column's header.
    QHeaderView* header = m_campScroll->horizontalHeader();
    m_stateHelp = new HelpButtonView(header);
    m_stateHelp->setObjectName(QStringLiteral("campaignsStateHelp"));
    m_stateHelp->setToolTip(Strings::text(QStringLiteral("UcCampManage_SessionStateHeaderHelpTitle")));
    m_stateHelp->setFixedSize(16, 16);
    m_stateHelp->setDelegate(this);
    // The icon is a plain child of the header, outside any layout, so it has to be moved whenever
    // the column's right edge may have shifted. Since the name column stretches, merely widening
    // the window pushes the state column to the right.
    connect(header, &QHeaderView::sectionResized, this, &CampViewController::placeStateHelp);
    connect(header, &QHeaderView::geometriesChanged, this, &CampViewController::placeStateHelp);
    header->installEventFilter(new CentringFilter(header, [this] { placeStateHelp(); }));
    m_helpView = new HelpView(view);
    m_helpView->hide();

    // This comes after the tables and their models exist, because the picker reports its range
    // during the call and the reload that follows can reach rowsChanged.
    configureDatePicker();
    rowsChanged();
    applyEmptyStates();
    return view;
}

HelpView* CampViewController::helpView() const
{
    return m_helpView;
}

void CampViewController::placeStateHelp()
{
    if (!m_stateHelp || !m_campScroll)
        return;
    QHeaderView* header = m_campScroll->horizontalHeader();
    // The column id serves directly as the header's section number, which works as long as the
    // campaigns model lists its columns in the order of that enumeration, starting at 0.
    const int column = int(CampaignsListing::StateColumn);
    // Positions are in the header's own coordinates. With a section starting at 700 and 130 wide,
    // `right` is 830, so the 16-pixel icon goes to x = 830 - 16 - 6 = 808; in a header 28 high, y
    // is (28 - 16) / 2 = 6.
    const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
    m_stateHelp->move(right - m_stateHelp->width() - 6, (header->height() - m_stateHelp->height()) / 2);
    m_stateHelp->setVisible(!header->isSectionHidden(column));
}

void CampViewController::actionHelpFormat(HelpButtonView* sender)
{
    if (!m_helpView || !sender || !m_campScroll)
        return;
    // An open bubble is closed and the method then carries on, so clicking the icon a second time
    // builds the bubble anew instead of toggling it off.
    if (m_helpView->bubble())
        m_helpView->closeHelpView();
    // The bubble is built in the window rather than in the table, so both the icon's and the
    // table's positions are mapped into the window's coordinates before they are combined.
    QWidget* host = view()->window();
    // Level with the icon, well inside the table.
    const QPoint table = m_campScroll->mapTo(host, QPoint(0, 0));
    // x comes from the icon and y lies 100 pixels above the table's lower edge: a table at y = 120
    // with a height of 600 gives 120 + 600 - 100 = 620.
    const QPointF point(sender->mapTo(host, QPoint(0, 0)).x(), table.y() + m_campScroll->height() - 100);
    const auto text = [](const char* key) { return Strings::text(QString::fromLatin1(key)); };
    m_helpView->buildHelpView(text("UcCampManage_SessionStateHeaderHelpMessage"),
                              text("UcCampManage_SessionStateHeaderHelpTitle"),
                              text("UcCampManage_SessionStateHeaderHelpLinkText"),
                              text("UcCampManage_SessionStateHeaderHelpLinkURL"), false, point, false, host);
}

void CampViewController::buildTopBar(QWidget* view)
{
    auto* bar = new QWidget(view);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* campaigns = new QPushButton(Strings::text(QStringLiteral("UcCampManage_Campaigns")), bar);
    campaigns->setObjectName(QStringLiteral("campaignsButt"));
    auto* history = new QPushButton(Strings::text(QStringLiteral("UcCampManage_History")), bar);
    history->setObjectName(QStringLiteral("histoButt"));
    for (QPushButton* toggle : {campaigns, history}) {
        toggle->setCheckable(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setStyleSheet(ToggleStyle);
        row->addWidget(toggle);
    }
    campaigns->setChecked(true);
    // `clicked` is used because setChecked does not emit it, so switchToCampaigns can set both
    // buttons without calling itself again. The two are not an exclusive group: clicking the
    // checked one first unchecks it, and switchToCampaigns then checks it again.
    connect(campaigns, &QPushButton::clicked, this, [this] { switchToCampaigns(true); });
    connect(history, &QPushButton::clicked, this, [this] { switchToCampaigns(false); });
    m_campaignsButt = campaigns;
    m_histoButt = history;
    row->addStretch(1);

    m_searchField = new QLineEdit(bar);
    m_searchField->setObjectName(QStringLiteral("campaignsSearch"));
    m_searchField->setPlaceholderText(Strings::text(QStringLiteral("UcCampManage_Search")));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(220);
    m_searchField->setMinimumHeight(30);
    // textChanged fires for typing, pasting and the clear button alike, so the rows follow the
    // field without a press of Enter.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) { m_model->setSearch(text); });
    row->addWidget(m_searchField);
    row->addSpacing(8);

    // The button sizes itself to its title and keeps its right edge: it lives in a
    // holder of its own, out of the row's layout.
    auto* holder = new QWidget(bar);
    holder->setFixedSize(250, 30);
    m_datePicker = new DatePickerButton(m_context ? m_context->clock : nullptr, holder);
    m_datePicker->setObjectName(QStringLiteral("campaignsDatePicker"));
    m_datePicker->setGeometry(0, 0, holder->width(), holder->height());
    row->addWidget(holder);
    row->addSpacing(8);

    auto* create = new QPushButton(Strings::text(QStringLiteral("UcCampManage_CreateCampaign")), bar);
    create->setObjectName(QStringLiteral("createCampaignButton"));
    create->setCursor(Qt::PointingHandCursor);
    create->setStyleSheet(OrangeStyle);
    // Visibility is settled once, when the bar is built; newCamp asks the navigator again at the
    // click.
    create->setVisible(navigator() && navigator()->canOpen(Destination::NewCampaign));
    connect(create, &QPushButton::clicked, this, [this] { newCamp(); });
    m_createButton = create;
    row->addWidget(create);
}

QTableView* CampViewController::makeTable(QWidget* parent, CampaignsTableModel* model)
{
    // Builds either table. The model's kind decides the column widths, which column stretches, the
    // first sort mark and which of the delegate's signals are connected.
    auto* table = new QTableView(parent);
    table->setModel(model);
    // setItemDelegate does not take ownership, so the delegate is freed through its parent, the
    // table.
    auto* delegate = new CampaignCellDelegate(table);
    table->setItemDelegate(delegate);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    // Without tracking, Qt delivers mouse moves to the table only while a button is held down.
    table->setMouseTracking(true);
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(45);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = table->horizontalHeader();
    header->setFixedHeight(28);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(40);
    // The name takes the width left over; the other columns keep theirs, wide enough for
    // a whole date and time in the interface's form and for the most actions a row offers.
    const bool campaigns = model->kind() == CampaignsTableModel::Kind::Campaigns;
    // Dates are measured in a 12-pixel font, not in the table's own size, so this figure has to
    // agree with the size the cells are drawn in for the date columns to fit.
    QFont cellFont = table->font();
    cellFont.setPixelSize(12);
    // Turns the date pattern into a sample of digits: a pattern such as `dd/MM/yyyy HH:mm` becomes
    // `88/88/8888 88:88`. The separators stay, since they take up room too.
    const QString widestDate =
        Functions::dateTimePattern().replace(QRegularExpression(QStringLiteral("[A-Za-z]")), QStringLiteral("8"));
    // The sample gets 18 pixels of room, with 134 as the lower limit. A sample 100 wide gives 118,
    // so 134 is used; one 130 wide gives 148.
    const int date = std::max(134, QFontMetrics(cellFont).horizontalAdvance(widestDate) + 8 + 6 + 4);
    // The room is reserved from MostCampaignActions, so that constant has to grow when a campaign
    // row can offer more actions at once.
    const int actions = 16 + CampaignCells::MostCampaignActions * CampaignCellDelegate::GlyphStep;
    // A width's place in the list is its section number, and the loop below runs over the list, so
    // it needs one entry for each column of the model: eight for campaigns, seven for history. The
    // 0 is a placeholder for the stretched column and must sit at the index given by `stretched`.
    const QList<int> widths =
        campaigns ? QList<int>{0, 130, 80, date, date, date, 96, actions} : QList<int>{date, 60, 70, 0, 90, 160, 90};
    const int stretched = campaigns ? 0 : 3;
    // Nor narrower than its title beside the sort arrow, in the interface's language.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const QFontMetrics titleMetrics(header->font());
    for (int column = 0; column < widths.size(); ++column) {
        if (column == stretched) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            // Three margins and the arrow are added to the title. With a title 60 wide, margins of
            // 4 and an arrow of 12, the result is 60 + 12 + 12 = 84, which wins over a listed
            // width of 80.
            const int titleWidth = titleMetrics.horizontalAdvance(title) + 3 * margin + arrow;
            // Interactive lets the user drag the column's edge, down to the minimum section size
            // of 40 set above.
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(column, std::max(widths.at(column), titleWidth));
        }
    }
    // The mark is set before the signal is connected, so it does not itself ask the model for a
    // sort. For the history table, section -1 leaves the header without a mark.
    header->setSortIndicator(campaigns ? int(CampaignsListing::CreationColumn) : -1, Qt::DescendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this, model](int section, Qt::SortOrder order) {
        const int column = model->columnId(section);
        const bool campaignsTable = model->kind() == CampaignsTableModel::Kind::Campaigns;
        // sortBy takes no table, so a change in the header of the table that is not current is
        // dropped; otherwise a column of one table could be applied while the other is current.
        if (campaignsTable != (m_model->table() == CampaignsScreenModel::Table::Campaigns))
            return;
        m_model->sortBy(column, order == Qt::AscendingOrder);
    });
    if (campaigns) {
        connect(delegate, &CampaignCellDelegate::actionClicked, this,
                [this](int row, int action) { campaignAction(row, Action(action)); });
        connect(delegate, &CampaignCellDelegate::cellClicked, this, &CampViewController::cellClicked);
        connect(delegate, &CampaignCellDelegate::supportAsked, this, &CampViewController::showSupport);
    } else {
        // Send rows react to their action glyphs alone: cell clicks and support requests are
        // connected for campaigns, not here.
        connect(delegate, &CampaignCellDelegate::actionClicked, this,
                [this](int row, int action) { sendAction(row, Action(action)); });
    }
    return table;
}

void CampViewController::configureDatePicker()
{
    if (!m_datePicker)
        return;
    // The first date depends on the model's current table, so switchToCampaigns calls this method
    // again after changing it. When there is no valid first date, the whole period begins now.
    const QDateTime first = m_model->firstDate();
    m_datePicker->setBeginingAllPeriodDate(first.isValid() ? first : QDateTime::currentDateTime());
    // The delegate has to be set before initPreselection below, because the range that call
    // computes comes back through selectedDates. The code and dates to restore are handed over
    // before it for the same reason.
    m_datePicker->setDelegate(this);
    m_datePicker->setAutoresizing(2);
    const CampaignsScreenModel::RangeChoice choice = m_model->rangeToRestore(QDateTime::currentDateTime());
    m_datePicker->setPreselection(choice.code);
    // Invalid dates are skipped, so the picker is not given an empty end when the restored choice
    // is a code without dates.
    if (choice.first.isValid())
        m_datePicker->setFirstDate(choice.first);
    if (choice.second.isValid())
        m_datePicker->setSecondDate(choice.second);
    // The button computes the range and reports it: stored, rows reloaded.
    m_datePicker->initPreselection();
}

void CampViewController::selectedDates(const QVariantMap& dates)
{
    // A key missing from the map raises no error: it yields an invalid date, or 0 for the range's
    // code.
    m_model->applyRange(dates.value(QStringLiteral("FirstDate")).toDateTime(),
                        dates.value(QStringLiteral("SecondDate")).toDateTime(),
                        dates.value(QStringLiteral("DateRangePredefinedEnum")).toInt());
}

void CampViewController::refreshTable()
{
    m_model->reload();
    applyEmptyStates();
}

bool CampViewController::showsCampaigns() const
{
    return m_model->table() == CampaignsScreenModel::Table::Campaigns;
}

void CampViewController::switchToCampaigns(bool campaigns)
{
    // The model changes first, because everything after it reads the current table from there: the
    // buttons are merely set to match, applyEmptyStates asks showsCampaigns, and
    // configureDatePicker asks for the first date.
    m_model->setTable(campaigns ? CampaignsScreenModel::Table::Campaigns : CampaignsScreenModel::Table::History);
    if (m_campaignsButt) {
        m_campaignsButt->setChecked(campaigns);
        m_histoButt->setChecked(!campaigns);
    }
    applyEmptyStates();
    // The whole period starts at the first campaign or the first send.
    configureDatePicker();
}

void CampViewController::applyEmptyStates()
{
    if (!m_campScroll)
        return;
    // Having no campaign at all outranks the other cases and hides both tables, history included.
    // With 12 campaigns and a search that matches none, the current table stays visible and the
    // not-found view lies over it.
    const bool noCampaign = !m_model->hasAnyCampaign();
    m_noCampaignView->setVisible(noCampaign);
    m_campScroll->setVisible(!noCampaign && showsCampaigns());
    m_histoScroll->setVisible(!noCampaign && !showsCampaigns());
    m_notFoundView->setVisible(!noCampaign && m_model->visibleTableIsEmpty());
    // The empty table's words: campaigns or sends, and a search only when one is typed.
    const bool searching = !m_model->search().trimmed().isEmpty();
    // Two questions pick one of four texts. In the history table with `abc` typed, the key is
    // `UcHome_NoSendInFilter`; with blanks alone in the field the search counts as empty, and it
    // is `UcHome_NoSendInPeriod`.
    const char* key = showsCampaigns() ? (searching ? "UcHome_NoCampInFilter" : "UcHome_NoCampInPeriod")
                                       : (searching ? "UcHome_NoSendInFilter" : "UcHome_NoSendInPeriod");
    if (auto* text = m_notFoundView->findChild<QLabel*>(QStringLiteral("notFoundCampaignViewText")))
        text->setText(Strings::text(QLatin1String(key)));
    layoutEmptyStates();
}

void CampViewController::layoutEmptyStates()
{
    if (!m_container)
        return;
    for (QWidget* empty : {m_noCampaignView.data(), m_notFoundView.data()}) {
        if (!empty)
            continue;
        // The view sits 30 pixels above the true centre. In a container of 1000 by 600, a view of
        // 420 by 120 goes to x = 500 - 210 = 290 and y = 300 - 60 - 30 = 210.
        empty->move(m_container->width() / 2 - empty->width() / 2,
                    m_container->height() / 2 - empty->height() / 2 - 30);
        empty->raise();
    }
}

void CampViewController::rowsChanged()
{
    // loadView creates both table models, so one test serves for the two. The hidden table is
    // refreshed as well, so that it does not keep row numbers from before the change.
    if (m_campaignsModel) {
        m_campaignsModel->refresh();
        m_historyModel->refresh();
    }
    applyEmptyStates();
}

void CampViewController::newCamp()
{
    // This is the top bar's way to a new campaign, through the navigator's destination. The link
    // in the empty views takes another, through CampaignChoiceViewController.
    if (navigator() && navigator()->canOpen(Destination::NewCampaign))
        navigator()->open(Destination::NewCampaign);
}

void CampViewController::cellClicked(int row, int column)
{
    // Cells beyond the count column do not react to plain clicks. The row is checked as well,
    // since it is a bare number and `at` requires a valid index.
    if (column > CampaignsListing::CountColumn || row < 0 || row >= m_model->campaigns().size())
        return;
    const CampaignRow& campaign = m_model->campaigns().at(row);
    // A campaign without a state counts as state 0 and opens for editing. With another state, the
    // click opens the report if a send has gone out, and does nothing otherwise.
    if (campaign.state.value_or(0) == 0)
        askEdition(row);
    else if (campaign.hasSentSend)
        askStats(campaign.uid);
}

void CampViewController::campaignAction(int row, Action action)
{
    // This check also covers the methods called below: askEdition, askRename, askDeletion,
    // askDuplication and askSplit pass the row straight to `at`, so a new caller must check the
    // range first.
    if (row < 0 || row >= m_model->campaigns().size())
        return;
    const CampaignRow& campaign = m_model->campaigns().at(row);
    switch (action) {
    case Action::Edit:
    case Action::Complete:
        askEdition(row);
        break;
    case Action::Stats:
        askStats(campaign.uid);
        break;
    case Action::Rename:
        askRename(row);
        break;
    case Action::Delete:
        askDeletion(row);
        break;
    case Action::Duplicate:
        askDuplication(row);
        break;
    case Action::Split:
        askSplit(row);
        break;
    case Action::Cancel:
        // A campaign's Cancel applies to its last send. If the model finds none, no question is
        // asked.
        if (const auto last = m_model->lastSendOf(campaign.uid))
            askSendCancel(last->uid, campaign.uid);
        break;
    }
}

void CampViewController::sendAction(int row, Action action)
{
    // Here the row counts in the list of sends, not campaigns. The report belongs to the campaign,
    // so Stats passes the send's campaign id; actions other than Cancel and Stats are ignored.
    if (row < 0 || row >= m_model->sends().size())
        return;
    const SendRow& send = m_model->sends().at(row);
    if (action == Action::Cancel)
        askSendCancel(send.uid, send.campaignId);
    else if (action == Action::Stats)
        askStats(send.campaignId);
}

void CampViewController::askEdition(int row)
{
    const CampaignRow& campaign = m_model->campaigns().at(row);
    // A campaign still being saved is not opened; the click is logged and dropped without a
    // message to the user.
    if (campaign.isSaving) {
        QV_LOG_DEBUG("CAMPAIGN IS ALREADY OPEN");
        return;
    }
    if (navigator() && navigator()->canOpen(Destination::OpenCampaign))
        navigator()->open(Destination::OpenCampaign, campaign.entry);
}

void CampViewController::askStats(const QString& campaignID)
{
    if (!navigator() || !navigator()->canOpen(Destination::CampaignReport))
        return;
    QV_LOG_INFO("[NAV] CAMPAIGN REPORT (CampaignID = %1)", campaignID);
    navigator()->open(Destination::CampaignReport, campaignID);
}

void CampViewController::askSplit(int row)
{
    if (navigator() && navigator()->canOpen(Destination::SplitDecision))
        navigator()->open(Destination::SplitDecision, m_model->campaigns().at(row).uid);
}

void CampViewController::showSupport(int row)
{
    // The delegate's signal is connected straight to this method, so it makes its own check of the
    // row.
    if (row < 0 || row >= m_model->campaigns().size() || !navigator())
        return;
    const CampaignRow& campaign = m_model->campaigns().at(row);
    SupportPopinController::Account account;
    account.campaignsFolder = m_context ? m_context->folders.campaigns : QString();
    // The rebuild callback is set only when the navigator can open that destination, and is
    // otherwise left as the account's default. It captures the navigator rather than this screen.
    if (Navigator* navigator = this->navigator(); navigator->canOpen(Destination::RebuildStatistics)) {
        account.rebuildStatistics = [navigator](const QString& campaignId) {
            navigator->open(Destination::RebuildStatistics, campaignId);
        };
    }
    auto popin = PopinContentController::create<SupportPopinController>(campaign.name.value_or(QString()), campaign.uid,
                                                                        std::move(account));
    navigator()->showPopin(popin);
}

void CampViewController::askRename(int row)
{
    const CampaignRow& campaign = m_model->campaigns().at(row);
    auto popin = PopinContentController::create<EditNamePopinController>(
        Strings::text(QStringLiteral("UcCampaignRename_Title")),
        Strings::text(QStringLiteral("UcCampaignRename_LblNameNewFiltering")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Yes")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Cancel")), campaign.name.value_or(QString()), 1,
        EditNamePopinController::Delegate(this), false);
    // The popin carries the campaign's uid, which choseYes reads back. A row number would not do,
    // since the rows can be reordered or filtered while the popin is open.
    popin->setObject(campaign.uid);
    popin->setForbiddenNames(m_model->campaignNames());
    popin->setProgress(true);
    // Without a navigator the popin is not shown, and it is released when its last shared pointer
    // goes.
    if (navigator())
        navigator()->showPopin(popin);
}

void CampViewController::choseYes(EditNamePopinController* popin)
{
    if (!popin)
        return;
    const QString name = popin->trimmedValue();
    const QString uid = popin->object().toString();
    // The popin checks for an empty name too; a blank one never reaches the campaign.
    if (name.isEmpty() || uid.isEmpty())
        return;
    // The callback holds this shared pointer, so the popin still exists when the result arrives,
    // even if nothing else keeps it by then.
    const std::shared_ptr<PopinContentController> shown = popin->shared_from_this();
    m_model->renameCampaign(uid, name, [this, shown](const QString& failure) {
        // The popin closes on success and on failure. An empty string means success; any other
        // text is shown in a new popin once this one has been closed.
        shown->close();
        if (!failure.isEmpty())
            showFailure(failure);
    });
}

void CampViewController::askDeletion(int row)
{
    const CampaignRow& campaign = m_model->campaigns().at(row);
    // The uid is copied because `campaign` refers to a row inside the model, and a reload may
    // replace the rows before the user answers.
    const QString uid = campaign.uid;
    // The popin can outlive this screen. The QPointer turns null when the screen is destroyed, so
    // the callbacks test it before they use the model or show a failure.
    const QPointer<CampViewController> self(this);
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcCampRemove_Title")),
        Strings::text(QStringLiteral("UcCampRemove_Message")).arg(campaign.name.value_or(QString())),
        Strings::text(QStringLiteral("UcCampRemove_BtnOk")), Strings::text(QStringLiteral("UcCampRemove_BtnCancel")), 0,
        ChoicePopinController::Delegate(), QVariant(uid), true, [self, uid](ChoicePopinController* shown) {
            if (!self)
                return;
            const std::shared_ptr<PopinContentController> kept = shown->shared_from_this();
            // The campaign's folder goes off the GUI thread.
            self->m_model->removeCampaign(uid, [self, kept](const QString& failure) {
                // Closing needs the popin alone, so it happens even if the screen has gone in the
                // meantime; reporting a failure needs the screen.
                kept->close();
                if (self && !failure.isEmpty())
                    self->showFailure(failure);
            });
        });
    if (navigator())
        navigator()->showPopin(popin);
}

void CampViewController::askDuplication(int row)
{
    const QPointer<CampViewController> self(this);
    auto popin = PopinContentController::create<CampaignDuplicatePopinController>(
        Strings::text(QStringLiteral("UcNewCampFromCamp_Breadcrumb")), m_model->campaigns().at(row).uid,
        [self](CampaignDuplicatePopinController* shown, bool all) {
            if (!self)
                return;
            const std::shared_ptr<PopinContentController> kept = shown->shared_from_this();
            // The uid comes back from the popin, so the row is not needed after the popin is
            // created. `all` is the user's choice and goes to the model unchanged.
            self->m_model->duplicateCampaign(shown->campaignID(), all, [self, kept](const QString& failure) {
                kept->close();
                if (self && !failure.isEmpty())
                    self->showFailure(failure);
            });
        });
    if (navigator())
        navigator()->showPopin(popin);
}

void CampViewController::askSendCancel(const QString& sendID, const QString& campaignID)
{
    // Both tables lead here, and the ids passed in may refer to strings inside the model's rows.
    // The callback captures copies, so a reload before the answer does not affect them.
    const QPointer<CampViewController> self(this);
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcCampManageActions_CancelRoutedSendTitle")),
        Strings::text(QStringLiteral("UcCampManageActions_CancelRoutedSendMessage")),
        Strings::text(QStringLiteral("UcCampManageActions_CancelRoutedSendYesButton")),
        Strings::text(QStringLiteral("UcCampManageActions_CancelRoutedSendNoButton")), 2,
        ChoicePopinController::Delegate(), QVariant(sendID), true,
        [self, sendID, campaignID](ChoicePopinController* shown) {
            if (!self)
                return;
            const std::shared_ptr<PopinContentController> kept = shown->shared_from_this();
            self->m_model->cancelSend(sendID, campaignID, [self, kept](const QString& failure) {
                kept->close();
                if (self && !failure.isEmpty())
                    self->showFailure(failure);
            });
        });
    if (navigator())
        navigator()->showPopin(popin);
}

void CampViewController::showFailure(const QString& failure)
{
    // `failure` is shown as it stands, whereas the title is looked up by key, so callers must pass
    // text ready for display and not a string key.
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcCampManage_ErrorTitle")), failure,
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false);
    if (navigator())
        navigator()->showPopin(popin);
}
