/*
 * Installs small archives made in memory and checks both what is unpacked and what is left behind
 * after a refusal. The first tests go through a template's installArchive, which fills its work
 * folder; the later ones call ZipArchive directly on a file, with limits or damage chosen for the
 * case. Throughout, extraction is expected to be all or nothing: a refused archive gives an error
 * code and leaves the target as it was, even if some of its entries were good.
 */
#include "TemplateTestSupport.h"
#include "core/ZipArchive.h"

using namespace campaigntest;

namespace {

class TemplateArchive : public TemplateFixture
{
protected:
    // What a refused archive may leave: the temporary templates folder's own layout,
    // with no file of the archive anywhere under the data root or beside it.
    void expectNothingUnpacked()
    {
        // Walks the whole test home, not only the work folder, and compares endings, so a file
        // that landed in an unexpected folder is found too.
        const QStringList everything = tree(m_home.path());
        for (const QString& entry : everything) {
            EXPECT_FALSE(entry.endsWith(QStringLiteral("evil.txt"))) << entry.toStdString();
            EXPECT_FALSE(entry.endsWith(QStringLiteral("Content.html"))) << entry.toStdString();
        }
    }
};

// The usual shape of a template archive: one top folder around everything. A name ending in a
// slash, with no content, is a folder entry.
QList<ZipWriter::Entry> goodTemplate()
{
    return {{QStringLiteral("spring/"), {}},
            {QStringLiteral("spring/Template.db"), QByteArrayLiteral("db")},
            {QStringLiteral("spring/Content.html"), QByteArrayLiteral("<html></html>")},
            {QStringLiteral("spring/OriginalImages/obj-a.png"), QByteArrayLiteral("png")}};
}

} // namespace

TEST_F(TemplateArchive, ATopFolderBecomesTheWorkFolderAndTheArchiveGoes)
{
    auto entry = Template::create(account());
    Error error;
    ASSERT_TRUE(entry->installArchive(zip(goodTemplate()), &error)) << error.description().toStdString();
    const QString work = entry->workFolder();
    // The top folder is dropped on the way: spring/Content.html becomes Content.html.
    EXPECT_EQ(tree(work), QStringList({QStringLiteral("Content.html"), QStringLiteral("OriginalImages"),
                                       QStringLiteral("OriginalImages/obj-a.png"), QStringLiteral("Template.db")}));
    EXPECT_EQ(readFile(work + QStringLiteral("/Content.html")), QByteArrayLiteral("<html></html>"));
    // Neither the downloaded archive nor its unpacked form may stay once the work folder is
    // filled.
    EXPECT_FALSE(QFileInfo::exists(tempTemplates() + QStringLiteral("/downloaded")));
    EXPECT_TRUE(tree(tempTemplates() + QStringLiteral("/unzipped")).isEmpty());
}

TEST_F(TemplateArchive, FilesAtTheTopOfTheArchiveFillTheWorkFolder)
{
    auto entry = Template::create(account());
    ASSERT_TRUE(entry->installArchive(zip({{QStringLiteral("Content.html"), QByteArrayLiteral("x")},
                                           {QStringLiteral("Template.db"), QByteArrayLiteral("y")}})));
    EXPECT_EQ(tree(entry->workFolder()), QStringList({QStringLiteral("Content.html"), QStringLiteral("Template.db")}));
}

TEST_F(TemplateArchive, UnsafeArchivesAreRefusedWithNothingWritten)
{
    // In the first and last case a good Content.html accompanies the bad entry and must not be
    // written either. The nested case enters spring, leaves it again and then climbs one level
    // above the target. The third value, true, makes the entry a link.
    const struct
    {
        const char* what;
        QList<ZipWriter::Entry> entries;
    } cases[] = {
        {"parent folder", {{QStringLiteral("spring/Content.html"), "x"}, {QStringLiteral("../evil.txt"), "evil"}}},
        {"nested parent", {{QStringLiteral("spring/../../evil.txt"), "evil"}}},
        {"absolute", {{QStringLiteral("/tmp/evil.txt"), "evil"}}},
        {"backslashes", {{QStringLiteral("spring\\..\\..\\evil.txt"), "evil"}}},
        {"drive letter", {{QStringLiteral("C:/evil.txt"), "evil"}}},
        {"link", {{QStringLiteral("spring/link"), "/etc", true}, {QStringLiteral("spring/Content.html"), "x"}}},
    };
    for (const auto& c : cases) {
        // A new template for each case, so that one refusal cannot hide what another left behind.
        auto entry = Template::create(account());
        Error error;
        EXPECT_FALSE(entry->installArchive(zip(c.entries), &error)) << c.what;
        EXPECT_EQ(error.domain, ZipArchive::ErrorDomain) << c.what;
        EXPECT_EQ(error.code, ZipArchive::UnsafeEntry) << c.what;
        EXPECT_TRUE(tree(entry->workFolder()).isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(tempTemplates() + QStringLiteral("/unzipped/") + entry->temporaryFolderId()))
            << c.what;
        expectNothingUnpacked();
    }
    // The absolute path points outside the test home, where expectNothingUnpacked does not look.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
}

