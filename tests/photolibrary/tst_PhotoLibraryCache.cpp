// Where the cache puts an element's file: each component made safe, always under the
// thumbnails folder, and the element's own name rather than its url's last part.
#include "QtPrinters.h"
#include "TemporaryHome.h"

#include "core/FilePath.h"
#include "photolibrary/PhotoLibraryCache.h"
#include "photolibrary/PhotoLibraryElement.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A missing url and an empty one are different inputs: std::nullopt gives no path at all, while an
// empty QString still gives one.
PhotoLibraryElement element(const QString& name, const std::optional<QString>& url)
{
    PhotoLibraryElement made;
    made.name = name;
    made.kind = QStringLiteral("photo");
    made.url = url;
    return made;
}

} // namespace

// Names and urls that try to climb out of the folder are not refused: each still gets a path, and
// that path has to lie inside the thumbnails folder.
TEST(PhotoLibraryCache, EveryPathStaysUnderTheThumbnailsFolder)
{
    const PhotoLibraryCache cache(QStringLiteral("/data/Cache"));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("rose.jpg"), QStringLiteral("/img/lib/flowers/rose.jpg")},
        {QStringLiteral("../x"), QStringLiteral("/img/lib/x.jpg")},
        {QStringLiteral(".."), QStringLiteral("/img/../../../etc/passwd")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("img/./lib/")},
        {QStringLiteral("a\\..\\..\\b"), QStringLiteral("//")},
        {QString(1000, u'n'), QStringLiteral("/img/%1/p.jpg").arg(QString(1000, u'f'))},
        {QStringLiteral("a.jpg"), QString()},
    };
    for (const auto& [name, url] : cases) {
        const std::optional<QString> path = cache.pathForItem(element(name, url));
        // Stops the test before the path is dereferenced below. The message takes the first 20
        // characters because one name is 1000 letters long.
        ASSERT_TRUE(path) << name.left(20).toStdString();
        EXPECT_TRUE(FilePath::isStrictlyInside(*path, cache.thumbnailsFolder())) << path->toStdString();
        // The + 1 skips the slash after the folder, so the split yields just the components that
        // the cache added.
        for (const QString& component : path->mid(cache.thumbnailsFolder().size() + 1).split(u'/')) {
            EXPECT_TRUE(FilePath::isSafeComponent(component)) << component.toStdString();
            // The 1000-letter name and the 1000-letter folder must both come out shortened, since
            // each becomes one component.
            EXPECT_LE(component.size(), 200);
        }
    }
    EXPECT_FALSE(cache.pathForItem(element(QStringLiteral("rose.jpg"), std::nullopt)));
    // No name, no file: it would be the folder itself.
    EXPECT_FALSE(cache.pathForItem(element(QString(), QStringLiteral("/img/lib/a.jpg"))));
}

TEST(PhotoLibraryCache, TheFileFollowsTheUrlsFolderAndTheElementsName)
{
    const PhotoLibraryCache cache(QStringLiteral("/data/Cache"));
    const QString rose =
        *cache.pathForItem(element(QStringLiteral("rose.jpg"), QStringLiteral("/img/lib/flowers/a.jpg")));
    const QString sameName =
        *cache.pathForItem(element(QStringLiteral("rose.jpg"), QStringLiteral("/img/lib/flowers/b.jpg")));
    const QString otherFolder =
        *cache.pathForItem(element(QStringLiteral("rose.jpg"), QStringLiteral("/img/lib/trees/a.jpg")));
    const QString otherCase =
        *cache.pathForItem(element(QStringLiteral("Rose.jpg"), QStringLiteral("/img/lib/flowers/a.jpg")));
    // The last part of the url, a.jpg or b.jpg, plays no part in the path, so two elements with
    // the same name in the same folder share one cache file.
    EXPECT_EQ(rose, sameName);
    EXPECT_NE(rose, otherFolder);
    // The paths are compared as text, so rose.jpg and Rose.jpg must differ whatever the disk's
    // file system makes of case.
    EXPECT_NE(rose, otherCase);
}

TEST(PhotoLibraryCache, SealedDataReadsBackAndADamagedFileIsRemoved)
{
    // Declared before the cache, so the folder outlives the object that uses it.
    TemporaryHome home;
    const PhotoLibraryCache cache(home.path() + QStringLiteral("/Cache"));
    cache.createFolders();
    const QString path = *cache.pathForItem(element(QStringLiteral("a.png"), QStringLiteral("/img/lib/a.png")));
    // The eight bytes of the PNG signature and 64 letters, 72 bytes in all. It need not decode as
    // a picture, because write and read are compared byte for byte.
    const QByteArray data = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');
    ASSERT_TRUE(cache.write(path, data));
    EXPECT_EQ(cache.read(path), data);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data); // a plain picture in place of the sealed one
    // Closing flushes the buffered bytes to disk; without it the read below could meet an empty
    // file.
    file.close();
    // The read itself removes a file it cannot unseal, so it has to come before the check that the
    // file is gone.
    EXPECT_FALSE(cache.read(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(cache.read(path)); // none, and nothing else happens
}
