// tarvonel: the desktop application. The program itself holds only what its sign-in
// window needs; the rest of the application, with the network, database, cipher and
// document libraries it calls, is a module loaded once that window shows.
#include "ApplicationStart.h"

#include "core/Log.h"
#include "ui/shell/login/SignInWindowLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>

namespace {

// The module's one entry (ApplicationModuleEntry.cpp).
constexpr char kContinuation[] = "tarvonel_continue_application";
using Continuation = void (*)(SignInWindowLayout* shown, std::shared_ptr<void>* running);

std::shared_ptr<void> loadTheApplication(std::unique_ptr<SignInWindowLayout> shown)
{
    QElapsedTimer timer;
    timer.start();
    const QString path = QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(TARVONEL_APPLICATION_MODULE);
    QLibrary library(path);
    // Every symbol now, so that a symbol the program lacks fails here, never a later call;
    // the module's symbols for the modules it loads in turn (the web views).
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::ExportExternalSymbolsHint);
    const auto continuation = library.load() ? reinterpret_cast<Continuation>(library.resolve(kContinuation)) : nullptr;
    if (!continuation) {
        QV_LOG_ERROR("The application cannot be loaded from %1: %2", path, library.errorString());
        QCoreApplication::exit(1);
        return nullptr;
    }
    QV_LOG_INFO("Application loaded in %1 ms", timer.elapsed());
    std::shared_ptr<void> running;
    continuation(shown.release(), &running);
    return running;
}

} // namespace

int main(int argc, char** argv)
{
    return startApplication(argc, argv, loadTheApplication);
}
