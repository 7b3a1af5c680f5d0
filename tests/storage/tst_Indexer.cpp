/*
 * Exercises an Indexer over real folders in a temporary directory. Opening one builds an entry per
 * item folder and writes the index file; opening another on the same root reuses that file and
 * rereads only what changed. Creating, copying, removing and saving then go through the indexer,
 * which updates its entries and the file and tells its observers. Items are loaded through an
 * entry under a retainer's name and shared until released. The item class and the items carry
 * counters and gates, with which the threaded tests hold a load or a save halfway.
 */
#include "IndexTestSupport.h"

#include "LogCapture.h"

#include "storage/CampaignIndex.h"
#include "storage/Indexer.h"

#include "core/LaterDiskFlush.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>

using namespace indextest;

namespace {

// Turns each callback into one line of text, so that order and arguments are compared as a single
// list. The mutex allows callbacks and reads on different threads.
class RecordingObserver : public IndexerObserver
{
public:
    void indexWillSave(Indexer&, const std::shared_ptr<Indexable>& item) override
    {
        add("willSave " + item->indexKey());
    }
    void indexSavingProgress(Indexer&, const std::shared_ptr<Indexable>& item, float progress) override
    {
        // The float is printed in its shortest form: 0.5 gives "0.5" and 1.0 gives "1", as the
        // save test expects.
        add(QStringLiteral("progress %1 %2").arg(item->indexKey()).arg(progress));
    }
    void indexDidSave(Indexer&, const std::shared_ptr<Indexable>& item) override { add("didSave " + item->indexKey()); }
    void indexDidCreate(Indexer&, const std::shared_ptr<IndexObject>& entry) override
    {
        add("didCreate " + entry->uid());
    }
    void indexDidRemove(Indexer&, const QString& key) override { add("didRemove " + key); }

    QStringList events() const
    {
        // Returns a copy made under the lock, so a caller can compare it while further events
        // arrive.
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    void add(const QString& event)
    {
        std::lock_guard lock(m_mutex);
        m_events.append(event);
    }
    mutable std::mutex m_mutex;
    QStringList m_events;
};

// An account's folder of items "<tmp>/acc1/Items" with its item class.
class Indexes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_root));
        // Shared by all indexers a test opens, so its counters run on across reopenings; tests
        // compare differences or start from a fresh fixture.
        m_itemClass = std::make_shared<FolderItemClass>(m_root);
    }

    QString folder(const QString& name) const { return QDir(m_root).filePath(name); }
    // Also used on an existing item, whose name file is then overwritten.
    void addItem(const QString& name, const QByteArray& displayName)
    {
        ASSERT_TRUE(writeText(nameFile(folder(name)), displayName));
    }
    // Each call makes a new indexer with an empty CampaignIndex on the same root, much like a
    // restart: what it knows beforehand comes from the index file and the folders.
    std::unique_ptr<Indexer> open()
    {
        return std::make_unique<Indexer>(m_root, std::make_unique<CampaignIndex>(), m_itemClass);
    }
    QString indexFile() const { return QDir(m_root).filePath(QStringLiteral(".index")); }
    // Parses the file anew on each call, so a test sees what is on disk and not what the indexer
    // holds in memory. A missing file is reported as a failure and gives an empty object.
    QJsonObject fileObjects() const
    {
        QFile file(indexFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("objects")).toObject();
    }
    // Null when the key is unknown or the entry is of another type.
    std::shared_ptr<CampaignIndexObject> entry(Indexer& indexer, const QString& key)
    {
        return std::dynamic_pointer_cast<CampaignIndexObject>(indexer.objectForKey(key));
    }
    // Sets a folder's modification date.
    void touch(const QString& name, const QDateTime& when)
    {
        // Access and modification time, in whole seconds with no nanoseconds, to match the
        // entries' dates, which are also written to the second.
        const timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(folder(name)).constData(), times, 0), 0);
    }

    // Has to stay declared before m_root, whose initializer reads its path; members are
    // initialized in order of declaration.
    QTemporaryDir m_tmp;
    QString m_root = m_tmp.path() + QStringLiteral("/acc1/Items");
    std::shared_ptr<FolderItemClass> m_itemClass;
};

} // namespace

