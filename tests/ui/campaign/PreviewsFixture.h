#pragma once

// A draft campaign of a temporary account, the stand-in service running in the test
// process (its test routes on), and a sending engine that stands for the routing upload
// of the preview send: it records the send as the engine does (a Send row of kind 2)
// or fails when told.
#include "TemporaryHome.h"

#include "Service.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaignmanager/SendingEngine.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "core/UserDefaults.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace previewsfixture {

inline const QString AccountID = QStringLiteral("acc-1");

// The routing upload's part in a preview: a Send row of kind 2, or the failure asked for.
class PreviewSendingEngine : public SendingEngine
{
public:
    QStringList previews;
    bool fails = false;

    void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                 const QString& recipient, RoutedSends success, Failure failure) override
    {
        previews.append(QStringLiteral("%1 %2").arg(type).arg(recipient));
        if (fails)
            return failure(Error(QStringLiteral("Routing"), 7));
        // As the routing does, the Send row is written off the caller's thread.
        runInBackground([campaign, success = std::move(success), failure = std::move(failure)] {
            CampaignSendEntity send;
            send.setID(UUIDShort::UUIDShortString());
            send.setKind(2);
            send.setSentDate(QDateTime::currentDateTimeUtc());
            if (!campaign->repository()->insertSend(send))
                return failure(Error(QStringLiteral("Routing"), 8));
            success({send.ID().toString()});
        });
    }
    void sendCampaign(const std::shared_ptr<CampaignManager>&, RoutedSends, Failure failure) override
    {
        failure(Error(QStringLiteral("Routing"), 9));
    }
    void sendTestFromCampaign(const std::shared_ptr<CampaignManager>&, RoutedSends, Failure failure) override
    {
        failure(Error(QStringLiteral("Routing"), 9));
    }
    void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>&, const QString&, Done,
                                  Failure failure) override
    {
        failure(Error(QStringLiteral("Routing"), 9));
    }
    void cancelRoutingSend(const QString&, const QString&, Done, Failure failure) override
    {
        failure(Error(QStringLiteral("Routing"), 9));
    }
};

class PreviewsCampaign
{
public:
    PreviewsCampaign()
        : m_home(std::make_unique<TemporaryHome>())
        , engine(std::make_shared<PreviewSendingEngine>())
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, AccountID), {});
        m_entry = m_index->createItem();
        campaign = reopen();
        if (campaign)
            campaign->metadata()->setState(0);
        SendingEngine::setCurrent(engine);
    }
    ~PreviewsCampaign()
    {
        SendingEngine::setCurrent(nullptr);
        campaign.reset();
        m_service.reset();
    }

    // The campaign as another opening of the page finds it.
    std::shared_ptr<CampaignManager> reopen() const
    {
        return m_entry ? std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(QStringLiteral("test"))) : nullptr;
    }

    bool startService()
    {
        QString error;
        Service::Settings settings{m_data.path(), QStringLiteral("quillomer7")};
        settings.testRoutes = true;
        m_service = Service::open(settings, &error);
        if (!m_service)
            return false;
        const quint16 port = m_service->listen(QHostAddress::LocalHost, 0, &error);
        UserDefaults::setValue(APIClient::ServiceURLKey, QStringLiteral("http://127.0.0.1:%1/").arg(port));
        return port != 0;
    }

    // Tells the stand-in when captures end and which go wrong.
    bool script(const QJsonObject& settings)
    {
        bool done = false;
        bool ok = false;
        APIHttpClient(APIClient::serviceBaseURL())
            .postPath(
                QStringLiteral("standin/pvw/script"), settings,
                [&](const APIOperation&, const QByteArray&) { done = ok = true; },
                [&](const APIOperation&, const Error&) { done = true; });
        return QTest::qWaitFor([&] { return done; }, 10'000) && ok;
    }

    QString campaignID() const { return campaign->metadata()->getID(); }
    // Every file below the account's capture folders.
    QStringList captureFiles() const
    {
        QStringList files;
        QDirIterator it(FileSystem::get_temp_PVW_path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }

    std::shared_ptr<CampaignManager> campaign;

private:
    std::unique_ptr<TemporaryHome> m_home;
    QTemporaryDir m_data;
    std::unique_ptr<Service> m_service;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<IndexObject> m_entry;

public:
    std::shared_ptr<PreviewSendingEngine> engine;
};

} // namespace previewsfixture
