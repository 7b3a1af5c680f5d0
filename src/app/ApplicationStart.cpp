#include "ApplicationStart.h"
#include "FontConfigurationReading.h"

#include "core/ExitInsideEventLoop.h"
#include "core/Log.h"
#include "core/PlatformTranslations.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "core/ZKLogManager.h"
#include "ui/shell/CrashHandler.h"
#include "ui/shell/login/SignInWindowLayout.h"

#include <QApplication>
#include <QTimer>

#include <exception>

int startApplication(int argc, char** argv, const ApplicationContinuation& continuation)
{
    // On the second core while the GUI thread starts: the first window needs it.
    FontConfigurationReading fontConfiguration;
    // Logging first: every later step may log.
    ZKLogManager::instance().initializeLoggers();
    CrashHandler::install();

    // No Qt::AA_ShareOpenGLContexts here: with it the application object would make the
    // shared OpenGL context (the driver's libraries and threads) before the first window.
    // The web views' module makes it just before the web engine loads.

    int status = 0;
    try {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tarvonel"));
        QApplication::setOrganizationName(QStringLiteral("Tarvonel"));
        QApplication::setApplicationVersion(QStringLiteral(TARVONEL_VERSION));
        // Windows closed by the user ask the delegate whether to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        // Before any widget: the dialogs and menus Qt draws speak the interface's language.
        PlatformTranslations::install(&application, Strings::language());

        std::shared_ptr<void> rest;
        QTimer::singleShot(0, &application, [&fontConfiguration, &continuation, &rest, &application] {
            // Making the widgets reads no font: the font configuration's reading goes on
            // beside it until the window is laid out to be shown.
            auto shown = std::make_unique<SignInWindowLayout>(SignInWindowLayout::buildUnlaidOut());
            shown->setStaticTexts();
            fontConfiguration.wait();
            shown->showWaiting();
            QV_LOG_INFO("The sign-in window is shown");
            // Queued behind the window's first paint: none of it is needed to draw it.
            QTimer::singleShot(0, &application, [&continuation, &rest, window = shown.release()] {
                rest = continuation(std::unique_ptr<SignInWindowLayout>(window));
            });
        });
        // A display that goes ends the process from inside the loop: its saves end first,
        // and the settings and the log land last, as below.
        const std::shared_ptr<void> recordsAtExit = ExitInsideEventLoop::addWait(
            QStringLiteral("the settings and the log"),
            [](QDeadlineTimer) {
                SettingsManager::finishWrites();
                ZKLogManager::instance().flush();
            },
            ExitInsideEventLoop::Stage::Last);
        ExitInsideEventLoop::arm();
        status = QApplication::exec();
        ExitInsideEventLoop::disarm();
        rest.reset();
    } catch (const std::exception& error) {
        CrashHandler::logCrash(QString::fromUtf8(error.what()));
        // A crash is not a success for whoever started the application.
        status = 1;
    }
    // A setting changed just before the end lands before the process goes.
    SettingsManager::finishWrites();
    QV_LOG_INFO("Executing finally block");
    ZKLogManager::instance().flush();
    return status;
}
