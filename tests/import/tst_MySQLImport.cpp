/*
 * Runs the MySQL import end to end against a MariaDB server: the fixture starts it and loads the
 * tables, a test opens a connection, takes a DatabaseTable from it by name, and reads the rows
 * itself or hands them to an import that writes contacts. The tests read the result back through
 * the list, the notices and the Error, so a failure is judged by what it leaves behind as well as
 * by its return value. Expected counts and row positions follow from fixtureStatements(), and a
 * change there must be carried into the tests. The last test needs no server and checks just the
 * choice of host.
 */
#include "ImportTestSupport.h"
#include "LogCapture.h"
#include "MariaDbServer.h"
#include "import/DatabaseImport.h"
#include "import/ImportDBParameters.h"
#include "import/ListContactsImport.h"
#include "import/ListDatabaseReader.h"
#include "import/clients/ClientConnections.h"
#include "import/clients/MySqlConnection.h"

using namespace importtest;

namespace {

// The fixture tables: mixed-case names, NULLs, a default value, a back-quote in a
// name, 250 rows with characters outside the basic plane.
QStringList fixtureStatements()
{
    // Town is left out of the later INSERT, so the People rows show whether a column default
    // reaches the import. In SQL a back-quote inside a quoted name is doubled: `a``b` creates the
    // table a`b.
    QStringList statements{
        QStringLiteral("CREATE TABLE People (ID INT PRIMARY KEY, Email VARCHAR(200), FirstName VARCHAR(100), "
                       "Town VARCHAR(100) DEFAULT 'Lyon') CHARACTER SET utf8mb4"),
        QStringLiteral("CREATE TABLE `a``b` (Mail VARCHAR(200), Note TEXT) CHARACTER SET utf8mb4"),
        QStringLiteral("INSERT INTO `a``b` VALUES ('one@quoted.org', 'first'), ('two@quoted.org', NULL)"),
        QStringLiteral("CREATE TABLE empty_one (x INT)"),
    };
    QString insert = QStringLiteral("INSERT INTO People (ID, Email, FirstName) VALUES ");
    // 250 is no multiple of 100, so an import that reports every hundred rows ends on a part step.
    for (int i = 1; i <= 250; ++i) {
        if (i > 1)
            insert += QLatin1Char(',');
        // Rows 50, 100, 150, 200 and 250 get an unquoted NULL, the others a quoted text.
        const QString first =
            i % 50 == 0 ? QStringLiteral("NULL") : QStringLiteral("'N\U0001F600%1'").arg(i); // a 4-byte character
        insert += QStringLiteral("(%1, 'Person%1@Example.org', %2)").arg(i).arg(first);
    }
    // Appended last, since the table People must exist before rows go into it.
    statements.append(insert);
    return statements;
}

class MySQLImportTest : public ImportFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first. A failed ASSERT in SetUp makes gtest skip the test body,
        // so no test runs against a server that did not start or has no tables.
        ImportFixture::SetUp();
        ASSERT_TRUE(m_server.start()) << m_server.error().toStdString();
        ASSERT_TRUE(m_server.execute(fixtureStatements())) << m_server.error().toStdString();
    }
    // The braces fill Endpoint by position, so their order must follow its members. The password
    // is a parameter so that a test can send a wrong one.
    MySqlConnection::Endpoint endpoint(const QString& password = MariaDbServer::Password) const
    {
        return {
            QStringLiteral("127.0.0.1"), MariaDbServer::Database, MariaDbServer::User, password, m_server.port(), {}};
    }
    // A failed ASSERT leaves just this helper: the calling test goes on with a connection that is
    // not open. Options such as the read timeout are set by the test before it calls this.
    void connect(MySqlConnection& connection)
    {
        Error error;
        ASSERT_TRUE(connection.connect(endpoint(), &error)) << error.description().toStdString();
    }

    // Outlives the connections, which are locals of the test bodies.
    MariaDbServer m_server;
};

