/*
 * Checks that the image rows of a template's database follow the pictures named by its HTML or by
 * a list of sources. SetUp opens a temporary database in the work folder with two rows, and the
 * tests then save a new set of sources and read the table back through rows(). A source already
 * stored keeps its row, a new one gains a row, and a row no longer named is deleted together with
 * its files inside the work folder.
 */
#include "TemplateTestSupport.h"

using namespace campaigntest;

namespace {

// 22 characters long, like the identifiers made for new rows, and placed between "obj-" and the
// next hyphen in the file names below.
const QString kKnownID = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA");
const QString kGoneID = QStringLiteral("BBBBBBBBBBBBBBBBBBBBBB");

class TemplateImages : public TemplateFixture
{
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, so gtest will not run that one unless it is
        // called here.
        TemplateFixture::SetUp();
        m_template = Template::create(account());
        m_template->templateId = QStringLiteral("tpl-1");
        m_template->repo = std::shared_ptr<TemplateRepository>(TemplateRepository::initTemporaryWithID(
            m_template->temporaryFolderId(), m_template->workFolder(), kAccount));
        m_template->repo->insertImages({image(kKnownID, QStringLiteral("obj-%1-keep.png").arg(kKnownID)),
                                        image(kGoneID, QStringLiteral("obj-%1-gone.png").arg(kGoneID))});
        // Only the picture that is to disappear gets files, one in each of the three places a
        // removal has to clear.
        for (const QString& folder : {QString(), QStringLiteral("/OriginalImages"), QStringLiteral("/ModifiedImages")})
            writeFile(work() + folder + QStringLiteral("/obj-%1-gone.png").arg(kGoneID), "png");
    }
    QString work() const { return m_template->workFolder(); }
    static QVariantMap image(const QString& id, const QString& filename)
    {
        return {{QStringLiteral("ID"), id},
                {QStringLiteral("Filename"), filename},
                {QStringLiteral("TemplateContent_ID"), QStringLiteral("tpl-1")}};
    }
    // Keyed by identifier, and QMap sorts its keys, so the order seen by the tests does not depend
    // on the order of the rows.
    QMap<QString, QString> rows() const
    {
        QMap<QString, QString> result;
        m_template->repo->enumerateImages([&result](const QVariantMap& row) {
            result.insert(row.value(QStringLiteral("ID")).toString(), row.value(QStringLiteral("Filename")).toString());
        });
        return result;
    }

    std::shared_ptr<Template> m_template;
};

} // namespace

TEST_F(TemplateImages, RowsFollowTheImagesTheHtmlShows)
{
    // The first source meets its stored row once the query is cut off, and a table background
    // counts as a picture. The named img with skip.png and the empty source give no row, which
    // leaves two.
    const QString html =
        QStringLiteral("<html><body><img src=\"obj-%1-keep.png?rand=xyz\">"
                       "<table background=\"https://img.example/banner.jpg\"><tr><td>x</td></tr></table>"
                       "<img name=\"TarvonelImage\" src=\"skip.png\"><img src=\"\"></body></html>")
            .arg(kKnownID);
    m_template->saveImagesFromHTML(html);

    const QMap<QString, QString> stored = rows();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.value(kKnownID), QStringLiteral("obj-%1-keep.png").arg(kKnownID));
    // The new identifier is not known beforehand: it is whichever of the two keys is not kKnownID.
    const QString fresh = stored.lastKey() == kKnownID ? stored.firstKey() : stored.lastKey();
    EXPECT_EQ(fresh.size(), 22);
    EXPECT_EQ(stored.value(fresh), QStringLiteral("banner.jpg"));
    // The row of the image no longer shown went with its three files.
    for (const QString& folder : {QString(), QStringLiteral("/OriginalImages"), QStringLiteral("/ModifiedImages")})
        EXPECT_FALSE(QFileInfo::exists(work() + folder + QStringLiteral("/obj-%1-gone.png").arg(kGoneID)));
}

TEST_F(TemplateImages, LocalSourcesOutsideTheTemplateAreIgnored)
{
    const QString outside = m_home.path() + QStringLiteral("/secret.png");
    writeFile(outside, "secret");
    const QString inside = work() + QStringLiteral("/obj-CCCCCCCCCCCCCCCCCCCCCC-local.png");
    writeFile(inside, "png");
    // The first three sources lead out of the work folder, by file address, by plain path and
    // through parent steps, and get no row. The last two are a file inside it and a picture
    // already stored.
    m_template->saveImagesWithSources({QStringLiteral("file://") + outside, outside,
                                       QStringLiteral("file://") + work() + QStringLiteral("/../../../secret.png"),
                                       QStringLiteral("file://") + inside,
                                       QStringLiteral("obj-%1-keep.png").arg(kKnownID)});
    const QMap<QString, QString> stored = rows();
    EXPECT_EQ(stored.keys(), QStringList({kKnownID, QStringLiteral("CCCCCCCCCCCCCCCCCCCCCC")}));
    // The identifier is read from the file name, so this row gets the 22 letters C rather than a
    // new one.
    EXPECT_EQ(stored.value(QStringLiteral("CCCCCCCCCCCCCCCCCCCCCC")),
              QStringLiteral("obj-CCCCCCCCCCCCCCCCCCCCCC-local.png"));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(TemplateImages, RemovingAFileNeverLeavesTheWorkFolder)
{
    const QString outside = m_home.path() + QStringLiteral("/Temp/keep.png");
    writeFile(outside, "keep");
    m_template->repo->insertImages({image(QStringLiteral("evil"), QStringLiteral("../../keep.png"))});
    // With no sources left all rows go, including the one whose file name climbs out of the
    // folder, but the file outside must remain.
    m_template->saveImagesWithSources({});
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(rows().isEmpty());

    m_template->removeImage(QStringLiteral("/etc/hostname"));
    m_template->removeImage(QStringLiteral(".."));
    EXPECT_TRUE(QFileInfo::exists(work()));
}
