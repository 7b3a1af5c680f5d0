#pragma once

#include <QColor>
#include <QWidget>

// A cover that dims what lies below it and keeps the mouse away from it: clicks,
// drags, moves, hover and wheel events stop here whether or not the mask is drawn.
// It takes the focus when clicked, so that no control beneath keeps it.
class MaskingView : public QWidget
{
    Q_OBJECT

public:
    explicit MaskingView(QWidget* parent = nullptr);

    bool hideMask() const { return m_hideMask; }
    // Only stores; the change shows at the next redraw.
    void setHideMask(bool hideMask) { m_hideMask = hideMask; }
    // Stores and redraws at once.
    void hide(bool hideMask);
    using QWidget::hide;

    // Black at 75 % opacity unless set.
    QColor maskingColor() const { return m_maskingColor; }
    void setMaskingColor(const QColor& color) { m_maskingColor = color; }

protected:
    // The bounds filled with the masking colour, the two bottom corners rounded (radius 2).
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_hideMask = false;
    QColor m_maskingColor;
};

// A masking view that draws nothing: an invisible cover that still swallows the events.
class ClearMaskingView : public MaskingView
{
    Q_OBJECT

public:
    explicit ClearMaskingView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
