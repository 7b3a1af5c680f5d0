#pragma once

#include "ui/kit/MaskingView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The popin "window": a borderless, transparent overlay inside the main window that
// covers exactly one host view (its back view, held weakly) and follows it when the
// host or any of its parents moves or resizes. A masking view over its whole area keeps
// the mouse away from the host; the popins' frames lie above the mask. While it is
// shown the keyboard focus stays out of the host: focus that lands on a control under
// the mask comes back to the popins.
class PopinWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PopinWindow(QWidget* parent = nullptr);
    ~PopinWindow() override;

    QWidget* backView() const { return m_backView; }
    void setBackView(QWidget* view);
    // The window the overlay is attached to: the back view's top-level window.
    QWidget* parentWindow() const { return m_parentWindow; }
    MaskingView* maskingView() const { return m_maskingView; }
    bool isResizing() const { return m_resizing; }

    // Attaches to the back view's window, fits itself over the back view and comes to
    // the front of that window, taking the keyboard focus.
    void makeKeyAndOrderFront();
    void makeKeyAndOrderFront(QWidget* window);
    // Stops following the back view, then hides.
    void orderOut();

signals:
    // The overlay took a new size (its popins re-centre themselves).
    void frameDidChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redisplay();
    void updateFrame();
    void observe();
    void stopObserving();
    void keepFocusOutOfBackView(QWidget* now);

    QPointer<QWidget> m_backView;
    QPointer<QWidget> m_parentWindow;
    QPointer<MaskingView> m_maskingView;
    QList<QPointer<QWidget>> m_observed;
    bool m_resizing = false;
    QMetaObject::Connection m_focusGuard;
};
