/*
 * Checks the Main.db storage of an account, from first opening to bulk writes and reopening. The
 * fixture opens a repository on the bundle from the source tree; the tests change rows through
 * entity objects, then look at the result through the repository's own queries or with SQL run on
 * the file itself. Opening sets up the tables, while the settings rows come from a separate call
 * to loadOrCreateSettingsRows. Later tests add the local settings and metadata files that share
 * the folder.
 */
#include "MetadataTestSupport.h"
#include "StorageTestSupport.h"
#include "core/UUIDShort.h"
#include "storage/MainLocal.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QFileInfo>

using namespace metadatatest;

namespace {

// The application's bundle, read from its source folder.
QString mainBundle()
{
    // The macro must expand to a string literal, because it is joined to the relative path at
    // compile time.
    return QStringLiteral(TARVONEL_STORAGE_TEST_DATA "/../../../resources/DB_Main");
}

class MainDatabase : public MetadataFixture
{
protected:
    // A failed open is recorded with its reason but does not stop the test: ASSERT_TRUE returns
    // without a value, so it cannot be used in a function that returns one.
    std::unique_ptr<MainRepository> open(const QString& account = QStringLiteral("acc1"))
    {
        auto repository = std::make_unique<MainRepository>(account, mainBundle());
        EXPECT_TRUE(repository->databaseQueue()) << repository->openError().description().toStdString();
        return repository;
    }
    QString databaseFile(const QString& account = QStringLiteral("acc1")) const
    {
        return mainFolder(account) + QStringLiteral("/Main.db");
    }
    // Queries the default account's file only, since databaseFile() gets no argument. The query
    // runs outside the repository's connection, so it sees committed rows only.
    QString sql(const QString& statement) const { return storagetest::sqlite3Tool(databaseFile(), statement); }
};

TEST_F(MainDatabase, LivesInTheAccountsMainFolder)
{
    const auto repository = open();
    EXPECT_EQ(repository->databasePath(), databaseFile());
    EXPECT_TRUE(QFileInfo::exists(databaseFile()));
    // The whole list is compared, so an unexpected extra table fails as well as a missing one.
    // ORDER BY keeps the result independent of the order of creation.
    EXPECT_EQ(
        sql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            .split(QLatin1Char('\n')),
        (QStringList{QStringLiteral("CampSettings"), QStringLiteral("EmailCorrection"), QStringLiteral("InputHistory"),
                     QStringLiteral("ListSyncSetting"), QStringLiteral("ShopSettings"), QStringLiteral("TestContact"),
                     QStringLiteral("User"), QStringLiteral("UserSetting"), QStringLiteral("VersionInfo")}));
}

TEST_F(MainDatabase, TablesHoldTheirRowClassesColumnsInOrder)
{
    const auto repository = open();
    // Kept by hand: a new table needs its row class added here, or its columns go unchecked.
    const QList<const EntitySchema*> schemas{
        &MainEmailCorrectionEntity::entitySchema(), &MainInputHistoryEntity::entitySchema(),
        &MainTestContactEntity::entitySchema(),     &MainUserEntity::entitySchema(),
        &MainUserSettingEntity::entitySchema(),     &MainVersionInfoEntity::entitySchema(),
        &MainListSyncSettingEntity::entitySchema(), &MainShopSettingsEntity::entitySchema(),
        &MainCampSettingsEntity::entitySchema()};
    for (const EntitySchema* schema : schemas) {
        QStringList columns;
        for (const EntityColumn& column : schema->columns())
            columns.append(column.name);
        const QString stored =
            sql(QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('%1')").arg(schema->tableName()));
        // Both sides are lowered because SQLite column names ignore case; the order of the columns
        // still has to match.
        EXPECT_EQ(stored.toLower(), columns.join(QLatin1Char(',')).toLower()) << schema->tableName().toStdString();
        QStringList keys;
        for (const QString& key : schema->primaryKey())
            keys.append(key);
        // pk is 0 outside the primary key and otherwise the column's position in it, counted from
        // 1. For a key declared as (B, A), B has 1 and A has 2, so the result is "B,A" even when
        // column A comes first in the table.
        const QString storedKeys = sql(
            QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('%1') WHERE pk > 0 "
                           "ORDER BY pk)")
                .arg(schema->tableName()));
        EXPECT_EQ(storedKeys.toLower(), keys.join(QLatin1Char(',')).toLower()) << schema->tableName().toStdString();
    }
}

TEST_F(MainDatabase, FirstOpeningCreatesExactlyTheThreeSettingsRows)
{
    const auto repository = open();
    const MainRepository::SettingsRows rows = repository->loadOrCreateSettingsRows();
    // Stops here on a null row, because the checks below dereference all three.
    ASSERT_TRUE(rows.userSetting && rows.user && rows.campSettings);
    EXPECT_EQ(rows.userSetting->ID().toString(), QStringLiteral("acc1"));
    EXPECT_EQ(rows.user->ID().toString(), QStringLiteral("acc1"));
    EXPECT_EQ(rows.user->UserSetting_ID(), QStringLiteral("acc1"));
    // Unlike the other two rows, this one is not keyed by the account. Its ID is generated, so
    // only the length can be checked.
    EXPECT_EQ(rows.campSettings->ID().toString().size(), 22);

    // quote() prints NULL for an unset column and '' for empty text, which would otherwise look
    // the same. A second row would add a line and fail the comparison too.
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, quote(UITimeZone), quote(SplitActivated) FROM UserSetting")),
              QStringLiteral("acc1|''|NULL"));
    EXPECT_EQ(sql(QStringLiteral("SELECT ID, Rights, quote(ModificationUser), quote(ModificationDate), UserSetting_ID "
                                 "FROM User")),
              QStringLiteral("acc1|0|''|NULL|acc1"));
    EXPECT_EQ(sql(QStringLiteral("SELECT quote(EmailFrom), quote(GoogleAnalyticsSource), quote(MonitorEvents), "
                                 "quote(UseRavensight) FROM CampSettings")),
              QStringLiteral("''|''|NULL|NULL"));
}

