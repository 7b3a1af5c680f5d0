#pragma once

#include <QPoint>
#include <QScrollArea>
#include <QWidget>

// A row of a table cell's action buttons: its visible children are laid out as 25-point
// squares, 3 points apart, the last ending 8 points before the right edge, centred
// vertically. Hidden children keep their frames and take no place.
class CellButtonsView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void layoutButtons();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

namespace ViewTransform {
// Moves the view to the origin (its parent's coordinates) with an animation of that
// duration in seconds.
void translateToOrigin(QWidget* view, const QPoint& origin, float duration);
} // namespace ViewTransform

class GRHTrackingMouseViewDelegate
{
public:
    virtual ~GRHTrackingMouseViewDelegate() = default;
    // True on every move of the pointer over the view, false when it leaves.
    virtual void isSelected(bool selected) = 0;
};

// A transparent layer over a chart that follows the pointer and tells its delegate.
class GRHTrackingMouseView : public QWidget
{
    Q_OBJECT
public:
    explicit GRHTrackingMouseView(QWidget* parent = nullptr);

    GRHTrackingMouseViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(GRHTrackingMouseViewDelegate* delegate) { m_delegate = delegate; }
    // The last pointer position in the view's coordinates.
    QPoint mouseLoc() const { return m_mouseLoc; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    GRHTrackingMouseViewDelegate* m_delegate = nullptr;
    QPoint m_mouseLoc;
};

// A borderless, transparent tool window that can take the keyboard, whatever flags it
// is created with.
class QVPanel : public QWidget
{
    Q_OBJECT
public:
    explicit QVPanel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // Stored for the screens that place the panel; the panel does not read it.
    int reverseYOrigin() const { return m_reverseYOrigin; }
    void setReverseYOrigin(int origin) { m_reverseYOrigin = origin; }

private:
    int m_reverseYOrigin = -1;
};

// A plain view that keeps a fixed content height but grows to fill its parent's height
// (at the top of the parent).
class ContentScrollView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    int contentHeight() const { return m_height; }
    void setHeightView(int height);
    // What a drawing does first: takes the height once, then fills the parent.
    void fitToParent();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_height = 0;
};

class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollWheel() = 0;
};

// A scroll area without horizontal scroller that shows the top of its document at its
// first drawing and tells a delegate of every wheel event.
class ScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    bool isResizing() const { return m_isResizing; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isResizing = true;
    ScrollViewDelegate* m_delegate = nullptr;
};
