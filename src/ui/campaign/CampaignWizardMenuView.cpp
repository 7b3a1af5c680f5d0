/*
 * Draws the visible menu items as rows of equal height and turns a click back into the item under
 * it. rows() is the single source of the drawing order: painting, the size hint and the hit test
 * all go through it, so they agree on which item is on which row. The list is rebuilt at each use,
 * and a change signal from the menu only asks for a new layout and repaint.
 */
#include "CampaignWizardMenuView.h"

#include "CampaignWizardMenu.h"
#include "core/Strings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kRowHeight = 30;
constexpr int kIndent = 22;

} // namespace

CampaignWizardMenuView::CampaignWizardMenuView(CampaignWizardMenu* menu, QWidget* parent)
    : QWidget(parent), m_menu(menu)
{
    // A visibility change alters the number of rows and with it sizeHint(), so a repaint alone
    // would leave the layout with the old height.
    connect(menu, &CampaignWizardMenu::itemChanged, this, [this] {
        updateGeometry();
        update();
    });
}

// A hidden top-level item takes its children with it, whatever their own visible state. The rules
// leave some of message B's pages visible while the group is hidden, and rely on this.
QList<CampaignWizardMenuItem*> CampaignWizardMenuView::rows() const
{
    QList<CampaignWizardMenuItem*> rows;
    for (const auto& item : m_menu->root()->children()) {
        if (!item->isVisible())
            continue;
        rows.append(item.get());
        for (const auto& child : item->children())
            if (child->isVisible())
                rows.append(child.get());
    }
    return rows;
}

int CampaignWizardMenuView::rowCount() const
{
    return static_cast<int>(rows().size());
}

CampaignWizardMenuItem* CampaignWizardMenuView::itemAtRow(int row) const
{
    const auto all = rows();
    return row >= 0 && row < all.size() ? all.at(row) : nullptr;
}

// The pointer is only compared while painting, never dereferenced.
void CampaignWizardMenuView::setSelectedItem(const CampaignWizardMenuItem* item)
{
    m_selected = item;
    update();
}

// The 8 is a margin of 4 above and below the rows: five rows give 5 * 30 + 8 = 158.
QSize CampaignWizardMenuView::sizeHint() const
{
    return {220, rowCount() * kRowHeight + 8};
}

void CampaignWizardMenuView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xF4, 0xF5, 0xF7));
    // The same top margin of 4 is subtracted in mouseReleaseEvent; the two have to change
    // together.
    int y = 4;
    int step = 0;
    for (CampaignWizardMenuItem* item : rows()) {
        const bool child = item->parent() != m_menu->root();
        const QRect row(0, y, width(), kRowHeight);
        if (item == m_selected)
            p.fillRect(row, QColor(0xDD, 0xE6, 0xF5));
        const int x = child ? 12 + kIndent : 12;
        const QColor ink = item->isEnabled() ? QColor(0x22, 0x2B, 0x38) : QColor(0xA6, 0xAC, 0xB5);
        if (!child) {
            // The step number in a disc: blue when the page can be opened.
            ++step;
            const QRectF disc(x, y + 6, 18, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(item->isEnabled() ? QColor(0x2D, 0x6C, 0xDF) : QColor(0xC9, 0xCE, 0xD6));
            p.drawEllipse(disc);
            p.setPen(Qt::white);
            QFont small = font();
            small.setPointSizeF(small.pointSizeF() * 0.8);
            small.setBold(true);
            p.setFont(small);
            p.drawText(disc, Qt::AlignCenter, QString::number(step));
        }
        QFont text = font();
        text.setBold(!child);
        p.setFont(text);
        p.setPen(ink);
        const int textX = child ? x : x + 26;
        // The text ends 28 short of the right edge, which leaves room for the tick starting at 22
        // from it.
        p.drawText(QRect(textX, y, width() - textX - 28, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
            Strings::text(item->title()));
        if (item->isValidated() && item->isEnabled()) {
            // A tick for the pages whose part of the campaign is complete.
            QPainterPath tick;
            const qreal tx = width() - 22;
            const qreal ty = y + kRowHeight / 2.0;
            tick.moveTo(tx, ty);
            tick.lineTo(tx + 4, ty + 4);
            tick.lineTo(tx + 11, ty - 5);
            p.setPen(QPen(QColor(0x2E, 0xA0, 0x5A), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        y += kRowHeight;
    }
}

void CampaignWizardMenuView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click at y 33 gives row 0 and one at y 34 gives row 1; below the last row itemAtRow
    // returns null.
    CampaignWizardMenuItem* item = itemAtRow((event->position().toPoint().y() - 4) / kRowHeight);
    if (item && item->isEnabled() && event->button() == Qt::LeftButton)
        emit itemClicked(item);
}
