/*
 * Checks how campaign folders on disk become entries of an index, and how those entries load, save
 * and remove the campaigns behind them. The tests write their campaigns under a temporary home
 * first and open the indexer afterwards, so what it counts comes from the folders already there.
 * Results are read through the entries and, after a save or a removal, again from disk.
 */
#include "CampaignFixture.h"

#include "campaignmanager/CampaignManager.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace campaignfixture;

namespace {

const QString Account = QStringLiteral("acc-1");

class CampaignIndexing : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test goes on without
    // settings paths.
    void SetUp() override { ASSERT_TRUE(SettingsManager::paths().has_value()); }

    QString campaignsFolder() const { return FileSystem::pathForKind(DataKind::Campaigns, Account); }
    // Each call builds a new indexer over the same folder, so a second call shows what the disk
    // holds and not what an earlier index remembers.
    std::unique_ptr<CampaignIndexer> openIndex()
    {
        return std::make_unique<CampaignIndexer>(campaignsFolder(), CampaignManager::itemClass());
    }

    // Built with the fixture, hence before SetUp() asks for the paths; googletest makes a new
    // fixture for each test.
    TemporaryHome m_home;
};

} // namespace

TEST_F(CampaignIndexing, AnEntryHoldsTheCampaignsMetadataAndSends)
{
    const QDateTime sent(QDate(2024, 5, 2), QTime(8, 30), Qt::UTC);
    // The closing 2 comes back below as the split kind; the plain campaign leaves it out and its
    // entry has no split. Of the two sends, the first alone carries a routing identifier, a date,
    // credits and a recipients count.
    const auto split = writeCampaign(Account, QStringLiteral("Split test"),
                                     {{3, -106, QStringLiteral("r-1"), sent, 40, 39}, {3, -101, QString()}}, 2);
    const auto plain = writeCampaign(Account, QStringLiteral("Plain"), {{1, -101, QString()}});
    ASSERT_TRUE(split && plain);

    const std::unique_ptr<CampaignIndexer> index = openIndex();
    ASSERT_EQ(index->count(), 2u);
    auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(index->objectForKey(split->getID()));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->uid(), split->getID());
    EXPECT_EQ(entry->accountID(), Account);
    EXPECT_EQ(entry->displayName(), QStringLiteral("Split test"));
    EXPECT_EQ(entry->subject(), QStringLiteral("Split test subject"));
    EXPECT_EQ(entry->creator(), Account);
    EXPECT_EQ(entry->state(), 0);
    ASSERT_TRUE(entry->split());
    EXPECT_EQ(entry->split()->kind, 2);
    EXPECT_EQ(entry->split()->trigger, 2);
    // The outer parentheses are needed: the preprocessor would otherwise take the comma inside the
    // braces as a separator of macro arguments.
    EXPECT_EQ(entry->split()->delay, (SplitDelayIndexObject{6, 0}));
    ASSERT_TRUE(entry->sends());
    ASSERT_EQ(entry->sends()->size(), 2);
    const SendIndexObject routed = entry->sends()->at(0);
    EXPECT_EQ(routed.routingID, QStringLiteral("r-1"));
    EXPECT_EQ(routed.sentDate, sent);
    EXPECT_EQ(routed.credits, 40);
    EXPECT_EQ(routed.recipientsCount, 39);
    EXPECT_FALSE(entry->sends()->at(1).routingID); // empty text: no routing identifier
    // One such send is enough: the second was written without a date and with the same -101 as the
    // plain campaign's send, which gives false below.
    EXPECT_TRUE(entry->isOneOrMoreSentSend());

    auto other = std::dynamic_pointer_cast<CampaignIndexObject>(index->objectForKey(plain->getID()));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->split());
    EXPECT_FALSE(other->isOneOrMoreSentSend());
}

TEST_F(CampaignIndexing, AFolderWithoutMetadataIsNoCampaign)
{
    ASSERT_TRUE(writeCampaign(Account, QStringLiteral("Real"), {}));
    ASSERT_TRUE(QDir().mkpath(QDir(campaignsFolder()).filePath(QStringLiteral("stray"))));
    const std::unique_ptr<CampaignIndexer> index = openIndex();
    // The real campaign counts even with an empty list of sends.
    EXPECT_EQ(index->count(), 1u);
    EXPECT_FALSE(index->objectForKey(QStringLiteral("stray")));
    // Reading a folder creates nothing in it.
    EXPECT_TRUE(QDir(QDir(campaignsFolder()).filePath(QStringLiteral("stray"))).isEmpty());
}

TEST_F(CampaignIndexing, ALoadedCampaignSavesThroughTheIndexAndIsRemovedWithItsFolder)
{
    const auto metadata = writeCampaign(Account, QStringLiteral("Draft"), {{1, -101, QString()}});
    ASSERT_TRUE(metadata);
    const std::unique_ptr<CampaignIndexer> index = openIndex();
    const std::shared_ptr<IndexObject> entry = index->objectForKey(metadata->getID());
    // The name given here is the holder's, and the release below must give the same one.
    auto manager = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("CampaignsViewController")));
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->indexKey(), metadata->getID());

    manager->metadata()->setDisplayName(QStringLiteral("Final"));
    EXPECT_TRUE(index->saveAndReleaseItem(manager, QStringLiteral("CampaignsViewController"), {}, nullptr));
    // The entry lets go of the manager once its one holder is released, though the test's own
    // pointer still keeps the object alive.
    EXPECT_FALSE(entry->manager());
    // The entry was fetched before the save, so the save must refresh it in place.
    EXPECT_EQ(std::dynamic_pointer_cast<CampaignIndexObject>(entry)->displayName(), QStringLiteral("Final"));
    EXPECT_EQ(CampaignMetadata::withCampaignID(metadata->getID(), Account)->DisplayName(), QStringLiteral("Final"));

    index->removeItemForIndexKey(metadata->getID());
    EXPECT_FALSE(QFileInfo::exists(metadata->path()));
    EXPECT_EQ(openIndex()->count(), 0u);
}

TEST_F(CampaignIndexing, AnIdentifierThatIsNotOneFolderNameRemovesNothing)
{
    const auto metadata = writeCampaign(Account, QStringLiteral("Kept"), {{1, -101, QString()}});
    ASSERT_TRUE(metadata);
    const QString outside = FileSystem::pathForKind(DataKind::Lists, Account);
    ASSERT_TRUE(QDir().mkpath(outside));
    // Joined to the campaigns folder, "." and the empty text would name that folder itself and
    // ".." its parent, so a removal that trusted them would take far more than one campaign.
    for (const char* identifier : {".", "..", "a/b", "a\\b", "a\nb", "../Lists", ""}) {
        auto entry = std::make_shared<CampaignIndexObject>(CampaignManager::itemClass());
        entry->setUid(QString::fromLatin1(identifier));
        CampaignManager::removeItemForIndexObject(entry, Account);
        EXPECT_TRUE(QFileInfo::exists(metadata->path())) << identifier;
        EXPECT_TRUE(QFileInfo::exists(campaignsFolder())) << identifier;
        EXPECT_TRUE(QFileInfo::exists(outside)) << identifier;
    }
}
