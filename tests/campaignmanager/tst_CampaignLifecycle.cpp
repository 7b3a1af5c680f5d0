/*
 * Takes campaigns through creation, loading, saving, failed saves, closing and removal, with a
 * real database and real folders. A save carries the edits held in memory to three places, the
 * rows of Campaign.db, the metadata on disk and the index entry, and the tests compare these after
 * a success and after a refusal. An open campaign is held by its index entry for as long as some
 * name, such as Screen, retains that entry. Closing and saving with a completion callback are
 * awaited through a future with a time limit before their results are checked.
 */
#include "CampaignSessionFixture.h"

#include "campaignmanager/CampaignManagerError.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DateManager.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"

#include "QtPrinters.h"
#include "RecordedTaskNotice.h"
#include "SmallFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <mutex>

namespace {

// Runs on the campaign's own database queue, so a trigger made here is in place on the connection
// the campaign works with. A refused statement fails the test but only ends the lambda, not the
// caller.
void execute(CampaignRepository& repository, const QString& sql)
{
    repository.databaseQueue()->inDatabase(
        [&](QVDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastError().description().toStdString(); });
}

// Gives -1 when the query returns no row, so that a missing table isn't taken for an empty one.
qint64 rows(CampaignRepository& repository, const QString& table)
{
    qint64 n = -1;
    repository.databaseQueue()->inDatabase([&](QVDatabase& db) {
        QVResultSet result = db.executeQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        if (result.next())
            n = result.longLongIntForColumnIndex(0);
    });
    return n;
}

class CampaignLifecycle : public CampaignSessionFixture
{};

} // namespace

TEST_F(CampaignLifecycle, ANewCampaignHasItsSendsRowsAndFolders)
{
    const std::shared_ptr<IndexObject> created = m_index->createItem();
    ASSERT_TRUE(created);
    const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(created);
    ASSERT_TRUE(entry->sends());
    ASSERT_EQ(entry->sends()->size(), 2);
    EXPECT_FALSE(entry->split());
    // A send without a routing ID is unset in the index entry, while the entity read from the
    // database gives an empty string for it.
    EXPECT_FALSE(entry->sends()->at(0).routingID);
    EXPECT_TRUE(entry->displayName()->startsWith(QStringLiteral("Campaign of ")));

    const auto campaign = open(created);
    ASSERT_TRUE(campaign && campaign->sendA() && campaign->sendB());
    CampaignRepository& db = *campaign->repository();
    EXPECT_EQ(rows(db, QStringLiteral("Send")), 2);
    EXPECT_EQ(rows(db, QStringLiteral("SendSetting")), 2);
    // Two sends with an HTML and a text content each make 4. The wizard rows number 2 because they
    // belong to the HTML contents only and share their IDs, as checked further down for send A.
    EXPECT_EQ(rows(db, QStringLiteral("Content")), 4);
    EXPECT_EQ(rows(db, QStringLiteral("WizardContent")), 2);

    const CampaignSendEntity& a = *campaign->sendA();
    const CampaignSendEntity& b = *campaign->sendB();
    EXPECT_EQ(campaign->metadata()->SendA(), a.ID().toString());
    EXPECT_EQ(campaign->metadata()->SendB(), b.ID().toString());
    EXPECT_EQ(a.Type(), 0);
    EXPECT_EQ(a.Kind(), 1);
    EXPECT_EQ(b.Type(), 1);
    EXPECT_EQ(b.Kind(), 3);
    for (const CampaignSendEntity* send : {&a, &b}) {
        EXPECT_EQ(send->State(), -101);
        EXPECT_EQ(send->RejectedReason(), -1);
        EXPECT_EQ(send->RoutingID(), QStringLiteral(""));
        // A send that hasn't gone out carries the minimum date, so code that reads SentDate has to
        // compare with that value.
        EXPECT_EQ(send->SentDate(), DateManager::minDateValue());
        EXPECT_EQ(send->Credits(), 0);
    }
    EXPECT_EQ(a.SendSetting_ID(), campaign->sendConfigurationA()->ID().toString());
    EXPECT_EQ(campaign->sendConfigurationA()->TextualContentKind(), 2);
    EXPECT_EQ(campaign->sendAhtmlContent()->Kind(), 1);
    EXPECT_EQ(campaign->sendAtextContent()->Kind(), 0);
    EXPECT_EQ(campaign->sendBhtmlContent()->Send_ID(), b.ID().toString());
    EXPECT_EQ(campaign->sendAWizardProperties()->ID(), campaign->sendAhtmlContent()->ID());
    EXPECT_FALSE(campaign->sendAHtmlContentValid());

    const QDir folder(campaign->campaignPath());
    EXPECT_EQ(folder.absolutePath(), QDir(CampaignManager::pathForCampaignID(entry->uid(), Account)).absolutePath());
    EXPECT_TRUE(folder.exists(QStringLiteral("Campaign.db")));
    EXPECT_TRUE(folder.exists(QStringLiteral(".metadata")));
    // The image folders of both sends exist from the start, but a text file doesn't: it must not
    // be there before any content is saved.
    for (const QString& send : {a.ID().toString(), b.ID().toString()}) {
        for (const char* sub : {"Wizard/OriginalImages", "Wizard/ModifiedImages", "StandardEditor/OriginalImages",
                                "StandardEditor/ModifiedImages"})
            EXPECT_TRUE(QFileInfo(folder.filePath(send + u'/' + QLatin1String(sub))).isDir()) << sub;
        EXPECT_FALSE(folder.exists(send + QStringLiteral("/Content.txt")));
    }
    EXPECT_TRUE(campaign->metadata()->Authenticated());
    EXPECT_FALSE(campaign->metadata()->UseCustomDomain());
    // No account defaults: openings and clicks, as the account's settings show them.
    EXPECT_EQ(campaign->metadata()->MonitorEvents(), 3);
}

