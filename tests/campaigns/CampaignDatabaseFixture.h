#pragma once

#include "CampaignTestSupport.h"
#include "campaigns/CampaignRepository.h"
#include "core/UUIDShort.h"
#include "storage/QVDatabaseQueue.h"

#include <memory>

namespace campaigntest {

// A fresh campaign database, with helpers that write and read it past the repository.
class CampaignDatabase : public CampaignFixture
{
protected:
    void SetUp() override
    {
        m_repository = std::make_unique<CampaignRepository>(UUIDShort::UUIDShortString(), kAccount);
        ASSERT_TRUE(m_repository->databaseQueue()) << m_repository->openError().description().toStdString();
    }

    CampaignRepository& repo() { return *m_repository; }
    // A read-only connection of its own, which sees what has been committed.
    std::unique_ptr<SqliteReader> file() const { return std::make_unique<SqliteReader>(m_repository->databasePath()); }

    // Statements on the repository's own connection, where a TEMP trigger takes
    // effect: the way to make a write fail half-way.
    void execute(const QString& sql)
    {
        m_repository->databaseQueue()->inDatabase(
            [&](QVDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage().toStdString(); });
    }
    // Every statement that changes `table` in the way given ("INSERT", "UPDATE OF
    // Send_ID", "DELETE") fails once `condition` holds for its row.
    void failWhen(const QString& change, const QString& table, const QString& condition)
    {
        execute(QStringLiteral("CREATE TEMP TRIGGER injected_failure BEFORE %1 ON %2 WHEN %3 "
                               "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(change, table, condition));
    }

    // Recipient fields whose identifiers name their columns.
    QStringList addFields(int count)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i) {
            CampaignRecipientFieldEntity field;
            field.setIndex(i);
            field.setCaption(QStringLiteral("Field %1").arg(i));
            EXPECT_TRUE(m_repository->insertRecipientField(field));
            ids.append(field.ID().toString());
        }
        return ids;
    }

    std::shared_ptr<CampaignSendEntity> newSend(qint64 kind = 1)
    {
        auto send = std::make_shared<CampaignSendEntity>();
        send->setID(UUIDShort::UUIDShortString());
        send->setKind(kind);
        send->setState(-101);
        send->setSendSetting_ID(UUIDShort::UUIDShortString());
        return send;
    }
    std::shared_ptr<CampaignSendEntity> storedSend(qint64 kind = 1)
    {
        auto send = newSend(kind);
        EXPECT_TRUE(m_repository->insertSend(*send));
        return send;
    }

    qint64 count(const QString& sql) const { return file()->value(sql).toLongLong(); }

    std::unique_ptr<CampaignRepository> m_repository;
};

} // namespace campaigntest
