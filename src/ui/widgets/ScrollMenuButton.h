#pragma once

#include "ui/kit/Button.h"
#include "ui/widgets/MenuStyle.h"

#include <QColor>
#include <QVariant>

class ScrollMenuButton;
class ScrollMenuButtonCell;

// Told of a mouse-down on a row in single selection (the list then deselects the others).
class ScrollMenuButtonDelegate
{
public:
    virtual ~ScrollMenuButtonDelegate() = default;
    virtual void mouseDownInButton(ScrollMenuButton* row) = 0;
};

// One row of a choice list: a borderless full-width button with a key, a title, an
// optional icon or check box and an optional right title, its own selection flag, and
// hover and selection colours. A mouse-down updates the row's own flags and tells the
// delegate; the release sends the row's action (its target is the list).
class ScrollMenuButton : public Button
{
    Q_OBJECT

public:
    // Check box images.
    static constexpr const char* kCheckbox = "checkbox";
    static constexpr const char* kCheckboxChecked = "checkboxChecked";
    static constexpr const char* kCheckboxCheckedDisable = "checkboxCheckedDisable";

    explicit ScrollMenuButton(const QRectF& frame, QWidget* parent = nullptr);
    // A row drawn inside another control's cell: no icon tinting, indented by 40, the
    // title not lifted.
    static ScrollMenuButton* forCell(const QRectF& frame, QWidget* parent = nullptr);

    ScrollMenuButtonCell* menuCell() const;

    // Hands the row's settings to its cell; once, after the settings, before the title.
    void initCell();
    // The look of the current selection state.
    void setDefaultDesign();
    void mouseEntered();
    void mouseExited();
    // Pointing hand over an enabled row only.
    void resetCursorRects();

    void setSelected(bool selected);
    bool isSelected() const { return m_isSelected; }
    // The selection look the list gives the rows it selects; off again when deselected.
    void highlight(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    bool allowCheck() const { return m_allowCheck; }
    void setAllowCheck(bool allowCheck);
    bool stateCheck() const { return m_stateCheck; }
    bool shouldColorImages() const { return m_shouldColorImages; }
    void setShouldColorImages(bool color);
    qint32 cellShift() const { return m_cellShift; }

    ScrollMenuButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollMenuButtonDelegate* delegate) { m_delegate = delegate; }
    AttributedString rightTitle() const { return m_rightTitle; }
    void setRightTitle(const AttributedString& rightTitle) { m_rightTitle = rightTitle; }
    QVariant buttonKey() const { return m_buttonKey; }
    void setButtonKey(const QVariant& key) { m_buttonKey = key; }
    bool inside() const { return m_inside; }
    void setInside(bool inside) { m_inside = inside; }
    bool allowMultiSelection() const { return m_allowMultiSelection; }
    void setAllowMultiSelection(bool allow) { m_allowMultiSelection = allow; }
    bool allowMouseHoverOnSelection() const { return m_allowMouseHoverOnSelection; }
    void setAllowMouseHoverOnSelection(bool allow) { m_allowMouseHoverOnSelection = allow; }
    const MenuStyle& menuStyle() const { return m_menuStyle; }
    void setMenuStyle(const MenuStyle& style) { m_menuStyle = style; }
    QColor mouseHoverColor() const { return m_menuStyle.mouseHoverColor; }
    void setMouseHoverColor(const QColor& color) { m_menuStyle.mouseHoverColor = color; }
    QColor backgroundColor() const { return m_menuStyle.backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_menuStyle.backgroundColor = color; }
    QColor backgroundSelectionColor() const { return m_menuStyle.backgroundSelectionColor; }
    void setBackgroundSelectionColor(const QColor& color) { m_menuStyle.backgroundSelectionColor = color; }
    QColor fontMenuColor() const { return m_menuStyle.fontColor; }
    void setFontMenuColor(const QColor& color) { m_menuStyle.fontColor = color; }
    QColor fontSelectionMenuColor() const { return m_menuStyle.fontSelectionColor; }
    void setFontSelectionMenuColor(const QColor& color) { m_menuStyle.fontSelectionColor = color; }
    QColor fontMouseHoverColor() const { return m_menuStyle.fontMouseHoverColor; }
    void setFontMouseHoverColor(const QColor& color) { m_menuStyle.fontMouseHoverColor = color; }
    float titleOffsetY() const { return m_titleOffsetY; }
    void setTitleOffsetY(float offset) { m_titleOffsetY = offset; }
    float offsetX() const { return m_offsetX; }
    void setOffsetX(float offset) { m_offsetX = offset; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCheckImage(const char* name);
    // The title in that colour, and the icon tinted with it when icons are tinted.
    void applyTitleColor(const QColor& color);
    bool tintsImage() const;

    bool m_allowCheck = false;
    bool m_stateCheck = false;
    bool m_shouldColorImages = true;
    qint32 m_cellShift = 0;
    bool m_previousState = false;
    bool m_highlighted = false;

    ScrollMenuButtonDelegate* m_delegate = nullptr;
    AttributedString m_rightTitle;
    QVariant m_buttonKey;
    bool m_inside = false;
    bool m_isSelected = false;
    bool m_allowMultiSelection = false;
    bool m_allowMouseHoverOnSelection = false;
    MenuStyle m_menuStyle;
    float m_titleOffsetY = 3;
    float m_offsetX = 0;
};