TEST_F(TemplateArchive, SizeAndCountLimitsAndDamage)
{
    const QString folder = m_home.path() + QStringLiteral("/out");
    const QString archivePath = m_home.path() + QStringLiteral("/a.zip");
    ZipArchive::Limits limits;
    // Small limits, so that four entries break the first and a few kilobytes the second.
    limits.maxEntries = 3;
    limits.maxTotalBytes = 1000;

    writeFile(archivePath, zip({{QStringLiteral("a"), "1"},
                                {QStringLiteral("b"), "2"},
                                {QStringLiteral("c"), "3"},
                                {QStringLiteral("d"), "4"}}));
    Error error;
    EXPECT_FALSE(ZipArchive::extract(archivePath, folder, limits, &error));
    EXPECT_EQ(error.code, ZipArchive::TooLarge);

    // Highly compressible: small archive, large content, stopped while inflating.
    writeFile(archivePath, zip({{QStringLiteral("small"), "ok"}, {QStringLiteral("big"), QByteArray(5000, 'z')}}));
    EXPECT_FALSE(ZipArchive::extract(archivePath, folder, limits, &error));
    EXPECT_EQ(error.code, ZipArchive::TooLarge);
    // The first entry fitted the limit, yet neither it nor the folder may remain.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Starts like an archive but has no directory, so it fails on opening and not on an entry.
    writeFile(archivePath, "PK\x03\x04 not really a zip");
    EXPECT_FALSE(ZipArchive::extract(archivePath, folder, limits, &error));
    EXPECT_EQ(error.code, ZipArchive::CannotOpen);

    // The dots in the first name disappear, giving a/b.txt. The second name creates an empty
    // folder.
    writeFile(archivePath, zip({{QStringLiteral("./a/./b.txt"), "b"}, {QStringLiteral("a/c/"), {}}}));
    ASSERT_TRUE(ZipArchive::extract(archivePath, folder, limits, &error)) << error.description().toStdString();
    EXPECT_EQ(tree(folder), QStringList({QStringLiteral("a"), QStringLiteral("a/b.txt"), QStringLiteral("a/c")}));
}

