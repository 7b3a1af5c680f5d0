/*
 * Turns mouse, selection and enabled-state changes into the flags, check image and colours that
 * the row's cell then draws. The colours are held in m_menuStyle, whose setters only store them;
 * initCell() and the design and hover methods carry them on to the cell, the title and the icon. A
 * press updates flags and the check image and tells the delegate, but applies no selection
 * colours; setSelected() does that through setDefaultDesign().
 */
#include "ui/widgets/ScrollMenuButton.h"

#include "graphics/ImageColor.h"
#include "ui/kit/KitImages.h"
#include "ui/widgets/ScrollMenuButtonCell.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

ScrollMenuButton::ScrollMenuButton(const QRectF& frame, QWidget* parent)
    : Button(parent)
{
    // menuCell() casts without checking, so a cell of this type has to be in place before anything
    // reaches through it.
    setCell(std::make_unique<ScrollMenuButtonCell>());
    setBordered(false);
    setFrame(frame);
    resetCursorRects();
}

ScrollMenuButton* ScrollMenuButton::forCell(const QRectF& frame, QWidget* parent)
{
    auto* row = new ScrollMenuButton(frame, parent);
    row->setShouldColorImages(false);
    // Both values are only stored here; they reach the cell when initCell() runs.
    row->m_cellShift = 40;
    row->m_titleOffsetY = 0;
    return row;
}

ScrollMenuButtonCell* ScrollMenuButton::menuCell() const
{
    return static_cast<ScrollMenuButtonCell*>(cell());
}

void ScrollMenuButton::initCell()
{
    ScrollMenuButtonCell* rowCell = menuCell();
    // The two indents add up: a row from forCell() with an x offset of 10 is shifted by 50.
    rowCell->setShift(m_offsetX + float(m_cellShift));
    rowCell->setBackgroundSelectionColor(m_menuStyle.backgroundSelectionColor);
    rowCell->setBackgroundColor(m_menuStyle.backgroundColor);
    rowCell->setFontMenuColor(m_menuStyle.fontColor);
    rowCell->setFontSelectionMenuColor(m_menuStyle.fontSelectionColor);
    rowCell->setRightTitle(m_rightTitle);
    rowCell->setTitleOffsetY(m_titleOffsetY);
}

bool ScrollMenuButton::tintsImage() const
{
    // Check box images are left out so that they keep their own colours.
    return m_shouldColorImages && !image().isNull() && !m_allowCheck;
}

void ScrollMenuButton::applyTitleColor(const QColor& color)
{
    // An invalid colour leaves title and icon as they are. The tinted icon replaces the row's
    // image, so a later tint starts from this result.
    if (color.isValid() && attributedTitle().length() > 0) {
        AttributedString title = attributedTitle();
        title.setForegroundColor(color);
        setAttributedTitle(title);
    }
    if (tintsImage() && color.isValid())
        setImage(ImageColor::colorizedWithColor(image(), color));
}

void ScrollMenuButton::setDefaultDesign()
{
    // Setting the selection colour as plain background also lets the cell's displayedRightTitle()
    // recognise a selected row that is not highlighted.
    menuCell()->setBackgroundColor(m_isSelected ? m_menuStyle.backgroundSelectionColor : m_menuStyle.backgroundColor);
    applyTitleColor(m_isSelected ? m_menuStyle.fontSelectionColor : m_menuStyle.fontColor);
}

void ScrollMenuButton::enterEvent(QEnterEvent* event)
{
    Button::enterEvent(event);
    mouseEntered();
}

void ScrollMenuButton::leaveEvent(QEvent* event)
{
    Button::leaveEvent(event);
    mouseExited();
}

