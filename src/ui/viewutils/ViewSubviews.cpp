/*
 * Detaches a widget's direct children in a job handed to the main thread, then schedules their
 * deletion. Both public calls share it and differ only in hiding.
 */
#include "ViewSubviews.h"

#include "core/Dispatch.h"

#include <QPointer>
#include <QWidget>

namespace ViewSubviews {

namespace {

void removeAll(QWidget* widget, bool hide)
{
    // A null widget, or one destroyed before the job runs, makes the job do nothing.
    QPointer<QWidget> target(widget);
    runOnMainThreadAsync([target, hide] {
        if (!target)
            return;
        // The last child first, until none is left.
        for (QList<QWidget*> children = target->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); !children.isEmpty();
             children.removeLast()) {
            QWidget* child = children.last();
            if (hide)
                child->hide();
            // Detaching takes effect now, whereas deleteLater waits for the event loop.
            child->setParent(nullptr);
            child->deleteLater();
        }
    });
}

} // namespace

void removeAllSubviews(QWidget* widget)
{
    removeAll(widget, false);
}

void removeAndHideAllSubviews(QWidget* widget)
{
    removeAll(widget, true);
}

} // namespace ViewSubviews
