#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/MenuKeys.h"
#include "ui/widgets/MenuScrollView.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <optional>

class ScrollButton;
class ScrollButtonCell;
class ScrollButtonItem;

// What a choice-list button tells the screen that placed it; the argument is the button.
class ScrollButtonDelegate
{
public:
    virtual ~ScrollButtonDelegate() = default;
    // The user picked a row (never sent for a selection made by code).
    virtual void selectedItem(ScrollButton* button) = 0;
    virtual void didClose(ScrollButton*) {}
    virtual void willOpen(ScrollButton*) {}
    virtual void didOpen(ScrollButton*) {}
};

// The drop-down button of every choice list: it shows the current choice (title, icon,
// right title and a small arrow) and, when clicked, opens its MenuScrollView of keyed
// rows under itself. Keys are numbers or strings; titles are attributed strings made by
// the caller. The button holds no selection of its own: the selection is the list's.
class ScrollButton : public PointingHandCursorButton, public MenuScrollViewDelegate
{
    Q_OBJECT

public:
    explicit ScrollButton(QWidget* parent = nullptr);
    ~ScrollButton() override;

    ScrollButtonCell* scrollButtonCell() const;
    MenuScrollView* scrollMenuView() const { return m_scrollMenuView; }

    // The icon of the selected key; a null image when nothing is selected.
    QImage selectedImage() const;
    // Shown, kept as the original, then the width refitted when autoresizing.
    void setAttributedTitle(const AttributedString& title) override;
    void setImage(const QImage& image) override;
    // Width = icon width + 10 (10 without an icon) + title width + 18; height kept.
    void autoresizingButton();
    // With lockFrame, only the origin moves.
    void setFrame(const QRectF& frame);
    void setFrame(const QRectF& frame, bool lockFrame);

    // Shows the title, icon and arrow in the colour, keeping the originals aside.
    void changeFontAndImageColorTo(const QColor& color);
    // Shows the originals again.
    void setDefaultColor();

    void actionOpenMenu();
    void close();

    void setMenuTitles(const KeyedValues<AttributedString>& titles);
    void setMenuTitles(const KeyedValues<AttributedString>& titles, const KeyedValues<QImage>& pictos);
    void setMenuTitles(const KeyedValues<AttributedString>& titles, const QVariantList& orderedKeys);
    void setMenuTitles(const KeyedValues<AttributedString>& titles, const QVariantList& orderedKeys,
                       const KeyedValues<QImage>& pictos);
    void setMenuTitles(const KeyedValues<AttributedString>& titles, const KeyedValues<AttributedString>& rightTitles,
                       const std::optional<QVariantList>& orderedKeys, const KeyedValues<QImage>& pictos);
    // Rows with empty titles and these icons.
    void setMenuPictos(const KeyedValues<QImage>& pictos, const QVariantList& orderedKeys);
    void setScrollButtonItems(const QList<ScrollButtonItem>& items);

    void selectFirstKey();
    void unselectAll();
    bool couldSelectItemWithKey(const QVariant& key) const;
    // The selection becomes this key alone (none deselects all); with dynamicTitle the
    // button shows it. The delegate is not told.
    virtual void selectItemWithKey(const QVariant& key);
    void selectItemWithKeys(const QVariantList& keys);
    void selectOnlyItemWithKey(const QVariant& key);
    void unselectOnlyItemWithKey(const QVariant& key);
    // The plain text of the selected title; a null text when nothing is selected.
    QString selectedValue() const;
    QVariant selectedKey() const;
    QVariantList selectedKeys() const;
    QVariantList unselectedKeys() const;
    void setEnabledKey(bool enabled, const QVariant& key);
    void setEnabledAllKeys(bool enabled);
    QList<AttributedString> allTitles() const;
    QVariantList keys() const { return m_keys; }

    // From the list.
    void menuIsClosing() override;
    void selectedItem() override;

    // What follows the click: the original look back, then open or close by state.
    void mouseDown();

