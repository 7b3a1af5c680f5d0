#pragma once

#include "BuilderTestCampaign.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/WizardSettings.h"
#include "ui/web/BuilderWebView.h"

#include <QSignalSpy>
#include <QTest>

// A builder view over send A of a new campaign in a temporary home, and the helpers
// that wait for the page's answers.
class BuilderViewFixture
{
public:
    std::unique_ptr<BuilderTestCampaign> test;
    std::shared_ptr<CampaignManager> campaign;
    std::shared_ptr<CampaignSendEntity> send;
    std::shared_ptr<WizardSettings> settings;
    std::unique_ptr<BuilderWebView> view;

    void open(const QString& name)
    {
        test = std::make_unique<BuilderTestCampaign>(name);
        campaign = test->campaign();
        QVERIFY(campaign);
        send = campaign->sendA();
        settings = std::make_shared<WizardSettings>(WizardSettings::forBlocksmith());
        newView();
    }
    // A new view over the campaign's send, in place of the one there was.
    void newView()
    {
        view = std::make_unique<BuilderWebView>();
        view->resize(800, 900);
        view->setSettings(settings);
        view->setCampaign(campaign, send);
    }
    void close()
    {
        view.reset();
        send.reset();
        campaign.reset();
        test.reset();
    }

    CampaignRepository& database() const { return *campaign->repository(); }
    QString wizardFile() const { return campaign->htmlWizardFilePath(*send); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Loads the stored document (the empty starting one without) and waits for its end.
    int load()
    {
        QSignalSpy loaded(view.get(), &BuilderWebView::documentLoaded);
        view->refreshContent();
        [&] { QVERIFY(loaded.wait(30000)); }();
        return loaded.isEmpty() ? -1 : loaded.first().first().toInt();
    }
    QJsonValue call(const QString& function, const QJsonArray& arguments = {})
    {
        return builderpage::call(view->bridge(), function, arguments);
    }
    QVariant js(const QString& script) { return builderpage::run(view->page(), script); }
    // Waits until `started` has called its continuation.
    template <typename Operation> static void wait(Operation started)
    {
        bool done = false;
        started([&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    }
    // The view's picture once two grabs a moment apart agree.
    void grabWhenSettled(const QString& name)
    {
        view->show();
        QImage previous;
        for (int attempt = 0; attempt < 50; ++attempt) {
            QTest::qWait(100);
            const QImage shot = view->grab().toImage();
            if (!shot.isNull() && shot == previous && shot.pixelColor(5, 5) != shot.pixelColor(400, 150))
                break;
            previous = shot;
        }
        QVERIFY(!grabScreen(view.get(), name).isEmpty());
    }
};
