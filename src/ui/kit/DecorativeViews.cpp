/*
 * Small widgets that are independent of each other, most of them painting a background, frame or
 * arrow from their own members. The overlay dims what lies beneath and takes the mouse events,
 * while the icon box paints nothing itself and restyles a child label as the pointer enters,
 * leaves or presses.
 */
#include "ui/kit/DecorativeViews.h"

#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManagerCreateCampaign.h"

#include <QLabel>
#include <QVBoxLayout>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// --- ControlBackground ------------------------------------------------------------------------

void ControlBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset puts the one-point frame on whole pixels instead of spreading it over
    // two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(236, 236, 236));
    // The shade is confined to the top 15 percent: in a box 40 high it has faded out after 6
    // points.
    fill.setColorAt(0.15, QColor(247, 247, 247));
    fill.setColorAt(1, QColor(247, 247, 247));
    painter.fillPath(path, fill);
    painter.setPen(QColor(200, 200, 200));
    painter.drawPath(path);
}

// --- ColorGradientView ------------------------------------------------------------------------

ColorGradientView::ColorGradientView(QWidget* parent)
    : QWidget(parent)
    , m_startingColor(QColor::fromRgbF(0.9f, 0.9f, 0.9f))
{
}

void ColorGradientView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // One flat colour does not depend on position, so filling just the exposed part is enough. The
    // gradient below needs the whole bounds.
    if (!m_endingColor.isValid() || m_endingColor == m_startingColor) {
        painter.fillRect(event->rect(), m_startingColor);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF b = rect();
    const QPointF centre = b.center();
    // Two-circle gradients from a 10-point circle in the middle (the ending colour) to a
    // 5-point circle at each side edge (the starting colour), each over its own half.
    for (const qreal endX : {b.x() + b.width(), 0.0}) {
        // Qt takes the centre circle first and the focal circle last, and position 0 lies on the
        // focal one. That is why the ending colour belongs to the middle.
        QRadialGradient gradient(QPointF(endX, b.height() / 2), 5, centre, 10);
        gradient.setColorAt(0, m_endingColor);
        gradient.setColorAt(1, m_startingColor);
        // In a view 200 wide the first pass fills 100 to 200 and the second 0 to 100, so neither
        // paints over the other's gradient.
        const QRectF half = endX > centre.x() ? QRectF(centre.x(), b.y(), b.width() / 2, b.height())
                                              : QRectF(b.x(), b.y(), b.width() / 2, b.height());
        painter.fillRect(half, gradient);
    }
}

// --- ArrowUp ------------------------------------------------------------------------------------

ArrowUp::ArrowUp(QWidget* parent)
    : QWidget(parent)
{
    initData();
}

void ArrowUp::initData()
{
    m_lineWidth = 1;
    m_percentPosition = 0.5f;
    m_color = Qt::black;
}

void ArrowUp::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void ArrowUp::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // An invalid colour leaves whatever lies behind the arrow visible.
    if (m_backgroundColor.isValid())
        painter.fillRect(rect(), m_backgroundColor);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = event->rect();
    const qreal lw = m_lineWidth;
    // Used as an x coordinate in points, not as a share of the width: with the default the arrow's
    // left foot stands at 0.5.
    const qreal p = m_percentPosition;
    // In unflipped terms: baseline yb at the bottom, apex P above it.
    const qreal yb = lw / 2;
    // For a full repaint at height 20 and line width 1 this is 0.5 + 20 - 2 = 18.5. It serves as
    // the height of the peak and as half the width of the arrow, so the peak is at x 19 and the
    // right foot at 37.5.
    const qreal apex = yb + r.height() - 2 * lw;
    // The points are worked out with y growing upwards, while Qt's y grows downwards: at height 20
    // the baseline 0.5 becomes 19.5 and the peak 18.5 becomes 1.5.
    auto flip = [this](qreal x, qreal y) { return QPointF(x, height() - y); };
    QPainterPath path;
    path.moveTo(flip(r.x(), yb));
    path.lineTo(flip(p, yb));
    path.lineTo(flip(p + apex, apex));
    path.lineTo(flip(p + 2 * apex, yb));
    path.lineTo(flip(r.x() + r.width(), yb));
    painter.setPen(QPen(m_color, lw));
    painter.drawPath(path);
}

// --- CollectionItemImage ----------------------------------------------------------------------

void CollectionItemImage::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void CollectionItemImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 2, 2);
    // A null image leaves just the frame.
    if (!m_image.isNull()) {
        painter.save();
        painter.setClipPath(path);
        // Stretches the picture to the whole widget without keeping its proportions; the clip
        // trims it to the rounded corners.
        painter.drawImage(QRectF(rect()), m_image);
        // The clip has to go before the frame is drawn, or the outer half of the frame's line
        // would be cut off.
        painter.restore();
    }
    painter.setPen(QPen(borderColor(), 1));
    painter.drawPath(path);
}

// --- CollectionItemOverlay -------------------------------------------------------------------

CollectionItemOverlay::CollectionItemOverlay(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt would not deliver moves made with no button held, and mouseMoveEvent
    // could not stop them.
    setMouseTracking(true);
}

void CollectionItemOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 2, 2);
    // The opacity of 0.3 comes out as 77 of 255 after rounding.
    painter.fillPath(path, QColor(0, 0, 0, int(0.3 * 255 + 0.5)));
}

// The events stop here: neither the views beneath nor the parents see them.
void CollectionItemOverlay::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler would ignore the event, and Qt would then offer it to the parent. So
    // the base class is not called, here or in the handlers below.
    event->accept();
}
void CollectionItemOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
void CollectionItemOverlay::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
void CollectionItemOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

IconViewBox::IconViewBox(QWidget* parent)
    : QWidget(parent)
    , m_textField(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textField);
    // A label normally lets its parent show through; with this on, it fills itself with the Window
    // colour set below.
    m_textField->setAutoFillBackground(true);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Window, QColor(255, 204, 0));
    m_textField->setPalette(palette);
    // Comes last because it reads and changes the label.
    applyStyle(RestStyle);
}

void IconViewBox::setText(const QString& text)
{
    m_textField->setText(text);
    // The font and colour are derived from the text and the style together, so new text is styled
    // again, in the current style: a box under the pointer keeps its hover look.
    applyStyle(m_style);
}

void IconViewBox::applyStyle(int style)
{
    m_style = style;
    // Only the attributes of the first character are read, and they apply to the whole label. A
    // font or colour they lack leaves the label's present one unchanged.
    const TextAttributes attributes = FontManagerCreateCampaign::styledText(m_textField->text(), style).attributesAt(0);
    if (attributes.font)
        m_textField->setFont(*attributes.font);
    if (attributes.foregroundColor) {
        // Starts from the label's present palette so that the background colour set in the
        // constructor survives.
        QPalette palette = m_textField->palette();
        palette.setColor(QPalette::WindowText, *attributes.foregroundColor);
        m_textField->setPalette(palette);
    }
}

void IconViewBox::enterEvent(QEnterEvent*)
{
    applyStyle(HoverStyle);
}

void IconViewBox::leaveEvent(QEvent*)
{
    applyStyle(RestStyle);
}

void IconViewBox::mousePressEvent(QMouseEvent* event)
{
    // A press drops the hover look though the pointer is still inside; it comes back when the
    // pointer next enters.
    applyStyle(RestStyle);
    // The base handler ignores the press, so it travels on to the parent, which can react to the
    // click.
    QWidget::mousePressEvent(event);
}
