/*
 * Shows a list of choices as rows in a pop-up window that hangs from a button. Filling it turns
 * titles or items into entries, measures them, then makes one row for each; opening it places the
 * window and scrolls to the selection. A row's click updates the selection and then calls the
 * delegate, which may refill the list during that call. Selection lives in the rows themselves, so
 * a refill drops it. Closing by code or from outside ends in the same close(), which tells the
 * delegate.
 */
#include "ui/widgets/MenuScrollView.h"

#include "ui/widgets/QVMenu.h"

#include "ui/kit/CustomColoredView.h"
#include "ui/widgets/MenuPopupWindow.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/ScrollButtonItem.h"
#include "ui/widgets/ScrollMenuButtonCell.h"

#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBorderColor(175, 175, 175);

// Rows stay as wide as the document view, whatever its width becomes.
class MenuContentView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Only direct children are stretched, that is the rows and separator lines; what lies
        // inside a row is left to the row.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->resize(width(), child->height());
    }
};

int truncated(qreal value)
{
    return int(value);
}

} // namespace

MenuScrollView::MenuScrollView(QWidget* owner)
    : QScrollArea(nullptr)
{
    m_popinWindow = new MenuPopupWindow(owner);
    // From here the pop-up is the parent of this list, and deletes it when it is itself deleted.
    setParent(m_popinWindow);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(colours);

    m_contentView = new MenuContentView;
    setWidget(m_contentView);

    // The border lies over the rows, as wide as the list.
    auto* border = new CustomColoredView(this);
    border->setBackgroundColor(QColor());
    border->setBorderON(true);
    border->setBorderColor(kBorderColor);
    border->setBorderSize(1);
    border->setCornerRadius(m_cornerRadius);
    // The border covers the whole list, so without this it would take the clicks meant for the
    // rows.
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_border = border;

    connect(m_popinWindow, &MenuPopupWindow::hidden, this, [this] {
        // Hidden by a click outside the list (or Escape) rather than by close().
        if (!m_closing)
            close();
    });
}

MenuScrollView::~MenuScrollView()
{
    // Cut off first, so that hiding or deleting the window below cannot call back into a list that
    // is being destroyed.
    m_delegate = nullptr;
    disconnect(m_popinWindow, nullptr, this, nullptr);
    if (!m_popinWindow->parent()) {
        // Nobody else owns the window: it goes with the list.
        setParent(nullptr);
        // The list has just left the window's children; otherwise deleting the window would delete
        // the list a second time.
        delete m_popinWindow;
    }
}

void MenuScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    m_border->setGeometry(rect());
    // Raised again at each resize so that the viewport and its rows do not cover it.
    m_border->raise();
    followViewportWidth();
}

void MenuScrollView::followViewportWidth()
{
    // Only the width follows the viewport, which narrows when the scroll bar appears; the height
    // stays the sum of the rows. The content view's resize then carries the width to each row.
    m_contentView->resize(viewport()->width(), m_contentView->height());
}

int MenuScrollView::contentHeight() const
{
    return m_contentView->height();
}

bool MenuScrollView::isOpen() const
{
    return m_popinWindow->isVisible();
}

void MenuScrollView::removeRows()
{
    // Later, not now: the row being clicked may be the one asking for a refill.
    for (QObject* child : m_contentView->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->hide();
        child->deleteLater();
    }
    // The old rows live until the event loop deletes them, but leave the list now, so no later
    // loop here reaches them.
    m_buttons.clear();
}

