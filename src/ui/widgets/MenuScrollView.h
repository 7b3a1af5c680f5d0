#pragma once

#include "ui/kit/AttributedString.h"
#include "ui/widgets/MenuKeys.h"
#include "ui/widgets/MenuStyle.h"
#include "ui/widgets/ScrollMenuButton.h"

#include <QColor>
#include <QImage>
#include <QScrollArea>

#include <memory>
#include <optional>

class MenuPopupWindow;
class QVMenu;
class Button;
class ScrollButton;
class ScrollButtonItem;

// What a choice list tells its owner (the ScrollButton).
class MenuScrollViewDelegate
{
public:
    virtual ~MenuScrollViewDelegate() = default;
    // The list has closed (also when it was not open).
    virtual void menuIsClosing() = 0;
    // The user picked a row.
    virtual void selectedItem() = 0;
};

// The drop-down list of a ScrollButton: a bordered, vertically scrolling column of
// keyed rows in a pop-up window. It sizes itself to its rows, opens under its button
// (above it, or shortened, when the window's bottom edge or the screen's is too near),
// scrolls its first selected row into view, keeps single or multiple selections and
// closes on a click outside it. Rows are picked with the mouse only.
class MenuScrollView : public QScrollArea, public ScrollMenuButtonDelegate
{
    Q_OBJECT

public:
    // The pop-up window belongs to the owner (the button); the list lives in it.
    explicit MenuScrollView(QWidget* owner);
    ~MenuScrollView() override;

    // One row per ordered key (the titles' keys when there are none) that has a title.
    void setMenuTitles(const KeyedValues<AttributedString>& titles, const KeyedValues<AttributedString>& rightTitles,
                       const std::optional<QVariantList>& orderedKeys, const KeyedValues<QImage>& pictos);
    // One row per item, each followed by its sub-items, indented.
    void setScrollButtonItems(const QList<ScrollButtonItem>& items);

    // What the overflow menu entry of a row does: that row's key becomes the only
    // selection, then the delegate is told.
    void menuAction(ScrollMenuButton* row);
    // The rows as a custom menu, for the toolbar's overflow menu: one entry per row whose
    // choice acts as menuAction.
    std::unique_ptr<QVMenu> menu();

    // Enables or disables the first row with the key / every row.
    void setEnabledKey(bool enabled, const QVariant& key);
    void setEnabledAllKeys(bool enabled);
    // None when no row is selected.
    QVariant selectedKey() const;
    QVariantList selectedKeys() const;

    // Hides the window and the list and tells the delegate, every time.
    void close();
    // Sizes, places and shows the list under (or over) the button.
    void openMenuArroundNSButton(ScrollButton* button);

    // 0 when no row is selected.
    int indexFirstSelection() const;
    void unselectAll();
    void unselectItemWithKey(const QVariant& key);
    void selectItemWithKey(const QVariant& key);
    // Exactly these rows selected (none deselects all); with checkNeedOneSelection a
    // lone selected row is disabled, and with none the first row is selected.
    void selectItemWithKeys(const std::optional<QVariantList>& keys);
    void scrollToFirstSelection();

    void mouseDownInButton(ScrollMenuButton* row) override;
    // The action of the overflow-menu entries; the entry's represented object is its row.
    Q_INVOKABLE void menuEntryChosen(Button* sender);

    QList<ScrollMenuButton*> buttons() const { return m_buttons; }
    QWidget* contentView() const { return m_contentView; }
    MenuPopupWindow* popinWindow() const { return m_popinWindow; }
    int maxWidth() const { return m_maxWidth; }
    float heightCell() const { return m_heightCell; }
    float cornerRadius() const { return m_cornerRadius; }
    // The height of all rows together.
    int contentHeight() const;
    // Where the last opening put the list, in the coordinates of the button's window.
    QRect frameInWindow() const { return m_frameInWindow; }
    bool isOpen() const;

    MenuScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MenuScrollViewDelegate* delegate) { m_delegate = delegate; }
    const MenuStyle& menuStyle() const { return m_menuStyle; }
    void setMenuStyle(const MenuStyle& style) { m_menuStyle = style; }
    QColor mouseHoverColor() const { return m_menuStyle.mouseHoverColor; }
    void setMouseHoverColor(const QColor& color) { m_menuStyle.mouseHoverColor = color; }
    QColor backgroundDefaultColor() const { return m_menuStyle.backgroundColor; }
    void setBackgroundDefaultColor(const QColor& color) { m_menuStyle.backgroundColor = color; }
    QColor backgroundSelectionColor() const { return m_menuStyle.backgroundSelectionColor; }
    void setBackgroundSelectionColor(const QColor& color) { m_menuStyle.backgroundSelectionColor = color; }
    QColor fontMenuColor() const { return m_menuStyle.fontColor; }
    void setFontMenuColor(const QColor& color) { m_menuStyle.fontColor = color; }
    QColor fontSelectionMenuColor() const { return m_menuStyle.fontSelectionColor; }
    void setFontSelectionMenuColor(const QColor& color) { m_menuStyle.fontSelectionColor = color; }
    QColor fontMouseHoverColor() const { return m_menuStyle.fontMouseHoverColor; }
    void setFontMouseHoverColor(const QColor& color) { m_menuStyle.fontMouseHoverColor = color; }
    bool allowMouseHoverOnSelection() const { return m_allowMouseHoverOnSelection; }
    void setAllowMouseHoverOnSelection(bool allow) { m_allowMouseHoverOnSelection = allow; }
    bool checkNeedOneSelection() const { return m_checkNeedOneSelection; }
    void setCheckNeedOneSelection(bool need) { m_checkNeedOneSelection = need; }
    bool allowCheck() const { return m_allowCheck; }
    void setAllowCheck(bool allow) { m_allowCheck = allow; }
    bool allowMultiSelection() const { return m_allowMultiSelection; }
    void setAllowMultiSelection(bool allow) { m_allowMultiSelection = allow; }
    bool keepSelection() const { return m_keepSelection; }
    void setKeepSelection(bool keep) { m_keepSelection = keep; }
    bool resizeHeightCellWithString() const { return m_resizeHeightCellWithString; }
    void setResizeHeightCellWithString(bool resize) { m_resizeHeightCellWithString = resize; }
    bool keepOriginalImageColor() const { return m_keepOriginalImageColor; }
    void setKeepOriginalImageColor(bool keep) { m_keepOriginalImageColor = keep; }
    // Where the icon sits in the rows (2: left of the title, the only position drawn).
    uint imagePosition() const { return m_imagePosition; }
    void setImagePosition(uint position) { m_imagePosition = position; }
    float menuItemTitleBottomOffset() const { return m_menuItemTitleBottomOffset; }
    void setMenuItemTitleBottomOffset(float offset) { m_menuItemTitleBottomOffset = offset; }

public slots:
    // The action of every row.
    void ActionButton(ScrollMenuButton* row);
    void ActionCloseMenu(QObject* sender = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry
    {
        QVariant key;
        AttributedString title;
        AttributedString rightTitle;
        QImage picto;
        bool subRow = false;
        bool needSeparator = false;
        qint64 imageOffsetY = 0;
    };

    void removeRows();
    // The widths and heights of the entries; sets maxWidth and the content frame.
    QList<int> measure(const QList<Entry>& entries);
    void createRows(const QList<Entry>& entries, const QList<int>& heights);
    ScrollMenuButton* createRow(const Entry& entry, const QRect& frame);
    void followViewportWidth();

    QWidget* m_contentView = nullptr;
    QWidget* m_border = nullptr;
    float m_heightCell = 28;
    float m_cornerRadius = 2;
    QList<ScrollMenuButton*> m_buttons;
    KeyedValues<AttributedString> m_titles;
    int m_maxWidth = 0;
    MenuPopupWindow* m_popinWindow = nullptr;
    QRect m_frameInWindow;
    bool m_closing = false;

    MenuScrollViewDelegate* m_delegate = nullptr;
    MenuStyle m_menuStyle;
    bool m_allowMouseHoverOnSelection = false;
    bool m_checkNeedOneSelection = false;
    bool m_allowCheck = false;
    bool m_allowMultiSelection = false;
    bool m_keepSelection = false;
    bool m_resizeHeightCellWithString = false;
    bool m_keepOriginalImageColor = false;
    uint m_imagePosition = 2;
    float m_menuItemTitleBottomOffset = 0;
};
