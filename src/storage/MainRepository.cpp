#include "MainRepository.h"

#include "QVDatabaseQueue.h"
#include "QVResultSet.h"
#include "core/Log.h"

MainRepository::MainRepository(const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(DataKind::Main, QString(), accountID, QStringLiteral("Main"), migrationsBundle)
{
}

MainRepository::SettingsRows MainRepository::loadOrCreateSettingsRows()
{
    SettingsRows rows;
    const auto readOrInsert = [&] {
        // By key: the account identifier is bound, never written into the statement.
        rows.userSetting = getUserSettingByPK(MainUserSettingEntity(accountID()));
        if (!rows.userSetting) {
            rows.userSetting = std::make_shared<MainUserSettingEntity>(accountID());
            insertUserSetting(*rows.userSetting);
        }
        rows.user = getUserByPK(MainUserEntity(accountID()));
        if (!rows.user) {
            rows.user = std::make_shared<MainUserEntity>(accountID());
            insertUser(*rows.user);
        }
        rows.campSettings = getFirstCampSetting(QString());
        if (!rows.campSettings) {
            rows.campSettings = std::make_shared<MainCampSettingsEntity>();
            insertCampSetting(*rows.campSettings); // gives it a short identifier
        }
    };

    // One transaction, so that two openings of the same file cannot both insert.
    Error error;
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    const bool committed = queue && queue->inTransaction([&](QVDatabase&, bool&) { readOrInsert(); }, &error);
    if (!committed) {
        QV_LOG_ERROR("[MAIN] SETTINGS ROWS OF ACCOUNT %1 NOT STORED : %2", accountID(), queue ? error : openError());
        if (!rows.userSetting)
            rows.userSetting = std::make_shared<MainUserSettingEntity>(accountID());
        if (!rows.user)
            rows.user = std::make_shared<MainUserEntity>(accountID());
        if (!rows.campSettings)
            rows.campSettings = std::make_shared<MainCampSettingsEntity>();
    }
    return rows;
}

QList<std::shared_ptr<MainShopSettingsEntity>> MainRepository::getAllShopSettings()
{
    return getAllShopSettingsWithFilter(QString(), QString(), 0, 0);
}

QList<std::shared_ptr<MainShopSettingsEntity>> MainRepository::getAllShopSettingsWithFilter(const QString& filter)
{
    return getAllShopSettingsWithFilter(filter, QString(), 0, 0);
}

QList<std::shared_ptr<MainShopSettingsEntity>> MainRepository::getAllShopSettingsWithFilter(const QString& filter,
                                                                                            const QString& withOrderBy,
                                                                                            int withStart, int withNb)
{
    QList<std::shared_ptr<MainShopSettingsEntity>> list;
    getAllRows(list, filter, withOrderBy, withStart, withNb);
    return list;
}

void MainRepository::enumerateEmailCorrectionUsingBlock(const DictionaryBlock& block)
{
    if (!block)
        return;
    enumerateBaseObjectWithTableName(MainEmailCorrectionEntity::entitySchema().tableName(), block);
}

void MainRepository::enumerateTestContactsForUserID(
    const QString& userID, const std::function<void(const std::shared_ptr<MainTestContactEntity>&)>& block)
{
    if (!block)
        return;
    runQuery(QStringLiteral("SELECT * FROM `TestContact` WHERE `User_ID` = :User_ID"),
             {{QStringLiteral("User_ID"), userID}}, [&](QVResultSet& rows) {
                 auto contact = std::make_shared<MainTestContactEntity>();
                 contact->loadFromResultSet(rows);
                 block(contact);
             });
}