TEST_F(Indexes, TheFirstBuildIndexesEveryObjectFolderAndWritesTheFile)
{
    addItem(QStringLiteral("c1"), "Spring sale");
    addItem(QStringLiteral("c2"), "Newsletter");
    // Three things that must not become entries. Following the link would index c1 a second time
    // under another key.
    ASSERT_TRUE(writeText(folder(QStringLiteral("notes.txt")), "a plain file"));
    ASSERT_TRUE(QDir().mkpath(folder(QStringLiteral(".hidden"))));
    ASSERT_TRUE(QFile::link(folder(QStringLiteral("c1")), folder(QStringLiteral("link-to-c1"))));
    // Placed before open(), because the messages come from the constructor.
    LogCapture log;

    const std::unique_ptr<Indexer> indexer = open();
    EXPECT_EQ(indexer->account(), QStringLiteral("acc1"));
    EXPECT_EQ(indexer->allKeys(), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_EQ(entry(*indexer, QStringLiteral("c2"))->displayName(), QStringLiteral("Newsletter"));
    EXPECT_EQ(entry(*indexer, QStringLiteral("c2"))->accountID(), QStringLiteral("acc1"));
    // A first build is not a fault: no index file yet is said at info level.
    EXPECT_FALSE(log.has(QVLog::Error, QStringLiteral("[aid:acc1-INDEX|FolderItem] Unable to read index file")));
    EXPECT_TRUE(log.has(QVLog::Info, QStringLiteral("[aid:acc1-INDEX|FolderItem] No index file yet")));
    // Two folders built; the plain file, the hidden folder, ".index" and the link skipped.
    EXPECT_TRUE(log.has(QVLog::Info, QStringLiteral("[aid:acc1-INDEX|FolderItem] 2 item(s) built and 3 skipped")));
    EXPECT_EQ(fileObjects().keys(), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
}

TEST_F(Indexes, ARebuildRereadsOnlyTheFoldersChangedSinceTheirEntry)
{
    addItem(QStringLiteral("kept"), "Kept");
    addItem(QStringLiteral("changed"), "Before");
    addItem(QStringLiteral("gone"), "Gone");
    // The indexer is destroyed at the end of this statement, so the second open can learn only
    // from the index file and the folders.
    open();
    const int firstBuild = m_itemClass->built;

    // Entries are written to the second; folders dated before or at it are up to date.
    const QDateTime entryDate = QDateTime::fromString(
        fileObjects().value(QStringLiteral("kept")).toObject().value("lastUpdate").toString(), Qt::ISODate);
    // Exactly the entry's own date, the limit case: a folder is reread only when it is newer.
    touch(QStringLiteral("kept"), entryDate);
    addItem(QStringLiteral("changed"), "After");
    // Dated after the write, so that the write can't move the date again. Five seconds is clearly
    // newer even though entry dates are cut to the second.
    touch(QStringLiteral("changed"), entryDate.addSecs(5));
    ASSERT_TRUE(QDir(folder(QStringLiteral("gone"))).removeRecursively());

    const std::unique_ptr<Indexer> indexer = open();
    // One build for three earlier entries: "changed" is reread, "kept" comes from the file and
    // "gone" is dropped without being built.
    EXPECT_EQ(m_itemClass->built - firstBuild, 1);
    EXPECT_EQ(entry(*indexer, QStringLiteral("changed"))->displayName(), QStringLiteral("After"));
    EXPECT_EQ(entry(*indexer, QStringLiteral("kept"))->displayName(), QStringLiteral("Kept"));
    EXPECT_FALSE(indexer->objectForKey(QStringLiteral("gone")));
    EXPECT_FALSE(fileObjects().contains(QStringLiteral("gone")));
}

TEST_F(Indexes, AnUnreadableIndexFileIsRebuiltFromTheFolders)
{
    // Each content breaks at another depth: the JSON itself, a field of an entry, and a field of a
    // send inside an entry. The reason is a piece of text that the logged error must contain.
    const struct
    {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"not JSON", "{objects: nope", "bad JSON"},
        {"entry without account", R"({"objects":{"c1":{"uid":"c1"}}})", "accountID"},
        {"send without uid", R"({"objects":{"c1":{"uid":"c1","accountID":"acc1","sends":[{"state":1}]}}})", "uid"},
    };
    addItem(QStringLiteral("c1"), "Campaign");
    for (const auto& c : cases) {
        // Written again for each case, so that every round starts from its own bad file and not
        // from what the round before left.
        ASSERT_TRUE(writeText(indexFile(), c.content)) << c.name;
        LogCapture log;
        const std::unique_ptr<Indexer> indexer = open();
        const QStringList errors = log.messages(QVLog::Error);
        // Exactly one error per fault: the rebuild that follows must not log any more.
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_TRUE(errors.first().contains(QString::fromLatin1(c.reason))) << c.name << errors.first().toStdString();
        EXPECT_EQ(indexer->count(), 1u) << c.name;
        EXPECT_EQ(entry(*indexer, QStringLiteral("c1"))->displayName(), QStringLiteral("Campaign")) << c.name;
    }
}

TEST_F(Indexes, CreatingCopyingAndRemovingKeepTheFileAndTellTheObservers)
{
    addItem(QStringLiteral("c1"), "First");
    const std::unique_ptr<Indexer> indexer = open();
    auto observer = std::make_shared<RecordingObserver>();
    indexer->addObserver(observer);

    const std::shared_ptr<IndexObject> created = indexer->createItem();
    ASSERT_TRUE(created);
    const std::shared_ptr<IndexObject> copy = indexer->copyItemForIndexKey(QStringLiteral("c1"), 1);
    ASSERT_TRUE(copy);
    // The option given to copyItemForIndexKey reaches the item class unchanged.
    EXPECT_EQ(m_itemClass->lastCopyOptions.load(), 1u);
    EXPECT_EQ(entry(*indexer, QStringLiteral("c1-copy"))->displayName(), QStringLiteral("First (copy)"));
    indexer->removeItemForIndexKey(QStringLiteral("c1"));
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("c1"))));
    // One event per change, in the order of the calls. The copy is reported as a creation, with no
    // event of its own kind.
    EXPECT_EQ(observer->events(), (QStringList{"didCreate " + created->uid(), QStringLiteral("didCreate c1-copy"),
                                               QStringLiteral("didRemove c1")}));
    EXPECT_EQ(fileObjects().keys(), (QStringList{QStringLiteral("c1-copy"), created->uid()}));

    // Unknown keys change nothing.
    LogCapture log;
    EXPECT_FALSE(indexer->copyItemForIndexKey(QStringLiteral("nope"), 0));
    indexer->removeItemForIndexKey(QStringLiteral("nope"));
    EXPECT_TRUE(
        log.has(QVLog::Error, QStringLiteral("[aid:acc1-INDEX|FolderItem] Unable to copy item with key : nope")));
    EXPECT_TRUE(
        log.has(QVLog::Error, QStringLiteral("[aid:acc1-INDEX|FolderItem] Unable to remove item with key : nope")));
    EXPECT_EQ(indexer->count(), 2u);
    // Still the three events from before: a failed copy or removal tells the observers nothing.
    EXPECT_EQ(observer->events().size(), 3);
}

