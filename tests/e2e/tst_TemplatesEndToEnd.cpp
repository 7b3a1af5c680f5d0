/*
 * Drives the application's template code against a running service, and against a recording server
 * where a test has to choose the answers or see the requests. Catalogue entries are fetched,
 * downloaded through a delegate and unpacked into a work folder, which the tests then inspect as
 * files and as a repository. The helpers wait on the event loop, because results arrive by
 * callback. The last test takes a download on through saving, listing, renaming and deleting, each
 * step using what the one before stored.
 */
#include "ServiceProcess.h"

#include "RecordingServer.h"
#include "campaigns/templates/TemplateCatalogue.h"
#include "campaigns/templates/TemplateFileManager.h"
#include "campaigns/templates/TemplateManager.h"
#include "campaigns/templates/TemplateService.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/UserDefaults.h"
#include "templates/ZipWriter.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kAccount = QStringLiteral("account-e2e");

// An empty `downloaded` means the download has not ended, which keeps it apart from one that ended
// in failure. The thumbnail flag tells only that loading ended, not that a picture came.
struct DownloadObserver : TemplateDelegate, TemplatePreviewDelegate
{
    std::optional<bool> downloaded;
    bool thumbnailEnded = false;
    void didFinishLoadingTemplate(Template&, bool success) override { downloaded = success; }
    void didFinishLoadingThumbnail(Template&) override { thumbnailEnded = true; }
};

// Relative paths at any depth, hidden files included, sorted so the order does not depend on the
// disk. Folders are not listed, so an empty result means no files, whether or not the folder
// exists.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The application's template model against the real service process: the catalogue it
// ships, its archives and pictures.
class TemplatesEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        ASSERT_TRUE(m_service.start());
        // The home is made anew for each test, so a path kept from the test before would point to
        // the wrong place.
        Template::renewHomeDirectoryPath();
    }
    void TearDown() override
    {
        // Two tests override these settings. Cleared here, where a failed assertion in the test
        // does not prevent it, a wrong password or another catalogue address cannot carry over to
        // the next test.
        for (const QString& key : {TemplateService::CatalogueURLKey, TemplateService::PasswordKey})
            UserDefaults::setValue(key, QVariant());
    }

    // Either callback ends the wait. The optional tells an empty catalogue from no answer, but the
    // caller gets an empty list for a failure or a time-out as well; passing `failure` gives it
    // the error.
    QList<std::shared_ptr<Template>> fetchCatalogue(Error* failure = nullptr)
    {
        std::optional<QList<std::shared_ptr<Template>>> templates;
        bool failed = false;
        TemplateCatalogue::fetch(
            {kAccount, {}, {}}, [&](const auto& list) { templates = list; },
            [&](const Error& error) {
                failed = true;
                if (failure)
                    *failure = error;
            });
        EXPECT_TRUE(waitUntil([&] { return templates.has_value() || failed; }, 20000));
        return templates.value_or(QList<std::shared_ptr<Template>>());
    }

    // After a time-out the result is empty, which equals neither true nor false, so a caller
    // comparing with either one fails.
    std::optional<bool> download(const std::shared_ptr<Template>& entry)
    {
        auto observer = std::make_shared<DownloadObserver>();
        // Set before the download starts, so an answer that comes at once is not missed. The local
        // pointer keeps the observer alive for the whole wait.
        entry->delegate = observer;
        entry->download();
        EXPECT_TRUE(waitUntil([&] { return observer->downloaded.has_value(); }, 20000));
        return observer->downloaded;
    }

    QTemporaryDir m_data;
    TemporaryHome m_home;
    ServiceProcess m_service{m_data.path()};
};

} // namespace

