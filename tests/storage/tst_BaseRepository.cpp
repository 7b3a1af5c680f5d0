/*
 * Runs the repository's reads, writes and schema changes against SQLite files in temporary
 * folders. RepositoryTest opens a new repository for each of its tests; rows go in as entities or
 * maps, and the outcome is checked through the repository and by SQL run directly on the same
 * file, which shows the stored text rather than the converted value. RepositoryQueries adds thirty
 * rows with known order, groups and dates. Two rules recur: a query that fails gives no rows, or
 * -1 for a count, and a bulk write of rows is one transaction that leaves nothing behind when a
 * row fails.
 */
#include "StorageTestSupport.h"
#include "TemporaryHome.h"
#include "core/FileSystem.h"
#include "storage/DatabaseDates.h"
#include "storage/QVDatabaseQueue.h"

#include <QTimeZone>

#include <atomic>
#include <thread>

using namespace storagetest;

namespace {

class RepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_repository = std::make_unique<TestRepository>(m_dir.filePath(QStringLiteral("object")));
        // A repository that can't open its file still gets constructed, so the queue is checked
        // here. A fatal failure in SetUp keeps the test body from running on a closed repository.
        ASSERT_TRUE(m_repository->databaseQueue()) << m_repository->openError().description().toStdString();
    }

    TestRepository& repo() { return *m_repository; }
    QString file() const { return m_repository->databasePath(); }
    // Runs SQL on the database file without going through the repository, so a fault shared by its
    // writing and reading code can't hide.
    QString tool(const QString& sql) const { return sqlite3Tool(file(), sql); }
    // Gives the whole table as one text, for example "a=n,locked=locked", so one comparison
    // catches missing, extra and changed rows.
    QString names() const { return tool(QStringLiteral("SELECT group_concat(ID || '=' || Name) FROM Sample")); }

    // The rows differ in their ID alone: the name is "n" and the total 1. Passing an ID twice is a
    // way to provoke a key conflict.
    QList<std::shared_ptr<SampleEntity>> samples(std::initializer_list<const char*> ids)
    {
        QList<std::shared_ptr<SampleEntity>> rows;
        for (const char* id : ids)
            rows.append(SampleEntity::make(QString::fromLatin1(id), QStringLiteral("n"), 1));
        return rows;
    }

    // Declared before the repository and so destroyed after it: the database is closed by the time
    // its folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<TestRepository> m_repository;
};

// A row that writes its own statements, for the manual bulk writes.
class ManualEntity : public Entity<ManualEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        // A function-local static is built once, on first use, and then shared by the instances of
        // the class; C++ makes that first use thread-safe.
        static const EntitySchema schema(
            QStringLiteral("Counter"),
            {{QStringLiteral("ID"), ColumnType::Integer}, {QStringLiteral("Label"), ColumnType::Text}},
            {QStringLiteral("ID")});
        return schema;
    }
    // With withStatements false the insert statement is an empty text, which
    // ManualBulkWritesRunEachRowsOwnStatement uses to make a bulk insert fail at that row.
    explicit ManualEntity(int id = 0, bool withStatements = true)
        : m_id(id)
        , m_withStatements(withStatements)
    {
    }
    QString getQueryInsert() const override
    {
        return m_withStatements ? QStringLiteral("INSERT INTO Counter (ID, Label) VALUES (%1, 'm')").arg(m_id)
                                : QString();
    }
    QString getQueryUpdate() const override
    {
        // The label changes from the "m" of the insert to "u", so the stored text tells which
        // statement ran last for a row.
        return QStringLiteral("UPDATE Counter SET Label = 'u' WHERE ID = %1").arg(m_id);
    }
    QString getRequestDelete() const override { return QStringLiteral("DELETE FROM Counter WHERE ID = %1").arg(m_id); }

private:
    int m_id;
    bool m_withStatements;
};

// The same table as Sample, with one column the table does not have.
class WrongColumnEntity : public Entity<WrongColumnEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        // The table is the real Sample, so preparing a statement fails on the column alone and the
        // error text names "Missing".
        static const EntitySchema schema(
            QStringLiteral("Sample"),
            {{QStringLiteral("ID"), ColumnType::Text}, {QStringLiteral("Missing"), ColumnType::Text}},
            {QStringLiteral("ID")});
        return schema;
    }
};

// The schema gives no key columns, so there is nothing to pick a single row by. Updates and
// deletes have to refuse such an entity rather than reach the whole table.
class KeylessEntity : public Entity<KeylessEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        static const EntitySchema schema(QStringLiteral("Sample"), {{QStringLiteral("Name"), ColumnType::Text}});
        return schema;
    }
};

// Keeps what a bulk update reports, in the order it comes, for checking after the call has
// returned.
struct RecordingTask : TaskNotification
{
    QStringList names;
    QList<float> progress;
    int begun = 0;
    // Optional, so that an end that was not reported differs from one reported as unsuccessful.
    std::optional<bool> success;
    std::optional<bool> progressEnabled;
    int kind = 0;
    void setName(const QString& name) override { names.append(name); }
    void didBegin() override { ++begun; }
    void didProgress(float value) override { progress.append(value); }
    void didEndSuccessfully(bool value) override { success = value; }
    void isProgressEnabled(bool value) override { progressEnabled = value; }
    void setKind(int value) override { kind = value; }
};

} // namespace

// --- Files and lifetime --------------------------------------------------------------

TEST(RepositoryFiles, NewRepositoryCreatesItsFolderFileAndSchema)
{
    QTemporaryDir dir;
    // Neither a nor b exists yet, so the repository has to create the whole chain of folders. The
    // last part, X7, then serves as its ID.
    const QString folder = dir.filePath(QStringLiteral("a/b/X7"));
    TestRepository repository(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(repository.databasePath(), folder + QStringLiteral("/Test.db"));
    EXPECT_TRUE(QFile::exists(repository.databasePath()));
    EXPECT_EQ(repository.ID(), QStringLiteral("X7"));
    EXPECT_EQ(repository._databaseName(), QStringLiteral("Test"));
    EXPECT_EQ(repository.accountID(), QStringLiteral("account-1"));
    EXPECT_EQ(repository.path(), folder);
    EXPECT_FALSE(repository.openError());
    // A count of 0 rather than -1 shows that the table exists, and so that the schema scripts ran
    // on the new file.
    EXPECT_EQ(repository.countBaseObject(QString(), QStringLiteral("ExcludeRecipient")), 0);
}

TEST(RepositoryFiles, ReopenedRepositoryKeepsRowsAndSchemaRecords)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("X"));
    {
        // The inner scope closes the first repository before the second opens the same folder, so
        // what is found later was really stored in the file.
        TestRepository repository(folder);
        auto row = SampleEntity::make(QStringLiteral("kept"), QStringLiteral("n"));
        ASSERT_TRUE(repository.insertBaseObject(*row));
    }
    TestRepository again(folder);
    EXPECT_TRUE(again.firstBaseObject<SampleEntity>(QStringLiteral("ID = 'kept'"), QStringLiteral("Sample")));
    // Three versions, one record each: opening the file again neither repeats a script nor records
    // it twice.
    EXPECT_EQ(sqlite3Tool(again.databasePath(), QStringLiteral("SELECT group_concat(version) FROM VersionInfo")),
              QStringLiteral("1,2,3"));
}

