/*
 * Resolves the folders and cache files of a template, reads its pictures and keeps its image rows
 * and files in step with its HTML. The work, download and unpack paths all hang on one identifier
 * drawn on first use, so they agree until another is set. Picture cache paths start instead from a
 * home directory shared by all templates under a mutex; renewHomeDirectoryPath must have run
 * before they give anything. Image syncing needs a repository: it reads the rows, inserts those
 * missing, deletes those no longer shown and only then removes their files.
 */
#include "Template.h"

#include "TemplateImageSources.h"
#include "TemplatePaths.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StringAdditions.h"
#include "core/UUIDShort.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <mutex>

namespace {

std::mutex s_homeMutex;
// Empty until renewHomeDirectoryPath runs; read and written only under s_homeMutex, and handed out
// as a copy.
QString s_homeDirectory;

QString rememberedHome()
{
    std::lock_guard lock(s_homeMutex);
    return s_homeDirectory;
}

QByteArray readFile(const QString& path)
{
    // A missing path, a failed open and an empty file all give an empty array; the picture getters
    // take that as not loaded and try again at the next call.
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whole seconds without decimals, so that one update date always names one file.
QString shortestNumber(double value)
{
    // 1709632800.0 becomes "1709632800" and 1.5 stays "1.5"; the 'f' format keeps an exponent out
    // of the file name.
    if (value == double(qint64(value)))
        return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

std::shared_ptr<Template> Template::create(TemplateAccount account)
{
    std::shared_ptr<Template> result(new Template);
    result->account = std::move(account);
    return result;
}

std::shared_ptr<Template> Template::withMetadata(std::shared_ptr<TemplateMetadata> metadata)
{
    // Without metadata the result is still a template, with an empty account and no identifier,
    // never null.
    std::shared_ptr<Template> result = create({metadata ? metadata->accountID() : QString(), {}, {}});
    if (!metadata)
        return result;
    result->templateId = FilePath::lastComponent(metadata->path());
    result->originFolder = metadata->path();
    result->name = metadata->DisplayName();
    result->metadata = std::move(metadata);
    return result;
}

void Template::renewHomeDirectoryPath()
{
    const QString home = FileSystem::homeDirectory();
    std::lock_guard lock(s_homeMutex);
    s_homeDirectory = home;
}

std::optional<double> Template::timestampOfUpdateDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto part = [&match](int i) { return match.captured(i).toInt(); };
    // The text has the day first and QDate takes the year first: "05/03/2024 10:00:00" is 5 March
    // and gives 1709632800.
    const QDate date(part(3), part(2), part(1));
    const QTime time(part(4), part(5), part(6));
    // The pattern checks digits only: "31/02/2024 10:00:00" matches it and is turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return double(QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch());
}

QString Template::temporaryFolderId()
{
    // Setting an empty identifier makes the next call draw another.
    if (m_temporaryFolderId.isEmpty())
        m_temporaryFolderId = UUIDShort::UUIDShortString();
    return m_temporaryFolderId;
}

QString Template::temporaryFolder()
{
    const QString root = FileSystem::tempTemplatesDirectory(account.accountID);
    const QString folder = TemplatePaths::fileInside(root, temporaryFolderId());
    // Runs at every call, so asking for the path again brings back a folder removed in between; an
    // empty path, refused by fileInside, creates nothing.
    if (!folder.isEmpty())
        FilePath::makePath(folder);
    return folder;
}

QString Template::downloadFilePath()
{
    const QString downloaded =
        FilePath::join(FileSystem::tempTemplatesDirectory(account.accountID), QStringLiteral("downloaded"));
    const QString path = TemplatePaths::fileInside(downloaded, temporaryFolderId() + QStringLiteral(".zip"));
    if (!path.isEmpty())
        FilePath::makePath(downloaded);
    return path;
}

QString Template::unzipPath()
{
    const QString unzipped =
        FilePath::join(FileSystem::tempTemplatesDirectory(account.accountID), QStringLiteral("unzipped"));
    const QString folder = TemplatePaths::fileInside(unzipped, temporaryFolderId());
    if (!folder.isEmpty())
        FilePath::makePath(folder);
    return folder;
}

QString Template::cacheFolder()
{
    const QString home = rememberedHome();
    // An empty root makes both picture directories empty, so pictures are then neither read from
    // disk nor written to it.
    return home.isEmpty() ? QString() : FileSystem::cacheDirectoryWithHomeDirectory(home);
}

QString Template::webCacheDirectory(Picture picture) const
{
    const QUrl& url = picture == Picture::Thumbnail ? thumbnailURL : screenshotURL;
    const QString cache = cacheFolder();
    // The query is no part of path(), so "blue.png?v=2" and "blue.png" at one address share the
    // folder "blue".
    const QString name = TemplatePaths::safeFileName(FilePath::lastComponentWithoutExtension(url.path()));
    if (cache.isEmpty() || name.isEmpty())
        return QString();
    const QString kind = picture == Picture::Thumbnail ? QStringLiteral("Thumbnails") : QStringLiteral("Previews");
    return TemplatePaths::fileInside(FilePath::join(cache, kind), name);
}

QString Template::webCacheFilename(Picture picture) const
{
    const QString directory = webCacheDirectory(picture);
    const QUrl& url = picture == Picture::Thumbnail ? thumbnailURL : screenshotURL;
    const QString extension = TemplatePaths::safeFileName(FilePath::extension(url.path()));
    if (directory.isEmpty())
        return QString();
    // For "blue.png" updated at 1709632800 the thumbnail is Thumbnails/blue/1709632800.png; a new
    // update date names another file, so the old picture is no longer found.
    const QString path =
        TemplatePaths::fileInside(directory, QStringLiteral("%1.%2").arg(shortestNumber(updatedTimestamp), extension));
    if (!path.isEmpty())
        FilePath::makePath(directory);
    return path;
}

QString Template::thumbnailWebCacheDirectory() const
{
    return webCacheDirectory(Picture::Thumbnail);
}

QString Template::previewWebCacheDirectory() const
{
    return webCacheDirectory(Picture::Preview);
}

QString Template::thumbnailWebCacheFilename() const
{
    return webCacheFilename(Picture::Thumbnail);
}

QString Template::previewWebCacheFilename() const
{
    return webCacheFilename(Picture::Preview);
}

QByteArray Template::templateThumbnail()
{
    // Bytes already held, a freshly loaded picture included, win over the disk; an empty result is
    // not remembered, so a picture cached later is still found.
    if (!m_thumbnail.isEmpty())
        return m_thumbnail;
    if (templateKind == Saved) {
        if (metadata)
            m_thumbnail = readFile(FilePath::join(metadata->path(), QStringLiteral("Thumbnail.png")));
    } else {
        const QString cached = thumbnailWebCacheFilename();
        if (!cached.isEmpty() && QFileInfo::exists(cached))
            m_thumbnail = readFile(cached);
    }
    return m_thumbnail;
}

QByteArray Template::templatePreview()
{
    if (templateKind == Saved)
        return metadata ? readFile(FilePath::join(metadata->path(), QStringLiteral("Full.png"))) : QByteArray();
    if (m_preview.isEmpty()) {
        const QString cached = previewWebCacheFilename();
        if (!cached.isEmpty() && QFileInfo::exists(cached))
            m_preview = readFile(cached);
    }
    return m_preview;
}

QString Template::imageFileName(const QString& source)
{
    if (!TemplateImageSources::isLocalFile(source))
        return TemplatePaths::safeFileName(source);
    // A downloaded template's HTML may name any file of the computer: only files of
    // this template's folders, or of the account's campaigns, are taken in.
    const QString path = TemplateImageSources::localPath(source);
    // The account is that of the metadata, else of the repository; the `account` field plays no
    // part in choosing the campaigns folder.
    const QString account = metadata ? metadata->accountID() : (repo ? repo->accountID() : QString());
    const QStringList allowed{workFolder(), originFolder, FileSystem::pathForKind(DataKind::Campaigns, account)};
    for (const QString& folder : allowed) {
        if (FilePath::isStrictlyInside(path, folder))
            return TemplatePaths::safeFileName(path);
    }
    QV_LOG_WARN("[TEMPLATE] Image source outside the template's folders ignored: %1", path);
    return QString();
}

void Template::saveImagesFromHTML(const QString& html)
{
    saveImagesWithSources(TemplateImageSources::imageSources(html));
}

void Template::saveImagesWithSources(const QStringList& sources)
{
    if (!repo)
        return;
    QList<QVariantMap> rows;
    repo->enumerateImages([&rows](const QVariantMap& row) { rows.append(row); });
    // Identifiers that had a row at the start; `rows` is not read again after the insert, so new
    // rows are never candidates for dropping.
    QSet<QString> stored;
    for (const QVariantMap& row : rows)
        stored.insert(row.value(QStringLiteral("ID")).toString());

    QSet<QString> shown;
    QList<QVariantMap> added;
    for (const QString& source : sources) {
        const QString filename = imageFileName(source);
        // A refused source does not enter `shown`, so it cannot keep a row from being dropped.
        if (filename.isEmpty())
            continue;
        const QString identifier = StringAdditions::getIdFromImageName(filename);
        // With row A stored, sources A, B, B add a single row B: A is known from the table and the
        // second B from `shown`.
        if (!identifier.isEmpty() && (stored.contains(identifier) || shown.contains(identifier))) {
            shown.insert(identifier);
            continue;
        }
        const QString newID = identifier.isEmpty() ? UUIDShort::UUIDShortString() : identifier;
        shown.insert(newID);
        added.append({{QStringLiteral("ID"), newID},
                      {QStringLiteral("Updated"), true},
                      {QStringLiteral("UpdatedModified"), true},
                      {QStringLiteral("UpdatedOriginal"), true},
                      {QStringLiteral("Filename"), filename},
                      {QStringLiteral("TemplateContent_ID"), templateId}});
    }
    if (!added.isEmpty())
        repo->insertImages(added);

    // With rows A and B and sources B and C, C was added above and A goes here; file names are
    // kept apart because the delete takes identifiers alone.
    QList<QVariantMap> dropped;
    QStringList droppedFiles;
    for (const QVariantMap& row : rows) {
        const QString identifier = row.value(QStringLiteral("ID")).toString();
        if (shown.contains(identifier))
            continue;
        droppedFiles.append(row.value(QStringLiteral("Filename")).toString());
        dropped.append({{QStringLiteral("ID"), identifier}});
    }
    // A file goes only once its row has: a refused delete keeps row and file together.
    if (dropped.isEmpty() || !repo->deleteImages(dropped))
        return;
    for (const QString& filename : std::as_const(droppedFiles))
        removeImage(filename);
}

void Template::removeImage(const QString& filename)
{
    const QString work = workFolder();
    const QString owner = metadata ? metadata->getID() : templateId;
    // A missing file is logged as an error in the work folder but passes silently in the two image
    // folders, which are called with onlyWhenPresent.
    const auto remove = [&owner](const QString& folder, const QString& name, bool onlyWhenPresent) {
        const QString path = TemplatePaths::fileInside(folder, name);
        if (path.isEmpty()) {
            QV_LOG_ERROR("[cid:%1|Template] Unable to remove image at %2 due to : %3", owner,
                         FilePath::join(folder, name), QStringLiteral("not a file of the template"));
            return;
        }
        if (onlyWhenPresent && !QFileInfo::exists(path))
            return;
        QFile file(path);
        if (!file.remove())
            QV_LOG_ERROR("[cid:%1|Template] Unable to remove image at %2 due to : %3", owner, path, file.errorString());
    };
    remove(work, filename, false);
    // A name that safeFileName would alter stops here and never reaches the two image folders.
    const QString safe = TemplatePaths::safeFileName(filename);
    if (safe != filename)
        return;
    remove(FilePath::join(work, QStringLiteral("OriginalImages")), filename, true);
    remove(FilePath::join(work, QStringLiteral("ModifiedImages")), filename, true);
}
