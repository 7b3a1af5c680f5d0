/*
 * Sets up campaigns with recipients for routing tests and records what a routing reports.
 * RoutingLocalTest makes the campaign index in SetUp; createCampaign then draws campaigns from it,
 * and environment() gives a routing the same account and login with hooks that write into the
 * fixture. Outcome collects the final callbacks, while the free functions look at what is left in
 * the database and in the scratch folder.
 */
#pragma once

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "sending/Routing.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/QV_db.h"

#include "TemporaryHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace routingtest {

inline const QString Account = QStringLiteral("acc-1");

// The outcome of one routing, filled by its callbacks.
struct Outcome
{
    // Counters rather than flags, so a test can tell one callback from two.
    int successes = 0;
    int failures = 0;
    QStringList sendIDs;
    Error error;

    bool ended() const { return successes + failures > 0; }
    Routing::RoutedSends success()
    {
        // The callback keeps a pointer to this Outcome, so the object must stay in place and
        // outlive the routing. The same holds for failure().
        return [this](const QStringList& ids) {
            ++successes;
            sendIDs = ids;
        };
    }
    Routing::Failure failure()
    {
        return [this](const Error& e) {
            ++failures;
            error = e;
        };
    }
};

// `count` recipients r0… with the addresses UserN@Example.org, none assigned to a send.
inline bool addRecipients(CampaignRepository& repository, int count, int first = 0)
{
    // IDs run from first to first + count - 1: a count of 2 from 5 gives r5 and r6. A second call
    // needs another first to get new IDs. The local part is stored raw, with a leading space and a
    // capital.
    QList<CampaignRepository::Statement> statements;
    for (int i = first; i < first + count; ++i)
        statements.append(
            {QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain) VALUES (?, 0, ?, ?)"),
             {QStringLiteral("r%1").arg(i), QStringLiteral(" User%1").arg(i), QStringLiteral("Example.org")}});
    return repository.executeInOneTransaction(statements);
}

inline qint64 assignedTo(CampaignRepository& repository, const QString& sendID)
{
    return repository.countRecipient(QStringLiteral("Send_ID = '%1'").arg(sendID));
}

inline qint64 unassigned(CampaignRepository& repository)
{
    // SQL needs IS NULL here, as a comparison with = NULL matches no row.
    return repository.countRecipient(QStringLiteral("Send_ID IS NULL"));
}

// The scratch folders of the account's routings of a campaign (what is left of them).
inline QStringList scratchEntries(const QString& campaignID, const QString& account = Account)
{
    const QString folder = FileSystem::tempDirectory() + QStringLiteral("/Routing/") + account + u'/' + campaignID;
    QStringList entries;
    // A folder that does not exist lists as empty, so the result is the same whether the
    // campaign's folder was removed or just emptied.
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        entries.append(entry);
    return entries;
}

// A data root with the account's campaign index registered as the session's, and no
// service: routings here end before their upload.
class RoutingLocalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        CampaignSession session;
        session.currentLoginID = [] { return QStringLiteral("login-7"); };
        m_index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, Account), session);
    }

    // Returns null when the index gives no entry or the loaded object is no CampaignManager, so
    // callers check it first. A failed insert marks the test as failed but still returns the
    // campaign.
    std::shared_ptr<CampaignManager> createCampaign(int recipients)
    {
        const std::shared_ptr<IndexObject> entry = m_index->createItem();
        if (!entry)
            return nullptr;
        auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("RoutingTest")));
        if (campaign && recipients > 0) {
            EXPECT_TRUE(addRecipients(*campaign->repository(), recipients));
        }
        return campaign;
    }

    // The hooks capture the fixture, so the environment must not be used after the test ends.
    // Progress entries add up over calls and are not replaced.
    Routing::Environment environment()
    {
        Routing::Environment environment;
        environment.accountID = Account;
        environment.loginID = QStringLiteral("login-7");
        environment.registerProgress = [this](const QList<Routing::ProgressEntry>& entries) { m_progress += entries; };
        environment.indexCampaign = [this](const std::shared_ptr<CampaignManager>&) { ++m_indexed; };
        return environment;
    }

    // Comes first so that the temporary home exists before the index is made and is removed after
    // it is gone.
    TemporaryHome m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    QList<Routing::ProgressEntry> m_progress;
    int m_indexed = 0;
};

} // namespace routingtest
