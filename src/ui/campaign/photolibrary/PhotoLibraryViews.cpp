/*
 * Draws the folder outline and the thumbnail grid and adapts the photo library model to Qt's item
 * views. The outline's delegate finds its element through the address stored in the row, while the
 * grid's list model reads the shown photos straight from the library model. Painting a tile asks
 * for its decoration, which starts the thumbnail's load on first use; when it has come,
 * thumbnailReady leads to dataChanged and the tile is painted again. A click on a tile leaves the
 * grid as didSelectItem with the photo's element.
 */
#include "PhotoLibraryViews.h"

#include "PhotoLibraryModel.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/KitFonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A cell is 200 pixels square and the margin is taken off each side, so the painted tile measures
// 190 by 190.
constexpr int Tile = 200;
constexpr int TileMargin = 5;

const PhotoLibraryElement* elementOf(const QModelIndex& index)
{
    // The pointer does not own the element, so whoever fills the rows must keep it alive. A row
    // without the role gives null.
    return reinterpret_cast<const PhotoLibraryElement*>(index.data(PhotoLibraryRoles::Element).value<quintptr>());
}

// A folder, open or closed, in the row's colour.
void drawFolder(QPainter* painter, const QRectF& box, bool open, const QColor& color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1.2));
    painter->setBrush(Qt::NoBrush);
    QPainterPath back;
    back.moveTo(box.left(), box.bottom());
    back.lineTo(box.left(), box.top() + 1);
    // The next points form the folder's tab: in a box 16 wide its top ends at about 6.1 and slopes
    // down 2 pixels to reach the body's edge at about 7.7.
    back.lineTo(box.left() + box.width() * 0.38, box.top() + 1);
    back.lineTo(box.left() + box.width() * 0.48, box.top() + 3);
    back.lineTo(box.right(), box.top() + 3);
    back.lineTo(box.right(), box.bottom());
    back.closeSubpath();
    painter->drawPath(back);
    if (open) {
        QPainterPath flap;
        // The flap leans to the right: its upper edge starts 3 pixels inside the box and ends 2
        // pixels beyond it. Its fill covers the lines of the back behind it.
        flap.moveTo(box.left(), box.bottom());
        flap.lineTo(box.left() + 3, box.top() + 6);
        flap.lineTo(box.right() + 2, box.top() + 6);
        flap.lineTo(box.right(), box.bottom());
        painter->setBrush(ColorSystem::lightGreyColor());
        painter->drawPath(flap);
    } else {
        painter->drawLine(QPointF(box.left(), box.top() + 6), QPointF(box.right(), box.top() + 6));
    }
    painter->restore();
}

void drawCamera(QPainter* painter, const QRectF& box, const QColor& color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1.1));
    painter->setBrush(Qt::NoBrush);
    const QRectF body(box.left(), box.top() + 2, box.width(), box.height() - 2);
    painter->drawRoundedRect(body, 1.5, 1.5);
    painter->drawRect(QRectF(box.left() + box.width() * 0.3, box.top(), box.width() * 0.35, 2));
    // For the 13 by 10 box used by the cell, the body is 8 high and the lens gets a radius of 2.4.
    const double r = body.height() * 0.3;
    painter->drawEllipse(body.center(), r, r);
    painter->restore();
}

} // namespace

void PhotoLibraryCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PhotoLibraryElement* element = elementOf(index);
    if (!element)
        return;
    painter->save();
    const QRect r = option.rect.adjusted(4, 0, -4, 0);
    const bool expandable = element->isExpandable();
    int x = r.left();
    if (expandable) {
        drawFolder(painter, QRectF(x, r.center().y() - 6, 16, 12), element->expanded, ColorSystem::darkGreyColor());
        x += 16 + 6;
    }
    QFont font = KitFonts::arial(14, expandable ? KitFonts::Trait::Bold : KitFonts::Trait::None);
    painter->setFont(font);
    // An empty folder can carry the selected flag but is not drawn in orange, since selecting it
    // did not change the photos in the grid.
    const bool chosen = !element->children.isEmpty() && element->selected && !expandable;
    painter->setPen(chosen ? ColorSystem::orangeCorpColor() : ColorSystem::darkGreyColor());
    const QFontMetrics metrics(font);
    // A folder that does not open keeps 50 pixels free for the count and the camera. An expandable
    // one has neither and may use the full width.
    const QString name = metrics.elidedText(element->name, Qt::ElideRight, r.right() - x - (expandable ? 0 : 50));
    painter->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, name);
    if (!expandable) {
        // The position moves on by the width of the shortened name, so the count follows the
        // visible text. The bracket is drawn in two parts around the camera: first "(12" for
        // twelve photos, then the icon, then ")".
        x += metrics.horizontalAdvance(name) + 4;
        const QFont small = KitFonts::arial(12);
        painter->setFont(small);
        painter->setPen(ColorSystem::greyColor());
        const QString count = QStringLiteral("(%1").arg(InterfaceNumbers::count(element->photosCount()));
        const QFontMetrics smallMetrics(small);
        painter->drawText(QRect(x, r.top(), 60, r.height()), Qt::AlignVCenter | Qt::AlignLeft, count);
        x += smallMetrics.horizontalAdvance(count) + 2;
        drawCamera(painter, QRectF(x, r.center().y() - 5, 13, 10), ColorSystem::greyColor());
        x += 15;
        painter->drawText(QRect(x, r.top(), 20, r.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral(")"));
    }
    painter->restore();
}

QSize PhotoLibraryCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width is the base class's; the height is fixed at 28 whatever the font.
    return {QStyledItemDelegate::sizeHint(option, index).width(), 28};
}

PhotoLibraryOutline::PhotoLibraryOutline(QWidget* parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("photoLibraryOutline"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The view must not open or close rows by itself: the controller does it from the model's
    // answer, which keeps the view in step with the element's expanded flag that the icon is drawn
    // from.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(18);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new PhotoLibraryCell(this));
}

PhotoLibraryGridModel::PhotoLibraryGridModel(PhotoLibraryModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
    connect(&model, &PhotoLibraryModel::photosChanged, this, &PhotoLibraryGridModel::reset);
    connect(&model, &PhotoLibraryModel::thumbnailReady, this, [this](const PhotoLibraryElement* element) {
        // The thumbnail may belong to a folder that is no longer shown. It then has no row here
        // and is ignored, but its image stays in the library model's cache.
        const auto row = m_rows.constFind(element);
        if (row != m_rows.cend())
            emit dataChanged(index(*row), index(*row));
    });
}

void PhotoLibraryGridModel::reset()
{
    beginResetModel();
    m_rows.clear();
    const QList<PhotoLibraryElement::Ptr>& photos = m_model.shownPhotos();
    // Maps each photo to its row, so a finished thumbnail finds its tile without a search; the
    // third photo, for example, maps to row 2.
    for (int row = 0; row < photos.size(); ++row)
        m_rows.insert(photos.at(row).get(), row);
    endResetModel();
}

int PhotoLibraryGridModel::rowCount(const QModelIndex& parent) const
{
    // A list has no nested rows, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_model.shownPhotos().size());
}

PhotoLibraryElement::Ptr PhotoLibraryGridModel::elementAt(int row) const
{
    const QList<PhotoLibraryElement::Ptr>& photos = m_model.shownPhotos();
    // A row outside the list gives null, which data, paint and the click handler each test for.
    return row >= 0 && row < photos.size() ? photos.at(row) : nullptr;
}

QVariant PhotoLibraryGridModel::data(const QModelIndex& index, int role) const
{
    const PhotoLibraryElement::Ptr element = elementAt(index.row());
    if (!element)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return element->name;
    case Qt::DecorationRole:
        // This is more than a read: the first ask starts the load and returns a null image. Photos
        // are thus loaded as the view asks for them, not all at once when a folder is selected.
        return m_model.thumbnail(element);
    case PhotoLibraryRoles::Element:
        return QVariant::fromValue(reinterpret_cast<quintptr>(element.get()));
    default:
        return {};
    }
}

