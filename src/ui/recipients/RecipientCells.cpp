/*
 * Draws the icon and number cells of the recipient grids and turns mouse events on them into
 * clicks and tooltips. The rectangle functions serve both painting and hit(), so an icon and its
 * active area stay together. buttonAt and toolTipAt both rest on hit(): the first ignores disabled
 * buttons, the second still explains them. editorEvent remembers the button pressed, paint shows a
 * held number as pressed, and the signal goes out on release over the same button.
 */
#include "RecipientCells.h"

#include "RecipientRowModel.h"
#include "core/Strings.h"
#include "graphics/ImageColor.h"
#include "ui/kit/KitImages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace RecipientCells {

QRect excludeButton(const QRect& cell)
{
    // In a cell at x 100 and 60 wide the button starts at 100 + 30 - 7 = 123. It takes the cell's
    // full height, so a click above or below the icon counts too.
    return {cell.x() + cell.width() / 2 - 7, cell.y(), ButtonWidth, cell.height()};
}

QRect includeButton(const QRect& cell)
{
    // In that same cell this button starts at 105 and the delete button at 140. The 35 between
    // them is the most ButtonWidth can be before the two overlap, in which case hit() would answer
    // Include for the shared part.
    return {cell.x() + cell.width() / 2 - 25, cell.y(), ButtonWidth, cell.height()};
}

QRect deleteButton(const QRect& cell)
{
    return {cell.x() + cell.width() / 2 + 10, cell.y(), ButtonWidth, cell.height()};
}

QRect causeButton(const QRect& cell)
{
    return excludeButton(cell);
}

Cause causeOfState(qint64 state)
{
    // States 2 and 3 share one look. A value without a case, such as 0 or 4, is shown as a manual
    // exclusion, and so is missing data, which toLongLong turns into 0.
    switch (state) {
    case 1:
        return {QStringLiteral("iconExcludeNPAI15"), QStringLiteral("RecipientStateKindEnum_BOUNCE")};
    case 2:
    case 3:
        return {QStringLiteral("iconExcludeBlackList15"), QStringLiteral("RecipientStateKindEnum_BLACKLISTED")};
    case 5:
        return {QStringLiteral("exclu-doublon"), QStringLiteral("RecipientStateKindEnum_DUPLICATE")};
    case 6:
        return {QStringLiteral("exclu-syntaxe"), QStringLiteral("RecipientStateKindEnum_INCORRECT_SYNTAX")};
    case 7:
        return {QStringLiteral("exclu-domaine"), QStringLiteral("RecipientStateKindEnum_BAD_DOMAIN")};
    default:
        return {QStringLiteral("exclu-manuel"), QStringLiteral("RecipientStateKindEnum_EXCLUDE")};
    }
}

} // namespace RecipientCells

