/*
 * Checks how catalogue XML becomes Template objects and where those objects look for their
 * pictures. The parsing cases wrap a few elements with catalogue(), read them for an interface
 * language and the shared account, and compare the fields that come out; single() shortens this
 * for a lone entry. The fixture cases skip the XML and build templates directly, because they deal
 * with cache paths and with a saved template's folder on disk. The last case needs neither and
 * checks names alone.
 */
#include "TemplateTestSupport.h"
#include "campaigns/templates/TemplateCatalogue.h"

using namespace campaigntest;

namespace {

const TemplateAccount kCatalogueAccount{kAccount, QStringLiteral("login-1"), QStringLiteral("key-1")};

// Puts the elements inside one group. Inserted text is not scanned again by arg(), so percent
// signs within the elements come through unchanged.
QByteArray catalogue(const QString& templates)
{
    return QStringLiteral("<?xml version=\"1.0\"?><catalogue><group>%1</group></catalogue>").arg(templates).toUtf8();
}

std::shared_ptr<Template> single(const QString& element, const QString& language = QStringLiteral("en"))
{
    const auto templates = TemplateCatalogue::templatesFromXML(catalogue(element), language, kCatalogueAccount);
    EXPECT_EQ(templates.size(), 1);
    // The EXPECT above reports a wrong count but does not leave the function. On an empty list
    // value(0) gives a null pointer, where at(0) would be out of range, so the caller has to test
    // the pointer.
    return templates.value(0);
}

class CatalogueTemplate : public TemplateFixture
{};

} // namespace

TEST(TemplateCatalogue, ReadsEveryTemplateElementWithItsAttributes)
{
    const auto templates = TemplateCatalogue::templatesFromXML(
        catalogue(QStringLiteral(
            "<template id=\"t1\" category=\"12abc\" kind=\"free\" date=\"2016-03-01\" update=\"05/03/2016 14:30:00\">"
            "<url name=\"snapshot\" value=\"https://cdn.example/p/thumb.png\"/>"
            "<url name=\"Blocksmith\" value=\"https://cdn.example/t1.zip\"/>"
            "<url name=\"details\" value=\"https://cdn.example/t1\"/>"
            "<url name=\"screenshot\" value=\"https://cdn.example/first.png\"/>"
            "<url name=\"screenshot\" value=\"https://cdn.example/second.png\"/>"
            "<url name=\"other\" value=\"https://cdn.example/x\"/></template>"
            "<x><template id=\"t2\" update=\"2016-03-05\"><url name=\"snapshot\" value=\"not a "
            "url\"/></template></x>")),
        QStringLiteral("en"), kCatalogueAccount);
    // Stops the test on a wrong count, since the at() calls below need both entries.
    ASSERT_EQ(templates.size(), 2);
    const Template& first = *templates.at(0);
    EXPECT_EQ(first.templateId, QStringLiteral("t1"));
    // The leading digits count and the rest is dropped: "12abc" gives 12. The second entry has no
    // category and gives 0.
    EXPECT_EQ(first.categoryId, 12);
    EXPECT_EQ(first.priceKind, QStringLiteral("free"));
    EXPECT_EQ(first.dateStr, QStringLiteral("2016-03-01"));
    // The update attribute is read day first, in UTC: 05/03/2016 14:30:00 is 5 March, not 3 May.
    EXPECT_EQ(first.updatedTimestamp, double(utc(2016, 3, 5, 14, 30).toSecsSinceEpoch()));
    EXPECT_EQ(first.blocksmithURL, QUrl(QStringLiteral("https://cdn.example/t1.zip")));
    EXPECT_EQ(first.detailsURL, QUrl(QStringLiteral("https://cdn.example/t1")));
    // Two screenshot addresses are given and the later one replaces the earlier.
    EXPECT_EQ(first.screenshotURL, QUrl(QStringLiteral("https://cdn.example/second.png")));
    EXPECT_EQ(first.templateKind, Template::Saved);
    // Its downloads carry the account's key, its work goes to the account's folders.
    EXPECT_EQ(first.account.accountKey, kCatalogueAccount.accountKey);
    EXPECT_EQ(first.account.accountID, kAccount);

    // This entry sits inside an x element rather than directly in the group, so templates are
    // found at a deeper level too.
    const Template& second = *templates.at(1);
    // "2016-03-05" is not in the day/month/year form of the first entry, so the timestamp stays 0.
    EXPECT_EQ(second.updatedTimestamp, 0);
    EXPECT_EQ(second.categoryId, 0);
    EXPECT_TRUE(second.thumbnailURL.isEmpty());
    EXPECT_TRUE(second.name.isEmpty());
    // QString tells empty from null: an entry without a name gets an empty string, not a null one.
    EXPECT_FALSE(second.name.isNull());

    // templatesFromXML gives an empty list for unreadable text, the same as for a catalogue with
    // no entries. A caller that must tell the two apart needs readCatalogue.
    EXPECT_TRUE(TemplateCatalogue::templatesFromXML("<<< not xml", QStringLiteral("en"), kCatalogueAccount).isEmpty());
}

// An entry in the asked language is taken wherever it stands, and the last such entry wins: One
// then Two gives Two. Without one, the first name listed is used, so de before fr gives Fruehling.
TEST(TemplateCatalogue, TheNameInTheInterfaceLanguageWins)
{
    const struct
    {
        const char* names;
        const char* expected;
    } cases[] = {
        {"<coolname lng=\"fr\" value=\"Printemps\"/><coolname lng=\"en\" value=\"Spring\"/>", "Spring"},
        {"<coolname lng=\"de\" value=\"Fruehling\"/><coolname lng=\"fr\" value=\"Printemps\"/>", "Fruehling"},
        {"<coolname lng=\"en\" value=\"One\"/><coolname lng=\"en\" value=\"Two\"/>", "Two"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto entry = single(QStringLiteral("<template id=\"t\">%1</template>").arg(QString::fromLatin1(c.names)));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, QString::fromLatin1(c.expected)) << c.names;
    }
}

