/*
 * Runs numbered SQL scripts from a bundle directory against a database file and checks which are
 * applied, recorded or rolled back. In the standard bundle a script inserts its number into
 * Applied, while the manager keeps its own record in VersionInfo. The tests read both tables
 * through the file path: recorded() tells what the manager noted, steps() what really ran. The
 * first script has to create VersionInfo, or no version can be recorded. The final test opens one
 * file from several threads.
 */
#include "StorageTestSupport.h"
#include "storage/DBMigrationManager.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <thread>

using namespace storagetest;

namespace {

// The manager relies on the first script to create VersionInfo. Applied belongs to the tests and
// has no unique key, so a step run twice would leave its number twice.
const QByteArray kCreateVersionInfo =
    "CREATE TABLE VersionInfo (version INTEGER PRIMARY KEY, AppliedOn TEXT, Description TEXT);"
    "CREATE TABLE Applied (Step INTEGER);";

// The closing semicolon lets the result stand after or before other statements: step(2) gives
// INSERT INTO Applied (Step) VALUES (2);
QByteArray step(int n)
{
    return QByteArray("INSERT INTO Applied (Step) VALUES (") + QByteArray::number(n) + ");";
}

// A migration given in code.
class CodeMigration : public DBMigration
{
public:
    explicit CodeMigration(quint64 version)
        : m_version(version)
    {
    }
    quint64 version() const override { return m_version; }
    QString name() const override { return QStringLiteral("code"); }
    bool migrateDatabase(QVDatabase& database, Error* error) override
    {
        // Leaves the same trace as a script, so steps() shows both kinds of migration in one
        // sequence.
        const bool ok = database.executeUpdate(QString::fromLatin1(step(int(m_version))));
        if (!ok && error)
            *error = database.lastError();
        return ok;
    }

private:
    quint64 m_version;
};

class MigrationTest : public ::testing::Test
{
protected:
    // The bundle 1_init, 2, 10_add index, plus files that are not migrations.
    QString standardBundle(const QByteArray& script10 = step(10))
    {
        // Three of the seven names count as migrations. The rejected scripts carry the versions 3,
        // 4 and 5, so a looser file name match would show up as extra numbers in steps().
        return writeBundle(m_dir.filePath(QStringLiteral("DB_Standard")),
                           {{QStringLiteral("1_init.sql"), kCreateVersionInfo + step(1)},
                            {QStringLiteral("2.sql"), step(2)},
                            {QStringLiteral("10_add index.sql"), script10},
                            {QStringLiteral("3_.sql"), step(3)},
                            {QStringLiteral("4_name_.sql"), step(4)},
                            {QStringLiteral("5_init.SQL"), step(5)},
                            {QStringLiteral("readme.txt"), "not a script"}});
    }

    // Each call makes a new manager. When used as a temporary, as in
    // manager(bundle)->migrateDatabaseToVersion(1), it is destroyed at the end of that statement,
    // before the file is read or changed by other means.
    std::unique_ptr<DBMigrationManager> manager(const QString& bundle)
    {
        Error error;
        auto made = DBMigrationManager::managerWithDatabaseAtPath(databasePath(), bundle, &error);
        EXPECT_TRUE(made) << error.description().toStdString();
        return made;
    }

    QString databasePath() const { return m_dir.filePath(QStringLiteral("Standard.db")); }

