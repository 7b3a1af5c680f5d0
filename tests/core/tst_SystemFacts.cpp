/*
 * Checks the hardware facts and the rates derived from them. The disk tests build a small
 * sysfs-like tree in a temporary folder and pass its root to SystemFacts, so their answers do not
 * depend on the machine. The CategoriesTODO rates are read from the real machine, and so are
 * compared with the same formula over the SystemFacts values instead of fixed numbers.
 */
#include "core/CategoriesTODO.h"
#include "core/SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small device tree: <root>/devices/... with the /dev/block links that name them.
class FakeSysfs
{
public:
    // A disk with its rotational flag (an empty flag writes no queue file).
    void addDisk(const QString& disk, unsigned major, unsigned minor, const QByteArray& rotational)
    {
        const QString folder = root() + QStringLiteral("/devices/pci0000:00/block/") + disk;
        QDir().mkpath(folder + QStringLiteral("/queue"));
        // Tests for null, not for empty: QByteArray() skips the file, while a non-null empty array
        // would create an empty one. The queue folder exists in both cases.
        if (!rotational.isNull())
            write(folder + QStringLiteral("/queue/rotational"), rotational);
        link(folder, major, minor);
    }
    void addPartition(const QString& disk, const QString& partition, unsigned major, unsigned minor)
    {
        // The partition lies inside its disk's folder and gets no queue folder of its own, so the
        // flag can only be found one level up.
        const QString folder = root() + QStringLiteral("/devices/pci0000:00/block/") + disk + u'/' + partition;
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/partition"), "1\n");
        link(folder, major, minor);
    }
    QString root() const { return m_dir.path(); }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void link(const QString& target, unsigned major, unsigned minor)
    {
        QDir().mkpath(root() + QStringLiteral("/dev/block"));
        // The link is named after the device numbers, for example 259:2, and points to the device
        // folder.
        ASSERT_TRUE(QFile::link(target, root() + QStringLiteral("/dev/block/%1:%2").arg(major).arg(minor)));
    }
    // Deletes the tree when destroyed, so the FakeSysfs must outlive the checks that use its root.
    QTemporaryDir m_dir;
};

} // namespace

TEST(SystemFacts, SolidStateDiskFromTheDiskOfAPartition)
{
    FakeSysfs sys;
    sys.addDisk(QStringLiteral("nvme0n1"), 259, 0, "0\n");
    sys.addPartition(QStringLiteral("nvme0n1"), QStringLiteral("nvme0n1p2"), 259, 2);
    sys.addDisk(QStringLiteral("sda"), 8, 0, "1\n");
    sys.addPartition(QStringLiteral("sda"), QStringLiteral("sda1"), 8, 1);
    sys.addDisk(QStringLiteral("dm-0"), 253, 0, "0\n");
    sys.addDisk(QStringLiteral("odd"), 11, 0, QByteArray());

    struct Case
    {
        unsigned major;
        unsigned minor;
        bool solidState;
    };
    const Case cases[] = {
        {259, 2, true}, // partition: its disk answers
        {259, 0, true}, // the disk itself
        {8, 1, false}, // spinning disk
        {8, 0, false},  {253, 0, true}, // a mapped device with its own flag
        {11, 0, false}, // no queue information
        {8, 7, false}, // unknown device
        {0, 45, false}, // anonymous device (overlay, tmpfs): no disk
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemFacts::isSolidStateDevice(c.major, c.minor, sys.root()), c.solidState)
            << c.major << ':' << c.minor;
}

TEST(SystemFacts, MissingPathsAndTreesAnswerFalse)
{
    QTemporaryDir empty;
    EXPECT_FALSE(SystemFacts::isSolidStateDisk(QStringLiteral("/no/such/file"), empty.path()));
    EXPECT_FALSE(SystemFacts::isSolidStateDisk(QString(), empty.path()));
    EXPECT_FALSE(SystemFacts::isSolidStateDisk(empty.path(), empty.path())); // no /dev/block in that tree
}

TEST(SystemFacts, DiskRateFollowsTheSolidStateTest)
{
    EXPECT_EQ(CategoriesTODO::getRateOfDisk(), CategoriesTODO::isSolidStateDisk() ? 3 : 0);
}

TEST(SystemFacts, ProcessRate)
{
    struct Case
    {
        qint64 memory;
        qint64 processors;
        qint64 rate;
    };
    // The rate is memory / 4,000,000,000 plus processors / 2, in whole numbers: 4,000,000,000
    // bytes and 3 processors give 1 + 1 = 2. Negative input counts as 0, where plain division of
    // -4 processors would give -2.
    const Case cases[] = {
        {17'179'869'184, 8, 8}, // 16 GiB and 8 processors: 4 + 4
        {3'999'999'999, 1, 0}, // both parts truncate to 0
        {4'000'000'000, 3, 2},  {0, 0, 0}, {-1, -4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemFacts::rateOfProcess(c.memory, c.processors), c.rate) << c.memory << ' ' << c.processors;
    EXPECT_EQ(CategoriesTODO::getRateOfProcess(),
              SystemFacts::physicalMemory() / 4'000'000'000 + SystemFacts::processorCount() / 2);
    EXPECT_GT(SystemFacts::physicalMemory(), 0);
    EXPECT_GT(SystemFacts::processorCount(), 0);
}