TEST(RepositoryFiles, DatabaseNameOfAClass)
{
    // The name is the class name without its "Repository" ending; the repository adds ".db" to
    // such a name to get its file.
    EXPECT_EQ(BaseRepository::databaseNameForClassName(QStringLiteral("CampaignRepository")),
              QStringLiteral("Campaign"));
    EXPECT_EQ(BaseRepository::databaseNameForClassName(QStringLiteral("MainRepository")), QStringLiteral("Main"));
}

TEST(RepositoryFiles, KindFolderOfTheAccountWithTheIdentifier)
{
    TemporaryHome home;
    const QString account = QStringLiteral("acc");
    // An object's database lies in a folder named by its identifier, inside the folder of its kind
    // for that account.
    BaseRepository campaign(DataKind::Campaigns, QStringLiteral("C1"), account, QStringLiteral("Test"), testBundle());
    EXPECT_EQ(campaign.databasePath(),
              FileSystem::pathForKind(DataKind::Campaigns, account) + QStringLiteral("/C1/Test.db"));
    EXPECT_EQ(campaign.ID(), QStringLiteral("C1"));
    EXPECT_TRUE(campaign.databaseQueue());

    // The main database takes no identifier. Its file lies directly in the folder of the kind, and
    // ID() answers "Main" in place of the empty text.
    BaseRepository main(DataKind::Main, QString(), account, QStringLiteral("Test"), testBundle());
    EXPECT_EQ(main.path(), FileSystem::pathForKind(DataKind::Main, account));
    EXPECT_EQ(main.ID(), QStringLiteral("Main"));
}

TEST(RepositoryFiles, MissingAccountLeavesTheRepositoryClosed)
{
    QTemporaryDir dir;
    LogCapture log;
    // The third argument is the account. An empty one stops the repository from opening: it has no
    // queue, openError() is set and one error is logged.
    TestRepository repository(dir.filePath(QStringLiteral("X")), testBundle(), QString());
    EXPECT_FALSE(repository.databaseQueue());
    EXPECT_TRUE(repository.openError());
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("without an account identifier")), 1);
}

TEST(RepositoryFiles, FailedMigrationReportsErrorsInsteadOfRunningOnAHalfSchema)
{
    QTemporaryDir dir;
    // The first script is complete and the second alters a table that does not exist, so the
    // migration stops between two versions.
    const QString bundle =
        writeBundle(dir.filePath(QStringLiteral("DB_Test")),
                    {{QStringLiteral("1_init.sql"),
                      "CREATE TABLE VersionInfo (version INTEGER PRIMARY KEY, AppliedOn, Description);"
                      "CREATE TABLE Sample (ID TEXT PRIMARY KEY, Name TEXT);"},
                     {QStringLiteral("2_broken.sql"), "ALTER TABLE Nowhere ADD X TEXT;"}});
    LogCapture log;
    TestRepository repository(dir.filePath(QStringLiteral("X")), bundle);
    EXPECT_FALSE(repository.databaseQueue());
    EXPECT_TRUE(repository.openError());
    const QStringList errors = log.messages(QVLog::Error);
    // One error for the whole failure. It has to name both the file and the version, since
    // together they tell which database stopped at which script.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(repository.databasePath()) &&
                errors.first().contains(QLatin1String("version 2")))
        << errors.first().toStdString();
    // The work of script 1 stays recorded, but version 2 is not, so the record matches the schema
    // really present.
    EXPECT_EQ(sqlite3Tool(repository.databasePath(), QStringLiteral("SELECT group_concat(version) FROM VersionInfo")),
              QStringLiteral("1"));

    // From here on the closed repository gets one call of nearly each kind. They must answer with
    // a plain failure (false, null, an empty list or -1) instead of reaching for the queue that
    // isn't there.
    auto row = SampleEntity::make(QStringLiteral("a"));
    Error error;
    EXPECT_FALSE(repository.insertBaseObject(*row));
    EXPECT_FALSE(repository.insertOrReplaceBaseObject(*row));
    EXPECT_FALSE(repository.updateBaseObject(*row, &error));
    // The caller gets the reason the repository did not open, not a follow-up error from the
    // update.
    EXPECT_EQ(error, repository.openError());
    EXPECT_FALSE(repository.deleteBaseObject(*row));
    EXPECT_FALSE(repository.deleteAllBaseObject(QStringLiteral("Sample"), QStringLiteral("1")));
    EXPECT_FALSE(repository.insertBulkBaseObject(QList<std::shared_ptr<SampleEntity>>{row}));
    EXPECT_FALSE(repository.deleteBulkBaseObject(QList<std::shared_ptr<SampleEntity>>{row}));
    EXPECT_FALSE(repository.executeBulkWithData({QVariantMap()}, QStringLiteral("SELECT 1")));
    EntityList list;
    EXPECT_FALSE(
        repository.getAllBaseObject(list, QStringLiteral("Sample"), BaseRepository::entityClass<SampleEntity>()));
    EXPECT_TRUE(repository.allBaseObjectWithTableName<SampleEntity>(QStringLiteral("Sample")).isEmpty());
    EXPECT_FALSE(repository.firstBaseObject<SampleEntity>(QString(), QStringLiteral("Sample")));
    EXPECT_FALSE(repository.baseObjectByPK<SampleEntity>(*row, QStringLiteral("Sample")));
    EXPECT_TRUE(repository.baseObjectWithFilter(QString(), QStringLiteral("Sample")).isEmpty());
    // -1 means that counting failed; 0 would claim that the table is empty.
    EXPECT_EQ(repository.countBaseObject(QString(), QStringLiteral("Sample")), -1);
    EXPECT_FALSE(repository.add_field(QStringLiteral("F"), QStringLiteral("TEXT"), QStringLiteral("Sample")));
    bool called = false;
    repository.enumerateBaseObjectWithTableName(QStringLiteral("Sample"), [&](const QVariantMap&) { called = true; });
    EXPECT_FALSE(called);
}

// --- Single rows --------------------------------------------------------------------

