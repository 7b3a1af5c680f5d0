#pragma once

#include <QPoint>
#include <QWidget>

class SplitScrollerViewDelegate
{
public:
    virtual ~SplitScrollerViewDelegate() = default;
    // The pointer moved from `origin` to `point` (global coordinates) while dragging.
    virtual void mouseMoveToPoint(const QPoint& point, const QPoint& origin) = 0;
    virtual void mouseFinishDrag() = 0;
};

// The split band's draggable divider: a drag reports each step's travel to its
// delegate, the arrows either side turn orange under the pointer and while dragging.
// While disabled it ignores the mouse and keeps the plain cursor and arrows. Main
// thread only.
class SplitScrollerView : public QWidget
{
    Q_OBJECT

public:
    explicit SplitScrollerView(QWidget* parent = nullptr);

    void setDelegate(SplitScrollerViewDelegate* delegate) { m_delegate = delegate; }
    bool highlighted() const { return m_highlighted; }
    QPoint originPoint() const { return m_originPoint; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHighlighted(bool highlighted);

    SplitScrollerViewDelegate* m_delegate = nullptr;
    QPoint m_originPoint;
    bool m_highlighted = false;
};
