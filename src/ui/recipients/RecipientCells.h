#pragma once

#include <QPersistentModelIndex>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

// The cells of the recipients grids that carry buttons rather than text: the row number
// (a button filling its cell, under a white veil when the row is bound to a send), the
// exclusion cause's icon, and the row's buttons: exclude in the included grid, include
// and delete in the excluded one. Drawn, never one widget per row.
namespace RecipientCells {

// Every icon button is this wide and as high as its cell.
inline constexpr int ButtonWidth = 15;

// Where the buttons lie in a cell, centred on the cell's middle.
QRect excludeButton(const QRect& cell);
QRect includeButton(const QRect& cell);
QRect deleteButton(const QRect& cell);
QRect causeButton(const QRect& cell);

// The icon and the tooltip's interface-text key of an exclusion state.
struct Cause
{
    QString image;
    QString key;
};
Cause causeOfState(qint64 state);

} // namespace RecipientCells

// Draws a recipients grid's number, cause and button cells, takes the presses on their
// buttons and gives their tooltips; the other cells are drawn as usual.
class RecipientCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Button
    {
        None,
        Number,
        Exclude,
        Include,
        Delete,
        Cause
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    // The button under a point of a cell; a disabled button is none.
    static Button buttonAt(const QModelIndex& index, const QRect& cell, const QPoint& at);
    // The tooltip of the button under a point; empty for none.
    static QString toolTipAt(const QModelIndex& index, const QRect& cell, const QPoint& at);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    // A number was clicked, with the keys held.
    void numberClicked(int row, Qt::KeyboardModifiers modifiers);
    // A row's button was clicked.
    void buttonClicked(int row, RecipientCellDelegate::Button button);

private:
    QPersistentModelIndex m_pressed;
    Button m_pressedButton = Button::None;
};
