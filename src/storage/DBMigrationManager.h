#pragma once

#include "DBMigration.h"
#include "core/Error.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <memory>

class QVDatabase;

// Progress of a migration run, handed to the caller's callback after each step.
struct DBMigrationProgress
{
    qint64 totalUnitCount = 0;
    qint64 completedUnitCount = 0;
    // "version" (the step's version) and "migration" (its name).
    QVariantMap userInfo;
    std::shared_ptr<DBMigration> migration;
    bool cancelled = false;

    // Halts the run: the step just applied is rolled back.
    void cancel() { cancelled = true; }
};

// Brings a database's schema up to date from its migration bundle "DB_<name>": a
// folder (or Qt resource folder) of SQL scripts named by DBFileMigration's pattern.
// Each pending script runs in an exclusive transaction of its own, together with its
// record in the table VersionInfo (version, AppliedOn, Description), which the
// bundle's first script creates.
//
// A manager lives for one run, on the caller's thread, with a connection of its own.
class DBMigrationManager
{
public:
    enum ErrorCode
    {
        Cancelled = 1,
        InvalidArgument = 2,
        UnreadableScript = 3,
        RecordFailed = 4
    };
    static QString errorDomain();
    static constexpr quint64 AllVersions = std::numeric_limits<quint64>::max();

    // Opens a new connection on the file. Null (and `error`) for a bundle that is not
    // a folder or a file that cannot be opened.
    static std::unique_ptr<DBMigrationManager> managerWithDatabaseAtPath(const QString& path,
                                                                         const QString& migrationsBundle,
                                                                         Error* error = nullptr);
    // Opens the connection when it is not open yet, and then closes it when the
    // manager goes. Null (and `error`) for a missing connection or bundle.
    static std::unique_ptr<DBMigrationManager> managerWithDatabase(std::shared_ptr<QVDatabase> database,
                                                                   const QString& migrationsBundle,
                                                                   Error* error = nullptr);
    ~DBMigrationManager();
    DBMigrationManager(const DBMigrationManager&) = delete;
    DBMigrationManager& operator=(const DBMigrationManager&) = delete;

    QVDatabase& database() const { return *m_database; }
    const QString& migrationsBundle() const { return m_migrationsBundle; }

    bool hasMigrationsTable();
    // MAX and MIN of the recorded versions; 0 when VersionInfo is missing or empty.
    quint64 currentVersion();
    quint64 originVersion();
    // Ascending; empty when VersionInfo is missing.
    QList<quint64> appliedVersions();
    QList<quint64> pendingVersions();
    bool needsMigration();

    // The bundle's scripts plus the added migrations, by ascending version; built on
    // first use.
    const QList<std::shared_ptr<DBMigration>>& migrations();
    std::shared_ptr<DBMigration> migrationForVersion(quint64 version);
    std::shared_ptr<DBMigration> migrationForName(const QString& name);

    void addMigration(std::shared_ptr<DBMigration> migration);
    void addMigrations(const QList<std::shared_ptr<DBMigration>>& migrations);

    // Applies the pending migrations up to `version`, in ascending order. False on the
    // first failure (logged, with `error` filled): the failed step is rolled back and
    // not recorded; the steps before it stay applied.
    bool migrateDatabaseToVersion(quint64 version = AllVersions,
                                  const std::function<void(DBMigrationProgress&)>& progress = {},
                                  Error* error = nullptr);

    // Closes the connection when the manager opened it.
    void close();

private:
    DBMigrationManager(std::shared_ptr<QVDatabase> database, QString migrationsBundle, bool shouldClose);
    bool isRecorded(quint64 version);
    void sortMigrations();

    std::shared_ptr<QVDatabase> m_database;
    QString m_migrationsBundle;
    bool m_shouldCloseOnDealloc = false;
    QList<std::shared_ptr<DBMigration>> m_migrations;
    bool m_migrationsLoaded = false;
    QList<std::shared_ptr<DBMigration>> m_externalMigrations;
};