namespace {

using Button = RecipientCellDelegate::Button;

const RecipientRowModel* rowModel(const QModelIndex& index)
{
    // Null for an index whose model is of another class, a proxy for instance; the callers then
    // treat the cell as an ordinary one.
    return qobject_cast<const RecipientRowModel*>(index.model());
}

// The button of a cell under a point, enabled or not, and whether it is enabled.
std::pair<Button, bool> hit(const QModelIndex& index, const QRect& cell, const QPoint& at)
{
    const RecipientRowModel* model = rowModel(index);
    if (!model || !cell.contains(at))
        return {Button::None, false};
    const bool enabled = index.flags() & Qt::ItemIsEnabled;
    const int column = index.column();
    // The whole cell is the button, so no smaller rectangle is tested.
    if (column == RecipientRowModel::NumberColumn)
        return {Button::Number, enabled};
    // The cause only informs, so it counts as enabled on a disabled row too. In the other grid
    // this column has no button.
    if (column == RecipientRowModel::KindColumn && model->isExcludedGrid())
        return RecipientCells::causeButton(cell).contains(at) ? std::pair{Button::Cause, true}
                                                              : std::pair{Button::None, false};
    if (column != model->buttonsColumn())
        return {Button::None, false};
    if (!model->isExcludedGrid())
        return RecipientCells::excludeButton(cell).contains(at) ? std::pair{Button::Exclude, enabled}
                                                                : std::pair{Button::None, false};
    // Include is enabled whatever the row's flags say, while Delete follows them. paint draws the
    // two icons by the same rule, and a change here must be made there as well.
    if (RecipientCells::includeButton(cell).contains(at))
        return {Button::Include, true};
    if (RecipientCells::deleteButton(cell).contains(at))
        return {Button::Delete, enabled};
    return {Button::None, false};
}

QImage tinted(const QString& name)
{
    // Each name is coloured once and kept until the program ends, a null result included. The
    // table has no lock, so calls must stay on the GUI thread.
    static QHash<QString, QImage> images;
    auto found = images.find(name);
    if (found == images.end())
        found = images.insert(name, ImageColor::colorizedToDarkGrey(KitImages::imageNamed(name)));
    return *found;
}

void drawIcon(QPainter* painter, const QRect& button, const QString& name, bool enabled)
{
    const QImage image = tinted(name);
    if (image.isNull())
        return;
    // The size is in points, not pixels: an image of 30 pixels with a ratio of 2 takes 15. In a
    // button 20 wide it starts 2.5 in, which is why the place is a QRectF.
    const QSizeF size = image.deviceIndependentSize();
    const QRectF place(button.x() + (button.width() - size.width()) / 2,
                       button.y() + (button.height() - size.height()) / 2, size.width(), size.height());
    // save and restore keep the faded opacity from reaching what is painted next.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!enabled)
        painter->setOpacity(0.3);
    painter->drawImage(place, image);
    painter->restore();
}

} // namespace

Button RecipientCellDelegate::buttonAt(const QModelIndex& index, const QRect& cell, const QPoint& at)
{
    // A disabled button becomes None here, so a press on it is handled like one on an empty part
    // of the cell.
    const auto [button, enabled] = hit(index, cell, at);
    return enabled ? button : Button::None;
}

QString RecipientCellDelegate::toolTipAt(const QModelIndex& index, const QRect& cell, const QPoint& at)
{
    // Only the button is read, not whether it is enabled, so a faded icon still has its tooltip.
    // Number has no text and falls to the empty default.
    switch (hit(index, cell, at).first) {
    case Button::Cause:
        return Strings::text(RecipientCells::causeOfState(index.data(RecipientRowModel::StateRole).toLongLong()).key);
    case Button::Exclude:
        return Strings::text(QStringLiteral("UcCampRecipients_DataGridExcludeRecipientTooltip"));
    case Button::Include:
        return Strings::text(QStringLiteral("UcCampRecipients_DataGridIncludeRecipientTooltip"));
    case Button::Delete:
        return Strings::text(QStringLiteral("UcCampRecipients_DataGridRemoveRecipientTooltip"));
    default:
        return {};
    }
}

void RecipientCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RecipientRowModel* model = rowModel(index);
    const int column = index.column();
    // The model is tested first, so the code past the early return can use it without another
    // check.
    const bool drawn = model && (column == RecipientRowModel::NumberColumn || column == model->buttonsColumn() ||
                                 (column == RecipientRowModel::KindColumn && model->isExcludedGrid()));
    if (!drawn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool enabled = index.flags() & Qt::ItemIsEnabled;
    const QRect cell = option.rect;
    if (column == RecipientRowModel::NumberColumn) {
        // A button filling the cell, in its pressed look while held or while its row is
        // selected; a bound row's number is veiled.
        const bool pressed =
            (m_pressed == index && m_pressedButton == Button::Number) || (option.state & QStyle::State_Selected);
        const QImage face = KitImages::imageNamed(pressed ? QStringLiteral("cellSelectedIndexRowGrid")
                                                          : QStringLiteral("cellClassicIndexRowGrid"));
        painter->drawImage(QRectF(cell), face);
        painter->save();
        painter->setPen(pressed ? QColor(Qt::white) : QColor(110, 110, 110));
        painter->drawText(cell, Qt::AlignCenter, index.data().toString());
        // The veil is white at 128 of 255, about half, and is painted last so that it covers both
        // the face and the number.
        if (!enabled)
            painter->fillRect(cell, QColor(255, 255, 255, 128));
        painter->restore();
        return;
    }
    // The row's background and selection as any cell has them, then the icons.
    QStyleOptionViewItem background = option;
    // initStyleOption fills in the model's text; it is then removed, with its display flag,
    // because the style would otherwise write it under the icons.
    initStyleOption(&background, index);
    background.text.clear();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget* widget = option.widget;
    // An option without a widget falls back on the application's style.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    // This column gets here only in the excluded grid, as the test for drawn cells lets it through
    // nowhere else.
    if (column == RecipientRowModel::KindColumn) {
        drawIcon(painter, RecipientCells::causeButton(cell),
                 RecipientCells::causeOfState(index.data(RecipientRowModel::StateRole).toLongLong()).image, true);
    } else if (model->isExcludedGrid()) {
        drawIcon(painter, RecipientCells::includeButton(cell), QStringLiteral("users-back"), true);
        drawIcon(painter, RecipientCells::deleteButton(cell), QStringLiteral("liste-vider"), enabled);
    } else {
        drawIcon(painter, RecipientCells::excludeButton(cell), QStringLiteral("liste-vider"), enabled);
    }
}

bool RecipientCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    // Updates this one cell; without an item view as the option's widget it does nothing.
    const auto repaint = [&option] {
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
            view->viewport()->update(option.rect);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click replaces the second press of a quick pair, so it is handled as a press;
    // otherwise that second click would be lost.
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Button button = buttonAt(index, option.rect, mouse->position().toPoint());
        // Other mouse buttons, empty parts, disabled buttons and the cause icon keep the base
        // class's handling, and nothing is remembered for them.
        if (mouse->button() != Qt::LeftButton || button == Button::None || button == Button::Cause)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        m_pressed = index;
        m_pressedButton = button;
        repaint();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // No press is held, so this release is not the end of a click on one of these buttons.
        if (!m_pressed.isValid())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Button pressed = m_pressedButton;
        // Both the cell and the button must match: a press on Delete released over Include does
        // nothing. A row disabled in between gives None and does not match either.
        const bool same = m_pressed == index && buttonAt(index, option.rect, mouse->position().toPoint()) == pressed;
        // Cleared before the signals are sent, so a slot that repaints or changes the rows finds
        // no button held.
        m_pressed = QPersistentModelIndex();
        m_pressedButton = Button::None;
        repaint();
        if (!same)
            return false;
        // Only a number click carries the keyboard modifiers, so its receiver can tell a plain
        // click from one with Shift or Ctrl.
        if (pressed == Button::Number)
            emit numberClicked(index.row(), mouse->modifiers());
        else
            emit buttonClicked(index.row(), pressed);
        return true;
    }
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

bool RecipientCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    const RecipientRowModel* model = rowModel(index);
    // In these columns the base class is not asked, so a tooltip text from the model itself would
    // not appear. The kind column counts in both grids, though only the excluded one has a tooltip
    // there.
    const bool ours =
        model && (index.column() == RecipientRowModel::NumberColumn ||
                  index.column() == RecipientRowModel::KindColumn || index.column() == model->buttonsColumn());
    if (!ours || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = toolTipAt(index, option.rect, event->pos());
    // Moving from an icon to an empty part of the same cell takes the earlier tooltip away. The
    // cell's rectangle passed to showText hides it when the pointer leaves the cell.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), text, view, option.rect);
    return true;
}