// An entry changed on the window's thread (a send that ends) writes the file at once and
// leaves its flush to the flushing thread; a worker's change flushes the file itself.
TEST_F(Indexes, TheWindowsThreadLeavesTheIndexFlushToTheFlushingThread)
{
    addItem(QStringLiteral("c1"), "First");
    const std::unique_ptr<Indexer> indexer = open();
    laterdiskflush::waitForAll(); // the earlier tests' own
    std::mutex mutex;
    QList<std::pair<QString, std::thread::id>> flushes;
    // Called from the flushing thread while the list belongs to this one, hence the lock. The
    // thread's id is recorded to show who did the flush.
    laterdiskflush::setFlushObserver([&](const QString& path, bool flushed) {
        EXPECT_TRUE(flushed) << path.toStdString();
        std::lock_guard lock(mutex);
        flushes.append({path, std::this_thread::get_id()});
    });
    // Precondition: the test's thread must count as the window's thread, or the creation below
    // would flush at once and prove nothing.
    ASSERT_TRUE(laterdiskflush::defersOnThisThread());

    const std::shared_ptr<IndexObject> created = indexer->createItem();
    ASSERT_TRUE(created);
    // The newest entries are in the file before any flush.
    EXPECT_EQ(fileObjects().keys(), (QStringList{QStringLiteral("c1"), created->uid()}));
    // Joined at once, so the removal is complete and its content is in the file before the wait
    // below.
    std::thread([&] { indexer->removeItemForIndexKey(QStringLiteral("c1")); }).join();
    laterdiskflush::waitForAll();
    // The observer refers to local variables, so it is taken off before they go out of scope.
    laterdiskflush::setFlushObserver({});

    EXPECT_EQ(fileObjects().keys(), (QStringList{created->uid()}));
    // Two changes but one report, and it comes from another thread: the removal adds no second
    // one.
    ASSERT_EQ(flushes.size(), 1);
    EXPECT_EQ(flushes.first().first, indexFile());
    EXPECT_NE(flushes.first().second, std::this_thread::get_id());
}