TEST_F(RepositoryTest, InsertGivesAMissingIdentifierAndTheRowKeepsIt)
{
    // No ID is set. A single insert makes an identifier of 22 characters, stores it and writes it
    // back into the row, so the same object can be used at once for the read by key below.
    SampleEntity row;
    row.setName(QStringLiteral("fresh"));
    ASSERT_TRUE(repo().insertBaseObject(row));
    const QString id = row.ID().toString();
    EXPECT_EQ(id.size(), 22);
    const auto stored = repo().baseObjectByPK<SampleEntity>(row, QStringLiteral("Sample"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name(), QVariant(QStringLiteral("fresh")));
}

TEST_F(RepositoryTest, AbsentKeyTextOfACompositeKeyIsStoredEmpty)
{
    // The key of this table has several columns, and Name, one of them, stays unset. An identifier
    // is not made up for part of such a key.
    InputHistoryEntity row;
    row.setValue(QStringLiteral("User_ID"), QStringLiteral("u"));
    row.setValue(QStringLiteral("Category"), QStringLiteral("c"));
    ASSERT_TRUE(repo().insertBaseObject(row));
    EXPECT_FALSE(row.value(QStringLiteral("Name")).isValid()); // no identifier made for it
    // quote() shows an empty text as '' and a missing value as NULL, which plain output would not
    // tell apart.
    EXPECT_EQ(tool(QStringLiteral("SELECT quote(Name) FROM InputHistory")), QStringLiteral("''"));
}

TEST_F(RepositoryTest, DuplicateInsertFailsAndLogsWhileInsertOrReplaceReplaces)
{
    auto row = SampleEntity::make(QStringLiteral("dup"), QStringLiteral("first"));
    ASSERT_TRUE(repo().insertBaseObject(*row));
    LogCapture log;
    row->setName(QStringLiteral("second"));
    // The key "dup" is taken, so this insert fails and logs one error naming the file. The same
    // row then passes as insert or replace, and the name becomes "second".
    EXPECT_FALSE(repo().insertBaseObject(*row));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("error INSERTING in %1 : ").arg(file())), 1);
    EXPECT_TRUE(repo().insertOrReplaceBaseObject(*row));
    EXPECT_EQ(names(), QStringLiteral("dup=second"));
}

TEST_F(RepositoryTest, UpdateAndDeleteOfAMissingRowSucceedWithoutEffect)
{
    auto row = SampleEntity::make(QStringLiteral("ghost"));
    // Matching no row is not an error: the statement ran, it just changed nothing. A caller that
    // needs to know whether the row existed has to ask separately.
    EXPECT_TRUE(repo().updateBaseObject(*row));
    EXPECT_TRUE(repo().deleteBaseObject(*row));
    EXPECT_EQ(repo().countBaseObject(QString(), QStringLiteral("Sample")), 0);
}

TEST_F(RepositoryTest, KeysMatchExactlyNeverAsPatterns)
{
    // With LIKE, "_" and "%" are wildcards and the match ignores case.
    const std::pair<const char*, const char*> cases[] = {
        {"a_b", "aXb"},
        {"a%", "abc"},
        {"ABC", "abc"},
    };
    // In each pair the key, taken as a LIKE pattern, would also match its lookalike: "_" stands
    // for the X in aXb, "%" for the bc in abc, and ABC equals abc when case is ignored.
    for (const auto& [key, lookalike] : cases) {
        SCOPED_TRACE(key);
        // The filter "1" is true for every row, so this empties the table between the cases.
        repo().deleteAllBaseObject(QStringLiteral("Sample"), QStringLiteral("1"));
        auto target = SampleEntity::make(QString::fromLatin1(key), QStringLiteral("old"));
        auto other = SampleEntity::make(QString::fromLatin1(lookalike), QStringLiteral("old"));
        ASSERT_TRUE(repo().insertBaseObject(*other));
        ASSERT_TRUE(repo().insertBaseObject(*target));

        target->setName(QStringLiteral("new"));
        ASSERT_TRUE(repo().updateBaseObject(*target));
        // The lookalike has to keep its old name. It is asked for by SQL, so the check does not
        // lean on the key matching under test.
        EXPECT_EQ(tool(QStringLiteral("SELECT Name FROM Sample WHERE ID = '%1'").arg(QLatin1String(lookalike))),
                  QStringLiteral("old"));
        // The bulk update is tried as well as the single one, since both must compare keys
        // exactly.
        ASSERT_TRUE(repo().updateBulkBaseObject(QList<std::shared_ptr<SampleEntity>>{target}));
        EXPECT_EQ(tool(QStringLiteral("SELECT Name FROM Sample WHERE ID = '%1'").arg(QLatin1String(lookalike))),
                  QStringLiteral("old"));

        // After the delete the lookalike is the one row left.
        ASSERT_TRUE(repo().deleteBaseObject(*target));
        EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(ID) FROM Sample")), QString::fromLatin1(lookalike));
    }
}

TEST_F(RepositoryTest, CompositeTextKeysMatchExactly)
{
    // The two rows agree in Name and Category and differ in one character of User_ID, where "_" as
    // a pattern would also match "-".
    InputHistoryEntity target;
    target.setValue(QStringLiteral("User_ID"), QStringLiteral("u_1"));
    target.setValue(QStringLiteral("Name"), QStringLiteral("n"));
    target.setValue(QStringLiteral("Category"), QStringLiteral("c"));
    InputHistoryEntity other;
    other.copyFromFieldsOfBaseObject(target);
    other.setValue(QStringLiteral("User_ID"), QStringLiteral("u-1"));
    ASSERT_TRUE(repo().insertBaseObject(target));
    ASSERT_TRUE(repo().insertBaseObject(other));
    target.setValue(QStringLiteral("HistoryDate"), utc(2024, 5, 1));
    ASSERT_TRUE(repo().updateBaseObject(target));
    // ORDER BY compares bytes, and "-" sorts before "_". The untouched row shows the date stored
    // for an unset HistoryDate, the first day of the year 1.
    EXPECT_EQ(tool(QStringLiteral("SELECT User_ID || '=' || HistoryDate FROM InputHistory ORDER BY User_ID")),
              QStringLiteral("u-1=0001-01-01 00:00:00.000Z\nu_1=2024-05-01 00:00:00.000Z"));
}

TEST_F(RepositoryTest, FailedUpdateFillsTheErrorSlot)
{
    WrongColumnEntity row;
    row.setID(QStringLiteral("x"));
    Error error;
    // The error slot takes the reason, here with the name of the unknown column. The slot is
    // optional, as the second call shows.
    EXPECT_FALSE(repo().updateBaseObject(row, &error));
    EXPECT_TRUE(error.description().contains(QLatin1String("Missing"))) << error.description().toStdString();
    EXPECT_FALSE(repo().updateBaseObject(row));
}

TEST_F(RepositoryTest, RowWithoutKeyCannotBeUpdatedOrDeleted)
{
    LogCapture log;
    KeylessEntity row;
    // Both calls are refused with one logged error each, which makes the two counted below.
    EXPECT_FALSE(repo().updateBaseObject(row));
    EXPECT_FALSE(repo().deleteBaseObject(row));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("NO PRIMARY KEY")), 2);
}

