// The images of a send's message: one file leaves one space of the builder's folder, a
// module's image leaves with its row by that same road, and the code editor shows the
// sources the person wrote while storing the local copies they stand for.
#include "CampaignSessionFixture.h"

#include "campaignmanager/CodeEditorImageSources.h"
#include "campaigns/BuilderModuleObjects.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/UUIDShort.h"
#include "html/HTMLutilsDocument.h"
#include "html/Html5Document.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using MessageImages = CampaignSessionFixture;

bool writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("PNGDATA") == 7;
}

// The src of the first img of a document.
QString firstSource(const QString& html)
{
    const auto document = Html5Document::parse(html);
    const auto images = document ? document->select(QStringLiteral("img")) : QList<Html5Node*>();
    return images.isEmpty() ? QStringLiteral("<none>") : images.first()->attribute(QStringLiteral("src")).value_or("");
}

QString image(const QString& source)
{
    return QStringLiteral("<html><body><p>Sale</p><img src=\"%1\"></body></html>").arg(source);
}

const QString kLocalId = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA");
const QString kRemoteId = QStringLiteral("BBBBBBBBBBBBBBBBBBBBBB");
const QList<CodeEditorImageSources::StoredImage> kRows{{kLocalId, QStringLiteral("file:///pics/a b.png")},
                                                       {kRemoteId, QStringLiteral("https://cdn.example/r.png")}};

} // namespace

TEST_F(MessageImages, DestroyingAnImageOfASendTakesItsFileFromOneSpaceOnly)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    const QString name = QStringLiteral("obj-%1-photo.png").arg(kLocalId);
    const QString sendID = send.ID().toString();
    // Space 0 (any other value) is the send folder itself.
    for (const qint64 space : {1, 2, 3, 0}) {
        for (const qint64 each : {1, 2, 3, 0})
            ASSERT_TRUE(writeFile(campaign->imageFolderWithSendID(sendID, 0, each) + u'/' + name));
        EXPECT_TRUE(campaign->destroyImageinSend(name, send, space)) << space;
        for (const qint64 each : {1, 2, 3, 0})
            EXPECT_EQ(QFileInfo::exists(campaign->imageFolderWithSendID(sendID, 0, each) + u'/' + name), each != space)
                << "destroyed in " << space << ", looked in " << each;
        // Already gone: said, and false.
        EXPECT_FALSE(campaign->destroyImageinSend(name, send, space)) << space;
    }
    // A name that is not one plain file name touches nothing.
    const QString outside = campaign->sendPath(send) + QStringLiteral("/kept.png");
    ASSERT_TRUE(writeFile(outside));
    for (const QString& refused : {QStringLiteral("../kept.png"), QStringLiteral("Wizard/../../kept.png"), QString()})
        EXPECT_FALSE(campaign->destroyImageinSend(refused, send, 1)) << refused.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// Deleting a builder module removes its image by the send's road: the three files and the
// Object row go, another image of the send keeps its files and row.
TEST_F(MessageImages, AModulesImageLeavesWithItsRowAndTheOthersStay)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    const QString sendID = send.ID().toString();
    const QString gone = QStringLiteral("obj-%1-gone.png").arg(kLocalId);
    const QString kept = QStringLiteral("obj-%1-kept.png").arg(kRemoteId);
    ASSERT_TRUE(campaign->repository()->insertObjects({{{QStringLiteral("ID"), kLocalId},
                                                        {QStringLiteral("SourceType"), 1},
                                                        {QStringLiteral("StorageType"), 0},
                                                        {QStringLiteral("URI"), QStringLiteral("gone.png")},
                                                        {QStringLiteral("Send_ID"), sendID}},
                                                       {{QStringLiteral("ID"), kRemoteId},
                                                        {QStringLiteral("SourceType"), 1},
                                                        {QStringLiteral("StorageType"), 0},
                                                        {QStringLiteral("URI"), QStringLiteral("kept.png")},
                                                        {QStringLiteral("Send_ID"), sendID}}}));
    for (const qint64 space : {1, 2, 3})
        for (const QString& name : {gone, kept})
            ASSERT_TRUE(writeFile(campaign->imageFolderWithSendID(sendID, 0, space) + u'/' + name));

    BuilderModuleObjects::Context context;
    context.campaign = campaign->repository().get();
    context.sendID = sendID;
    context.sendFolder = campaign->sendPath(send);
    BuilderModuleObjects::destroyImage(context, gone + QStringLiteral("?rand=Q"));

    for (const qint64 space : {1, 2, 3}) {
        const QString folder = campaign->imageFolderWithSendID(sendID, 0, space);
        EXPECT_FALSE(QFileInfo::exists(folder + u'/' + gone)) << space;
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + kept)) << space;
    }
    const auto rows = campaign->repository()->objectsWhereSendID(sendID);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->ID().toString(), kRemoteId);
}

TEST(MessageImagesInTheCodeEditor, CopiesAreShownByTheSourcesTheyWereCopiedFrom)
{
    const struct
    {
        QString stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("obj-%1-a b.png?rand=XYZ").arg(kLocalId), QStringLiteral("/pics/a b.png")},
        {QStringLiteral("obj-%1-r.png").arg(kRemoteId), QStringLiteral("https://cdn.example/r.png")},
        // No copy named: escapes and cache suffix go.
        {QStringLiteral("pics%2Fc.png?rand=Q"), QStringLiteral("pics/c.png")},
        // A copy whose row is gone stays as it is.
        {QStringLiteral("obj-CCCCCCCCCCCCCCCCCCCCCC-z.png"), QStringLiteral("obj-CCCCCCCCCCCCCCCCCCCCCC-z.png")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstSource(CodeEditorImageSources::withOriginalSources(image(c.stored), kRows)), c.shown)
            << c.stored.toStdString();
    // Nothing to change: the text comes back as written.
    const QString plain = QStringLiteral("<p>Fish &lt;fresh&gt; &amp; chips</p>");
    EXPECT_EQ(CodeEditorImageSources::withOriginalSources(plain, kRows), plain);
}

TEST(MessageImagesInTheCodeEditor, WrittenSourcesAreStoredByTheirCopies)
{
    const struct
    {
        QString written;
        QString copy; // without its cache suffix; the written source when none
    } cases[] = {
        {QStringLiteral("/pics/a b.png"), QStringLiteral("obj-%1-a b.png").arg(kLocalId)},
        {QStringLiteral("file:///pics/a b.png"), QStringLiteral("obj-%1-a b.png").arg(kLocalId)},
        {QStringLiteral("https://cdn.example/r.png"), QStringLiteral("obj-%1-r.png").arg(kRemoteId)},
        {QStringLiteral("/pics/other.png"), QStringLiteral("/pics/other.png")},
    };
    for (const auto& c : cases) {
        const QString source = firstSource(CodeEditorImageSources::withCopiedSources(image(c.written), kRows));
        EXPECT_EQ(HTMLutils::removeRand(source), c.copy) << c.written.toStdString();
        // A copy carries a fresh cache suffix, so that a view loads the current file.
        EXPECT_EQ(source.contains(QStringLiteral("?rand=")), c.copy != c.written) << c.written.toStdString();
    }
    // There and back: the stored copies again.
    const QString stored = image(QStringLiteral("obj-%1-a b.png").arg(kLocalId));
    EXPECT_EQ(HTMLutils::removeRand(firstSource(CodeEditorImageSources::withCopiedSources(
                  CodeEditorImageSources::withOriginalSources(stored, kRows), kRows))),
              QStringLiteral("obj-%1-a b.png").arg(kLocalId));
}
