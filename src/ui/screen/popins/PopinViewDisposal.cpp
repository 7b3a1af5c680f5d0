/*
 * Hides a view and leaves its deletion to the event loop, or deletes it immediately without an
 * application.
 */
#include "ui/screen/popins/PopinViewDisposal.h"

#include <QCoreApplication>
#include <QWidget>

namespace PopinViewDisposal {

void dispose(QWidget* view)
{
    if (!view)
        return;
    if (!QCoreApplication::instance()) {
        delete view;
        return;
    }
    view->hide();
    view->deleteLater();
}

} // namespace PopinViewDisposal