TEST_F(RepositoryTest, SingleRowReads)
{
    // On an empty table the entity read gives a null pointer and the map read an empty map.
    EXPECT_FALSE(repo().firstBaseObject<SampleEntity>(QString(), QStringLiteral("Sample")));
    EXPECT_TRUE(repo().baseObjectWithFilter(QString(), QStringLiteral("Sample")).isEmpty());
    for (const char* id : {"b", "a"})
        ASSERT_TRUE(repo().insertBaseObject(*SampleEntity::make(QString::fromLatin1(id), QStringLiteral("x"))));

    EXPECT_TRUE(repo().firstBaseObject<SampleEntity>(QString(), QStringLiteral("Sample")));
    // A null filter and an empty one mean the same: no condition at all.
    EXPECT_TRUE(repo().firstBaseObject<SampleEntity>(QStringLiteral(""), QStringLiteral("Sample")));
    EXPECT_FALSE(repo().firstBaseObject<SampleEntity>(QStringLiteral("ID = 'zz'"), QStringLiteral("Sample")));
    const auto a = repo().firstBaseObject<SampleEntity>(QStringLiteral("ID = 'a'"), QStringLiteral("Sample"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ID(), QVariant(QStringLiteral("a")));

    const QVariantMap dictionary = repo().baseObjectWithFilter(QStringLiteral("ID = 'b'"), QStringLiteral("Sample"));
    EXPECT_EQ(dictionary.value(QStringLiteral("ID")), QVariant(QStringLiteral("b")));
    // A column holding NULL is still present in the map, with an invalid value. Testing contains()
    // therefore tells nothing about whether a value was stored.
    EXPECT_TRUE(dictionary.contains(QStringLiteral("Quota")));
    EXPECT_FALSE(dictionary.value(QStringLiteral("Quota")).isValid());
}

TEST_F(RepositoryTest, ReadByKeyBindsTheKeyValues)
{
    // The apostrophe would end an SQL text literal early if the key were pasted into the
    // statement. Bound as a value it is plain data, and a lookup for "O" alone finds nothing.
    ASSERT_TRUE(repo().insertBaseObject(*SampleEntity::make(QStringLiteral("O'Brien"), QStringLiteral("q"))));
    EXPECT_TRUE(
        repo().baseObjectByPK<SampleEntity>(*SampleEntity::make(QStringLiteral("O'Brien")), QStringLiteral("Sample")));
    EXPECT_FALSE(
        repo().baseObjectByPK<SampleEntity>(*SampleEntity::make(QStringLiteral("O")), QStringLiteral("Sample")));
    EXPECT_FALSE(repo().baseObjectByPK<SampleEntity>(SampleEntity(), QStringLiteral("Sample"))); // no key value

    // The same lookup with an integer key, to show that reading by key is not tied to text.
    CounterEntity counter;
    counter.setID(qint64(42));
    ASSERT_TRUE(repo().insertBaseObject(counter));
    EXPECT_TRUE(repo().baseObjectByPK<CounterEntity>(counter, QStringLiteral("Counter")));
}

// --- Stored values ------------------------------------------------------------------

TEST_F(RepositoryTest, DatesAreStoredAsUtcTextToTheMillisecond)
{
    auto dated = SampleEntity::make(QStringLiteral("dated"));
    // Paris is two hours ahead of UTC on that day, so 12:00:00.250 there is stored as
    // 10:00:00.250Z.
    dated->setSentDate(QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0, 250), QTimeZone("Europe/Paris")));
    dated->setValue(QStringLiteral("OpenDate"), utc(2024, 5, 2, 8, 30, 0, 7));
    // No dates are set on this row. SentDate is then stored as the earliest date and OpenDate as
    // NULL, so the two columns treat an unset date differently.
    auto undated = SampleEntity::make(QStringLiteral("undated"));
    ASSERT_TRUE(repo().insertBaseObject(*dated));
    ASSERT_TRUE(repo().insertBaseObject(*undated));

    // In SQL, joining a text with NULL gives NULL, so without ifnull the whole line for the
    // undated row would vanish.
    EXPECT_EQ(
        tool(QStringLiteral("SELECT ID || '|' || SentDate || '|' || ifnull(OpenDate, 'NULL') FROM Sample ORDER BY ID")),
        QStringLiteral("dated|2024-05-01 10:00:00.250Z|2024-05-02 08:30:00.007Z\n"
                       "undated|0001-01-01 00:00:00.000Z|NULL"));

    const auto back = repo().baseObjectByPK<SampleEntity>(*undated, QStringLiteral("Sample"));
    ASSERT_TRUE(back);
    // The substitute date is not turned back into "unset" on reading. Code that asks whether
    // SentDate was given has to compare with minDateValue().
    EXPECT_EQ(back->SentDate(), QVariant(DatabaseDates::minDateValue()));
    EXPECT_FALSE(back->value(QStringLiteral("OpenDate")).isValid());
    EXPECT_EQ(repo().baseObjectByPK<SampleEntity>(*dated, QStringLiteral("Sample"))->SentDate(),
              QVariant(utc(2024, 5, 1, 10, 0, 0, 250)));

    // A date text of another format reads as no date.
    tool(QStringLiteral("UPDATE Sample SET OpenDate = '2024-05-01 10:00:00' WHERE ID = 'dated'"));
    // The text written above lacks the milliseconds and the Z, and so reads as an invalid value
    // rather than as a date in a guessed time zone.
    EXPECT_FALSE(repo()
                     .baseObjectByPK<SampleEntity>(*dated, QStringLiteral("Sample"))
                     ->value(QStringLiteral("OpenDate"))
                     .isValid());
}

TEST_F(RepositoryTest, AbsentValuesReloadAsTheirTypeDefaults)
{
    SampleEntity row;
    // Apart from the key and Score the row is left unset, so the values below are what the
    // repository puts in place of the absent ones.
    row.setID(QStringLiteral("r"));
    row.setValue(QStringLiteral("Score"), 0.1f);
    ASSERT_TRUE(repo().insertBaseObject(row));
    const auto back = repo().baseObjectByPK<SampleEntity>(row, QStringLiteral("Sample"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name(), QVariant(QStringLiteral(""))); // written as the empty text
    // Checked and Quota come back without a value, while Active, also unset, comes back as false.
    // The difference lies in the type of the column, not in how the row was filled.
    EXPECT_FALSE(back->value(QStringLiteral("Checked")).isValid());
    EXPECT_FALSE(back->value(QStringLiteral("Quota")).isValid());
    EXPECT_EQ(back->value(QStringLiteral("Active")), QVariant(false));
    // 0.1f has no exact binary form, so this fails if the value is changed on its way through the
    // database.
    EXPECT_EQ(back->value(QStringLiteral("Score")), QVariant(0.1f));
}

// --- Bulk writes ----------------------------------------------------------------------

TEST_F(RepositoryTest, BulkInsertFailingHalfWayWritesNothingAndAnswersFalse)
{
    LogCapture log;
    // The second "one" breaks the primary key after the first row has been written. That first row
    // has to be gone again afterwards, and "three" must not be stored either.
    auto rows = samples({"one", "one", "three"});
    EXPECT_FALSE(repo().insertBulkBaseObject(rows));
    EXPECT_EQ(repo().countBaseObject(QString(), QStringLiteral("Sample")), 0);
    const QStringList errors = log.messages(QVLog::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QLatin1String("ERROR INSERT BULK ")));
    EXPECT_TRUE(errors.first().endsWith(QLatin1String(" : TABLE Sample")));
}

