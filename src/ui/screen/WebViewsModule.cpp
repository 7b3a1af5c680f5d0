#include "WebViewsModule.h"
#include "SharedOpenGLContext.h"
#include "WebEngineStart.h"

#include "core/Dispatch.h"
#include "core/Log.h"

#include <QElapsedTimer>
#include <QLibrary>

namespace {

// The module's one entry: it registers the web views' screens.
constexpr char kRegistration[] = "tarvonel_register_web_views";

QString& modulePath()
{
    static QString path;
    return path;
}

QString& unavailable()
{
    static QString reason;
    return reason;
}

bool& loaded()
{
    static bool registered = false;
    return registered;
}

WebViewsModule::ScriptRunner& scriptRunner()
{
    static WebViewsModule::ScriptRunner runner;
    return runner;
}

// Every symbol is resolved as the module loads: a symbol the program lacks fails the
// load, never a later call.
bool openLibrary(QLibrary& library, QString* error)
{
    library.setFileName(modulePath());
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (library.load())
        return true;
    *error = library.errorString();
    return false;
}

} // namespace

namespace WebViewsModule {

void setPath(const QString& path)
{
    modulePath() = path;
}

QString path()
{
    return modulePath();
}

bool load()
{
    if (loaded())
        return true;
    if (modulePath().isEmpty())
        return false;
    // An engine that cannot start would end the program at the first view.
    unavailable() = WebEngineStart::cannotStartReason();
    if (!unavailable().isEmpty()) {
        QV_LOG_ERROR("The web views are not loaded: %1", unavailable());
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // The web engine looks for the shared context as it loads.
    SharedOpenGLContext::prepare();
    SharedOpenGLContext::ensure();
    QLibrary library;
    QString error;
    if (!openLibrary(library, &error)) {
        QV_LOG_ERROR("The web views cannot be loaded: %1", error);
        return false;
    }
    using Registration = void (*)();
    const auto registration = reinterpret_cast<Registration>(library.resolve(kRegistration));
    if (!registration) {
        QV_LOG_ERROR("The web views module %1 has no registration", modulePath());
        return false;
    }
    registration();
    QV_LOG_INFO("Web views loaded in %1 ms", timer.elapsed());
    return loaded();
}

bool isLoaded()
{
    return loaded();
}

QString unavailableReason()
{
    return unavailable();
}

void setLoaded()
{
    loaded() = true;
}

void preload()
{
    const QString path = modulePath();
    // Its libraries load whether or not the engine can start here: only a view starts it.
    if (path.isEmpty() || loaded())
        return;
    // The web engine looks for the shared context as it loads: made beside the loading,
    // as making it loads the OpenGL driver.
    SharedOpenGLContext::prepare();
    // Loading maps hundreds of megabytes: the application's own pool, never Qt's, whose
    // threads the window's painting waits for.
    runInBackground([path] {
        QElapsedTimer timer;
        timer.start();
        SharedOpenGLContext::ensure();
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        // Stays loaded when this object goes: load() finds it there.
        if (library.load() && library.resolve(kRegistration))
            QV_LOG_INFO("Web views' libraries preloaded in %1 ms", timer.elapsed());
        else
            QV_LOG_ERROR("The web views cannot be preloaded: %1", library.errorString());
    });
}

void setScriptRunner(ScriptRunner runner)
{
    scriptRunner() = std::move(runner);
}

bool runScript(QWidget* view, const QString& script, std::function<void(const QVariant& result)> done)
{
    return scriptRunner() && scriptRunner()(view, script, std::move(done));
}

} // namespace WebViewsModule