TEST_F(MySQLImportTest, TablesColumnsAndCellsWithNulls)
{
    MySqlConnection connection;
    connect(connection);
    const std::optional<QStringList> tables = connection.tables(nullptr);
    ASSERT_TRUE(tables);
    // The comparison covers order as well as names. The back-quote comes back single, as the plain
    // name and not its quoted form.
    EXPECT_EQ(*tables, (QStringList{QStringLiteral("People"), QStringLiteral("a`b"), QStringLiteral("empty_one")}));

    Error error;
    const std::unique_ptr<DatabaseTable> people = connection.table(QStringLiteral("People"), &error);
    ASSERT_TRUE(people) << error.description().toStdString();
    EXPECT_EQ(people->columns(), (QStringList{QStringLiteral("ID"), QStringLiteral("Email"),
                                              QStringLiteral("FirstName"), QStringLiteral("Town")}));
    EXPECT_EQ(people->rowCount(nullptr), 250);
    QList<QStringList> rows;
    // The cells are views that do not own their bytes, so the consumer copies them into QStrings
    // before it returns. Returning true lets the reading go on to the next row.
    ASSERT_TRUE(people->readRows(
        [&](const QList<QByteArrayView>& cells) {
            QStringList row;
            for (const QByteArrayView cell : cells)
                row.append(QString::fromUtf8(cell));
            rows.append(row);
            return true;
        },
        nullptr));
    ASSERT_EQ(rows.size(), 250);
    // \U takes exactly eight hex digits, so the literal reads as N, the character U+1F600 and the
    // digit 1.
    EXPECT_EQ(rows.at(0), (QStringList{QStringLiteral("1"), QStringLiteral("Person1@Example.org"),
                                       QStringLiteral("N\U0001F6001"), QStringLiteral("Lyon")}));
    // Index 49 is ID 50, and 50 % 50 == 0 made its FirstName NULL. QString's == treats null and
    // empty alike, so this holds for either.
    EXPECT_EQ(rows.at(49).at(2), QString()); // NULL keeps its place
    EXPECT_EQ(rows.at(49).at(3), QStringLiteral("Lyon"));

    // Names the server did not list are refused, whatever they hold.
    for (const QString& name : {QStringLiteral("people"), QStringLiteral("People` WHERE 1=0 -- "), QString()}) {
        // A new Error for each name, so that one refusal cannot stand in for the next. The first
        // name differs from a listed one by case alone, the second carries a back-quote that would
        // end a quoted name, the third is empty.
        Error refused;
        EXPECT_FALSE(connection.table(name, &refused)) << name.toStdString();
        EXPECT_TRUE(refused);
    }
}

TEST_F(MySQLImportTest, ATableImportsExactlyIntoAList)
{
    MySqlConnection connection;
    connect(connection);
    const std::unique_ptr<DatabaseTable> people = connection.table(QStringLiteral("People"), nullptr);
    ASSERT_TRUE(people);
    DatabaseImport import(*people);
    import.setTaskNotifications(notices());
    Error error;
    ASSERT_TRUE(import.importRows(*m_target, nullptr, &error)) << error.description().toStdString();
    // Three of the four columns become fields: Email supplies the address and gets none.
    EXPECT_EQ(m_target->createdCaptions(),
              (QStringList{QStringLiteral("ID"), QStringLiteral("FirstName"), QStringLiteral("Town")}));
    const QStringList rows = contacts(createdIDs());
    ASSERT_EQ(rows.size(), 250);
    EXPECT_EQ(rows.at(0), QStringLiteral("person1|example.org|1|N\U0001F6001|Lyon"));
    // The NULL first name keeps its empty place between the bars, so Lyon does not slide into the
    // wrong field.
    EXPECT_EQ(rows.at(49), QStringLiteral("person50|example.org|50||Lyon"));
    ASSERT_EQ(m_notices.size(), 1);
    // Progress comes after rows 100 and 200 and at the end: 0.4, 0.8, 1.
    EXPECT_EQ(m_notices.at(0)->progresses.mid(0, 3), (QList<float>{100.0f / 250.0f, 200.0f / 250.0f, 1.0f}));
    EXPECT_TRUE(m_notices.at(0)->succeeded);

    // The table named with a back-quote imports as any other.
    const std::unique_ptr<DatabaseTable> quoted = connection.table(QStringLiteral("a`b"), &error);
    ASSERT_TRUE(quoted) << error.description().toStdString();
    // Without this, createdCaptions() would still hold the three fields of the first import.
    m_target->created.clear();
    ASSERT_TRUE(DatabaseImport(*quoted).importRows(*m_target, nullptr, &error)) << error.description().toStdString();
    EXPECT_EQ(m_target->createdCaptions(), QStringList{QStringLiteral("Note")});
    // The second import adds to the same list: 250 + 2 = 252. The row whose Note is NULL counts
    // too.
    EXPECT_EQ(contacts({}).size(), 252);
}

