/*
 * Saves templates from a working directory into the account's Templates folder, loads one into
 * another directory, and renews the link identifiers in its texts. A save leaves files, a metadata
 * record and a database in the template's folder, and sets metadata and repo on the Template,
 * which the cases then query. Loading goes the other way, from originFolder to a destination, and
 * must leave the source as it was. Results are mostly read back from disk.
 */
#include "TemplateTestSupport.h"
#include "campaigns/templates/TemplateFileManager.h"

using namespace campaigntest;

namespace {

const TemplateFileManager::Author kAuthor{kAccount, QStringLiteral("user-1"), {}};

// Input files are laid out under working() and a save writes to savedFolder(). The two are
// separate places, so what turns up in the second was put there by the code under test.
class TemplateFiles : public TemplateFixture
{
protected:
    QString working() const { return m_home.path() + QStringLiteral("/working"); }
    QString savedFolder(const QString& id) const
    {
        return FileSystem::pathForKind(DataKind::Templates, kAccount) + u'/' + id;
    }
    std::shared_ptr<Template> newTemplate(const QString& id, const QString& name)
    {
        auto entry = Template::create(account());
        entry->templateId = id;
        entry->name = name;
        return entry;
    }
    // Makes a new content entity on each call and lists no images. A test that compares the stored
    // identifier has to keep the returned value, as a second call would give another entity.
    static TemplateFileManager::Properties properties()
    {
        return {std::make_shared<TemplateTemplateContentEntity>(), {}};
    }
};

} // namespace

