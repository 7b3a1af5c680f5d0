#include "ui/widgets/QVMenu.h"

#include "core/Log.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/FrameOverlay.h"
#include "ui/widgets/QVMenuItemButtonCell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kFrameColor(175, 175, 175);

// The catcher a view lies in, if any.
CloseMenuButtonView* catcherOf(QWidget* view)
{
    for (QWidget* w = view; w; w = w->parentWidget()) {
        if (auto* catcher = qobject_cast<CloseMenuButtonView*>(w))
            return catcher;
    }
    return nullptr;
}

// A 1-point grey line across the menu.
class QVMenuSeparatorView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kFrameColor);
    }
};

} // namespace

// Item button

QVMenuItemButton::QVMenuItemButton(QWidget* parent)
    : PointingHandCursorButton(parent)
    , m_backgroundColor(Qt::white)
    , m_mouseHoverBackgroundColor(ColorSystem::highlightGreyColor())
{
    setCell(std::make_unique<QVMenuItemButtonCell>());
    setBordered(false);
    cell()->setBackgroundColor(m_backgroundColor);
}

QVMenuItemButton::~QVMenuItemButton()
{
    // Whatever its item is told while the widget bases finish must not reach this button.
    if (m_item)
        m_item->forgetButton();
    // A sub-menu shown in the top menu's catcher is no child of the button any more. A
    // sub-view belongs to whoever made it (a pop-up button's content): it is handed back.
    if (m_subView) {
        m_subView->hide();
        m_subView->setParent(nullptr);
    }
    delete m_subMenu;
}

QVMenuItemButtonCell* QVMenuItemButton::itemCell() const
{
    return static_cast<QVMenuItemButtonCell*>(cell());
}

void QVMenuItemButton::setSubMenu(QVMenu* menu)
{
    if (m_subMenu && m_subMenu != menu)
        delete m_subMenu;
    m_subMenu = menu;
    if (menu) {
        menu->setParent(this);
        menu->hide();
    }
    itemCell()->setIsSubMenu(menu != nullptr);
}

void QVMenuItemButton::setSubView(QWidget* view)
{
    m_subView = view;
    if (view) {
        view->setParent(this);
        view->hide();
    }
    setSubMenu(new QVMenu);
}

void QVMenuItemButton::resetCursorRects()
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void QVMenuItemButton::openSubMenuOrView()
{
    if (m_subView) {
        m_openSubMenu = true;
        m_subMenu->openSubViewArroundButton(this);
    } else if (m_subMenu) {
        m_openSubMenu = true;
        m_subMenu->openSubMenuArroundButton(this);
    }
}

void QVMenuItemButton::mouseEntered()
{
    if (m_isInside || m_openSubMenu)
        return;
    m_isInside = true;
    if (m_item && m_item->menu())
        m_item->menu()->mouseEnterInItem(m_item);
    cell()->setBackgroundColor(m_mouseHoverBackgroundColor);
    openSubMenuOrView();
}

void QVMenuItemButton::mouseExited()
{
    if (!m_isInside || m_openSubMenu)
        return;
    m_isInside = false;
    cell()->setBackgroundColor(m_backgroundColor);
}

void QVMenuItemButton::closeSubMenu()
{
    if (!m_subMenu)
        return;
    m_isInside = false;
    m_openSubMenu = false;
    cell()->setBackgroundColor(m_backgroundColor);
    m_subMenu->closeSubMenu();
}

void QVMenuItemButton::enterEvent(QEnterEvent* event)
{
    PointingHandCursorButton::enterEvent(event);
    mouseEntered();
}

void QVMenuItemButton::leaveEvent(QEvent* event)
{
    PointingHandCursorButton::leaveEvent(event);
    mouseExited();
}

void QVMenuItemButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        PointingHandCursorButton::mousePressEvent(event);
        return;
    }
    if (m_subView || m_subMenu) {
        openSubMenuOrView();
        // An item with a sub-menu still sends its own action on release.
        PointingHandCursorButton::mousePressEvent(event);
        return;
    }
    // A choice: the whole chain of menus closes first, top first; the action follows at
    // once (the item disappears with its menu, so no release would reach it).
    event->accept();
    QPointer<QVMenuItemButton> self(this);
    if (m_item && m_item->menu())
        m_item->menu()->mouseDownInButton(this);
    if (self)
        click();
}

// Item

QVMenuItem::QVMenuItem()
    : m_button(new QVMenuItemButton)
{
    m_button->setItem(this);
}

QVMenuItem::QVMenuItem(const AttributedString& title, const QImage& image)
    : QVMenuItem()
{
    setAttributedTitle(title);
    if (!image.isNull())
        setImage(image);
}

QVMenuItem::~QVMenuItem()
{
    if (QVMenuItemButton* button = m_button) {
        button->setItem(nullptr);
        m_button = nullptr;
        delete button;
    }
    delete m_separatorView;
}

