/*
 * Maps a photo library element to a file path, then reads or writes sealed image data at such a
 * path. The path comes from pathForItem, which encodes each component and refuses a result outside
 * the thumbnails folder. Losing a file is harmless by design: reading deletes what does not open,
 * and writing reports failure without stopping the caller.
 */
#include "PhotoLibraryCache.h"

#include "PhotoLibraryElement.h"

#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "storage/LocalSecretCipher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

const QByteArray Purpose = QByteArrayLiteral("photo-library-thumbnail");
// The URL alphabet has no "/", which would split a component in two.
constexpr auto Base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// Long enough for most names, well under the file systems' 255 bytes.
constexpr qsizetype LongestEncodedName = 200;

} // namespace

PhotoLibraryCache::PhotoLibraryCache(QString root)
    : m_root(std::move(root))
{
}

QString PhotoLibraryCache::thumbnailsFolder() const
{
    return m_root + QStringLiteral("/thumbnails");
}

void PhotoLibraryCache::createFolders() const
{
    QString error;
    if (!FilePath::makePath(m_root, &error))
        QV_LOG_DEBUG("PhotothequeCache ERROR creating folders (1) : %1", error);
    if (!FilePath::makePath(thumbnailsFolder(), &error))
        QV_LOG_DEBUG("PhotothequeCache ERROR creating folders (2) : %1", error);
}

QString PhotoLibraryCache::safeComponent(const QString& component)
{
    const QByteArray utf8 = component.toUtf8();
    const QByteArray encoded = utf8.toBase64(Base64url);
    // 150 bytes of UTF-8 encode to exactly 200 characters and are kept; 151 bytes give 202 and are
    // hashed.
    if (encoded.size() <= LongestEncodedName)
        return QString::fromLatin1(encoded);
    // "." is not in the Base64url alphabet, so a hashed name cannot equal an encoded one. The
    // result has 44 characters: the dot and 43 for the 32-byte hash.
    return u'.' + QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toBase64(Base64url));
}

std::optional<QString> PhotoLibraryCache::pathForItem(const PhotoLibraryElement& element) const
{
    // Without a name the file would be its folder.
    if (!element.url || element.name.isEmpty())
        return std::nullopt;
    QStringList folders = element.url->split(u'/', Qt::SkipEmptyParts);
    // The url's last component is the file itself and gives way to the element's name. A url
    // "/img/a/b.jpg" yields the folders "img" and "a", each encoded separately.
    if (!folders.isEmpty())
        folders.removeLast();
    QString path = thumbnailsFolder();
    for (const QString& folder : std::as_const(folders))
        path += u'/' + safeComponent(folder);
    path += u'/' + safeComponent(element.name);
    // A second barrier behind the encoding: a path that is not below the thumbnails folder is
    // never handed out.
    if (!FilePath::isStrictlyInside(path, thumbnailsFolder()))
        return std::nullopt;
    return path;
}

std::optional<QByteArray> PhotoLibraryCache::read(const QString& path) const
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    std::optional<QByteArray> data;
    if (file.open(QIODevice::ReadOnly))
        data = LocalSecretCipher::open(file.readAll(), Purpose);
    // Closed before the removal below, since some platforms refuse to delete an open file.
    file.close();
    // Empty both when the file could not be opened and when its content could not be unsealed; the
    // two are treated alike.
    if (!data) {
        QV_LOG_DEBUG("NSImageView (PhotothequeCache) ERROR 1 : the file %1 does not open; it is fetched again", path);
        QFile::remove(path);
    }
    return data;
}

bool PhotoLibraryCache::write(const QString& path, const QByteArray& imageData) const
{
    const std::optional<QByteArray> sealed = LocalSecretCipher::seal(imageData, Purpose);
    if (!sealed) {
        QV_LOG_DEBUG("NSImageView (PhotothequeCache) ERROR 2 : the data could not be sealed");
        return false;
    }
    QString error;
    // A damaged file is dropped and fetched again: no sync is needed.
    if (!AtomicFile::write(path, *sealed, &error, AtomicFile::Sync::None)) {
        QV_LOG_DEBUG("PhotothequeCache: %1 could not be written: %2", path, error);
        return false;
    }
    return true;
}
