/*
 * Checks how DatabaseImport treats a table's columns, rows and failures, with an in-memory table
 * in place of a server, and beside that the quoting of SQL names and the errors of
 * SqlServerConnection. A test builds the table from column names and rows, sets the import's
 * options, runs it, then reads back the fields created, the contacts and the notices. Fields made
 * as preparation are cleared from the record of created fields before the import runs, so that
 * what is found there afterwards is the import's own work.
 */
#include "FakeDatabaseTable.h"
#include "ImportTestSupport.h"
#include "import/DatabaseImport.h"
#include "import/clients/SqlIdentifier.h"
#include "import/clients/SqlServerConnection.h"

#include <QTcpServer>

using namespace importtest;

namespace {

class SqlServerImportTest : public ImportFixture
{
protected:
    // A list with `count` fields of its own, as a user made them.
    void addFields(int count)
    {
        // The second argument is the field's index, which starts at 2 here: four fields take 2 to
        // 5.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_target->createField(importsupport::newFieldDescription(QStringLiteral("Old%1").arg(i), i + 2),
                                              nullptr));
        // Clears the record of what was created, so later checks count the import's fields alone.
        m_target->created.clear();
    }
    // Builds the rows from their number, counted from 0.
    static QList<QStringList> rowsOf(int count, const std::function<QStringList(int)>& row)
    {
        QList<QStringList> rows;
        for (int i = 0; i < count; ++i)
            rows.append(row(i));
        return rows;
    }
};