TEST_F(CampaignLifecycle, SavedRecipientsAreFoundAfterAReloadWithTheirCount)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const QString id = campaign->indexKey();
    for (int i = 0; i < 1000; ++i)
        campaign->recipientObjects().append(newRecipient(i));

    // Collects each progress value in the order reported. The lambda refers to this list, which
    // therefore has to outlive the save.
    QList<float> reported;
    Error error;
    ASSERT_TRUE(m_index->saveItem(
        campaign, Screen, [&](float value) { reported.append(value); }, &error))
        << error.description().toStdString();
    // 1000 recipients must not give 1000 reports: 100 steps and the closing one make 101 at most.
    ASSERT_GE(reported.size(), 2);
    EXPECT_LE(reported.size(), 101);
    // The loop stops before the last report, because the last two are both 1.0 and the final one
    // would not be greater. With 101 reports, i runs from 1 to 99.
    for (qsizetype i = 1; i + 1 < reported.size(); ++i)
        EXPECT_GT(reported.at(i), reported.at(i - 1));
    EXPECT_EQ(reported.at(reported.size() - 2), 1.0f);
    EXPECT_EQ(reported.last(), 1.0f);
    // Both marks must be cleared by the save, or the next one would write the same recipients
    // again. ASSERT stops at the first failure instead of printing up to a thousand.
    for (const auto& recipient : campaign->recipientObjects())
        ASSERT_FALSE(recipient->isNewRecipient() || recipient->update());

    // Nothing left to write: a second save only reports the end.
    reported.clear();
    ASSERT_TRUE(m_index->saveAndReleaseItem(
        campaign, Screen, [&](float value) { reported.append(value); }, nullptr));
    EXPECT_EQ(reported.size(), 101); // every recipient still counts as processed
    // Lets go of the test's own pointer before the index is reopened, so that what follows is read
    // from disk and not from the old object.
    campaign.reset();

    reopenIndex();
    const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(m_index->objectForKey(id));
    ASSERT_TRUE(entry);
    // The count is kept in three places, the index entry, the metadata and the rows themselves,
    // and they have to agree.
    EXPECT_EQ(entry->count(), 1000);
    const auto reloaded = open(entry);
    EXPECT_EQ(reloaded->metadata()->Count(), 1000);
    EXPECT_EQ(reloaded->repository()->countRecipient(QString()), 1000);
}

