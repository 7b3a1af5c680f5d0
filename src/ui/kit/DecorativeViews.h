#pragma once

#include <QColor>
#include <QWidget>

// A light, softly bordered control background (rounded, with a faint top shade),
// stretched over the view's bounds.
class ControlBackground : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat colour, or a horizontal blend with `endingColor` in the middle fading to
// `startingColor` at both side edges (two radial gradients).
class ColorGradientView : public QWidget
{
    Q_OBJECT
public:
    explicit ColorGradientView(QWidget* parent = nullptr);

    QColor startingColor() const { return m_startingColor; }
    void setStartingColor(const QColor& color) { m_startingColor = color; }
    // Invalid: flat.
    QColor endingColor() const { return m_endingColor; }
    void setEndingColor(const QColor& color) { m_endingColor = color; }
    // Kept for the layouts that set it; the drawing does not read it.
    int angle() const { return m_angle; }
    void setAngle(int angle) { m_angle = angle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_startingColor;
    QColor m_endingColor;
    int m_angle = 90;
};

// A line along the bottom with an upward triangular notch whose left foot stands at x =
// `percentPosition` (a coordinate, not a fraction), apex P to the right and right foot
// 2P, P being the height less twice the line width.
class ArrowUp : public QWidget
{
    Q_OBJECT
public:
    explicit ArrowUp(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width) { m_lineWidth = width; }
    float percentPosition() const { return m_percentPosition; }
    void setPercentPosition(float position) { m_percentPosition = position; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initData();
    QColor m_color;
    float m_lineWidth = 1;
    float m_percentPosition = 0.5f;
    QColor m_backgroundColor;
};

// An image view for collection items: the image scaled into the bounds under a thin
// light-grey rounded border.
class CollectionItemImage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    static QColor borderColor() { return QColor::fromRgbF(0.831f, 0.831f, 0.831f); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

// A translucent black rounded layer laid over a collection item; it swallows the mouse
// so that nothing beneath it is clicked.
class CollectionItemOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit CollectionItemOverlay(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class QLabel;

// A box whose label takes the campaign screens' text style 49 while the pointer is over
// it and style 48 otherwise (a press sets 48 again); a pointing hand over the box. The
// label's background is yellow.
class IconViewBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RestStyle = 48;
    static constexpr int HoverStyle = 49;

    explicit IconViewBox(QWidget* parent = nullptr);

    QLabel* textField() const { return m_textField; }
    void setText(const QString& text);
    // The style the label shows now.
    int currentStyle() const { return m_style; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyStyle(int style);

    QLabel* m_textField;
    int m_style = RestStyle;
};
