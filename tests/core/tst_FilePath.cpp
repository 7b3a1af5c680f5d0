/*
 * Checks the path helpers in two ways. Tables of plain strings go through the joining, splitting
 * and validity functions, where no file is needed, and each row is reported with its input when it
 * fails. The remaining tests work on real folders: a fixture owns a temporary folder, creates
 * files in it and then asks the helpers to make, list, remove or judge them. The last test also
 * changes the working folder of the process and has to put it back before it ends.
 */
#include "core/FilePath.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct JoinCase
{
    const char* base;
    const char* component;
    const char* expected;
};

} // namespace

// Slashes at the joint are collapsed and one at the end of the component is dropped: "/root//"
// with "/Data/" gives "/root/Data". A slash inside the component stays, as in "a/b".
TEST(FilePath, JoinPutsExactlyOneSlashBetweenParts)
{
    const JoinCase cases[] = {
        {"/root", "Data", "/root/Data"},
        {"/root/", "Data", "/root/Data"},
        {"/root//", "/Data/", "/root/Data"},
        {"/", "Data", "/Data"},
        {"/root", "", "/root"},
        {"/root/", "", "/root"},
        {"", "Data", "Data"},
        {"/root", "a/b", "/root/a/b"},
        {"/with space", "é è", "/with space/é è"},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(FilePath::join(QString::fromUtf8(c.base), QString::fromUtf8(c.component)),
                  QString::fromUtf8(c.expected))
            << c.base << " + " << c.component;
    }
    EXPECT_EQ(FilePath::join(QStringLiteral("/r"), QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("/r/a/b"));
}

// Null is carried through, so a caller that failed to find its base folder does not end up with a
// usable relative path such as "Data".
TEST(FilePath, JoinKeepsANullBaseNull)
{
    EXPECT_TRUE(FilePath::join(QString(), QStringLiteral("Data")).isNull());
    EXPECT_TRUE(FilePath::join(QString(), QStringLiteral("a"), QStringLiteral("b")).isNull());
}

struct NameCase
{
    const char* path;
    const char* lastComponent;
    const char* extension;
    const char* withoutExtension;
};

// A dot at the start of a name begins no extension: ".metadata" has none, while ".metadata.bak"
// has "bak". Otherwise the last dot decides, so "archive.tar.gz" splits into "archive.tar" and
// "gz". A slash at the end is ignored and case is kept.
TEST(FilePath, ExtensionsFollowTheLeadingDotRule)
{
    const NameCase cases[] = {
        {"/a/b/list.csv", "list.csv", "csv", "list"},
        {"/a/b/archive.tar.gz", "archive.tar.gz", "gz", "archive.tar"},
        {"/a/.metadata", ".metadata", "", ".metadata"},
        {"/a/.metadata.bak", ".metadata.bak", "bak", ".metadata"},
        {"/a/x.metadata", "x.metadata", "metadata", "x"},
        {"/a/folder.d/", "folder.d", "d", "folder"},
        {"/a/noext", "noext", "", "noext"},
        {"name.TXT", "name.TXT", "TXT", "name"},
        {"/", "/", "", "/"},
    };
    for (const NameCase& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(FilePath::lastComponent(path), QString::fromUtf8(c.lastComponent)) << c.path;
        EXPECT_EQ(FilePath::extension(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(FilePath::lastComponentWithoutExtension(path), QString::fromUtf8(c.withoutExtension)) << c.path;
    }
}

TEST(FilePath, SafeComponentsAreShortIdentifiers)
{
    for (const char* good :
         {"abc", "AbC-_09", "0000000000000000000000", "5f0c9a52-1b7e-4c1a-9d2e-0a1b2c3d4e5f", ".abc"})
        EXPECT_TRUE(FilePath::isSafeComponent(QString::fromUtf8(good))) << good;
    // A leading dot alone is accepted above, but a dot further on is not: ".abc" passes, "a.b" and
    // ".a.b" fail.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a\nb", "a\rb", "/abs", "../x", "x/..", "a..b", "a.b", "é",
                            "a b", "a\tb", "..abc", ".a.b", "./x", ".."})
        EXPECT_FALSE(FilePath::isSafeComponent(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(FilePath::isSafeComponent(QString()));
    EXPECT_FALSE(FilePath::isSafeComponent(QString(256, u'a')));
}

// Paths are compared after "." and ".." are resolved: "/d/Campaigns/c1/x/.." becomes
// "/d/Campaigns/c1" and counts as inside, "/d/Campaigns/." is the folder itself and does not.
// "/d/CampaignsX/c1" shows that a shared text prefix is not enough.
TEST(FilePath, StrictlyInsideMeansBelowTheFolderOnceCleaned)
{
    const struct
    {
        const char* path;
        bool inside;
    } cases[] = {
        {"/d/Campaigns/c1", true},   {"/d/Campaigns/c1/x/..", true},
        {"/d/Campaigns", false},     {"/d/Campaigns/.", false},
        {"/d/Campaigns/..", false},  {"/d/Campaigns/../Lists", false},
        {"/d/CampaignsX/c1", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePath::isStrictlyInside(QString::fromLatin1(c.path), QStringLiteral("/d/Campaigns/")), c.inside)
            << c.path;
}

class FilePathOnDisk : public ::testing::Test
{
protected:
    QString at(const QString& relative) const { return m_dir.filePath(relative); }
    // Creates an empty file whose parent folder must already exist. A failed ASSERT leaves only
    // this helper; the calling test is marked as failed but goes on.
    void touch(const QString& relative) const
    {
        QFile file(at(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};

TEST_F(FilePathOnDisk, MakePathCreatesEveryMissingParent)
{
    const QString deep = at(QStringLiteral("a/b/c"));
    EXPECT_TRUE(FilePath::makePath(deep));
    EXPECT_TRUE(FilePath::isFolder(deep));
    EXPECT_TRUE(FilePath::makePath(deep)) << "an existing folder is fine";
}

TEST_F(FilePathOnDisk, MakePathFailsWithAReasonWhenAFileIsInTheWay)
{
    touch(QStringLiteral("file"));
    QString error;
    EXPECT_FALSE(FilePath::makePath(at(QStringLiteral("file")), &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the second check cannot pass on the text left by the first failure.
    error.clear();
    EXPECT_FALSE(FilePath::makePath(at(QStringLiteral("file/below")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(FilePathOnDisk, ListEntriesGivesNamesWithoutDotEntries)
{
    touch(QStringLiteral("one"));
    touch(QStringLiteral(".hidden"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    QStringList names;
    ASSERT_TRUE(FilePath::listEntries(m_dir.path(), &names));
    // Sorted because the test relies on no order of the listing; "." sorts before letters, which
    // puts ".hidden" first.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral(".hidden"), QStringLiteral("one"), QStringLiteral("sub")}));

    QString error;
    QStringList none;
    EXPECT_FALSE(FilePath::listEntries(at(QStringLiteral("missing")), &none, &error));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("missing")));
}

TEST_F(FilePathOnDisk, RemoveEntryTakesFoldersWithTheirContentAndLinksNotTheirTargets)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tree/inner")));
    touch(QStringLiteral("tree/inner/file"));
    touch(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("target")), at(QStringLiteral("link"))));

    EXPECT_TRUE(FilePath::removeEntry(at(QStringLiteral("tree"))));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("tree"))));
    EXPECT_TRUE(FilePath::removeEntry(at(QStringLiteral("link"))));
    // isSymLink looks at the link itself, whereas exists would follow it to the target.
    EXPECT_FALSE(QFileInfo(at(QStringLiteral("link"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("target"))));
}

TEST_F(FilePathOnDisk, DeletabilityFollowsThePermissionsOfTheParent)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
    touch(QStringLiteral("locked/file"));
    EXPECT_TRUE(FilePath::isDeletable(at(QStringLiteral("locked/file"))));
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    // On Unix, deleting a file needs write permission on its folder, not on the file, so only the
    // folder is changed.
    QFile::setPermissions(at(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(FilePath::isDeletable(at(QStringLiteral("locked/file"))));
    // Write permission comes back so that the temporary folder can be emptied when the fixture is
    // destroyed.
    QFile::setPermissions(at(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FilePath, FolderRemovalRefusesPathsThatNameTheWorkingFolderOrAboveTheData)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString previous = QDir::currentPath();
    // With the working folder moved here, the relative path "kept" names a folder that exists. Its
    // refusal below therefore comes from the form of the path, not from a missing folder.
    ASSERT_TRUE(QDir::setCurrent(scratch.path()));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("kept/inner")));

    // A failed path computation gives an empty or relative path: nothing is removed.
    for (const char* refused : {"", ".", "kept", "kept/inner", "/"})
        EXPECT_FALSE(FilePath::removeFolderTree(QLatin1String(refused))) << refused;
    EXPECT_FALSE(FilePath::removeFolderTree(QDir::homePath()));
    EXPECT_TRUE(QFileInfo(scratch.path() + QStringLiteral("/kept/inner")).isDir());

    // The same folder is removed once it is named by its absolute path.
    EXPECT_TRUE(FilePath::removeFolderTree(scratch.path() + QStringLiteral("/kept")));
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + QStringLiteral("/kept")));
    // The working folder belongs to the whole process, and scratch is deleted at the end of this
    // test, so later tests need the former one back.
    QDir::setCurrent(previous);
}
