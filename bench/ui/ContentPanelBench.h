#pragma once

// The content panel of the builder over one module's long text, run offscreen in a real
// web engine with the editor unpacked from the built archive: the document loaded, the
// editor ready and on the module. What the content panel's benchmarks start from.
#include "campaigns/templates/WizardSettings.h"
#include "ui/campaign/builder/ModuleContentEditionViewController.h"
#include "ui/shell/RichTextEditorArchive.h"
#include "ui/web/BuilderWebView.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

// Runs the event loop until the signal or the time limit.
template <typename Object, typename Signal> bool waitFor(Object* object, Signal signal, int milliseconds = 60000)
{
    QEventLoop loop;
    bool fired = false;
    QObject::connect(object, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

struct ContentPanelBench
{
    QTemporaryDir home;
    QWidget window;
    BuilderWebView* document = nullptr;
    ModuleContentEditionViewController* panel = nullptr;
    // Why open() failed.
    const char* error = "";

    // The module "text" holding `moduleText`, the panel on it, its changes told to `host`.
    bool open(const QString& moduleText, ModContentEditViewDelegate* host)
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        const QString support = home.filePath(QStringLiteral("support/"));
        if (!RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), support)) {
            error = "the editor archive could not be installed";
            return false;
        }
        QFile file(home.filePath(QStringLiteral("Content.html")));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("<html><head></head><body><table><tr><td id=\"content_global\"><div class=\"module\">"
                                  "<table><tr><td class=\"contenuModule\"><div class=\"editContenu\" id=\"text\">%1"
                                  "</div></td></tr></table></div></td></tr></table></body></html>")
                       .arg(moduleText)
                       .toUtf8());
        file.close();

        window.resize(1100, 800);
        auto settings = std::make_shared<WizardSettings>(WizardSettings::forModeling());
        document = new BuilderWebView(&window);
        document->setGeometry(0, 0, 600, 800);
        document->setSettings(settings);
        document->setModelingFolder(home.path());
        document->refreshContent();
        if (!waitFor(document, &BuilderWebView::documentLoaded)) {
            error = "the document did not load";
            return false;
        }
        panel = makeModuleContentPanel(document, settings, host, &window);
        panel->setGeometry(600, 0, 500, 800);
        panel->setSupportFolder(support);
        window.show();
        panel->loadCKwithModeling(true);
        if (!waitFor(panel, &ModuleContentEditionViewController::editorReady)) {
            error = "the editor did not load";
            return false;
        }
        panel->setWithNode(QStringLiteral("text"));
        waitFor(panel, &ModuleContentEditionViewController::contentWritten);
        return true;
    }
};