// Cells typed into web forms keep their tab or line break: whatever the road makes of
// such an address, every row of the table is accounted for in the list's result, as a
// file's lines are, and the rows left out are told with their reason.
TEST_F(MySQLImportTest, EveryRowOfATableIsAccountedForInTheListsResult)
{
    // The doubled backslashes leave \r\n and \t in the SQL text, and the server turns them into
    // real control characters inside the addresses.
    ASSERT_TRUE(m_server.execute(
        {QStringLiteral("CREATE TABLE forms (email VARCHAR(200), town VARCHAR(100)) CHARACTER SET utf8mb4"),
         QStringLiteral("INSERT INTO forms VALUES ('a@x.org', 'Lyon'), ('b@x.org', 'Nice'), "
                        "('c@x.org\\r\\n', 'Metz'), ('d\\t@x.org', 'Pau')")}))
        << m_server.error().toStdString();
    ImportDBParameters parameters;
    // The port travels inside the server name, after a colon.
    parameters.serverName = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    parameters.authentification = MariaDbServer::Database;
    parameters.user = MariaDbServer::User;
    parameters.password = MariaDbServer::Password;
    Error error;
    std::shared_ptr<DatabaseConnection> connection = clientconnections::open(parameters, &error);
    ASSERT_TRUE(connection) << error.description().toStdString();
    const std::shared_ptr<listimport::Reader> reader =
        listimport::readerOf(connection, QStringLiteral("forms"), notices(), {});
    const listimport::Outcome outcome = listimport::importIntoEmpty(*reader, *m_repository);
    ASSERT_TRUE(outcome.ok) << outcome.error.description().toStdString();
    const addressrows::Counts& counts = outcome.counts;
    EXPECT_EQ(counts.lines, 4);
    EXPECT_TRUE(counts.accountsForEveryLine());
    // The count told to the user is held against the contacts really in the list.
    EXPECT_EQ(counts.written, qint64(contacts({}).size()));
    // The row ending in a line break may be written or refused, giving 3 + 1 or 2 + 2. Either way
    // the sum is 4, so no row may vanish without being counted.
    EXPECT_EQ(counts.written + counts.refused, 4);
    // The tab inside the address can be no contact: it is refused, and the result says so.
    EXPECT_GE(counts.refused, 1);
    EXPECT_TRUE(counts.leftSomethingOut());
}

// A table that takes longer than the answer's time to come: the person reads that the
// server did not answer in time, not that the connection was lost.
TEST_F(MySQLImportTest, AServerThatDoesNotAnswerInTimeIsSaidSo)
{
    // Creating the view does not run its SELECT. The ten seconds pass when a row is read, well
    // beyond the two the connection will wait.
    ASSERT_TRUE(m_server.execute({QStringLiteral("CREATE VIEW slow AS SELECT SLEEP(10) AS s, 'a@x.org' AS email")}))
        << m_server.error().toStdString();
    MySqlConnection connection;
    connection.setReadTimeoutSeconds(2);
    connect(connection);
    Error error;
    const std::unique_ptr<DatabaseTable> slow = connection.table(QStringLiteral("slow"), &error);
    // Finding the view and its columns has to succeed, so that the timeout falls in readRows().
    ASSERT_TRUE(slow) << error.description().toStdString();
    EXPECT_FALSE(slow->readRows([](const QList<QByteArrayView>&) { return true; }, &error));
    // The 2 is the limit set above: the message names the seconds waited, and the two must change
    // together.
    EXPECT_EQ(error.description(), Strings::text(QStringLiteral("UcImportDB_ServerDidNotAnswerInTime")).arg(2));
    EXPECT_FALSE(error.description().contains(QStringLiteral("Lost connection")));
}