TEST_F(TemplatesEndToEnd, CatalogueListsTheServiceTemplates)
{
    const auto templates = fetchCatalogue();
    ASSERT_EQ(templates.size(), 3);
    QStringList names;
    for (const auto& entry : templates) {
        names.append(entry->name);
        EXPECT_EQ(entry->templateKind, Template::Gallery);
        EXPECT_TRUE(entry->blocksmithURL.toString().startsWith(m_service.baseURL()));
        EXPECT_GT(entry->updatedTimestamp, 0);
    }
    // Compared unsorted, so the order in which the service lists them counts too.
    EXPECT_EQ(names, QStringList({QStringLiteral("Spring newsletter"), QStringLiteral("Product launch"),
                                  QStringLiteral("Simple welcome")}));
}

TEST_F(TemplatesEndToEnd, DownloadFillsTheWorkFolderAndDropsTheArchive)
{
    const auto templates = fetchCatalogue();
    ASSERT_FALSE(templates.isEmpty());
    const auto entry = templates.first();
    ASSERT_EQ(download(entry), true);

    const QString work = entry->workFolder();
    const QStringList files = filesUnder(work);
    EXPECT_TRUE(files.contains(QStringLiteral("Template.db"))) << files.join(u' ').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("Content.html")));
    EXPECT_TRUE(files.contains(QStringLiteral("OriginalImages/obj-Xc3Jw3yxVtGi0b0sMh1kPA-banner.png")));
    // The archive is named after the entry's temporary folder id. Neither it nor any unpacked file
    // may stay behind once the work folder is filled.
    EXPECT_FALSE(QFileInfo::exists(FileSystem::tempTemplatesDirectory(kAccount) + QStringLiteral("/downloaded/") +
                                   entry->temporaryFolderId() + QStringLiteral(".zip")));
    EXPECT_TRUE(filesUnder(FileSystem::tempTemplatesDirectory(kAccount) + QStringLiteral("/unzipped")).isEmpty());

    // Opens the unpacked folder as a repository, which shows that the database in it can be read
    // and not just that the file is there.
    const auto repository = TemplateRepository::initTemporaryWithID(entry->temporaryFolderId(), work, kAccount);
    const auto content = repository->getFirstTemplateContent(QString());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->ID().toString(), QStringLiteral("yxO2DefCVoywmt8_W0mw6Q"));
    EXPECT_EQ(content->ModulesBackground(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(repository->countImage(QString()), 1);

    auto observer = std::make_shared<DownloadObserver>();
    entry->previewDelegate = observer;
    entry->loadWebThumbnail();
    ASSERT_TRUE(waitUntil([&] { return observer->thumbnailEnded; }, 20000));
    // These four bytes open every PNG file. They are checked because the flag above is set however
    // the loading ended.
    EXPECT_TRUE(entry->templateThumbnail().startsWith("\x89PNG"));
    // The picture shows before its cache file lands, off the GUI thread.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(entry->thumbnailWebCacheFilename()); }, 20000));
}

TEST_F(TemplatesEndToEnd, CredentialsGoOnlyToTheCatalogueHost)
{
    // Its address differs from the catalogue's. The download has to fail without a single request
    // reaching it, so no credentials can have been sent there.
    RecordingServer elsewhere;
    auto entry = Template::create({kAccount, {}, {}});
    entry->templateKind = Template::Gallery;
    entry->blocksmithURL = QUrl(elsewhere.baseURL() + QStringLiteral("archive.zip"));
    EXPECT_EQ(download(entry), false);
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    UserDefaults::setValue(TemplateService::PasswordKey, QStringLiteral("wrong-one"));
    Error failure;
    EXPECT_TRUE(fetchCatalogue(&failure).isEmpty());
    // The error has to give the status, 401, without repeating the password that was tried.
    EXPECT_FALSE(failure.description().contains(QStringLiteral("wrong-one")));
    EXPECT_TRUE(failure.description().contains(QStringLiteral("401")));
}

TEST_F(TemplatesEndToEnd, ArchiveLeavingItsFolderIsRefused)
{
    RecordingServer catalogue;
    // Makes the recording server the catalogue host. Otherwise the download would be refused
    // before any request, as in the test above, and the archive would never be looked at.
    UserDefaults::setValue(TemplateService::CatalogueURLKey, catalogue.baseURL() + QStringLiteral("catalogue"));
    // The second entry climbs out: from evil, the first step up leads back to the unpacking folder
    // and the other two lead above it, so escaped.txt would land two levels higher.
    catalogue.answer(QStringLiteral("/evil.zip"), 200,
                     ZipWriter::archive({{QStringLiteral("evil/Content.html"), "x"},
                                         {QStringLiteral("evil/../../../escaped.txt"), "escaped"}}),
                     "application/zip");
    auto entry = Template::create({kAccount, {}, {}});
    entry->blocksmithURL = QUrl(catalogue.baseURL() + QStringLiteral("evil.zip"));
    EXPECT_EQ(download(entry), false);
    // One request shows that the archive was fetched and then refused for its content, not for its
    // host.
    ASSERT_EQ(catalogue.requests().size(), 1);
    EXPECT_EQ(catalogue.requests().first().query.queryItemValue(QStringLiteral("email")),
              TemplateService::DefaultEmail);

    const QString root = FileSystem::homeDirectory();
    // Searches from the folder that holds the home directory, so a file that climbed out of the
    // home is found too. Content.html is looked for as well: the harmless entry must not be left
    // behind by a refused archive.
    for (const QString& file : filesUnder(QFileInfo(root).absolutePath()))
        EXPECT_FALSE(file.endsWith(QStringLiteral("escaped.txt")) || file.endsWith(QStringLiteral("Content.html")))
            << file.toStdString();
    EXPECT_TRUE(filesUnder(entry->workFolder()).isEmpty());
}

TEST_F(TemplatesEndToEnd, SavedTemplateIsListedRenamedAndDeleted)
{
    const auto templates = fetchCatalogue();
    ASSERT_FALSE(templates.isEmpty());
    const auto downloaded = templates.at(1);
    ASSERT_EQ(download(downloaded), true);
    const auto work =
        TemplateRepository::initTemporaryWithID(downloaded->temporaryFolderId(), downloaded->workFolder(), kAccount);

    auto saved = Template::create({kAccount, {}, {}});
    saved->templateId = QStringLiteral("my-launch");
    saved->name = QStringLiteral("My launch");
    // The settings come from the downloaded template's own content, read through the repository on
    // its work folder.
    TemplateFileManager::Properties properties{work->getFirstTemplateContent(QString()), {}};
    ASSERT_TRUE(properties.settings);
    // The last two byte strings take the place of pictures; "thumb" is read back below as the
    // saved template's thumbnail.
    ASSERT_TRUE(TemplateFileManager::saveTemplate(*saved, downloaded->workFolder(), properties, "full", "thumb",
                                                  {kAccount, QStringLiteral("user-e2e"), {}}));

    auto listed = TemplateManager::getAllTemplateMetadataForAccountID(kAccount);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->DisplayName(), QStringLiteral("My launch"));
    EXPECT_EQ(Template::withMetadata(listed.first())->templateThumbnail(), QByteArrayLiteral("thumb"));

    ASSERT_TRUE(TemplateManager::renameTemplate(*listed.first(), QStringLiteral("Launch, final")));
    // Listed afresh, so the new name has to come from what was stored and not from the object just
    // renamed. The size of 1 shows that renaming left no second copy.
    listed = TemplateManager::getAllTemplateMetadataForAccountID(kAccount);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->DisplayName(), QStringLiteral("Launch, final"));

    TemplateManager::deleteTemplate(*listed.first());
    EXPECT_TRUE(TemplateManager::getAllTemplateMetadataForAccountID(kAccount).isEmpty());
    // The count is a separate call from the listing, and both have to see the deletion.
    EXPECT_EQ(TemplateManager::templatesCountForAccountID(kAccount), 0);
}
