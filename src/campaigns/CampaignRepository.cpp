#include "CampaignRepository.h"

#include "CampaignStatements.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QV_db.h"
#include "storage/RepositoryWork.h"

#include <optional>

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

CampaignRepository::CampaignRepository(const QString& campaignID, const QString& accountID, StoredContent content)
    : CampaignRepository(InFolder{campaignFolder(campaignID, accountID)}, accountID, QString(), content)
{
}

CampaignRepository::CampaignRepository(InFolder folder, const QString& accountID, const QString& migrationsBundle,
                                       StoredContent content)
    : BaseRepository(folder.path, accountID, databaseName(), migrationsBundle, content)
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
    return repositorywork::execute(*this, sql, arguments, error);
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

bool CampaignRepository::runInTransaction(const std::function<bool(QVDatabase&)>& work, Error* error,
                                          bool withLargeCache)
{
    const auto queue = databaseQueue();
    if (!queue) {
        if (error)
            *error = openError();
        return false;
    }
    bool failed = false;
    Error failure;
    const bool committed = queue->inTransaction(
        [&](QVDatabase& db, bool& rollback) {
            std::optional<campaignstatements::LargePageCache> cache;
            if (withLargeCache)
                cache.emplace(db);
            if (!work(db)) {
                // A row refused before it ran leaves SQLite without an error to give.
                failure = db.hadError() ? db.lastError()
                                        : Error::withDescription(QStringLiteral("CampaignRepository"), 1,
                                                                 QStringLiteral("a row was refused"));
                failed = rollback = true;
            }
        },
        &failure);
    if (!committed && !failed)
        QV_LOG_ERROR("Transaction on %1 failed : %2", databasePath(), failure);
    const bool ok = committed && !failed;
    if (!ok && error)
        *error = failure;
    return ok;
}

bool CampaignRepository::writeMaps(const QList<QVariantMap>& maps, const QString& sql)
{
    if (maps.isEmpty())
        return true;
    return runInTransaction(
        [&](QVDatabase& db) {
            QVStatement statement = db.prepareStatement(sql);
            for (const QVariantMap& map : maps) {
                QString why;
                if (!campaignstatements::executeWithMap(db, statement, map, &why)) {
                    QV_LOG_ERROR("ERROR INSERT BULK %1 : Query : %2 - Object : %3", why, sql,
                                 campaignstatements::describe(map));
                    return false;
                }
            }
            return true;
        },
        nullptr);
}

bool CampaignRepository::executeInOneTransaction(const QList<Statement>& statements, Error* error)
{
    return replaceRowsInOneTransaction(statements, {}, error);
}

bool CampaignRepository::replaceRowsInOneTransaction(const QList<Statement>& statements, const QList<TableRow>& rows,
                                                     Error* error)
{
    return runInTransaction(
        [&](QVDatabase& db) {
            for (const Statement& statement : statements) {
                if (!db.executeUpdateWithArguments(statement.first, statement.second)) {
                    QV_LOG_ERROR("Statement failed : %1 : %2", statement.first, db.lastError());
                    return false;
                }
            }
            for (const TableRow& row : rows) {
                QStringList columns;
                QStringList parameters;
                for (auto it = row.second.constBegin(); it != row.second.constEnd(); ++it) {
                    columns.append(QV_db::quoteIdentifier(it.key()));
                    parameters.append(QStringLiteral(":%1").arg(it.key()));
                }
                const QString sql =
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QV_db::quoteIdentifier(row.first), columns.join(u','), parameters.join(u','));
                if (!db.executeUpdate(sql, row.second)) {
                    QV_LOG_ERROR("ERROR INSERT %1 : %2", row.first, db.lastError());
                    return false;
                }
            }
            return true;
        },
        error);
}
