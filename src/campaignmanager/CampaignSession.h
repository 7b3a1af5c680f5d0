#pragma once

#include "core/TaskNotification.h"

#include <QString>

#include <functional>
#include <memory>

class Indexer;
class MainCampSettingsEntity;
class MainMetadata;
class MainUserSettingEntity;

// What the campaign manager needs of the open session. The session layer sits above
// the campaign manager, so it registers these answers when it opens an account and
// clears them when it closes; an answer left empty reads as "nothing" (no settings,
// no index, no task area).
struct CampaignSession
{
    std::function<QString()> currentLoginID;
    std::function<std::shared_ptr<MainUserSettingEntity>()> userSettings;
    std::function<std::shared_ptr<MainMetadata>()> mainMetadata;
    std::function<std::shared_ptr<MainCampSettingsEntity>()> campSettings;
    std::function<std::shared_ptr<Indexer>()> campaignIndexer;
    // A new notice in the main window's task area (null: none is shown).
    TaskNotificationFactory taskNotification;
    // Tells the campaigns screen that a campaign was saved in the background.
    std::function<void()> didAutoSave;
    // Shows a written file in the file browser, rooted at a folder.
    std::function<void(const QString& file, const QString& rootFolder)> revealFile;

    static void registerSession(CampaignSession session);
    static CampaignSession current();

    // Conveniences over current(), empty when not registered.
    static QString loginID();
    static std::shared_ptr<MainUserSettingEntity> mainUserSettings();
    static std::shared_ptr<MainMetadata> mainMetadataObject();
    static std::shared_ptr<MainCampSettingsEntity> mainCampSettings();
    static std::shared_ptr<Indexer> indexer();
};
