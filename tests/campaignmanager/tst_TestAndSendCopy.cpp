#include "CampaignSessionFixture.h"

#include "campaignmanager/TestSendCopy.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using TestAndSendCopy = CampaignSessionFixture;

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Two contents of three links each, a folder with files, one of which cannot be read:
// the copy has its own rows under new identifiers, the readable files, and send A's
// header in its own settings row.
TEST_F(TestAndSendCopy, ACopyOfSendAHasItsOwnRowsFilesAndSettings)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignRepository& db = *campaign->repository();
    const CampaignSendEntity& a = *campaign->sendA();
    const QString aID = a.ID().toString();
    QStringList contentIDs;
    for (const QVariantMap& content : db.contentsWhereSendID(aID))
        contentIDs.append(content.value(QStringLiteral("ID")).toString());
    ASSERT_EQ(contentIDs.size(), 2);
    for (const QString& contentID : contentIDs) {
        for (int i = 0; i < 3; ++i) {
            CampaignLinkEntity link;
            link.setDisplayName(QStringLiteral("Link %1").arg(i));
            link.setKind(i == 2 ? 18 : 3);
            link.setURL(QStringLiteral("https://shop.example/%1").arg(i));
            link.setTrackingID(QStringLiteral("t%1").arg(i));
            link.setContent_ID(contentID);
            ASSERT_TRUE(db.insertLink(link));
        }
    }
    campaign->sendConfigurationA()->setSubject(QStringLiteral("Spring arrivals"));
    campaign->sendConfigurationA()->setEmailFrom(QStringLiteral("shop@atelier.example"));
    campaign->sendConfigurationA()->setSplitPercent(20);
    const QString folderA = campaign->sendPath(a);
    write(folderA + QStringLiteral("/notes.txt"), "notes");
    write(folderA + QStringLiteral("/Wizard/Original/logo.png"), "png");
    // A link to nothing cannot be copied: it is skipped, the rest are copied.
    ASSERT_TRUE(QFile::link(folderA + QStringLiteral("/gone.png"), folderA + QStringLiteral("/broken.png")));
    const qint64 sendsBefore = db.countSend(QString());
    const qint64 linksBefore = db.countLink(QString());

    const auto copy = TestSendCopy::createTestSendOfCampaign(*campaign, db);
    ASSERT_TRUE(copy);
    const QString copyID = copy->ID().toString();
    EXPECT_NE(copyID, aID);
    EXPECT_EQ(copy->Kind(), 0);
    EXPECT_TRUE(copy->RoutingID().isEmpty());
    EXPECT_EQ(db.countSend(QString()), sendsBefore + 1);

    const QList<QVariantMap> contents = db.contentsWhereSendID(copyID);
    ASSERT_EQ(contents.size(), 2);
    for (const QVariantMap& content : contents) {
        EXPECT_FALSE(contentIDs.contains(content.value(QStringLiteral("ID")).toString()));
        QList<std::shared_ptr<CampaignLinkEntity>> links;
        ASSERT_TRUE(db.linkEntitiesWhereContentID(content.value(QStringLiteral("ID")).toString(), links));
        ASSERT_EQ(links.size(), 3);
        QStringList names;
        for (const auto& link : links)
            names.append(link->DisplayName());
        names.sort();
        EXPECT_EQ(names, (QStringList{"Link 0", "Link 1", "Link 2"}));
    }
    EXPECT_EQ(db.countLink(QString()), linksBefore + 6);

    const QString folder = campaign->sendPath(*copy);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Wizard/Original/logo.png")));
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/broken.png")).isSymLink());

    const auto setting = db.sendSettingWhereID(copy->SendSetting_ID());
    ASSERT_TRUE(setting);
    EXPECT_NE(copy->SendSetting_ID(), campaign->sendConfigurationA()->ID().toString());
    EXPECT_EQ(setting->Subject(), QStringLiteral("Spring arrivals"));
    EXPECT_EQ(setting->EmailFrom(), QStringLiteral("shop@atelier.example"));
    EXPECT_EQ(setting->SplitPercent(), std::optional<qint64>(20));
    // Send A keeps its own rows.
    EXPECT_EQ(db.contentsWhereSendID(aID).size(), 2);
}

// The copy of a split campaign's send A is the test of message A, and its stored row
// says so; without a split it carries no version.
TEST_F(TestAndSendCopy, ACopyOfASplitCampaignIsStoredAsTheTestOfMessageA)
{
    const struct
    {
        qint64 splitKind;
        QString version;
    } cases[] = {{0, QString()}, {1, QStringLiteral("A")}, {3, QStringLiteral("A")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splitKind);
        auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        campaign->metadata()->setSplitMessageKind(c.splitKind);
        CampaignRepository& db = *campaign->repository();
        const auto copy = TestSendCopy::createTestSendOfCampaign(*campaign, db);
        ASSERT_TRUE(copy);
        const QVariantMap stored = db.sendFromId(copy->ID().toString());
        EXPECT_EQ(stored.value(QStringLiteral("Kind")).toLongLong(), 0);
        EXPECT_EQ(stored.value(QStringLiteral("SplitVersion")).toString(), c.version);
    }
}