TEST_F(TemplateArchive, EntryPathsAreCheckedOneByOne)
{
    // A null expectation means the name is refused. A trailing slash is kept, since it marks a
    // folder, and a/../b is refused although it would stay inside the target.
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {{"a/b.png", "a/b.png"}, {"./a//b", "a/b"}, {"dir/", "dir/"},   {"..", nullptr},
                 {"a/../b", nullptr},    {"/abs", nullptr}, {"c:\\x", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        const QString path = ZipArchive::safeEntryPath(QString::fromLatin1(c.name));
        if (c.expected)
            EXPECT_EQ(path, QString::fromLatin1(c.expected)) << c.name;
        else
            EXPECT_TRUE(path.isNull()) << c.name;
    }
}

namespace {

class ZipArchiveExtraction : public TemplateFixture
{
protected:
    // The marker tells a missing file from an empty one, which would both read as no bytes.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

} // namespace

// Extracting over files already in the folder: when a later entry is damaged, the files
// an earlier entry would have replaced are as they were and nothing new is left; when
// the archive is whole, every file is replaced and is its owner's only.
TEST_F(ZipArchiveExtraction, ADamagedEntryRestoresWhatItWouldHaveOverwritten)
{
    const QString folder = m_home.path() + QStringLiteral("/target");
    const QString archivePath = m_home.path() + QStringLiteral("/a.zip");
    writeFile(folder + QStringLiteral("/a.txt"), "old a");
    writeFile(folder + QStringLiteral("/b.txt"), "old b");
    // The order matters: an overwritten file and a new one in a new folder come before the damaged
    // last entry, so both kinds have to be undone.
    const QList<ZipWriter::Entry> entries{
        {QStringLiteral("a.txt"), "new a"}, {QStringLiteral("sub/c.txt"), "new c"}, {QStringLiteral("b.txt"), "new b"}};
    QByteArray damaged = zip(entries);
    // The checksum the central directory gives for the last entry, which is checked
    // once that entry is read.
    const qsizetype central = damaged.lastIndexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    // The checksum follows the 4-byte signature and six 2-byte fields, hence offset 16. XOR with a
    // value other than zero is certain to change the byte, and the entry's data stays intact.
    damaged[central + 16] = char(damaged[central + 16] ^ 0x5A);
    writeFile(archivePath, damaged);
    Error error;
    EXPECT_FALSE(ZipArchive::extract(archivePath, folder, {}, &error));
    EXPECT_EQ(error.code, ZipArchive::Corrupt);
    EXPECT_EQ(contentOf(folder + QStringLiteral("/a.txt")), "old a");
    EXPECT_EQ(contentOf(folder + QStringLiteral("/b.txt")), "old b");
    // The new folder sub is gone as well, not just the file in it.
    EXPECT_EQ(tree(folder), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));

    writeFile(archivePath, zip(entries));
    ASSERT_TRUE(ZipArchive::extract(archivePath, folder, {}, &error)) << error.description().toStdString();
    EXPECT_EQ(contentOf(folder + QStringLiteral("/a.txt")), "new a");
    EXPECT_EQ(contentOf(folder + QStringLiteral("/sub/c.txt")), "new c");
    EXPECT_EQ(tree(folder), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("sub"),
                                         QStringLiteral("sub/c.txt")}));
    // Reading and writing by the group or by others; none of these bits may be set on the new file
    // or its folder.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/sub/c.txt")).permissions() & others);
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/sub")).permissions() & others);
}

// An archive whose directory is damaged is refused with the reason and nothing of it is
// unpacked, whatever part of the directory is hit; a whole empty archive is no error.
TEST_F(ZipArchiveExtraction, ADamagedDirectoryIsRefusedWithNothingUnpacked)
{
    const QString folder = m_home.path() + QStringLiteral("/target");
    const QString archivePath = m_home.path() + QStringLiteral("/a.zip");
    const QByteArray whole = zip({{QStringLiteral("a.txt"), "new a"},
                                  {QStringLiteral("sub/c.txt"), "new c"},
                                  {QStringLiteral("b.txt"), "new b"}});
    // Finds the header with index n, counting from 0. Each search starts one byte after the last
    // match, and the first one at 0 because at begins at -1.
    const auto centralEntry = [&](int n) {
        qsizetype at = -1;
        for (int i = 0; i <= n; ++i)
            at = whole.indexOf("PK\x01\x02", at + 1);
        return at;
    };
    const qsizetype end = whole.lastIndexOf("PK\x05\x06");
    ASSERT_GT(centralEntry(2), 0);
    ASSERT_GT(end, 0);
    // Overwrites as many bytes as it is given, so the length and the other offsets stay valid. It
    // works on a copy, and the cases do not add up.
    const auto withBytes = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray damaged = whole;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"the first entry of the directory", withBytes(centralEntry(0) + 2, QByteArray(2, '\0'))},
        {"the second entry of the directory", withBytes(centralEntry(1) + 2, QByteArray(2, '\0'))},
        {"the last entry of the directory", withBytes(centralEntry(2), "XXXX")},
        {"an end record counting more entries", withBytes(end + 8, QByteArray("\x05\x00\x05\x00", 4))},
        {"an end record counting none", withBytes(end + 8, QByteArray(4, '\0'))},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        writeFile(archivePath, entry.bytes);
        Error error;
        EXPECT_FALSE(ZipArchive::extract(archivePath, folder, {}, &error));
        // Which of the two codes appears may depend on the part that was hit; either counts as a
        // refusal.
        EXPECT_TRUE(error.code == ZipArchive::Corrupt || error.code == ZipArchive::CannotOpen) << error.code;
        EXPECT_FALSE(error.description().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder));
    }

    // The smallest archive there is: the 22-byte end record alone, a 4-byte signature and 18 zeros
    // that count no entries.
    writeFile(archivePath, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    Error error;
    EXPECT_TRUE(ZipArchive::extract(archivePath, folder, {}, &error)) << error.description().toStdString();
    EXPECT_TRUE(tree(folder).isEmpty());
}
