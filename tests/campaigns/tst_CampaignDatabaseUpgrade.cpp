// A campaign database written before the Send rows kept the split version of a test is
// opened by this build: the file gains the column, every row it held reads as it did,
// and the rows of new test sends keep their version.
#include "CampaignTestSupport.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "storage/DBMigration.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace campaigntest;

namespace {

class CampaignDatabaseUpgrade : public CampaignFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_oldBundle.isValid());
        ASSERT_TRUE(m_folder.isValid());
        // The bundle as it was: its scripts up to the one that made the Recipient indexes.
        const QDir bundle(QStringLiteral(":/DB_Campaign"));
        for (const QString& name : bundle.entryList(QDir::Files)) {
            const QRegularExpressionMatch match = DBFileMigration::fileNamePattern().match(name);
            ASSERT_TRUE(match.hasMatch()) << name.toStdString();
            if (match.captured(1).toULongLong() <= 2) {
                ASSERT_TRUE(QFile::copy(bundle.filePath(name), m_oldBundle.filePath(name)));
            }
        }
        ASSERT_EQ(QDir(m_oldBundle.path()).entryList(QDir::Files).size(), 2);
    }

    std::unique_ptr<CampaignRepository> open(const QString& bundle = {})
    {
        auto repository = CampaignRepository::withPath(m_folder.path(), kAccount, bundle);
        EXPECT_TRUE(repository->databaseQueue()) << repository->openError().description().toStdString();
        return repository;
    }
    static std::shared_ptr<CampaignSendEntity> sendOf(CampaignRepository& repository, const QString& id)
    {
        CampaignSendEntity key;
        key.setID(id);
        return repository.getSendByPK(key);
    }
    QString databasePath() const { return m_folder.filePath(QStringLiteral("Campaign.db")); }

    QTemporaryDir m_oldBundle;
    QTemporaryDir m_folder;
};

TEST_F(CampaignDatabaseUpgrade, OldSendRowsReadAsBeforeAndNewTestsKeepTheirVersion)
{
    {
        const auto old = open(m_oldBundle.path());
        ASSERT_TRUE(old->executeInOneTransaction(
            {{QStringLiteral("INSERT INTO Send (ID, Type, RoutingID, Kind, TotalEmailCount, SentDate, State, "
                             "SendSetting_ID) VALUES ('t1', 0, NULL, 0, 1, '2026-03-02 09:15:00.000Z', -106, 's1'), "
                             "('c1', 0, 'r9', 1, 1200, '2026-03-03 10:00:00.000Z', -104, 's2')"),
              {}}}));
    }
    QStringList before;
    {
        const SqliteReader file(databasePath());
        ASSERT_FALSE(file.columns(QStringLiteral("Send")).contains(QStringLiteral("SplitVersion")));
        before = file.rows(QStringLiteral("SELECT * FROM Send ORDER BY ID"));
    }
    ASSERT_EQ(before.size(), 2);

    {
        const auto upgraded = open();
        // The old rows: every column as it was, and no version.
        const SqliteReader file(databasePath());
        const QStringList columns = file.columns(QStringLiteral("Send"));
        EXPECT_EQ(columns.last(), QStringLiteral("SplitVersion"));
        EXPECT_EQ(file.rows(QStringLiteral("SELECT * FROM Send ORDER BY ID")),
                  (QStringList{before.at(0) + QStringLiteral("|NULL"), before.at(1) + QStringLiteral("|NULL")}));
        const auto oldTest = sendOf(*upgraded, QStringLiteral("t1"));
        ASSERT_TRUE(oldTest);
        EXPECT_EQ(oldTest->Kind(), 0);
        EXPECT_EQ(oldTest->TotalEmailCount(), 1);
        EXPECT_TRUE(oldTest->SplitVersion().isEmpty());

        // New test sends, stored by the routing's own statement, keep their version.
        const auto testOf = [](const QString& version) {
            auto send = std::make_shared<CampaignSendEntity>();
            send->setID(QStringLiteral("test-") + version);
            send->setKind(0);
            send->setSplitVersion(version);
            return send;
        };
        ASSERT_TRUE(upgraded->prepareForRoutingTestWithSends({testOf(QStringLiteral("A")), testOf(QStringLiteral("B"))},
                                                             {}, {}, {}));
        EXPECT_EQ(file.rows(QStringLiteral("SELECT ID, SplitVersion FROM Send WHERE ID LIKE 'test-%' ORDER BY ID")),
                  (QStringList{"test-A|A", "test-B|B"}));
        const auto testB = sendOf(*upgraded, QStringLiteral("test-B"));
        ASSERT_TRUE(testB);
        EXPECT_EQ(testB->SplitVersion(), QStringLiteral("B"));
    }

    // Opened again, the file is not changed a second time.
    const auto again = open();
    EXPECT_EQ(again->countSend(QString()), 4);
    EXPECT_EQ(SqliteReader(databasePath()).value(QStringLiteral("SELECT COUNT(*) FROM VersionInfo WHERE Version = 3")),
              QStringLiteral("1"));
}

} // namespace
