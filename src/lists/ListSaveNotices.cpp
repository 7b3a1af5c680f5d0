#include "ListSaveNotices.h"

#include <QCoreApplication>

ListSaveNotices& ListSaveNotices::instance()
{
    // Never destroyed: a save thread may still let a list go as the process ends. It
    // belongs to the application's thread, whichever thread made it.
    static ListSaveNotices* const notices = [] {
        auto* made = new ListSaveNotices;
        if (const QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return *notices;
}
