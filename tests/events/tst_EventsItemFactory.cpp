/*
 * Builds small trees of empty change files and checks which of them the factory turns into items,
 * and under which parent. The versions come from the file names and are compared with the local
 * versions in the item records; a callback then supplies one container per parent. Two further
 * tests cover a pull with nothing to fetch and the pauses between retries.
 */
#include "events/EventsContainer.h"
#include "events/EventsItemFactory.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// A container that only keeps what the factory gives it.
class RecordingContainer : public EventsContainer
{
public:
    // In type(type) the outer name is the member and the inner one the parameter.
    RecordingContainer(QString id, qint64 type)
        : EventsContainer(std::move(id), {})
        , type(type)
    {
    }
    // Doing nothing here leaves the added items in place for the tests to inspect.
    void consolidate() override {}
    qint64 type;
};

class ItemFactory : public ::testing::Test
{
protected:
    EventsItemFactory factory()
    {
        return EventsItemFactory(nullptr, EventsExchange(std::nullopt, {}), {}, nullptr,
                                 [](qint64 type, const QString& parentID) -> std::shared_ptr<EventsContainer> {
                                     // A null container makes the factory leave the item out; the
                                     // record of type 9 below relies on this.
                                     if (type < 0 || type > 5)
                                         return nullptr;
                                     return std::make_shared<RecordingContainer>(parentID, type);
                                 });
    }
    // <folder>/<server id>/diffs/<name>.diff
    void addFile(const QString& serverID, const QString& name)
    {
        const QString folder = m_dir.filePath(serverID + "/diffs");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/" + name + ".diff");
        // The file stays empty, since grouping needs its name and not its content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    static QVariantMap record(const QString& parent, qint64 type, const QVariant& local)
    {
        // ServerVersion is 1 in each record, so the higher versions expected below can come only
        // from the file names.
        return {
            {"ItemID", "item"}, {"ParentID", parent}, {"Type", type}, {"LocalVersion", local}, {"ServerVersion", 1}};
    }

    TemporaryHome m_home;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ItemFactory, ItemsNewerThanTheirLocalVersionAreGroupedByParent)
{
    // Without its first two digits this name leaves 18 digits worth 4, so the last digit of each
    // name here is its version.
    addFile("send-a", "10000000000000000004");
    addFile("send-a", "10000000000000000009");
    addFile("send-b", "10000000000000000002");
    addFile("list", "10000000000000000005");
    addFile("stale", "10000000000000000003");
    addFile("unknown", "10000000000000000003");
    addFile("odd", "10000000000000000003");
    // Three folders must yield nothing: "stale" has local version 3 and a file of version 3,
    // "unknown" has no record, and "odd" has a type the callback refuses.
    const QVariantMap items{{"send-a", record("camp", 1, QVariant())},
                            {"send-b", record("camp", 3, 1)},
                            {"list", record("list1", 4, 4)},
                            {"stale", record("camp", 1, 3)},
                            {"odd", record("x", 9, QVariant())}};

    const EventsItemFactory::Containers containers = factory().makeEventItemsFactoryFrom(m_dir.path(), items);
    ASSERT_EQ(containers.keys(), (QStringList{"camp", "list1"}));
    const auto& campaign = *containers.value("camp");
    ASSERT_EQ(campaign.eventsItems().size(), 2);
    // The two files of send-a, versions 4 and 9, form one item that carries the higher version.
    EXPECT_EQ(campaign.eventsItems().at(0)->serverVersion(), 9);
    EXPECT_EQ(campaign.eventsItems().at(0)->files().size(), 2);
    EXPECT_EQ(campaign.eventsItems().at(1)->serverVersion(), 2);
    // The cast holds because the callback creates no other kind of container.
    EXPECT_EQ(static_cast<const RecordingContainer&>(*containers.value("list1")).type, 4);
    EXPECT_EQ(containers.value("list1")->eventsItems().at(0)->serverVersion(), 5);
}

TEST_F(ItemFactory, NothingBehindAsksNothing)
{
    // Kept in a variable because factory() builds a new object per call, and the try count must be
    // read from the one that pulled.
    EventsItemFactory made = factory();
    EXPECT_FALSE(made.pullEventsWithItems({{"a", QVariantMap{{"LocalVersion", 5}, {"ServerVersion", 5}}}},
                                          m_dir.filePath("events.zip")));
    EXPECT_EQ(made.lastTryCount(), 0);
}

TEST(ItemFactoryRetries, ThePauseDoublesFromTheFirstUpToTheCap)
{
    const EventsItemFactory::RetryDelays delays{3s, 60s};
    QList<qint64> pauses;
    // The count of failures starts at 1. The sixth pause would be 96 seconds and the seventh 192,
    // so both are held at 60.
    for (int failed = 1; failed <= 7; ++failed)
        pauses.append(EventsItemFactory::retryDelay(failed, delays).count() / 1000);
    EXPECT_EQ(pauses, (QList<qint64>{3, 6, 12, 24, 48, 60, 60}));
}
