#pragma once

#include "ui/kit/Button.h"

// The base button of the screens: shows the pointing-hand cursor over itself while it
// is enabled, visible and not marked noPointingHand, and tells a MouseHovering cell when
// the pointer enters (true), leaves or clicks (false), redrawing after each.
class PointingHandCursorButton : public Button
{
    Q_OBJECT

public:
    explicit PointingHandCursorButton(QWidget* parent = nullptr);

    bool noPointingHand() const { return m_noPointingHand; }
    void setNoPointingHand(bool noPointingHand);
    // A payload the owner keeps with the button; the button never reads it.
    QVariant obj() const { return m_obj; }
    void setObj(const QVariant& obj) { m_obj = obj; }

    bool mouseIsInside() const { return m_mouseIsInside; }
    // Installs the pointing-hand cursor, or removes any cursor of the button's own.
    virtual void resetCursorRects();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Tells a MouseHovering cell, then marks the button for redrawing.
    void tellCellMouseInside(bool inside);

private:
    bool m_mouseIsInside = false;
    bool m_noPointingHand = false;
    QVariant m_obj;
};