void ScrollMenuButton::mouseEntered()
{
    // A second enter without an exit would save the highlight already switched off below, and the
    // exit would then lose the real one.
    if (m_inside)
        return;
    if (m_allowMouseHoverOnSelection) {
        m_previousState = m_highlighted;
        // While highlighted, the cell paints the selection background and would ignore the hover
        // colour.
        highlight(false);
        menuCell()->setIsMouseHovered(true);
        menuCell()->setBackgroundColor(m_menuStyle.mouseHoverColor);
        applyTitleColor(m_menuStyle.fontMouseHoverColor);
    }
    m_inside = true;
}

void ScrollMenuButton::mouseExited()
{
    if (!m_inside)
        return;
    if (m_allowMouseHoverOnSelection) {
        highlight(m_previousState);
        menuCell()->setIsMouseHovered(false);
        applyTitleColor(m_isSelected ? m_menuStyle.fontSelectionColor : m_menuStyle.fontColor);
        menuCell()->setBackgroundColor(m_isSelected ? m_menuStyle.backgroundSelectionColor
                                                    : m_menuStyle.backgroundColor);
    }
    m_inside = false;
}

void ScrollMenuButton::resetCursorRects()
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ScrollMenuButton::highlight(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void ScrollMenuButton::showCheckImage(const char* name)
{
    setImage(KitImages::imageNamed(QString::fromLatin1(name)));
}

void ScrollMenuButton::setSelected(bool selected)
{
    m_isSelected = selected;
    // State and highlight each give the selection look on their own, so deselecting clears both.
    // Selecting does not switch the highlight on; that is a separate call.
    if (!selected) {
        setState(false);
        highlight(false);
    }
    if (isEnabled() && m_allowCheck) {
        m_stateCheck = selected;
        showCheckImage(selected ? kCheckboxChecked : kCheckbox);
    }
    setDefaultDesign();
}

void ScrollMenuButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        Button::mousePressEvent(event);
        return;
    }
    // A click toggles a row in multiple selection; in single selection it never
    // deselects.
    if (m_allowMultiSelection)
        m_isSelected = !m_isSelected;
    else if (!m_isSelected)
        m_isSelected = true;
    // With this cleared, leaving the row after a click returns early in mouseExited() and does not
    // bring back the highlight saved before the click.
    m_inside = false;
    if (isEnabled() && m_allowCheck) {
        m_stateCheck = !m_stateCheck;
        showCheckImage(m_stateCheck ? kCheckboxChecked : kCheckbox);
    }
    if (!m_allowCheck && state())
        setState(false);
    // The delegate may delete this row while handling the call. The guarded pointer then turns
    // null and the base handler is skipped.
    QPointer<ScrollMenuButton> self(this);
    if (!m_allowMultiSelection && m_delegate)
        m_delegate->mouseDownInButton(this);
    if (self)
        Button::mousePressEvent(event);
}

void ScrollMenuButton::setAllowCheck(bool allowCheck)
{
    m_allowCheck = allowCheck;
    // Switching checks off also removes an ordinary icon, so an icon has to be set after this
    // call.
    if (!allowCheck) {
        setAlternateImage(QImage());
        setImage(QImage());
        return;
    }
    if (!isEnabled()) {
        showCheckImage(kCheckboxCheckedDisable);
    } else {
        showCheckImage(kCheckbox);
        m_stateCheck = false;
    }
}

void ScrollMenuButton::changeEvent(QEvent* event)
{
    Button::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    resetCursorRects();
    if (!m_allowCheck)
        return;
    // A disabled row shows the disabled image whatever its selection, and m_stateCheck keeps its
    // value. On enabling, both are derived again from m_isSelected.
    if (!isEnabled()) {
        showCheckImage(kCheckboxCheckedDisable);
    } else if (m_isSelected) {
        showCheckImage(kCheckboxChecked);
        m_stateCheck = true;
    } else {
        showCheckImage(kCheckbox);
        m_stateCheck = false;
    }
}

void ScrollMenuButton::setShouldColorImages(bool color)
{
    // Held twice: the row's flag governs the tint stored in its image, the cell's flag the tint
    // made while drawing the selection look.
    m_shouldColorImages = color;
    menuCell()->setShouldColorImages(color);
}
