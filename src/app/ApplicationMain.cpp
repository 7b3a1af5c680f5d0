#include "ApplicationMain.h"
#include "FontConfigurationReading.h"
#include "WireApplication.h"

#include "core/Log.h"
#include "core/ZKLogManager.h"
#include "ui/shell/CrashHandler.h"
#include "ui/shell/QVAppDelegate.h"

#include <QApplication>
#include <QTimer>

#include <exception>

namespace {

// Without the engine's sandbox its zygote protects nothing, and starting it holds the
// main thread at the first web view (half a second, seconds on a busy machine) while it
// waits for the new process: pages are then started directly.
void startPagesWithoutZygoteWhenUnsandboxed()
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--no-zygote") || flags.contains("--zygote"))
        return;
    flags += flags.isEmpty() ? "--no-zygote" : " --no-zygote";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace

int runApplication(int argc, char** argv, const ApplicationExtension& extension)
{
    // On the second core while the GUI thread starts: the first window needs it.
    FontConfigurationReading fontConfiguration;
    // Logging first: every later step may log.
    ZKLogManager::instance().initializeLoggers();
    CrashHandler::install();
    startPagesWithoutZygoteWhenUnsandboxed();

    // The web views' module loads the web engine once the application runs: the engine
    // shares its OpenGL contexts with the application's, which must be set up for it first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    int status = 0;
    try {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tarvonel"));
        QApplication::setOrganizationName(QStringLiteral("Tarvonel"));
        QApplication::setApplicationVersion(QStringLiteral(TARVONEL_VERSION));
        // Windows closed by the user ask the delegate whether to quit.
        QApplication::setQuitOnLastWindowClosed(false);

        QVAppDelegate delegate;
        wireApplication(delegate);
        const std::shared_ptr<void> extended = extension ? extension(QApplication::arguments()) : nullptr;
        delegate.applicationWillFinishLaunching();
        QTimer::singleShot(0, &delegate, [&delegate, &fontConfiguration] {
            fontConfiguration.wait();
            delegate.applicationDidFinishLaunching();
        });
        status = QApplication::exec();
    } catch (const std::exception& error) {
        CrashHandler::logCrash(QString::fromUtf8(error.what()));
        // A crash is not a success for whoever started the application.
        status = 1;
    }
    QV_LOG_INFO("Executing finally block");
    ZKLogManager::instance().flush();
    return status;
}
