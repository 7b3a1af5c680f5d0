/*
 * Paints a family of small widgets with QPainter: a translucent layer, a length bar, a box with a
 * title band, tiled panels, a search background and stars. The paint handlers choose geometry and
 * colours, and leave gradients, rounded paths and tiling to KitPainting, outlines to OutlineStroke
 * and image lookup to KitImages. The length bar and the stars also build child widgets when told
 * to. For the stars, set() has to come before setScore(), which otherwise has no labels to change.
 */
#include "ui/kit/DrawnViews.h"

#include "ui/kit/KitImages.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/OutlineStroke.h"
#include "ui/kit/ProgressBarContentView.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

QColor plainGreen()
{
    return QColor(0, 255, 0);
}

} // namespace

// Glass

Glass::Glass(QWidget* parent)
    : QWidget(parent)
{
}

void Glass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.4f));
}

// Progress bar

ProgressBarView::ProgressBarView(QWidget* parent)
    : QWidget(parent)
{
    m_startColor = plainGreen();
    m_endColor = plainGreen();
}

// The filled part gets its width and colours here, so size the bar and set its colours first; a
// later change reaches it with the next call. A fraction of 0.25 on a 200-point bar gives 50
// points.
void ProgressBarView::setProgressValue(float fraction)
{
    // Direct children only: deleting one also deletes its descendants, which a recursive list
    // would still hold as dangling pointers.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        delete *it;
    auto* content = new ProgressBarContentView(this);
    content->setGeometry(QRect(0, 0, int(std::lround(fraction * width())), height()));
    content->setStartColor(m_startColor);
    content->setEndColor(m_endColor);
    // A child added to a parent that is already visible stays hidden until shown.
    content->show();
}

void ProgressBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterPath whole;
    whole.addRect(QRectF(rect()));
    KitPainting::fillVertical(painter, whole, QColor(102, 102, 102), QColor(145, 145, 145));
}

// Openable box

OpenableView::OpenableView(QWidget* parent)
    : QWidget(parent)
{
    initData();
}

void OpenableView::initData()
{
    m_isOpen = false;
    m_isArrowed = false;
    m_titleDrawOff = false;
    m_isModeling = false;
    // Equal to kInnerViewTop, so by default the band ends where the inner view begins.
    m_buttonHeight = 46;
    m_cornerRadius = 2;
    m_borderSize = 1;
    m_borderColor = QColor(178, 178, 178);
    m_backColor = QColor(244, 244, 244);
    m_gradientColorStart = QColor(212, 212, 212);
    m_gradientColorEnd = QColor(222, 222, 222);
}

// The old view is detached, not deleted, so the box no longer owns it. Null just empties the box;
// passing the current view again fits it to the present size. A box 200 high leaves it 154 points,
// one under 46 leaves it none.
void OpenableView::setInnerView(QWidget* view)
{
    if (m_innerView && m_innerView != view)
        m_innerView->setParent(nullptr);
    if (view) {
        // Reparenting hides a widget, hence the show() once it is placed.
        view->setParent(this);
        // A fixed strip, whatever buttonHeight says.
        view->setGeometry(0, kInnerViewTop, width(), std::max(0, height() - kInnerViewTop));
        view->show();
    }
    m_innerView = view;
}

void OpenableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point in, so a 1-point line centred on the path stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = KitPainting::roundedRect(box, m_cornerRadius);
    painter.fillPath(path, m_backColor);
    if (!m_titleDrawOff) {
        const QPainterPath band = KitPainting::roundedRect(QRectF(0, 0, width(), m_buttonHeight), m_cornerRadius);
        // The start colour lies along the band's bottom, the end colour along its top.
        KitPainting::fillVertical(painter, band, m_gradientColorEnd, m_gradientColorStart);
    }
    // Stroked after the band, which starts at the widget's very edge and would otherwise cover the
    // border.
    OutlineStroke::stroke(painter, path, m_borderSize, m_borderColor);
    if (m_isArrowed) {
        const QImage arrow =
            KitImages::imageNamed(m_isOpen ? QStringLiteral("top-2-small") : QStringLiteral("bottom-2-small"));
        // The size in points, not pixels: an image 24 pixels wide at ratio 2 takes 12 points, and
        // in a 300-point box its left edge is at 274.
        const QSizeF size = arrow.deviceIndependentSize();
        painter.drawImage(QRectF(QPointF(width() - size.width() - 14, 12), size), arrow);
    }
}

// List panels

ListPanel::ListPanel(const QString& imageName, QWidget* parent)
    : QWidget(parent)
    , m_imageName(imageName)
{
}

void ListPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KitPainting::tileImage(painter, QRectF(rect()), KitImages::imageNamed(m_imageName));
}

// Search box background

QV_SearchView::QV_SearchView(QWidget* parent)
    : QWidget(parent)
{
}

void QV_SearchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = KitPainting::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2);
    painter.fillPath(path, Qt::white);
    OutlineStroke::stroke(painter, path, 1, QColor::fromRgbF(0.69f, 0.686f, 0.686f));
}

// Stars

StarPanel3::StarPanel3(QWidget* parent)
    : QWidget(parent)
{
}

// The stars start at 0, 34 and 68, leaving 6 points between them. All flags return to unlit, so a
// score set earlier is lost.
void StarPanel3::set()
{
    for (int i = 0; i < 3; ++i) {
        auto* star = new QLabel(this);
        star->setGeometry(34 * i, 0, 28, 26);
        star->setPixmap(QPixmap::fromImage(KitImages::imageNamed(QStringLiteral("starOff.png"))));
        star->show();
        m_stars[i] = star;
        m_lit[i] = false;
    }
}

// A score of 2 lights stars 0 and 1; zero or less lights none, 3 or more lights all.
void StarPanel3::setScore(int score)
{
    for (int i = 0; i < 3; ++i) {
        m_lit[i] = i < score;
        if (m_stars[i])
            m_stars[i]->setPixmap(QPixmap::fromImage(
                KitImages::imageNamed(m_lit[i] ? QStringLiteral("starOn.png") : QStringLiteral("starOff.png"))));
    }
}

// Null before set() as well as for an index outside 0 to 2.
QLabel* StarPanel3::star(int index) const
{
    return index >= 0 && index < 3 ? m_stars[index] : nullptr;
}
bool StarPanel3::isLit(int index) const
{
    return index >= 0 && index < 3 && m_lit[index];
}

// Unscrolling scroll view

UnscrollingScrollView::UnscrollingScrollView(QWidget* parent)
    : QScrollArea(parent)
{
}

void UnscrollingScrollView::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent widget, and skipping the base handler keeps
    // this view's content still.
    event->ignore();
}