// Returns one height for each entry and sets m_maxWidth to the widest row. With checks allowed, a
// title of 100, a right title of 40 and a picture of 16 give 100 + 20 + 30 = 150, then 150 + 30 +
// 40 = 220, then 220 + 10 + 16 = 246.
QList<int> MenuScrollView::measure(const QList<Entry>& entries)
{
    m_maxWidth = m_allowCheck ? 40 : 0;
    QList<int> heights;
    int total = 0;
    for (const Entry& entry : entries) {
        qreal width = entry.title.size().width() + 20 + (m_allowCheck ? 30 : 0) + (entry.subRow ? 10 : 0);
        m_maxWidth = std::max(m_maxWidth, truncated(width));
        if (!entry.rightTitle.isNull()) {
            width += 30 + entry.rightTitle.size().width();
            m_maxWidth = std::max(m_maxWidth, truncated(width));
        }
        if (!entry.picto.isNull())
            m_maxWidth = std::max(m_maxWidth, truncated(width + 10 + entry.picto.deviceIndependentSize().width()));

        int height = int(m_heightCell);
        if (m_resizeHeightCellWithString && entry.title.length() > 0) {
            // The first character's font stands for the whole title. A font set in points has a
            // pixel size of -1, hence the second choice. With a cell height of 22 and a size of
            // 20, the row becomes 28 high.
            if (const std::optional<QFont> font = entry.title.attributesAt(0).font) {
                const qreal size = font->pixelSize() > 0 ? font->pixelSize() : font->pointSizeF();
                height = std::max(height, truncated(size + 8));
            }
        }
        heights.append(height);
        total += height;
    }
    m_contentView->setGeometry(0, 0, m_maxWidth, total);
    // This is the full size, without regard to the screen; opening the menu cuts the height to
    // what fits.
    resize(m_maxWidth, total);
    return heights;
}

ScrollMenuButton* MenuScrollView::createRow(const Entry& entry, const QRect& frame)
{
    auto* row = new ScrollMenuButton(QRectF(frame), m_contentView);
    row->setDelegate(this);
    row->setMenuStyle(m_menuStyle);
    row->setTitleOffsetY(m_menuItemTitleBottomOffset);
    if (entry.subRow)
        row->setOffsetX(20);
    if (!entry.rightTitle.isNull())
        row->setRightTitle(entry.rightTitle);
    row->initCell();
    row->setAttributedTitle(entry.title.isNull() ? AttributedString(QString()) : entry.title);
    row->setButtonKey(entry.key);
    // The action is given by name, so renaming the method means changing this text too.
    row->setTarget(this, "ActionButton");
    row->setAllowCheck(m_allowCheck);
    if (m_allowCheck || m_keepOriginalImageColor)
        row->setShouldColorImages(false);
    row->setAllowMultiSelection(m_allowMultiSelection);
    row->setAllowMouseHoverOnSelection(m_allowMouseHoverOnSelection);
    if (!entry.picto.isNull()) {
        row->setImage(entry.picto);
        row->menuCell()->setImageOffsetY(float(entry.imageOffsetY));
    }
    row->show();
    m_buttons.append(row);
    return row;
}

// Needs one height for each entry, in the same order. Heights of 22, 28 and 22 put the rows at 0,
// 22 and 50.
void MenuScrollView::createRows(const QList<Entry>& entries, const QList<int>& heights)
{
    int top = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QRect frame(0, top, m_maxWidth, heights[i]);
        createRow(entries[i], frame);
        top += heights[i];
        if (!entries[i].subRow && entries[i].needSeparator) {
            // A 1-point line along the bottom edge of the row.
            auto* separator = new CustomColoredView(m_contentView);
            separator->setBackgroundColor(kBorderColor);
            // QRect's bottom() is the last line inside the rectangle: a row at 0 with height 22
            // gets its line at 21, above the next row.
            separator->setGeometry(0, frame.bottom(), frame.width(), 1);
            separator->setAttribute(Qt::WA_TransparentForMouseEvents);
            separator->show();
        }
    }
    // The rows were made m_maxWidth wide; this brings them to the viewport's width.
    followViewportWidth();
}

