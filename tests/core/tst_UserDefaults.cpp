// The user defaults a start writes go to the disk on a queue of their own: they are read
// at once, land in the file, give way to a value written since, and a refused write is
// told and not believed.
#include "EventLoopWait.h"
#include "TemporaryHome.h"

#include "core/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The value as the file holds it, read past the queue.
QVariant inTheFile(const QString& key)
{
    return QSettings(UserDefaults::filePath(), QSettings::IniFormat).value(key);
}

} // namespace

TEST(UserDefaultsWrites, QueuedValuesAreReadAtOnceAndLandInTheFile)
{
    TemporaryHome home;
    const struct
    {
        const char* name;
        QVariantMap queued;
        // Written at once after the queued values, before they land; none when null.
        QVariant writtenSince;
        QVariant stored;
    } cases[] = {
        {"queued alone",
         {{QStringLiteral("Feed"), QStringLiteral("https://a.example/feed.xml")}},
         {},
         QStringLiteral("https://a.example/feed.xml")},
        {"a value written since wins",
         {{QStringLiteral("Feed"), QStringLiteral("https://b.example/feed.xml")}},
         QStringLiteral("https://c.example/feed.xml"),
         QStringLiteral("https://c.example/feed.xml")},
        {"several keys at once",
         {{QStringLiteral("Feed"), QStringLiteral("https://d.example/")}, {"Days", 3}},
         {},
         QStringLiteral("https://d.example/")},
    };
    for (const auto& each : cases) {
        UserDefaults::setValuesLater(each.queued);
        for (auto value = each.queued.cbegin(); value != each.queued.cend(); ++value)
            EXPECT_EQ(UserDefaults::value(value.key()), value.value()) << each.name;
        if (!each.writtenSince.isNull()) {
            UserDefaults::setValue(QStringLiteral("Feed"), each.writtenSince);
            EXPECT_EQ(UserDefaults::value(QStringLiteral("Feed")), each.writtenSince) << each.name;
        }
        UserDefaults::finishWrites();
        EXPECT_EQ(inTheFile(QStringLiteral("Feed")).toString(), each.stored.toString()) << each.name;
        EXPECT_EQ(UserDefaults::value(QStringLiteral("Feed")).toString(), each.stored.toString()) << each.name;
    }
    EXPECT_EQ(inTheFile(QStringLiteral("Days")).toInt(), 3);
}

TEST(UserDefaultsWrites, ARefusedWriteIsToldAndNotBelieved)
{
    TemporaryHome home;
    // A file where the settings folder should be: nothing can be written below it.
    const QString folder = QFileInfo(UserDefaults::filePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString told;
    UserDefaults::setValuesLater({{QStringLiteral("Feed"), QStringLiteral("https://a.example/")}},
                                 [&told](const QString& failure) { told = failure; });
    UserDefaults::finishWrites();
    ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }, 5000));
    EXPECT_TRUE(told.contains(UserDefaults::filePath())) << told.toStdString();
    EXPECT_FALSE(UserDefaults::value(QStringLiteral("Feed")).isValid());
}
