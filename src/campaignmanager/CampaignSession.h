#pragma once

#include "core/TaskNotification.h"

#include <QString>

#include <functional>
#include <memory>

class Indexer;
class MainCampSettingsEntity;
class MainMetadata;
class MainUserSettingEntity;

// What a campaign needs of the account it belongs to: the signed-in login, the
// account's settings, its campaign index and the main window's task area. The session
// layer makes one when it opens the account and gives it to the account's campaign
// index, whose campaigns all read it (CampaignManager::makeIndex). Answers are asked at
// each use, so a setting changed since the opening is the one read; an empty answer
// reads as "nothing" (no settings, no index, no task area).
struct CampaignSession
{
    std::function<QString()> currentLoginID;
    std::function<std::shared_ptr<MainUserSettingEntity>()> userSettings;
    std::function<std::shared_ptr<MainMetadata>()> mainMetadata;
    std::function<std::shared_ptr<MainCampSettingsEntity>()> campSettings;
    std::function<std::shared_ptr<Indexer>()> campaignIndexer;
    // A new notice in the main window's task area (null: none is shown).
    TaskNotificationFactory taskNotification;

    QString loginID() const { return ask(currentLoginID); }
    std::shared_ptr<MainUserSettingEntity> mainUserSettings() const { return ask(userSettings); }
    std::shared_ptr<MainMetadata> mainMetadataObject() const { return ask(mainMetadata); }
    std::shared_ptr<MainCampSettingsEntity> mainCampSettings() const { return ask(campSettings); }
    std::shared_ptr<Indexer> indexer() const { return ask(campaignIndexer); }
    std::shared_ptr<TaskNotification> newTaskNotification() const { return ask(taskNotification); }

private:
    template <typename Answer> static auto ask(const Answer& answer) -> decltype(answer())
    {
        return answer ? answer() : decltype(answer())();
    }
};