TEST_F(Indexes, ASaveRefreshesTheEntryAndReleasesOnRequest)
{
    addItem(QStringLiteral("c1"), "Draft");
    const std::unique_ptr<Indexer> indexer = open();
    auto observer = std::make_shared<RecordingObserver>();
    indexer->addObserver(observer);
    const std::shared_ptr<IndexObject> found = indexer->objectForKey(QStringLiteral("c1"));
    // Loads the item and records "Screen" as its retainer, the name that the save below releases.
    auto item = std::dynamic_pointer_cast<FolderItem>(found->loadBy(QStringLiteral("Screen")));
    ASSERT_TRUE(item);

    // Changes only the loaded object; the entry still reads "Draft" until the save refreshes it.
    item->name = QStringLiteral("Final");
    std::vector<float> progress;
    EXPECT_TRUE(indexer->saveAndReleaseItem(
        item, QStringLiteral("Screen"), [&](float p) { progress.push_back(p); }, nullptr));
    // The caller's callback and the observers get the same two steps, and the observers see them
    // between willSave and didSave.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(observer->events(), (QStringList{QStringLiteral("willSave c1"), QStringLiteral("progress c1 0.5"),
                                               QStringLiteral("progress c1 1"), QStringLiteral("didSave c1")}));
    EXPECT_EQ(entry(*indexer, QStringLiteral("c1"))->displayName(), QStringLiteral("Final"));
    EXPECT_EQ(fileObjects().value(QStringLiteral("c1")).toObject().value("displayName").toString(), "Final");
    EXPECT_FALSE(found->isSaving());
    // "Screen" was the only retainer, so the release also drops the manager.
    EXPECT_FALSE(found->isRetainedBy(QStringLiteral("Screen")));
    EXPECT_FALSE(found->manager());
}

