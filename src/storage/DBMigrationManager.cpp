/*
 * Brings a database's schema up to a given version by running the known steps that VersionInfo
 * does not list. The factories check their arguments and open the connection if needed;
 * pendingVersions subtracts the recorded versions from the known steps, and
 * migrateDatabaseToVersion runs the rest in ascending order. Each step and its VersionInfo row
 * share one exclusive transaction, so they are kept or undone together. Steps come from the
 * bundle's scripts, listed once, and from objects that callers add.
 */
#include "DBMigrationManager.h"

#include "QVDatabase.h"
#include "core/Log.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

Error invalidArgument(const QString& message)
{
    return Error::withDescription(DBMigrationManager::errorDomain(), DBMigrationManager::InvalidArgument, message);
}

} // namespace

QString DBMigrationManager::errorDomain()
{
    return QStringLiteral("DBMigrationManager");
}

std::unique_ptr<DBMigrationManager> DBMigrationManager::managerWithDatabaseAtPath(const QString& path,
                                                                                  const QString& migrationsBundle,
                                                                                  Error* error)
{
    return managerWithDatabase(std::make_shared<QVDatabase>(path), migrationsBundle, error);
}

std::unique_ptr<DBMigrationManager> DBMigrationManager::managerWithDatabase(std::shared_ptr<QVDatabase> database,
                                                                            const QString& migrationsBundle,
                                                                            Error* error)
{
    if (!database) {
        if (error)
            *error = invalidArgument(QStringLiteral("Cannot initialize a `DBMigrationManager` with nil `database`."));
        return nullptr;
    }
    if (migrationsBundle.isEmpty() || !QFileInfo(migrationsBundle).isDir()) {
        if (error)
            *error = invalidArgument(
                QStringLiteral("Cannot initialize a `DBMigrationManager` with nil `migrationsBundle`."));
        return nullptr;
    }
    bool shouldClose = false;
    // Only a connection opened here is closed by the manager; one handed in open stays open for
    // its owner.
    if (!database->isOpen()) {
        if (!database->open()) {
            if (error)
                *error = database->lastError();
            return nullptr;
        }
        shouldClose = true;
    }
    return std::unique_ptr<DBMigrationManager>(
        new DBMigrationManager(std::move(database), migrationsBundle, shouldClose));
}

DBMigrationManager::DBMigrationManager(std::shared_ptr<QVDatabase> database, QString migrationsBundle, bool shouldClose)
    : m_database(std::move(database))
    , m_migrationsBundle(std::move(migrationsBundle))
    , m_shouldCloseOnDealloc(shouldClose)
{
}

DBMigrationManager::~DBMigrationManager()
{
    close();
}

void DBMigrationManager::close()
{
    if (m_shouldCloseOnDealloc && m_database)
        m_database->close();
}

bool DBMigrationManager::hasMigrationsTable()
{
    // Asked anew at each call, since a step or another connection may create the table in between.
    // The comparison is case-sensitive, so the table must be spelled exactly this way.
    QVResultSet rows = m_database->executeQueryWithArguments(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"),
        {QStringLiteral("VersionInfo")});
    return rows.next();
}

quint64 DBMigrationManager::currentVersion()
{
    if (!hasMigrationsTable())
        return 0;
    // MAX over an empty table still gives one row, holding NULL, so the result then rests on how
    // the column getter reads NULL. A 0 does not tell a missing table from a recorded version 0.
    QVResultSet rows = m_database->executeQuery(QStringLiteral("SELECT MAX(version) FROM VersionInfo"));
    return rows.next() ? quint64(rows.longLongIntForColumnIndex(0)) : 0;
}

quint64 DBMigrationManager::originVersion()
{
    if (!hasMigrationsTable())
        return 0;
    QVResultSet rows = m_database->executeQuery(QStringLiteral("SELECT MIN(version) FROM VersionInfo"));
    return rows.next() ? quint64(rows.longLongIntForColumnIndex(0)) : 0;
}

QList<quint64> DBMigrationManager::appliedVersions()
{
    QList<quint64> versions;
    if (!hasMigrationsTable())
        return versions;
    QVResultSet rows = m_database->executeQuery(QStringLiteral("SELECT version FROM VersionInfo"));
    while (rows.next())
        versions.append(quint64(rows.longLongIntForColumnIndex(0)));
    // Sorted after the cast, so the order is that of unsigned numbers.
    std::sort(versions.begin(), versions.end());
    return versions;
}

QList<quint64> DBMigrationManager::pendingVersions()
{
    QList<quint64> pending;
    for (const auto& migration : migrations())
        pending.append(migration->version());
    // With steps 1, 2, 3 and 5 known and 1, 2 and 4 recorded, 3 and 5 are pending: a step below
    // the highest recorded version still counts, and a recorded version without a step is ignored.
    if (hasMigrationsTable()) {
        for (quint64 applied : appliedVersions())
            pending.removeAll(applied);
    }
    std::sort(pending.begin(), pending.end());
    return pending;
}

bool DBMigrationManager::needsMigration()
{
    // True without the table, even when there are no steps at all.
    return !hasMigrationsTable() || !pendingVersions().isEmpty();
}

const QList<std::shared_ptr<DBMigration>>& DBMigrationManager::migrations()
{
    // The folder is listed once, so scripts put there later are not seen by this manager. Files
    // whose names do not fit the pattern are skipped silently.
    if (!m_migrationsLoaded) {
        m_migrationsLoaded = true;
        const QDir bundle(m_migrationsBundle);
        const QStringList files = bundle.entryList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
        for (const QString& file : files) {
            if (auto migration = DBFileMigration::migrationWithPath(bundle.filePath(file)))
                m_migrations.append(std::move(migration));
        }
        m_migrations.append(m_externalMigrations);
        sortMigrations();
    }
    return m_migrations;
}

