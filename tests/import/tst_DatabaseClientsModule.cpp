// The database clients come from a module loaded on the first connection: a module that
// cannot be loaded tells the person and keeps the road open for a later try; once the
// clients are there, connections go through them.
#include "LogCapture.h"
#include "core/Strings.h"
#include "import/DatabaseClientsModule.h"
#include "import/DatabaseConnection.h"
#include "import/clients/ClientConnections.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DatabaseClientsModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Strings::setLanguage(QStringLiteral("en"));
        ASSERT_TRUE(m_folder.isValid());
    }
    void TearDown() override
    {
        // Other tests of this program link the clients in.
        DatabaseClientsModule::setPath({});
        DatabaseClientsModule::setOpener(&clientconnections::open);
    }

    // MySQL parameters to a loopback port where nothing listens.
    static ImportDBParameters closedPort()
    {
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        ImportDBParameters parameters;
        parameters.driver = ImportDBParameters::MySQL;
        parameters.serverName = QStringLiteral("127.0.0.1:%1").arg(port);
        parameters.authentification = QStringLiteral("db");
        parameters.user = QStringLiteral("ann");
        parameters.password = QStringLiteral("Secret-Word-9");
        return parameters;
    }

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    QTemporaryDir m_folder;
};

TEST_F(DatabaseClientsModuleTest, ClientsThatCannotBeLoadedTellThePerson)
{
    struct Case
    {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"no module set", QString()},
        {"no file", m_folder.filePath(QStringLiteral("missing.so"))},
        {"a damaged file", file(QStringLiteral("damaged.so"), QByteArrayLiteral("not a library"))},
    };
    const QString told = Strings::text(QStringLiteral("UcImportDB_ClientsMissing"));
    ASSERT_NE(told, QStringLiteral("UcImportDB_ClientsMissing"));
    for (const Case& c : cases) {
        DatabaseClientsModule::setOpener(nullptr);
        DatabaseClientsModule::setPath(c.path);
        LogCapture log;
        ImportDBParameters parameters = closedPort();
        Error error;
        EXPECT_EQ(DatabaseConnection::open(parameters, &error), nullptr) << c.name;
        EXPECT_EQ(error.domain, QStringLiteral("DatabaseClients")) << c.name;
        EXPECT_EQ(error.code, DatabaseClientsModule::ClientsMissing) << c.name;
        EXPECT_EQ(error.description(), told) << c.name;
        EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("The database clients cannot be loaded"))) << c.name;
    }
}

TEST_F(DatabaseClientsModuleTest, ALaterTryFindsTheClients)
{
    DatabaseClientsModule::setOpener(nullptr);
    DatabaseClientsModule::setPath(m_folder.filePath(QStringLiteral("missing.so")));
    ImportDBParameters parameters = closedPort();
    Error missing;
    ASSERT_EQ(DatabaseConnection::open(parameters, &missing), nullptr);
    ASSERT_EQ(missing.code, DatabaseClientsModule::ClientsMissing);

    // The clients are there now: the server's own refusal comes back, never the password.
    DatabaseClientsModule::setOpener(&clientconnections::open);
    Error refused;
    EXPECT_EQ(DatabaseConnection::open(parameters, &refused), nullptr);
    EXPECT_EQ(refused.domain, QStringLiteral("MySQL"));
    EXPECT_FALSE(refused.description().isEmpty());
    EXPECT_FALSE(refused.description().contains(QStringLiteral("Secret-Word-9")));
}

} // namespace