TEST_F(Indexes, ASaveAskedWhileTheEntrySavesIsIgnored)
{
    addItem(QStringLiteral("c1"), "Draft");
    const std::unique_ptr<Indexer> indexer = open();
    const std::shared_ptr<IndexObject> found = indexer->objectForKey(QStringLiteral("c1"));
    auto item = std::dynamic_pointer_cast<FolderItem>(found->loadBy(QStringLiteral("Screen")));
    ASSERT_TRUE(item);

    // Holds the save inside the item until the gate opens, which gives the checks below a steady
    // state to look at.
    item->saveGate.close();
    // launch::async is needed: a deferred call would start only at get(), and the wait for its
    // arrival at the gate would fail.
    auto first =
        std::async(std::launch::async, [&] { return indexer->saveItem(item, QStringLiteral("Screen"), {}, nullptr); });
    ASSERT_TRUE(item->saveGate.waitForArrivals(1));
    EXPECT_TRUE(found->isSaving());
    EXPECT_TRUE(indexer->isSavingAnyItem());
    // Gives up after 50 ms with false, as the save is still held at the gate.
    EXPECT_FALSE(indexer->waitUntilNoItemIsSaving(std::chrono::milliseconds(50)));

    // Neither saved nor released while the first save runs.
    LogCapture log;
    // Refused at once instead of waiting. A caller that gets false still holds the item and has to
    // release it later.
    EXPECT_FALSE(indexer->saveAndReleaseItem(item, QStringLiteral("Screen"), {}, nullptr));
    EXPECT_TRUE(log.has(QVLog::Warn,
                        QStringLiteral("[aid:acc1-INDEX|FolderItem] Item already in saving state : c1 by : Screen")));
    EXPECT_TRUE(found->isRetainedBy(QStringLiteral("Screen")));

    // Starts waiting while the save is held; the 30 seconds are only an upper limit for a run that
    // hangs.
    auto waiter =
        std::async(std::launch::async, [&] { return indexer->waitUntilNoItemIsSaving(std::chrono::seconds(30)); });
    // Must come before first.get(), which would otherwise wait for a save that cannot go on.
    item->saveGate.open();
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(waiter.get());
    // The second request was dropped, not queued: opening the gate leads to a single save.
    EXPECT_EQ(item->saves.load(), 1);
    EXPECT_FALSE(found->isSaving());
}

TEST_F(Indexes, RetainersShareOneManagerUntilTheLastRelease)
{
    addItem(QStringLiteral("c1"), "Shared");
    const std::unique_ptr<Indexer> indexer = open();
    const std::shared_ptr<IndexObject> found = indexer->objectForKey(QStringLiteral("c1"));

    const auto screen = found->loadBy(QStringLiteral("Screen"));
    const auto again = found->loadBy(QStringLiteral("Screen"));
    const auto poll = found->loadBy(QStringLiteral("Poll"));
    EXPECT_EQ(screen, again);
    EXPECT_EQ(screen, poll);
    EXPECT_EQ(m_itemClass->loads.load(), 1);
    // Loading twice under one name records it twice, although the item class loaded only once.
    EXPECT_EQ(found->retainers(), (QStringList{"Screen", "Screen", "Poll"}));

    // One release takes every occurrence of the name; the other holder keeps the manager.
    found->releasedBy(QStringLiteral("Screen"));
    EXPECT_EQ(found->retainers(), QStringList{"Poll"});
    EXPECT_EQ(found->manager(), screen);
    found->releasedBy(QStringLiteral("Poll"));
    EXPECT_FALSE(found->manager());

    // An outdated manager goes at the first release, whoever else holds it.
    auto outdated = std::dynamic_pointer_cast<FolderItem>(found->loadBy(QStringLiteral("Screen")));
    found->loadBy(QStringLiteral("Poll"));
    // Set on the shared manager itself, so it holds for "Poll" as well as for "Screen".
    outdated->outdated = true;
    found->releasedBy(QStringLiteral("Screen"));
    EXPECT_FALSE(found->manager());
}