    bool isShortMode() const { return m_isShortMode; }
    void setIsShortMode(bool shortMode) { m_isShortMode = shortMode; }
    bool isOpen() const { return m_isOpen; }
    ScrollButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollButtonDelegate* delegate) { m_delegate = delegate; }
    QColor mouseHoverTextColor() const { return m_mouseHoverTextColor; }
    void setMouseHoverTextColor(const QColor& color) { m_mouseHoverTextColor = color; }
    // The colours of the menu's rows.
    const MenuStyle& menuStyle() const { return m_menuStyle; }
    void setMenuStyle(const MenuStyle& style) { m_menuStyle = style; }
    QColor menuMouseHoverColor() const { return m_menuStyle.mouseHoverColor; }
    void setMenuMouseHoverColor(const QColor& color) { m_menuStyle.mouseHoverColor = color; }
    QColor menuBackgroundColor() const { return m_menuStyle.backgroundColor; }
    void setMenuBackgroundColor(const QColor& color) { m_menuStyle.backgroundColor = color; }
    QColor menuBackgroundSelectionColor() const { return m_menuStyle.backgroundSelectionColor; }
    void setMenuBackgroundSelectionColor(const QColor& color) { m_menuStyle.backgroundSelectionColor = color; }
    float menuItemTitleBottomOffset() const { return m_menuItemTitleBottomOffset; }
    void setMenuItemTitleBottomOffset(float offset) { m_menuItemTitleBottomOffset = offset; }
    QColor fontMenuColor() const { return m_menuStyle.fontColor; }
    void setFontMenuColor(const QColor& color) { m_menuStyle.fontColor = color; }
    QColor fontSelectionMenuColor() const { return m_menuStyle.fontSelectionColor; }
    void setFontSelectionMenuColor(const QColor& color) { m_menuStyle.fontSelectionColor = color; }
    QColor fontMouseHoverColor() const { return m_menuStyle.fontMouseHoverColor; }
    void setFontMouseHoverColor(const QColor& color) { m_menuStyle.fontMouseHoverColor = color; }
    float offsetMenuX() const { return m_offsetMenuX; }
    void setOffsetMenuX(float offset) { m_offsetMenuX = offset; }
    float offsetMenuY() const { return m_offsetMenuY; }
    void setOffsetMenuY(float offset) { m_offsetMenuY = offset; }
    bool allowCheck() const { return m_allowCheck; }
    void setAllowCheck(bool allow) { m_allowCheck = allow; }
    bool checkNeedOneSelection() const { return m_checkNeedOneSelection; }
    void setCheckNeedOneSelection(bool need) { m_checkNeedOneSelection = need; }
    bool allowMultiSelection() const { return m_allowMultiSelection; }
    void setAllowMultiSelection(bool allow) { m_allowMultiSelection = allow; }
    bool autoresizing() const { return m_autoresizing; }
    void setAutoresizing(bool autoresizing) { m_autoresizing = autoresizing; }
    bool dynamicTitle() const { return m_dynamicTitle; }
    void setDynamicTitle(bool dynamic) { m_dynamicTitle = dynamic; }
    bool closeAfterSelection() const { return m_closeAfterSelection; }
    void setCloseAfterSelection(bool close) { m_closeAfterSelection = close; }
    bool allowMouseHoverOnSelection() const { return m_allowMouseHoverOnSelection; }
    void setAllowMouseHoverOnSelection(bool allow) { m_allowMouseHoverOnSelection = allow; }
    bool keepSelection() const { return m_keepSelection; }
    void setKeepSelection(bool keep) { m_keepSelection = keep; }
    bool resizeHeightCellWithString() const { return m_resizeHeightCellWithString; }
    void setResizeHeightCellWithString(bool resize) { m_resizeHeightCellWithString = resize; }
    bool keepOriginalImageColor() const { return m_keepOriginalImageColor; }
    void setKeepOriginalImageColor(bool keep) { m_keepOriginalImageColor = keep; }
    uint menuImagePosition() const { return m_menuImagePosition; }
    void setMenuImagePosition(uint position) { m_menuImagePosition = position; }
    bool lockFrame() const { return m_lockFrame; }

protected:
    void initScrollMenu();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pushOptionsToMenu();
    // Shows the key's title, icon and right title (an empty title when none is given).
    void showChoice(const QVariant& key);
    // Shows without keeping as the original.
    void showTitle(const AttributedString& title);
    void showImage(const QImage& image);
    void refit();
    QPoint currentOrigin() const;
    void followButton();
    void watchWindow(bool watch);

    MenuScrollView* m_scrollMenuView = nullptr;
    bool m_lockFrame = false;
    std::optional<AttributedString> m_originalTitle;
    std::optional<QImage> m_originalImage;
    QVariantList m_keys;
    KeyedValues<AttributedString> m_titles;
    KeyedValues<AttributedString> m_rightTitles;
    KeyedValues<QImage> m_icones;
    // Where the menu was opened; none while it is closed.
    std::optional<QPoint> m_originPoint;
    QWidget* m_watchedWindow = nullptr;

    bool m_isShortMode = false;
    bool m_isOpen = false;
    ScrollButtonDelegate* m_delegate = nullptr;
    QColor m_mouseHoverTextColor;
    MenuStyle m_menuStyle;
    float m_menuItemTitleBottomOffset = 0;
    float m_offsetMenuX = 0;
    float m_offsetMenuY = 0;
    bool m_allowCheck = false;
    bool m_checkNeedOneSelection = false;
    bool m_allowMultiSelection = false;
    bool m_autoresizing = true;
    bool m_dynamicTitle = false;
    // Every choice closes the list unless a screen asks otherwise (none does).
    bool m_closeAfterSelection = true;
    bool m_allowMouseHoverOnSelection = false;
    bool m_keepSelection = true;
    bool m_resizeHeightCellWithString = false;
    bool m_keepOriginalImageColor = false;
    uint m_menuImagePosition = 2;
};