TEST_F(RepositoryTest, EveryBulkWriteRollsBackAndAnswersFalseOnItsFirstFailure)
{
    using Rows = QList<std::shared_ptr<SampleEntity>>;
    // One bulk write, the beginning of the error line it logs and the contents expected after it,
    // which are those from before the write in each case.
    struct Case
    {
        const char* name;
        std::function<bool(TestRepository&, const Rows&)> write;
        const char* errorLine;
        QString expectedAfter;
    };
    // Stored before each case: a=n (Total 1), locked=locked.
    const Case cases[] = {
        {"insert", [](TestRepository& r, const Rows& rows) { return r.insertBulkBaseObject(rows); },
         "ERROR INSERT BULK ", QStringLiteral("a=n,locked=locked")},
        {"insert or replace", [](TestRepository& r, const Rows& rows) { return r.insertOrReplaceBulkBaseObject(rows); },
         "ERROR INSERT OR REPLACE BULK ", QStringLiteral("a=n,locked=locked")},
        {"update", [](TestRepository& r, const Rows& rows) { return r.updateBulkBaseObject(rows); },
         "ERROR UPDATE BULK ", QStringLiteral("a=n,locked=locked")},
        {"update with task", [](TestRepository& r, const Rows& rows) { return r.updateBulkBaseObjectWithTask(rows); },
         "ERROR UPDATE BULK ", QStringLiteral("a=n,locked=locked")},
        {"delete", [](TestRepository& r, const Rows& rows) { return r.deleteBulkBaseObject(rows); },
         "ERROR DELETE BULK : TABLE Sample", QStringLiteral("a=n,locked=locked")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger is dropped before the table is emptied, because it would abort the deletion
        // of the locked row left by the case before. It is created last, with both rows in place.
        tool(QStringLiteral("DROP TRIGGER IF EXISTS SampleLockedRows; DELETE FROM Sample; "
                            "INSERT INTO Sample (ID, Name, Total) VALUES ('a', 'n', 1), ('locked', 'locked', 1); "
                            "CREATE TRIGGER SampleLockedRows BEFORE DELETE ON Sample WHEN old.Name = 'locked' "
                            "BEGIN SELECT RAISE(ABORT, 'locked row'); END;"));
        // The first row succeeds; the second breaks the CHECK on Total, or is locked.
        const std::string_view name(c.name);
        const bool isDelete = name == "delete";
        // Covers both "update" and "update with task", which need the same pair of rows.
        const bool isUpdate = name.starts_with("update");
        // The first row has to be one the write can really change: an insert needs the new key b,
        // an update the existing row locked, a delete the row a. Without such a change there would
        // be nothing to roll back.
        auto first = SampleEntity::make(QString::fromLatin1(isDelete   ? "a"
                                                            : isUpdate ? "locked"
                                                                       : "b"),
                                        QStringLiteral("changed"), 2);
        // For a delete this is the row the trigger protects. For the other writes it is row a with
        // a total of -1, which the table refuses.
        auto second = isDelete ? SampleEntity::make(QStringLiteral("locked"))
                               : SampleEntity::make(QStringLiteral("a"), QStringLiteral("changed"), -1);
        LogCapture log;
        EXPECT_FALSE(c.write(repo(), Rows{first, second}));
        EXPECT_EQ(names(), c.expectedAfter);
        const QStringList errors = log.messages(QVLog::Error);
        // One line per failed bulk write, not one per row, so the failure is reported in a single
        // place.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().startsWith(QLatin1String(c.errorLine))) << errors.first().toStdString();
    }
}

TEST_F(RepositoryTest, BulkWritesCommitEveryRow)
{
    auto rows = samples({"a", "b", "c"});
    EXPECT_TRUE(repo().insertBulkBaseObject(rows));
    for (const auto& row : rows)
        row->setName(QStringLiteral("u"));
    EXPECT_TRUE(repo().updateBulkBaseObject(rows));
    EXPECT_EQ(names(), QStringLiteral("a=u,b=u,c=u"));
    // The list now holds three stored rows and one new one, so the same call has to replace a, b
    // and c and insert d.
    rows.append(SampleEntity::make(QStringLiteral("d"), QStringLiteral("r")));
    EXPECT_TRUE(repo().insertOrReplaceBulkBaseObject(rows));
    EXPECT_EQ(names(), QStringLiteral("a=u,b=u,c=u,d=r"));
    // mid(1) leaves out the first row, so b, c and d are deleted and a remains.
    EXPECT_TRUE(repo().deleteBulkBaseObject(rows.mid(1)));
    EXPECT_EQ(names(), QStringLiteral("a=u"));
    // An empty list is a success with nothing to do, so callers need no check of their own.
    EXPECT_TRUE(repo().insertBulkBaseObject(QList<std::shared_ptr<SampleEntity>>()));
}

TEST_F(RepositoryTest, BulkInsertLeavesMissingIdentifiersEmpty)
{
    // Unlike insertBaseObject, the bulk insert makes no identifiers. The row is stored under the
    // empty text, so two such rows in one list would clash on the key.
    auto row = std::make_shared<SampleEntity>();
    EXPECT_TRUE(repo().insertBulkBaseObject(QList<std::shared_ptr<SampleEntity>>{row}));
    EXPECT_FALSE(row->ID().isValid());
    EXPECT_EQ(tool(QStringLiteral("SELECT quote(ID) FROM Sample")), QStringLiteral("''"));
}

TEST_F(RepositoryTest, BulkDeleteLogsItsProgress)
{
    auto rows = samples({"a", "b"});
    ASSERT_TRUE(repo().insertBulkBaseObject(rows));
    LogCapture log;
    EXPECT_TRUE(repo().deleteBulkBaseObject(rows));
    EXPECT_EQ(
        log.messages(QVLog::Debug),
        (QStringList{QStringLiteral("Start delete bulk base Sample"), QStringLiteral("Delete bulk base Sample : 1/2"),
                     QStringLiteral("Delete bulk base Sample : 2/2"), QStringLiteral("Delete bulk base successful")}));
}

TEST_F(RepositoryTest, BulkUpdateWithTaskReportsProgress)
{
    // The test keeps the task as well as the factory, so what was reported can still be read after
    // the update.
    auto task = std::make_shared<RecordingTask>();
    BaseRepository::setTaskNotificationFactory([task] { return task; });
    QList<std::shared_ptr<SampleEntity>> rows;
    // 120 rows make the last stretch shorter than fifty, which shows that the end is announced
    // although 120 is not a multiple of 50.
    for (int i = 0; i < 120; ++i)
        rows.append(SampleEntity::make(QStringLiteral("r%1").arg(i), QStringLiteral("n"), i));
    ASSERT_TRUE(repo().insertBulkBaseObject(rows));
    EXPECT_TRUE(repo().updateBulkBaseObjectWithTask(rows));
    // The factory is static and shared by the repositories, so it has to be cleared, or later
    // tests would go on reporting to this task.
    BaseRepository::setTaskNotificationFactory({});

    EXPECT_EQ(task->begun, 1);
    // Progress is reported for each row, from 1/120 up to 1, while the name changes less often.
    ASSERT_EQ(task->progress.size(), 120);
    EXPECT_FLOAT_EQ(task->progress.first(), 1.0f / 120.0f);
    EXPECT_FLOAT_EQ(task->progress.last(), 1.0f);
    // One name at the start, then one at 50, at 100 and at the last row.
    ASSERT_EQ(task->names.size(), 4);
    EXPECT_TRUE(task->names.at(1).endsWith(QLatin1String(" : 50/120")));
    EXPECT_TRUE(task->names.at(2).endsWith(QLatin1String(" : 100/120")));
    EXPECT_TRUE(task->names.at(3).endsWith(QLatin1String(" : 120/120")));
    EXPECT_EQ(task->success, std::optional<bool>(true));
    EXPECT_EQ(task->progressEnabled, std::optional<bool>(false));
    EXPECT_EQ(task->kind, 1);
}

TEST_F(RepositoryTest, FailedBulkUpdateWithTaskEndsTheTaskUnsuccessfully)
{
    auto task = std::make_shared<RecordingTask>();
    BaseRepository::setTaskNotificationFactory([task] { return task; });
    ASSERT_TRUE(repo().insertBaseObject(*SampleEntity::make(QStringLiteral("a"), QStringLiteral("n"), 1)));
    // A total of -5 breaks the rule on that column, so the update is rolled back. The task still
    // has to be told that it ended, or its display would go on showing work in progress.
    EXPECT_FALSE(repo().updateBulkBaseObjectWithTask(
        QList<std::shared_ptr<SampleEntity>>{SampleEntity::make(QStringLiteral("a"), QStringLiteral("n"), -5)}));
    BaseRepository::setTaskNotificationFactory({});
    EXPECT_EQ(task->success, std::optional<bool>(false));
}

TEST_F(RepositoryTest, ManualBulkWritesRunEachRowsOwnStatement)
{
    using Rows = QList<std::shared_ptr<ManualEntity>>;
    // Each entity brings its own SQL, so the repository runs the statements as they come instead
    // of building them from the schema.
    const Rows rows{std::make_shared<ManualEntity>(1), std::make_shared<ManualEntity>(2)};
    EXPECT_TRUE(repo().insertManualBulkBaseObject(rows));
    EXPECT_TRUE(repo().updateManualBulkBaseObject(Rows{rows.first()}));
    // Row 1 was inserted and then updated, row 2 only inserted, hence 1u and 2m.
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(ID || Label) FROM Counter")), QStringLiteral("1u,2m"));
    EXPECT_TRUE(repo().deleteManualBulkBaseObject(Rows{rows.first()}));
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(ID) FROM Counter")), QStringLiteral("2"));

    LogCapture log;
    // Entity 4 offers no insert statement. That counts as a failure, and entity 3, inserted just
    // before it in the same transaction, disappears with it.
    EXPECT_FALSE(repo().insertManualBulkBaseObject(
        Rows{std::make_shared<ManualEntity>(3), std::make_shared<ManualEntity>(4, false)}));
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(ID) FROM Counter")), QStringLiteral("2"));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("ERROR INSERT BULK ")), 1);
}

TEST_F(RepositoryTest, StatementBulkWritesBindEachMap)
{
    const QString insert = QStringLiteral("INSERT INTO Counter (ID, Label) VALUES (:ID, :Label)");
    // The placeholders :ID and :Label are filled from the map entries of the same names. The
    // second map has no Label, which is stored as NULL and shown as "-" in the check below.
    EXPECT_TRUE(repo().insertBulkBaseObject(
        QList<QVariantMap>{{{QStringLiteral("ID"), 1}, {QStringLiteral("Label"), QStringLiteral("a")}},
                           {{QStringLiteral("ID"), 2}}},
        insert));
    // Without maps the statement is not run at all, and the answer is true.
    EXPECT_TRUE(repo().executeBulkWithData({}, insert));
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(ID || ifnull(Label, '-')) FROM Counter")),
              QStringLiteral("1a,2-"));

    LogCapture log;
    // Rows 3 and 4 would be new, but each is followed by a key already in the table, so both calls
    // roll back and the table still holds 1 and 2.
    EXPECT_FALSE(repo().insertBulkBaseObject(
        QList<QVariantMap>{{{QStringLiteral("ID"), 3}}, {{QStringLiteral("ID"), 1}}}, insert));
    EXPECT_FALSE(repo().executeBulkWithData({{{QStringLiteral("ID"), 4}}, {{QStringLiteral("ID"), 2}}}, insert));
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(ID) FROM Counter")), QStringLiteral("1,2"));
    const QStringList errors = log.messages(QVLog::Error);
    ASSERT_EQ(errors.size(), 2);
    // The two calls word their errors differently: the first names the repository class and the
    // query, the second the query and the object that failed.
    EXPECT_TRUE(errors.at(0).contains(QLatin1String(" : REPOSITROY ")) &&
                errors.at(0).contains(QLatin1String("TestRepository")) &&
                errors.at(0).endsWith(QLatin1String("QUERY : ") + insert))
        << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(1).contains(QLatin1String(" : Query : ") + insert + QLatin1String(" - Object : ")))
        << errors.at(1).toStdString();
}