TEST_F(Indexes, ALoadGivesUpWhenTheEntryStaysBusyForFiveSeconds)
{
    addItem(QStringLiteral("c1"), "Busy");
    const std::unique_ptr<Indexer> indexer = open();
    const std::shared_ptr<IndexObject> found = indexer->objectForKey(QStringLiteral("c1"));

    m_itemClass->loadGate.close();
    auto slow = std::async(std::launch::async, [&] { return found->loadBy(QStringLiteral("Slow")); });
    // Makes sure the slow load is already inside the item class and holds the entry before the
    // second one tries.
    ASSERT_TRUE(m_itemClass->loadGate.waitForArrivals(1));
    LogCapture log;
    // Blocks this thread for the full five seconds and then returns null, so callers of loadBy
    // have to check the result.
    EXPECT_FALSE(found->loadBy(QStringLiteral("Impatient")));
    EXPECT_TRUE(log.has(
        QVLog::Warn,
        QStringLiteral("[manager:FolderItem-id:c1-retainer:Impatient|INDEXOBJECT-LOAD] Unable to acquire lock in 5s")));
    m_itemClass->loadGate.open();
    EXPECT_TRUE(slow.get());
    // The attempt that gave up left no retainer behind; otherwise the manager could not be dropped
    // after "Slow" releases it.
    EXPECT_EQ(found->retainers(), QStringList{"Slow"});
}

TEST_F(Indexes, ManyThreadsMayChangeTheIndexAtOnce)
{
    for (int i = 0; i < 8; ++i)
        addItem(QStringLiteral("c%1").arg(i), "Item");
    const std::unique_ptr<Indexer> indexer = open();
    std::vector<std::shared_ptr<FolderItem>> items;
    for (const std::shared_ptr<IndexObject>& found : indexer->allObjects())
        items.push_back(std::dynamic_pointer_cast<FolderItem>(found->loadBy(QStringLiteral("Worker"))));

    std::vector<std::thread> threads;
    for (const std::shared_ptr<FolderItem>& item : items) {
        // The item is captured by value, because the loop variable is gone before the thread ends.
        // The indexer can be captured by reference, as the threads are joined while it still
        // exists.
        threads.emplace_back([&indexer, item] {
            for (int round = 0; round < 25; ++round) {
                // Each item belongs to one thread, so its name needs no lock; what the threads
                // compete for is the index and its file.
                item->name = QStringLiteral("round %1").arg(round);
                // Saves refresh the entry from the object; sets publish it as it is.
                if (round % 2 == 0)
                    indexer->saveItem(item, QStringLiteral("Worker"), {}, nullptr);
                else
                    indexer->setItem(item);
                // Reads the whole list in between, to mix readers with the changes.
                indexer->allObjects();
            }
        });
    }
    // Creations from the test's own thread run against the eight workers.
    for (int i = 0; i < 10; ++i)
        indexer->createItem();
    for (std::thread& thread : threads)
        thread.join();

    // 8 items plus 10 created ones, in memory and in the file; a lost update would leave fewer.
    // The last round is 24, an even one and thus a save, so each item's entry must read "round 24"
    // on disk.
    EXPECT_EQ(indexer->count(), 18u);
    EXPECT_EQ(fileObjects().size(), 18);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fileObjects().value(QStringLiteral("c%1").arg(i)).toObject().value("displayName").toString(),
                  QStringLiteral("round 24"));
    // Written through a temporary file: nothing but the index and the folders remains.
    EXPECT_EQ(QDir(m_root).entryList(QDir::Files | QDir::Hidden), QStringList{".index"});
}

TEST_F(Indexes, AnAccountWithoutItsFolderHasAnEmptyIndex)
{
    // Undoes what SetUp made. Opening on a missing root must still give a usable indexer with no
    // entries.
    ASSERT_TRUE(QDir(m_root).removeRecursively());
    const std::unique_ptr<Indexer> indexer = open();
    EXPECT_EQ(indexer->count(), 0u);
}
