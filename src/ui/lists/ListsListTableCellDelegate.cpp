/*
 * Draws the cells of the contacts grid and runs the in-place editing of their text. Painting
 * chooses by column identifier between a row number, action icons, a cause icon and elided text,
 * which may carry a search highlight. An edit passes through createEditor, setEditorData and
 * updateEditorGeometry, then through setModelData once the text is committed. The event filter
 * stands before that commit and can hold back the key that would cause it. The grid supplies the
 * shared state: its model, its filter, the hovered row and the current cell.
 */
#include "ListsListTableCellDelegate.h"

#include "ListsListTableFilter.h"
#include "ListsListTableView.h"
#include "core/EmailAddress.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/KitFonts.h"
#include "ui/widgets/TableCells.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

const QColor kBrown(153, 102, 51);
const QColor kIconGrey(90, 90, 90);

// The trash can of the delete buttons.
void drawTrash(QPainter& painter, const QRectF& button)
{
    // Offsets are taken from the button's centre, so the icon follows the button but keeps its
    // size: the lid spans 11 units and the body runs from 4 above the centre to 6 below.
    const QPointF c = button.center();
    painter.setPen(QPen(kIconGrey, 1.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(c.x() - 5.5, c.y() - 4), QPointF(c.x() + 5.5, c.y() - 4));
    painter.drawLine(QPointF(c.x() - 1.5, c.y() - 5.5), QPointF(c.x() + 1.5, c.y() - 5.5));
    painter.drawRoundedRect(QRectF(c.x() - 4, c.y() - 4, 8, 10), 1.2, 1.2);
    painter.drawLine(QPointF(c.x() - 1.5, c.y() - 1.5), QPointF(c.x() - 1.5, c.y() + 4));
    painter.drawLine(QPointF(c.x() + 1.5, c.y() - 1.5), QPointF(c.x() + 1.5, c.y() + 4));
}

// The people-going-back arrow of the re-include buttons.
void drawUsersBack(QPainter& painter, const QRectF& button)
{
    const QPointF c = button.center();
    painter.setPen(QPen(kIconGrey, 1.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(c.x() + 2, c.y() - 3), 2.5, 2.5);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so 180
    // * 16 draws the upper half of the ellipse: the shoulders under the head.
    painter.drawArc(QRectF(c.x() - 2.5, c.y() + 0.5, 9, 8), 0, 180 * 16);
    QPainterPath arrow;
    arrow.moveTo(c.x() - 1, c.y() - 1);
    arrow.lineTo(c.x() - 6.5, c.y() - 1);
    arrow.moveTo(c.x() - 4, c.y() - 3.5);
    arrow.lineTo(c.x() - 6.5, c.y() - 1);
    arrow.lineTo(c.x() - 4, c.y() + 1.5);
    painter.drawPath(arrow);
}

// The cause icons: two sheets for a duplicate, a struck "@" for a bad syntax, a struck
// globe for a bad domain.
void drawCause(QPainter& painter, const QRectF& button, const QString& image)
{
    const QPointF c = button.center();
    painter.setPen(QPen(kIconGrey, 1.3));
    painter.setBrush(Qt::NoBrush);
    if (image == QLatin1String("exclu-doublon")) {
        painter.drawRect(QRectF(c.x() - 5.5, c.y() - 5.5, 7, 8));
        // The white fill hides the part of the back sheet that the front one covers, here 3 wide
        // and 5 high; without it both outlines would show through each other. An image name
        // matching none of the branches draws nothing.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(c.x() - 1.5, c.y() - 2.5, 7, 8));
    } else if (image == QLatin1String("exclu-syntaxe")) {
        QFont font = KitFonts::arial(12, KitFonts::Trait::Bold);
        painter.setFont(font);
        painter.drawText(button, Qt::AlignCenter, QStringLiteral("@"));
        painter.setPen(QPen(QColor(200, 40, 40), 1.5));
        painter.drawLine(QPointF(c.x() - 6, c.y() + 6), QPointF(c.x() + 6, c.y() - 6));
    } else if (image == QLatin1String("exclu-domaine")) {
        painter.drawEllipse(c, 6, 6);
        painter.drawEllipse(c, 2.5, 6);
        painter.drawLine(QPointF(c.x() - 6, c.y()), QPointF(c.x() + 6, c.y()));
        painter.setPen(QPen(QColor(200, 40, 40), 1.5));
        painter.drawLine(QPointF(c.x() - 6, c.y() + 6), QPointF(c.x() + 6, c.y() - 6));
    }
}

} // namespace

// The grid is also the QObject parent, so it deletes the delegate along with itself.
ListsListTableCellDelegate::ListsListTableCellDelegate(ListsListTableView* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

// The background is filled first because every branch draws over it. The icon helpers change the
// pen, brush and font freely, which the save and restore around the whole body keep from leaking
// into the next cell.
void ListsListTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const ListsListTableModel* model = m_grid->gridModel();
    const QString id = model->columnIdentifierAt(index.column());
    const int row = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    const bool mouseOver = m_grid->currentRowMouseOver() == row;
    const QRect rect = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, TableCellLook::backgroundColor(selected, mouseOver, row % 2 == 1));
    if (id == ListsListTableModel::indexRowColumn()) {
        // The number button fills its cell.
        painter->fillRect(rect, selected ? QColor(241, 132, 52) : QColor(236, 236, 236));
        painter->setPen(QColor(222, 222, 222));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->setFont(KitFonts::arial(11));
        painter->setPen(selected ? Qt::white : QColor(110, 110, 110));
        painter->drawText(rect, Qt::AlignCenter, index.data().toString());
    } else if (id == ListsListTableModel::deleteColumn()) {
        drawTrash(*painter, ListsListCellGeometry::deleteButton(rect));
    } else if (id == ListsListTableModel::includeDeleteColumn()) {
        drawUsersBack(*painter, ListsListCellGeometry::includeButton(rect));
        drawTrash(*painter, ListsListCellGeometry::includeDeleteButton(rect));
    } else {
        TableCellLook::drawRightBorder(*painter, QRectF(rect));
        if (id == ListsListTableModel::kindColumn()) {
            drawCause(*painter, ListsListCellGeometry::kindButton(rect),
                      ListsListCellGeometry::kindImage(index.data(ListsListTableModel::StateRole).toInt()));
        } else {
            const QString text = index.data().toString();
            // A cell holding the search text is highlighted whole; the current one in brown.
            const int highlight = index.data(ListsListTableModel::HighlightRole).toInt();
            QColor pen = TableCellLook::textColor(selected, QColor());
            const QRect textRect = rect.adjusted(10, 0, -10, 0);
            // The font has to be set before the text is measured: both the elision and the
            // highlight band use the painter's current metrics. In a cell 120 wide the text has
            // 100, after the margin of 10 on each side.
            painter->setFont(KitFonts::arial(13));
            const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
            // 0 means no highlight, 2 the current match, and another positive value an ordinary
            // match. The pen is replaced together with the band, so the text stays readable even
            // on a selected row.
            if (highlight > 0) {
                const QColor background = highlight == 2 ? kBrown : QColor(Qt::yellow);
                pen = highlight == 2 ? QColor(Qt::white) : ColorSystem::greyColor();
                // Measured on the elided text, so the band stops where the visible text stops.
                QRect band = painter->fontMetrics().boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
                painter->fillRect(band.adjusted(-2, -1, 2, 1), background);
            }
            painter->setPen(pen);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
    }
    painter->restore();
}

// Returning null makes the view open no editor, which is how cells stay closed to editing while
// the filter is working. That test comes before beginEdit, so the model is not told of an edit
// that never opens.
QWidget* ListsListTableCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                  const QModelIndex& index) const
{
    if (m_grid->filter()->isFiltering())
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("contactCellEditor"));
    editor->setFrame(false);
    editor->setFont(KitFonts::arial(13));
    m_grid->gridModel()->beginEdit(index.row(), index.column());
    return editor;
}

void ListsListTableCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Takes EditRole, whereas painting takes the default display role, so a model may offer
    // different text for editing than for show.
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void ListsListTableCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                      const QModelIndex&) const
{
    const QRect cell = option.rect;
    // Centres an editor 20 high in the row: for a cell at y 50 with height 30, the top is 50 + 15
    // - 10 = 55, leaving 5 above and below.
    editor->setGeometry(cell.x() + 6, cell.y() + cell.height() / 2 - 10, cell.width() - 12, 20);
}

void ListsListTableCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text();
    ListsListTableModel* model = m_grid->gridModel();
    // Fetched before endEdit, while the row number still designates the edited contact. The queued
    // calls below use this contact rather than the index, which could point to another row by the
    // time they run.
    const auto contact = model->contactAt(index.row());
    const auto outcome = model->endEdit(index.row(), index.column(), text);
    // What follows may move the row: it waits until the editor is closed.
    const QPointer<ListsListTableView> grid(m_grid);
    if (outcome == ListsListTableModel::EditOutcome::AddressCorrected) {
        QMetaObject::invokeMethod(
            m_grid,
            [grid, text, contact] {
                // The call runs on a later pass of the event loop; the QPointer reads null if the
                // grid has been destroyed meanwhile.
                if (grid)
                    grid->gridModel()->emailIsCorrected(text, contact);
            },
            Qt::QueuedConnection);
    } else if (outcome == ListsListTableModel::EditOutcome::Unchanged) {
        QMetaObject::invokeMethod(
            m_grid,
            [grid, contact] {
                if (grid)
                    grid->filter()->updateCriterionsForContact(contact);
            },
            Qt::QueuedConnection);
    }
}

void ListsListTableCellDelegate::setRefusedLook(QLineEdit* editor, bool refused)
{
    // The dynamic property carries the same state as the colours, so it can be read without
    // examining the style sheet.
    editor->setProperty("refusedAddress", refused);
    editor->setStyleSheet(refused ? QStringLiteral("QLineEdit { color: rgb(200,30,30); background: rgb(253,226,226); "
                                                   "border: 1px solid rgb(215,40,40); }")
                                  : QString());
}

// Checks the address before the base class sees Return, Enter or Tab, the keys on which it commits
// and closes a line editor. The column and row come from the grid's current index, so the cell
// being edited must be the current one.
bool ListsListTableCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = m_grid->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) &&
            m_grid->gridModel()->columnIdentifierAt(current.column()) == ListsListTableModel::emailColumn()) {
            if (m_grid->gridModel()->isAddressRefused(current.row(), editor->text())) {
                // Refused: the editor stays open, in red, and nothing is stored.
                setRefusedLook(editor, true);
                // Consuming the key keeps it from the base filter, so setModelData is not reached
                // by this key press.
                return true;
            }
            setRefusedLook(editor, false);
        }
    }
    // An accepted address, a key in another column and all other events take the normal path,
    // where the base class does the committing and closing.
    return QStyledItemDelegate::eventFilter(object, event);
}
