// Send documents of test and preview routings built from a campaign with a full
// message, checked the way the service checks them.
#include "sending/Routing.h"
#include "sending/RoutingSend.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "routing/SendDocumentCheck.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

const QString Account = QStringLiteral("acc-docs");
const QString ShopXPath = QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[3]/a[1]");
const QString AnchorXPath = QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[4]/a[1]");

bool writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString fixture(const QString& name)
{
    QFile file(QStringLiteral(TARVONEL_SENDING_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QVariantMap linkRow(const QString& id, qint64 kind, const QString& url, const QString& xpath, const QString& contentID)
{
    return {{QStringLiteral("ID"), id},          {QStringLiteral("DisplayName"), id},
            {QStringLiteral("TrackingID"), id},  {QStringLiteral("Kind"), kind},
            {QStringLiteral("URL"), url},        {QStringLiteral("GoogleAnalyticsContent"), QString()},
            {QStringLiteral("XPath"), xpath},    {QStringLiteral("Content_ID"), contentID}};
}

QVariantMap objectRow(const QString& id, qint64 storageType, const QString& uri, const QString& sendID)
{
    return {{QStringLiteral("ID"), id},   {QStringLiteral("SourceType"), 1}, {QStringLiteral("StorageType"), storageType},
            {QStringLiteral("URI"), uri}, {QStringLiteral("XPath"), QString()}, {QStringLiteral("Send_ID"), sendID}};
}

// A routing that builds the documents of its prepared sends and stops there, before
// any file or upload; the test reads the database while the preparation's rows exist.
class DocumentRouting : public Routing
{
public:
    using Routing::Routing;
    std::function<void(DocumentRouting&, const Buffers&)> inspect;
    QList<RoutingSend> documents;
    Buffers buffers;

protected:
    std::optional<Buffers> prepareBuffers(quint64 type, const QString& previewRecipient, Error* error) override
    {
        const std::optional<Buffers> prepared = Routing::prepareBuffers(type, previewRecipient, error);
        if (!prepared)
            return std::nullopt;
        buffers = *prepared;
        for (const auto& buffer : buffers)
            documents.append(routingSendRecordFromBuffer(*buffer));
        if (inspect)
            inspect(*this, buffers);
        return std::nullopt;
    }
};

class RoutingSendDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Strings::setLanguage(QStringLiteral("en"));
        ASSERT_TRUE(SettingsManager::paths().has_value());
        FileSystem::setSessionAccountProvider([] { return Account; });
        m_index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, Account),
                                                    CampaignManager::itemClass());
        CampaignSession session;
        session.campaignIndexer = [index = m_index] { return index; };
        session.currentLoginID = [] { return QStringLiteral("login-1"); };
        CampaignSession::registerSession(session);
        ASSERT_NO_FATAL_FAILURE(makeCampaign());
    }
    void TearDown() override
    {
        CampaignSession::registerSession({});
        FileSystem::setSessionAccountProvider({});
    }

    // A split-subject campaign: send A's standard-editor HTML is the fixture, with its
    // tracked links, a cloud and an embedded image, and a text version; two testers,
    // one of them also a recipient.
    void makeCampaign()
    {
        const std::shared_ptr<IndexObject> entry = m_index->createItem();
        ASSERT_TRUE(entry);
        m_campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("SendDocumentTest")));
        ASSERT_TRUE(m_campaign);
        CampaignManager& campaign = *m_campaign;
        CampaignRepository& repository = *campaign.repository();
        const QString sendA = campaign.sendA()->ID().toString();
        const QString htmlID = campaign.sendAhtmlContent()->ID().toString();

        for (const auto& [id, caption, index] : {std::tuple{"fPrenom", "Prénom", 0}, std::tuple{"fVille", "Ville", 1}}) {
            CampaignRecipientFieldEntity field;
            field.setID(QString::fromLatin1(id));
            field.setCaption(QString::fromUtf8(caption));
            field.setIndex(index);
            ASSERT_TRUE(repository.insertRecipientField(field));
        }
        ASSERT_TRUE(repository.executeInOneTransaction(
            {{QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain, fPrenom) VALUES ('r1', 0, 'ann', "
                             "'example.org', 'Ann')"),
              {}},
             {QStringLiteral("UPDATE Content SET EditorUsed = 1 WHERE ID = ?"), {htmlID}}}));
        ASSERT_TRUE(writeFile(campaign.htmlStandardFilePathForSendId(sendA), fixture(QStringLiteral("campaign.html"))));
        ASSERT_TRUE(writeFile(campaign.textFileForSendId(sendA), QStringLiteral("Bonjour {Prénom}, <<Campaign name>>")));
        ASSERT_TRUE(repository.insertOrReplaceLinks(
            {linkRow(QStringLiteral("L1"), 3, QStringLiteral("https://shop.example.com/item?ref=news"), ShopXPath, htmlID),
             linkRow(QStringLiteral("L2"), 3, QStringLiteral("#top"), AnchorXPath, htmlID),
             linkRow(QStringLiteral("L4"), 20, QStringLiteral("{$WEBCOPY}"), QString(), htmlID),
             linkRow(QStringLiteral("L5"), 19, QStringLiteral("{$UNSUBSCRIBEREAL}"), QString(), htmlID)}));
        ASSERT_TRUE(repository.insertObjects(
            {objectRow(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA"), 0,
                       QStringLiteral("images/obj-AAAAAAAAAAAAAAAAAAAAAA-fond.png"), sendA),
             objectRow(QStringLiteral("BBBBBBBBBBBBBBBBBBBBBB"), 1,
                       QStringLiteral("images/obj-BBBBBBBBBBBBBBBBBBBBBB-logo.png"), sendA)}));

        for (const char* address : {"ann@example.org", "Tester@Example.net"}) {
            CampaignTestEmailEntity tester;
            tester.setEmail(QString::fromLatin1(address));
            ASSERT_TRUE(repository.insertTestEmail(tester));
        }
        CampaignSendSettingEntity& settingsA = *campaign.sendConfigurationA();
        settingsA.setTextualContentKind(2);
        settingsA.setSubject(QStringLiteral("Offre pour {Prénom}"));
        settingsA.setEmailFrom(QStringLiteral("shop@example.com"));
        settingsA.setAliasFrom(QStringLiteral("<<Campaign name>>"));
        settingsA.setWebCopyKind(0);
        settingsA.setMonitorEvents(1);
        settingsA.setGoogleAnalyticsActivated(true);
        settingsA.setGoogleAnalyticsSource(QStringLiteral("news letter"));
        settingsA.setGoogleAnalyticsMedium(QStringLiteral("email"));
        settingsA.setGoogleAnalyticsName(QStringLiteral("<<Campaign name>>"));
        ASSERT_TRUE(repository.updateSendSetting(settingsA));
        CampaignSendSettingEntity& settingsB = *campaign.sendConfigurationB();
        settingsB.setTextualContentKind(2);
        settingsB.setSubject(QStringLiteral("Autre offre"));
        ASSERT_TRUE(repository.updateSendSetting(settingsB));

        CampaignMetadata& metadata = *campaign.metadata();
        metadata.setDisplayName(QStringLiteral("Soldes"));
        metadata.setSplitMessageKind(2);
        metadata.setMonitorEvents(1);
        metadata.setUnsubscriptionKind(1);
        metadata.setUnsubscriptionTemplate(4);
        metadata.setUnsubscriptionEmailAdmin(QStringLiteral("admin@example.com"));
        metadata.setWebCopyKind(0);
    }

    std::shared_ptr<DocumentRouting> routing()
    {
        Routing::Environment environment;
        environment.accountID = Account;
        environment.loginID = QStringLiteral("login-1");
        environment.accountFacts.defaultTrackingDomain = QStringLiteral("t.example");
        environment.accountFacts.defaultTestTrackingDomain = QStringLiteral("test-t.example");
        environment.accountFacts.defaultImageDomain = QStringLiteral("i.example");
        environment.accountFacts.defaultTestImageDomain = QStringLiteral("test-i.example");
        environment.accountFacts.defaultSslDomain = QStringLiteral("r.example");
        environment.accountFacts.defaultTestSslDomain = QStringLiteral("test-r.example");
        return std::make_shared<DocumentRouting>(m_campaign, environment);
    }

    static QSet<QString> uploadedParts(const RoutingSend& send)
    {
        QSet<QString> parts;
        for (const QStringList& names : {*send.cloudImages, *send.embeddedImages, *send.attachments})
            parts.unite(QSet<QString>(names.cbegin(), names.cend()));
        return parts;
    }

    TemporaryHome m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<CampaignManager> m_campaign;
};

