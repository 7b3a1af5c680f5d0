#pragma once

#include "ui/kit/AttributedString.h"

#include <QPointer>
#include <QWidget>

// The application's own hover tooltip: one shared dark bubble (grey 0.198, radius 3,
// margin 5) with white text and a 10 × 5 arrow pointing down at the middle of a view's
// top edge, 1 point above it. Each show moves the one bubble to the new view and text.
class Tooltip : public QWidget
{
    Q_OBJECT

public:
    static Tooltip* instance();
    static void showWithText(const AttributedString& text, QWidget* view);
    static void hide();

    AttributedString text() const { return m_text; }
    QWidget* attachedView() const { return m_view; }
    // The point the arrow touches, in global coordinates.
    QPoint attachPoint() const { return m_attachPoint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tooltip();
    void showText(const AttributedString& text, QWidget* view);
    void hideText();

    AttributedString m_text;
    QPointer<QWidget> m_view;
    QPoint m_attachPoint;
};
