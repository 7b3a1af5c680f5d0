#pragma once

#include <QPointer>
#include <QWidget>

class CloseMenuButtonView;

class CloseMenuButtonViewDelegate
{
public:
    virtual ~CloseMenuButtonViewDelegate() = default;
    virtual void close(CloseMenuButtonView* sender) = 0;
};

// The invisible click catcher of pop-up menus: it covers the content of the window the
// menu opens in and holds the menu; a mouse-down anywhere on it (anywhere outside the
// menu) asks the delegate to close. Other mouse events stop here.
class CloseMenuButtonView : public QWidget
{
    Q_OBJECT

public:
    explicit CloseMenuButtonView(QWidget* parent = nullptr);

    CloseMenuButtonViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CloseMenuButtonViewDelegate* delegate) { m_delegate = delegate; }
    // Lays the catcher over the whole content of the window and shows it on top.
    void showOver(QWidget* window);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CloseMenuButtonViewDelegate* m_delegate = nullptr;
};
