/*
 * Exercises the SQLite layer from the bottom up: a bare connection first, then the queue that owns
 * a connection and runs work on it, and the mapping from a storage error to the cause a person is
 * told. The connection tests share a fixture that holds one open database with a small table,
 * while the queue tests open their own files in a temporary folder, mostly with the test migration
 * bundle. A queue's writes are mostly read back with sqlite3Tool, which is given the file's path
 * and not the queue, so the checks see what reached the file. The queue tests also cover nesting,
 * threads, closing and destruction, where the order of steps matters most.
 */
#include "LostDatabaseFile.h"
#include "SmallFileSystem.h"
#include "StorageTestSupport.h"
#include "core/StorageFailure.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace storagetest;

namespace {

// Gives each test a fresh database with an empty table T. The column V has no declared type, so
// SQLite applies no conversion to what is stored there, and typeof(V) shows the kind that was
// really bound.
class Connection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // connection that did not open.
        ASSERT_TRUE(m_db.open());
        ASSERT_TRUE(m_db.executeStatements(QStringLiteral("CREATE TABLE T (K TEXT PRIMARY KEY, V);")));
    }

    // SQLite's own view of the value stored under K.
    std::pair<QString, QString> stored(const QString& key)
    {
        // quote() writes a value as an SQL literal, with text in quotes and blobs as X'..', so
        // kind and exact content can both be compared as plain strings.
        QVResultSet rows = m_db.executeQuery(QStringLiteral("SELECT typeof(V), quote(V) FROM T WHERE K = :K"),
                                             QVariantMap{{QStringLiteral("K"), key}});
        // EXPECT is used here because the ASSERT macros return without a value and so cannot stand
        // in a function that returns one.
        EXPECT_TRUE(rows.next());
        return {rows.stringForColumnIndex(0), rows.stringForColumnIndex(1)};
    }

    // Must stay declared before m_db: members are built in this order, and m_db takes its path
    // from the folder. Destruction runs the other way, so the connection goes before its folder is
    // removed.
    QTemporaryDir m_dir;
    QVDatabase m_db{m_dir.filePath(QStringLiteral("connection.db"))};
};

} // namespace