// seq_1_to_300000 is a virtual table of MariaDB's Sequence engine that yields the numbers 1 to
// 300000, so the big table fills without a huge INSERT text.
TEST_F(MySQLImportTest, ADroppedConnectionFailsTheImportAndWritesNothing)
{
    // Enough rows that they cannot all wait in the socket's buffers.
    ASSERT_TRUE(m_server.execute({QStringLiteral("CREATE TABLE big (n INT, email VARCHAR(100))"),
                                  QStringLiteral("INSERT INTO big SELECT seq, CONCAT('u', seq, '@x.org') "
                                                 "FROM seq_1_to_300000")}))
        << m_server.error().toStdString();
    MySqlConnection connection;
    connect(connection);
    qint64 threadID = 0;
    // KILL CONNECTION needs the server's own number for this connection, so the question must go
    // over the connection that will later read the rows.
    ASSERT_TRUE(connection.query(
        QStringLiteral("SELECT CONNECTION_ID()"),
        [&](const QList<QByteArrayView>& cells) {
            threadID = cells.first().toByteArray().toLongLong();
            return true;
        },
        nullptr));
    const std::unique_ptr<DatabaseTable> people = connection.table(QStringLiteral("big"), nullptr);
    ASSERT_TRUE(people);
    // The server ends the connection while the rows come.
    class Dropping : public DatabaseTable
    {
    public:
        // Wraps the real table and passes everything through, cutting the connection in the middle
        // of readRows(). It keeps references, so the table and the server must outlive it.
        Dropping(DatabaseTable& inner, MariaDbServer& server, qint64 id)
            : m_inner(inner)
            , m_server(server)
            , m_id(id)
        {
        }
        QString name() const override { return m_inner.name(); }
        QStringList columns() const override { return m_inner.columns(); }
        qint64 rowCount(Error* error) override { return m_inner.rowCount(error); }
        bool readRows(const RowConsumer& onRow, Error* error) override
        {
            int rows = 0;
            return m_inner.readRows(
                [&](const QList<QByteArrayView>& cells) {
                    // The counter equals 2 once, so the kill is sent a single time, after one row
                    // has already reached the import. It goes through the server helper because
                    // the reading connection is busy with its result.
                    if (++rows == 2)
                        m_server.execute({QStringLiteral("KILL CONNECTION %1").arg(m_id)});
                    return onRow(cells);
                },
                error);
        }

    private:
        DatabaseTable& m_inner;
        MariaDbServer& m_server;
        qint64 m_id;
    } dropping(*people, m_server, threadID);
    DatabaseImport import(dropping);
    Error error;
    EXPECT_FALSE(import.importRows(*m_target, nullptr, &error));
    EXPECT_TRUE(error);
    // The rows handed over before the break must not stay in the list.
    EXPECT_TRUE(contacts({}).isEmpty());
}

TEST_F(MySQLImportTest, AWrongPasswordFailsWithoutShowingIt)
{
    // Set up before the attempt, so that what connecting logs is captured.
    LogCapture log;
    const QString typed = QStringLiteral("Wr0ng-Secret-42");
    MySqlConnection connection;
    Error error;
    EXPECT_FALSE(connection.connect(endpoint(typed), &error));
    EXPECT_FALSE(connection.isOpen());
    // The server's reason must still reach the user; the password alone is kept out.
    EXPECT_TRUE(error.description().contains(QStringLiteral("Access denied")));
    EXPECT_FALSE(error.description().contains(typed));
    EXPECT_FALSE(error.userInfo.values().contains(typed));
    // The levels are searched one by one, the verbose ones included, with the messages of each
    // joined into one text.
    for (const int flag : {QVLog::Error, QVLog::Warn, QVLog::Info, QVLog::Debug, QVLog::Verbose})
        EXPECT_FALSE(log.messages(flag).join(QLatin1Char('\n')).contains(typed));

    // A host that does not answer fails too, after reconnecting with the same object.
    MySqlConnection::Endpoint unknown = endpoint();
    // The ending .invalid is reserved and resolves to no host.
    unknown.host = QStringLiteral("no-such-host.invalid");
    // The Error still holds the first failure here, so just the return value and the closed state
    // are checked.
    EXPECT_FALSE(connection.connect(unknown, &error));
    EXPECT_FALSE(connection.isOpen());
}

TEST(MySQLHostTest, LocalhostGoesOverLoopback)
{
    // On Unix the MySQL client library takes the name localhost to mean the socket file and leaves
    // the port unused. The numeric address makes it use TCP; the name is matched in any case.
    EXPECT_EQ(mysqlHost(QStringLiteral("LocalHost")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(mysqlHost(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(mysqlHost(QStringLiteral("db.example.org")), QStringLiteral("db.example.org"));
}

} // namespace
