/*
 * Runs bulk loads against a real SQLite file and checks which path the writer took as well as the
 * rows it left. The fixture opens a fresh database in write-ahead mode; its producer feeds rows to
 * the writer and, at the first one, asks the same connection for the journal mode and the index
 * list. Tests compare those mid-load snapshots, and the schema text from before and after. They
 * expect the large path when the declared row count reaches the threshold and the table does not
 * already hold as many rows. The last tests cover value binding and refused names.
 */
#include "StorageTestSupport.h"
#include "storage/BulkRowWriter.h"
#include "storage/QVDatabase.h"

#include <array>

using namespace storagetest;

namespace {

// Loads of exactly this size sit on the threshold, so the tests also break if the writer starts to
// ask for one row more. The address check further down needs it to be above 96.
constexpr qint64 kLarge = BulkRowWriter::LargeLoadRows;

class BulkRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.open());
        // The mix matters: R_Domain is a plain index, R_Address indexes an expression, R_Code must
        // keep enforcing uniqueness, and Other_X belongs to a table that a load into R must not
        // touch. "Index" is an SQL keyword, so a statement naming that column without quotes would
        // not parse.
        ASSERT_TRUE(m_db.executeStatements(QStringLiteral(
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE R (\"ID\" TEXT NOT NULL PRIMARY KEY, \"Index\" INTEGER, State INTEGER NOT NULL, "
            "LocalPart TEXT, Domain TEXT, Score REAL, Picture BLOB, Code INTEGER);"
            "CREATE INDEX IF NOT EXISTS R_Domain ON R (Domain);"
            "CREATE INDEX R_Address ON R (lower(LocalPart || '@' || Domain));"
            "CREATE UNIQUE INDEX R_Code ON R (Code);"
            "CREATE TABLE Other (X TEXT);"
            "CREATE INDEX Other_X ON Other (X);")));
    }

    // Every schema entry but the pages where they live, sorted by name.
    QStringList schema()
    {
        QStringList entries;
        // Automatic indexes, such as the one behind the TEXT primary key, have a NULL sql, and
        // joining NULL with || gives NULL, hence the ifnull. Sorting keeps two lists comparable
        // when indexes were dropped and created again.
        QVResultSet rows = m_db.executeQuery(
            QStringLiteral("SELECT type || '|' || name || '|' || tbl_name || '|' || ifnull(sql, '') FROM sqlite_master "
                           "ORDER BY name"));
        while (rows.next())
            entries.append(rows.stringForColumnIndex(0));
        return entries;
    }

    // Gives the first column of the first row. The marker keeps a query without rows apart from
    // one that returns an empty value.
    QString scalar(const QString& sql)
    {
        QVResultSet rows = m_db.executeQuery(sql);
        return rows.next() ? rows.stringForColumnIndex(0) : QStringLiteral("<none>");
    }

    // `count` recipients; `seen` records, at the first row, the journal mode and the
    // secondary indexes the table then has.
    BulkRowProducer recipients(qint64 count, qint64 failAt = -1)
    {
        // The counter lives in the closure, so each call to recipients() hands out a producer that
        // starts at row 0.
        return [this, count, failAt, i = qint64(0)](BulkRow& row) mutable {
            if (i >= count)
                return false;
            // These queries run in the middle of the load on the connection that does it, so they
            // see index changes not yet committed. The test on sql leaves out the automatic
            // primary key index.
            if (i == 0) {
                m_journalDuringLoad = scalar(QStringLiteral("PRAGMA journal_mode"));
                m_indexesDuringLoad = scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE "
                                                            "type='index' AND tbl_name='R' AND sql IS NOT NULL"));
            }
            // Held in a member so that the bytes outlive this call; they stay unchanged until the
            // next row is asked for.
            m_text = "user" + QByteArray::number(i);
            row.setUtf8(0, m_text);
            row.setInteger(1, i);
            // At failAt the column is not set and arrives as NULL. State has no default, so even
            // an insert that replaces on conflict fails here.
            if (i != failAt) // State is NOT NULL
                row.setInteger(2, 0);
            row.setUtf8(3, m_text);
            row.setText(4, QStringLiteral("domain%1.example").arg(i % 97));
            row.setInteger(5, i); // the unique Code
            ++i;
            return true;
        };
    }

    // The order gives the column numbers used by the producer: ID is 0, Code is 5. Score and
    // Picture are not listed, so the producer gives them no value.
    const QStringList m_columns{QStringLiteral("ID"),        QStringLiteral("Index"),  QStringLiteral("State"),
                                QStringLiteral("LocalPart"), QStringLiteral("Domain"), QStringLiteral("Code")};
    // Declared before m_db because the database path is built from it, and therefore destroyed
    // after m_db.
    QTemporaryDir m_dir;
    QVDatabase m_db{m_dir.filePath(QStringLiteral("bulk.db"))};
    QByteArray m_text;
    QString m_journalDuringLoad;
    QString m_indexesDuringLoad;
};

} // namespace

