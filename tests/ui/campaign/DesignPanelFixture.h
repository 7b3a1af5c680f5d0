#pragma once

// A builder document in a temporary work folder (modelling mode), shown by a real
// builder web view beside a panel, with helpers that read the live document.
#include "EventLoopWait.h"
#include "TemporaryHome.h"

#include "campaigns/templates/WizardSettings.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/web/BuilderWebView.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariant>
#include <QWebEnginePage>

#include <functional>
#include <memory>

namespace designfixture {

class Fixture
{
public:
    // The document written and loaded; false when it did not load. `prepare` writes the
    // work folder's files first.
    bool open(const QString& html, const std::function<void(const QString& work)>& prepare = {})
    {
        root = std::make_unique<QTemporaryDir>();
        work = root->path() + QStringLiteral("/work");
        QDir().mkpath(work + QStringLiteral("/ModifiedImages"));
        if (prepare)
            prepare(work);
        settings = std::make_shared<WizardSettings>(WizardSettings::forModeling());
        QFile file(work + QStringLiteral("/Content.html"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(html.toUtf8());
        file.close();
        window = std::make_unique<QWidget>();
        window->resize(1140, 800);
        document = new BuilderWebView(window.get());
        document->setGeometry(0, 0, 720, 800);
        document->setSettings(settings);
        document->setModelingFolder(work);
        QSignalSpy loaded(document, &BuilderWebView::documentLoaded);
        document->refreshContent();
        if (!loaded.wait(30000))
            return false;
        context.webView = document;
        context.isModeling = true;
        window->show();
        return true;
    }

    // The value of a script run in the document.
    QVariant eval(const QString& script)
    {
        QVariant answer;
        bool done = false;
        document->page()->runJavaScript(script, [&](const QVariant& value) {
            answer = value;
            done = true;
        });
        waitUntil([&] { return done; }, 30000);
        return answer;
    }
    QString attribute(const QString& id, const QString& name)
    {
        return eval(QStringLiteral("(function(){var e=document.getElementById('%1');"
                                   "return e ? e.getAttribute('%2') : null;})()")
                        .arg(id, name))
            .toString();
    }
    QString style(const QString& id, const QString& property)
    {
        return eval(QStringLiteral("(function(){var e=document.getElementById('%1');"
                                   "return e ? e.style.getPropertyValue('%2') : null;})()")
                        .arg(id, property))
            .toString();
    }
    QString innerHtml(const QString& id)
    {
        return eval(QStringLiteral("document.getElementById('%1').innerHTML").arg(id)).toString();
    }
    // Waits until every call sent to the page so far has been answered.
    void flush() { eval(QStringLiteral("0")); }

    TemporaryHome home;
    std::unique_ptr<QTemporaryDir> root;
    QString work;
    std::shared_ptr<WizardSettings> settings;
    std::unique_ptr<QWidget> window;
    BuilderWebView* document = nullptr;
    BuilderPanelContext context;
};

} // namespace designfixture
