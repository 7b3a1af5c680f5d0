#include "CampaignRepository.h"

#include "CampaignStatements.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "storage/QVDatabaseQueue.h"

namespace {

// An empty identifier would otherwise name the account's Campaigns folder itself.
QString campaignFolder(const QString& campaignID, const QString& accountID)
{
    if (campaignID.isEmpty())
        return QString();
    return FileSystem::objectFolder(DataKind::Campaigns, accountID, campaignID);
}

} // namespace

CampaignRepository::CampaignRepository(const QString& campaignID, const QString& accountID,
                                       const QString& migrationsBundle)
    : CampaignRepository(InFolder{campaignFolder(campaignID, accountID)}, accountID, migrationsBundle)
{
}

CampaignRepository::CampaignRepository(InFolder folder, const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(folder.path, accountID, databaseName(), migrationsBundle)
{
}

std::unique_ptr<CampaignRepository> CampaignRepository::withPath(const QString& folder, const QString& accountID,
                                                                 const QString& migrationsBundle)
{
    return std::unique_ptr<CampaignRepository>(new CampaignRepository(InFolder{folder}, accountID, migrationsBundle));
}

// --- Statement helpers ------------------------------------------------------------------

bool CampaignRepository::executeStatement(const QString& sql, const QVariantList& arguments, Error* error)
{
    const auto queue = databaseQueue();
    if (!queue) {
        if (error)
            *error = openError();
        return false;
    }
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        ok = db.executeUpdateWithArguments(sql, arguments);
        if (!ok && error)
            *error = db.lastError();
    });
    return ok;
}

bool CampaignRepository::enumerateRows(const QString& sql, const QVariantList& arguments,
                                       const DictionaryBlock& onRow)
{
    const auto queue = databaseQueue();
    if (!queue)
        return false;
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = db.executeQueryWithArguments(sql, arguments);
        if (!rows.isValid())
            return;
        while (rows.next()) {
            if (onRow)
                onRow(rows.resultDictionary());
        }
        ok = !rows.hasFailed();
    });
    return ok;
}

QList<QVariantMap> CampaignRepository::rowList(const QString& sql, const QVariantList& arguments)
{
    QList<QVariantMap> rows;
    enumerateRows(sql, arguments, [&](const QVariantMap& row) { rows.append(row); });
    return rows;
}

QVariantMap CampaignRepository::firstRow(const QString& sql, const QVariantList& arguments)
{
    QVariantMap first;
    bool found = false;
    enumerateRows(sql, arguments, [&](const QVariantMap& row) {
        if (!found)
            first = row;
        found = true;
    });
    return first;
}

bool CampaignRepository::writeMaps(const QList<QVariantMap>& maps, const QString& sql)
{
    if (maps.isEmpty())
        return true;
    const auto queue = databaseQueue();
    if (!queue)
        return false;
    bool failed = false;
    Error transactionError;
    const bool committed = queue->inTransaction(
        [&](QVDatabase& db, bool& rollback) {
            QVStatement statement = db.prepareStatement(sql);
            for (const QVariantMap& map : maps) {
                const QString missing = campaignstatements::missingParameter(statement, map);
                bool ok = statement.isValid() && missing.isNull();
                if (ok) {
                    statement.bindParameters(map);
                    ok = statement.execute();
                }
                if (!ok) {
                    const QString message = missing.isNull() ? db.lastErrorMessage()
                                                             : campaignstatements::missingParameterMessage(missing);
                    QV_LOG_ERROR("ERROR INSERT BULK %1 : Query : %2 - Object : %3", message, sql,
                                 campaignstatements::describe(map));
                    failed = rollback = true;
                    return;
                }
            }
        },
        &transactionError);
    if (!committed && !failed)
        QV_LOG_ERROR("ERROR INSERT BULK %1 : Query : %2 - Object : %3", transactionError.description(), sql, QString());
    return committed && !failed;
}
