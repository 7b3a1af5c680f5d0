#pragma once

#include "ui/kit/CloseMenuButtonView.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

class QVMenu;
class QVMenuItem;
class QVMenuItemButton;
class QVMenuItemButtonCell;

// Told when a menu closes (once per close).
class QVMenuDelegate
{
public:
    virtual ~QVMenuDelegate() = default;
    virtual void closeMenu(QVMenu*) {}
};

// The button of one menu item. Entering it shows the hover look and opens its sub-menu or
// sub-view (closing those of the other items); pressing a plain item closes the whole
// chain of menus, top first, and then sends the item's action with the button as sender.
class QVMenuItemButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit QVMenuItemButton(QWidget* parent = nullptr);
    ~QVMenuItemButton() override;

    QVMenuItemButtonCell* itemCell() const;
    QVMenuItem* item() const { return m_item; }
    void setItem(QVMenuItem* item) { m_item = item; }

    bool isSubMenu() const { return m_subMenu != nullptr; }
    QVMenu* subMenu() const { return m_subMenu; }
    // Takes the menu (it lives as long as the button).
    void setSubMenu(QVMenu* menu);
    QWidget* subView() const { return m_subView; }
    // The view is shown beside the item in a carrier menu of its own.
    void setSubView(QWidget* view);
    bool isInside() const { return m_isInside; }
    bool openSubMenu() const { return m_openSubMenu; }
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant& object) { m_representedObject = object; }
    QColor itemBackgroundColor() const { return m_backgroundColor; }
    QColor mouseHoverBackgroundColor() const { return m_mouseHoverBackgroundColor; }

    void mouseEntered();
    void mouseExited();
    void closeSubMenu();
    void resetCursorRects() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void openSubMenuOrView();

    QVMenuItem* m_item = nullptr;
    QPointer<QVMenu> m_subMenu;
    QPointer<QWidget> m_subView;
    bool m_isInside = false;
    bool m_openSubMenu = false;
    QVariant m_representedObject;
    QColor m_backgroundColor;
    QColor m_mouseHoverBackgroundColor;
};

// One entry of a custom menu: a title, an optional image, a target and action, an
// optional sub-menu or sub-view, or a separator line. The item owns its button.
class QVMenuItem
{
public:
    QVMenuItem();
    explicit QVMenuItem(const AttributedString& title, const QImage& image = QImage());
    ~QVMenuItem();
    static std::unique_ptr<QVMenuItem> separatorItem();

    QVMenuItemButton* button() const { return m_button; }
    bool isSeparator() const { return m_isSeparator; }
    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    qint64 itemId() const { return m_itemId; }
    void setItemId(qint64 id) { m_itemId = id; }
    QVMenu* menu() const { return m_menu; }
    void setMenu(QVMenu* menu) { m_menu = menu; }

    void setSubMenu(QVMenu* menu);
    void setSubView(QWidget* view);
    void setEnabled(bool enabled);
    void setTarget(QObject* target, const QByteArray& action);
    void setRepresentedObject(const QVariant& object);
    void setAttributedTitle(const AttributedString& title);
    // Puts the text in a 25-point column after the image, the image centred in it.
    void setImage(const QImage& image);
    // The text column of a menu with images.
    void setTextHorizontalMargin();
    void setTextHorizontalMargin(qreal margin);
    void setImageHorizontalMargin(qreal margin);

    // The width this item asks of its menu: 10 for a separator; otherwise its own width
    // plus the text margin, plus 20 for a sub-menu arrow.
    qreal itemWidth() const;
    // 24 when the item has an image (separators never do).
    int widthImage() const;
    // The item's view sized to (width, height): its button, or a separator line.
    QWidget* itemView(qreal width);
    void closeSubMenu();
    void close();
    // Told by the button when it goes first: the item has no button from then on.
    void forgetButton() { m_button = nullptr; }

private:
    QPointer<QVMenuItemButton> m_button;
    QPointer<QWidget> m_separatorView;
    bool m_isSeparator = false;
    qreal m_width = 0;
    qreal m_height = 24;
    qint64 m_itemId = 0;
    QVMenu* m_menu = nullptr;
};

// The application's own pop-up menu: a white, grey-bordered list of items shown over the
// window it opens in, held by a CloseMenuButtonView, so that it closes by the application's
// one rule (a choice, a press outside, Escape, its button or window going). It
// opens at a point, under a button, or beside an item of another menu (sub-menus share
// their top menu's holder). Items are chosen with the mouse.
class QVMenu : public QWidget, public CloseMenuButtonViewDelegate
{
    Q_OBJECT

public:
    explicit QVMenu(const QString& name = QStringLiteral("Default"));
    ~QVMenu() override;

    QString name() const { return m_name; }
    bool isOpen() const { return m_isOpen; }
    qreal menuWidth() const { return m_width; }
    qreal menuHeight() const { return m_height; }
    bool hasImages() const { return m_isImage; }
    const std::vector<std::unique_ptr<QVMenuItem>>& items() const { return m_items; }
    CloseMenuButtonView* closeView() const { return qobject_cast<CloseMenuButtonView*>(m_closeView.data()); }
    QVMenuItemButton* subMenuButton() const { return m_subMenuButton; }

    QVMenuDelegate* delegate() const { return m_delegate; }
    void setDelegate(QVMenuDelegate* delegate) { m_delegate = delegate; }
    qreal textHorizontalMargin() const { return m_textHorizontalMargin; }
    void setTextHorizontalMargin(qreal margin) { m_textHorizontalMargin = margin; }
    qreal imageHorizontalMargin() const { return m_imageHorizontalMargin; }
    void setImageHorizontalMargin(qreal margin) { m_imageHorizontalMargin = margin; }

    QVMenuItem* addItem(std::unique_ptr<QVMenuItem> item);
    void removeAll();
    QVMenuItem* itemWithId(qint64 id) const;

    // Point in the window's coordinates: the menu's top-left corner there, flipped left
    // of the point near the right edge and above it near the bottom.
    void openArroundPoint(const QPoint& point, QWidget* window);
    // Under the button, left edges aligned (right edges near the window's right edge),
    // over it near the bottom.
    void openUnderButton(QWidget* button);
    // Beside the parent item, first item level with it.
    void openSubMenuArroundButton(QVMenuItemButton* button);
    void openSubViewArroundButton(QVMenuItemButton* button);
    void closeSubMenu();
    void close();
    void close(CloseMenuButtonView* sender) override;

    // From the items.
    void mouseDownInButton(QVMenuItemButton* button);
    void mouseEnterInItem(QVMenuItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void prepareItems();
    void layoutItems();
    void raiseFrame();
    void showInCatcher(QWidget* window, const QPoint& topLeft, QWidget* anchor, MenuCloseRule::Anchor kind);
    void showBesideItem(QVMenuItemButton* button, int width, int height, bool subView);
    // The window the parent item's catcher covers, and the item's rectangle there.
    QRect rectInCatcher(QVMenuItemButton* button, QWidget** catcher) const;

    QString m_name;
    bool m_isImage = false;
    bool m_isOpen = false;
    qreal m_height = 2;
    qreal m_width = 0;
    std::vector<std::unique_ptr<QVMenuItem>> m_items;
    // The click catcher behind the open menu (kept as a widget: see the destructor).
    QPointer<QWidget> m_closeView;
    QPointer<QVMenuItemButton> m_subMenuButton;
    qreal m_textHorizontalMargin = 0;
    qreal m_imageHorizontalMargin = 0;
    QVMenuDelegate* m_delegate = nullptr;
    class FrameOverlay* m_frame = nullptr;
};
