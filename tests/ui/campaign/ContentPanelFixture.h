#pragma once

// A builder document in a temporary work folder, the editor unpacked from the built
// archive into a support folder, and a content panel on both, waiting for the real
// editor page to be ready.
#include "TemporaryHome.h"
#include "campaigns/templates/WizardSettings.h"
#include "ui/campaign/builder/ModuleContentEditionViewController.h"
#include "ui/shell/RichTextEditorArchive.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <memory>

// What the panel asked of its host, in order.
struct RecordingHost : ModContentEditViewDelegate
{
    void saveNode(const QString& nodeId, const QString& content, bool refreshHovers) override
    {
        events.append(QStringLiteral("save:") + nodeId);
        saved.append(content);
        hoversRefreshed = refreshHovers;
    }
    void WYSIWYGaskedForImageEditionWithId(const QString& id) override { events.append(QStringLiteral("image:") + id); }
    void askForButtonEditionFromContent(const QString& id, bool withTheme) override
    {
        events.append(QStringLiteral("button:%1:%2").arg(id).arg(withTheme));
    }
    void cancelEdition() override { events.append(QStringLiteral("cancel")); }

    QStringList events;
    QStringList saved;
    bool hoversRefreshed = false;
};

// The document's text module: a "contenuModule" cell with a line height, holding a
// "contenu" block with a background, holding the text element.
inline QString contentPanelDocument(const QString& modules)
{
    return QStringLiteral("<html><head></head><body><table><tr><td id=\"content_global\">%1</td></tr></table>"
                          "</body></html>")
        .arg(modules);
}

inline const QString& contentPanelModule()
{
    static const QString module = QStringLiteral(
        "<div class=\"module\" id=\"m1\"><table><tr><td class=\"contenuModule\" id=\"cm1\" "
        "style=\"line-height: 22px\"><div class=\"contenu\" id=\"c1\" style=\"background-color: #F6F2EA\">"
        "<div class=\"editContenu\" id=\"t1\"><p>Original text <a id=\"l1\" href=\"https://example.com/\">link</a>"
        "</p><span id=\"b1\" buttontype=\"general\">Go</span><span id=\"f1\" buttontype=\"Facebook\">Share</span>"
        "</div></div></td></tr></table></div>");
    return module;
}

class ContentPanelFixture
{
public:
    ContentPanelFixture() = default;

    // Unpacks the built editor archive once per test program.
    static QString supportFolder(const QString& home)
    {
        const QString folder = home + QStringLiteral("/support/");
        if (!QFile::exists(folder + QStringLiteral("ckeditor/ckeditor.js")))
            RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), folder);
        return folder;
    }

    // The document of the modules, then the panel on it, loaded; false when either
    // failed to load.
    bool open(const QString& modules = contentPanelModule(), const QString& support = {}, bool modeling = true,
              const QList<std::pair<QString, QString>>& fields = {})
    {
        return openDocument(modules, support, modeling, fields, {}, {}, {});
    }
    // The same on the document of a campaign's send (written into its file).
    bool openForCampaign(const std::shared_ptr<CampaignManager>& campaign,
                         const std::shared_ptr<CampaignSendEntity>& send, const QString& documentFile,
                         const QString& modules, const QString& support)
    {
        return openDocument(modules, support, false, {}, campaign, send, documentFile);
    }

    bool openDocument(const QString& modules, const QString& support, bool modeling,
                      const QList<std::pair<QString, QString>>& fields,
                      const std::shared_ptr<CampaignManager>& campaign, const std::shared_ptr<CampaignSendEntity>& send,
                      const QString& documentFile)
    {
        work = std::make_unique<QTemporaryDir>();
        settings = std::make_shared<WizardSettings>(WizardSettings::forModeling());
        settings->setParameter(QStringLiteral("Links"), QStringLiteral("#0000AA"));
        settings->setParameter(QStringLiteral("ModulesBackground"), QStringLiteral("#AA0000"));
        settings->setParameter(QStringLiteral("GeneralBackground"), QStringLiteral("#00AA00"));
        settings->setParameter(QStringLiteral("TextModules"), QStringLiteral("#333333"));
        settings->setParameter(QStringLiteral("TextTerms"), QStringLiteral("#444444"));
        const QString path = campaign ? documentFile : work->filePath(QStringLiteral("Content.html"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(contentPanelDocument(modules).toUtf8());
        file.close();

        window = std::make_unique<QWidget>();
        window->resize(1100, 700);
        document = new BuilderWebView(window.get());
        document->setGeometry(0, 0, 600, 700);
        document->setSettings(settings);
        if (campaign)
            document->setCampaign(campaign, send);
        else
            document->setModelingFolder(work->path());
        QSignalSpy loaded(document, &BuilderWebView::documentLoaded);
        document->refreshContent();
        if (!loaded.wait(30000))
            return false;

        panel = makeModuleContentPanel(document, settings, &host, window.get());
        panel->setGeometry(600, 0, 500, 700);
        panel->setSupportFolder(support);
        panel->setRecipientFields(fields);
        window->show();
        QSignalSpy ready(panel, &ModuleContentEditionViewController::editorReady);
        panel->loadCKwithModeling(modeling);
        return !panel->isEditorAvailable() || ready.wait(30000);
    }

    // The answer of a page function of the editor (or, with `inDocument`, of the builder document).
    QJsonValue call(const QString& function, const QJsonArray& arguments = {}, bool inDocument = false)
    {
        QJsonValue answer = QJsonValue::Undefined;
        bool done = false;
        WebBridge& bridge = inDocument ? document->bridge() : panel->editorBridge();
        bridge.call(function, arguments, [&](const QJsonValue& value, const QString&) {
            answer = value;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
        return answer;
    }
    // Script run in the editor page; its result.
    QVariant run(const QString& script)
    {
        QVariant answer;
        bool done = false;
        panel->editorWebView()->page()->runJavaScript(script, [&](const QVariant& value) {
            answer = value;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
        return answer;
    }
    QString documentHtml(const QString& id)
    {
        return call(QStringLiteral("builderContentForEdition"), {id}, true)
            .toObject()
            .value(QStringLiteral("html"))
            .toString();
    }
    QString editorText() { return call(QStringLiteral("getTheData")).toString(); }
    // Whether, within the wait, the editor has taken the text it was given and holds `part`.
    // While a text goes in, a read gives that text as it was given; once in, the editor's
    // own markup of it, which later reads give. The text is read before the load is asked
    // after: an editor not yet given its text is not loading either.
    bool waitForTakenText(const QString& part, int timeoutMs = 30000)
    {
        return QTest::qWaitFor(
            [&] { return editorText().contains(part) && !call(QStringLiteral("isLoadingText")).toBool(); }, timeoutMs);
    }

    RecordingHost host;
    std::unique_ptr<QTemporaryDir> work;
    std::shared_ptr<WizardSettings> settings;
    std::unique_ptr<QWidget> window;
    BuilderWebView* document = nullptr;
    ModuleContentEditionViewController* panel = nullptr;
};