void DBMigrationManager::sortMigrations()
{
    // Needed because the folder is listed by name, which puts "10_b.sql" before "2.sql". Being
    // stable, the sort keeps a script ahead of an added step of the same version, and
    // migrationForVersion returns the first.
    std::stable_sort(m_migrations.begin(), m_migrations.end(),
                     [](const auto& a, const auto& b) { return a->version() < b->version(); });
}

std::shared_ptr<DBMigration> DBMigrationManager::migrationForVersion(quint64 version)
{
    for (const auto& migration : migrations()) {
        if (migration->version() == version)
            return migration;
    }
    return nullptr;
}

std::shared_ptr<DBMigration> DBMigrationManager::migrationForName(const QString& name)
{
    for (const auto& migration : migrations()) {
        // A null QString equals an empty one, so an empty name finds the first unnamed step.
        if (migration->name() == name)
            return migration;
    }
    return nullptr;
}

void DBMigrationManager::addMigration(std::shared_ptr<DBMigration> migration)
{
    if (migration)
        addMigrations({std::move(migration)});
}

void DBMigrationManager::addMigrations(const QList<std::shared_ptr<DBMigration>>& migrations)
{
    for (const auto& migration : migrations) {
        if (!migration)
            continue;
        m_externalMigrations.append(migration);
        // Before the first load migrations() merges the added steps itself, and appending here too
        // would list them twice. After it this is their only way in.
        if (m_migrationsLoaded)
            m_migrations.append(migration);
    }
    if (m_migrationsLoaded)
        sortMigrations();
}

bool DBMigrationManager::isRecorded(quint64 version)
{
    if (!hasMigrationsTable())
        return false;
    // The same cast to qint64 as in the insert, so both sides of the comparison agree.
    QVResultSet rows = m_database->executeQueryWithArguments(
        QStringLiteral("SELECT 1 FROM VersionInfo WHERE version = ?"), {QVariant(qint64(version))});
    return rows.next();
}

bool DBMigrationManager::migrateDatabaseToVersion(quint64 version,
                                                  const std::function<void(DBMigrationProgress&)>& progress,
                                                  Error* error)
{
    const QList<quint64> pending = pendingVersions();
    DBMigrationProgress state;
    // Counts versions above the target too: with 1 to 4 pending and target 3, the run ends at 3 of
    // 4.
    state.totalUnitCount = pending.size();

    // Undoes the current step only. If 3 fails after 1 and 2 were committed, those two stay
    // applied.
    const auto fail = [&](quint64 failedVersion, const Error& reason) {
        m_database->rollback();
        QV_LOG_ERROR("MIGRATION FAILED on %1 at version %2 : %3", m_database->databasePath(),
                     QString::number(failedVersion), reason);
        if (error)
            *error = reason;
        return false;
    };

    for (quint64 pendingVersion : pending) {
        // The lock comes before the isRecorded check, so no other connection can apply the version
        // between the check and the insert.
        if (!m_database->beginExclusiveTransaction())
            return fail(pendingVersion, m_database->lastError());
        // The list ascends, so the first version above the target ends the run; nothing was
        // written, and the commit just releases the lock.
        if (pendingVersion > version) {
            m_database->commit();
            return true;
        }
        // Another connection to the same file may have applied it since the list
        // was read.
        if (isRecorded(pendingVersion)) {
            m_database->commit();
            // Counted as done, but without a progress call.
            ++state.completedUnitCount;
            continue;
        }
        // Found as long as a step's version() does not change: the pending versions came from this
        // same list, which only grows.
        const std::shared_ptr<DBMigration> migration = migrationForVersion(pendingVersion);
        Error stepError;
        // The step runs inside the transaction opened above, so a script must not hold BEGIN or
        // COMMIT: SQLite does not nest transactions, and a COMMIT would end this one before the
        // version is recorded. A step that fails without filling its error is reported with the
        // connection's last one.
        if (!migration->migrateDatabase(*m_database, &stepError))
            return fail(pendingVersion, stepError ? stepError : m_database->lastError());

        const QString name = migration->name();
        // VersionInfo must exist by now, or this step must have created it, because it is not
        // created in this function.
        if (!m_database->executeUpdateWithArguments(
                QStringLiteral("INSERT INTO VersionInfo(version, AppliedOn, Description) VALUES (?,DATETIME('now'),?)"),
                {QVariant(qint64(pendingVersion)), name.isNull() ? QVariant() : QVariant(name)})) {
            const Error dbError = m_database->lastError();
            return fail(pendingVersion,
                        Error::withDescription(errorDomain(), RecordFailed,
                                               QStringLiteral("Cannot record version %1 in VersionInfo: %2")
                                                   .arg(pendingVersion)
                                                   .arg(dbError.description())));
        }

        ++state.completedUnitCount;
        // Called before the commit, with the exclusive transaction still open, so a slow callback
        // holds up other writers. Cancelling during the call for version 3 undoes 3 and keeps the
        // earlier steps.
        if (progress) {
            state.migration = migration;
            state.userInfo.insert(QStringLiteral("version"), QVariant(qulonglong(pendingVersion)));
            state.userInfo.insert(QStringLiteral("migration"), name);
            progress(state);
            if (state.cancelled) {
                m_database->rollback();
                if (error)
                    *error = Error::withDescription(errorDomain(), Cancelled,
                                                    QStringLiteral("Migration was halted due to cancellation."));
                return false;
            }
        }
        if (!m_database->commit())
            return fail(pendingVersion, m_database->lastError());
    }
    return true;
}