TEST_F(MainDatabase, ReopeningReadsTheStoredRowsBack)
{
    // Kept outside the block to compare the ID across both openings. The first repository is
    // destroyed at the end of the block, so the later checks read what the file holds, not objects
    // still in memory.
    QString campId;
    {
        const auto repository = open();
        auto rows = repository->loadOrCreateSettingsRows();
        campId = rows.campSettings->ID().toString();
        rows.userSetting->setUITimeZone(QStringLiteral("Europe/Paris"));
        rows.userSetting->setPreviewActivated(true);
        rows.campSettings->setMonitorEvents(3);
        // The setters above change only the row object; these calls write it to the database.
        EXPECT_TRUE(repository->updateUserSetting(*rows.userSetting));
        EXPECT_TRUE(repository->updateCampSetting(*rows.campSettings));
    }
    const auto repository = open();
    const auto rows = repository->loadOrCreateSettingsRows();
    EXPECT_EQ(rows.userSetting->UITimeZone(), QStringLiteral("Europe/Paris"));
    EXPECT_EQ(rows.userSetting->PreviewActivated(), true);
    // Never set, so updating the row must leave it without a value and not turn it into false.
    EXPECT_FALSE(rows.userSetting->SplitActivated().has_value());
    // The same generated ID shows that the stored row was found again and not replaced by a new
    // one.
    EXPECT_EQ(rows.campSettings->ID().toString(), campId);
    EXPECT_EQ(rows.campSettings->MonitorEvents(), 3);
    EXPECT_EQ(repository->countUserSetting(QString()), 1);
    EXPECT_EQ(repository->countUser(QString()), 1);
    EXPECT_EQ(repository->countCampSetting(QString()), 1);
}

// Identifiers that are not digit strings, and one that would end an unquoted statement
// with a comment, each select their own row. (One that could break out of a quoted
// statement cannot name the account's folder, so no database opens for it.)
TEST_F(MainDatabase, AccountIdentifiersAreBoundNotWrittenIntoStatements)
{
    for (const QString& account : {QStringLiteral("o'brien"), QStringLiteral("1 OR 1=1")})
        EXPECT_FALSE(MainRepository(account, mainBundle()).databaseQueue()) << account.toStdString();
    // Written unquoted after "ID = ", acc-1_x would be an expression on column names, 1-- would
    // compare with 1 and drop the rest of the statement, and -1 would be a number.
    for (const QString& account : {QStringLiteral("acc-1_x"), QStringLiteral("1--"), QStringLiteral("-1")}) {
        auto repository = std::make_unique<MainRepository>(account, mainBundle());
        ASSERT_TRUE(repository->databaseQueue()) << account.toStdString();
        // Another account's row in the same file must not be taken for this one.
        MainUserSettingEntity other(QStringLiteral("someone-else"));
        // Inserted before the settings rows are loaded, so a lookup that took the first row it
        // found would return this one.
        ASSERT_TRUE(repository->insertUserSetting(other));

        const auto rows = repository->loadOrCreateSettingsRows();
        EXPECT_EQ(rows.userSetting->ID().toString(), account);
        // The foreign row plus the one just created for the account. The repeated call below must
        // find that row and leave the count at 2.
        EXPECT_EQ(repository->countUserSetting(QString()), 2) << account.toStdString();
        repository->loadOrCreateSettingsRows();
        EXPECT_EQ(repository->countUserSetting(QString()), 2) << account.toStdString();
        EXPECT_EQ(repository->countUser(QString()), 1) << account.toStdString();
    }
}