TEST_F(TemplateFiles, SavingWithoutListedImagesCopiesTheWholeWorkingDirectory)
{
    writeFile(working() + QStringLiteral("/Content.html"), "<html/>");
    writeFile(working() + QStringLiteral("/obj-a.png"), "a");
    writeFile(working() + QStringLiteral("/Wizard/Content.txt"), "text");
    auto entry = newTemplate(QStringLiteral("tpl-1"), QStringLiteral("Spring"));
    const auto props = properties();
    // The full preview comes before the thumbnail in the arguments: "full" ends up in Full.png and
    // "thumb" in Thumbnail.png. Swapping them would still compile.
    ASSERT_TRUE(TemplateFileManager::saveTemplate(*entry, working(), props, "full", "thumb", kAuthor));

    const QString folder = savedFolder(QStringLiteral("tpl-1"));
    const QStringList files = tree(folder);
    // Only the two Content files and obj-a.png come from the working directory. The save itself
    // makes the metadata record, the database, the previews and both image folders, the latter
    // even when there is no picture to put in them.
    for (const char* expected : {".metadata", "Content.html", "obj-a.png", "Wizard/Content.txt", "Template.db",
                                 "Thumbnail.png", "Full.png", "OriginalImages", "ModifiedImages"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_EQ(readFile(folder + QStringLiteral("/Thumbnail.png")), QByteArrayLiteral("thumb"));

    ASSERT_TRUE(entry->metadata);
    EXPECT_EQ(entry->metadata->DisplayName(), QStringLiteral("Spring"));
    EXPECT_EQ(entry->metadata->CreationAuthor_ID(), QStringLiteral("user-1"));
    EXPECT_EQ(entry->metadata->Users(), QVariantList({QStringLiteral("user-1")}));
    const auto stored = entry->repo->getFirstTemplateContent(QString());
    ASSERT_TRUE(stored);
    // The row keeps the identifier of the entity passed in rather than getting one of its own.
    EXPECT_EQ(stored->ID(), props.settings->ID());
}

TEST_F(TemplateFiles, SavingAgainKeepsTheCreationDateAndAuthor)
{
    writeFile(working() + QStringLiteral("/Content.html"), "<html/>");
    auto entry = newTemplate(QStringLiteral("tpl-2"), QStringLiteral("First"));
    ASSERT_TRUE(TemplateFileManager::saveTemplate(*entry, working(), properties(), "f", "t", kAuthor));
    const QDateTime created = entry->metadata->CreationDate();
    // A date far from the present is stored in the record before the second save. The date of the
    // first save would be too close to the current time to show whether it was kept or renewed.
    entry->metadata->setCreationDate(utc(2020, 1, 1));
    ASSERT_TRUE(entry->metadata->saveToMetadata());

    entry->name = QStringLiteral("Second");
    const TemplateFileManager::Author other{kAccount, QStringLiteral("user-2"), {}};
    TemplateFileManager::saveTemplate(*entry, working(), properties(), "f", "t", other);
    // Read from the file and not from entry->metadata, so the comparison covers what was stored.
    // The creation fields stay with user-1, while the modification author and the name follow the
    // second save.
    const auto reread =
        TemplateMetadata::withPath(savedFolder(QStringLiteral("tpl-2")) + QStringLiteral("/.metadata"), kAccount);
    ASSERT_TRUE(reread);
    EXPECT_TRUE(created.isValid());
    EXPECT_EQ(reread->CreationDate(), utc(2020, 1, 1));
    EXPECT_EQ(reread->CreationAuthor_ID(), QStringLiteral("user-1"));
    EXPECT_EQ(reread->ModificationAuthor_ID(), QStringLiteral("user-2"));
    EXPECT_EQ(reread->DisplayName(), QStringLiteral("Second"));
}

TEST_F(TemplateFiles, SavingListedImagesCopiesOnlyThemAndTheHtml)
{
    // Only obj-a.png is listed below, so unlisted.png has to stay behind. The three copies of
    // obj-a.png hold a, a0 and a1, which shows whether the image folders kept their own versions.
    writeFile(working() + QStringLiteral("/Content.html"), "<html/>");
    writeFile(working() + QStringLiteral("/unlisted.png"), "u");
    writeFile(working() + QStringLiteral("/obj-a.png"), "a");
    writeFile(working() + QStringLiteral("/OriginalImages/obj-a.png"), "a0");
    writeFile(working() + QStringLiteral("/ModifiedImages/obj-a.png"), "a1");
    auto image = std::make_shared<TemplateImageEntity>();
    image->setFilename(QStringLiteral("obj-a.png"));
    auto props = properties();
    props.templateImages = {image};
    auto entry = newTemplate(QStringLiteral("tpl-3"), QStringLiteral("Images"));
    ASSERT_TRUE(TemplateFileManager::saveTemplate(*entry, working(), props, "f", "t", kAuthor));
    const QString folder = savedFolder(QStringLiteral("tpl-3"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/unlisted.png")));
    EXPECT_EQ(readFile(folder + QStringLiteral("/OriginalImages/obj-a.png")), QByteArrayLiteral("a0"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/ModifiedImages/obj-a.png")), QByteArrayLiteral("a1"));
    EXPECT_EQ(entry->repo->countImage(QString()), 1);

    // A second save meets the files already there: reported, previews still written.
    QFile::remove(folder + QStringLiteral("/Full.png"));
    auto again = std::make_shared<TemplateImageEntity>();
    again->setFilename(QStringLiteral("obj-a.png"));
    props.templateImages = {again};
    EXPECT_FALSE(TemplateFileManager::saveTemplate(*entry, working(), props, "full", "t", kAuthor));
    // The first save wrote "f" and the file was then removed, so "full" can only come from the
    // second save, although that one answered false.
    EXPECT_EQ(readFile(folder + QStringLiteral("/Full.png")), QByteArrayLiteral("full"));

    // An image name that would leave the folders is refused.
    auto hostile = std::make_shared<TemplateImageEntity>();
    hostile->setFilename(QStringLiteral("../../escape.png"));
    props.templateImages = {hostile};
    // Seen from working/OriginalImages, the name ../../escape.png leads to this very file. It
    // exists, so the false answer below is not merely due to a missing source there.
    writeFile(m_home.path() + QStringLiteral("/escape.png"), "x");
    auto other = newTemplate(QStringLiteral("tpl-4"), QStringLiteral("Hostile"));
    EXPECT_FALSE(TemplateFileManager::saveTemplate(*other, working(), props, "f", "t", kAuthor));
    // From an image folder inside tpl-4 the same name would land next to tpl-4, so this is where a
    // stray copy would appear.
    EXPECT_FALSE(QFileInfo::exists(savedFolder(QStringLiteral("tpl-4")) + QStringLiteral("/../escape.png")));
}

TEST_F(TemplateFiles, LoadingCopiesTheFolderAndRenewsLinkIdentifiersConsistently)
{
    const QString link =
        QStringLiteral("[[{\"link\":{\"IsFollowed\":\"true\",\"URL\":\"https://a.example/\","
                       "\"ID\":\"OLDLINKIDOLDLINKIDOLDL\",\"Type\":\"\",\"Length\":0,\"Caption\":\"A\"}}]]");
    const QString field = QStringLiteral("[[{\"Field\":{\"Caption\":\"Town\",\"ID\":\"FIELDID\",\"Length\":4}}]]");
    const QString attribute = link;
    QString attributeForm = attribute;
    // Inside an HTML attribute the quotes of a tag are written as U+00A4, because a plain quote
    // would end the attribute.
    attributeForm.replace(u'"', QChar(0x00A4));
    auto entry = newTemplate(QStringLiteral("tpl-5"), QStringLiteral("Links"));
    entry->originFolder = savedFolder(QStringLiteral("tpl-5"));
    // The page holds the link in attribute form, a field tag and double brackets around something
    // that is not JSON. Only the first may change. Content.txt carries the same link with plain
    // quotes.
    writeFile(entry->originFolder + QStringLiteral("/Content.html"),
              QStringLiteral("<a qvtag=\"%1\">A</a> %2 [[not json]]").arg(attributeForm, field).toUtf8());
    writeFile(entry->originFolder + QStringLiteral("/Content.txt"), QStringLiteral("%1 %2").arg(link, field).toUtf8());
    writeFile(entry->originFolder + QStringLiteral("/OriginalImages/obj-a.png"), "a");

    const QString destination = m_home.path() + QStringLiteral("/dest");
    // A leftover file shows whether loading replaces the contents of the destination or merely
    // adds to them.
    writeFile(destination + QStringLiteral("/stale.txt"), "old");
    EXPECT_TRUE(TemplateFileManager::loadTemplate(*entry, destination));

    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/stale.txt")));
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/OriginalImages/obj-a.png")));
    // The source has no ModifiedImages folder, so loading has to create it.
    EXPECT_TRUE(QFileInfo(destination + QStringLiteral("/ModifiedImages")).isDir());
    const QString html = QString::fromUtf8(readFile(destination + QStringLiteral("/Content.html")));
    const QString text = QString::fromUtf8(readFile(destination + QStringLiteral("/Content.txt")));
    EXPECT_FALSE(html.contains(QStringLiteral("OLDLINKIDOLDLINKIDOLDL")));
    EXPECT_TRUE(html.contains(field));
    EXPECT_TRUE(html.contains(QStringLiteral("[[not json]]")));
    // Matches both forms, since quote, colon, quote make three characters whether the quotes are
    // plain or U+00A4. The run of 22 characters skips the field tag, whose FIELDID has only 7.
    static const QRegularExpression id(QStringLiteral("ID.{1,3}([A-Za-z0-9_-]{22})"));
    const QString newInHtml = id.match(html).captured(1);
    const QString newInText = id.match(text).captured(1);
    EXPECT_EQ(newInHtml.size(), 22);
    // One old identifier must become one new identifier in both files, or the page and the plain
    // text would no longer name the same link.
    EXPECT_EQ(newInHtml, newInText);
    // The source keeps its identifiers.
    EXPECT_TRUE(readFile(entry->originFolder + QStringLiteral("/Content.txt")).contains("OLDLINKIDOLDLINKIDOLDL"));
}

TEST_F(TemplateFiles, FilesWithoutLinkTagsAreLeftUntouched)
{
    const QString path = m_home.path() + QStringLiteral("/plain.html");
    writeFile(path, "<p>[[{\"Field\":{\"ID\":\"F\"}}]]</p>");
    const QDateTime before = QFileInfo(path).lastModified();
    QHash<QString, QString> renewed;
    TemplateFileManager::replaceIdsAtPath(path, renewed);
    // A path with no file behind it is passed over and adds nothing to the hash.
    TemplateFileManager::replaceIdsAtPath(m_home.path() + QStringLiteral("/missing.html"), renewed);
    EXPECT_EQ(readFile(path), QByteArrayLiteral("<p>[[{\"Field\":{\"ID\":\"F\"}}]]</p>"));
    // Equal bytes alone would not show whether the file had been written again with the same text;
    // the modification time does.
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_TRUE(renewed.isEmpty());
}
