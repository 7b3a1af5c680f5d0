/*
 * Lays out controls in a left and a right group and moves those that do not fit into a "More"
 * menu. Adding, showing or hiding a control, a new spacing, a resize and a layout request all end
 * in relayout, which picks the controls that leave, records the buttons among them and places the
 * rest. The menu is filled from that record each time it is about to open. Whether a control is
 * wanted is kept in its item, as relayout hides and shows the widgets itself.
 */
#include "OverflowRow.h"

#include "Button.h"
#include "core/Strings.h"
#include "ui/kit/MenuCloseRule.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

OverflowRow::OverflowRow(QWidget* parent)
    : QWidget(parent)
    , m_more(new QPushButton(Strings::text(QStringLiteral("UcToolbar_More")), this))
    , m_menu(new QMenu(this))
{
    m_more->setObjectName(QStringLiteral("overflowMoreButton"));
    m_more->setToolTip(Strings::text(QStringLiteral("UcToolbar_MoreTip")));
    m_menu->setObjectName(QStringLiteral("overflowMenu"));
    m_more->setMenu(m_menu);
    // The button is the rule's anchor, so a press on it while the menu is open only closes the
    // menu.
    MenuCloseRule::follow(m_menu, m_more);
    m_more->hide();
    connect(m_menu, &QMenu::aboutToShow, this, &OverflowRow::fillMenu);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A rank above 0 lets the control leave when room is short, higher ranks first; with 0 or less it
// stays in the row.
void OverflowRow::add(QWidget* widget, int overflowRank)
{
    widget->setParent(this);
    m_items.append({widget, overflowRank, m_rightSide, !widget->isHidden()});
    relayout();
}

void OverflowRow::addStretch()
{
    // Adds no widget: controls added from here on belong to the right group.
    m_rightSide = true;
}

void OverflowRow::setShown(QWidget* widget, bool shown)
{
    for (Item& item : m_items) {
        if (item.widget == widget && item.shown != shown) {
            item.shown = shown;
            relayout();
        }
    }
}

bool OverflowRow::isShown(QWidget* widget) const
{
    // True also for a control that is now in the menu: this tells what was asked for, not what is
    // visible.
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [widget](const Item& item) { return item.widget == widget && item.shown; });
}

QList<QAbstractButton*> OverflowRow::overflowed() const
{
    return m_overflowed;
}

void OverflowRow::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
}

// A field takes the width it asks for at least; any other control its preferred width.
int OverflowRow::widthOf(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) && widget->minimumWidth() > 0)
        return widget->minimumWidth();
    // The maximum is applied last: a hint of 120 with a minimum of 40 and a maximum of 100 gives
    // 100.
    return std::min(widget->maximumWidth(), std::max(widget->minimumWidth(), widget->sizeHint().width()));
}

QSize OverflowRow::sizeHint() const
{
    int width = 0;
    // The "More" button counts even while hidden, so that the row's preferred height does not
    // change when it appears.
    int height = m_more->sizeHint().height();
    int count = 0;
    for (const Item& item : m_items) {
        if (!item.shown)
            continue;
        width += widthOf(item.widget);
        height = std::max(height, item.widget->sizeHint().height());
        ++count;
    }
    // Three controls of 50 with a spacing of 8 ask for 150 + 16 = 166; the lower bound of 0 keeps
    // an empty row from subtracting a spacing.
    return {width + std::max(0, count - 1) * m_spacing, height};
}

// The controls that never leave, and the "More" button when any may.
QSize OverflowRow::minimumSizeHint() const
{
    int width = 0;
    int count = 0;
    bool mayLeave = false;
    for (const Item& item : m_items) {
        if (!item.shown)
            continue;
        if (item.rank > 0) {
            mayLeave = true;
            continue;
        }
        width += widthOf(item.widget);
        ++count;
    }
    if (mayLeave) {
        width += m_more->sizeHint().width();
        ++count;
    }
    return {width + std::max(0, count - 1) * m_spacing, sizeHint().height()};
}

