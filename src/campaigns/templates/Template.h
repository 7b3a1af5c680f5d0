#pragma once

#include "TemplateAccount.h"
#include "TemplateMetadata.h"
#include "TemplateRepository.h"
#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class Template;

// Told when a download ends; the message arrives on the main thread.
class TemplateDelegate
{
public:
    virtual ~TemplateDelegate() = default;
    virtual void didFinishLoadingTemplate(Template& /*template*/, bool /*success*/) {}
};

// Told when a picture load ends, whether or not a picture came.
class TemplatePreviewDelegate
{
public:
    virtual ~TemplatePreviewDelegate() = default;
    virtual void didFinishLoadingThumbnail(Template& /*template*/) {}
    virtual void didFinishLoadingPreview(Template& /*template*/) {}
};

// A template in memory: an entry of the online catalogue (kind 1), a saved template
// read from its metadata, or a new template being made (kind 0).
//
// A catalogue entry downloads its zip archive and unpacks it into its work folder in
// the temporary templates folder, and fetches its small and full preview pictures
// through an on-disk cache under <root>/Cache. Pictures are held as their encoded
// bytes (PNG, JPEG…); the screens decode them.
//
// Names taken from outside are never trusted as paths: cache folders and files are
// plain file names cut from the addresses, image files plain names cut from the HTML,
// and every resolved path is checked to stay inside its folder.
//
// Use from the main thread; delegates are held weakly.
class Template : public std::enable_shared_from_this<Template>
{
public:
    enum Kind
    {
        Saved = 0,
        Gallery = 1
    };

    static std::shared_ptr<Template> create(TemplateAccount account);
    // A saved template: identifier and origin folder from the metadata's folder, name
    // from its DisplayName; its account is the metadata's. Its database is not opened:
    // a gallery lists templates on the GUI thread, and whoever works on one (its working
    // copy, a campaign taking it in) opens the database it needs off that thread.
    static std::shared_ptr<Template> withMetadata(std::shared_ptr<TemplateMetadata> metadata);

    // Remembers the data root of the picture caches; until then they are not used.
    static void renewHomeDirectoryPath();
    // The catalogue's update date ("dd/MM/yyyy HH:mm:ss", UTC) as seconds since 1970;
    // none when it does not parse.
    static std::optional<double> timestampOfUpdateDate(const QString& text);

    // Whose folders hold its work and cache, and whose key its downloads carry.
    TemplateAccount account;
    qint32 templateKind = Saved;
    qint32 categoryId = 0;
    QString templateId;
    QString priceKind;
    QString dateStr;
    QString updatedDateStr;
    double updatedTimestamp = 0;
    QString name;
    QUrl thumbnailURL;
    QUrl blocksmithURL;
    QUrl detailsURL;
    QUrl screenshotURL;
    QString originFolder;
    std::weak_ptr<TemplateDelegate> delegate;
    std::weak_ptr<TemplatePreviewDelegate> previewDelegate;
    std::shared_ptr<TemplateMetadata> metadata;
    std::shared_ptr<TemplateRepository> repo;

    // The work folder's name, drawn on first use.
    QString temporaryFolderId();
    void setTemporaryFolderId(const QString& identifier) { m_temporaryFolderId = identifier; }

    // --- Paths (null when there is no data root or no account) -----------------------
    // <temporary templates>/<temporary folder id>, created.
    QString temporaryFolder();
    QString workFolder() { return temporaryFolder(); }
    // <temporary templates>/downloaded/<temporary folder id>.zip, its folder created.
    QString downloadFilePath();
    // <temporary templates>/unzipped/<temporary folder id>, created.
    QString unzipPath();
    // <remembered root>/Cache, created.
    static QString cacheFolder();
    // Cache/Thumbnails/<picture name without extension>, and the same under Previews.
    QString thumbnailWebCacheDirectory() const;
    QString previewWebCacheDirectory() const;
    // <directory>/<update timestamp>.<picture extension>, the directory created.
    QString thumbnailWebCacheFilename() const;
    QString previewWebCacheFilename() const;

    // --- Downloads (results through the delegates, on the main thread) ---------------
    void download();
    void loadWebThumbnail();
    void loadWebPreview();
    // Writes a downloaded archive, unpacks it and moves its top folder into the work
    // folder; false (logged, `error` set) when any step fails. An archive with an
    // unsafe entry writes nothing outside its unpack folder, and leaves nothing there.
    bool installArchive(const QByteArray& archive, Error* error = nullptr);
    // The same for the archive already at downloadFilePath() (a download is written
    // there as it arrives).
    bool installDownloadedArchive(Error* error = nullptr);

    // --- Pictures --------------------------------------------------------------------
    // Saved template: "Thumbnail.png" of its folder, kept once read. Catalogue entry:
    // the loaded picture, else the cached file.
    QByteArray templateThumbnail();
    // Saved template: "Full.png" read at every call. Catalogue entry: as the thumbnail.
    QByteArray templatePreview();

    // --- Images of a template being edited ------------------------------------------
    // Brings the database's Image rows in line with the images the HTML shows: rows for
    // new images, and rows and files gone for images no longer shown. A local source is
    // taken only from the work folder or the saved folder.
    void saveImagesFromHTML(const QString& html);
    // The same from the image sources, in document order.
    void saveImagesWithSources(const QStringList& sources);
    // Deletes the file from the work folder and its two image folders; a name that is
    // not one plain file name is refused.
    void removeImage(const QString& filename);

private:
    Template() = default;
    enum class Picture
    {
        Thumbnail,
        Preview
    };
    QString webCacheDirectory(Picture picture) const;
    QString webCacheFilename(Picture picture) const;
    void loadWebPicture(Picture picture);
    void finishDownload(bool success);
    // The image file name a source names, or null when it is not acceptable.
    QString imageFileName(const QString& source);

    QString m_temporaryFolderId;
    QByteArray m_thumbnail;
    QByteArray m_preview;
};
