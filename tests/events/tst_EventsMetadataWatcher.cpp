/*
 * Saves list metadata while a watcher is running and checks which folders it reports. Reports
 * arrive through the event loop, so gather polls takeChanges until the expected folder has come or
 * the wait ends.
 */
#include "events/EventsMetadataWatcher.h"
#include "lists/ListMetadata.h"

#include "EventLoopWait.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

const QString Account = QStringLiteral("acc1");

// Gathers the changes reported until `done` holds them.
template <typename Done> EventsMetadataChanges gather(EventsMetadataWatcher& watcher, Done&& done)
{
    EventsMetadataChanges all;
    waitUntil(
        [&] {
            // Taking the changes also clears them in the watcher, so each batch is merged into the
            // total or it would be lost.
            const EventsMetadataChanges changes = watcher.takeChanges();
            all.everything = all.everything || changes.everything;
            all.folders.unite(changes.folders);
            return done(all);
        },
        5000);
    // A wait that ran out also ends here, and the caller's expectations then fail on the
    // incomplete set.
    return all;
}

} // namespace

TEST(MetadataWatcher, OnlyTheFoldersWhoseMetadataWasWrittenAreReported)
{
    TemporaryHome home;
    const auto first = ListMetadata::createWithAccountID(Account);
    const auto second = ListMetadata::createWithAccountID(Account);
    ASSERT_TRUE(first && second);
    const auto watcher = EventsMetadataWatcher::make(Account);

    // A new watcher first reports everything as changed, once; the next call is empty.
    EXPECT_TRUE(watcher->takeChanges().everything);
    EXPECT_TRUE(watcher->takeChanges().isEmpty());

    first->setDisplayName(QStringLiteral("Renamed"));
    ASSERT_TRUE(first->saveToMetadata());
    // Folders are compared as strings, so the path is normalised first.
    const QString firstFolder = QDir::cleanPath(first->getMetadaPath());
    EventsMetadataChanges changes = gather(*watcher, [&](const auto& c) { return c.folders.contains(firstFolder); });
    EXPECT_FALSE(changes.everything);
    EXPECT_EQ(changes.folders, QSet<QString>{firstFolder});

    // Written again after a save replaced the file: still followed.
    ASSERT_TRUE(first->saveToMetadata());
    changes = gather(*watcher, [&](const auto& c) { return c.folders.contains(firstFolder); });
    EXPECT_EQ(changes.folders, QSet<QString>{firstFolder});

    // A new list is reported once it appears.
    const auto third = ListMetadata::createWithAccountID(Account);
    ASSERT_TRUE(third);
    const QString thirdFolder = QDir::cleanPath(third->getMetadaPath());
    changes = gather(*watcher, [&](const auto& c) { return c.folders.contains(thirdFolder); });
    EXPECT_TRUE(changes.folders.contains(thirdFolder));
    // The second list was not saved after the watcher started.
    EXPECT_FALSE(changes.folders.contains(QDir::cleanPath(second->getMetadaPath())));
}
