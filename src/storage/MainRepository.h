#pragma once

#include "BaseRepository.h"
#include "MainEntities.h"
#include "RepositoryTables.h"

#include <functional>
#include <memory>

// An account's main database, Main.db in the account's Main folder: the user row, the
// user's interface and feature settings, the defaults of new campaigns, the testers of
// the send screen and the remembered address corrections. Its schema comes from the
// migration bundle DB_Main.
//
// Each table has the same family of operations over the repository base; filters,
// orders and groupings are SQL texts written by the caller, never outside data.
// Bulk writes run in one transaction and answer false (after a rollback) when a row
// fails.
class MainRepository : public BaseRepository
{
public:
    // Opens (creating when missing) the account's Main.db. `migrationsBundle` empty
    // means the compiled-in ":/DB_Main". The account identifier must not be empty.
    explicit MainRepository(const QString& accountID, const QString& migrationsBundle = QString());

    // The three settings rows a session works with.
    struct SettingsRows
    {
        std::shared_ptr<MainUserSettingEntity> userSetting;
        std::shared_ptr<MainUserEntity> user;
        std::shared_ptr<MainCampSettingsEntity> campSettings;
    };
    // Reads the account's UserSetting and User rows (by key) and the CampSettings row,
    // inserting each one that is missing, all in one transaction. The rows are given
    // even when the database cannot be written: the session works on them in memory.
    SettingsRows loadOrCreateSettingsRows();

    QV_REPOSITORY_ROWS(EmailCorrection, MainEmailCorrectionEntity)
    QV_REPOSITORY_BULK(EmailCorrections, MainEmailCorrectionEntity)
    QV_REPOSITORY_GET_ALL_ROWS(EmailCorrection, MainEmailCorrectionEntity)

    QV_REPOSITORY_ROWS(InputHistory, MainInputHistoryEntity)
    QV_REPOSITORY_BULK(InputHistorys, MainInputHistoryEntity)
    QV_REPOSITORY_GET_ALL_ROWS(InputHistory, MainInputHistoryEntity)

    QV_REPOSITORY_ROWS(TestContact, MainTestContactEntity)
    QV_REPOSITORY_BULK(TestContacts, MainTestContactEntity)
    QV_REPOSITORY_GET_ALL_ROWS(TestContact, MainTestContactEntity)

    QV_REPOSITORY_ROWS(User, MainUserEntity)
    QV_REPOSITORY_BULK(Users, MainUserEntity)
    QV_REPOSITORY_GET_ALL_ROWS(User, MainUserEntity)

    QV_REPOSITORY_ROWS(UserSetting, MainUserSettingEntity)
    QV_REPOSITORY_BULK(UserSettings, MainUserSettingEntity)
    QV_REPOSITORY_GET_ALL_ROWS(UserSetting, MainUserSettingEntity)

    // Written by the migrations: no bulk operations.
    QV_REPOSITORY_ROWS(VersionInfo, MainVersionInfoEntity)
    QV_REPOSITORY_GET_ALL_ROWS(VersionInfo, MainVersionInfoEntity)

    QV_REPOSITORY_ROWS(ListSyncSetting, MainListSyncSettingEntity)
    QV_REPOSITORY_BULK(ListSyncSettings, MainListSyncSettingEntity)
    QV_REPOSITORY_GET_ALL_ROWS(ListSyncSetting, MainListSyncSettingEntity)

    QV_REPOSITORY_ROWS(ShopSettings, MainShopSettingsEntity)
    QV_REPOSITORY_BULK(ShopSettingss, MainShopSettingsEntity)

    QV_REPOSITORY_ROWS(CampSetting, MainCampSettingsEntity)
    QV_REPOSITORY_BULK(CampSettings, MainCampSettingsEntity)
    QV_REPOSITORY_GET_ALL_ROWS(CampSetting, MainCampSettingsEntity)

    // ShopSettings answers new lists rather than filling the caller's.
    QList<std::shared_ptr<MainShopSettingsEntity>> getAllShopSettings();
    QList<std::shared_ptr<MainShopSettingsEntity>> getAllShopSettingsWithFilter(const QString& filter);
    QList<std::shared_ptr<MainShopSettingsEntity>> getAllShopSettingsWithFilter(const QString& filter,
                                                                                const QString& withOrderBy,
                                                                                int withStart, int withNb);

    // Every EmailCorrection row as column name to value, in the database's order. The
    // callback runs on the database queue and must not call this repository.
    void enumerateEmailCorrectionUsingBlock(const DictionaryBlock& block);
    // The TestContact rows of a user (bound, not written into the statement). Nothing
    // runs without a callback; it runs on the database queue and must not call this
    // repository.
    void enumerateTestContactsForUserID(
        const QString& userID, const std::function<void(const std::shared_ptr<MainTestContactEntity>&)>& block);
};
