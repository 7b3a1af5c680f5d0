/*
 * Offers a list of date ranges in a menu laid over a window, and turns the chosen row into a first
 * and a last date. The menu and its list each hold their own dates: the menu copies its dates down
 * before the list works, the list computes new bounds in apply(), and the menu copies them back
 * and tells its delegate. Titles must be set before the menu opens, because they create the rows
 * and give the list its size. Closing without applying leaves the menu's own dates as they were.
 */
#include "ui/widgets/CalendarMenuView.h"

#include "core/Clock.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/PredefinedDateRanges.h"
#include "ui/widgets/WindowClickCatcher.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBorder(175, 175, 175);
constexpr int kBandHeight = 50;
constexpr int kApplyStyle = 2511;
constexpr int kCustomRowExtraWidth = 180;

// The menu's 1-point frame, drawn over the list that fills the menu's top.
class BorderOverlay : public QWidget
{
public:
    explicit BorderOverlay(QWidget* parent)
        : QWidget(parent)
    {
        // The overlay covers the whole menu; without this it would swallow the clicks meant for
        // the rows and the apply button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(kBorder);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

// --- CalendarMenuScrollView --------------------------------------------------------------------

CalendarMenuScrollView::CalendarMenuScrollView(std::shared_ptr<const DateManager> dates, QWidget* parent)
    : QScrollArea(parent)
    , DateRangeDates(std::move(dates))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    m_contentView = new QWidget;
    m_contentView->setAutoFillBackground(true);
    m_contentView->setPalette(QPalette(Qt::white));
    setWidget(m_contentView);
    // The content keeps its full height when the scroll area is made shorter, and that difference
    // is what can be scrolled.
    setWidgetResizable(false);
}

// The old rows are deleted at once, so pointers taken from buttons() become invalid, the selection
// is not carried over, and this must not run from inside a row's own event handler.
void CalendarMenuScrollView::setMenuTitles(const QMap<int, AttributedString>& titles,
                                           const std::optional<QList<int>>& orderedKeys)
{
    m_titles = titles;
    qDeleteAll(m_buttons);
    m_buttons.clear();

    qreal widest = 0;
    // Every title counts here, even one whose key is left out of the ordered keys. The custom
    // row's extra 180 holds its two 80-point date buttons and the 20-point dash: a 90-point custom
    // title beside a 120-point plain one gives 90 + 180 + 32 = 302.
    for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it)
        widest = std::max(widest, it.value().size().width() +
                                      (it.key() == PredefinedDateRanges::Custom ? kCustomRowExtraWidth : 0));
    m_maxWidth = int(widest + 32);
    m_listHeight = int(m_heightCell * m_titles.size() + 16);

    const QList<int> keys = orderedKeys ? *orderedKeys : m_titles.keys();
    QList<int> shown;
    // A key without a title is dropped, and a key listed twice gets two rows, of which
    // buttonWithKey() finds the first.
    for (int key : keys) {
        if (m_titles.contains(key))
            shown << key;
    }
    // The height follows the rows really shown: five rows give 34 * 5 + 16 = 186.
    m_listHeight = int(m_heightCell * shown.size() + 16);
    setGeometry(0, 0, m_maxWidth, m_listHeight);
    m_contentView->setGeometry(0, 0, m_maxWidth, m_listHeight);
    for (int n = 0; n < shown.size(); ++n) {
        const int key = shown[n];
        auto* row = new CalendarScrollMenuButton(QRectF(0, n * m_heightCell + 8, m_maxWidth, m_heightCell), m_dates,
                                                 m_contentView);
        row->setDelegate(this);
        row->setAttributedTitle(m_titles.value(key));
        row->setButtonKey(key);
        row->setTarget(this, "ActionButton");
        if (key == PredefinedDateRanges::Custom) {
            // The dates go in before personalizedButtons(), which writes them on the buttons it
            // creates.
            row->setFirstDate(m_firstDate);
            row->setSecondDate(m_secondDate);
            row->personalizedButtons();
        }
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        row->show();
        m_buttons << row;
    }
}

CalendarScrollMenuButton* CalendarMenuScrollView::buttonWithKey(int key) const
{
    for (CalendarScrollMenuButton* row : m_buttons) {
        if (row->buttonKey().toInt() == key)
            return row;
    }
    return nullptr;
}

