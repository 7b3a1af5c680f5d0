#include "ApplicationMain.h"
#include "ApplicationStart.h"
#include "WireApplication.h"

#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/login/SignInWindowLayout.h"

#include <QApplication>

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

// What the application holds until its event loop ends: the extension, made last, goes
// first (members go in the reverse of their order).
struct RunningApplication
{
    QVAppDelegate delegate;
    std::shared_ptr<void> extended;
};

} // namespace

std::shared_ptr<void> continueApplication(std::unique_ptr<SignInWindowLayout> shown,
                                          const ApplicationExtension& extension)
{
    startPagesWithoutZygoteWhenUnsandboxed();
    auto running = std::make_shared<RunningApplication>();
    wireApplication(running->delegate);
    running->extended = extension ? extension(QApplication::arguments()) : nullptr;
    running->delegate.applicationWillFinishLaunching();
    running->delegate.applicationDidFinishLaunching(std::move(shown));
    return running;
}

int runApplication(int argc, char** argv, const ApplicationExtension& extension)
{
    return startApplication(argc, argv, [&extension](std::unique_ptr<SignInWindowLayout> shown) {
        return continueApplication(std::move(shown), extension);
    });
}
