/*
 * Turns mouse positions into a chosen credit step and paints the bar, its marks, labels and
 * cursor. A press or drag goes through choose to nearestIndex and then setSelectedIndex, which
 * stores the index, asks for a repaint and calls the handler. Painting and hit testing share
 * xForItemIndex, so a click finds a mark where it is drawn. Positions are computed from the
 * current width each time, so a resize needs no extra step.
 */
#include "CreditsSliderView.h"

#include "core/NumberString.h"
#include "core/Strings.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor Grey(120, 120, 120);
const QColor MarkColor(161, 161, 161);
const QColor SelectedColor(140, 174, 84);
const QColor OtherColor(88, 88, 88);

QString labelOf(const CreditsPack& pack, bool annual)
{
    const std::optional<InAppShopPack>& shown = annual ? pack.inAppShopItem.year : pack.inAppShopItem.month;
    // A step may lack the monthly or the annual offer; its label is then empty while its mark is
    // still drawn.
    if (!shown)
        return QString();
    const QString count = NumberString::stringWithThousandAndDecimalFormat(shown->credits);
    // The shop's own label of the largest step is in the shop's language: the interface
    // writes its own.
    return pack.isMax ? Strings::text(QStringLiteral("UcInAppPurchaseCreditsRenew_AndMore")).arg(count) : count;
}

QFont labelFont(bool selected)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(selected);
    return font;
}

constexpr qreal LabelGap = 6;

} // namespace

// m_selected tests the member, not the moved-from parameter, and so needs m_packs to stay declared
// before it. The first step is selected without a handler call, so the owner reads selectedPack
// for the initial state.
CreditsSliderView::CreditsSliderView(QList<CreditsPack> packs, QWidget* parent)
    : QWidget(parent)
    , m_packs(std::move(packs))
    , m_selected(m_packs.isEmpty() ? -1 : 0)
{
    setObjectName(QStringLiteral("creditsSlider"));
    setMinimumHeight(90);
    setCursor(Qt::PointingHandCursor);
}

QString CreditsSliderView::label(int index, bool annual) const
{
    return index >= 0 && index < m_packs.size() ? labelOf(m_packs.at(index), annual) : QString();
}

QList<QRectF> CreditsSliderView::labelRects(bool annual) const
{
    // Each label centred on its mark and kept inside the view, then pushed apart from
    // its neighbours: the largest step's label is long and sits at the right edge.
    const qsizetype count = m_packs.size();
    QList<qreal> lefts(count);
    QList<qreal> widths(count);
    const qreal available = width();
    for (int i = 0; i < count; ++i) {
        widths[i] = QFontMetricsF(labelFont(i == m_selected)).horizontalAdvance(label(i, annual)) + 2;
        lefts[i] = std::clamp(qreal(xForItemIndex(i)) - widths[i] / 2, 0.0, std::max(0.0, available - widths[i]));
    }
    // This pass pushes labels right and may send the last one past the edge; the next pass brings
    // it back and moves its neighbours left. In a view 354 wide, take a label 40 wide at 207 and a
    // last one 120 wide at 234: the last goes to 253, then back to 234, and its neighbour ends at
    // 188, which leaves the gap of 6.
    for (int i = 1; i < count; ++i)
        lefts[i] = std::max(lefts[i], lefts[i - 1] + widths[i - 1] + LabelGap);
    for (qsizetype i = count - 1; i >= 0; --i) {
        const qreal limit = i == count - 1 ? available - widths[i] : lefts[i + 1] - LabelGap - widths[i];
        // The floor of 0 wins over the limit, so labels in a view too narrow for them overlap
        // rather than start left of it.
        lefts[i] = std::max(0.0, std::min(lefts[i], limit));
    }
    QList<QRectF> rects;
    rects.reserve(count);
    for (int i = 0; i < count; ++i)
        rects.append(fromBottom(lefts[i], annual ? 9 : 65, widths[i], 20));
    return rects;
}

const CreditsPack* CreditsSliderView::selectedPack() const
{
    return m_selected >= 0 && m_selected < m_packs.size() ? &m_packs.at(m_selected) : nullptr;
}

void CreditsSliderView::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_packs.size() || index == m_selected)
        return;
    // Stored before the handler runs, so that selectedPack already gives the new step inside it.
    m_selected = index;
    update();
    if (m_onSelected)
        m_onSelected(m_packs.at(index));
}