TEST_F(CampaignLifecycle, AFailingWriteGivesItsCodeAndKeepsTheEditsForTheNextSave)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    campaign->recipientObjects().append(newRecipient(1));
    ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, nullptr));

    auto broken = newRecipient(2);
    broken->setObject(QStringLiteral("boom"), QStringLiteral("LocalPart"));
    // The good recipient stands before the broken one, so its row can already be written when the
    // trigger refuses. The count of 1 below then shows that it was rolled back too.
    campaign->recipientObjects().append(newRecipient(3));
    campaign->recipientObjects().append(broken);
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
    // open. Undoing the rows written before it is up to the save.
    execute(*campaign->repository(),
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Recipient WHEN "
                           "NEW.LocalPart = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Error error;
    EXPECT_FALSE(m_index->saveItem(campaign, Screen, {}, &error));
    EXPECT_EQ(error.domain, CampaignManagerError::Domain);
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.description(), QStringLiteral("Unable to save recipients"));
    // The outer error names the step that failed; the text from SQLite is found only in its
    // origin.
    EXPECT_TRUE(CampaignManagerError::origin(error).description().contains(QStringLiteral("refused")));
    // The previous state is whole: one stored recipient, the metadata count unchanged.
    EXPECT_EQ(campaign->repository()->countRecipient(QString()), 1);
    // Reads the metadata from disk again, since the object in memory may hold values that were
    // never stored.
    EXPECT_EQ(CampaignMetadata::withCampaignID(campaign->indexKey(), Account)->Count(), 1);

    // The edits that were rolled back are still marked and reach the database later.
    execute(*campaign->repository(), QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(campaign->recipientObjects().at(1)->isNewRecipient());
    ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, nullptr));
    EXPECT_EQ(campaign->repository()->countRecipient(QString()), 3);
}