TEST_F(CatalogueTemplate, PictureCacheNamesComeFromTheAddressesLastComponent)
{
    const QString cache = m_home.path() + QStringLiteral("/Documents");
    auto first = Template::create(account());
    first->thumbnailURL = QUrl(QStringLiteral("https://cdn.example/a/spring.png?v=2"));
    first->updatedTimestamp = 1457188200;
    auto second = Template::create(account());
    second->thumbnailURL = QUrl(QStringLiteral("https://other.example/b/spring.png"));
    second->updatedTimestamp = 0;

    // The folder is named after the last path component without its extension. Host, parent path
    // and query play no part, so both addresses give "spring" and share a folder. The update time
    // then names the file, which keeps 1457188200.png and 0.png apart.
    const QString directory = first->thumbnailWebCacheDirectory();
    EXPECT_TRUE(directory.endsWith(QStringLiteral("/Cache/Thumbnails/spring"))) << directory.toStdString();
    EXPECT_EQ(second->thumbnailWebCacheDirectory(), directory);
    EXPECT_EQ(first->thumbnailWebCacheFilename(), directory + QStringLiteral("/1457188200.png"));
    EXPECT_EQ(second->thumbnailWebCacheFilename(), directory + QStringLiteral("/0.png"));
    // Asking for the paths has also created the folder.
    EXPECT_TRUE(QFileInfo(directory).isDir());

    // %2e is an encoded dot and %2f an encoded slash, so these addresses turn into parent steps
    // once decoded. An empty path is an accepted answer; the folder prefix is therefore checked
    // only for the others, while the absence of ".." is checked for each.
    auto hostile = Template::create(account());
    for (const char* address :
         {"https://cdn.example/%2e%2e", "https://cdn.example/", "https://cdn.example/a/..%2f..%2fx.png"}) {
        hostile->screenshotURL = QUrl(QString::fromLatin1(address));
        const QString path = hostile->previewWebCacheFilename();
        if (!path.isEmpty()) {
            EXPECT_TRUE(path.startsWith(Template::cacheFolder() + QStringLiteral("/Previews/"))) << address;
        }
        EXPECT_FALSE(path.contains(QStringLiteral(".."))) << address;
    }
}

TEST_F(CatalogueTemplate, SavedTemplatePicturesComeFromItsFolder)
{
    auto metadata = TemplateMetadata::withoutFileSavingForAccountID(kAccount);
    metadata->setPath(FileSystem::pathForKind(DataKind::Templates, kAccount) + QStringLiteral("/tpl"));
    metadata->setDisplayName(QStringLiteral("Mine"));
    ASSERT_TRUE(metadata->saveToMetadata());
    // The identifier is the last part of the folder's path, "tpl", while the name comes from the
    // metadata.
    auto saved = Template::withMetadata(metadata);
    EXPECT_EQ(saved->templateId, QStringLiteral("tpl"));
    EXPECT_EQ(saved->name, QStringLiteral("Mine"));
    // Listed without its database: nothing is opened, nor made in its folder.
    EXPECT_FALSE(saved->repo);
    EXPECT_FALSE(QFile::exists(metadata->path() + QStringLiteral("/Template.db")));
    EXPECT_TRUE(saved->templateThumbnail().isEmpty());

    writeFile(metadata->path() + QStringLiteral("/Full.png"), "first");
    EXPECT_EQ(saved->templatePreview(), QByteArrayLiteral("first"));
    // The file changes between two calls on the same object, so a preview remembered from the
    // first call would show up here as "first".
    writeFile(metadata->path() + QStringLiteral("/Full.png"), "second");
    EXPECT_EQ(saved->templatePreview(), QByteArrayLiteral("second"));
}

// No value means that the text could not be read as XML; an empty list means that it could but
// held no templates. An HTML page which is well formed therefore gives 0 and not a failure, while
// an empty answer gives no value.
TEST(TemplateCatalogue, AnAnswerThatIsNotXMLIsToldApartFromAnEmptyCatalogue)
{
    const struct
    {
        QByteArray answer;
        std::optional<qsizetype> templates;
    } cases[] = {
        {"", std::nullopt},
        {"<<< not xml", std::nullopt},
        {"<!DOCTYPE html><html><body>Unauthorized</body></html>", 0},
        {"<catalogue/>", 0},
        {catalogue(QStringLiteral("<template id=\"a\"/><template id=\"b\"/>")), 2},
    };
    for (const auto& c : cases) {
        const auto read = TemplateCatalogue::readCatalogue(c.answer, QStringLiteral("en"), kCatalogueAccount);
        // Comparing presence first makes the dereference of c.templates below valid: it is reached
        // only when both sides hold a value.
        ASSERT_EQ(read.has_value(), c.templates.has_value()) << c.answer.constData();
        if (read) {
            EXPECT_EQ(read->size(), *c.templates) << c.answer.constData();
        }
    }
}

// The comparison is exact in case and spacing: "Happy Easter" is hidden, but "happy easter" and
// the same name with a trailing space are shown.
TEST(TemplateCatalogue, FourNamesAreNeverShown)
{
    const struct
    {
        const char* name;
        bool hidden;
    } cases[] = {
        {"Colorful", true},
        {"imail", true},
        {"GoodNews", true},
        {"Happy Easter", true},
        {"happy easter", false},
        {"Happy Easter ", false},
        {"IMAIL", false},
        {"Spring newsletter", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateCatalogue::isHiddenName(QString::fromUtf8(c.name)), c.hidden) << c.name;
}