TEST(SqlIdentifierTest, NamesStayOneIdentifier)
{
    EXPECT_EQ(sqlidentifier::mysqlQuoted(QStringLiteral("a`b")), QStringLiteral("`a``b`"));
    // The doubled back-quote stays part of the name, so the WHERE and the dashes after it are read
    // as name too, up to the final single back-quote.
    EXPECT_EQ(sqlidentifier::mysqlQuoted(QStringLiteral("x` WHERE 1=0; --")), QStringLiteral("`x`` WHERE 1=0; --`"));
    // In brackets it is the closing one that ends the name, so that one is doubled: a]b becomes
    // [a]]b].
    EXPECT_EQ(sqlidentifier::sqlServerQuoted(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
    EXPECT_EQ(sqlidentifier::sqlServerQuoted(QStringLiteral("t]; DROP TABLE x --")),
              QStringLiteral("[t]]; DROP TABLE x --]"));
    EXPECT_TRUE(sqlidentifier::isListed(QStringLiteral("People"), {QStringLiteral("People")}));
    // The match is exact, case included.
    EXPECT_FALSE(sqlidentifier::isListed(QStringLiteral("people"), {QStringLiteral("People")}));
    // An empty name is refused even when the list holds an empty entry.
    EXPECT_FALSE(sqlidentifier::isListed(QString(), {QString()}));
}

TEST_F(SqlServerImportTest, EmailColumnIsFoundByNameThenByContent)
{
    // The expected value is the column's index from 0, or -1 when no column holds addresses.
    struct Case
    {
        const char* what;
        QStringList columns;
        QList<QStringList> rows;
        int expected;
    };
    const QList<Case> cases{
        {"a name in capitals wins over content",
         {QStringLiteral("contact"), QStringLiteral("E-MAIL")},
         {{QStringLiteral("a@b.com"), QStringLiteral("nothing")}},
         1},
        {"email/domaine is a name",
         {QStringLiteral("x"), QStringLiteral("Email/Domaine")},
         {{QStringLiteral("a@b.com"), QString()}},
         1},
        {"a partial name is no name",
         {QStringLiteral("emails"), QStringLiteral("y")},
         {{QStringLiteral("n"), QStringLiteral("a@b.com")}},
         1},
        {"the first row with an address decides",
         {QStringLiteral("a"), QStringLiteral("b")},
         {{QStringLiteral("x"), QString()},
          {QStringLiteral("y"), QStringLiteral("z")},
          {QStringLiteral("w"), QStringLiteral("c@d.fr")}},
         1},
        {"no address at all", {QStringLiteral("a")}, {{QStringLiteral("x")}, {QString()}}, -1},
    };
    for (const Case& c : cases) {
        FakeDatabaseTable table(c.columns, c.rows);
        DatabaseImport import(table);
        // The case's text is printed on failure, since one loop runs them all.
        EXPECT_EQ(import.findEmailColumn(), c.expected) << c.what;
    }
}

TEST_F(SqlServerImportTest, NewFieldsFollowTheListsFieldsAndProgressEveryHundredRows)
{
    addFields(4);
    // Row 3 has a null First, to see that the gap does not shift the columns after it.
    FakeDatabaseTable table(
        {QStringLiteral("email"), QStringLiteral("First"), QStringLiteral("City")}, rowsOf(120, [](int i) {
            return QStringList{QStringLiteral("User%1@Example.COM").arg(i),
                               i == 3 ? QString() : QStringLiteral("F%1").arg(i), QStringLiteral("Paris")};
        }));
    DatabaseImport import(table);
    import.setTaskNotifications(notices());
    import.setExistingFieldCount(4);
    Error error;
    ASSERT_TRUE(import.importRows(*m_target, nullptr, &error)) << error.description().toStdString();

    ASSERT_EQ(m_target->created.size(), 2);
    EXPECT_EQ(m_target->createdCaptions(), (QStringList{QStringLiteral("First"), QStringLiteral("City")}));
    // Indexes start at 2, so after four existing fields the first free one is 4 + 2 = 6, and the
    // next new field takes 7.
    EXPECT_EQ(m_target->created.at(0).value(QStringLiteral("Index")).toInt(), 6);
    EXPECT_EQ(m_target->created.at(1).value(QStringLiteral("Index")).toInt(), 7);
    const QStringList rows = contacts(createdIDs());
    ASSERT_EQ(rows.size(), 120);
    EXPECT_EQ(rows.at(0), QStringLiteral("user0|example.com|F0|Paris"));
    EXPECT_EQ(rows.at(3), QStringLiteral("user3|example.com||Paris"));
    ASSERT_EQ(m_notices.size(), 1);
    // 120 rows give one step at 100, about 0.83, and then the end at 1.
    EXPECT_EQ(m_notices.at(0)->progresses.mid(0, 2), (QList<float>{100.0f / 120.0f, 1.0f}));
    // The notice is closed once, not again for the last part step.
    EXPECT_EQ(m_notices.at(0)->ended, 1);
    EXPECT_TRUE(m_notices.at(0)->succeeded);
}

TEST_F(SqlServerImportTest, MappedColumnsGoWhereChosenAndMakeNoField)
{
    FakeDatabaseTable table({QStringLiteral("Name"), QStringLiteral("Mail"), QStringLiteral("Skip")},
                            {{QStringLiteral("Ann"), QStringLiteral("ann@x.org"), QStringLiteral("-")},
                             {QString(), QStringLiteral("bob@y.org"), QStringLiteral("-")}});
    ASSERT_TRUE(m_target->createField(importsupport::newFieldDescription(QStringLiteral("First"), 2), nullptr));
    // The ID must be read before the record is cleared on the next line; the mapping and the final
    // check both need it.
    const QString first = m_target->created.first().value(QStringLiteral("ID")).toString();
    m_target->created.clear();
    DatabaseImport import(table);
    // One choice per column, in the table's column order: Name goes to the existing field, Mail
    // gives the address, Skip is dropped.
    const ColumnSelection selection{ColumnChoice::field(first), ColumnChoice::email(), ColumnChoice::skip()};
    ASSERT_TRUE(import.importRows(*m_target, selection));
    EXPECT_TRUE(m_target->created.isEmpty());
    // Bob's missing name leaves an empty last place, hence the closing bar.
    EXPECT_EQ(contacts({first}), (QStringList{QStringLiteral("ann|x.org|Ann"), QStringLiteral("bob|y.org|")}));
}

TEST_F(SqlServerImportTest, AReadingThatFailsPartWayWritesNothing)
{
    FakeDatabaseTable table({QStringLiteral("email")},
                            rowsOf(250, [](int i) { return QStringList{QStringLiteral("u%1@x.org").arg(i)}; }));
    // Failing at 180 of 250 lies past the first hundred rows, so the import is well under way when
    // the reading breaks.
    table.failAfter = 180;
    DatabaseImport import(table);
    import.setTaskNotifications(notices());
    Error error;
    EXPECT_FALSE(import.importRows(*m_target, nullptr, &error));
    EXPECT_TRUE(error);
    // The rows read before the failure must not remain as a part import.
    EXPECT_TRUE(contacts({}).isEmpty());
    ASSERT_EQ(m_notices.size(), 1);
    // The user is told of the failure through the same single notice that showed the progress.
    EXPECT_FALSE(m_notices.at(0)->succeeded);
}

TEST_F(SqlServerImportTest, BlacklistTakesTheColumnWithMostAddressesInTheFirstFiftyRows)
{
    // Column 0 holds 10 addresses, column 1 30, both within the first 50 rows; after
    // them column 0 holds addresses only.
    FakeDatabaseTable table({QStringLiteral("email"), QStringLiteral("other")}, rowsOf(60, [](int i) {
                                // Rows 0 to 9 and 50 to 59 get an address here, the rest a null
                                // cell.
                                const QString left = i < 10 || i >= 50 ? QStringLiteral("L%1@A.com").arg(i) : QString();
                                const QString right = i < 30 ? QStringLiteral("R%1@B.com").arg(i) : QString();
                                return QStringList{left, right};
                            }));
    DatabaseImport import(table);
    import.setTaskNotifications(notices());
    // The name counts for nothing here: column 0 is called email, yet column 1 is taken for its 30
    // addresses against 10.
    const std::optional<QStringList> emails = import.importEmails();
    ASSERT_TRUE(emails);
    // R0 to R29; the null cells of the chosen column are left out.
    ASSERT_EQ(emails->size(), 30);
    // The notice speaks of blacklist entries, not of contacts.
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices.first()->names.last(), QStringLiteral("Blacklist entries imported"));
    // Case is kept as typed, whereas contacts are stored in lowercase.
    EXPECT_EQ(emails->first(), QStringLiteral("R0@B.com"));

    FakeDatabaseTable none({QStringLiteral("x")}, {{QStringLiteral("not an address")}});
    // A table without addresses gives an empty list, not a missing one: an optional without a
    // value would not compare equal to QStringList().
    EXPECT_EQ(DatabaseImport(none).importEmails(), QStringList());
}

TEST_F(SqlServerImportTest, AnEmptyTableMakesNoFieldAndNoContact)
{
    FakeDatabaseTable table({QStringLiteral("email"), QStringLiteral("name")}, {});
    DatabaseImport import(table);
    // Having no rows counts as success.
    ASSERT_TRUE(import.importRows(*m_target));
    EXPECT_TRUE(contacts({}).isEmpty());
}

TEST(SqlServerConnectionTest, ErrorsCarryTheirCodeAndText)
{
    for (const int code : {100, 101, 102, 200, 201, 202, 203, 204, 205, 206}) {
        const Error error = SqlServerConnection::error(code, QStringLiteral("detail"));
        EXPECT_EQ(error.code, code);
        // Checked before the description, because contains() with an empty text is true for any
        // string and the next check would prove nothing.
        EXPECT_FALSE(SqlServerConnection::codeText(code).isEmpty()) << code;
        EXPECT_TRUE(error.description().contains(SqlServerConnection::codeText(code)));
        EXPECT_TRUE(error.description().contains(QStringLiteral("(%1)").arg(code)));
    }
    // A code outside the table has an empty text.
    EXPECT_TRUE(SqlServerConnection::codeText(7).isEmpty());
}

TEST(SqlServerConnectionTest, AClosedPortGivesTheConnectionFailure)
{
    // A port that was free a moment ago: nothing listens there.
    QTcpServer probe;
    // Without a port given, listen() lets the system pick a free one.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Must be read before close(), after which serverPort() returns 0.
    const quint16 port = probe.serverPort();
    probe.close();
    SqlServerConnection connection;
    Error error;
    EXPECT_FALSE(connection.connect(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("db"),
                                    QStringLiteral("sa"), QStringLiteral("Secret-Word-9"), &error));
    EXPECT_EQ(error.code, SqlServerConnection::ConnectFailed);
    // The password must not appear in the message, whatever the reason of the failure.
    EXPECT_FALSE(error.description().contains(QStringLiteral("Secret-Word-9")));
    EXPECT_FALSE(connection.isOpen());
    // A separate Error, since the first still holds ConnectFailed. Asking a connection that is not
    // open for its tables is reported as a failed statement, not as a second failure to connect.
    Error closed;
    EXPECT_FALSE(connection.tables(&closed));
    EXPECT_EQ(closed.code, SqlServerConnection::StatementFailed);
}

} // namespace