// A save is one state: when a late step is refused (a send row, a send setting), the
// recipients, removals and the name of the same save are undone with it, on disk and in
// the index; the edits stay marked and the next save writes them all.
TEST_F(CampaignLifecycle, ARefusedStepUndoesTheWholeSave)
{
    // Each case refuses one late step of the save, after the recipients, and names the code
    // expected for it.
    const struct
    {
        const char* table;
        CampaignManagerError::Code code; // of the refused step
    } cases[] = {{"Send", CampaignManagerError::SaveSendA},
                 {"SendSetting", CampaignManagerError::SaveSendConfigurationA},
                 {"WizardContent", CampaignManagerError::SaveSendAWizardProperties}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.table);
        // A new campaign for each case, so that the rows and the name start from the same state.
        auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        const QString id = campaign->indexKey();
        for (int i = 0; i < 3; ++i)
            campaign->recipientObjects().append(newRecipient(i));
        campaign->metadata()->setDisplayName(QStringLiteral("First"));
        ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, nullptr));

        // Numbers 3 to 2002 add 2000 recipients to the 3 stored ones.
        for (int i = 3; i < 2003; ++i)
            campaign->recipientObjects().append(newRecipient(i));
        // Moves a stored recipient to the list of removals, so the refused save has a deletion to
        // undo as well. Once the save succeeds, 3 + 2000 - 1 leaves 2002.
        campaign->recipientObjectsToRemove().append(campaign->recipientObjects().takeFirst());
        campaign->metadata()->setDisplayName(QStringLiteral("Second"));
        // The trigger fires on UPDATE because these rows exist since the creation of the campaign.
        // Being TEMP, it lives only in the connection that made it and is not written to the
        // campaign's file.
        execute(*campaign->repository(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON %1 "
                                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                             .arg(QLatin1String(entry.table)));
        Error error;
        EXPECT_FALSE(m_index->saveItem(campaign, Screen, {}, &error));
        EXPECT_EQ(error.domain, CampaignManagerError::Domain);
        EXPECT_EQ(error.code, entry.code) << error.description().toStdString();
        EXPECT_EQ(campaign->repository()->countRecipient(QString()), 3);
        const auto stored = CampaignMetadata::withCampaignID(id, Account);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->DisplayName(), QStringLiteral("First"));
        EXPECT_EQ(stored->Count(), 3);
        // The entry in the index must not run ahead of the disk: it still shows 3 after the
        // refused save.
        const auto entryShown = std::dynamic_pointer_cast<CampaignIndexObject>(m_index->objectForKey(id));
        EXPECT_EQ(entryShown->count(), 3);
        // No temporary metadata file may be left behind. The Hidden filter is needed because the
        // names begin with a dot.
        EXPECT_TRUE(QDir(campaign->campaignPath())
                        .entryList({QStringLiteral(".metadata.*")}, QDir::Files | QDir::Hidden)
                        .isEmpty());

        execute(*campaign->repository(), QStringLiteral("DROP TRIGGER refuse"));
        EXPECT_TRUE(campaign->recipientObjects().last()->isNewRecipient());
        ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, &error)) << error.description().toStdString();
        EXPECT_EQ(campaign->repository()->countRecipient(QString()), 2002);
        EXPECT_EQ(CampaignMetadata::withCampaignID(id, Account)->DisplayName(), QStringLiteral("Second"));
        EXPECT_EQ(CampaignMetadata::withCampaignID(id, Account)->Count(), 2002);
        EXPECT_EQ(std::dynamic_pointer_cast<CampaignIndexObject>(m_index->objectForKey(id))->count(), 2002);
    }
}

// On a disk that fills up during the save, wherever it stops (in the rows, their
// commit or the metadata), the campaign is the stored save or the new one whole, as the
// save's answer says; with room made, the same edits are saved.
TEST_F(CampaignLifecycle, ASaveOnAFullDiskIsOneOfTheTwoSaves)
{
    // A file system of 6 MB mounted over the campaigns folder, so that it can be filled without
    // touching the real disk. Where it can't be mounted the test is skipped, not failed.
    SmallFileSystem disk(6 * 1024 * 1024, campaignsFolder());
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    // The index has to be opened again after the mount, so that it works with the folder on the
    // small disk.
    reopenIndex();
    int failed = 0;
    // The free space grows from nothing to 320 KB, which makes the save run out of room at
    // different points, or not at all.
    for (const qint64 room : {0, 4 * 1024, 16 * 1024, 48 * 1024, 96 * 1024, 160 * 1024, 320 * 1024}) {
        SCOPED_TRACE(room);
        auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        const QString id = campaign->indexKey();
        for (int i = 0; i < 3; ++i)
            campaign->recipientObjects().append(newRecipient(i));
        campaign->metadata()->setDisplayName(QStringLiteral("First"));
        ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, nullptr));

        for (int i = 3; i < 2003; ++i)
            campaign->recipientObjects().append(newRecipient(i));
        campaign->metadata()->setDisplayName(QStringLiteral("Second"));
        // Holds the wanted space while the rest of the disk is filled; removing it then leaves
        // about that much free. The file closes at the end of the block, which flushes its bytes
        // before fill() runs.
        const QString kept = disk.path() + QStringLiteral("/room");
        if (room > 0) {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(QByteArray(room, 'r')), room);
        }
        ASSERT_TRUE(disk.fill());
        // With a room of 0 there is no such file, and the failed removal is of no account.
        QFile::remove(kept);
        const bool saved = m_index->saveItem(campaign, Screen, {}, nullptr);
        failed += int(!saved);
        const auto stored = CampaignMetadata::withCampaignID(id, Account);
        ASSERT_TRUE(stored);
        // The answer of the save decides what must be stored: name, metadata count and rows all
        // belong to the new state (3 + 2000 = 2003) or all to the old one (3). A mixture fails in
        // both cases.
        EXPECT_EQ(stored->DisplayName(), saved ? QStringLiteral("Second") : QStringLiteral("First"));
        EXPECT_EQ(stored->Count(), saved ? 2003 : 3);
        EXPECT_EQ(campaign->repository()->countRecipient(QString()), saved ? 2003 : 3);

        // Makes room again, after which the same edits must be saved without being entered anew.
        ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/filler")));
        ASSERT_TRUE(m_index->saveAndReleaseItem(campaign, Screen, {}, nullptr));
        EXPECT_EQ(CampaignMetadata::withCampaignID(id, Account)->DisplayName(), QStringLiteral("Second"));
        EXPECT_EQ(campaign->repository()->countRecipient(QString()), 2003);
    }
    // The disk was full for most of them.
    EXPECT_GE(failed, 3);
    // The index is a member of the fixture and would outlive the local disk. It is dropped here,
    // while the folder it works in is still mounted.
    m_index.reset();
}

