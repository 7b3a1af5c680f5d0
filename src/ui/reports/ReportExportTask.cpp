/*
 * Runs one export: a notice is created and handed to the navigator, the writer works in the
 * background and reports its rows, then the outcome is posted to the main thread. The shared
 * notice is held by both lambdas, so it outlives the caller's interest in it.
 */
#include "ReportExportTask.h"

#include "ReportExportDialogs.h"
#include "core/Dispatch.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"

#include <QObject>
#include <QPointer>

namespace ReportExportTask {

QString progressText(qsizetype done, qsizetype total)
{
    return Strings::text(QStringLiteral("UcStatAllMain_ExportProgress"))
        .arg(InterfaceNumbers::count(done), InterfaceNumbers::count(total));
}

std::shared_ptr<Notification> start(Navigator* navigator, qsizetype rows, const QString& path, Writer writer,
                                    QObject* receiver, Ended ended)
{
    auto task = std::make_shared<Notification>(progressText(0, rows));
    task->setKind(1);
    task->didBegin();
    if (navigator)
        navigator->addTask(task);
    // Turns null when the receiver is destroyed; it is tested on the main thread, just before the
    // callback.
    const QPointer<QObject> guard(receiver);
    runInBackground([guard, task, path, writer = std::move(writer), ended = std::move(ended)] {
        const bool written = writer([&task](qsizetype done, qsizetype total) {
            // An export without rows skips the division; 1200 of 1785 rows gives about 0.67.
            if (total > 0)
                task->didProgress(float(double(done) / double(total)));
            task->setName(progressText(done, total));
        });
        runOnMainThreadAsync([guard, task, path, written, ended] {
            task->setName(Strings::text(written ? QStringLiteral("UcStatAllMain_ExportSuccess")
                                                : QStringLiteral("UcStatAllMain_ExportFailed")));
            task->setKind(written ? 1 : 3);
            task->didEndSuccessfully(written);
            if (guard && ended)
                ended(written);
            // Does not depend on the receiver: the file opens even if the tab has gone.
            if (written)
                ReportExportDialogs::openFile(path);
        });
    });
    return task;
}

} // namespace ReportExportTask
