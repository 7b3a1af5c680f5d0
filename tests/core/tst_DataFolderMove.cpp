// The data root's move: which destinations are refused before anything is copied, the
// copy with its links and permissions, the switch of the paths file keeping its other
// fields, and a failed copy leaving nothing behind.
#include "core/DataFolderMove.h"
#include "core/SettingsManager.h"

#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates missing parent folders first. A failed ASSERT_TRUE leaves this helper only, so the
// calling test runs on with the failure recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that can't be opened reads as empty, so callers compare with contents that aren't empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DataFolderMoveTest : public ::testing::Test
{
protected:
    // Lays out a small root of three files at different depths. The progress count in the copy
    // test goes with that number, so a file added here may change it.
    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        m_root = SettingsManager::rootFolderPath();
        writeFile(m_root + QStringLiteral("/Data/store.abc"), "sealed");
        writeFile(m_root + QStringLiteral("/Data/Account/Campaigns/c1/Campaign.db"), QByteArray(100'000, 'c'));
        writeFile(m_root + QStringLiteral("/Logs/today.log"), "line\n");
    }

    TemporaryHome m_home;
    QTemporaryDir m_elsewhere;
    QString m_root;
};

TEST_F(DataFolderMoveTest, DestinationsRefusedBeforeAnythingIsCopied)
{
    const QString occupied = m_elsewhere.path() + QStringLiteral("/occupied");
    // The file goes below destinationFor(occupied), not into the chosen folder itself, because the
    // derived path is the one handed to check.
    writeFile(DataFolderMove::destinationFor(occupied) + QStringLiteral("/old.txt"), "keep me");
    const QString emptyOne = m_elsewhere.path() + QStringLiteral("/empty");
    QDir().mkpath(DataFolderMove::destinationFor(emptyOne));
    // A file where the folder would be made: nothing can be written there.
    const QString blocked = m_elsewhere.path() + QStringLiteral("/blocked");
    writeFile(blocked, "a file");

    struct Case
    {
        const char* label;
        QString destination;
        DataFolderMove::Refusal expected;
    };
    using R = DataFolderMove::Refusal;
    // The dot-dot row names the root by a different text, so paths have to be resolved before they
    // are compared. The first two rows pass the path bare; the others go through destinationFor,
    // as a chosen folder would.
    const Case cases[] = {
        {"the root itself", m_root, R::SameFolder},
        {"the root through a dot-dot", m_root + QStringLiteral("/Data/.."), R::SameFolder},
        {"inside the root", DataFolderMove::destinationFor(m_root + QStringLiteral("/Data")), R::InsideRoot},
        {"a folder holding files", DataFolderMove::destinationFor(occupied), R::NotEmpty},
        {"under a file", DataFolderMove::destinationFor(blocked), R::NotWritable},
        {"an empty folder", DataFolderMove::destinationFor(emptyOne), R::None},
        {"a new folder", DataFolderMove::destinationFor(m_elsewhere.path() + QStringLiteral("/new")), R::None},
    };
    for (const Case& row : cases)
        EXPECT_EQ(DataFolderMove::check(m_root, row.destination), row.expected) << row.label;
    // Nothing was copied nor removed by the checks.
    EXPECT_EQ(readFile(DataFolderMove::destinationFor(occupied) + QStringLiteral("/old.txt")), "keep me");
    // A Data folder here would mean that the tree had been copied into itself.
    EXPECT_FALSE(
        QFileInfo::exists(DataFolderMove::destinationFor(m_root + QStringLiteral("/Data")) + QStringLiteral("/Data")));
    EXPECT_EQ(readFile(m_root + QStringLiteral("/Data/store.abc")), "sealed");
    // The same destination was accepted above, so the refusal comes from the empty root path
    // alone.
    EXPECT_EQ(DataFolderMove::check(QString(), DataFolderMove::destinationFor(emptyOne)), R::NoRoot);
}

TEST_F(DataFolderMoveTest, CopyCarriesTheTreeWithItsLinksAndPermissions)
{
    const QString secret = m_root + QStringLiteral("/Data/store.abc");
    // Owner-only access differs from what a new file usually gets, so a copy that dropped the
    // permissions would show.
    ASSERT_TRUE(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    // The link's target is relative. In the copy it has to lead to the new Account folder; a link
    // still leading to the old root would break once that root is removed.
    ASSERT_TRUE(QFile::link(QStringLiteral("Account"), m_root + QStringLiteral("/Data/current")));
    const QString destination = DataFolderMove::destinationFor(m_elsewhere.path());
    ASSERT_EQ(DataFolderMove::check(m_root, destination), DataFolderMove::Refusal::None);

    // Starting at -1 lets a first report of 0 bytes pass the check that progress doesn't go
    // backwards.
    qint64 lastCopied = -1;
    qint64 lastTotal = -1;
    int calls = 0;
    QString error;
    ASSERT_TRUE(DataFolderMove::copy(
        m_root, destination,
        [&](qint64 copied, qint64 total) {
            EXPECT_GE(copied, lastCopied);
            lastCopied = copied;
            lastTotal = total;
            ++calls;
        },
        nullptr, &error))
        << error.toStdString();
    // One call for each file from SetUp; the 100,000-byte file doesn't add more.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(lastCopied, lastTotal);
    EXPECT_EQ(readFile(destination + QStringLiteral("/Data/Account/Campaigns/c1/Campaign.db")),
              QByteArray(100'000, 'c'));
    // In Qt's permission flags this mask keeps the user, group and other bits and drops the owner
    // bits, which sit above it.
    EXPECT_EQ(QFile::permissions(destination + QStringLiteral("/Data/store.abc")) & 0x0FFF,
              QFile::permissions(secret) & 0x0FFF);
    EXPECT_EQ(QFileInfo(destination + QStringLiteral("/Data/current")).symLinkTarget(),
              destination + QStringLiteral("/Data/Account"));
    // The copy leaves the old root and the settings alone.
    EXPECT_TRUE(QFileInfo::exists(secret));
    EXPECT_EQ(SettingsManager::rootFolderPath(), m_root);
}

TEST_F(DataFolderMoveTest, CancelledCopyLeavesNothingAtTheDestination)
{
    const QString destination = DataFolderMove::destinationFor(m_elsewhere.path());
    ASSERT_EQ(DataFolderMove::check(m_root, destination), DataFolderMove::Refusal::None);
    // The flag is set before the copy starts, so the outcome doesn't depend on timing.
    const std::atomic<bool> cancelled = true;
    QString error;
    EXPECT_FALSE(DataFolderMove::copy(m_root, destination, {}, &cancelled, &error));
    // Cancelling is reported like a failure: false, with a text in error.
    EXPECT_FALSE(error.isEmpty());
    // Hidden entries count too, so a leftover dot file would fail this. A destination folder that
    // doesn't exist passes.
    EXPECT_TRUE(QDir(destination).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(QFileInfo::exists(m_root + QStringLiteral("/Data/store.abc")));
}

TEST_F(DataFolderMoveTest, SwitchKeepsTheOtherFieldsAndRemovalEmptiesTheOldRoot)
{
    std::optional<PathsSettings> paths = SettingsManager::paths();
    ASSERT_TRUE(paths);
    // Made-up paths are enough, as these fields are just carried along. They show that switchTo
    // starts from the saved settings rather than from blank ones.
    paths->previousRootFolderPath = QStringLiteral("/old/place");
    paths->dataFolderPath = QStringLiteral("/data/place");
    ASSERT_TRUE(SettingsManager::savePathsSettings(*paths));
    const QString destination = DataFolderMove::destinationFor(m_elsewhere.path());
    QString error;
    // Nothing was copied beforehand, so switchTo doesn't require the data to be at the
    // destination. Copying first is up to the caller.
    ASSERT_TRUE(DataFolderMove::switchTo(destination, &error)) << error.toStdString();
    const std::optional<PathsSettings> switched = SettingsManager::paths();
    ASSERT_TRUE(switched);
    EXPECT_EQ(switched->rootFolderPath, destination);
    EXPECT_EQ(switched->previousRootFolderPath, QStringLiteral("/old/place"));
    EXPECT_EQ(switched->dataFolderPath, QStringLiteral("/data/place"));

    // The old root comes from m_root, since the settings name the destination by now. Removing
    // after the switch means the saved path doesn't point at a deleted folder in between.
    ASSERT_TRUE(DataFolderMove::removeOld(m_root, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_root));
}

} // namespace