    // "<version>:<description>" of every record, and the steps the scripts ran.
    QString recorded() const
    {
        // version is an INTEGER PRIMARY KEY and so is the rowid itself: records are listed by
        // version, not by the time they were applied. Without ifnull a NULL Description would turn
        // the whole item into NULL and group_concat would skip it.
        return sqlite3Tool(databasePath(), QStringLiteral("SELECT group_concat(version || ':' || ifnull(Description, "
                                                          "'null'), ',') FROM (SELECT * FROM VersionInfo ORDER BY "
                                                          "rowid)"));
    }
    QString steps() const
    {
        // Applied has no key of its own, so its rows come back as they were inserted. Unlike
        // recorded(), this shows the order in which the steps ran.
        return sqlite3Tool(databasePath(), QStringLiteral("SELECT group_concat(Step, ',') FROM Applied"));
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST(DBFileMigrationNames, VersionAndNameComeFromTheFileName)
{
    struct Case
    {
        const char* file;
        bool matches;
        quint64 version;
        QString name;
    };
    // An underscore after the number must be followed by a name, which may contain underscores but
    // not end in one. Leading zeros do not count, so 007 is version 7. The name must end in .sql
    // in lower case.
    const Case cases[] = {
        {"1_init.sql", true, 1, QStringLiteral("init")},
        {"2.sql", true, 2, QString()},
        {"10_add index.sql", true, 10, QStringLiteral("add index")},
        {"007_a-b_c.sql", true, 7, QStringLiteral("a-b_c")},
        {"3_.sql", false, 0, {}},
        {"4_name_.sql", false, 0, {}},
        {"5_init.SQL", false, 0, {}},
        {"init.sql", false, 0, {}},
        {"6_x.sql.bak", false, 0, {}},
        {"readme.txt", false, 0, {}},
    };
    for (const Case& c : cases) {
        // No files are written for these paths; the match goes by the name alone.
        const auto migration = DBFileMigration::migrationWithPath(QStringLiteral("/bundle/") + QLatin1String(c.file));
        ASSERT_EQ(bool(migration), c.matches) << c.file;
        if (!migration)
            continue;
        EXPECT_EQ(migration->version(), c.version) << c.file;
        EXPECT_EQ(migration->name(), c.name) << c.file;
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        // A script without a name must give null.
        EXPECT_EQ(migration->name().isNull(), c.name.isNull()) << c.file;
    }
}

TEST_F(MigrationTest, BundleYieldsItsScriptsByVersion)
{
    auto m = manager(standardBundle());
    QList<quint64> versions;
    for (const auto& migration : m->migrations())
        versions.append(migration->version());
    // The order is numeric; sorted as text, 10 would come before 2.
    EXPECT_EQ(versions, (QList<quint64>{1, 2, 10}));
    EXPECT_EQ(m->migrationForName(QStringLiteral("add index"))->version(), 10u);
    EXPECT_FALSE(m->migrationForVersion(3));
}

TEST_F(MigrationTest, NewDatabaseGetsEveryScriptInOrderAndRecordsEach)
{
    auto m = manager(standardBundle());
    // VersionInfo does not exist yet, so these calls have to answer for an empty database instead
    // of failing.
    EXPECT_FALSE(m->hasMigrationsTable());
    EXPECT_TRUE(m->needsMigration());
    EXPECT_EQ(m->currentVersion(), 0u);
    EXPECT_TRUE(m->appliedVersions().isEmpty());

    Error error;
    EXPECT_TRUE(m->migrateDatabaseToVersion(DBMigrationManager::AllVersions, {}, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(recorded(), QStringLiteral("1:init,2:null,10:add index"));
    EXPECT_EQ(steps(), QStringLiteral("1,2,10"));
    EXPECT_EQ(m->currentVersion(), 10u);
    EXPECT_EQ(m->originVersion(), 1u);
    EXPECT_EQ(m->appliedVersions(), (QList<quint64>{1, 2, 10}));
    EXPECT_TRUE(m->pendingVersions().isEmpty());
    EXPECT_FALSE(m->needsMigration());
    // AppliedOn is SQLite's UTC date-time text.
    EXPECT_TRUE(QDateTime::fromString(sqlite3Tool(databasePath(), QStringLiteral("SELECT AppliedOn FROM VersionInfo "
                                                                                 "WHERE version = 1")),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .isValid());
}

TEST_F(MigrationTest, OnlyUnrecordedVersionsRunEvenOlderOnes)
{
    const QString bundle = standardBundle();
    ASSERT_TRUE(manager(bundle)->migrateDatabaseToVersion(1));
    // Marks version 10 as applied without running it. The highest record is now 10 while 2 is
    // missing, so comparing with the highest alone would skip 2.
    sqlite3Tool(databasePath(), QStringLiteral("INSERT INTO VersionInfo VALUES (10, '2020-01-01 00:00:00', 'x')"));
    auto m = manager(bundle);
    EXPECT_EQ(m->pendingVersions(), QList<quint64>{2});
    EXPECT_TRUE(m->migrateDatabaseToVersion());
    EXPECT_EQ(steps(), QStringLiteral("1,2"));
    // With nothing pending, a run still succeeds and adds no step.
    EXPECT_TRUE(manager(bundle)->migrateDatabaseToVersion());
    EXPECT_EQ(steps(), QStringLiteral("1,2"));
}

TEST_F(MigrationTest, TargetVersionStopsTheRun)
{
    auto m = manager(standardBundle());
    // The target itself is included: 2 runs and 10 stays pending.
    EXPECT_TRUE(m->migrateDatabaseToVersion(2));
    EXPECT_EQ(recorded(), QStringLiteral("1:init,2:null"));
    EXPECT_EQ(m->pendingVersions(), QList<quint64>{10});
}

TEST_F(MigrationTest, FailingScriptIsRolledBackNotRecordedAndLogged)
{
    LogCapture log;
    // The script inserts its 10 before it fails, so the missing 10 in steps() shows that the
    // statement that had worked was undone as well.
    auto m = manager(standardBundle(step(10) + "INSERT INTO Missing VALUES (1);"));
    Error error;
    EXPECT_FALSE(m->migrateDatabaseToVersion(DBMigrationManager::AllVersions, {}, &error));
    EXPECT_EQ(error.domain, QStringLiteral("QVDatabase"));
    EXPECT_TRUE(error.description().contains(QLatin1String("no such table"))) << error.description().toStdString();
    EXPECT_EQ(recorded(), QStringLiteral("1:init,2:null"));
    EXPECT_EQ(steps(), QStringLiteral("1,2"));
    const QStringList errors = log.messages(QVLog::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(databasePath())) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QLatin1String("version 10"))) << errors.first().toStdString();
}

TEST_F(MigrationTest, UnreadableScriptFailsInsteadOfBeingRecorded)
{
    LogCapture log;
    // The bytes ff fe are not valid UTF-8. They sit in an SQL comment after a complete statement,
    // so the failure has to come from reading the script and not from running it.
    auto m = manager(standardBundle(QByteArray("INSERT INTO Applied VALUES (10); -- \xff\xfe broken")));
    Error error;
    EXPECT_FALSE(m->migrateDatabaseToVersion(DBMigrationManager::AllVersions, {}, &error));
    EXPECT_EQ(error.code, DBMigrationManager::UnreadableScript);
    EXPECT_EQ(recorded(), QStringLiteral("1:init,2:null"));
    EXPECT_EQ(steps(), QStringLiteral("1,2"));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("version 10")), 1);

    // The name is valid but there is no such file. The migration object is still made, and the
    // missing file shows when its SQL is asked for.
    const auto gone = DBFileMigration::migrationWithPath(m_dir.filePath(QStringLiteral("20_gone.sql")));
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->SQL().has_value());
}

TEST_F(MigrationTest, FirstScriptWithoutVersionInfoAppliesNothing)
{
    const QString bundle = writeBundle(
        m_dir.filePath(QStringLiteral("DB_NoTable")),
        {{QStringLiteral("1_init.sql"), "CREATE TABLE Applied (Step INTEGER);"}, {QStringLiteral("2.sql"), step(2)}});
    LogCapture log;
    Error error;
    EXPECT_FALSE(manager(bundle)->migrateDatabaseToVersion(DBMigrationManager::AllVersions, {}, &error));
    EXPECT_EQ(error.code, DBMigrationManager::RecordFailed);
    // Zero schema entries means that the CREATE TABLE of script 1, which had worked, was rolled
    // back when its record failed.
    EXPECT_EQ(sqlite3Tool(databasePath(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master")), QStringLiteral("0"));
    // The trailing space keeps this from matching version 10.
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("version 1 ")), 1);
}

TEST_F(MigrationTest, ProgressReportsEachStepAndCanCancel)
{
    auto m = manager(standardBundle());
    QList<quint64> reported;
    Error error;
    EXPECT_FALSE(m->migrateDatabaseToVersion(
        DBMigrationManager::AllVersions,
        [&](DBMigrationProgress& progress) {
            EXPECT_EQ(progress.totalUnitCount, 3);
            // Compared before the append below, so the expected count is 0 + 1 = 1 at the first
            // report and 2 at the second: it includes the step being reported.
            EXPECT_EQ(progress.completedUnitCount, reported.size() + 1);
            reported.append(progress.userInfo.value(QStringLiteral("version")).toULongLong());
            // Cancelling from the report for version 2 leaves 2 unrecorded, keeps the finished
            // version 1, and version 10 is not reported.
            if (progress.migration->version() == 2)
                progress.cancel();
        },
        &error));
    EXPECT_EQ(reported, (QList<quint64>{1, 2}));
    EXPECT_EQ(error.code, DBMigrationManager::Cancelled);
    EXPECT_EQ(error.description(), QStringLiteral("Migration was halted due to cancellation."));
    EXPECT_EQ(recorded(), QStringLiteral("1:init"));
}

TEST_F(MigrationTest, AddedMigrationsJoinInVersionOrder)
{
    auto m = manager(standardBundle());
    EXPECT_EQ(m->migrations().size(), 3);
    m->addMigration(std::make_shared<CodeMigration>(5));
    // The null entry must be ignored. These migrations join after the bundle's own, yet 5 has to
    // run between 2 and 10.
    m->addMigrations({std::make_shared<CodeMigration>(20), nullptr});
    EXPECT_TRUE(m->migrateDatabaseToVersion());
    EXPECT_EQ(steps(), QStringLiteral("1,2,5,10,20"));
    EXPECT_EQ(recorded(), QStringLiteral("1:init,2:null,5:code,10:add index,20:code"));
}

TEST_F(MigrationTest, MissingDatabaseOrBundleIsRefused)
{
    Error error;
    EXPECT_FALSE(DBMigrationManager::managerWithDatabase(nullptr, standardBundle(), &error));
    EXPECT_EQ(error.description(), QStringLiteral("Cannot initialize a `DBMigrationManager` with nil `database`."));
    // error still holds the first failure, so the check below passes only if this call replaces
    // it.
    EXPECT_FALSE(DBMigrationManager::managerWithDatabaseAtPath(databasePath(),
                                                               m_dir.filePath(QStringLiteral("DB_None")), &error));
    EXPECT_EQ(error.description(),
              QStringLiteral("Cannot initialize a `DBMigrationManager` with nil `migrationsBundle`."));
}

TEST_F(MigrationTest, ManagerClosesOnlyTheConnectionItOpened)
{
    auto open = std::make_shared<QVDatabase>(databasePath());
    ASSERT_TRUE(open->open());
    // reset() destroys the manager at once, so the next check sees the connection as the manager
    // left it.
    DBMigrationManager::managerWithDatabase(open, standardBundle()).reset();
    EXPECT_TRUE(open->isOpen());

    // Handed over closed, so it is the manager that opens it and has to close it again.
    auto closed = std::make_shared<QVDatabase>(databasePath());
    DBMigrationManager::managerWithDatabase(closed, standardBundle()).reset();
    EXPECT_FALSE(closed->isOpen());
}

TEST_F(MigrationTest, ConcurrentOpeningsApplyEachScriptOnce)
{
    const QString bundle = standardBundle();
    const QString file = databasePath();
    // Sized before the threads start and not resized afterwards, so the reference each thread
    // holds to its slot stays valid and no two threads write to the same one.
    std::vector<std::shared_ptr<QVDatabaseQueue>> queues(4);
    std::vector<std::thread> threads;
    for (auto& queue : queues)
        threads.emplace_back(
            [&queue, &file, &bundle] { queue = QVDatabaseQueue::databaseQueueWithPath(file, bundle); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& queue : queues)
        EXPECT_TRUE(queue);
    // A script applied by two threads would repeat its number, as in 1,2,2,10.
    EXPECT_EQ(steps(), QStringLiteral("1,2,10"));
    EXPECT_EQ(recorded(), QStringLiteral("1:init,2:null,10:add index"));
}