// Fixes the storage rule for each QVariant kind. An invalid variant, a nullptr and an invalid date
// become NULL, but a null QString is stored as empty text, the same as "".
TEST_F(Connection, BindsEachKindOfValueByItsRule)
{
    struct Case
    {
        QVariant value;
        QString type, quoted;
    };
    // The values are picked to expose a lossy path: 9000000000 does not fit in 32 bits, 0.5f is
    // exact in binary and so survives widening to double, and the blob holds unprintable bytes.
    // The date shows the stored form, with three digits of milliseconds and a closing Z.
    const Case cases[] = {
        {QVariant(), QStringLiteral("null"), QStringLiteral("NULL")},
        {QVariant::fromValue(nullptr), QStringLiteral("null"), QStringLiteral("NULL")},
        {QVariant(QDateTime()), QStringLiteral("null"), QStringLiteral("NULL")},
        {QVariant(true), QStringLiteral("integer"), QStringLiteral("1")},
        {QVariant(false), QStringLiteral("integer"), QStringLiteral("0")},
        {QVariant(qint64(9'000'000'000LL)), QStringLiteral("integer"), QStringLiteral("9000000000")},
        {QVariant(-3), QStringLiteral("integer"), QStringLiteral("-3")},
        {QVariant(2.5), QStringLiteral("real"), QStringLiteral("2.5")},
        {QVariant(0.5f), QStringLiteral("real"), QStringLiteral("0.5")},
        {QVariant(QString()), QStringLiteral("text"), QStringLiteral("''")},
        {QVariant(QStringLiteral("")), QStringLiteral("text"), QStringLiteral("''")},
        {QVariant(QStringLiteral("héllo 'q'")), QStringLiteral("text"), QStringLiteral("'héllo ''q'''")},
        {QVariant(QByteArray("\x01\x02", 2)), QStringLiteral("blob"), QStringLiteral("X'0102'")},
        {QVariant(utc(2024, 5, 1, 10, 0, 0, 250)), QStringLiteral("text"),
         QStringLiteral("'2024-05-01 10:00:00.250Z'")},
    };
    int n = 0;
    for (const Case& c : cases) {
        // K is the primary key, so each case needs a key of its own; the 14 cases use "0" to "13".
        const QString key = QString::number(n++);
        ASSERT_TRUE(m_db.executeUpdate(QStringLiteral("INSERT INTO T (K, V) VALUES (:K, :V)"),
                                       QVariantMap{{QStringLiteral("K"), key}, {QStringLiteral("V"), c.value}}));
        EXPECT_EQ(stored(key), std::make_pair(c.type, c.quoted)) << c.quoted.toStdString();
    }
}

// A parameter left without a value is not an error in either style: the named map lacks V, and the
// positional list has one value for two places. In both rows V becomes NULL.
TEST_F(Connection, MissingNamedParametersBindNull)
{
    ASSERT_TRUE(m_db.executeUpdate(QStringLiteral("INSERT INTO T (K, V) VALUES (:K, :V)"),
                                   QVariantMap{{QStringLiteral("K"), QStringLiteral("k")}}));
    EXPECT_EQ(stored(QStringLiteral("k")).first, QStringLiteral("null"));
    ASSERT_TRUE(
        m_db.executeUpdateWithArguments(QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)"), {QStringLiteral("p")}));
    EXPECT_EQ(stored(QStringLiteral("p")).first, QStringLiteral("null"));
}

TEST_F(Connection, NullColumnsReadAsEmptyValues)
{
    // Three columns cover three situations: a NULL, a text that is no date, and an ordinary
    // integer.
    QVResultSet rows = m_db.executeQuery(QStringLiteral("SELECT NULL AS N, 'not a date' AS D, 5 AS I"));
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.stringForColumn(QStringLiteral("N")).isNull());
    EXPECT_FALSE(rows.boolForColumn(QStringLiteral("N")));
    EXPECT_EQ(rows.longLongIntForColumn(QStringLiteral("N")), 0);
    EXPECT_EQ(rows.doubleForColumn(QStringLiteral("N")), 0.0);
    EXPECT_FALSE(rows.dateForColumn(QStringLiteral("N")).isValid());
    EXPECT_FALSE(rows.dateForColumn(QStringLiteral("D")).isValid());
    EXPECT_EQ(rows.intForColumnIndex(2), 5);
    EXPECT_EQ(rows.columnIndexForName(QStringLiteral("i")), 2);
    EXPECT_EQ(rows.columnIndexForName(QStringLiteral("missing")), -1);
    // The dictionary keeps the names as the query spells them, holds NULL as an invalid QVariant
    // and gives integers as 64-bit values.
    EXPECT_EQ(rows.resultDictionary(), (QVariantMap{{QStringLiteral("N"), QVariant()},
                                                    {QStringLiteral("D"), QStringLiteral("not a date")},
                                                    {QStringLiteral("I"), qint64(5)}}));
    // next() is also false when stepping fails, so hasFailed() is what tells the normal end of the
    // rows from an error.
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.hasFailed());
}

// A cell is read in one call, yet it must agree with columnType() and the typed getters. Readers
// can then use either road and get the same value.
TEST_F(Connection, ACellGivesTheKindAndTheValueAsTheSeparateReadsDo)
{
    // 9223372036854775807 is the largest signed 64-bit integer; passing through a double or a
    // 32-bit integer would change it. The blob starts with a zero byte, and 'fin' shows that the
    // column after it still reads as text.
    QVResultSet rows =
        m_db.executeQuery(QStringLiteral("SELECT NULL, -42, 9223372036854775807, '', 'Zoë', 2.5, x'00ff', 'fin'"));
    ASSERT_TRUE(rows.next());
    using Type = QVResultSet::ColumnType;
    // One entry for each column of the query, in its order. The loop indexes this array by column,
    // so a column added to the query needs a kind here too.
    const Type kinds[] = {Type::Null, Type::Integer, Type::Integer, Type::Text,
                          Type::Text, Type::Float,   Type::Blob,    Type::Text};
    for (int column = 0; column < rows.columnCount(); ++column) {
        SCOPED_TRACE(column);
        const QVResultSet::Cell cell = rows.cellForColumnIndex(column);
        EXPECT_EQ(cell.type, kinds[column]);
        EXPECT_EQ(cell.type, rows.columnType(column));
        // The integer and utf8 members are compared only where the type says that they apply.
        if (cell.type == Type::Integer) {
            EXPECT_EQ(cell.integer, rows.longLongIntForColumnIndex(column));
        }
        if (cell.type == Type::Text) {
            // An empty text stays a text: not null.
            EXPECT_FALSE(cell.utf8.isNull());
            EXPECT_EQ(cell.utf8.toByteArray(), rows.utf8ForColumnIndex(column).toByteArray());
        }
    }
    EXPECT_EQ(rows.cellForColumnIndex(4).utf8.toByteArray(), QStringLiteral("Zoë").toUtf8());
    // Past the columns: nothing.
    EXPECT_EQ(rows.cellForColumnIndex(8).type, Type::Null);
    EXPECT_EQ(rows.cellForColumnIndex(-1).type, Type::Null);
}

// Each kind of failure must reach the caller as a false or invalid result, with the code and
// SQLite's message kept on the connection.
TEST_F(Connection, FailuresKeepTheError)
{
    ASSERT_TRUE(m_db.executeUpdate(QStringLiteral("INSERT INTO T (K) VALUES ('a')")));
    EXPECT_FALSE(m_db.hadError());
    EXPECT_FALSE(m_db.executeUpdate(QStringLiteral("INSERT INTO T (K) VALUES ('a')")));
    // This is the primary result code, not one of SQLite's extended constraint codes, so callers
    // can compare with SQLITE_CONSTRAINT directly. The message is where UNIQUE shows up, although
    // the column is declared PRIMARY KEY.
    EXPECT_EQ(m_db.lastErrorCode(), SQLITE_CONSTRAINT);
    EXPECT_EQ(m_db.lastError().domain, QStringLiteral("QVDatabase"));
    EXPECT_TRUE(m_db.lastErrorMessage().contains(QLatin1String("UNIQUE"))) << m_db.lastErrorMessage().toStdString();

    EXPECT_FALSE(m_db.executeQuery(QStringLiteral("SELECT nope FROM T")).isValid());
    EXPECT_TRUE(m_db.lastErrorMessage().contains(QLatin1String("no such column")));
    // Blank SQL compiles to no statement in SQLite without an error code, so the wrapper has to
    // report it as invalid by itself.
    EXPECT_FALSE(m_db.prepareStatement(QStringLiteral("  ")).isValid());
    EXPECT_FALSE(m_db.executeUpdate(QString()));
    // One broken statement fails the whole call, even though the CREATE TABLE before it is well
    // formed.
    EXPECT_FALSE(m_db.executeStatements(QStringLiteral("CREATE TABLE U (A); BROKEN;")));
}

TEST_F(Connection, RunsSeveralStatementsAndRepeatedPreparedOnes)
{
    ASSERT_TRUE(m_db.executeStatements(
        QStringLiteral("INSERT INTO T (K, V) VALUES ('a', 1); INSERT INTO T (K, V) VALUES ('b', 2);")));
    QVStatement insert = m_db.prepareStatement(QStringLiteral("INSERT INTO T (K, V) VALUES (:K, :V)"));
    ASSERT_TRUE(insert.isValid());
    // Parameters are counted from 1, as in SQLite, and their names come back without the leading
    // colon, which is the form the binding maps use.
    EXPECT_EQ(insert.parameterCount(), 2);
    EXPECT_EQ(insert.parameterName(1), QStringLiteral("K"));
    // The same prepared statement is bound and executed again without being prepared anew, so
    // execute() must leave it ready for the next round.
    for (int i = 0; i < 3; ++i) {
        insert.bindParameters({{QStringLiteral("K"), QStringLiteral("p%1").arg(i)}, {QStringLiteral("V"), i}});
        EXPECT_TRUE(insert.execute());
    }
    // The key 'a' is already there from the first batch, so this execute fails and adds nothing.
    // The count below is therefore 2 + 3 = 5.
    insert.bindParameters({{QStringLiteral("K"), QStringLiteral("a")}});
    EXPECT_FALSE(insert.execute());
    QVResultSet count = m_db.executeQuery(QStringLiteral("SELECT COUNT(*) FROM T"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.intForColumnIndex(0), 5);
}

// A query run before a column was added describes the new column before its first row
// is read (the row readers take the column names first).
TEST_F(Connection, AQueryRunAgainSeesAColumnAddedSince)
{
    // Both roads that can change the schema are tried, because a result of SELECT * must be up to
    // date whichever one ran the ALTER.
    const std::vector<std::function<bool(QVDatabase&, const QString&)>> ways{
        [](QVDatabase& db, const QString& sql) { return db.executeUpdate(sql); },
        [](QVDatabase& db, const QString& sql) { return db.executeStatements(sql); },
    };
    ASSERT_TRUE(m_db.executeUpdate(QStringLiteral("INSERT INTO T (K, V) VALUES ('a', 1)")));
    // T starts with K and V. The first pass adds W3 and expects 3 columns, the second adds W4 and
    // expects 4.
    int columns = 2;
    for (const auto& alter : ways) {
        {
            // The inner block ends this result set before the table is altered. Its query text is
            // the same as the one run afterwards, which is what would bring an outdated column
            // list to light.
            QVResultSet before = m_db.executeQuery(QStringLiteral("SELECT * FROM T"));
            ASSERT_TRUE(before.next());
            EXPECT_EQ(before.columnCount(), columns);
        }
        ++columns;
        // The keywords are in lower case here, so noticing the change must not depend on
        // upper-case SQL.
        ASSERT_TRUE(alter(m_db, QStringLiteral("alter table T add W%1 TEXT").arg(columns)));
        QVResultSet after = m_db.executeQuery(QStringLiteral("SELECT * FROM T"));
        // Count and name are asked for before next(), since that is when a row reader collects the
        // column names.
        EXPECT_EQ(after.columnCount(), columns);
        EXPECT_EQ(after.columnName(columns - 1), QStringLiteral("W%1").arg(columns));
        ASSERT_TRUE(after.next());
    }
}

TEST(QVDatabaseQueueNames, DatabaseNameDropsEveryDbSuffix)
{
    // The folder goes first, then the suffix as often as it occurs: "/x/x.db.db" ends as "x", not
    // "x.db".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/data/Campaign.db"), QStringLiteral("Campaign")},
        {QStringLiteral("Main.db"), QStringLiteral("Main")},
        {QStringLiteral("/x/x.db.db"), QStringLiteral("x")},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(QVDatabaseQueue::databaseNameForPath(path), name);
    // The leading ":/" makes this a path in Qt's resource system, so the default migrations are
    // looked up inside the program and not on disk.
    EXPECT_EQ(QVDatabaseQueue::defaultMigrationsBundle(QStringLiteral("Main")), QStringLiteral(":/DB_Main"));
}

// Gives each test an empty temporary folder. path() without an argument names the same file each
// time within a test, which is how a test reopens or inspects what its queue wrote.
class QueueTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("Test.db")) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};
using QueueDeathTest = QueueTest;

TEST_F(QueueTest, OpeningCreatesMigratesAndSwitchesToWal)
{
    const QString file = path();
    ASSERT_FALSE(QFile::exists(file));
    auto queue = QVDatabaseQueue::databaseQueueWithPath(file, testBundle());
    ASSERT_TRUE(queue);
    EXPECT_TRUE(QFile::exists(file));
    // Write-ahead logging is recorded in the database file itself, so a separate connection sees
    // the mode the queue has set.
    EXPECT_EQ(sqlite3Tool(file, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    // The inner SELECT puts the versions in order before they are joined. ifnull is needed because
    // joining with NULL gives NULL, which group_concat leaves out, so a script without a
    // description would vanish from the list.
    EXPECT_EQ(sqlite3Tool(file, QStringLiteral("SELECT group_concat(version || ':' || ifnull(Description, '-')) "
                                               "FROM (SELECT * FROM VersionInfo ORDER BY version)")),
              QStringLiteral("1:init,2:history,3:recipients"));
}

TEST_F(QueueTest, ReopeningAppliesNothingAgain)
{
    const QString file = path();
    // Version and time of application are read together, so an added row and a rewritten time
    // would both show up as a difference.
    const QString recorded = QStringLiteral("SELECT group_concat(version || AppliedOn) FROM VersionInfo");
    QString first;
    {
        auto queue = QVDatabaseQueue::databaseQueueWithPath(file, testBundle());
        ASSERT_TRUE(queue);
        first = sqlite3Tool(file, recorded);
    }
    // A script run again would fail on its CREATE TABLE and leave no queue.
    auto again = QVDatabaseQueue::databaseQueueWithPath(file, testBundle());
    ASSERT_TRUE(again);
    EXPECT_EQ(sqlite3Tool(file, recorded), first);
}

// Without a bundle argument the file name decides: "Test.db" gives the name "Test" and so the
// bundle ":/DB_Test". Three recorded versions show that its scripts were found and applied.
TEST_F(QueueTest, CompiledInBundleIsTheDefault)
{
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path());
    ASSERT_TRUE(queue);
    EXPECT_EQ(sqlite3Tool(path(), QStringLiteral("SELECT COUNT(*) FROM VersionInfo")), QStringLiteral("3"));
}

TEST_F(QueueTest, MissingBundleOrUnopenableFileGivesNoQueue)
{
    LogCapture log;
    Error error;
    // The empty bundle name also falls back to the default, here ":/DB_Nothing", which does not
    // exist. The log names that bundle, so the failure can be traced.
    EXPECT_FALSE(QVDatabaseQueue::databaseQueueWithPath(path(QStringLiteral("Nothing.db")), QString(), &error));
    EXPECT_EQ(error.domain, QStringLiteral("DBMigrationManager"));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral(":/DB_Nothing")), 1);

    // Cleared so that the next check cannot be answered by what the first failure left behind.
    error = Error();
    // SQLite creates a missing file but not missing folders, so this open fails in SQLite and not
    // in the migrations, and the error's domain changes accordingly.
    EXPECT_FALSE(QVDatabaseQueue::databaseQueueWithPath(m_dir.filePath(QStringLiteral("no/such/folder/Test.db")),
                                                        testBundle(), &error));
    EXPECT_EQ(error.domain, QStringLiteral("QVDatabase"));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("CANNOT OPEN DATABASE")), 1);
}