void MenuScrollView::setMenuTitles(const KeyedValues<AttributedString>& titles,
                                   const KeyedValues<AttributedString>& rightTitles,
                                   const std::optional<QVariantList>& orderedKeys, const KeyedValues<QImage>& pictos)
{
    m_titles = titles;
    removeRows();
    // One row for each key that has a title, so that the rows counted are the rows made.
    QList<Entry> entries;
    // No ordered keys means the titles' own order, while an empty list of keys means no rows at
    // all.
    for (const QVariant& key : orderedKeys ? *orderedKeys : titles.keys()) {
        const AttributedString* title = titles.find(key);
        if (!title)
            continue;
        Entry entry;
        entry.key = key;
        entry.title = *title;
        entry.rightTitle = rightTitles.value(key);
        entry.picto = pictos.value(key);
        entries.append(entry);
    }
    createRows(entries, measure(entries));
}

// Flattens the items into one run of rows, each item followed by its sub-items. Only one level is
// read: sub-items of a sub-item get no row. A separator belongs to the item's own row, so it lies
// above the sub-items.
void MenuScrollView::setScrollButtonItems(const QList<ScrollButtonItem>& items)
{
    removeRows();
    QList<Entry> entries;
    const auto entryOf = [](const ScrollButtonItem& item, bool subRow) {
        Entry entry;
        entry.key = item.key();
        entry.title = item.attributedTitle();
        entry.rightTitle = item.rightAttributedTitle();
        entry.picto = item.picto();
        entry.subRow = subRow;
        entry.needSeparator = !subRow && item.needSeparator();
        entry.imageOffsetY = item.imageOffsetY();
        return entry;
    };
    for (const ScrollButtonItem& item : items) {
        entries.append(entryOf(item, false));
        for (const ScrollButtonItem& sub : item.subScrollButtonItems())
            entries.append(entryOf(sub, true));
    }
    createRows(entries, measure(entries));
}

void MenuScrollView::menuAction(ScrollMenuButton* row)
{
    if (!row)
        return;
    // Picks this row alone, clearing the others, before the delegate is told, so that the delegate
    // reads the new selection.
    selectItemWithKeys(QVariantList{row->buttonKey()});
    if (m_delegate)
        m_delegate->selectedItem();
}

void MenuScrollView::ActionButton(ScrollMenuButton* clicked)
{
    int selected = 0;
    int lastSelected = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        ScrollMenuButton* row = m_buttons[i];
        // Lifts the lock that an earlier pass may have put on the last selected row; the test
        // below sets it again if it still applies.
        if (!row->isEnabled())
            row->setEnabled(true);
        if (m_allowMultiSelection) {
            if (row->isSelected()) {
                ++selected;
                lastSelected = i;
            }
        } else if (row != clicked) {
            // Single choice: all but the clicked row are cleared, whose own state is left as the
            // click made it.
            row->setSelected(false);
            row->setState(false);
        }
    }
    if (m_allowMultiSelection && selected == 1 && m_checkNeedOneSelection && !m_buttons.isEmpty())
        m_buttons[lastSelected]->setEnabled(false);

    if (m_delegate)
        m_delegate->selectedItem();

    // The delegate may have refilled the list: these are the rows it has now.
    if (!m_keepSelection) {
        for (ScrollMenuButton* row : std::as_const(m_buttons)) {
            if (row->isSelected()) {
                row->setSelected(false);
                row->highlight(false);
            }
        }
    }
}

void MenuScrollView::ActionCloseMenu(QObject*)
{
    close();
}

void MenuScrollView::setEnabledKey(bool enabled, const QVariant& key)
{
    for (ScrollMenuButton* row : std::as_const(m_buttons)) {
        // Only the first row with the key changes; an unknown key does nothing.
        if (MenuKeys::keysEqual(row->buttonKey(), key)) {
            row->setEnabled(enabled);
            return;
        }
    }
}

void MenuScrollView::setEnabledAllKeys(bool enabled)
{
    for (ScrollMenuButton* row : std::as_const(m_buttons))
        row->setEnabled(enabled);
}

QVariant MenuScrollView::selectedKey() const
{
    for (const ScrollMenuButton* row : m_buttons) {
        if (row->isSelected())
            return row->buttonKey();
    }
    // An invalid value means that no row is selected. With several selected, the topmost one has
    // been returned above.
    return QVariant();
}

