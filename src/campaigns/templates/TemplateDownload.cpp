// The network side of a catalogue template: its archive and its preview pictures.
#include "Template.h"

#include "TemplateService.h"
#include "core/AtomicFile.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/ZipArchive.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kErrorDomain = QStringLiteral("TemplateDownload");

bool fail(Error* error, const QString& description)
{
    if (error)
        *error = Error::withDescription(kErrorDomain, 1, description);
    return false;
}

// A template archive holds one folder of a few pictures and documents.
ZipArchive::Limits archiveLimits()
{
    ZipArchive::Limits limits;
    limits.maxEntries = 2'000;
    limits.maxTotalBytes = 200LL * 1024 * 1024;
    return limits;
}

// A template archive, its pictures compressed: well under what it may unpack to.
constexpr qint64 ArchiveAnswerLimit = 200LL * 1024 * 1024;

// The writes of the catalogue's pictures to their cache files, one at a time.
DispatchQueue& templatePictureCacheWrites()
{
    static DispatchQueue queue(QStringLiteral("Template picture cache"));
    return queue;
}

} // namespace

bool Template::installArchive(const QByteArray& archive, Error* error)
{
    const QString archivePath = downloadFilePath();
    if (archivePath.isEmpty())
        return fail(error, QStringLiteral("No temporary templates folder"));
    QString reason;
    if (!AtomicFile::write(archivePath, archive, &reason))
        return fail(error, reason);
    return installDownloadedArchive(error);
}

bool Template::installDownloadedArchive(Error* error)
{
    const QString archivePath = downloadFilePath();
    const QString unzipped = unzipPath();
    const QString work = temporaryFolder();
    if (archivePath.isEmpty() || unzipped.isEmpty() || work.isEmpty())
        return fail(error, QStringLiteral("No temporary templates folder"));

    // The unpack folder is this template's own: whatever a previous attempt left goes.
    FilePath::removeEntry(unzipped);
    Error unpackError;
    if (!ZipArchive::extract(archivePath, unzipped, archiveLimits(), &unpackError)) {
        QV_LOG_DEBUG("ERROR :  failure unzipping");
        QV_LOG_ERROR("[TEMPLATE_DOWNLOAD] %1", unpackError);
        if (error)
            *error = unpackError;
        return false;
    }

    QStringList entries;
    if (!FilePath::listEntries(unzipped, &entries) || entries.isEmpty()) {
        QV_LOG_ERROR("Unable to find unzip folder : %1", unzipped);
        FilePath::removeEntry(unzipped);
        return fail(error, QStringLiteral("Unable to find unzip folder : %1").arg(unzipped));
    }
    // The archive's top folder becomes the work folder; an archive whose files lie at
    // its top has no such folder, and then the whole unpack folder does.
    const QString top = FilePath::join(unzipped, entries.first());
    const bool singleFolder = entries.size() == 1 && QFileInfo(top).isDir() && !QFileInfo(top).isSymLink();
    const QString moved = singleFolder ? top : unzipped;
    FilePath::removeEntry(work);
    if (!QDir().rename(moved, work)) {
        const QString why = QStringLiteral("cannot move %1").arg(moved);
        QV_LOG_ERROR("[TEMPLATE_DOWNLOAD] Unable to move to : %1 - due to : %2", work, why);
        return fail(error, why);
    }
    QV_LOG_DEBUG("unzippedDirectory = %1", unzipped);
    QV_LOG_DEBUG("temporaryFolder = %1", work);
    FilePath::removeEntry(unzipped);
    // Only this archive: another template may be downloading beside it.
    FilePath::removeEntry(archivePath);
    QDir().rmdir(QFileInfo(archivePath).absolutePath());
    return true;
}

void Template::download()
{
    // Drawn here, on the main thread, before the unpacking thread reads it.
    temporaryFolderId();
    std::weak_ptr<Template> weak = weak_from_this();
    // The archive goes to its file as it arrives, never whole in memory.
    const QString archivePath = downloadFilePath();
    if (archivePath.isEmpty())
        return finishDownload(false);
    TemplateService::get(
        blocksmithURL, account.accountKey,
        [weak](const QByteArray&) {
            std::shared_ptr<Template> self = weak.lock();
            if (!self)
                return;
            // Unpacking may take a while: off the main thread, then back to tell.
            runInBackground([self] {
                const bool installed = self->installDownloadedArchive();
                runOnMainThreadAsync([self, installed] { self->finishDownload(installed); });
            });
        },
        [weak](const Error& error) {
            QV_LOG_DEBUG("ERROR :  failure = %1", error.description());
            if (std::shared_ptr<Template> self = weak.lock())
                self->finishDownload(false);
        },
        NetworkQueue::Answer{ArchiveAnswerLimit, archivePath});
}

void Template::finishDownload(bool success)
{
    if (std::shared_ptr<TemplateDelegate> observer = delegate.lock())
        observer->didFinishLoadingTemplate(*this, success);
}

void Template::loadWebThumbnail()
{
    loadWebPicture(Picture::Thumbnail);
}

void Template::loadWebPreview()
{
    loadWebPicture(Picture::Preview);
}

void Template::loadWebPicture(Picture picture)
{
    std::weak_ptr<Template> weak = weak_from_this();
    const auto tell = [picture](Template& self) {
        if (std::shared_ptr<TemplatePreviewDelegate> observer = self.previewDelegate.lock()) {
            if (picture == Picture::Thumbnail)
                observer->didFinishLoadingThumbnail(self);
            else
                observer->didFinishLoadingPreview(self);
        }
    };
    TemplateService::get(
        picture == Picture::Thumbnail ? thumbnailURL : screenshotURL, account.accountKey,
        [weak, picture, tell](const QByteArray& body) {
            std::shared_ptr<Template> self = weak.lock();
            if (!self)
                return;
            // The picture shows at once; its copy on disk is written by the cache's own
            // queue, so that the flush never holds the window.
            const QString cache = self->webCacheFilename(picture);
            if (!cache.isEmpty())
                templatePictureCacheWrites().async([cache, body] {
                    QString reason;
                    if (!AtomicFile::write(cache, body, &reason))
                        QV_LOG_ERROR("[TEMPLATE] Picture not cached: %1", reason);
                });
            (picture == Picture::Thumbnail ? self->m_thumbnail : self->m_preview) = body;
            tell(*self);
        },
        [weak, tell](const Error& error) {
            QV_LOG_DEBUG("ERROR :  failure = %1", error.description());
            if (std::shared_ptr<Template> self = weak.lock())
                tell(*self);
        },
        NetworkQueue::Answer{NetworkQueue::ImageAnswerLimit, {}});
}
