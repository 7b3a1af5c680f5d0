/*
 * Answers each question about the account by calling the matching stored function at that moment,
 * so nothing is cached between calls.
 */
#include "CampaignSession.h"

namespace {

// An unset function gives a default-built value of its return type, an empty string or a null
// pointer, since calling an empty std::function would throw.
template <typename Answer> auto ask(const Answer& answer) -> decltype(answer())
{
    return answer ? answer() : decltype(answer())();
}

} // namespace

QString CampaignSession::loginID() const
{
    return ask(currentLoginID);
}

std::shared_ptr<MainUserSettingEntity> CampaignSession::mainUserSettings() const
{
    return ask(userSettings);
}

std::shared_ptr<MainMetadata> CampaignSession::mainMetadataObject() const
{
    return ask(mainMetadata);
}

std::shared_ptr<MainCampSettingsEntity> CampaignSession::mainCampSettings() const
{
    return ask(campSettings);
}

std::shared_ptr<Indexer> CampaignSession::indexer() const
{
    return ask(campaignIndexer);
}

std::shared_ptr<TaskNotification> CampaignSession::newTaskNotification() const
{
    return ask(taskNotification);
}