bool OverflowRow::event(QEvent* event)
{
    // A control's text changed its size.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void OverflowRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void OverflowRow::relayout()
{
    // Hiding, showing and moving the children below could lead back here; the flag turns a nested
    // call away.
    if (m_laying)
        return;
    m_laying = true;
    // These lists hold addresses of entries in m_items, and leaving is searched by them below, so
    // m_items must not change during the pass.
    QList<const Item*> placed;
    int needed = 0;
    for (const Item& item : m_items) {
        if (!item.shown)
            continue;
        placed.append(&item);
        needed += widthOf(item.widget);
    }
    const auto spacingOf = [this](qsizetype count) { return int(std::max<qsizetype>(0, count - 1)) * m_spacing; };
    QList<const Item*> leaving;
    // Tested without the "More" button, which takes room only once something has to leave.
    if (needed + spacingOf(placed.size()) > width()) {
        // The highest ranks leave first, the last of a rank before the first.
        QList<const Item*> candidates;
        for (const Item* item : placed) {
            if (item->rank > 0)
                candidates.append(item);
        }
        std::sort(candidates.begin(), candidates.end(), [&placed](const Item* a, const Item* b) {
            return a->rank != b->rank ? a->rank > b->rank : placed.indexOf(a) > placed.indexOf(b);
        });
        const int more = m_more->sizeHint().width();
        for (const Item* item : candidates) {
            // The + 1 is the gap for "More". With a width of 300, a spacing of 10, "More" at 50
            // and four controls of 80 that may leave, the sums are 410, then 320, then 230: two
            // leave.
            if (needed + more + spacingOf(placed.size() - leaving.size() + 1) <= width())
                break;
            leaving.append(item);
            needed -= widthOf(item->widget);
        }
    }
    m_overflowed.clear();
    bool leavesFromTheRight = false;
    for (const Item& item : m_items) {
        if (!item.shown || leaving.contains(&item)) {
            item.widget->hide();
            auto* button = qobject_cast<QAbstractButton*>(item.widget);
            // Only buttons get a menu entry; an item that is not shown is hidden without one.
            if (item.shown && button) {
                m_overflowed.append(button);
                leavesFromTheRight = leavesFromTheRight || item.right;
            }
        }
    }
    const auto place = [this](QWidget* widget, int x) {
        // Never taller than the row, and centred in it: a hint of 24 in a row of 40 is placed at
        // 8.
        const int h = std::min(height(), widget->sizeHint().height());
        widget->setGeometry(x, (height() - h) / 2, widthOf(widget), h);
        widget->show();
        return x + widthOf(widget) + m_spacing;
    };
    // The left side from the left; the right side against the right end; "More" next to
    // the side its buttons left.
    QList<QWidget*> left;
    QList<QWidget*> right;
    for (const Item* item : placed) {
        if (!leaving.contains(item))
            (item->right ? right : left).append(item->widget);
    }
    if (m_overflowed.isEmpty())
        m_more->hide();
    else if (leavesFromTheRight)
        right.prepend(m_more);
    else
        left.append(m_more);
    int x = 0;
    for (QWidget* widget : std::as_const(left))
        x = place(widget, x);
    int rightWidth = 0;
    for (QWidget* widget : std::as_const(right))
        rightWidth += widthOf(widget);
    // When even the remaining controls are too wide, the right group starts after the left one
    // instead of covering it, and runs past the row's end.
    x = std::max(x, width() - rightWidth - spacingOf(right.size()));
    for (QWidget* widget : std::as_const(right))
        x = place(widget, x);
    m_laying = false;
}

void OverflowRow::fillMenu()
{
    // Removes the actions of the previous opening, which would otherwise be listed twice.
    m_menu->clear();
    for (QAbstractButton* button : std::as_const(m_overflowed)) {
        const auto* kit = qobject_cast<const Button*>(button);
        QAction* action = m_menu->addAction(kit ? kit->title() : button->text());
        action->setObjectName(QStringLiteral("overflow.") + button->objectName());
        action->setEnabled(button->isEnabled());
        action->setToolTip(button->toolTip());
        if (button->isCheckable()) {
            action->setCheckable(true);
            action->setChecked(button->isChecked());
        }
        // The choice clicks the hidden button itself, so its own handlers run and a checkable
        // button changes its own state; the mark copied above is read afresh at the next opening.
        connect(action, &QAction::triggered, button, &QAbstractButton::click);
    }
}