// Acts as a click on the row would: mouseDown() selects it and, through the delegate call,
// deselects the others, while the forced highlight gives it the selected look without a press.
// When no row has this key, the earlier selection stays and its bounds are computed again.
void CalendarMenuScrollView::initPreselection(int number)
{
    for (CalendarScrollMenuButton* row : std::as_const(m_buttons)) {
        if (row->buttonKey().toInt() == number) {
            row->rowCell()->setForcedHighlight(true);
            row->mouseDown();
        }
    }
    apply();
}

QVariant CalendarMenuScrollView::preselection() const
{
    const CalendarScrollMenuButton* row = selectedButton();
    return row ? row->buttonKey() : QVariant();
}

CalendarScrollMenuButton* CalendarMenuScrollView::selectedButton() const
{
    for (CalendarScrollMenuButton* row : m_buttons) {
        if (row->isSelected())
            return row;
    }
    return nullptr;
}

// Index 0 means either that the first row is selected or that none is.
int CalendarMenuScrollView::indexFirstSelection() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isSelected())
            return i;
    }
    return 0;
}

// Overwrites the custom row's dates with the list's, so days picked there but not applied are gone
// at the next opening. The list must have received the menu's dates before this call.
void CalendarMenuScrollView::open()
{
    if (CalendarScrollMenuButton* custom = buttonWithKey(PredefinedDateRanges::Custom)) {
        custom->setFirstDate(m_firstDate);
        custom->setSecondDate(m_secondDate);
        custom->updatePersonalizedButtons();
    }
}

void CalendarMenuScrollView::close()
{
    if (CalendarScrollMenuButton* custom = buttonWithKey(PredefinedDateRanges::Custom))
        custom->close();
}

void CalendarMenuScrollView::ActionButton(CalendarScrollMenuButton* row)
{
    for (CalendarScrollMenuButton* other : std::as_const(m_buttons)) {
        if (other != row)
            other->setSelected(false);
    }
}

// Keeps the selection to one row. setSelected() does not call the delegate back, so deselecting
// the others cannot loop into this method.
void CalendarMenuScrollView::mouseDownInButton(CalendarScrollMenuButton* row)
{
    for (CalendarScrollMenuButton* other : std::as_const(m_buttons)) {
        if (other != row)
            other->setSelected(false);
    }
}

void CalendarMenuScrollView::scrollToFirstSelection()
{
    if (m_buttons.isEmpty())
        return;
    const int count = int(m_buttons.size());
    // The target is 15 rows past the selection, or the end of the list. With 20 rows and index 2
    // selected, k is 17 and the reach is 17 * 34 - 10 = 568; a viewport 500 high then scrolls to
    // 68. The viewport must already have its final height.
    const int k = std::min(indexFirstSelection() + 15, count);
    // How far from the top the visible part must reach.
    const float reach = k == count ? float(m_listHeight) : float(k * m_buttons.first()->height() - 10);
    verticalScrollBar()->setValue(std::max(0, int(reach) - viewport()->height()));
}

void CalendarMenuScrollView::apply()
{
    const CalendarScrollMenuButton* row = selectedButton();
    if (!row)
        return;
    PredefinedDateRanges::Inputs inputs;
    inputs.now = Clock::now();
    inputs.zone = userZone();
    // Days picked in the row win; a date the row lacks is taken from the list.
    inputs.customFirst = row->firstDate().isValid() ? row->firstDate() : m_firstDate;
    inputs.customSecond = row->secondDate().isValid() ? row->secondDate() : m_secondDate;
    inputs.periodStart = m_beginingAllPeriodDate;
    // When no bounds come back, both dates keep their earlier values.
    if (const auto bounds = PredefinedDateRanges::bounds(row->buttonKey().toInt(), inputs)) {
        m_firstDate = bounds->first;
        m_secondDate = bounds->second;
    }
}

// --- CalendarMenuView ------------------------------------------------------------------------------

CalendarMenuView::CalendarMenuView(std::shared_ptr<const DateManager> dates, QWidget* parent)
    : QWidget(parent)
    , DateRangeDates(std::move(dates))
{
    m_calendarMenuScrollView = new CalendarMenuScrollView(m_dates, this);
    m_applyButton = new PointingHandCursorButton(this);
    auto cell = std::make_unique<CustomButtonCell>();
    cell->setGradientColorStart(ColorSystem::orangeCorpColor());
    cell->setBorderColor(ColorSystem::orangeCorpColor());
    cell->setCornerRadius(3);
    cell->setMouseHoverON(false);
    cell->setTextVerticalMargin(0);
    m_applyButton->setCell(std::move(cell));
    m_applyButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("DateRangeSelector_Valid")), kApplyStyle));
    m_applyButton->setTarget(this, "ActionApply");
    m_border = new BorderOverlay(this);
    hide();
}

