#pragma once

#include <QWidget>

// Backgrounds of panels; drawing only. Their bands are placed from the bottom edge
// (y up), as the panel images are cut; the drawing turns that into Qt's y-down
// coordinates (the header bands sit at the top).

// A framed panel from a nine-part image ("panel_tl" … "panel_mm").
class Panel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A yellow bottom bar (three-part image, start cap and centre).
class BottomBarYellowView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A white panel with a light grey 43-point header band.
class PanelWhiteHeader : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The rectangles drawn, in y-down coordinates: the body and the header band.
    QRectF bodyRect() const;
    QRectF headerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A panel with a dark 38-point header band, side lines and a white body.
class PanelBlackHeader : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QRectF bandRect() const;
    QRectF sideLineRect(bool right) const;
    QRectF bodyRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A light content area with its bottom corners rounded (a mask).
class PanelContent : public QWidget
{
    Q_OBJECT
public:
    explicit PanelContent(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