TEST_F(BulkRows, ALargeLoadRebuildsTheIndexesFromTheirStoredSqlAndReturnsToTheWriteAheadLog)
{
    const QStringList before = schema();
    qint64 written = 0;
    Error error;
    ASSERT_TRUE(
        BulkRowWriter(m_db).load({QStringLiteral("R"), m_columns, kLarge}, recipients(kLarge), &error, &written))
        << error.description().toStdString();

    EXPECT_EQ(written, kLarge);
    // Only the unique index stayed during the load, under the rollback journal.
    EXPECT_EQ(m_indexesDuringLoad, QStringLiteral("R_Code"));
    EXPECT_EQ(m_journalDuringLoad, QStringLiteral("delete"));
    // The entries include the sql text, so the dropped indexes must come back with their own
    // definitions, the expression included.
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R")), QString::number(kLarge));
    // INDEXED BY makes the statement fail unless R_Address can serve it, so the answer comes from
    // the rebuilt index. Row 96 has user96 and domain 96 % 97 = 96, and no other row has that
    // LocalPart, so the count is 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R INDEXED BY R_Address WHERE lower(LocalPart || '@' || "
                                    "Domain) = 'user96@domain96.example'")),
              QStringLiteral("1"));
    EXPECT_FALSE(m_db.isInTransaction());
}

TEST_F(BulkRows, ASmallLoadOrALoadIntoALargerTableKeepsTheIndexesAndTheJournal)
{
    // Fewer rows than a large load.
    ASSERT_TRUE(BulkRowWriter(m_db).load({QStringLiteral("R"), m_columns, 10}, recipients(10)));
    EXPECT_EQ(m_indexesDuringLoad, QStringLiteral("R_Domain,R_Address,R_Code"));
    EXPECT_EQ(m_journalDuringLoad, QStringLiteral("wal"));

    // As many rows as the table already has (the same keys: replaced).
    ASSERT_TRUE(m_db.executeUpdate(QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n "
                                                  "WHERE v < %1) INSERT INTO R (ID, State) SELECT 'old' || v, 0 FROM n")
                                       .arg(kLarge)));
    ASSERT_TRUE(BulkRowWriter(m_db).load({QStringLiteral("R"), m_columns, kLarge}, recipients(kLarge)));
    EXPECT_EQ(m_indexesDuringLoad, QStringLiteral("R_Domain,R_Address,R_Code"));
    EXPECT_EQ(m_journalDuringLoad, QStringLiteral("wal"));
    // The table held 10 loaded rows and kLarge old ones. The load replaces the 10 and adds kLarge
    // - 10 more: 10 + kLarge + kLarge - 10 = 2 * kLarge. The old rows have no Code, and a unique
    // index accepts many NULLs.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R")), QString::number(2 * kLarge));
}

