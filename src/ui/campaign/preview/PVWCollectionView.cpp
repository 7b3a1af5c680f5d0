/*
 * Shows preview items as a wrapping grid of fixed-size tiles and keeps each check box in step with
 * its item. The gallery sorts the items, builds a tile for each and places them by hand; a tile
 * copies what it must show from its item in refresh, and paintEvent draws that copy. Tiles share
 * the item objects with the rest of the program, so whoever changes an item must call refreshItem
 * or refreshAll to see the change. Ticking a box writes straight to the item, and a click on a
 * finished tile is passed up as a signal.
 */
#include "PVWCollectionView.h"

#include "PVWCaptureTypeImages.h"
#include "ui/kit/SpinnerView.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The picture's frame in a tile: a thumbnail's proportions, above the check box.
const QRect PictureFrame(13, 6, 120, 156);

} // namespace

// The item must not be null: its type and name are read at once. The parameter is moved from, so
// the body has to use m_item.
PVWCollectionViewItem::PVWCollectionViewItem(PVWItemPtr item, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
{
    setFixedSize(PVWCollectionView::ItemWidth, PVWCollectionView::ItemHeight);
    setObjectName(QStringLiteral("previewTile.%1").arg(m_item->Type()));
    m_checkBox = new QCheckBox(m_item->Name(), this);
    m_checkBox->setObjectName(QStringLiteral("previewTileCheck.%1").arg(m_item->Type()));
    // QRect::bottom() is the last row inside, 161 here, so the box starts at 171 and ends before
    // 193, within the tile's 201.
    m_checkBox->setGeometry(8, PictureFrame.bottom() + 10, width() - 12, 22);
    QFont font = m_checkBox->font();
    font.setPointSize(9);
    m_checkBox->setFont(font);
    QPalette palette = m_checkBox->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.349, 0.349, 0.349));
    m_checkBox->setPalette(palette);
    connect(m_checkBox, &QCheckBox::toggled, this, &PVWCollectionViewItem::stateChanged);
    m_spinner = new SpinnerView(this);
    m_spinner->setGeometry(PictureFrame.center().x() - 16, PictureFrame.center().y() - 16, 32, 32);
    refresh();
}

// Resets spinner and picture first, so nothing of the former state remains, then derives them from
// the item. No state and -1 both give the placeholder, 0 the spinner, 1 the thumbnail.
void PVWCollectionViewItem::refresh()
{
    m_spinner->hide();
    m_spinner->stopAnimation();
    m_shown = QImage();
    m_showsThumbnail = false;
    const std::optional<qint64> state = m_item->State();
    if (!state || *state == -1) {
        m_shown = PVWCaptureTypeImages::image(m_item->Type());
    } else if (*state == 1) {
        m_shown = m_item->thumbnail;
        // A finished item may have no thumbnail; the frame then stays empty and the text property
        // says "finished" instead of "capture".
        m_showsThumbnail = !m_shown.isNull();
    } else if (*state == 0) {
        m_spinner->show();
        m_spinner->startAnimation();
    }
    // What the tile shows, in words, for the interface driver.
    setProperty("text", !state         ? QStringLiteral("client")
                        : *state == -1 ? QStringLiteral("failed")
                        : *state == 0  ? QStringLiteral("awaited")
                                       : (m_showsThumbnail ? QStringLiteral("capture") : QStringLiteral("finished")));
    setCursor(m_item->isFinished() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Without the blocker, unticking the box of a disabled item would run stateChanged and clear
    // isSelected. An item selected but not enabled shows an empty box and keeps its selection.
    const QSignalBlocker blocker(m_checkBox);
    m_checkBox->setEnabled(m_item->isEnabled);
    m_checkBox->setChecked(m_item->isEnabled && m_item->isSelected);
    update();
}

void PVWCollectionViewItem::stateChanged(bool checked)
{
    m_item->isSelected = checked;
}

void PVWCollectionViewItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_item->isFinished())
        emit didAskPreviewOfItem(m_item);
    QWidget::mouseReleaseEvent(event);
}

void PVWCollectionViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(QColor(0xe1, 0xe4, 0xe8));
    painter.setBrush(QColor(0xfa, 0xfb, 0xfc));
    // One pixel larger to the left and top; as the pen also draws the right and bottom edges one
    // pixel out, the border surrounds the picture without covering it.
    painter.drawRect(PictureFrame.adjusted(-1, -1, 0, 0));
    if (!m_shown.isNull())
        painter.drawImage(PictureFrame, m_shown);
    // An empty state does not compare equal to -1, so a tile outside a run keeps its placeholder
    // ungreyed.
    if (m_item->State() == -1) {
        // A failed capture: the placeholder greyed, with a cross.
        painter.fillRect(PictureFrame, QColor(255, 255, 255, 150));
        painter.setPen(QPen(QColor(0xc6, 0x28, 0x28), 3));
        const QPoint c = PictureFrame.center();
        painter.drawLine(c + QPoint(-12, -12), c + QPoint(12, 12));
        painter.drawLine(c + QPoint(-12, 12), c + QPoint(12, -12));
    }
    // An unknown flag counts as showing images. The 22-pixel badge starts 24 before the last
    // column and row, leaving 3 pixels free at the corner.
    if (m_item->IsNoImage().value_or(false))
        painter.drawImage(QPoint(PictureFrame.right() - 24, PictureFrame.bottom() - 24),
                          PVWCaptureTypeImages::noImageBadge());
}

PVWCollectionView::PVWCollectionView(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<PVWItemPtr> PVWCollectionView::sorted(QList<PVWItemPtr> items)
{
    std::stable_sort(items.begin(), items.end(), [](const PVWItemPtr& a, const PVWItemPtr& b) {
        const int order = QString::compare(a->Name(), b->Name(), Qt::CaseSensitive);
        if (order != 0)
            return order < 0;
        // True only when a shows images and b does not; twins with equal flags compare as
        // equivalent, and the stable sort keeps their given order.
        return !a->IsNoImage().value_or(false) && b->IsNoImage().value_or(false);
    });
    return items;
}

// Rounds up to whole rows: width 500 holds 3 tiles, so 7 tiles take (7 + 2) / 3 = 3 rows, 603
// high. A width under 146 still counts one per row, which also avoids dividing by zero.
int PVWCollectionView::heightForCount(int width, int count)
{
    if (count <= 0)
        return 0;
    const int perRow = std::max(1, width / ItemWidth);
    return ((count + perRow - 1) / perRow) * ItemHeight;
}

int PVWCollectionView::heightForWidth(int width) const
{
    return heightForCount(width, int(m_tiles.size()));
}

// Deletes the old tiles, so pointers taken from tiles() before the call are dead afterwards.
void PVWCollectionView::setContent(const QList<PVWItemPtr>& items)
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const PVWItemPtr& item : sorted(items)) {
        auto* tile = new PVWCollectionViewItem(item, this);
        connect(tile, &PVWCollectionViewItem::didAskPreviewOfItem, this, &PVWCollectionView::didAskPreviewOfItem);
        // A child added to a parent that is already visible stays hidden until shown.
        tile->show();
        m_tiles.append(tile);
    }
    layoutTiles();
    updateGeometry();
}

// Matches by address, not by identifier; an item without a tile here changes nothing.
void PVWCollectionView::refreshItem(const PVWItem* item)
{
    for (PVWCollectionViewItem* tile : std::as_const(m_tiles))
        if (tile->item().get() == item)
            tile->refresh();
}

void PVWCollectionView::refreshAll()
{
    for (PVWCollectionViewItem* tile : std::as_const(m_tiles))
        tile->refresh();
}

void PVWCollectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTiles();
}

// Must count tiles per row as heightForCount does, or the last row could be cut off. With 3 per
// row, tile 4 goes to column 1, row 1, at (146, 201).
void PVWCollectionView::layoutTiles()
{
    const int perRow = std::max(1, width() / ItemWidth);
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->move(int(i % perRow) * ItemWidth, int(i / perRow) * ItemHeight);
}