TEST_F(RoutingSendDocumentTest, TestSendOfASplitSubjectCampaignGivesTwoDocumentsTheServiceAccepts)
{
    const auto test = routing();
    qint64 testers = -1;
    test->inspect = [&](DocumentRouting&, const Routing::Buffers& buffers) {
        QStringList ids;
        for (const auto& buffer : buffers)
            ids.append(QStringLiteral("'%1'").arg(buffer->sendID()));
        testers = m_campaign->repository()->countTestRecipient(QStringLiteral("Send_ID IN (%1)").arg(ids.join(u',')));
    };
    test->testWithSuccess(nullptr, nullptr);
    ASSERT_EQ(test->documents.size(), 2);
    EXPECT_EQ(testers, 4); // both testers for each version

    const RoutingSend& a = test->documents.at(0);
    const RoutingSend& b = test->documents.at(1);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(b.kind, 0);
    EXPECT_NE(a.uid, b.uid);
    EXPECT_EQ(a.subject, QStringLiteral("Offre pour {{recipient.fPrenom}}"));
    EXPECT_EQ(b.subject, QStringLiteral("Autre offre"));
    // B is tested with A's message and settings.
    EXPECT_EQ(b.from->email, QStringLiteral("shop@example.com"));
    EXPECT_EQ(a.from->alias, QStringLiteral("Soldes"));
    EXPECT_EQ(a.to->email, QStringLiteral("{{recipient.email}}"));
    ASSERT_TRUE(b.body->html.content.has_value());
    EXPECT_EQ(a.body->html.content->size(), b.body->html.content->size());

    const QString html = *a.body->html.content;
    EXPECT_TRUE(html.contains(QStringLiteral(".title { color: #333333; font-weight: bold; }"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;pas de gras&lt;/b&gt;"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"#top\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.unsubscribe.real}}\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.webcopy}}\""))) << html.toStdString();
    EXPECT_EQ(a.body->text.content, QStringLiteral("Bonjour {{recipient.fPrenom}}, Soldes"));

    // The tracked shop link: the test send's own link identifier, the address with the
    // analytics parameters joined by "&".
    ASSERT_TRUE(a.body->html.urls.has_value());
    const auto shop = std::find_if(a.body->html.urls->cbegin(), a.body->html.urls->cend(), [](const RoutingUrl& url) {
        return url.url.startsWith(QLatin1String("https://shop.example.com/"));
    });
    ASSERT_NE(shop, a.body->html.urls->cend());
    EXPECT_NE(shop->uid, QStringLiteral("L1"));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.link.%1}}\"").arg(shop->uid))) << html.toStdString();
    EXPECT_EQ(shop->url, QStringLiteral("https://shop.example.com/item?ref=news&utm_source=news%20letter&utm_medium=email"
                                        "&utm_campaign=Soldes"));

    EXPECT_EQ(*a.cloudImages, QStringList{QStringLiteral("image.cloud.AAAAAAAAAAAAAAAAAAAAAA")});
    EXPECT_EQ(*a.embeddedImages, QStringList{QStringLiteral("image.embedded.BBBBBBBBBBBBBBBBBBBBBB")});
    EXPECT_EQ(a.domains->tracking, QStringLiteral("test-t.example"));
    EXPECT_EQ(a.domains->read, QStringLiteral("test-r.example"));
    EXPECT_FALSE(a.domains->sending.has_value());
    EXPECT_EQ(a.unsubscription->unsubscribeTemplate, 4);
    EXPECT_EQ(a.infos->editorUsed, QStringLiteral("STANDARD"));
    EXPECT_FALSE(a.toJsonObject().contains(QStringLiteral("priority")));
    EXPECT_FALSE(a.toJsonObject().contains(QStringLiteral("requestedSendDate")));

    for (const RoutingSend& send : test->documents) {
        const QStringList problems = SendDocumentCheck::problemsOfSend(send.toJsonObject(), uploadedParts(send));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
    // The routing stopped before its upload: the test sends are taken back.
    EXPECT_EQ(m_campaign->repository()->countTestRecipient(QString()), 0);
}