float CreditsSliderView::xForItemIndex(int index, int count, float width)
{
    if (count <= 0)
        return 27.f;
    // With 3 steps and a width of 354, each step takes (354 - 54) / 3 = 100 and the marks fall at
    // 127, 227 and 327.
    return std::trunc(float(index + 1) * (width - 54.f) / float(count) + 27.f);
}

float CreditsSliderView::xForItemIndex(int index) const
{
    return xForItemIndex(index, int(m_packs.size()), float(width()));
}

int CreditsSliderView::nearestIndex(float x, int count, float width)
{
    if (count <= 0)
        return -1;
    // Starting from the last step with a strict comparison settles the ties: with marks at 127,
    // 227 and 327, x = 177 gives step 0 while x = 277 keeps step 2.
    int best = count - 1;
    float bestDistance = std::fabs(xForItemIndex(best, count, width) - x);
    for (int i = 0; i < count; ++i) {
        const float distance = std::fabs(xForItemIndex(i, count, width) - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QRectF CreditsSliderView::fromBottom(qreal x, qreal y, qreal width, qreal height) const
{
    // Qt counts y downwards, so the top is derived: in a view 90 high, the bar at 42 and 9 high
    // starts at 90 - 42 - 9 = 39.
    return QRectF(x, this->height() - y - height, width, height);
}

QRectF CreditsSliderView::sliderRect() const
{
    return fromBottom(20, 42, width() - 40, 9);
}

void CreditsSliderView::choose(float x)
{
    setSelectedIndex(nearestIndex(x, int(m_packs.size()), float(width())));
}

void CreditsSliderView::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    choose(float(event->position().x()));
}

void CreditsSliderView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging || (event->buttons() & Qt::LeftButton))
        choose(float(event->position().x()));
}

void CreditsSliderView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    update();
}

void CreditsSliderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont legend(QStringLiteral("Arial"));
    legend.setPixelSize(10);
    legend.setBold(true);
    painter.setFont(legend);
    painter.setPen(Grey);
    painter.drawText(fromBottom(20, 61, 100, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     Strings::text(QStringLiteral("UcInAppPurchaseCreditsRenew_MonthlyLegend")));
    painter.drawText(fromBottom(20, 5, 100, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     Strings::text(QStringLiteral("UcInAppPurchaseCreditsRenew_YearlyLegend")));

    for (int i = 0; i < m_packs.size(); ++i) {
        const qreal x = xForItemIndex(i);
        painter.fillRect(fromBottom(x, 55, 1, 10), MarkColor);
        painter.fillRect(fromBottom(x, 26, 1, 10), MarkColor);
    }
    for (const bool annual : {false, true}) {
        const QList<QRectF> rects = labelRects(annual);
        for (int i = 0; i < m_packs.size(); ++i) {
            painter.setFont(labelFont(i == m_selected));
            painter.setPen(i == m_selected ? SelectedColor : OtherColor);
            painter.drawText(rects.at(i), Qt::AlignCenter, labelOf(m_packs.at(i), annual));
        }
    }

    // Without steps the cursor rests at the bar's left end.
    const qreal selectedX = m_selected >= 0 ? qreal(xForItemIndex(m_selected)) : 20;
    const QRectF bar = sliderRect();
    painter.setPen(Qt::NoPen);
    QPainterPath grey;
    grey.addRoundedRect(bar, 4.5, 4.5);
    painter.fillPath(grey, QColor(222, 222, 222));
    QPainterPath green;
    green.addRoundedRect(QRectF(bar.left(), bar.top(), selectedX - bar.left(), bar.height()), 4.5, 4.5);
    painter.fillPath(green, SelectedColor);
    // A width of 22 from selectedX - 11 centres the cursor on the mark, and 38 + 8.5 = 46.5 from
    // the bottom is also the bar's middle, 42 + 4.5. It is painted after the bar to cover the end
    // of the green part.
    const QRectF cursor = fromBottom(std::trunc(selectedX - 11), 38, 22, 17);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawEllipse(QRectF(cursor.center().x() - 8.5, cursor.center().y() - 8.5, 17, 17));
    painter.setBrush(SelectedColor);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(cursor.center(), 3.5, 3.5);
}
