#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// The web views (the builder, the quick HTML and code editors, message snapshots) live in
// a module of their own, loaded on their first use: the program itself links no web
// engine, whose libraries would otherwise be loaded, and cost, before the first window.
// The module registers its screens in the registries that ask for them (the HTML
// editors, the template openers) as it loads. A build that links the web views in
// (the tests) registers them itself and sets no module. GUI thread only, but for
// preload().
namespace WebViewsModule {

// The module's file; none (the default) when the web views are linked in.
void setPath(const QString& path);
QString path();

// Loads the module once and lets it register its screens; true once they are
// registered (by the module, or by a build that links them in). A module that cannot be
// loaded is logged and tried again at the next use.
bool load();
// Whether the web views' screens are registered.
bool isLoaded();
// Why the last load() could not load them, in the person's language, when the web
// engine cannot start here (empty otherwise): the views say it in their place.
QString unavailableReason();
// Called by the web views' own registration.
void setLoaded();

// Loads the module's libraries on a worker thread, its registration left to the first
// load(): the first web view then shows without waiting for them.
void preload();

// Runs a script in a web view's page (a widget the module made) and hands its result to
// `done` on the GUI thread; false when the widget is no web view or no module runs
// scripts. For the interface driver.
using ScriptRunner =
    std::function<bool(QWidget* view, const QString& script, std::function<void(const QVariant& result)> done)>;
void setScriptRunner(ScriptRunner runner);
bool runScript(QWidget* view, const QString& script, std::function<void(const QVariant& result)> done);

} // namespace WebViewsModule
