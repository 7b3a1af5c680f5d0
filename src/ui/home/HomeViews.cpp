/*
 * Paints and wires the small widgets of the home screen: shortcut buttons and their pictures, the
 * two halves of a switch, a scroll area that leaves the wheel alone, and the news rows. A shortcut
 * button and its picture are siblings inside one tile: the button places its title by the
 * picture's geometry, while the picture takes its size from the tile's parent. A news row is
 * filled by setWithText, which also fixes its height; its resize handler then fits the label and
 * the click overlay, and a click goes through fire to the feed's link check before a page opens.
 */
#include "HomeViews.h"

#include "HomeLayout.h"
#include "NewsFeed.h"
#include "core/Log.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/SectionPictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

QFont titleFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// The shortcuts' pictures, their lines light on the tile.
void drawPicture(QPainter& painter, int kind, const QRectF& box)
{
    // The stroke grows with the picture but is at least 2 wide: a side of 96 gives 4, a side of 48
    // or less gives 2.
    const qreal side = std::min(box.width(), box.height());
    SectionPictures::draw(painter, kind, box, QColor(235, 235, 235), std::max(2.0, side / 24));
}

} // namespace

// ---- OverallBigButt

OverallBigButt::OverallBigButt(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void OverallBigButt::setIndex(int index)
{
    m_index = index;
    update();
}

// Takes the midpoint between the picture's bottom and the button's bottom, less the title's
// height, scaled by 0.85. With a picture ending at 60, a button 120 high and a title of 16 this is
// (90 - 16) * 0.85 = 62.9. The picture's position is in the tile's coordinates and height() is the
// button's own, so the two match when the button fills the tile.
qreal OverallBigButt::titleY(qreal titleHeight) const
{
    const QWidget* tile = parentWidget();
    const QObjectList siblings = tile ? tile->children() : QObjectList();
    QWidget* picture = nullptr;
    int widgets = 0;
    // The picture is known only by its place: the second widget among the tile's children, the
    // button itself included. Children that are not widgets are not counted, but creating, raising
    // or lowering siblings in another order changes which one is measured.
    for (QObject* child : siblings) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && ++widgets == 2)
            picture = widget;
    }
    if (!picture)
        return height() - titleHeight - 25;
    const float bottom = float(picture->y() + picture->height());
    return (float(bottom + float(height())) * 0.5f - float(titleHeight)) * 0.85f;
}

void OverallBigButt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    const bool pressed = isDown();
    if (pressed) {
        painter.fillRect(frame, QColor(62, 62, 62));
        painter.fillRect(QRectF(0, frame.height() - 4, frame.width(), 4), ColorSystem::orangeCorpColor());
    } else {
        painter.fillRect(frame, QColor(71, 71, 71));
        painter.fillRect(QRectF(0, 0, 1, frame.height()), QColor(62, 62, 62));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont());
    const QFontMetricsF metrics(painter.font());
    const qreal titleHeight = metrics.height();
    painter.setPen(m_mouseInside ? QColor(Qt::white) : QColor(190, 190, 190));
    painter.drawText(QRectF(0, titleY(titleHeight), frame.width(), titleHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                     text().toUpper());
}

void OverallBigButt::enterEvent(QEnterEvent* event)
{
    m_mouseInside = true;
    update();
    QAbstractButton::enterEvent(event);
}

void OverallBigButt::leaveEvent(QEvent* event)
{
    m_mouseInside = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The hover flag stays off until the next enterEvent. No update() is needed for a left press,
// since the base handler sets the button down and repaints it.
void OverallBigButt::mousePressEvent(QMouseEvent* event)
{
    // A press ends the hover look: the pressed tile shows its own colours.
    m_mouseInside = false;
    QAbstractButton::mousePressEvent(event);
}

// ---- HomeImageView

HomeImageView::HomeImageView(int kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // Mouse events pass through to what lies beneath, so the picture does not take clicks meant
    // for the shortcut's button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Falls back by steps: the area's size when the tile has a parent, the tile's own size when it has
// none, and the default size for a picture without a tile.
QSizeF HomeImageView::intrinsicContentSize() const
{
    // The tile's own parent is the shortcuts' area, whose size the pictures follow.
    const QWidget* tile = parentWidget();
    const QWidget* area = tile ? tile->parentWidget() : nullptr;
    if (!area)
        return tile ? HomeLayout::imageSize(tile->size()) : HomeLayout::imageSize();
    return HomeLayout::imageSize(area->size());
}

QSize HomeImageView::sizeHint() const
{
    return intrinsicContentSize().toSize();
}

void HomeImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 4 on each side leaves room for the stroke, which is centred on its line and
    // would otherwise be cut at the widget's edge.
    drawPicture(painter, m_kind, QRectF(rect()).adjusted(4, 4, -4, -4));
}

// ---- HomeSwitchButton

HomeSwitchButton::HomeSwitchButton(bool isLeft, QWidget* parent)
    : QAbstractButton(parent)
    , m_isLeft(isLeft)
{
    setCheckable(true);
    // Auto-exclusive buttons under the same parent act as one group: checking one half unchecks
    // the other, and a click on the checked half leaves it checked.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
}

// A horizontal margin other than 0 replaces x outright; 0 means unset. For a 14 by 10 picture in a
// 28 by 20 button without margins, the left half gets (4, 5) and the right half (7, 5). A vertical
// margin of 2 would lift y from 5 to 3.
QPointF HomeSwitchButton::imageOrigin(const QSizeF& imageSize) const
{
    qreal x = (width() - imageSize.width()) / 2;
    if (m_imageHorizontalMargin != 0)
        x = m_imageHorizontalMargin;
    else if (m_isLeft)
        x = 4;
    const qreal y = (height() - imageSize.height()) / 2 - m_imageVerticalMargin;
    return {x, y};
}

void HomeSwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp with
    // antialiasing on.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Rounded on the outer pair of corners only.
    QPainterPath path;
    path.addRoundedRect(frame, 2, 2);
    QPainterPath square;
    // Covers the inner half with square corners. Uniting it with the rounded shape, rather than
    // drawing both, keeps the outline free of a line down the middle.
    square.addRect(m_isLeft ? frame.adjusted(frame.width() / 2, 0, 0, 0) : frame.adjusted(0, 0, -frame.width() / 2, 0));
    path = path.united(square);
    painter.fillPath(path,
                     isChecked() ? QColor::fromRgbF(0.709f, 0.705f, 0.705f) : QColor::fromRgbF(0.835f, 0.823f, 0.823f));
    painter.setPen(QColor(196, 196, 196));
    painter.drawPath(path);
    // The picture: a list (left half) or a chart line (right half), 10 points high.
    const QSizeF picture(14, 10);
    const QPointF origin = imageOrigin(picture);
    painter.setPen(QPen(QColor(110, 110, 110), 1.5));
    if (m_isLeft) {
        for (int line = 0; line < 3; ++line)
            painter.drawLine(QPointF(origin.x(), origin.y() + 1 + line * 4),
                             QPointF(origin.x() + picture.width(), origin.y() + 1 + line * 4));
    } else {
        painter.drawPolyline(QList<QPointF>{origin + QPointF(0, 9), origin + QPointF(4, 4), origin + QPointF(8, 7),
                                            origin + QPointF(14, 0)});
    }
}