std::unique_ptr<QVMenuItem> QVMenuItem::separatorItem()
{
    auto item = std::make_unique<QVMenuItem>();
    item->m_isSeparator = true;
    item->m_height = 1;
    item->m_width = 10;
    return item;
}

void QVMenuItem::setSubMenu(QVMenu* menu)
{
    m_button->setSubMenu(menu);
}
void QVMenuItem::setSubView(QWidget* view)
{
    m_button->setSubView(view);
}
void QVMenuItem::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}
void QVMenuItem::setTarget(QObject* target, const QByteArray& action)
{
    m_button->setTarget(target, action);
}
void QVMenuItem::setRepresentedObject(const QVariant& object)
{
    m_button->setRepresentedObject(object);
}

void QVMenuItem::setAttributedTitle(const AttributedString& title)
{
    m_width = title.size().width() + 20;
    m_button->setAttributedTitle(title);
}

void QVMenuItem::setImage(const QImage& image)
{
    m_button->itemCell()->setTextHorizontalMargin(25);
    m_button->setImage(image);
    const int margin = int((25 - image.deviceIndependentSize().width()) * 0.5);
    if (margin > 0)
        m_button->itemCell()->setImageHorizontalMargin(margin);
}

void QVMenuItem::setTextHorizontalMargin()
{
    m_button->itemCell()->setTextHorizontalMargin(25);
}
void QVMenuItem::setTextHorizontalMargin(qreal margin)
{
    m_button->itemCell()->setTextHorizontalMargin(float(margin));
}
void QVMenuItem::setImageHorizontalMargin(qreal margin)
{
    m_button->itemCell()->setImageHorizontalMargin(float(margin));
}

qreal QVMenuItem::itemWidth() const
{
    if (m_isSeparator)
        return 10;
    return m_width + m_button->itemCell()->textHorizontalMargin() + (m_button->isSubMenu() ? 20 : 0);
}

int QVMenuItem::widthImage() const
{
    return !m_isSeparator && !m_button->image().isNull() ? 24 : 0;
}

QWidget* QVMenuItem::itemView(qreal width)
{
    QWidget* view = m_button;
    if (m_isSeparator) {
        if (!m_separatorView)
            m_separatorView = new QVMenuSeparatorView;
        view = m_separatorView;
    }
    view->resize(int(width), int(m_height));
    return view;
}

void QVMenuItem::closeSubMenu()
{
    if (m_button)
        m_button->closeSubMenu();
}

void QVMenuItem::close()
{
    if (m_button && m_button->isSubMenu())
        m_button->subMenu()->close();
}

// Menu

QVMenu::QVMenu(const QString& name)
    : m_name(name)
{
    auto* catcher = new CloseMenuButtonView;
    catcher->setDelegate(this);
    m_closeView = catcher;
    hide();
}

QVMenu::~QVMenu()
{
    // The items go one by one; their buttons' last events must find the list empty.
    std::vector<std::unique_ptr<QVMenuItem>> items = std::move(m_items);
    m_items.clear();
    items.clear();
    // Read as a plain widget: when the catcher is the parent deleting this menu, it is no
    // longer a catcher, and is left as it is.
    QWidget* catcher = m_closeView.data();
    if (catcher && catcher != parentWidget())
        delete catcher;
    else if (auto* live = qobject_cast<CloseMenuButtonView*>(catcher))
        live->setDelegate(nullptr); // the catcher outlives its menu
}