// --- Queries ------------------------------------------------------------------------

class RepositoryQueries : public RepositoryTest
{
protected:
    void SetUp() override
    {
        // Opens the repository first; the rows below are written through it.
        RepositoryTest::SetUp();
        QList<std::shared_ptr<SampleEntity>> rows;
        for (int i = 0; i < 30; ++i) {
            // The number is padded to two digits, r00 to r29, and is also the total. Names run
            // through group0, group1 and group2, so each group has ten rows.
            auto row = SampleEntity::make(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')),
                                          QStringLiteral("group%1").arg(i % 3), i);
            // One day further for each row, so ordering by date, by total or by ID gives the same
            // sequence.
            row->setSentDate(utc(2024, 1, 1).addDays(i));
            rows.append(row);
        }
        ASSERT_TRUE(repo().insertBulkBaseObject(rows));
    }

    static QStringList ids(const EntityList& rows)
    {
        QStringList found;
        for (const auto& row : rows)
            found.append(row->ID().toString());
        return found;
    }
    static BaseRepository::EntityFactory sample() { return BaseRepository::entityClass<SampleEntity>(); }
};

TEST_F(RepositoryQueries, LimitsSkipAndCount)
{
    struct Case
    {
        int start, count;
        qsizetype size;
        QString first;
    };
    // Rows come with the highest total first. Start 20 skips r29 to r10 and begins at r09; start
    // 25 leaves five rows although ten are asked for. A count of 0 means no limit and makes the
    // start ineffective too, so {20, 0} gives all 30. A negative start counts as 0.
    const Case cases[] = {
        {0, 10, 10, QStringLiteral("r29")}, {20, 10, 10, QStringLiteral("r09")}, {25, 10, 5, QStringLiteral("r04")},
        {20, 0, 30, QStringLiteral("r29")}, {-1, 3, 3, QStringLiteral("r29")},
    };
    for (const Case& c : cases) {
        const EntityList rows = repo().allBaseObjectWithFilter(QString(), QStringLiteral("Total"), c.start, c.count,
                                                               QStringLiteral("Sample"), sample());
        ASSERT_EQ(rows.size(), c.size) << c.start << "," << c.count;
        EXPECT_EQ(rows.first()->ID().toString(), c.first) << c.start << "," << c.count;
    }
}

