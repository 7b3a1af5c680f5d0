#pragma once

#include "core/ExitInsideEventLoop.h"
#include "core/OrderedFileWrites.h"

#include <QCoreApplication>

#include <memory>

// The write queue of one family of files (`Family` names it), made at its first use and
// kept for the whole process. Its last writes land while the application object is still
// there, and also when the process is ended from inside its event loop (a display gone).
// `label` names the queue, `what` the wait in the log of such an end; both are read at
// the first call.
template <typename Family> OrderedFileWrites& lastingFileWrites(const QString& label, const QString& what)
{
    static OrderedFileWrites* const writes = [&label] {
        auto* made = new OrderedFileWrites(label);
        if (QCoreApplication::instance())
            qAddPostRoutine([] { writes->finish(); });
        return made;
    }();
    static const std::shared_ptr<void> atExit =
        ExitInsideEventLoop::addWait(what, [](QDeadlineTimer) { writes->finish(); });
    return *writes;
}