// The click catcher is created for the window, not for this menu, so it is removed here. The
// QPointer reads null if it was destroyed earlier.
CalendarMenuView::~CalendarMenuView()
{
    if (m_closeMenuButton)
        delete m_closeMenuButton;
}

void CalendarMenuView::setMenuTitles(const QMap<int, AttributedString>& titles,
                                     const std::optional<QList<int>>& orderedKeys)
{
    m_calendarMenuScrollView->setMenuTitles(titles, orderedKeys);
}

void CalendarMenuView::handDatesToList()
{
    m_calendarMenuScrollView->takeDatesFrom(*this);
}

void CalendarMenuView::openMenuArroundNSButton(QWidget* button)
{
    if (!button)
        return;
    QWidget* host = button->window();
    // Reopening without closing first would otherwise leave two catchers in the window.
    delete m_closeMenuButton;
    m_closeMenuButton = new WindowClickCatcher(host, button);
    connect(m_closeMenuButton, &WindowClickCatcher::clicked, this, &CalendarMenuView::ActionCloseMenu);

    int height = int(float(m_calendarMenuScrollView->listHeight() + kBandHeight));
    const int width = m_calendarMenuScrollView->maxWidth();
    const QPoint origin = button->mapTo(host, QPoint(0, 0));
    int x = origin.x();
    const int top = origin.y() + button->height();
    // Too near the window's bottom: the menu stands on that edge and its list scrolls.
    if (top + height > host->height())
        height = std::max(0, host->height() - top);
    // In a window 1000 wide, a 90-point button at x 900 with a 302-point menu moves x to 900 -
    // (302 - 90) = 688, so both end at 990.
    if (x + width > host->width())
        x -= width - button->width();

    // Comes before setGeometry(), whose coordinates are the window's. Changing the parent also
    // hides the widget, hence the show() further down.
    setParent(host);
    setGeometry(x, top, width, height);
    m_calendarMenuScrollView->setGeometry(0, 0, width, std::max(0, height - kBandHeight));
    const int t = int(m_applyButton->attributedTitle().size().width());
    // The button is its title plus 30 wide, 10 in from the right and bottom: a 50-point title in a
    // 302-point menu gives x 212 and width 80.
    m_applyButton->setFrame(QRectF(width - 10 - t - 30, height - 10 - 30, t + 30, 30));
    m_border->setGeometry(rect());
    m_border->raise();
    raise();
    show();
    m_calendarMenuScrollView->scrollToFirstSelection();
    // Must precede open(), which passes the list's dates on to the custom row.
    handDatesToList();
    m_calendarMenuScrollView->open();
}

// Works without opening the menu, and the delegate gets the same apply() call as after a click on
// the apply button.
void CalendarMenuView::initPreselection(int number)
{
    handDatesToList();
    m_calendarMenuScrollView->initPreselection(number);
    m_firstDate = m_calendarMenuScrollView->firstDate();
    m_secondDate = m_calendarMenuScrollView->secondDate();
    if (m_delegate)
        m_delegate->apply();
}

// The delegate hears apply() first and menuIsClosing() second, with the new dates in place for
// both. It is called even when no row is selected; the dates are then the ones the list already
// held.
void CalendarMenuView::ActionApply()
{
    m_calendarMenuScrollView->apply();
    m_firstDate = m_calendarMenuScrollView->firstDate();
    m_secondDate = m_calendarMenuScrollView->secondDate();
    if (m_delegate)
        m_delegate->apply();
    close();
}

void CalendarMenuView::close()
{
    ActionCloseMenu();
}

// Every way of closing ends here: the apply button, close() and a click outside. The delegate is
// told even if the menu was not open.
void CalendarMenuView::ActionCloseMenu()
{
    m_calendarMenuScrollView->close();
    hide();
    if (m_closeMenuButton) {
        // Hidden now so that it stops taking clicks, but deleted later: this may be running inside
        // the catcher's own clicked signal, and deleting the sender there would pull it away
        // mid-call.
        m_closeMenuButton->hide();
        m_closeMenuButton->deleteLater();
    }
    // Cleared before the delegate is called, so isOpen() already answers false there.
    m_closeMenuButton = nullptr;
    if (m_delegate)
        m_delegate->menuIsClosing();
}

void CalendarMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
