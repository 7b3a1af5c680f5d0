#include "CampaignSession.h"

#include <mutex>

namespace {

std::mutex& sessionMutex()
{
    static std::mutex mutex;
    return mutex;
}

CampaignSession& registered()
{
    static CampaignSession session;
    return session;
}

template <typename Answer> auto ask(const Answer& answer) -> decltype(answer())
{
    return answer ? answer() : decltype(answer())();
}

} // namespace

void CampaignSession::registerSession(CampaignSession session)
{
    std::lock_guard lock(sessionMutex());
    registered() = std::move(session);
}

CampaignSession CampaignSession::current()
{
    std::lock_guard lock(sessionMutex());
    return registered();
}

QString CampaignSession::loginID()
{
    return ask(current().currentLoginID);
}

std::shared_ptr<MainUserSettingEntity> CampaignSession::mainUserSettings()
{
    return ask(current().userSettings);
}

std::shared_ptr<MainMetadata> CampaignSession::mainMetadataObject()
{
    return ask(current().mainMetadata);
}

std::shared_ptr<MainCampSettingsEntity> CampaignSession::mainCampSettings()
{
    return ask(current().campSettings);
}

std::shared_ptr<Indexer> CampaignSession::indexer()
{
    return ask(current().campaignIndexer);
}
