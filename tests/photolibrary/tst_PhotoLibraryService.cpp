// The photo library against the stand-in service: the tree request, its failures, and
// the thumbnails through the encrypted cache (what is asked of the image domain, where
// files go, what they hold, and what happens to a damaged one).
#include "PhotoLibraryStandIn.h"
#include "QtPrinters.h"
#include "TemporaryHome.h"

#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "photolibrary/PhotoLibraryCache.h"
#include "photolibrary/PhotoLibraryImages.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// Both callbacks raise the same counter, so an answer followed by a failure shows up as 2. After a
// failure elements stays null.
struct TreeOutcome
{
    int calls = 0;
    std::shared_ptr<PhotoLibraryElements> elements;
    Error error;
};

// Finds the first element with exactly this name in the given list and does not descend into
// folders. Returns null when there is none, so callers check the result before using it.
PhotoLibraryElement::Ptr child(const QList<PhotoLibraryElement::Ptr>& list, const QString& name)
{
    for (const auto& element : list) {
        if (element->name == name)
            return element;
    }
    return nullptr;
}

class PhotoLibraryService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // service.
        ASSERT_TRUE(m_standIn.start(&error)) << error.toStdString();
    }

    // Asks for the tree and waits for the outcome. The callbacks write into the local outcome by
    // reference, so the wait has to come before the return.
    TreeOutcome tree()
    {
        TreeOutcome outcome;
        PhotoLibraryNetwork::callRoot(
            m_standIn.client->apiHttpClient(),
            [&](const std::shared_ptr<PhotoLibraryElements>& elements) {
                ++outcome.calls;
                outcome.elements = elements;
            },
            [&](const Error& error) {
                ++outcome.calls;
                outcome.error = error;
            });
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }, PhotoLibraryStandIn::WaitMs));
        // Exactly one callback, once.
        waitUntil([] { return false; }, 50);
        // The condition of the wait above is never true, so it runs its full time and gives a
        // second callback the chance to arrive and be counted.
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    // Loads every photo's thumbnail and answers them by name (null: none came).
    QHash<QString, QImage> thumbnails(PhotoLibraryImages& images, const QList<PhotoLibraryElement::Ptr>& photos)
    {
        QHash<QString, QImage> loaded;
        // Answers are counted apart from the hash, because two photos with the same name would
        // leave just one entry. The count also includes null images, so a failed load still ends
        // the wait.
        int answered = 0;
        for (const auto& photo : photos)
            images.loadThumbnail(photo, [&, name = photo->name](const QImage& image) {
                loaded.insert(name, image);
                ++answered;
            });
        EXPECT_TRUE(waitUntil([&] { return answered == photos.size(); }, PhotoLibraryStandIn::WaitMs));
        return loaded;
    }

    // Every PhotoLibraryImages of a test gets this same root, which is how a second one finds the
    // files of the first.
    QString cacheRoot() const { return FileSystem::cacheDirectory(); }

    TemporaryHome m_home;
    PhotoLibraryStandIn m_standIn;
};

} // namespace

TEST_F(PhotoLibraryService, TheTreeComesInTheServicesOrderAndSortsByName)
{
    const TreeOutcome outcome = tree();
    ASSERT_TRUE(outcome.elements) << outcome.error.description().toStdString();
    EXPECT_EQ(outcome.elements->tarvonelStatus, u"OK");
    QStringList names;
    for (const auto& element : outcome.elements->sortedElements())
        names << element->name;
    // Sorted by character code: "../x" comes first because a dot is 46, then the capitals, then
    // the small letters.
    EXPECT_EQ(names, (QStringList{"../x", "Food", "Textures", "abstract", "beaches", "landscapes"}));
    const auto food = child(outcome.elements->responseElements, QStringLiteral("Food"));
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->isExpandable());
    // Food also holds at least one folder, being expandable, and that folder is not part of the 2.
    EXPECT_EQ(food->photosCount(), 2);
    const auto landscapes = child(outcome.elements->responseElements, QStringLiteral("landscapes"));
    ASSERT_TRUE(landscapes);
    EXPECT_FALSE(landscapes->isExpandable());
    EXPECT_EQ(landscapes->photosCount(), 8);
    EXPECT_TRUE(landscapes->sortedChildren().first()->url->startsWith(u"/img/"));
}