// ---- HomeScrollView

HomeScrollView::HomeScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

void HomeScrollView::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event travels on to the parent widget, so an outer scroll area can still
    // use it.
    event->ignore();
}

// ---- NewsCellView

NewsCellView::NewsCellView(QWidget* parent)
    : QWidget(parent)
{
    // This widget draws nothing itself: it only holds the icon's place, and paintEvent draws the
    // icon at its geometry.
    m_picto = new QWidget(this);
    m_picto->setGeometry(9, 20, 15, 15);
    m_picto->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text = new QLabel(this);
    m_text->setGeometry(TextX, 0, 200, 38);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_text->font();
    font.setPixelSize(12);
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, QColor(70, 70, 70));
    m_text->setPalette(palette);
    // Created last so that it lies above the label and the icon and receives clicks over the whole
    // row. The geometry given here is provisional; resizeEvent stretches it over the row.
    m_overlay = new QPushButton(this);
    m_overlay->setObjectName(QStringLiteral("newsItem"));
    m_overlay->setFlat(true);
    m_overlay->setCursor(Qt::PointingHandCursor);
    m_overlay->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    m_overlay->setGeometry(0, 0, width(), 42);
    connect(m_overlay, &QPushButton::clicked, this, &NewsCellView::fire);
}

// Measures at the fixed TextWidth, which is the label's width in a row 237 wide (237 - 30 - 8 =
// 199). The 12 pixel font must match the constructor's. Rounding up keeps the last line whole: a
// wrapped height of 28.4 gives 29 + 10 = 39. An empty title gives 10.
int NewsCellView::heightForString(const QString& title)
{
    if (title.isEmpty())
        return 10;
    QFont font;
    font.setPixelSize(12);
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, TextWidth, 1000),
                                                           Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title);
    return int(std::ceil(bounds.height())) + 10;
}

void NewsCellView::setWithText(const QString& title, const QString& link, bool pair)
{
    m_link = link;
    m_pair = pair;
    m_text->setText(title);
    m_text->setToolTip(link);
    const int textHeight = heightForString(title) - 10;
    m_text->setGeometry(TextX, 0, m_text->width(), textHeight + 10);
    // Centres the icon on the row: a row of 38 puts the 15 high icon at 11. The floor of 0 matters
    // for an empty title, where the row of 10 is lower than the icon.
    m_picto->move(m_picto->x(), std::max(0, (textHeight + 10 - m_picto->height()) / 2));
    setFixedHeight(textHeight + 10);
    update();
}

void NewsCellView::fire()
{
    if (!NewsFeed::isOpenableLink(m_link)) {
        QV_LOG_DEBUG("Failed to open url: %1", m_link);
        return;
    }
    if (!LinkOpening::open(QUrl(m_link.trimmed())))
        QV_LOG_DEBUG("Failed to open url: %1", m_link);
}

void NewsCellView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The label keeps at least 40 of width, so a very narrow row never gives it a zero or negative
    // size.
    m_text->resize(std::max(40, width() - TextX - 8), m_text->height());
    m_overlay->setGeometry(rect());
}

void NewsCellView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_pair ? QColor(Qt::white) : QColor::fromRgbF(0.959f, 0.959f, 0.959f));
    // The feed icon: an orange disc with the waves of a feed.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF icon = m_picto->geometry();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorSystem::orangeCorpColor());
    painter.drawEllipse(icon);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.setBrush(Qt::NoBrush);
    // The common centre of the dot and both arcs, 4.5 in from the icon's lower left. Arc angles
    // count in sixteenths of a degree, so 0 to 90 * 16 is the upper right quarter.
    const QPointF corner(icon.left() + 4.5, icon.bottom() - 4.5);
    painter.drawEllipse(corner, 0.8, 0.8);
    painter.drawArc(QRectF(corner.x() - 4, corner.y() - 4, 8, 8), 0, 90 * 16);
    painter.drawArc(QRectF(corner.x() - 7, corner.y() - 7, 14, 14), 0, 90 * 16);
}
