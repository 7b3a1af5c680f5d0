#pragma once

#include "BaseRepository.h"
#include "MainEntities.h"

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

#define QV_MAIN_ROWS(Stem, Row)                                                                             \
    bool insert##Stem(Row& row) { return insertBaseObject(row); }                                            \
    bool update##Stem(const Row& row) { return updateBaseObject(row); }                                      \
    bool delete##Stem(const Row& row) { return deleteBaseObject(row); }                                      \
    qint64 count##Stem(const QString& filter) { return countBaseObject(filter, Row::entitySchema().tableName()); } \
    std::shared_ptr<Row> get##Stem##ByPK(const Row& row)                                                     \
    {                                                                                                        \
        return baseObjectByPK<Row>(row, Row::entitySchema().tableName());                                    \
    }                                                                                                        \
    std::shared_ptr<Row> getFirst##Stem(const QString& filter)                                               \
    {                                                                                                        \
        return firstBaseObject<Row>(filter, Row::entitySchema().tableName());                                \
    }

#define QV_MAIN_BULK(Plural, Row)                                                                           \
    bool insert##Plural(const QList<std::shared_ptr<Row>>& rows) { return insertBulkBaseObject(rows); }     \
    bool update##Plural(const QList<std::shared_ptr<Row>>& rows) { return updateBulkBaseObject(rows); }     \
    bool delete##Plural(const QList<std::shared_ptr<Row>>& rows) { return deleteBulkBaseObject(rows); }

    // Appends the rows to `list`; false when the query failed.
#define QV_MAIN_GET_ALL(Stem, Row)                                                                          \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list) { return getAll##Stem(list, QString(), QString(), 0, 0); } \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list, const QString& withFilter)                         \
    {                                                                                                        \
        return getAll##Stem(list, withFilter, QString(), 0, 0);                                             \
    }                                                                                                        \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list, const QString& withFilter, const QString& withOrderBy, \
                      int withStart, int withNb)                                                             \
    {                                                                                                        \
        return getAllRows<Row>(list, withFilter, withOrderBy, withStart, withNb);                            \
    }

    QV_MAIN_ROWS(EmailCorrection, MainEmailCorrectionEntity)
    QV_MAIN_BULK(EmailCorrections, MainEmailCorrectionEntity)
    QV_MAIN_GET_ALL(EmailCorrection, MainEmailCorrectionEntity)

    QV_MAIN_ROWS(InputHistory, MainInputHistoryEntity)
    QV_MAIN_BULK(InputHistorys, MainInputHistoryEntity)
    QV_MAIN_GET_ALL(InputHistory, MainInputHistoryEntity)

    QV_MAIN_ROWS(TestContact, MainTestContactEntity)
    QV_MAIN_BULK(TestContacts, MainTestContactEntity)
    QV_MAIN_GET_ALL(TestContact, MainTestContactEntity)

    QV_MAIN_ROWS(User, MainUserEntity)
    QV_MAIN_BULK(Users, MainUserEntity)
    QV_MAIN_GET_ALL(User, MainUserEntity)

    QV_MAIN_ROWS(UserSetting, MainUserSettingEntity)
    QV_MAIN_BULK(UserSettings, MainUserSettingEntity)
    QV_MAIN_GET_ALL(UserSetting, MainUserSettingEntity)

    // Written by the migrations: no bulk operations.
    QV_MAIN_ROWS(VersionInfo, MainVersionInfoEntity)
    QV_MAIN_GET_ALL(VersionInfo, MainVersionInfoEntity)

    QV_MAIN_ROWS(ListSyncSetting, MainListSyncSettingEntity)
    QV_MAIN_BULK(ListSyncSettings, MainListSyncSettingEntity)
    QV_MAIN_GET_ALL(ListSyncSetting, MainListSyncSettingEntity)

    QV_MAIN_ROWS(ShopSettings, MainShopSettingsEntity)
    QV_MAIN_BULK(ShopSettingss, MainShopSettingsEntity)

    QV_MAIN_ROWS(CampSetting, MainCampSettingsEntity)
    QV_MAIN_BULK(CampSettings, MainCampSettingsEntity)
    QV_MAIN_GET_ALL(CampSetting, MainCampSettingsEntity)

#undef QV_MAIN_ROWS
#undef QV_MAIN_BULK
#undef QV_MAIN_GET_ALL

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
    void enumerateTestContactsForUserID(const QString& userID,
                                        const std::function<void(const std::shared_ptr<MainTestContactEntity>&)>& block);

private:
    template <typename Row>
    bool getAllRows(QList<std::shared_ptr<Row>>& list, const QString& filter, const QString& orderBy, int start,
                    int count)
    {
        EntityList rows;
        const bool ok = getAllBaseObject(rows, filter, orderBy, start, count, Row::entitySchema().tableName(),
                                         entityClass<Row>());
        list.append(castEntities<Row>(rows));
        return ok;
    }
};