TEST_F(MainDatabase, TestContactsOfOneUser)
{
    const auto repository = open();
    for (const auto& [email, user] :
         {std::pair{"a@example.com", "acc1"}, std::pair{"b@example.com", "acc1"}, std::pair{"c@example.com", "acc2"}}) {
        MainTestContactEntity contact;
        contact.setEmail(QString::fromLatin1(email));
        contact.setUser_ID(QString::fromLatin1(user));
        ASSERT_TRUE(repository->insertTestContact(contact));
        // No ID was set on the contact, yet it holds one after the insert.
        EXPECT_EQ(contact.ID().toString().size(), 22);
    }

    QStringList found;
    repository->enumerateTestContactsForUserID(QStringLiteral("acc1"),
                                               [&](const auto& contact) { found.append(contact->Email()); });
    // The order of the calls is not part of the check, so the addresses are sorted before
    // comparing.
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("a@example.com"), QStringLiteral("b@example.com")}));

    int calls = 0;
    repository->enumerateTestContactsForUserID(QStringLiteral("nobody"), [&](const auto&) { ++calls; });
    // A null callback must be accepted without a crash. The count of 0 below speaks for the
    // unknown user, as this call has nothing to increment.
    repository->enumerateTestContactsForUserID(QStringLiteral("acc1"), nullptr);
    EXPECT_EQ(calls, 0);

    QList<std::shared_ptr<MainTestContactEntity>> contacts;
    ASSERT_TRUE(repository->getAllTestContact(contacts));
    // The unfiltered list includes the contact of acc2. Asserting the size also protects first()
    // below, which needs a non-empty list.
    ASSERT_EQ(contacts.size(), 3);
    EXPECT_TRUE(repository->deleteTestContact(*contacts.first()));
    EXPECT_EQ(repository->countTestContact(QString()), 2);
}

TEST_F(MainDatabase, EmailCorrections)
{
    const auto repository = open();
    int calls = 0;
    repository->enumerateEmailCorrectionUsingBlock([&](const QVariantMap&) { ++calls; });
    EXPECT_EQ(calls, 0);

    QList<std::shared_ptr<MainEmailCorrectionEntity>> corrections;
    for (const char* email : {"jon@gmial.com", "ann@yaho.fr"}) {
        auto row = std::make_shared<MainEmailCorrectionEntity>();
        row->setEmail(QString::fromLatin1(email));
        row->setCorrection(QString::fromLatin1(email).replace(QStringLiteral("gmial"), QStringLiteral("gmail")));
        row->setID(UUIDShort::UUIDShortString());
        corrections.append(row);
    }
    ASSERT_TRUE(repository->insertEmailCorrections(corrections));

    QMap<QString, QString> seen;
    repository->enumerateEmailCorrectionUsingBlock([&](const QVariantMap& row) {
        seen.insert(row.value(QStringLiteral("Email")).toString(), row.value(QStringLiteral("Correction")).toString());
    });
    EXPECT_EQ(seen.value(QStringLiteral("jon@gmial.com")), QStringLiteral("jon@gmail.com"));
    EXPECT_EQ(seen.size(), 2);
    repository->enumerateEmailCorrectionUsingBlock(nullptr); // nothing to call: nothing happens
}

TEST_F(MainDatabase, FailedBulkWritesAreReportedAndRolledBack)
{
    const auto repository = open();
    auto first = std::make_shared<MainEmailCorrectionEntity>();
    first->setID(QStringLiteral("same"));
    auto second = std::make_shared<MainEmailCorrectionEntity>();
    second->setID(QStringLiteral("same"));
    // The second row collides with the first on its ID. A count of 0 and not 1 shows that the
    // first row was undone along with it, so a bulk insert stores either the whole list or
    // nothing.
    EXPECT_FALSE(repository->insertEmailCorrections({first, second}));
    EXPECT_EQ(repository->countEmailCorrection(QString()), 0);
}

TEST_F(MainDatabase, ShopSettingsAnswerNewLists)
{
    const auto repository = open();
    EXPECT_TRUE(repository->getAllShopSettings().isEmpty());
    MainShopSettingsEntity shop;
    shop.setRssMax(5);
    ASSERT_TRUE(repository->insertShopSettings(shop));
    // The filter is the text of an SQL condition on column names.
    const auto all = repository->getAllShopSettingsWithFilter(QStringLiteral("RssMax = 5"));
    ASSERT_EQ(all.size(), 1);
    EXPECT_FALSE(all.first()->OptinSync());
    EXPECT_EQ(repository->getShopSettingsByPK(shop)->RssMax(), 5);
}