QVMenuItem* QVMenu::addItem(std::unique_ptr<QVMenuItem> item)
{
    m_height += item->height();
    if (item->widthImage() > 0)
        m_isImage = true;
    item->setMenu(this);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void QVMenu::removeAll()
{
    std::vector<std::unique_ptr<QVMenuItem>> items = std::move(m_items);
    m_items.clear();
    items.clear();
    m_width = 0;
    m_height = 2;
    m_isImage = false;
}

QVMenuItem* QVMenu::itemWithId(qint64 id) const
{
    for (const auto& item : m_items) {
        if (item->itemId() == id)
            return item.get();
    }
    return nullptr;
}

void QVMenu::prepareItems()
{
    for (const auto& item : m_items) {
        if (m_isImage)
            item->setTextHorizontalMargin();
        if (!item->isSeparator()) {
            if (m_textHorizontalMargin != 0)
                item->setTextHorizontalMargin(m_textHorizontalMargin);
            if (m_imageHorizontalMargin != 0)
                item->setImageHorizontalMargin(m_imageHorizontalMargin);
        }
        m_width = std::max(m_width, item->itemWidth());
    }
}

void QVMenu::layoutItems()
{
    // Top to bottom under a 1-point border, each item across the whole menu.
    int y = 1;
    for (const auto& item : m_items) {
        QWidget* view = item->itemView(m_width);
        view->setParent(this);
        view->move(0, y);
        view->show();
        y += int(item->height());
    }
    raiseFrame();
}

void QVMenu::raiseFrame()
{
    if (!m_frame)
        m_frame = new FrameOverlay(this, Qt::white);
    m_frame->cover();
}

void QVMenu::showInCatcher(QWidget* window, const QPoint& topLeft, QWidget* anchor, MenuCloseRule::Anchor kind)
{
    closeView()->showOver(window, anchor, kind);
    setParent(m_closeView);
    setGeometry(QRect(topLeft, QSize(int(m_width), int(m_height))));
    layoutItems();
    show();
    raise();
}

void QVMenu::openArroundPoint(const QPoint& point, QWidget* window)
{
    QV_LOG_INFO("[USER] Open Menu %1", m_name);
    m_isOpen = true;
    prepareItems();
    // Left of the point near the right edge, above it near the bottom.
    int x = point.x();
    if (x + int(m_width) > window->width())
        x = x - int(m_width);
    int y = point.y();
    if (y + int(m_height) > window->height())
        y = y - int(m_height);
    // The view under the point is the one the menu is about: its going takes the menu.
    QWidget* view = window->childAt(point);
    if (!view || (m_closeView && (view == m_closeView || m_closeView->isAncestorOf(view))))
        view = window;
    showInCatcher(window, QPoint(x, y), view, MenuCloseRule::Anchor::Place);
}

void QVMenu::openUnderButton(QWidget* button)
{
    QV_LOG_INFO("[USER] Open Menu %1", m_name);
    m_isOpen = true;
    prepareItems();
    QWidget* window = button->window();
    const QRect r(button->mapTo(window, QPoint(0, 0)), button->size());
    // Right edges aligned near the window's right edge; over the button near the bottom.
    int x = r.x();
    if (x + int(m_width) > window->width())
        x = r.x() + r.width() - int(m_width);
    int y = r.y() + r.height();
    if (y + int(m_height) > window->height())
        y = r.y() - int(m_height);
    showInCatcher(window, QPoint(x, y), button, MenuCloseRule::Anchor::Toggle);
}

QRect QVMenu::rectInCatcher(QVMenuItemButton* button, QWidget** catcher) const
{
    QWidget* host = catcherOf(button);
    if (!host)
        host = button->window();
    *catcher = host;
    return QRect(button->mapTo(host, QPoint(0, 0)), button->size());
}

void QVMenu::showBesideItem(QVMenuItemButton* button, int width, int height, bool subView)
{
    m_isOpen = true;
    m_subMenuButton = button;
    QWidget* catcher = nullptr;
    const QRect r = rectInCatcher(button, &catcher);
    // Right of the item (left of it near the window's right edge); the first row level
    // with the item, the border a point above it; near the bottom the bottoms are level
    // (a sub-view's a point lower).
    int x = r.x() + r.width();
    if (x + width > catcher->width())
        x = subView ? x - (width + r.width()) : r.x() - width;
    int y = r.y() - 1;
    if (y + height > catcher->height())
        y = r.y() + r.height() + (subView ? 1 : 0) - height;
    setParent(catcher);
    setGeometry(x, y, width, height);
}

void QVMenu::openSubMenuArroundButton(QVMenuItemButton* button)
{
    QV_LOG_INFO("[USER] Open SubMenu %1", m_name);
    prepareItems();
    showBesideItem(button, int(m_width), int(m_height), false);
    layoutItems();
    show();
    raise();
}

void QVMenu::openSubViewArroundButton(QVMenuItemButton* button)
{
    QV_LOG_INFO("[USER] Open SubView %1", m_name);
    QWidget* view = button->subView();
    if (!view)
        return;
    m_width = view->width() + 2;
    m_height = view->height() + 2;
    showBesideItem(button, int(m_width), int(m_height), true);
    view->setParent(this);
    view->move(1, 1);
    view->show();
    raiseFrame();
    show();
    raise();
}

void QVMenu::closeSubMenu()
{
    hide();
}

void QVMenu::close()
{
    if (m_delegate)
        m_delegate->closeMenu(this);
    m_isOpen = false;
    if (m_closeView)
        m_closeView->hide();
}

void QVMenu::close(CloseMenuButtonView*)
{
    close();
}

void QVMenu::mouseDownInButton(QVMenuItemButton*)
{
    // A sub-menu passes the choice up first, so the top menu closes first.
    if (m_subMenuButton && m_subMenuButton->item() && m_subMenuButton->item()->menu())
        m_subMenuButton->item()->menu()->mouseDownInButton(m_subMenuButton);
    close();
}

void QVMenu::mouseEnterInItem(QVMenuItem* entered)
{
    for (const auto& item : m_items) {
        if (item.get() != entered)
            item->closeSubMenu();
    }
}

void QVMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void QVMenu::mousePressEvent(QMouseEvent* event)
{
    // A click on the menu's own border is not a click outside it.
    event->accept();
}