TEST_F(BulkRows, AFailedRowRollsBackTheRowsAndKeepsTheTableAndItsIndexes)
{
    // Three committed rows let the test tell a rollback from an emptied table. The failing load
    // uses the keys user0 to user2 again, so their replacement has to be undone too.
    ASSERT_TRUE(BulkRowWriter(m_db).load({QStringLiteral("R"), m_columns}, recipients(3)));
    const QStringList before = schema();

    Error error;
    // Starts at -1 so that the 0 expected below must come from load().
    qint64 written = -1;
    EXPECT_FALSE(BulkRowWriter(m_db).load({QStringLiteral("R"), m_columns, kLarge}, recipients(kLarge, kLarge - 5),
                                          &error, &written));
    EXPECT_EQ(m_indexesDuringLoad, QStringLiteral("R_Code")); // it was the large path
    EXPECT_TRUE(error.description().contains(QStringLiteral("NOT NULL"))) << error.description().toStdString();
    EXPECT_EQ(written, 0);
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R")), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_FALSE(m_db.isInTransaction());
}

TEST_F(BulkRows, ADatabaseOutsideTheWriteAheadLogKeepsItsJournalMode)
{
    ASSERT_EQ(scalar(QStringLiteral("PRAGMA journal_mode=TRUNCATE")), QStringLiteral("truncate"));
    const QStringList before = schema();
    ASSERT_TRUE(BulkRowWriter(m_db).load({QStringLiteral("R"), m_columns, kLarge}, recipients(kLarge)));
    EXPECT_EQ(m_journalDuringLoad, QStringLiteral("truncate"));
    EXPECT_EQ(m_indexesDuringLoad, QStringLiteral("R_Code"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("truncate"));
    EXPECT_EQ(schema(), before);
}

TEST_F(BulkRows, WithAnotherConnectionOpenTheLoadStaysInTheWriteAheadLog)
{
    QVDatabase other(m_db.databasePath());
    ASSERT_TRUE(other.open());
    {
        // SQLite joins the write-ahead log when a connection first accesses the file, so the
        // second one has to read something. The block ends the result set, leaving that connection
        // open but idle during the load.
        QVResultSet read = other.executeQuery(QStringLiteral("SELECT COUNT(*) FROM R"));
        ASSERT_TRUE(read.next());
    }
    const QStringList before = schema();
    QElapsedTimer clock;
    clock.start();
    Error error;
    ASSERT_TRUE(BulkRowWriter(m_db).load({QStringLiteral("R"), m_columns, kLarge}, recipients(kLarge), &error))
        << error.description().toStdString();
    // Leaving write-ahead mode needs the file to itself, which the second connection prevents. The
    // load must carry on in wal instead of failing.
    EXPECT_EQ(m_journalDuringLoad, QStringLiteral("wal"));
    EXPECT_EQ(m_indexesDuringLoad, QStringLiteral("R_Code")); // the indexes are still rebuilt
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    QVResultSet count = other.executeQuery(QStringLiteral("SELECT COUNT(*) FROM R"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.longLongIntForColumnIndex(0), kLarge);
}

TEST_F(BulkRows, EveryKindOfValueRoundTripsAndAColumnLeftAloneIsNull)
{
    // V has no declared type, so SQLite stores each value as it was bound. A typed column could
    // convert values and hide a wrong binding.
    ASSERT_TRUE(m_db.executeUpdate(QStringLiteral("CREATE TABLE V (K INTEGER, V)")));
    const QByteArray utf8("caf\xc3\xa9");
    // The length is given because the first byte is zero and would otherwise end the string.
    const QByteArray bytes("\x00\x01\xff", 3);
    struct Case
    {
        std::function<void(BulkRow&)> set;
        QString type, quoted;
    };
    // Null and empty differ by setter: a null QStringView gives NULL and an empty string gives '',
    // but a null QString inside a QVariant gives ''.
    const std::vector<Case> cases{
        {[](BulkRow& r) { r.setNull(1); }, QStringLiteral("null"), QStringLiteral("NULL")},
        {[](BulkRow&) {}, QStringLiteral("null"), QStringLiteral("NULL")},
        {[](BulkRow& r) { r.setInteger(1, std::numeric_limits<qint64>::min()); }, QStringLiteral("integer"),
         QStringLiteral("-9223372036854775808")},
        {[](BulkRow& r) { r.setInteger(1, std::numeric_limits<qint64>::max()); }, QStringLiteral("integer"),
         QStringLiteral("9223372036854775807")},
        {[](BulkRow& r) { r.setDouble(1, -2.5); }, QStringLiteral("real"), QStringLiteral("-2.5")},
        {[](BulkRow& r) { r.setText(1, QStringLiteral("héllo 'q' \U0001F600")); }, QStringLiteral("text"),
         QStringLiteral("'héllo ''q'' \U0001F600'")},
        {[](BulkRow& r) { r.setText(1, QStringLiteral("")); }, QStringLiteral("text"), QStringLiteral("''")},
        {[](BulkRow& r) { r.setText(1, QStringView()); }, QStringLiteral("null"), QStringLiteral("NULL")},
        {[&](BulkRow& r) { r.setUtf8(1, utf8); }, QStringLiteral("text"), QStringLiteral("'café'")},
        {[&](BulkRow& r) { r.setBlob(1, bytes); }, QStringLiteral("blob"), QStringLiteral("X'0001FF'")},
        {[](BulkRow& r) { r.setBlob(1, QByteArrayView("", 0)); }, QStringLiteral("blob"), QStringLiteral("X''")},
        {[](BulkRow& r) { r.setValue(1, QVariant(true)); }, QStringLiteral("integer"), QStringLiteral("1")},
        {[](BulkRow& r) { r.setValue(1, QVariant(QStringLiteral("v"))); }, QStringLiteral("text"),
         QStringLiteral("'v'")},
        {[](BulkRow& r) { r.setValue(1, QVariant(QString())); }, QStringLiteral("text"), QStringLiteral("''")},
        {[](BulkRow& r) { r.setValue(1, QVariant(utc(2024, 5, 1, 10, 0, 0, 250))); }, QStringLiteral("text"),
         QStringLiteral("'2024-05-01 10:00:00.250Z'")},
        {[](BulkRow& r) { r.setValue(1, QVariant()); }, QStringLiteral("null"), QStringLiteral("NULL")},
        // Out of range: ignored, the row is written with V NULL.
        {[](BulkRow& r) {
             r.setInteger(7, 1);
             r.setText(-1, u"x");
         },
         QStringLiteral("null"), QStringLiteral("NULL")},
    };
    // Each case follows a row that set V, so a column left alone must not keep its value.
    std::size_t next = 0;
    bool filler = true;
    ASSERT_TRUE(
        BulkRowWriter(m_db).load({QStringLiteral("V"), {QStringLiteral("K"), QStringLiteral("V")}}, [&](BulkRow& row) {
            if (next >= cases.size())
                return false;
            // Calls alternate: the first writes filler with K -1, the second writes case 0 with K
            // 0, the third is filler again. next advances with a case and not with filler, so N
            // cases give 2N rows.
            if (filler) {
                row.setInteger(0, -1);
                row.setText(1, u"filler");
            } else {
                row.setInteger(0, qint64(next));
                cases[next++].set(row);
            }
            filler = !filler;
            return true;
        }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QVResultSet rows = m_db.executeQueryWithArguments(
            QStringLiteral("SELECT typeof(V), quote(V) FROM V WHERE K = ?"), {qint64(i)});
        ASSERT_TRUE(rows.next()) << i;
        EXPECT_EQ(rows.stringForColumnIndex(0), cases[i].type) << i;
        EXPECT_EQ(rows.stringForColumnIndex(1), cases[i].quoted) << i;
    }
}

TEST_F(BulkRows, NamesTheStorageCannotQuoteAreRefusedBeforeAnyStatement)
{
    // In turn: a quote inside a column name, a second statement inside the table name, and an
    // empty column list.
    for (const BulkLoad& load :
         {BulkLoad{QStringLiteral("R"), {QStringLiteral("ID"), QStringLiteral("x\"); --")}},
          BulkLoad{QStringLiteral("R; DROP TABLE R"), {QStringLiteral("ID")}}, BulkLoad{QStringLiteral("R"), {}}}) {
        bool asked = false;
        Error error;
        // The comma expression notes the call and then returns false, so the flag shows whether
        // the producer was asked for a row at all.
        EXPECT_FALSE(BulkRowWriter(m_db).load(
            load, [&](BulkRow&) { return asked = true, false; }, &error));
        EXPECT_FALSE(asked);
        EXPECT_TRUE(error);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R")), QStringLiteral("0"));
}
