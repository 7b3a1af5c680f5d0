#pragma once

// A builder document in a temporary work folder, shown by a real builder web view, with
// the image panel beside it (modelling mode: the files go into the work folder). The
// document has an image module in a 600-pixel column, a text zone with a floating image
// in a 600-pixel column, a floating image rendered 200 × 500 in a 400-pixel column, an
// image whose source is an escaped path, and an image module outside any column.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "TemporaryHome.h"

#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/WizardSettings.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/campaign/builder/image/ImageSpaceStore.h"
#include "ui/campaign/builder/image/ModuleImageEditionViewController.h"
#include "ui/screen/Notification.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace imagepanel {

inline QString documentHtml()
{
    return QStringLiteral(
        "<html><head></head><body style=\"margin:0\">"
        "<table cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse:collapse\"><tr>"
        "<td id=\"content_global\" style=\"padding:0\">"
        // An image module.
        "<div class=\"module\" id=\"m1\"><table cellpadding=\"0\" cellspacing=\"0\"><tr>"
        "<td class=\"colone\" id=\"col1\" style=\"width:600px;padding:0\">"
        "<div class=\"editImage\" id=\"z1\"><img class=\"img_table_x1\" id=\"i1\" "
        "src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" width=\"560\" alt=\"\"></div>"
        "</td></tr></table></div>"
        // A text zone with a floating image.
        "<div class=\"module\" id=\"m2\"><table cellpadding=\"0\" cellspacing=\"0\"><tr>"
        "<td class=\"colone\" id=\"col2\" style=\"width:600px;padding:0\">"
        "<div class=\"editContenu\" id=\"t2\"><img class=\"img_float\" id=\"i2\" "
        "src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" width=\"200\" align=\"left\" alt=\"\">"
        "<p>Some text beside the image.</p></div></td></tr></table></div>"
        // A floating image rendered 200 x 500 in a 400 column.
        "<div class=\"module\" id=\"m3\"><table cellpadding=\"0\" cellspacing=\"0\"><tr>"
        "<td class=\"colone\" id=\"col3\" style=\"width:400px;padding:0\">"
        "<div class=\"editImage\" id=\"z3\"><img class=\"img_table_x2_float\" id=\"i3\" "
        "src=\"obj-rot-tall.png?rand=A\" width=\"200\" height=\"500\"></div></td></tr></table></div>"
        // An escaped path as source.
        "<div class=\"module\" id=\"m4\"><table cellpadding=\"0\" cellspacing=\"0\"><tr>"
        "<td class=\"colone\" id=\"col4\" style=\"width:600px;padding:0\">"
        "<div class=\"editImage\" id=\"z4\"><img class=\"img_table_x1\" id=\"i4\" "
        "src=\"..%2F..%2Fx.png\" width=\"100\"></div></td></tr></table></div>"
        // An image module outside any column.
        "<div class=\"module\" id=\"m5\"><div class=\"editImage\" id=\"z5\"><img class=\"img_table_x1\" id=\"i5\" "
        "src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\"></div></div>"
        "</td></tr></table></body></html>");
}

inline QImage picture(int width, int height, QColor colour = QColor(30, 140, 90))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawRect(width / 10, height / 10, width / 3, height / 5);
    return image;
}

inline QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Fixture
{
public:
    // An import's notice of its end stays a moment before it leaves: a short one, so that
    // it has left, and taken its panel, before the test ends.
    Fixture() { Notification::setEndDelayMilliseconds(50); }
    ~Fixture()
    {
        // The notices ending now leave, their panels with them, while the event loop runs.
        QTest::qWait(150);
        navigator.tasks.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // The document loaded, the panel made; false when the document did not load.
    // Modelling a template: set `modeling` first; its work folder holds the document.
    bool open(const std::shared_ptr<CampaignManager>& campaign = {},
              const std::shared_ptr<CampaignSendEntity>& send = {}, const QString& campaignDocument = {})
    {
        root = std::make_unique<QTemporaryDir>();
        QDir(root->path()).mkpath(QStringLiteral("work"));
        work = modeling ? modeling->templateObject->workFolder() : root->path() + QStringLiteral("/work");
        settings = std::make_shared<WizardSettings>(WizardSettings::forModeling());
        const QString documentFile = campaign ? campaignDocument : work + QStringLiteral("/Content.html");
        QDir().mkpath(QFileInfo(documentFile).absolutePath());
        QFile file(documentFile);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(documentHtml().toUtf8());
        file.close();

        window = std::make_unique<QWidget>();
        window->resize(1140, 760);
        document = new BuilderWebView(window.get());
        document->setGeometry(0, 0, 700, 760);
        document->setSettings(settings);
        if (campaign)
            document->setCampaign(campaign, send);
        else
            document->setModelingFolder(work);
        QSignalSpy loaded(document, &BuilderWebView::documentLoaded);
        document->refreshContent();
        if (!loaded.wait(30000))
            return false;

        BuilderPanelContext context;
        context.webView = document;
        context.campaign = campaign;
        context.send = send;
        context.isModeling = !campaign;
        context.modeling = modeling;
        context.navigator = &navigator;
        panel = new ModuleImageEditionViewController(context, window.get());
        panel->setGeometry(720, 10, 402, 740);
        if (!campaign && !modeling)
            panel->setStore(ImageSpaceStore::forFolder(work));
        panel->setCropOpener([this](const QImage& image, std::function<void(const QImage&)> didEdit) {
            cropOpenedOn.append(image.size());
            cropDidEdit = std::move(didEdit);
        });
        window->show();
        return true;
    }

    // Waits until every operation of the panel has ended.
    bool settle()
    {
        return waitUntil([this] { return !panel->isBusy(); }, 30000);
    }

    bool edit(const QString& zone)
    {
        panel->editElement(zone, false, false);
        return settle();
    }

    QJsonObject read(const QString& zone)
    {
        QJsonValue answer = QJsonValue::Undefined;
        bool done = false;
        document->bridge().call(QStringLiteral("builderImageRead"), {zone},
                                [&](const QJsonValue& value, const QString&) {
                                    answer = value;
                                    done = true;
                                });
        waitUntil([&] { return done; }, 30000);
        return answer.toObject();
    }
    QString outerHtml(const QString& id)
    {
        QJsonValue answer;
        bool done = false;
        document->bridge().call(QStringLiteral("elementHtml"), {id}, [&](const QJsonValue& value, const QString&) {
            answer = value;
            done = true;
        });
        waitUntil([&] { return done; }, 30000);
        return answer.toString();
    }

    // A picture file of the test's folder.
    QString writePicture(const QString& name, const QImage& image, const char* format)
    {
        const QString path = root->path() + u'/' + name;
        image.save(path, format);
        return path;
    }

    QString space(int number, const QString& name) const
    {
        switch (number) {
        case 3:
            return work + QStringLiteral("/OriginalImages/") + name;
        case 2:
            return work + QStringLiteral("/ModifiedImages/") + name;
        default:
            return work + u'/' + name;
        }
    }

    TemporaryHome home;
    // The task area the imports' notices go to.
    FakeNavigator navigator;
    std::unique_ptr<QTemporaryDir> root;
    QString work;
    std::shared_ptr<WizardSettings> settings;
    std::unique_ptr<QWidget> window;
    BuilderWebView* document = nullptr;
    ModuleImageEditionViewController* panel = nullptr;
    ModelingData* modeling = nullptr;
    QList<QSize> cropOpenedOn;
    std::function<void(const QImage&)> cropDidEdit;
};

} // namespace imagepanel