QVariantList MenuScrollView::selectedKeys() const
{
    QVariantList keys;
    for (const ScrollMenuButton* row : m_buttons) {
        if (row->isSelected())
            keys.append(row->buttonKey());
    }
    return keys;
}

void MenuScrollView::close()
{
    // Hiding the window emits hidden(), whose handler calls close() unless this flag is set;
    // without it the delegate would be told twice.
    m_closing = true;
    m_popinWindow->hide();
    m_closing = false;
    hide();
    if (m_delegate)
        m_delegate->menuIsClosing();
}

// Works in the coordinates of the button's window and turns to screen coordinates only to place
// the pop-up. The height is settled before the width, because a list cut short needs room for a
// scroll bar.
void MenuScrollView::openMenuArroundNSButton(ScrollButton* button)
{
    if (!button)
        return;
    // Never narrower than the button.
    int width = std::max(button->width(), m_maxWidth);
    const int height = contentHeight();

    QWidget* host = button->window();
    const QRect buttonRect(button->mapTo(host, QPoint(0, 0)), button->size());
    // The part of the window the list may use: the window, less what lies off the screen.
    QRect area = host->rect();
    if (const QScreen* screen = button->screen()) {
        const QRect available = screen->availableGeometry();
        area = area.intersected(QRect(host->mapFromGlobal(available.topLeft()), available.size()));
    }

    int x = truncated(buttonRect.x() + button->offsetMenuX());
    // The list hangs from the button's bottom edge, its top offsetMenuY above it.
    int top = truncated(buttonRect.y() + buttonRect.height() - button->offsetMenuY());
    int shown = height;
    const int areaBottom = area.y() + area.height();
    if (top + height > areaBottom) {
        const int below = areaBottom - top;
        // The button's top edge, lowered by offsetMenuY.
        const int aboveEdge = truncated(buttonRect.y() + button->offsetMenuY());
        // With the area from 0 to 600, a button at 500 that is 30 high, no offset and a list of
        // 300, there are 70 below and 300 above: the list opens upwards, from 200 to 500. When
        // neither side holds it all, the larger one is used and the list scrolls.
        const int above = std::min(aboveEdge - area.y(), height);
        if (above > below) {
            top = aboveEdge - above;
            shown = above;
        } else {
            shown = below;
        }
        // A button outside the usable area can give a negative height.
        shown = std::max(0, shown);
    }
    // A list that scrolls gives its scroll bar room of its own: the rows keep their width.
    if (shown < height)
        width = std::max(width, m_maxWidth + frameWidth() * 2 +
                                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()));
    // The content keeps its full height; what exceeds the shown part is what scrolls.
    m_contentView->resize(width, height);
    const int areaRight = area.x() + area.width();
    // With x at 500, a width of 200, a button of 80 and the area ending at 600, x becomes 380 and
    // both right edges meet at 580.
    if (x + width > areaRight)
        x -= width - button->width(); // the list's right edge on the button's
    // Done last, so that a list too wide for the area keeps its left edge in view.
    x = std::max(x, area.x());

    m_frameInWindow = QRect(x, top, width, shown);
    m_popinWindow->setGeometry(QRect(host->mapToGlobal(QPoint(x, top)), QSize(width, shown)));
    setGeometry(0, 0, width, shown);
    // close() hides this view as well as its window, so showing the window alone would leave it
    // empty.
    show();
    m_popinWindow->show();
    // Has to follow the sizing, as it reads the viewport's height.
    scrollToFirstSelection();
}

int MenuScrollView::indexFirstSelection() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isSelected())
            return i;
    }
    // No selection gives 0 too, so the opening list starts from its first row; callers cannot tell
    // the two cases apart.
    return 0;
}

void MenuScrollView::unselectAll()
{
    for (ScrollMenuButton* row : std::as_const(m_buttons)) {
        row->setSelected(false);
        row->setState(false);
        row->highlight(false);
    }
}

void MenuScrollView::unselectItemWithKey(const QVariant& key)
{
    for (ScrollMenuButton* row : std::as_const(m_buttons)) {
        if (MenuKeys::keysEqual(row->buttonKey(), key)) {
            row->setSelected(false);
            row->setState(false);
            row->highlight(false);
            return;
        }
    }
}

