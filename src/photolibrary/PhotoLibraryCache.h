#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class PhotoLibraryElement;

// The photo library's thumbnails, kept on disk so that a photo shown once is shown again
// without a download: one file per element, under <cache root>/thumbnails, at the
// element's url folder joined with its name. Each component of that path is turned into
// a safe file name (so a name such as "../x" stays inside the thumbnails folder), and each
// file is sealed with the user's own local-secret key and written atomically.
//
// Any thread: the files are the only state.
class PhotoLibraryCache
{
public:
    // The cache root (the data root's "Cache" folder).
    explicit PhotoLibraryCache(QString root);

    const QString& folder() const { return m_root; }
    QString thumbnailsFolder() const;

    // Creates the root and its thumbnails folder; failures are logged.
    void createFolders() const;

    // The element's cache file; none for an element without a url or a name.
    std::optional<QString> pathForItem(const PhotoLibraryElement& element) const;

    // The image data kept for the element; none when there is no file. A file that does
    // not open (damaged, or sealed with another key) is deleted so that the next load
    // fetches the photo again.
    std::optional<QByteArray> read(const QString& path) const;
    // Seals and writes the data; false (logged, nothing left) on failure.
    bool write(const QString& path, const QByteArray& imageData) const;

    // A name safe as one path component: the Base64url of its UTF-8 (only letters,
    // digits, "-" and "_"), or, for a long one, "." and the Base64url of its SHA-256.
    static QString safeComponent(const QString& component);

private:
    QString m_root;
};