PhotoLibraryGridItem::PhotoLibraryGridItem(PhotoLibraryModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QSize PhotoLibraryGridItem::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Must match the grid size set in PhotoLibraryGrid; both use the same constant.
    return {Tile, Tile};
}

void PhotoLibraryGridItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The delegate works only on a PhotoLibraryGridModel set directly on the view. With another
    // model, such as a proxy, the cast gives null and nothing is painted.
    const auto* grid = qobject_cast<const PhotoLibraryGridModel*>(index.model());
    const PhotoLibraryElement::Ptr element = grid ? grid->elementAt(index.row()) : nullptr;
    if (!element)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile = QRectF(option.rect).adjusted(TileMargin, TileMargin, -TileMargin, -TileMargin);
    painter->fillRect(tile, ColorSystem::lightGreyColor235());
    // Fetched before the missing test below, because this call creates the thumbnail's entry when
    // there is none.
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    if (!image.isNull()) {
        // The image is fitted into the tile and centred, and a small one is enlarged. An image of
        // 400 by 200 becomes 190 by 95, with equal grey bands above and below.
        const QSizeF size = QSizeF(image.size()).scaled(tile.size(), Qt::KeepAspectRatio);
        const QRectF target(tile.center().x() - size.width() / 2, tile.center().y() - size.height() / 2, size.width(),
                            size.height());
        painter->drawImage(target, image);
    } else if (m_model.isThumbnailMissing(element)) {
        painter->setPen(ColorSystem::greyColor());
        painter->setFont(KitFonts::arial(12));
        painter->drawText(tile.adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
                          Strings::text(QStringLiteral("UcCampImageAPI_PhotoUnavailable")));
    } else {
        // Still loading: a ring with a gap.
        painter->setPen(QPen(ColorSystem::greyColor(), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // ring starts at the top and runs 270 degrees, which leaves the upper right quarter open.
        painter->drawArc(QRectF(tile.center().x() - 14, tile.center().y() - 14, 28, 28), 90 * 16, 270 * 16);
    }
    // Painted last, so the pale veil and the button lie over the photo, the missing text or the
    // ring alike. The button is only a picture: a click anywhere in the cell counts.
    if (hovered) {
        painter->fillRect(tile, QColor(255, 255, 255, 110));
        const QString title = Strings::text(QStringLiteral("UcCampImageAPI_Select"));
        const QFont font = KitFonts::arial(13, KitFonts::Trait::Bold);
        // The 30 extra pixels give 15 on each side of the title, so a title 60 wide gets a button
        // of 90.
        const int width = QFontMetrics(font).horizontalAdvance(title) + 30;
        const QRectF button(tile.center().x() - width / 2.0, tile.center().y() - 15, width, 30);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ColorSystem::orangeCorpColor());
        painter->drawRoundedRect(button, 4, 4);
        painter->setPen(Qt::white);
        painter->setFont(font);
        painter->drawText(button, Qt::AlignCenter, title);
    }
    painter->restore();
}

PhotoLibraryGrid::PhotoLibraryGrid(PhotoLibraryModel& model, QWidget* parent)
    : QListView(parent)
    , m_gridModel(new PhotoLibraryGridModel(model, this))
{
    setObjectName(QStringLiteral("photoLibraryGrid"));
    setViewMode(IconMode);
    // Icon mode would otherwise let the user drag tiles around, so movement is set explicitly.
    setMovement(Static);
    setResizeMode(Adjust);
    setGridSize(QSize(Tile, Tile));
    setUniformItemSizes(true);
    // Turning selection off does not stop the clicked signal, which is what the grid acts on.
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setModel(m_gridModel);
    setItemDelegate(new PhotoLibraryGridItem(model, this));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const PhotoLibraryElement::Ptr element = m_gridModel->elementAt(index.row()))
            emit didSelectItem(element);
    });
}

QRect PhotoLibraryGrid::tileRect(int row) const
{
    // The rectangle is in viewport coordinates and so moves with scrolling. A row outside the list
    // gives an invalid index and an empty rectangle.
    return visualRect(m_gridModel->index(row));
}