void MenuScrollView::selectItemWithKey(const QVariant& key)
{
    // Adds to the selection without clearing other rows; selectItemWithKeys is the one that
    // replaces it.
    for (ScrollMenuButton* row : std::as_const(m_buttons)) {
        if (MenuKeys::keysEqual(row->buttonKey(), key)) {
            row->setSelected(true);
            row->highlight(true);
            return;
        }
    }
}

// Makes the selection exactly the given keys; no keys clears it. With m_checkNeedOneSelection a
// selection never stays empty while there are rows: a single match is locked, and with no match
// the first row is selected and locked instead.
void MenuScrollView::selectItemWithKeys(const std::optional<QVariantList>& keys)
{
    int selected = 0;
    ScrollMenuButton* lastSelected = nullptr;
    for (ScrollMenuButton* row : std::as_const(m_buttons)) {
        if (keys && MenuKeys::containsKey(*keys, row->buttonKey())) {
            row->setSelected(true);
            row->highlight(true);
            ++selected;
            lastSelected = row;
        } else {
            row->setSelected(false);
            row->setState(false);
            row->highlight(false);
        }
    }
    if (m_checkNeedOneSelection && selected < 2 && !m_buttons.isEmpty()) {
        if (selected == 1) {
            lastSelected->setEnabled(false);
        } else {
            ScrollMenuButton* first = m_buttons.first();
            first->setSelected(true);
            first->setEnabled(false);
            first->highlight(true);
        }
    }
}

void MenuScrollView::scrollToFirstSelection()
{
    if (m_buttons.isEmpty())
        return;
    const int index = indexFirstSelection();
    const int count = int(m_buttons.size());
    const int rowHeight = m_buttons.first()->height();
    // Aims to show up to 15 rows counted from the selected one. With 40 rows of 22, index 20 and a
    // viewport of 400, last is 35, depth is 35 * 22 - 10 = 760 and the bar goes to 360. From index
    // 25 on, last is 40 and the list goes to its end. Rows are taken to be as high as the first,
    // and the bar limits values outside its range, such as a negative one.
    const int last = std::min(index + 15, count);
    // How far down the document the visible area's bottom edge goes.
    const int depth = last == count ? contentHeight() : last * rowHeight - 10;
    verticalScrollBar()->setValue(depth - viewport()->height());
}

// Clears the other rows without touching their highlight; the clicked row is left as it is.
void MenuScrollView::mouseDownInButton(ScrollMenuButton* clicked)
{
    for (ScrollMenuButton* row : std::as_const(m_buttons)) {
        if (row == clicked)
            continue;
        row->setSelected(false);
        row->setState(false);
    }
}

// Builds a plain menu with one entry for each row, in the same order, which the caller owns. Each
// entry carries its row, so that choosing it leads back to that row through menuEntryChosen.
std::unique_ptr<QVMenu> MenuScrollView::menu()
{
    auto overflow = std::make_unique<QVMenu>(QStringLiteral("ScrollButton Menu"));
    for (ScrollMenuButton* row : std::as_const(m_buttons)) {
        auto item = std::make_unique<QVMenuItem>();
        if (row->attributedTitle().length() > 0)
            item->setAttributedTitle(row->attributedTitle());
        if (!row->image().isNull())
            item->setImage(row->image());
        item->setTarget(this, "menuEntryChosen");
        item->setRepresentedObject(QVariant::fromValue<QObject*>(row));
        overflow->addItem(std::move(item));
    }
    return overflow;
}

void MenuScrollView::menuEntryChosen(Button* sender)
{
    auto* entry = qobject_cast<QVMenuItemButton*>(sender);
    auto* row = entry ? qobject_cast<ScrollMenuButton*>(entry->representedObject().value<QObject*>()) : nullptr;
    // The list may have been refilled since the menu was built, so only a row it still holds is
    // acted on.
    if (row && m_buttons.contains(row))
        menuAction(row);
}