TEST_F(RepositoryQueries, OrderIsNewestFirstAndFiltersApply)
{
    const auto rows = repo().allBaseObjectWithFilter<SampleEntity>(
        QStringLiteral("Total < 3"), QStringLiteral("SentDate"), 0, 0, QStringLiteral("Sample"));
    ASSERT_EQ(rows.size(), 3);
    // The filter leaves r00, r01 and r02, dated January 1 to 3, and the newest of them comes first
    // although no direction was asked for.
    EXPECT_EQ(rows.first()->SentDate(), QVariant(utc(2024, 1, 3)));
    EXPECT_EQ(repo()
                  .allBaseObjectWithFilter<SampleEntity>(QStringLiteral("Name = 'group1'"), QStringLiteral("Sample"))
                  .size(),
              10);
    EXPECT_EQ(repo().allBaseObjectWithTableName<SampleEntity>(QStringLiteral("Sample")).size(), 30);
    EXPECT_EQ(repo().baseObjectsWithTable(QStringLiteral("Sample"), sample()).size(), 30);
}

TEST_F(RepositoryQueries, GroupingComesBeforeOrdering)
{
    QStringList groups;
    // Grouping and ordering are both by Name. SQL accepts GROUP BY only ahead of ORDER BY; in the
    // other order the query would fail and the list stay empty. The thirty rows shrink to one per
    // group.
    repo().enumerateBaseObjectWithFilter(
        QString(), QStringLiteral("Name"), QStringLiteral("Name"), 0, 0, QStringLiteral("Sample"),
        [&](const QVariantMap& row) { groups.append(row.value(QStringLiteral("Name")).toString()); });
    EXPECT_EQ(groups, (QStringList{QStringLiteral("group2"), QStringLiteral("group1"), QStringLiteral("group0")}));
}

TEST_F(RepositoryQueries, CallbackSeesEachRowBeforeTheList)
{
    int calls = 0;
    const EntityList rows =
        repo().allBaseObjectWithFilter(QStringLiteral("Total >= 28"), QStringLiteral("Total"), QString(), 0, 0,
                                       QStringLiteral("Sample"), sample(), [&](const EntityPtr& row) {
                                           ++calls;
                                           // The callback gets the very object that ends up in the
                                           // list, not a copy, so a change made here is still
                                           // there in the result.
                                           row->setValue(QStringLiteral("Name"), QStringLiteral("seen"));
                                       });
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(ids(rows), (QStringList{QStringLiteral("r29"), QStringLiteral("r28")}));
    EXPECT_EQ(rows.first()->value(QStringLiteral("Name")), QVariant(QStringLiteral("seen")));

    // The remaining overloads with a callback, by table, by filter, and with order and limits,
    // must return the same rows as those without one.
    EXPECT_EQ(repo().allBaseObjectWithTableName(QStringLiteral("Sample"), sample(), [](const EntityPtr&) {}).size(),
              30);
    EXPECT_EQ(repo()
                  .allBaseObjectWithFilter(QStringLiteral("Total = 1"), QStringLiteral("Sample"), sample(),
                                           [](const EntityPtr&) {})
                  .size(),
              1);
    EXPECT_EQ(repo()
                  .allBaseObjectWithFilter(QString(), QStringLiteral("Total"), 0, 4, QStringLiteral("Sample"), sample(),
                                           [](const EntityPtr&) {})
                  .size(),
              4);
}

TEST_F(RepositoryQueries, EnumerationsHandEveryRowOn)
{
    int entities = 0;
    repo().enumerateBaseObjectWithTableName(QStringLiteral("Sample"), sample(), [&](const EntityPtr& row) {
        // The row arrives as a pointer to the base type; the cast shows that the factory passed in
        // decided its real class.
        EXPECT_TRUE(std::dynamic_pointer_cast<SampleEntity>(row));
        ++entities;
    });
    EXPECT_EQ(entities, 30);
    int filtered = 0;
    repo().enumerateBaseObjectWithTableName(QStringLiteral("Sample"), QStringLiteral("Total > 25"), sample(),
                                            [&](const EntityPtr&) { ++filtered; });
    // The totals 26, 27, 28 and 29 lie above 25.
    EXPECT_EQ(filtered, 4);

    int dictionaries = 0;
    repo().enumerateBaseObjectWithTableName(QStringLiteral("Sample"), [&](const QVariantMap& row) {
        // The map has an entry for each of the nine columns, including OpenDate, which was not set
        // on these rows.
        EXPECT_EQ(row.size(), 9);
        ++dictionaries;
    });
    EXPECT_EQ(dictionaries, 30);
    QStringList selected;
    // The selection replaces the column list, so the map holds just what was selected, under the
    // alias N and not under Name.
    repo().enumerateBaseObjectWithTableNameUsingSelection(
        QStringLiteral("Sample"), QStringLiteral("DISTINCT Name AS N"), [&](const QVariantMap& row) {
            EXPECT_EQ(row.size(), 1);
            selected.append(row.value(QStringLiteral("N")).toString());
        });
    EXPECT_EQ(selected.size(), 3);
    int withFilter = 0;
    repo().enumerateBaseObjectWithTableName(QStringLiteral("Sample"), QStringLiteral("Total = 0"),
                                            [&](const QVariantMap&) { ++withFilter; });
    EXPECT_EQ(withFilter, 1);
}