TEST_F(MainDatabase, CountsWithAndWithoutFilter)
{
    const auto repository = open();
    repository->loadOrCreateSettingsRows();
    MainCampSettingsEntity extra;
    extra.setEmailFrom(QStringLiteral("news@example.com"));
    ASSERT_TRUE(repository->insertCampSetting(extra));
    EXPECT_EQ(repository->countCampSetting(QString()), 2);
    // An empty but non-null string must behave like the null one above: no filter, so both the row
    // from loadOrCreateSettingsRows and the extra one count.
    EXPECT_EQ(repository->countCampSetting(QString(QLatin1String(""))), 2);
    EXPECT_EQ(repository->countCampSetting(QStringLiteral("EmailFrom = 'news@example.com'")), 1);
    EXPECT_EQ(repository->getFirstCampSetting(QStringLiteral("EmailFrom = 'news@example.com'"))->ID(), extra.ID());
}

TEST_F(MainDatabase, MigrationIsRecorded)
{
    const auto repository = open();
    QList<std::shared_ptr<MainVersionInfoEntity>> versions;
    ASSERT_TRUE(repository->getAllVersionInfo(versions));
    // Opening a new database is enough to record the migration; no settings rows were requested
    // here.
    ASSERT_EQ(versions.size(), 1);
    EXPECT_EQ(versions.first()->Version(), 1);
    EXPECT_EQ(versions.first()->Description(), QStringLiteral("init"));
}

TEST_F(MainDatabase, WithoutAnAccountNothingOpens)
{
    MainRepository repository{QString(), mainBundle()};
    EXPECT_FALSE(repository.databaseQueue());
    const auto rows = repository.loadOrCreateSettingsRows();
    EXPECT_TRUE(rows.userSetting && rows.user && rows.campSettings); // in memory only
    // -1 reports that the count failed, which keeps it apart from 0 for an empty table.
    EXPECT_EQ(repository.countUserSetting(QString()), -1);
}

// --- Opening an account's storage ----------------------------------------------------------------

// What a session opening does with the Main folder: local settings, database,
// metadata, then the settings rows.
struct OpenedMain
{
    // Members are destroyed in reverse order, so the rows are released first and the repository
    // goes before the local settings.
    std::shared_ptr<MainLocal> local;
    std::unique_ptr<MainRepository> repository;
    std::shared_ptr<MainMetadata> metadata;
    MainRepository::SettingsRows rows;
};

// Checks nothing itself, so a caller has to test the pointers and the queue before relying on
// them.
OpenedMain openMain(const QString& account)
{
    OpenedMain opened;
    opened.local = MainLocal::initCurrentMainWithAccountID(account);
    opened.repository = std::make_unique<MainRepository>(account, mainBundle());
    opened.metadata = MainMetadata::initCurrentMainWithAccountID(account);
    opened.rows = opened.repository->loadOrCreateSettingsRows();
    return opened;
}

TEST_F(MainDatabase, OpeningAnAccountTwiceKeepsThreeRowsAndTheFiles)
{
    {
        const OpenedMain first = openMain(QStringLiteral("acc1"));
        ASSERT_TRUE(first.local && first.metadata && first.repository->databaseQueue());
    }
    const QString folder = mainFolder();
    const QByteArray metadata = readBytes(folder + QStringLiteral("/.metadata"));
    const QByteArray local = readBytes(folder + QStringLiteral("/.local"));
    // Two empty results would also compare equal, so the files must have content for the
    // comparison below to prove anything.
    ASSERT_FALSE(metadata.isEmpty());
    ASSERT_FALSE(local.isEmpty());

    const OpenedMain second = openMain(QStringLiteral("acc1"));
    // Compared byte by byte: even a rewrite that kept the meaning but changed the encoding would
    // fail.
    EXPECT_EQ(readBytes(folder + QStringLiteral("/.metadata")), metadata);
    EXPECT_EQ(readBytes(folder + QStringLiteral("/.local")), local);
    EXPECT_EQ(second.repository->countUserSetting(QString()), 1);
    EXPECT_EQ(second.repository->countUser(QString()), 1);
    EXPECT_EQ(second.repository->countCampSetting(QString()), 1);
    EXPECT_EQ(second.metadata->CreationAuthor_ID(), QStringLiteral("acc1"));
    EXPECT_TRUE(second.local->CorrectLocalData());
}

} // namespace

namespace {

// The application opens Main.db with the bundle compiled into the program.
TEST_F(MainDatabase, DefaultBundleIsCompiledIn)
{
    // The ":/" prefix looks in Qt's compiled-in resources. A build without the bundle skips the
    // test and does not fail.
    if (!QFileInfo(QStringLiteral(":/DB_Main")).isDir())
        GTEST_SKIP() << "the DB_Main bundle is not compiled into tarvonel_storage";
    MainRepository repository(QStringLiteral("acc1"));
    ASSERT_TRUE(repository.databaseQueue()) << repository.openError().description().toStdString();
    repository.loadOrCreateSettingsRows();
    EXPECT_EQ(repository.countUserSetting(QString()), 1);
}

} // namespace
