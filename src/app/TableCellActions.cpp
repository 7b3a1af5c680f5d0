/*
 * Finds an action painted in a table row by the tool tip it shows, then clicks it with synthetic
 * mouse events. The row's cells are probed left to right along their middle line, and the first
 * run of matching points is the spot. Qt has one tool tip for the whole application, so each probe
 * clears it before and after reading.
 */
#include "TableCellActions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// The tool tip shown, gone at once: a tip fading out would still read its old text.
void dropToolTip()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->inherits("QTipLabel"))
            delete window;
    }
}

// The tool tip the view shows with the pointer resting at the point of its viewport.
QString tipAt(QAbstractItemView* view, const QPoint& point)
{
    // A tip left from the previous point would otherwise be read as this point's.
    dropToolTip();
    QWidget* viewport = view->viewport();
    QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    dropToolTip();
    return text;
}

void clickAt(QWidget* viewport, const QPoint& point)
{
    const QPointF local(point);
    const QPointF global = viewport->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

QString clickRowSpotWithTip(QAbstractItemView* view, int row, const QStringList& tips,
                            const std::function<void()>& found)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return QStringLiteral("no table shown");
    if (row < 0 || row >= model->rowCount())
        return QStringLiteral("no such row");
    // Cell rectangles are in viewport coordinates, so the row must be scrolled into view before
    // they are taken.
    view->scrollTo(model->index(row, 0));
    constexpr int Step = 2;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QRect cell = view->visualRect(model->index(row, column));
        // A hidden column has an empty rectangle and nothing to probe.
        if (cell.isEmpty())
            continue;
        // The first and last points of the spot, along the cell's middle line.
        int first = -1;
        int last = -1;
        for (int x = cell.left(); x <= cell.right(); x += Step) {
            const bool matches = tips.contains(tipAt(view, QPoint(x, cell.center().y())));
            if (matches && first < 0)
                first = x;
            if (matches)
                last = x;
            else if (first >= 0)
                break;
        }
        if (first >= 0) {
            // Told before the click, so that a caller timing the search can stop before the
            // click's own work starts.
            if (found)
                found();
            // With matches from x = 110 to 120 and none at 122, the click lands at 115.
            clickAt(view->viewport(), QPoint((first + last) / 2, cell.center().y()));
            return {};
        }
    }
    return QStringLiteral("no spot of the row shows that tool tip");
}