TEST_F(CampaignLifecycle, ACampaignWithoutSendBRowsStillSaves)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignRepository& db = *campaign->repository();
    // Takes away only the stored row. The campaign was opened before, so the save has to cope with
    // a send B that no longer exists in the database.
    ASSERT_TRUE(db.deleteSend(*campaign->sendB()));
    campaign->sendA()->setCredits(12);
    Error error;
    EXPECT_TRUE(m_index->saveItem(campaign, Screen, {}, &error)) << error.description().toStdString();
    EXPECT_EQ(db.sendFromId(campaign->sendA()->ID().toString()).value(QStringLiteral("Credits")).toLongLong(), 12);
    // The save must not bring the deleted row back; the credits above show that it did write send
    // A.
    EXPECT_EQ(rows(db, QStringLiteral("Send")), 1);
}

TEST_F(CampaignLifecycle, CloseSavesReleasesAndClearsTheRecipientLists)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const std::shared_ptr<IndexObject> entry = campaign->indexObject();
    // A second name retains the same entry, so the close by Screen must release its own hold and
    // leave the other one.
    ASSERT_TRUE(open(entry, QStringLiteral("Routing")));
    campaign->recipientObjects().append(newRecipient(1));
    std::promise<void> closed;
    campaign->closeCampaignBy(Screen, [&] { closed.set_value(); });
    ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The lists are the window's: the close let go of them there, before it ended.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(entry->isRetainedBy(Screen));
    EXPECT_TRUE(entry->isRetainedBy(QStringLiteral("Routing")));
    // The list in memory is emptied, but its recipient was saved first, as the count of 1 in the
    // database shows.
    EXPECT_TRUE(campaign->recipientObjects().isEmpty());
    EXPECT_FALSE(campaign->isRecipientsLoaded());
    EXPECT_EQ(campaign->repository()->countRecipient(QString()), 1);

    // Closing again by a name that no longer holds it changes nothing.
    std::promise<void> again;
    // The callback has to come even when there is nothing to close, or a caller waiting for it
    // would hang.
    campaign->closeCampaignBy(Screen, [&] { again.set_value(); });
    EXPECT_EQ(again.get_future().wait_for(std::chrono::seconds(1)), std::future_status::ready);
}