// A file that should hold what was stored in it opens only when it still does: one
// removed, emptied or without any table is refused with its own code and never made
// again, a file SQLite does not take for a database gives SQLite's error; a whole file
// opens as the plain open does. Each refusal is a damaged file to the person.
TEST_F(QueueTest, AStoredFileThatLostItsTablesIsRefusedAndNotMadeAgain)
{
    using lostdatabasefile::Loss;
    // An empty domain marks the case that must open. Loss and garbage are separate because a file
    // of wrong bytes still has content, and it is SQLite that rejects it.
    const struct
    {
        const char* name;
        std::optional<Loss> loss;
        bool garbage;
        QString domain;
        int code;
    } cases[] = {
        {"whole", std::nullopt, false, QString(), 0},
        {"removed", Loss::Removed, false, QVDatabaseQueue::storedContentErrorDomain(), QVDatabaseQueue::FileMissing},
        {"emptied", Loss::Emptied, false, QVDatabaseQueue::storedContentErrorDomain(), QVDatabaseQueue::FileEmptied},
        {"tables dropped", Loss::TablesDropped, false, QVDatabaseQueue::storedContentErrorDomain(),
         QVDatabaseQueue::FileWithoutTables},
        {"not a database", std::nullopt, true, QStringLiteral("QVDatabase"), SQLITE_NOTADB},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString file = path(QStringLiteral("%1.db").arg(QString::fromLatin1(entry.name).replace(u' ', u'_')));
        // The file is first made whole by a normal open. The returned queue is a temporary, so it
        // is gone before the file is damaged below.
        ASSERT_TRUE(QVDatabaseQueue::databaseQueueWithPath(file, testBundle()));
        if (entry.loss) {
            ASSERT_TRUE(lostdatabasefile::lose(file, *entry.loss));
        }
        if (entry.garbage) {
            QFile bytes(file);
            ASSERT_TRUE(bytes.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // These 4096 bytes lack the header that every SQLite database starts with, which is
            // what leads to SQLITE_NOTADB.
            ASSERT_GT(bytes.write(QByteArray(4096, 'x')), 0);
        }
        LogCapture log;
        Error error;
        const auto queue = QVDatabaseQueue::storedDatabaseQueueWithPath(file, testBundle(), &error);
        EXPECT_EQ(bool(queue), entry.domain.isEmpty());
        EXPECT_EQ(error.domain, entry.domain);
        EXPECT_EQ(error.code, entry.code);
        // An optional without a value differs from every Loss, so this expects the file to exist
        // in the whole and garbage cases too. Only the removed file must still be absent after the
        // refusal.
        EXPECT_EQ(QFile::exists(file), entry.loss != Loss::Removed);
        if (!entry.domain.isEmpty()) {
            EXPECT_EQ(StorageFailure::causeOf(error, file), StorageFailure::Cause::FileDamaged);
            // Not migrated into an empty file either.
            if (entry.loss == Loss::Emptied || entry.loss == Loss::TablesDropped) {
                EXPECT_EQ(sqlite3Tool(file, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")), QStringLiteral("0"));
            }
        }
    }
}

// What a failed write is known to come from: the error where it says, otherwise the
// disk (SQLite answers a full disk with "disk I/O error" too) and the folder, which a
// read-only disk refuses even to root.
TEST_F(QueueTest, AFailureNamesTheCauseTheDiskAndTheFolderShow)
{
    // No file is created at this path. With an error that names no cause and a folder in normal
    // order, the answer has to be Unknown.
    const QString here = path();
    const Error ioError =
        Error::withDescription(QStringLiteral("QVDatabase"), SQLITE_IOERR, QStringLiteral("disk I/O error"));
    EXPECT_EQ(StorageFailure::causeOf(Error(QStringLiteral("QVDatabase"), SQLITE_FULL), here),
              StorageFailure::Cause::DiskFull);
    EXPECT_EQ(StorageFailure::causeOf(Error(QStringLiteral("QVDatabase"), SQLITE_CORRUPT), here),
              StorageFailure::Cause::FileDamaged);
    EXPECT_EQ(StorageFailure::causeOf(ioError, here), StorageFailure::Cause::Unknown);

    // A small file system of 8 MiB of its own can be filled and made read-only without touching
    // the real disk.
    SmallFileSystem disk(8 * 1024 * 1024);
    // Where it cannot be mounted the rest is skipped, but the checks above, which need no special
    // disk, have already run.
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString file = QDir(disk.path()).filePath(QStringLiteral("Campaign.db"));
    ASSERT_TRUE(QVDatabaseQueue::databaseQueueWithPath(file, testBundle()));
    ASSERT_TRUE(disk.fill());
    // From here on the error stays the same and only the disk changes, so the differing answers
    // come from looking at the disk: full, then read-only, then Unknown once both conditions are
    // lifted.
    EXPECT_EQ(StorageFailure::causeOf(ioError, file), StorageFailure::Cause::DiskFull);
    // The filler has to go while the disk still accepts changes. Otherwise the disk would be full
    // and read-only at once, and the next check would not show which of the two was recognised.
    ASSERT_TRUE(QFile::remove(QDir(disk.path()).filePath(QStringLiteral("filler"))));
    ASSERT_TRUE(disk.makeReadOnly());
    EXPECT_EQ(StorageFailure::causeOf(ioError, file), StorageFailure::Cause::FolderReadOnly);
    EXPECT_EQ(StorageFailure::folderCause(disk.path()), StorageFailure::Cause::FolderReadOnly);
    // The person is told which folder, in their language.
    EXPECT_TRUE(StorageFailure::text(StorageFailure::Cause::FolderReadOnly, file).contains(disk.path()));
    ASSERT_TRUE(disk.makeWritable());
    EXPECT_EQ(StorageFailure::causeOf(ioError, file), StorageFailure::Cause::Unknown);
}

TEST_F(QueueTest, TransactionsCommitOrRollBack)
{
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    ASSERT_TRUE(queue);
    const auto insert = [](QVDatabase& db, const QString& id) {
        return db.executeUpdate(QStringLiteral("INSERT INTO Counter (ID, Label) VALUES (:ID, 'x')"),
                                {{QStringLiteral("ID"), id}});
    };
    EXPECT_TRUE(queue->inTransaction([&](QVDatabase& db, bool&) { insert(db, QStringLiteral("1")); }));
    // A requested rollback also answers false, so false means "not committed" and not necessarily
    // that a statement failed.
    EXPECT_FALSE(queue->inTransaction([&](QVDatabase& db, bool& rollback) {
        insert(db, QStringLiteral("2"));
        rollback = true;
    }));
    EXPECT_EQ(sqlite3Tool(path(), QStringLiteral("SELECT group_concat(ID) FROM Counter")), QStringLiteral("1"));
}

// A transaction inside a transaction of the same queue runs in line as a savepoint of
// it: undone alone when it rolls back, kept or undone with the outer one otherwise, so
// that several operations can be one change.
TEST_F(QueueTest, ATransactionInsideAnotherIsPartOfIt)
{
    const auto insert = [](QVDatabase& db, const QString& id) {
        return db.executeUpdate(QStringLiteral("INSERT INTO Counter (ID, Label) VALUES (:ID, 'x')"),
                                {{QStringLiteral("ID"), id}});
    };
    // The inner answer speaks only for the savepoint. When just the outer transaction rolls back,
    // the inner call has already answered true, and yet its row 2 is gone with the rest.
    const struct
    {
        const char* what;
        bool innerRollsBack;
        bool outerRollsBack;
        bool innerAnswer;
        bool outerAnswer;
        const char* stored;
    } cases[] = {
        {"both kept", false, false, true, true, "1,2,3"},
        {"the inner one undone", true, false, false, true, "1,3"},
        {"the outer one undone", false, true, true, false, ""},
        {"both undone", true, true, false, false, ""},
    };
    int run = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Each case gets its own file, so rows kept by one case cannot count in the next.
        const QString file = path(QStringLiteral("Case%1.db").arg(++run));
        auto queue = QVDatabaseQueue::databaseQueueWithPath(file, testBundle());
        ASSERT_TRUE(queue);
        // Starts as the opposite of what is expected, so the check below fails if the inner call
        // never assigns it.
        bool innerAnswer = !entry.innerAnswer;
        const bool outerAnswer = queue->inTransaction([&](QVDatabase& db, bool& rollback) {
            EXPECT_TRUE(queue->isCurrent());
            insert(db, QStringLiteral("1"));
            innerAnswer = queue->inTransaction([&](QVDatabase& inner, bool& innerRollback) {
                EXPECT_TRUE(insert(inner, QStringLiteral("2")));
                innerRollback = entry.innerRollsBack;
            });
            // Nothing of it is seen outside before the outer commit.
            EXPECT_EQ(sqlite3Tool(file, QStringLiteral("SELECT COUNT(*) FROM Counter")), QStringLiteral("0"));
            // Written after the inner transaction has ended, to show that undoing the savepoint
            // leaves the outer transaction open: with only the inner one undone, 1 and 3 remain.
            insert(db, QStringLiteral("3"));
            rollback = entry.outerRollsBack;
        });
        EXPECT_EQ(innerAnswer, entry.innerAnswer);
        EXPECT_EQ(outerAnswer, entry.outerAnswer);
        // With no rows group_concat gives NULL, which is expected here as an empty string.
        EXPECT_EQ(sqlite3Tool(file, QStringLiteral("SELECT group_concat(ID) FROM Counter")),
                  QString::fromLatin1(entry.stored));
        // The queue is out of every transaction again.
        EXPECT_TRUE(queue->inTransaction([&](QVDatabase& db, bool&) { insert(db, QStringLiteral("9")); }));
        EXPECT_EQ(sqlite3Tool(file, QStringLiteral("SELECT COUNT(*) FROM Counter WHERE ID = '9'")),
                  QStringLiteral("1"));
    }

    // An enclosing transaction that SQLite rolled back (as it does on a full disk) is
    // not replaced by one of the inner work's own: that work is refused, not committed.
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(QStringLiteral("Lost.db")), testBundle());
    ASSERT_TRUE(queue);
    // Starts as true, so only a real refusal can turn it to false.
    bool innerAnswer = true;
    Error innerError;
    EXPECT_FALSE(queue->inTransaction([&](QVDatabase& db, bool&) {
        insert(db, QStringLiteral("1"));
        // Ends the transaction behind the queue's back. The inner call then finds itself in a
        // block of the queue with no transaction open; starting a fresh one would commit row 2
        // although the outer work is lost.
        ASSERT_TRUE(db.rollback());
        innerAnswer =
            queue->inTransaction([&](QVDatabase& inner, bool&) { insert(inner, QStringLiteral("2")); }, &innerError);
    }));
    EXPECT_FALSE(innerAnswer);
    EXPECT_TRUE(innerError);
    EXPECT_EQ(sqlite3Tool(path(QStringLiteral("Lost.db")), QStringLiteral("SELECT COUNT(*) FROM Counter")),
              QStringLiteral("0"));
    // The loss must not leave the queue believing that it is still inside a transaction, so a new
    // one has to work.
    EXPECT_TRUE(queue->inTransaction([&](QVDatabase& db, bool&) { insert(db, QStringLiteral("3")); }));
}

// Restores the process's choice on the GUI thread's statements.
class MainThreadStatements
{
public:
    // The old setting is read in the initialiser, before the body overwrites it.
    explicit MainThreadStatements(bool fail)
        : m_previous(QVDatabaseQueue::failsOnMainThreadStatements())
    {
        QVDatabaseQueue::setFailsOnMainThreadStatements(fail);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so the
    // setting, which is shared by the whole process, does not leak into later tests.
    ~MainThreadStatements() { QVDatabaseQueue::setFailsOnMainThreadStatements(m_previous); }

private:
    bool m_previous;
};

TEST_F(QueueTest, WhereCheckedOtherThreadsAndTheQueueItselfStillRunStatements)
{
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    ASSERT_TRUE(queue);
    // Switched on after the queue has opened, so only the blocks below run under the check.
    const MainThreadStatements checked(true);
    std::atomic<bool> ran = false;
    std::thread worker([&] {
        // A block of the queue that asks the queue again runs in line: no GUI thread there.
        ran = queue->inDatabase([&](QVDatabase&) { EXPECT_TRUE(queue->inDatabase([](QVDatabase&) {})); });
    });
    // Joined before the locals that the thread uses by reference go out of scope, and before the
    // result is read.
    worker.join();
    EXPECT_TRUE(ran);
}

TEST_F(QueueTest, WhereUncheckedTheGuiThreadStillRunsItsStatements)
{
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    ASSERT_TRUE(queue);
    // Set explicitly, so the outcome does not depend on how the process was configured.
    const MainThreadStatements unchecked(false);
    EXPECT_TRUE(queue->inDatabase([](QVDatabase&) {}));
}

// GoogleTest runs suites whose names end in DeathTest before the others, which is why this test
// uses the alias of the fixture.
TEST_F(QueueDeathTest, WhereCheckedAStatementOfTheGuiThreadEndsTheProcessNamingTheFile)
{
    // The "threadsafe" style starts the test program afresh for each death check. A plain fork
    // would copy only the calling thread, while the queue has a thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(QStringLiteral("Campaign.db")), testBundle());
    ASSERT_TRUE(queue);
    // Each road to the file: a plain block, a transaction.
    EXPECT_DEATH(
        {
            QVDatabaseQueue::setFailsOnMainThreadStatements(true);
            queue->inDatabase([](QVDatabase&) {});
        },
        "GUI thread ran a statement on Campaign");
    // The switch is set inside the statement, which runs in the child process, so the parent keeps
    // its setting and nothing has to be restored.
    EXPECT_DEATH(
        {
            QVDatabaseQueue::setFailsOnMainThreadStatements(true);
            queue->inTransaction([](QVDatabase&, bool&) {});
        },
        "GUI thread ran a statement on Campaign");
}

TEST_F(QueueTest, ClosedQueueRunsNothing)
{
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    ASSERT_TRUE(queue);
    EXPECT_TRUE(queue->isOpen());
    queue->close();
    EXPECT_FALSE(queue->isOpen());
    bool ran = false;
    // After close() both calls answer false without invoking the block, so a caller must check the
    // answer and not assume that its work was done.
    EXPECT_FALSE(queue->inDatabase([&](QVDatabase&) { ran = true; }));
    EXPECT_FALSE(queue->inTransaction([&](QVDatabase&, bool&) { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST_F(QueueTest, WorkRunsOnTheQueueOneBlockAtATime)
{
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    ASSERT_TRUE(queue);
    // Counts the blocks that are running at this moment. Blocks that are properly serialised
    // always find it at 0 on entry.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                queue->inDatabase([&](QVDatabase&) {
                    // fetch_add returns the value before the addition, so anything but 0 means
                    // that another block is still between its add and its subtract.
                    if (inside.fetch_add(1) != 0)
                        overlapped = true;
                    EXPECT_TRUE(queue->isCurrent());
                    // Gives the other threads a chance to run while this block is still counted,
                    // which makes an overlap far more likely to be seen.
                    std::this_thread::yield();
                    inside.fetch_sub(1);
                });
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
}

// The last reference dropped by a block running on the queue (a repository released
// from its own work): the connection closes, the queue's thread ends on its own and
// what the block wrote is kept.
TEST_F(QueueTest, DestroyedFromItsOwnBlockClosesAndKeepsTheWrites)
{
    auto queue = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    ASSERT_TRUE(queue);
    // The block empties the smart pointer, so the call goes through a plain one. The queue is
    // destroyed while inDatabase() is still on the stack, and the call must still return true
    // without using the destroyed object afterwards.
    QVDatabaseQueue* const raw = queue.get();
    const bool ran = raw->inDatabase([&](QVDatabase& db) {
        EXPECT_TRUE(db.executeUpdate(QStringLiteral("INSERT INTO Counter (ID, Label) VALUES (7, 'kept')")));
        queue.reset(); // closes the connection in line, then ends the queue
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(queue);
    EXPECT_EQ(sqlite3Tool(path(), QStringLiteral("SELECT group_concat(ID) FROM Counter")), QStringLiteral("7"));
    // The file is free to open again.
    EXPECT_TRUE(QVDatabaseQueue::databaseQueueWithPath(path(), testBundle()));
}

TEST_F(QueueTest, ReadersOnAnotherConnectionSeeTheLastCommit)
{
    // Two queues on one file have two connections, so the reader really looks from outside the
    // writer's transaction.
    auto writer = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    auto reader = QVDatabaseQueue::databaseQueueWithPath(path(), testBundle());
    ASSERT_TRUE(writer && reader);
    const auto count = [&] {
        // Stays at -1 if the query does not run, which cannot be mistaken for an empty table.
        int n = -1;
        reader->inDatabase([&](QVDatabase& db) {
            QVResultSet rows = db.executeQuery(QStringLiteral("SELECT COUNT(*) FROM Counter"));
            if (rows.next())
                n = rows.intForColumnIndex(0);
        });
        return n;
    };
    // count() waits for the reader's queue from inside the writer's block. That works because the
    // queues are separate and, with write-ahead logging, an open write does not block readers.
    writer->inTransaction([&](QVDatabase& db, bool&) {
        db.executeUpdate(QStringLiteral("INSERT INTO Counter (ID) VALUES (1)"));
        EXPECT_EQ(count(), 0); // write-ahead logging: the open transaction is not seen
    });
    EXPECT_EQ(count(), 1);
}
