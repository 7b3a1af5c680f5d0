#include "CampaignSessionFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include <functional>

namespace {

using CampaignMergeTags = CampaignSessionFixture;

QString mergeTagsPage(const QString& body)
{
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(body);
}

} // namespace

// The badge of a personal message and the warning before a send read what the
// recipients get: of send B only what the split changes (its sender, its subject or its
// whole message), of each message only the contents its kind sends.
TEST_F(CampaignMergeTags, TheChecksReadOnlyWhatTheRecipientsGet)
{
    const QString tag = QStringLiteral("((Agence))");
    const struct
    {
        const char* name;
        qint64 split;
        qint64 contents; // 0 text only, 1 HTML only, 2 both
        std::function<void(CampaignManager&)> put;
        bool sent;
    } cases[] = {
        {"B's subject without a split", 0, 2, [&](CampaignManager& c) { c.sendConfigurationB()->setSubject(tag); },
         false},
        {"B's subject in a split on the subject", 2, 2,
         [&](CampaignManager& c) { c.sendConfigurationB()->setSubject(tag); }, true},
        {"B's sender address in a split on the sender", 1, 2,
         [&](CampaignManager& c) { c.sendConfigurationB()->setEmailFrom(tag); }, true},
        {"B's subject in a split on the sender", 1, 2,
         [&](CampaignManager& c) { c.sendConfigurationB()->setSubject(tag); }, false},
        {"B's text in a split on the subject", 2, 2,
         [&](CampaignManager& c) { ASSERT_TRUE(c.saveContent(tag, c.sendB()->ID().toString(), 0, 0)); }, false},
        {"B's HTML in a split on the message", 3, 2,
         [&](CampaignManager& c) {
             ASSERT_TRUE(
                 c.recordHTMLClassicFileForSend(*c.sendB(), mergeTagsPage(tag), *c.sendBhtmlContent(), nullptr));
         },
         true},
        {"the text of an HTML-only message", 0, 1,
         [&](CampaignManager& c) { ASSERT_TRUE(c.saveContent(tag, c.sendA()->ID().toString(), 0, 0)); }, false},
        {"the HTML of a text-only message", 0, 0,
         [&](CampaignManager& c) {
             ASSERT_TRUE(
                 c.recordHTMLClassicFileForSend(*c.sendA(), mergeTagsPage(tag), *c.sendAhtmlContent(), nullptr));
         },
         false},
        {"the text of a text-only message", 0, 0,
         [&](CampaignManager& c) { ASSERT_TRUE(c.saveContent(tag, c.sendA()->ID().toString(), 0, 0)); }, true},
        {"the company", 0, 2, [&](CampaignManager& c) { c.sendConfigurationA()->setCompany(tag); }, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        campaign->metadata()->setSplitMessageKind(entry.split);
        for (const auto& setting : {campaign->sendConfigurationA(), campaign->sendConfigurationB()})
            setting->setTextualContentKind(entry.contents);
        for (const auto& html : {campaign->sendAhtmlContent(), campaign->sendBhtmlContent()})
            html->setEditorUsed(1);
        entry.put(*campaign);
        EXPECT_EQ(campaign->hasMergeTags(), entry.sent);
        EXPECT_EQ(campaign->unknownMergeTagsOfSentMessages(),
                  entry.sent ? QStringList{QStringLiteral("Agence")} : QStringList());
        // Whether a field is used asks of every text, sent or not: a field is never
        // removed without a question while a message still names it.
        CampaignRecipientFieldEntity agence;
        agence.setCaption(QStringLiteral("Agence"));
        agence.setIndex(0);
        EXPECT_TRUE(campaign->isRecipientFieldUsed(agence));
    }
}

// A renamed field is renamed in the links' addresses too, as the sent message reads
// them back from their rows: the send never meets the old name.
TEST_F(CampaignMergeTags, ARenameReachesTheLinksAddresses)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    CampaignContentEntity& content = *campaign->sendAhtmlContent();
    content.setEditorUsed(1);
    CampaignRecipientFieldEntity city;
    city.setCaption(QStringLiteral("City"));
    city.setIndex(0);
    ASSERT_TRUE(campaign->repository()->insertRecipientField(city));
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(
        send, mergeTagsPage(QStringLiteral("<a href=\"https://shop.example/?c=((City))\">Our shop in ((City))</a>")),
        content, nullptr));

    ASSERT_TRUE(campaign->renameRecipientField(city, QStringLiteral("Town")));
    const QString sent = campaign->htmlContentWithLoadedLinksForSend(send, content);
    EXPECT_TRUE(sent.contains(QStringLiteral("?c=((Town))"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("City"))) << sent.toStdString();
    for (const QVariantMap& row : campaign->repository()->linksWhereContentID(content.ID().toString()))
        EXPECT_FALSE(row.value(QStringLiteral("URL")).toString().contains(QStringLiteral("City")))
            << row.value(QStringLiteral("URL")).toString().toStdString();
}
