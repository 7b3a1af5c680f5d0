/*
 * Checks how a campaign database loads, enumerates, deletes and resets recipients, in the
 * Recipient table and in its counterpart ExcludeRecipient. A typical test adds field columns with
 * addFields(), loads through repo() and reads the stored result back through file(). A load takes
 * its recipients from a list, a generator or a row-filling callback, may ask an accepting callback
 * about each object, and is expected to store everything or nothing. Failures are provoked with
 * failWhen(), dropped tables or altered columns. A LogCapture has to exist before the call whose
 * log lines are checked.
 */
#include "CampaignDatabaseFixture.h"
#include "GeneratedRecipients.h"
#include "LogCapture.h"

using namespace campaigntest;

namespace {

// The order counts: columns() is compared with this list as a whole, and added field columns are
// expected after it. Both recipient tables share these names.
const QStringList kBaseColumns{"ID",         "Index",         "State",    "LocalPart", "Domain",
                               "ListOrigin", "ContactOrigin", "Activity", "Picture",   "Send_ID"};

using CampaignRecipients = CampaignDatabase;

TEST_F(CampaignRecipients, AHundredThousandGeneratedRecipientsWithThreeFieldsLoad)
{
    // The returned strings are the names of the new columns, and one call adds them to both
    // tables, as the loop below confirms.
    const QStringList fields = addFields(3);
    for (const char* table : {"Recipient", "ExcludeRecipient"})
        EXPECT_EQ(file()->columns(QString::fromLatin1(table)), kBaseColumns + fields) << table;

    // Recipients are numbered from 0, so Index runs up to 99999 here, and recipient n has "user"
    // followed by n as its local part.
    GeneratedRecipients generated(100'000, fields);
    qint64 offered = 0;
    Error error;
    const LogCapture log;
    ASSERT_TRUE(repo().insertOrReplaceRecipients(
        generated.source(),
        [&](BaseRecipientObject&) {
            // The callback is asked once for each generated recipient, and answering true lets it
            // be written, so the numbers offered and stored must agree.
            ++offered;
            return true;
        },
        &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(offered, 100'000);
    EXPECT_EQ(repo().recipientCount(), 100'000);
    EXPECT_TRUE(log.has(QVLog::Verbose, QStringLiteral("100000 recipient(s) inserted or replaced in ")));
    // The larger page cache of the load is given back.
    repo().databaseQueue()->inDatabase([](QVDatabase& db) {
        // The cache size belongs to the connection, so it is asked through the repository's own
        // queue; another connection would report its own value. SQLite reads a negative number as
        // KiB: -2000 is 2000 KiB.
        QVResultSet size = db.executeQuery(QStringLiteral("PRAGMA cache_size"));
        // A failed ASSERT_TRUE returns from the lambda alone; the test body goes on after
        // inDatabase().
        ASSERT_TRUE(size.next());
        EXPECT_EQ(size.longLongIntForColumnIndex(0), -2000);
    });

    // Every recipient got its own 22-character identifier and kept its field values.
    const auto reader = file();
    // One query proves two things: a repeated identifier would lower the DISTINCT count, and one
    // of another length would be dropped by the WHERE clause.
    EXPECT_EQ(reader->value(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Recipient WHERE length(ID) = 22")),
              QStringLiteral("100000"));
    // value() joins the columns with | and shows NULL as a word. Each field value carries the name
    // of its field, so a value written to the wrong column would show up here.
    EXPECT_EQ(reader->value(QStringLiteral("SELECT LocalPart, Domain, State, Send_ID, \"%1\", \"%2\", \"%3\" FROM "
                                           "Recipient WHERE \"Index\" = 76543")
                                .arg(fields[0], fields[1], fields[2])),
              QStringLiteral("user76543|domain10.example|0|NULL|%1-76543|%2-76543|%3-76543")
                  .arg(fields[0], fields[1], fields[2]));
    // The row above is a single sample; this count covers the last field in the whole table.
    EXPECT_EQ(reader->value(QStringLiteral("SELECT COUNT(*) FROM Recipient WHERE \"%1\" IS NULL").arg(fields[2])),
              QStringLiteral("0"));
}

TEST_F(CampaignRecipients, AFailureHalfWayStoresNothingAndReportsTheError)
{
    const QStringList fields = addFields(3);
    // The condition matches the recipient with Index 50000. As numbering starts at 0, 50,000
    // recipients have gone before it, and the failing one is the 50,001st.
    failWhen(QStringLiteral("INSERT"), QStringLiteral("Recipient"), QStringLiteral("NEW.\"Index\" = 50000"));
    GeneratedRecipients generated(100'000, fields);
    Error error;
    const LogCapture log;
    // With nullptr in place of the accepting callback, no recipient is filtered out.
    EXPECT_FALSE(repo().insertOrReplaceRecipients(generated.source(), nullptr, &error));
    EXPECT_EQ(error.code, 19) << error.description().toStdString(); // SQLITE_CONSTRAINT, from the trigger
    // The 50,000 rows inserted before the failure are undone with it.
    EXPECT_EQ(repo().recipientCount(), 0);
    // The failing recipient was the last one offered.
    EXPECT_EQ(generated.made(), 50'001);
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("ReqCampaign ERROR INSERTING/REPLACING RECIPIENT")));
    // The summary line is logged after a failure too, and its number includes the recipient that
    // failed: it tells how many were tried, not how many are stored.
    EXPECT_TRUE(log.has(QVLog::Verbose, QStringLiteral("50001 recipient(s) inserted or replaced in ")));
}

TEST_F(CampaignRecipients, OnlyAcceptedRecipientsAreWrittenWithEveryColumnOfTheTable)
{
    const QStringList fields = addFields(1);
    // This row fills LocalPart, ListOrigin and the field, so the replacement further down has
    // values to lose.
    auto stored = std::make_shared<CampaignRecipientEntity>();
    stored->setObject(QStringLiteral("old"), QStringLiteral("LocalPart"));
    stored->setObject(QStringLiteral("list-1"), QStringLiteral("ListOrigin"));
    stored->setObject(QStringLiteral("kept?"), fields[0]);
    ASSERT_TRUE(repo().insertOrReplaceRecipients({stored}, nullptr));

    // The same ID again, without ListOrigin or field: the whole row is replaced.
    auto replacing = std::make_shared<CampaignRecipientEntity>(
        QVariantMap{{"ID", stored->objectForKeyedSubscript("ID")}, {"State", 2}, {"LocalPart", "new"}});
    // It has no ID, so the load must make one and write it back into the object.
    auto fresh = std::make_shared<CampaignRecipientEntity>(QVariantMap{{"State", 0}, {"Domain", "d.example"}});
    // With its flags cleared and no update mark set, the rule below answers false for it.
    auto refused = std::make_shared<CampaignRecipientEntity>(QVariantMap{{"State", 0}});
    refused->setIsNewRecipient(false);
    refused->setIsNewExcludedRecipient(false);

    // The campaign manager's rule: new or changed recipients only, flags cleared.
    const auto acceptNewOrChanged = [](BaseRecipientObject& recipient) {
        if (!recipient.isNewRecipient() && !recipient.update())
            return false;
        // The flags are cleared at the moment of acceptance, before the outcome of the load is
        // known, so a later failure would not set them again through this callback.
        recipient.setIsNewRecipient(false);
        recipient.setUpdate(false);
        return true;
    };
    Error error;
    ASSERT_TRUE(repo().insertOrReplaceRecipients({replacing, fresh, refused}, acceptNewOrChanged, &error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(replacing->isNewRecipient());
    EXPECT_EQ(fresh->objectForKeyedSubscript("ID").toString().size(), 22);
    // A refused recipient stays as it was: identifiers are given to accepted ones.
    EXPECT_FALSE(refused->objectForKeyedSubscript("ID").isValid());

    // SQLite sorts NULL before text, so the fresh row without LocalPart comes first. In the other
    // row "list-1" and "kept?" have become NULL: a column that the object lacks is written as
    // NULL, not left at its old value.
    EXPECT_EQ(file()->rows(QStringLiteral("SELECT State, LocalPart, Domain, ListOrigin, \"%1\" FROM Recipient "
                                          "ORDER BY LocalPart")
                               .arg(fields[0])),
              (QStringList{"0|NULL|d.example|NULL|NULL", "2|new|NULL|NULL|NULL"}));
}

TEST_F(CampaignRecipients, ABatchWithARecipientWithoutStateIsRolledBack)
{
    // A default-constructed recipient can be stored as it is. This one stands before the faulty
    // one in the batch, so the count of 0 below proves that a good row is not kept either.
    auto good = std::make_shared<CampaignRecipientEntity>();
    // Built from a map without State, the object lacks that value, and this is what makes the
    // insert fail.
    auto stateless = std::make_shared<CampaignRecipientEntity>(QVariantMap{{"LocalPart", "x"}});
    Error error;
    EXPECT_FALSE(repo().insertOrReplaceRecipients({good, stateless}, nullptr, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(repo().recipientCount(), 0);
    // The identifier given before the rollback stays in the caller's object.
    EXPECT_EQ(stateless->objectForKeyedSubscript("ID").toString().size(), 22);

    // An empty load commits nothing and still reports its time.
    const LogCapture log;
    EXPECT_TRUE(repo().insertOrReplaceRecipients(QList<std::shared_ptr<CampaignRecipientEntity>>{}, nullptr));
    EXPECT_TRUE(log.has(QVLog::Verbose, QStringLiteral("0 recipient(s) inserted or replaced in ")));
}

TEST_F(CampaignRecipients, ExcludedRecipientsShareTheFieldColumns)
{
    const QStringList fields = addFields(2);
    // Just the second of the two fields is set, so reading it back under its own name shows that
    // the value reached the right column.
    auto excluded = std::make_shared<CampaignExcludeRecipientEntity>(
        QVariantMap{{"State", 0}, {"LocalPart", "out"}, {fields[1], "value"}});
    ASSERT_TRUE(repo().insertOrReplaceExcludeRecipients({excluded}, nullptr));
    QList<std::shared_ptr<CampaignExcludeRecipientEntity>> read;
    repo().enumerateExcludeRecipientsUsingBlock([&](const auto& recipient) { read.append(recipient); });
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0]->objectForKeyedSubscript(fields[1]), QVariant("value"));
    // Excluded recipients go to ExcludeRecipient alone, so the count of Recipient stays at 0.
    EXPECT_EQ(repo().recipientCount(), 0);

    // A column missing from ExcludeRecipient makes every excluded insert fail.
    execute(QStringLiteral("ALTER TABLE Recipient ADD lonely TEXT"));
    Error error;
    // The new column was added to Recipient alone, yet it is the insert into ExcludeRecipient that
    // fails: its column list depends on Recipient. A column added to one table must therefore be
    // added to the other as well.
    EXPECT_FALSE(
        repo().insertOrReplaceExcludeRecipients({std::make_shared<CampaignExcludeRecipientEntity>()}, nullptr, &error));
    EXPECT_TRUE(error);
}

TEST_F(CampaignRecipients, FieldsAddColumnsThatOnlyAResetRemoves)
{
    CampaignRecipientFieldEntity second;
    // The field with the higher index is inserted first, so insertion order and index order differ
    // and the checks below can tell them apart.
    second.setIndex(2);
    CampaignRecipientFieldEntity first;
    first.setIndex(1);
    ASSERT_TRUE(repo().insertRecipientField(second));
    ASSERT_TRUE(repo().insertRecipientField(first));
    // insertRecipientField() writes the new ID back into the entity, and the same ID becomes the
    // name of the added column.
    const QString firstID = first.ID().toString();
    const QString secondID = second.ID().toString();

    QStringList ordered;
    for (const auto& field : repo().recipientFields())
        ordered.append(field->ID().toString());
    // Fields come back by index: 1 before 2, although the field with index 2 was stored earlier.
    EXPECT_EQ(ordered, (QStringList{firstID, secondID}));
    QStringList enumerated;
    repo().enumerateRectipientFieldUsingBlock([&](const QVariantMap& row) { enumerated.append(row["ID"].toString()); });
    EXPECT_EQ(enumerated, ordered);

    // A column of that name exists already: no second row.
    EXPECT_FALSE(repo().insertRecipientField(first));
    // A null filter counts the whole table.
    EXPECT_EQ(repo().countRecipientField(QString()), 2);

    // Deleting the rows leaves the columns, which later loads still write.
    ASSERT_TRUE(repo().deleteRecipientField(first));
    ASSERT_TRUE(repo().deleteAllRecipientFields());
    EXPECT_EQ(repo().countRecipientField(QString()), 0);
    // Columns stand in the order in which they were added, second before first, unlike the index
    // order of recipientFields().
    EXPECT_EQ(file()->columns("Recipient"), kBaseColumns + QStringList({secondID, firstID}));
    ASSERT_TRUE(repo().insertOrReplaceRecipients(
        {std::make_shared<CampaignRecipientEntity>(QVariantMap{{"State", 0}, {firstID, "v"}})}, nullptr));
    EXPECT_EQ(file()->value(QStringLiteral("SELECT \"%1\" FROM Recipient").arg(firstID)), QStringLiteral("v"));

    // A reset leaves the base columns and Recipient's indexes, and no rows.
    ASSERT_TRUE(repo().insertRecipientField(second = CampaignRecipientFieldEntity()));
    // The field inserted just above is a new entity without an ID, so it gets a column name not
    // yet in use; the old ID would be refused because its column still exists. Each of the two
    // tables has to be reset by its own call.
    ASSERT_TRUE(repo().resetRecipientsTable());
    ASSERT_TRUE(repo().resetExcludeRecipientsTable());
    const auto reader = file();
    for (const char* table : {"Recipient", "ExcludeRecipient"}) {
        EXPECT_EQ(reader->columns(QString::fromLatin1(table)), kBaseColumns) << table;
        EXPECT_EQ(reader->value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringLiteral("0"));
    }
    // For indexes that SQLite makes itself to enforce keys, the sql column is NULL, so the
    // condition keeps those created by a statement.
    EXPECT_EQ(reader->rows("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Recipient' "
                           "AND sql IS NOT NULL ORDER BY name"),
              (QStringList{"Recipient_Address", "Recipient_Send_ID"}));
    // The resets do not touch RecipientField: the row of the last field is still there although
    // its column is gone from both tables.
    EXPECT_EQ(repo().countRecipientField(QString()), 1);
}

TEST_F(CampaignRecipients, AFailedResetLeavesTheTableAsItWas)
{
    const QStringList fields = addFields(1);
    ASSERT_TRUE(repo().insertOrReplaceRecipients({std::make_shared<CampaignRecipientEntity>()}, nullptr));
    // A reset of a table that is not there fails at the drop and creates nothing.
    execute(QStringLiteral("DROP TABLE ExcludeRecipient"));
    const LogCapture log;
    EXPECT_FALSE(repo().resetExcludeRecipientsTable());
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("ERROR DELETE TABLE ExcludeRecipient : ")));
    EXPECT_EQ(file()->tables().count("ExcludeRecipient"), 0);

    // A database that cannot be written keeps the table with its rows.
    execute(QStringLiteral("PRAGMA query_only = ON"));
    // The query_only setting holds for the connection the repository writes through, so it has to
    // be switched off again after this call.
    EXPECT_FALSE(repo().resetRecipientsTable());
    execute(QStringLiteral("PRAGMA query_only = OFF"));
    // Here the logged failure concerns the transaction, not the dropping of the table as in the
    // first case.
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Transaction on ")));
    EXPECT_EQ(file()->columns("Recipient"), kBaseColumns + fields);
    EXPECT_EQ(repo().recipientCount(), 1);
}

TEST_F(CampaignRecipients, BulkDeletesTakeObjectsOrMapsAndFailAsAWhole)
{
    QList<std::shared_ptr<CampaignRecipientEntity>> recipients;
    for (int i = 0; i < 4; ++i)
        recipients.append(std::make_shared<CampaignRecipientEntity>());
    ASSERT_TRUE(repo().insertOrReplaceRecipients(recipients, nullptr));

    Error error;
    EXPECT_TRUE(repo().deleteRecipientBulk(QList{recipients[0]}, &error));
    // The entry without an ID is passed over without failing the call, so this removes one row.
    // With the one deleted before it, 2 of the 4 remain.
    EXPECT_TRUE(repo().deleteRecipientBulk(
        QList<QVariantMap>{{{"ID", recipients[1]->objectForKeyedSubscript("ID")}}, {{"LocalPart", "no ID: skipped"}}},
        &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(repo().recipientCount(), 2);

    // The trigger refuses the delete of the last recipient alone; the one listed before it in the
    // next call could be deleted by itself.
    failWhen(QStringLiteral("DELETE"), QStringLiteral("Recipient"),
             QStringLiteral("OLD.ID = '%1'").arg(recipients[3]->objectForKeyedSubscript("ID").toString()));
    const LogCapture log;
    EXPECT_FALSE(repo().deleteRecipientBulk(QList{recipients[2], recipients[3]}, &error));
    EXPECT_EQ(error.code, 19);
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("ReqCampaign ERROR DELETE RECIPIENT")));
    // Still 2, so the delete of recipients[2] was not kept when recipients[3] failed.
    EXPECT_EQ(repo().recipientCount(), 2);

    // The excluded table has its own statement and line.
    auto excluded = std::make_shared<CampaignExcludeRecipientEntity>();
    ASSERT_TRUE(repo().insertOrReplaceExcludeRecipients({excluded}, nullptr));
    EXPECT_TRUE(repo().deleteExcludeRecipientBulk(QList{excluded}));
    EXPECT_EQ(file()->value("SELECT COUNT(*) FROM ExcludeRecipient"), QStringLiteral("0"));
}

// Operations that used to answer true whatever happened now report their failure.
TEST_F(CampaignRecipients, SingleStatementOperationsAnswerFalseOnFailure)
{
    ASSERT_TRUE(repo().insertOrReplaceRecipients(
        {std::make_shared<CampaignRecipientEntity>(QVariantMap{{"State", 0}, {"Send_ID", "s"}})}, nullptr));
    Error error;
    EXPECT_TRUE(repo().clearRecipientsWithError(&error));
    // Clearing empties Send_ID but keeps the row; removing the row is left to
    // deleteRecipientsWithError().
    EXPECT_EQ(repo().countRecipient("Send_ID IS NULL"), 1);
    EXPECT_TRUE(repo().deleteRecipientsWithError(&error));
    EXPECT_EQ(repo().recipientCount(), 0);
    // No field was ever stored here: deleting from an empty table counts as success.
    EXPECT_TRUE(repo().deleteAllRecipientFieldsWithError(&error));
    EXPECT_FALSE(error);

    execute(QStringLiteral("DROP TABLE Recipient"));
    execute(QStringLiteral("DROP TABLE RecipientField"));
    // The name travels with each operation so that a failed expectation says which one it was.
    const std::pair<const char*, std::function<bool(Error*)>> operations[] = {
        {"clearRecipients", [&](Error* e) { return repo().clearRecipientsWithError(e); }},
        {"deleteRecipients", [&](Error* e) { return repo().deleteRecipientsWithError(e); }},
        {"deleteAllRecipientFields", [&](Error* e) { return repo().deleteAllRecipientFieldsWithError(e); }},
        {"deleteRecipientBulk",
         [&](Error* e) {
             // The ID is needed: a map without one would be skipped, and there would be no
             // statement to fail.
             return repo().deleteRecipientBulk(QList<QVariantMap>{{{"ID", "x"}}}, e);
         }},
        {"insertOrReplaceRecipients",
         [&](Error* e) {
             return repo().insertOrReplaceRecipients({std::make_shared<CampaignRecipientEntity>()}, nullptr, e);
         }},
    };
    for (const auto& [name, operation] : operations) {
        // A new Error for each operation keeps the failure of one from passing for that of the
        // next.
        Error failure;
        EXPECT_FALSE(operation(&failure)) << name;
        EXPECT_TRUE(failure) << name;
    }
    EXPECT_FALSE(repo().deleteAllRecipientFields());
    // recipientCount() answers 0 when its table is missing, so a 0 can stand for a failure as well
    // as for an empty table.
    EXPECT_EQ(repo().recipientCount(), 0);
}

TEST_F(CampaignRecipients, EnumerationsHandOutStoredRowsWhole)
{
    const QStringList fields = addFields(1);
    const auto send = storedSend();
    ASSERT_TRUE(repo().insertOrReplaceRecipients(
        {std::make_shared<CampaignRecipientEntity>(
             QVariantMap{{"State", 1}, {"LocalPart", "a"}, {"Send_ID", send->ID()}, {fields[0], "f"}}),
         std::make_shared<CampaignRecipientEntity>(QVariantMap{{"State", 0}, {"LocalPart", "b"}})},
        nullptr));

    QList<std::shared_ptr<CampaignRecipientEntity>> all;
    repo().enumerateRecipientsUsingBlock([&](const auto& recipient) { all.append(recipient); });
    ASSERT_EQ(all.size(), 2);
    for (const auto& recipient : all) {
        // Rows read from the database come back flagged as new, so a rule that accepts new
        // recipients would take them for writing again.
        EXPECT_TRUE(recipient->isNewRecipient());
        EXPECT_TRUE(recipient->isNewExcludedRecipient());
        // Every column, NULL ones included.
        QStringList columns = kBaseColumns + fields;
        // The keys of data() come sorted, so the expected names must be sorted too before the
        // lists are compared.
        columns.sort();
        EXPECT_EQ(recipient->data().keys(), columns);
    }

    QList<QVariantMap> ofSend;
    // This enumeration hands out plain maps instead of entities. Recipient "b" has no Send_ID and
    // is left out.
    repo().enumerateRecipientsWhereSendID(send->ID().toString(), [&](const QVariantMap& row) { ofSend.append(row); });
    ASSERT_EQ(ofSend.size(), 1);
    EXPECT_EQ(ofSend[0]["LocalPart"], QVariant("a"));
    EXPECT_EQ(ofSend[0][fields[0]], QVariant("f"));
    EXPECT_TRUE(ofSend[0]["Picture"].isNull());

    QStringList columns;
    repo().enumerateRecipientTableInfoUsingBlock(
        [&](const QVariantMap& row) { columns.append(row["name"].toString()); });
    // The table info follows the order of the columns in the table, so this list is compared
    // unsorted.
    EXPECT_EQ(columns, kBaseColumns + fields);
}

} // namespace

TEST_F(CampaignRecipients, RowsWrittenAfterTheLastRowIDAreReadBackAloneAndInOrder)
{
    const QStringList fields = addFields(1);
    // An empty table answers 0, which lies below the row IDs that SQLite assigns by itself,
    // starting at 1.
    EXPECT_EQ(repo().lastRecipientRowID(), 0);
    ASSERT_TRUE(repo().insertOrReplaceRecipients(
        {std::make_shared<CampaignRecipientEntity>(QVariantMap{{"State", 0}, {"LocalPart", "held1"}}),
         std::make_shared<CampaignRecipientEntity>(QVariantMap{{"State", 0}, {"LocalPart", "held2"}})},
        nullptr));
    const qint64 last = repo().lastRecipientRowID();
    EXPECT_GT(last, 0);

    // Written as an import writes them, with identifiers of the load's own.
    const QStringList written{"new3", "new1", "new2"};
    qsizetype next = 0;
    // The buffer lives outside the callback, so the bytes given to setUtf8() still exist after the
    // callback has returned; a local array would be gone by then.
    QByteArray localPart;
    ASSERT_TRUE(repo().writeRecipientRows(
        CampaignRepository::RecipientTable::Recipient, QStringList{"LocalPart", "State", fields[0]},
        [&](BulkRow& row) {
            // Returning false ends the load and adds no row for that call.
            if (next >= written.size())
                return false;
            localPart = written.at(next++).toUtf8();
            // The numbers are positions in the column list passed above: 0 is LocalPart, 1 is
            // State and 2 is the field. ID is not in that list; the load supplies it.
            row.setUtf8(0, localPart);
            row.setInteger(1, 0);
            row.setText(2, u"f");
            return true;
        },
        written.size(), nullptr));

    QStringList readBack;
    // Reading starts behind the given row ID, so "held1" and "held2", stored before it was taken,
    // are left out.
    EXPECT_TRUE(repo().enumerateRecipientsAfterRowID(last, [&](const auto& recipient) {
        readBack << recipient->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString();
        EXPECT_EQ(recipient->objectForKeyedSubscript(fields[0]), QVariant(QStringLiteral("f")));
        EXPECT_EQ(recipient->objectForKeyedSubscript(QStringLiteral("ID")).toString().size(), 22);
        // Every column, NULL ones included.
        EXPECT_EQ(recipient->data().size(), kBaseColumns.size() + fields.size());
    }));
    EXPECT_EQ(readBack, written);
    // New rows must get higher row IDs than the old ones, or reading on from a remembered ID would
    // miss them.
    EXPECT_GT(repo().lastRecipientRowID(), last);

    QStringList all;
    repo().enumerateRecipientsUsingBlock([&](const auto& recipient) {
        all << recipient->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString();
    });
    EXPECT_EQ(all, QStringList({"held1", "held2"}) + written);
}

TEST_F(CampaignRecipients, AColumnNameTheStorageCannotQuoteIsRefusedBeforeAnyStatement)
{
    // Double quotes let SQLite accept this column name, but the ] inside it would end a name
    // written in square brackets.
    repo().databaseQueue()->inDatabase([](QVDatabase& db) {
        ASSERT_TRUE(
            db.executeUpdate(QStringLiteral("ALTER TABLE Recipient ADD COLUMN \"x], ID) VALUES (1, 2); --\" TEXT")));
    });
    auto recipient = std::make_shared<CampaignRecipientEntity>();
    recipient->setObject(QStringLiteral("someone"), QStringLiteral("LocalPart"));
    Error error;
    const LogCapture log;
    // The recipient itself is ordinary and sets no value for the odd column. The refusal comes
    // from the table's columns, so it would meet other recipients too.
    EXPECT_FALSE(repo().insertOrReplaceRecipients({recipient}, nullptr, &error));
    EXPECT_TRUE(error.description().contains(QStringLiteral("x], ID)"))) << error.description().toStdString();
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("ReqCampaign RECIPIENT COLUMN NAME REFUSED")));
    EXPECT_EQ(repo().recipientCount(), 0);
}

TEST_F(CampaignRecipients, ACompactLargeLoadKeepsTheStoredSchemaAndTheWriteAheadLog)
{
    const QStringList fields = addFields(3);
    // Puts the whole schema into one string, ordered by name, for a single comparison before and
    // after. ifnull() is needed because automatic indexes have no SQL text: joining NULL with ||
    // would make their entry NULL, and group_concat leaves NULL out.
    const QString schemaQuery = QStringLiteral(
        "SELECT group_concat(type || ' ' || name || ' ' || ifnull(sql, ''), ';') FROM (SELECT * FROM sqlite_master "
        "ORDER BY name)");
    const QString before = file()->value(schemaQuery);
    ASSERT_TRUE(before.contains(QStringLiteral("Recipient_Address")));

    // The number is also passed to writeRecipientRows(), so the load knows its size before it asks
    // for the first row.
    constexpr qint64 count = 30'000;
    const QStringList columns = QStringList{"LocalPart", "Domain", "State", "Index"} + fields;
    qint64 next = 0;
    QByteArray localPart;
    QByteArray versionsDuringLoad;
    Error error;
    ASSERT_TRUE(repo().writeRecipientRows(
        CampaignRepository::RecipientTable::Recipient, columns,
        [&](BulkRow& row) {
            if (next >= count)
                return false;
            // At the first row the load is already running, so the header shows the journal mode
            // in force during the load. Before or after it, the same bytes would tell nothing
            // about that.
            if (next == 0) {
                // The file format versions in the database header: 2 under the write-ahead log, 1 without.
                QFile database(repo().databasePath());
                if (database.open(QIODevice::ReadOnly))
                    versionsDuringLoad = database.read(20).mid(18, 2);
            }
            localPart = "user" + QByteArray::number(next);
            row.setUtf8(0, localPart);
            row.setText(1, u"domain.example");
            row.setInteger(2, 0);
            row.setInteger(3, next);
            row.setText(4, QStringLiteral("f%1").arg(next));
            row.setNull(5); // the third field is left alone: NULL as well
            ++next;
            return true;
        },
        count, &error))
        << error.description().toStdString();

    EXPECT_EQ(versionsDuringLoad, QByteArray("\x01\x01", 2)); // the rollback journal
    // An index that was missing afterwards, or created again with different SQL, would change this
    // string.
    EXPECT_EQ(file()->value(schemaQuery), before);
    EXPECT_EQ(file()->value(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Recipient WHERE length(ID) = 22")),
              QString::number(count));
    EXPECT_EQ(file()->value(QStringLiteral("SELECT LocalPart, Domain, \"%1\", \"%2\", \"%3\" FROM Recipient WHERE "
                                           "lower(LocalPart || '@' || Domain) = 'user12345@domain.example'")
                                .arg(fields[0], fields[1], fields[2])),
              QStringLiteral("user12345|domain.example|f12345|NULL|NULL"));
    // Asked without a value, journal_mode reports the mode and does not change it, so it was the
    // load that returned to the write-ahead log.
    repo().databaseQueue()->inDatabase([](QVDatabase& db) {
        QVResultSet mode = db.executeQuery(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.stringForColumnIndex(0), QStringLiteral("wal"));
    });
}