// Every notice a save or a close shows in the task area leaves it again: the sign-out
// and the quit wait for the task area to empty.
TEST_F(CampaignLifecycle, TheNoticesOfASaveAndOfACloseAllLeaveTheTaskArea)
{
    // The factory below can be called from another thread than the test's, so the list is guarded
    // by a mutex. It is held by shared pointer because the factory stays in the session and keeps
    // its own reference.
    struct Shown
    {
        std::mutex mutex;
        QList<std::shared_ptr<NoticeRecord>> notices;
    };
    const auto shown = std::make_shared<Shown>();
    m_session.taskNotification = [shown]() -> std::shared_ptr<TaskNotification> {
        auto record = std::make_shared<NoticeRecord>();
        std::lock_guard lock(shown->mutex);
        shown->notices.append(record);
        return std::make_shared<RecordedNotice>(record);
    };
    // Reopened after the factory is set, so that the campaign comes from an index created with it
    // in place.
    reopenIndex();
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    campaign->recipientObjects().append(newRecipient(1));

    std::promise<void> saved;
    ASSERT_TRUE(campaign->saveCampaignWithComplete([&] { saved.set_value(); }));
    ASSERT_EQ(saved.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    std::promise<void> closed;
    campaign->closeCampaignBy(Screen, [&] { closed.set_value(); });
    ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    std::lock_guard lock(shown->mutex);
    // Each run showed its progress and then its end; an ended notice leaves the area.
    ASSERT_EQ(shown->notices.size(), 4);
    for (const std::shared_ptr<NoticeRecord>& notice : std::as_const(shown->notices)) {
        // Each record has its own mutex, as a notice may be changed by the run that shows it. It
        // is taken after the one of the list, and that order should be kept.
        std::lock_guard noticeLock(notice->mutex);
        SCOPED_TRACE(notice->names.join(u'|').toStdString());
        EXPECT_TRUE(notice->ended.has_value());
    }
}

TEST_F(CampaignLifecycle, AnOpenedCampaignIsFreedOnceItsIndexOrItsLastRetainerLetsGo)
{
    struct Case
    {
        const char* how;
        bool dropIndex; // else released by name while the index lives on
    };
    for (const Case& c : {Case{"released by name", false}, Case{"index dropped without a release", true}}) {
        SCOPED_TRACE(c.how);
        reopenIndex();
        // Weak pointers observe the lifetimes without prolonging them. The only strong one the
        // test holds ends with the inner block.
        std::weak_ptr<CampaignManager> campaign;
        std::weak_ptr<IndexObject> entry;
        {
            const std::shared_ptr<CampaignManager> opened = createAndOpen();
            ASSERT_TRUE(opened);
            campaign = opened;
            entry = opened->indexObject();
        }
        // Held by its entry alone, the campaign stays open for the next retainer.
        ASSERT_FALSE(campaign.expired());
        if (c.dropIndex) {
            m_index.reset();
        } else {
            // The campaign was retained under Screen alone, so this release is the last one and
            // must free it at once.
            entry.lock()->releasedBy(Screen);
        }
        EXPECT_TRUE(campaign.expired());
        // Released by name, the entry lives on in the index without its campaign; when the index
        // is dropped, the entry goes too.
        EXPECT_EQ(entry.expired(), c.dropIndex);
    }
}

TEST_F(CampaignLifecycle, ACloseDuringAnImportGivesUpAfterItsLimitAndKeepsTheCampaignOpen)
{
    // The limit is set on the class and not on one campaign, so it is put back to ten minutes at
    // the end for the tests that follow. 100 ms is far below the 5 seconds allowed for the
    // callback.
    CampaignManager::setImportWaitLimit(std::chrono::milliseconds(100));
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    std::promise<void> closed;
    {
        // Marks an import as running until the end of this block. The wait for the close lies
        // inside it, so the import can't end first and let the close go through.
        CampaignManager::ImportMark importing(*campaign);
        campaign->recipientObjects().append(newRecipient(1));
        campaign->closeCampaignBy(Screen, [&] { closed.set_value(); });
        ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    }
    EXPECT_FALSE(campaign->importRecipients());
    // A close that gives up still calls back but has no other effect: the entry stays retained,
    // the recipient stays in the list and nothing is written.
    EXPECT_TRUE(campaign->indexObject()->isRetainedBy(Screen));
    EXPECT_EQ(campaign->recipientObjects().size(), 1);
    EXPECT_EQ(campaign->repository()->countRecipient(QString()), 0);
    CampaignManager::setImportWaitLimit(std::chrono::minutes(10));
}

TEST_F(CampaignLifecycle, RemovingDeletesTheFolder)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    // The path is taken before the removal, to be checked once the campaign is gone.
    const QString folder = campaign->campaignPath();
    ASSERT_TRUE(QFileInfo::exists(folder));
    m_index->removeItem(campaign);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(m_index->count(), 0u);
}