TEST_F(PhotoLibraryService, AFailingServiceEndsInTheFailureOnce)
{
    // The argument covers one request: the first tree() meets the failure and the second one, at
    // the end, gets its elements.
    m_standIn.failTree(1);
    const TreeOutcome failed = tree();
    EXPECT_FALSE(failed.elements);
    EXPECT_FALSE(failed.error.isNull());
    // The next request succeeds: nothing is left over.
    EXPECT_TRUE(tree().elements);
}

TEST_F(PhotoLibraryService, ThumbnailsAreCachedSealedAndNotAskedForAgain)
{
    const auto elements = tree().elements;
    ASSERT_TRUE(elements);
    const auto photos = child(elements->responseElements, QStringLiteral("landscapes"))->sortedChildren();
    // Requests are compared with this starting count, so that those made earlier do not matter.
    const int before = m_standIn.imageRequests();
    {
        // The inner block destroys this object before the second opening, so nothing it held in
        // memory can answer then; what remains is on disk.
        PhotoLibraryImages images(m_standIn.imageDomain, cacheRoot());
        images.cache().createFolders();
        const auto loaded = thumbnails(images, photos);
        // The hash is keyed by name, so equal sizes also show that no two photos overwrote each
        // other.
        ASSERT_EQ(loaded.size(), photos.size());
        for (const QImage& image : loaded) {
            ASSERT_FALSE(image.isNull());
            EXPECT_LE(image.width(), PhotoLibraryImages::ThumbnailSide);
            EXPECT_LE(image.height(), PhotoLibraryImages::ThumbnailSide);
        }
    }
    EXPECT_EQ(m_standIn.imageRequests(), before + photos.size());

    // A second opening: every thumbnail from the cache, no request.
    PhotoLibraryImages again(m_standIn.imageDomain, cacheRoot());
    const auto cached = thumbnails(again, photos);
    for (const QImage& image : cached)
        EXPECT_FALSE(image.isNull());
    EXPECT_EQ(m_standIn.imageRequests(), before + photos.size());

    // The files hold no readable picture: they are sealed.
    for (const auto& photo : photos) {
        const std::optional<QString> path = again.cache().pathForItem(*photo);
        ASSERT_TRUE(path);
        QFile file(*path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path->toStdString();
        const QByteArray bytes = file.readAll();
        // FF D8 FF is how a JPEG file begins. The two checks after it are wider: no image format
        // that Qt can read is recognised either.
        EXPECT_FALSE(bytes.startsWith("\xFF\xD8\xFF"));
        EXPECT_TRUE(QImage::fromData(bytes).isNull());
        EXPECT_TRUE(QImageReader::imageFormat(path->toUtf8()).isEmpty());
    }
}

TEST_F(PhotoLibraryService, ADamagedCacheFileIsFetchedAgain)
{
    const auto elements = tree().elements;
    ASSERT_TRUE(elements);
    // One photo is enough, and it makes the expected number of new requests exactly 1.
    const auto photos = child(elements->responseElements, QStringLiteral("beaches"))->sortedChildren().mid(0, 1);
    PhotoLibraryImages images(m_standIn.imageDomain, cacheRoot());
    thumbnails(images, photos);
    const QString path = *images.cache().pathForItem(*photos.first());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // An exclusive or with a value other than zero always changes the byte, while the file keeps
    // its length. The damage can thus be noticed from the content alone, not from the size.
    bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x5A);
    // Reading everything left the position at the end; without the seek the changed bytes would be
    // appended after the intact ones.
    file.seek(0);
    file.write(bytes);
    // The buffered write has to reach the disk before the cache reads the file.
    file.close();

    const int before = m_standIn.imageRequests();
    // The same images object loads the photo again, so the request counted below also shows that
    // the picture was not simply answered from memory.
    const auto again = thumbnails(images, photos);
    EXPECT_FALSE(again.value(photos.first()->name).isNull());
    EXPECT_EQ(m_standIn.imageRequests(), before + 1);
    // Written anew, and readable again.
    EXPECT_TRUE(images.cache().read(path));
}