TEST_F(RoutingSendDocumentTest, PreviewOfBGivesOnePreviewDocumentWithOneRecipient)
{
    const auto preview = routing();
    preview->previewWithType(Routing::PreviewBType, QStringLiteral("Seed@Inbox.Example"), nullptr, nullptr);
    ASSERT_EQ(preview->documents.size(), 1);
    ASSERT_EQ(preview->buffers.size(), 1);
    const RoutingSendBuffer& buffer = *preview->buffers.first();
    EXPECT_EQ(preview->documents.first().kind, 2);
    EXPECT_EQ(preview->documents.first().subject, QStringLiteral("Autre offre"));
    EXPECT_EQ(preview->documents.first().domains->tracking, QStringLiteral("t.example"));
    ASSERT_TRUE(buffer.previewRecipient.has_value());
    EXPECT_EQ(buffer.previewRecipient->value(QStringLiteral("LocalPart")), QStringLiteral("seed"));
    EXPECT_EQ(buffer.previewRecipient->value(QStringLiteral("Domain")), QStringLiteral("inbox.example"));
    EXPECT_EQ(buffer.previewRecipient->value(QStringLiteral("Send_ID")), buffer.sendID());
    EXPECT_NE(buffer.sendID(), m_campaign->sendB()->ID().toString());
    EXPECT_TRUE(buffer.testRecipients.isEmpty());
}

} // namespace