TEST_F(RepositoryQueries, FailedQueryGivesNoRowsAndSaysSo)
{
    EntityList list;
    // The return value tells a failed query from one that found nothing; the list is empty in both
    // cases.
    EXPECT_FALSE(repo().getAllBaseObject(list, QStringLiteral("Nope = 1"), QStringLiteral("Sample"), sample()));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(repo().getAllBaseObject(list, QStringLiteral("Sample"), sample()));
    EXPECT_EQ(list.size(), 30);
    // The list is not cleared first: the one row with total 3 joins the thirty already there.
    EXPECT_TRUE(repo().getAllBaseObject(list, QStringLiteral("Total = 3"), QStringLiteral("Sample"), sample()));
    EXPECT_EQ(list.size(), 31); // appended
    bool called = false;
    repo().enumerateBaseObjectWithTableName(QStringLiteral("Nowhere"), [&](const QVariantMap&) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(RepositoryQueries, Counting)
{
    EXPECT_EQ(repo().countBaseObject(QString(), QStringLiteral("Sample")), 30);
    EXPECT_EQ(repo().countBaseObject(QStringLiteral("Total >= 20"), QStringLiteral("Sample")), 10);
    EXPECT_EQ(repo().countBaseObject(QString(), QStringLiteral("Counter")), 0);
    // A filter on an unknown column gives -1, so code that adds up counts has to check for it
    // first.
    EXPECT_EQ(repo().countBaseObject(QStringLiteral("Nope = 1"), QStringLiteral("Sample")), -1);
}

// --- Schema changes -------------------------------------------------------------------

TEST_F(RepositoryTest, AddedColumnsAcceptOnlyPlainNames)
{
    // Letters, digits, "-" and "_" pass, as the first name shows; spaces, quotes, semicolons and
    // the empty name do not. Column names can't be bound as values and become part of the
    // statement, so the check has to come before it is built.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("k3-Z_9abcdefghijklmnop"), true},
        {QStringLiteral("Email2"), true},
        {QStringLiteral("x TEXT; DROP TABLE Contact; --"), false},
        {QStringLiteral("a'b"), false},
        {QStringLiteral("a\"b"), false},
        {QString(), false},
    };
    for (const auto& [name, accepted] : cases) {
        auto field = FieldEntity::make(name);
        EXPECT_EQ(repo().on_insert_contact_field(*field), accepted) << name.toStdString();
    }
    // The accepted names were added in order and the refused ones left no trace; Contact itself
    // still exists.
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('Contact')")),
              QStringLiteral("ID,Email,k3-Z_9abcdefghijklmnop,Email2"));
    EXPECT_EQ(tool(QStringLiteral("SELECT type FROM pragma_table_info('Contact') WHERE name = 'Email2'")),
              QStringLiteral("TEXT"));
    // The type and the table name go into the statement too, so they are checked like the column
    // name.
    EXPECT_FALSE(repo().add_field(QStringLiteral("ok"), QStringLiteral("TEXT); DROP TABLE Contact; --"),
                                  QStringLiteral("Contact")));
    EXPECT_FALSE(repo().add_field(QStringLiteral("ok"), QStringLiteral("TEXT"), QStringLiteral("Contact; --")));

    // A second addition of the same column fails.
    EXPECT_FALSE(repo().add_field(QStringLiteral("Email2"), QStringLiteral("TEXT"), QStringLiteral("Contact")));
    // Dropping works once. The second call finds no such column and fails, just as a second
    // addition does.
    EXPECT_TRUE(repo().drop_field(QStringLiteral("Email2"), QStringLiteral("Contact")));
    EXPECT_FALSE(repo().drop_field(QStringLiteral("Email2"), QStringLiteral("Contact")));
}

TEST_F(RepositoryTest, ContactFieldsInBulkGoOnAfterAFailure)
{
    using Fields = QList<std::shared_ptr<FieldEntity>>;
    EXPECT_TRUE(repo().on_insert_contact_field_Bulk(Fields()));
    // Email is a column of the table already, so the middle field fails. In contrast to the bulk
    // writes of rows nothing is rolled back: f1 stays and f2 is still added, and false tells that
    // at least one field failed.
    EXPECT_FALSE(repo().on_insert_contact_field_Bulk(Fields{FieldEntity::make(QStringLiteral("f1")),
                                                            FieldEntity::make(QStringLiteral("Email")),
                                                            FieldEntity::make(QStringLiteral("f2"))}));
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('Contact')")),
              QStringLiteral("ID,Email,f1,f2"));
}

TEST_F(RepositoryTest, RecipientFieldsGoToBothTablesOrNeither)
{
    EXPECT_TRUE(repo().on_insert_recipient_field(*FieldEntity::make(QStringLiteral("r1"))));
    // Already in Recipient: ExcludeRecipient is not touched.
    tool(QStringLiteral("ALTER TABLE Recipient ADD r2 TEXT"));
    // Recipient refuses the second r2, and the call stops there. Had it gone on, ExcludeRecipient
    // would have gained r2 from a call that answered false.
    EXPECT_FALSE(repo().on_insert_recipient_field(*FieldEntity::make(QStringLiteral("r2"))));
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('Recipient')")),
              QStringLiteral("ID,Email,r1,r2"));
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('ExcludeRecipient')")),
              QStringLiteral("ID,Email,r1"));
}

// --- Threads --------------------------------------------------------------------------

TEST_F(RepositoryTest, FourThreadsWriteAtOnceWithoutError)
{
    constexpr int kThreads = 4;
    constexpr int kRows = 100;
    LogCapture log;
    // Counted by several threads at once, hence atomic; the total is checked after they have been
    // joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            QList<std::shared_ptr<SampleEntity>> bulk;
            for (int i = 0; i < kRows; ++i) {
                // The empty ID makes the insert create one, so this also shows that identifiers
                // made at the same time on four threads don't clash.
                auto single = SampleEntity::make(QString(), QStringLiteral("t%1").arg(t), i);
                if (!repo().insertBaseObject(*single))
                    ++failures;
                // After this update no single row has a total of 0 any more; the last check uses
                // that to find lost updates.
                single->setTotal(i + 1);
                if (!repo().updateBaseObject(*single))
                    ++failures;
                // Keys carry the thread and the row number, so the bulk rows of different threads
                // can't meet.
                bulk.append(SampleEntity::make(QStringLiteral("bulk-%1-%2").arg(t).arg(i), QStringLiteral("b"), i));
                if (repo().countBaseObject(QString(), QStringLiteral("Sample")) < 0)
                    ++failures;
            }
            if (!repo().insertBulkBaseObject(bulk))
                ++failures;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(log.messages(QVLog::Error).isEmpty());
    // Each of the 4 threads stores 100 single rows and 100 in bulk, 800 in all.
    EXPECT_EQ(repo().countBaseObject(QString(), QStringLiteral("Sample")), 2 * kThreads * kRows);
    // Bulk rows are left out by their name "b", since the first one of each thread rightly has
    // total 0. What remains are single rows whose update would have been lost.
    EXPECT_EQ(repo().countBaseObject(QStringLiteral("Name <> 'b' AND Total = 0"), QStringLiteral("Sample")), 0);
}

TEST_F(RepositoryTest, TwoRepositoriesOnOneFileWaitForEachOther)
{
    // Opens the folder the fixture already has open, so two queues, each with its own order of
    // work, write to one file.
    TestRepository second(m_dir.filePath(QStringLiteral("object")));
    ASSERT_TRUE(second.databaseQueue());
    std::atomic<int> failures{0};
    std::thread other([&] {
        for (int i = 0; i < 50; ++i) {
            // A writer that finds the file locked has to wait its turn; an insert that gave up
            // instead would be counted here.
            if (!second.insertBaseObject(*SampleEntity::make(QStringLiteral("s%1").arg(i))))
                ++failures;
        }
    });
    for (int i = 0; i < 10; ++i) {
        // A transaction of fifty rows holds the file longer than a single insert does, which gives
        // the other thread a chance to run into it.
        QList<std::shared_ptr<SampleEntity>> bulk;
        for (int j = 0; j < 50; ++j)
            bulk.append(SampleEntity::make(QStringLiteral("f%1-%2").arg(i).arg(j)));
        if (!repo().insertBulkBaseObject(bulk))
            ++failures;
    }
    other.join();
    EXPECT_EQ(failures, 0);
    // 50 single rows and 10 times 50 in bulk make 550. The count runs on the second repository, so
    // it also shows that one sees what the other has committed.
    EXPECT_EQ(second.countBaseObject(QString(), QStringLiteral("Sample")), 550);
}