TEST_F(PhotoLibraryService, ANameThatWouldLeaveItsFolderStaysInsideTheCache)
{
    const auto elements = tree().elements;
    ASSERT_TRUE(elements);
    const auto odd = child(elements->responseElements, QStringLiteral("../x"));
    ASSERT_TRUE(odd);
    const auto escaping = child(odd->children, QStringLiteral("../x"));
    ASSERT_TRUE(escaping);
    PhotoLibraryImages images(m_standIn.imageDomain, cacheRoot());
    images.cache().createFolders();
    const auto loaded = thumbnails(images, odd->sortedChildren());
    EXPECT_FALSE(loaded.value(QStringLiteral("../x")).isNull());
    const QString path = *images.cache().pathForItem(*escaping);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(FilePath::isStrictlyInside(path, images.cache().thumbnailsFolder()));
    // Nothing was written beside the thumbnails folder.
    QDirIterator files(cacheRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Hidden files and subfolders are included in the walk, so a stray dot file would be noticed
    // too.
    while (files.hasNext())
        EXPECT_TRUE(FilePath::isStrictlyInside(files.next(), images.cache().thumbnailsFolder()));
}

// A picture the service does not deliver still gets its callback, with a null image, both as a
// thumbnail and as a full photo. No file may be left in the cache, since a later load could take
// it for the picture.
TEST_F(PhotoLibraryService, APhotoThatCannotBeHadGivesNoImageAndNoFile)
{
    auto missing = std::make_shared<PhotoLibraryElement>();
    missing->name = QStringLiteral("gone.jpg");
    missing->kind = QStringLiteral("photo");
    missing->url = QStringLiteral("/img/%1/library/nothing.png").arg(m_standIn.accountId);
    PhotoLibraryImages images(m_standIn.imageDomain, cacheRoot());
    images.cache().createFolders();
    EXPECT_TRUE(thumbnails(images, {missing}).value(QStringLiteral("gone.jpg")).isNull());
    EXPECT_FALSE(QFile::exists(*images.cache().pathForItem(*missing)));

    // Starts as a real image of one pixel, so a null image at the end can come from the callback
    // alone.
    QImage photo(1, 1, QImage::Format_RGB32);
    bool answered = false;
    images.loadPhoto(missing, [&](const QImage& image) {
        photo = image;
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }, PhotoLibraryStandIn::WaitMs));
    EXPECT_TRUE(photo.isNull());
}

TEST_F(PhotoLibraryService, TheCacheKeepsThePictureInTheTypeOfTheElementsName)
{
    // The same JPEG file under three names: kept as it came, as PNG, and as JPEG.
    const QString url = QStringLiteral("/img/%1/library/p-land-001.jpg").arg(m_standIn.accountId);
    // The three elements share one url and differ in name, so each gets a cache file of its own.
    QList<PhotoLibraryElement::Ptr> photos;
    for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.JPEG")}) {
        auto photo = std::make_shared<PhotoLibraryElement>();
        photo->name = name;
        photo->kind = QStringLiteral("photo");
        photo->url = url;
        photos << photo;
    }
    PhotoLibraryImages images(m_standIn.imageDomain, cacheRoot());
    images.cache().createFolders();
    thumbnails(images, photos);
    // Reads through the cache, so the bytes compared below are the unsealed ones. The index
    // follows the list above: 0 is a.jpg, 1 is b.png, 2 is c.JPEG.
    const auto kept = [&](int i) { return images.cache().read(*images.cache().pathForItem(*photos.at(i))); };
    // All three must be there before they are dereferenced below.
    ASSERT_TRUE(kept(0) && kept(1) && kept(2));
    EXPECT_TRUE(kept(0)->startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(kept(1)->startsWith("\x89PNG"));
    // The suffix counts in capitals too: c.JPEG is kept as JPEG.
    EXPECT_TRUE(kept(2)->startsWith("\xFF\xD8\xFF"));
    // The change from JPEG to PNG leaves the picture at 320 by 240.
    EXPECT_EQ(QImage::fromData(*kept(1)).size(), QSize(320, 240));
}
