#include "ApplicationRelaunch.h"

#include "Log.h"
#include "SettingsManager.h"
#include "ZKLogManager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>

#include <syslog.h>
#include <unistd.h>

namespace ApplicationRelaunch {

bool relaunchWith(const QString& program, const QStringList& arguments, const std::function<void()>& terminate)
{
    if (!QProcess::startDetached(program, arguments)) {
        // Straight to the system log: the logging itself may be what is failing.
        syslog(LOG_ERR, "Could not relaunch app %s", program.toUtf8().constData());
        return false;
    }
    if (terminate)
        terminate();
    return true;
}

void relaunch()
{
    QV_LOG_VERBOSE("- RELAUNCH APPLICATION -");
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // This process ends without its normal end: the settings on their way land first, and
    // the new one reads them.
    SettingsManager::finishWrites();
    relaunchWith(program, arguments, [] {
        if (auto* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, "aboutToQuit", Qt::DirectConnection);
        ZKLogManager::instance().flush();
        // No normal shutdown: the new instance already runs, and this one's threads
        // must not outlive a teardown of static objects under them.
        ::_exit(0);
    });
}

} // namespace ApplicationRelaunch