TEST_F(CampaignLifecycle, SynchronisationItemsFollowTheKindsOfSends)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignRepository& db = *campaign->repository();
    CampaignSendEntity test;
    test.setKind(0);
    test.setRoutingID(QStringLiteral("R-9"));
    CampaignSendEntity preview;
    // A send of kind 2 gives no item, although it has a routing ID like the test send.
    preview.setKind(2);
    preview.setRoutingID(QStringLiteral("R-10"));
    ASSERT_TRUE(db.insertSend(test) && db.insertSend(preview));

    // Works from the folder alone, without the open campaign, so the sends have to be in the
    // database before this call.
    const QMap<QString, QVariantMap> items = CampaignManager::itemsForPath(campaign->campaignPath(), Account);
    ASSERT_EQ(items.size(), 4); // A, B, the test send and its routing item; no preview
    EXPECT_EQ(items.value(QStringLiteral("R-9")).value(QStringLiteral("Type")), 0);
    // The test send appears twice: under its routing ID with type 0, where ItemID leads back to
    // the send, and under its own ID with type 3.
    EXPECT_EQ(items.value(QStringLiteral("R-9")).value(QStringLiteral("ItemID")), test.ID());
    EXPECT_EQ(items.value(test.ID().toString()).value(QStringLiteral("Type")), 3);
    EXPECT_EQ(items.value(campaign->sendA()->ID().toString()).value(QStringLiteral("Type")), 1);
    EXPECT_EQ(items.value(campaign->sendB()->ID().toString()).value(QStringLiteral("Type")), 2);
    EXPECT_FALSE(items.contains(QStringLiteral("R-10")));
}

TEST_F(CampaignLifecycle, LoadingGivesTheCodeEditorOnlyTheQuickEditorMessagesThatHaveHTML)
{
    // The file is a text, a null string or nothing: a null string writes a file of zero bytes,
    // whereas nullopt writes none. Both leave the editor at 1, and only the file with HTML moves
    // it to 2.
    const struct
    {
        const char* name;
        std::optional<QString> file;
        qint64 editorInMemory;
    } cases[] = {
        {"a message with HTML", QStringLiteral("<html><body><p>Hi</p></body></html>"), 2},
        {"an empty file", QString(), 1},
        {"no file", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        campaign->sendBhtmlContent()->setEditorUsed(1);
        // The choice of editor must be stored, since the campaign is loaded from the database
        // again below.
        ASSERT_TRUE(campaign->repository()->updateContent(*campaign->sendBhtmlContent()));
        const QString path = campaign->htmlStandardFilePathForSendId(campaign->sendB()->ID().toString());
        if (c.file) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.file->toUtf8());
        }
        const std::shared_ptr<IndexObject> entry = campaign->indexObject();
        // Releasing the only name and dropping the local pointer frees the campaign, so that
        // open() really loads it again instead of giving back the one in memory.
        entry->releasedBy(Screen);
        campaign.reset();

        const auto reloaded = open(entry);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->sendBhtmlContent()->EditorUsed(), c.editorInMemory);
        // The choice is the editors' to record, at the next save.
        EXPECT_EQ(reloaded->repository()->contentWhereSendID(reloaded->sendB()->ID().toString(), 1)->EditorUsed(), 1);
        // Send A, never of the quick HTML editor, is left as it was.
        EXPECT_NE(reloaded->sendAhtmlContent()->EditorUsed(), 1);
    }
}
