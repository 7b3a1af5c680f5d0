// Send documents of test and preview routings built from a campaign with a full
// message, checked the way the service checks them.
#include "RoutingFixture.h"
#include "SendDocumentCampaign.h"

#include "sending/RoutingSend.h"

#include "core/Strings.h"
#include "routing/SendDocumentCheck.h"

#include "QtPrinters.h"

#include <QFileInfo>

using namespace routingtest;

namespace {

// A routing that builds the documents of its prepared sends and stops there, before
// any file or upload; the test reads the database while the preparation's rows exist.
class DocumentRouting : public Routing
{
public:
    using Routing::Routing;
    // Optional hook, called with the prepared buffers once documents is filled and before the
    // preparation is abandoned. Left empty by the tests that only need the documents.
    std::function<void(const Buffers&)> inspect;
    // One document per prepared buffer, in the same order. Each run appends, so a routing that ran
    // twice would hold the documents of both runs; the tests take a new routing for each run.
    QList<RoutingSend> documents;
    // Kept as a member so that a test can still look at the buffers after the run is over, as the
    // preview test does with the recipient.
    Buffers buffers;

protected:
    // Hooks into the run at the point where the base class has done its whole preparation. Both
    // the success and the failure path return nothing, so the run never gets past this step; a
    // test tells the two apart by whether documents was filled.
    std::optional<Buffers> prepareBuffers(quint64 type, const QString& previewRecipient, Error* error) override
    {
        const std::optional<Buffers> prepared = Routing::prepareBuffers(type, previewRecipient, error);
        // When the base preparation fails, documents stays empty, and the size or emptiness
        // assertion that follows the run in each test reports it.
        if (!prepared)
            return std::nullopt;
        buffers = *prepared;
        // The documents are built by the routing's own conversion, from the same buffers that a
        // complete run would be given.
        for (const auto& buffer : buffers)
            documents.append(routingSendRecordFromBuffer(*buffer));
        // Has to come before the return: the rows written for the test sends are taken back once
        // the run stops, so a count made later would find none.
        if (inspect)
            inspect(buffers);
        // An empty result after a successful preparation makes the caller stop as it does on a
        // failure, which also exercises the clean-up that the first test checks at its end.
        return std::nullopt;
    }
};

// Each test starts from a newly created campaign with a message already written. A test changes
// the stored files, link rows or metadata first and only then runs a routing, because the
// documents are built from what is stored at that moment.
class RoutingSendDocumentTest : public RoutingLocalTest
{
protected:
    void SetUp() override
    {
        RoutingLocalTest::SetUp();
        Strings::setLanguage(QStringLiteral("en"));
        m_campaign = createCampaign(0);
        ASSERT_TRUE(m_campaign);
        // A fatal assertion inside the helper only leaves the helper. This wrapper makes it end
        // the set-up too, so that no test goes on with a half-written message.
        ASSERT_NO_FATAL_FAILURE(senddocument::writeMessage(*m_campaign));
    }

    // Gives a new routing on the shared campaign with six different default domains. As no two are
    // alike, the domain found in a document shows which default was picked: a test send gets
    // test-t.example for tracking where a preview gets t.example.
    std::shared_ptr<DocumentRouting> routing()
    {
        Routing::Environment environment = RoutingLocalTest::environment();
        environment.accountFacts.defaultTrackingDomain = QStringLiteral("t.example");
        environment.accountFacts.defaultTestTrackingDomain = QStringLiteral("test-t.example");
        environment.accountFacts.defaultImageDomain = QStringLiteral("i.example");
        environment.accountFacts.defaultTestImageDomain = QStringLiteral("test-i.example");
        environment.accountFacts.defaultSslDomain = QStringLiteral("r.example");
        environment.accountFacts.defaultTestSslDomain = QStringLiteral("test-r.example");
        return std::make_shared<DocumentRouting>(m_campaign, environment);
    }

    // Nothing is uploaded here, so the names the document itself lists stand for the uploaded
    // parts when the document is checked. A name present in several lists counts once in the set.
    static QSet<QString> uploadedParts(const RoutingSend& send)
    {
        QSet<QString> parts;
        // The three lists are dereferenced without a test, so the document must have them set,
        // even if empty.
        for (const QStringList& names : {*send.cloudImages, *send.embeddedImages, *send.attachments})
            parts.unite(QSet<QString>(names.cbegin(), names.cend()));
        return parts;
    }

    std::shared_ptr<CampaignManager> m_campaign;
};

TEST_F(RoutingSendDocumentTest, TestSendOfASplitSubjectCampaignGivesTwoDocumentsTheServiceAccepts)
{
    const auto test = routing();
    // Starts at a value no count can give, so a hook that was never called is not mistaken for a
    // count of zero.
    qint64 testers = -1;
    // Captures by reference, which holds because the hook runs during testWithSuccess, while these
    // locals are alive.
    test->inspect = [&](const Routing::Buffers& buffers) {
        QStringList ids;
        for (const auto& buffer : buffers)
            ids.append(QStringLiteral("'%1'").arg(buffer->sendID()));
        // The condition is limited to the sends of this run. With two buffers it reads Send_ID IN
        // ('first','second'), each identifier quoted as SQL text.
        testers = m_campaign->repository()->countTestRecipient(QStringLiteral("Send_ID IN (%1)").arg(ids.join(u',')));
    };
    test->testWithSuccess(nullptr, nullptr);
    // Fatal, since the lines below take elements 0 and 1.
    ASSERT_EQ(test->documents.size(), 2);
    EXPECT_EQ(testers, 4); // both testers for each version

    const RoutingSend& a = test->documents.at(0);
    const RoutingSend& b = test->documents.at(1);
    // Both versions leave as kind 0, the kind of a test send; a preview has kind 2.
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(b.kind, 0);
    EXPECT_NE(a.uid, b.uid);
    // The recipient's field stays a placeholder in the subject: one document serves all the
    // testers, so no name can be filled in at this stage.
    EXPECT_EQ(a.subject, QStringLiteral("Offre pour {{recipient.fPrenom}}"));
    EXPECT_EQ(b.subject, QStringLiteral("Autre offre"));
    // B is tested with A's message and settings.
    EXPECT_EQ(b.from->email, QStringLiteral("shop@example.com"));
    EXPECT_EQ(a.from->alias, QStringLiteral("Soldes"));
    EXPECT_EQ(a.to->email, QStringLiteral("{{recipient.email}}"));
    // Guards the dereference on the next line, which compares lengths and not texts: the two sends
    // have their own identifiers, so their HTML need not be equal character for character.
    ASSERT_TRUE(b.body->html.content.has_value());
    EXPECT_EQ(a.body->html.content->size(), b.body->html.content->size());

    const QString html = *a.body->html.content;
    EXPECT_TRUE(html.contains(QStringLiteral(".title { color: #333333; font-weight: bold; }"))) << html.toStdString();
    // Markup that was typed as text must stay escaped; unescaped, it would turn into bold type in
    // the message.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;pas de gras&lt;/b&gt;"))) << html.toStdString();
    // An anchor within the page keeps its address and is not sent through the tracking address,
    // unlike the shop link below.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"#top\""))) << html.toStdString();
    // The unsubscribe link and the web copy link on the next line become placeholders of their own
    // kind, not numbered tracked links.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.unsubscribe.real}}\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.webcopy}}\""))) << html.toStdString();
    EXPECT_EQ(a.body->text.content, QStringLiteral("Bonjour {{recipient.fPrenom}}, Soldes"));

    // The tracked shop link: the test send's own link identifier, the address with the
    // analytics parameters joined by "&".
    ASSERT_TRUE(a.body->html.urls.has_value());
    // Looked up by the start of its address, because the identifier is made for this send and
    // cannot be known beforehand.
    const auto shop = std::find_if(a.body->html.urls->cbegin(), a.body->html.urls->cend(), [](const RoutingUrl& url) {
        return url.url.startsWith(QLatin1String("https://shop.example.com/"));
    });
    // Stops the test before the iterator is dereferenced when no link matches.
    ASSERT_NE(shop, a.body->html.urls->cend());
    EXPECT_NE(shop->uid, QStringLiteral("L1"));
    // The identifier in the HTML has to be the one in the link list, otherwise the placeholder
    // would point to a link the document does not describe.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.link.%1}}\"").arg(shop->uid))) << html.toStdString();
    // The address already had a query, so the parameters follow ref=news after "&" and not after a
    // second "?". The space in the source name is written as %20.
    EXPECT_EQ(shop->url,
              QStringLiteral("https://shop.example.com/item?ref=news&utm_source=news%20letter&utm_medium=email"
                             "&utm_campaign=Soldes"));

    EXPECT_EQ(*a.cloudImages, QStringList{QStringLiteral("image.cloud.AAAAAAAAAAAAAAAAAAAAAA")});
    EXPECT_EQ(*a.embeddedImages, QStringList{QStringLiteral("image.embedded.BBBBBBBBBBBBBBBBBBBBBB")});
    EXPECT_EQ(a.domains->tracking, QStringLiteral("test-t.example"));
    EXPECT_EQ(a.domains->read, QStringLiteral("test-r.example"));
    // No sending domain was given to the environment, and the document leaves the field unset
    // instead of giving an empty name.
    EXPECT_FALSE(a.domains->sending.has_value());
    EXPECT_EQ(a.unsubscription->unsubscribeTemplate, 4);
    EXPECT_EQ(a.infos->editorUsed, QStringLiteral("STANDARD"));
    // Looks at the JSON, where an unset field must be missing altogether and not be present as
    // null.
    EXPECT_FALSE(a.toJsonObject().contains(QStringLiteral("priority")));
    EXPECT_FALSE(a.toJsonObject().contains(QStringLiteral("requestedSendDate")));

    for (const RoutingSend& send : test->documents) {
        // An empty list means the document is accepted; otherwise the problems are printed one per
        // line in the failure message.
        const QStringList problems = SendDocumentCheck::problemsOfSend(send.toJsonObject(), uploadedParts(send));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
    // The routing stopped before its upload: the test sends are taken back and the
    // scratch folder is gone.
    EXPECT_EQ(m_campaign->repository()->countTestRecipient(QString()), 0);
    // The two sends left are the campaign's own versions A and B. The two made for the test are
    // gone.
    EXPECT_EQ(m_campaign->repository()->countSend(QString()), 2);
    EXPECT_FALSE(QFileInfo::exists(test->routingPath()));
}

TEST_F(RoutingSendDocumentTest, PreviewOfBGivesOnePreviewDocumentWithOneRecipient)
{
    const auto preview = routing();
    // The address is given in mixed case on purpose, to see it normalised below.
    preview->previewWithType(Routing::PreviewBType, QStringLiteral("Seed@Inbox.Example"), nullptr, nullptr);
    // Only version B was asked for, so version A gives no document here, unlike in a test send.
    ASSERT_EQ(preview->documents.size(), 1);
    ASSERT_EQ(preview->buffers.size(), 1);
    const RoutingSendBuffer& buffer = *preview->buffers.first();
    EXPECT_EQ(preview->documents.first().kind, 2);
    EXPECT_EQ(preview->documents.first().subject, QStringLiteral("Autre offre"));
    // A preview uses the regular tracking domain, not the test one.
    EXPECT_EQ(preview->documents.first().domains->tracking, QStringLiteral("t.example"));
    ASSERT_TRUE(buffer.previewRecipient.has_value());
    EXPECT_EQ(buffer.previewRecipient->value(QStringLiteral("LocalPart")), QStringLiteral("seed"));
    EXPECT_EQ(buffer.previewRecipient->value(QStringLiteral("Domain")), QStringLiteral("inbox.example"));
    // The recipient belongs to the send made for this preview, which the next line tells apart
    // from the campaign's own version B.
    EXPECT_EQ(buffer.previewRecipient->value(QStringLiteral("Send_ID")), buffer.sendID());
    EXPECT_NE(buffer.sendID(), m_campaign->sendB()->ID().toString());
    // The single address travels in previewRecipient; the campaign's testers must not be added to
    // a preview.
    EXPECT_TRUE(buffer.testRecipients.isEmpty());
}

TEST_F(RoutingSendDocumentTest, ASplitRestBufferStillGivesACompleteDocument)
{
    // Built by hand, without any preparation: only the entity, the kind and the source are set, so
    // everything else in the document shows what the conversion gives for missing content.
    RoutingSendBuffer rest;
    rest.entity = std::make_shared<CampaignSendEntity>();
    rest.entity->setID(QStringLiteral("sendC"));
    rest.entity->setKind(1);
    rest.kind = 1;
    rest.sourceID = QStringLiteral("sendC");
    const RoutingSend send = routing()->routingSendRecordFromBuffer(rest);
    const QJsonObject json = send.toJsonObject();
    EXPECT_EQ(json.value(QStringLiteral("webcopy")), QJsonValue(true));
    EXPECT_EQ(json.value(QStringLiteral("subject")), QJsonValue(QString()));
    EXPECT_EQ(json.value(QStringLiteral("authenticated")), QJsonValue(false));
    EXPECT_FALSE(json.contains(QStringLiteral("bodySize")));
    // The body keeps both of its parts as empty objects, whereas bodySize above is left out. The
    // parentheses around the expected object keep the macro from splitting it at its commas.
    EXPECT_EQ(json.value(QStringLiteral("body")).toObject(),
              (QJsonObject{{QStringLiteral("html"), QJsonObject()}, {QStringLiteral("text"), QJsonObject()}}));
    EXPECT_EQ(json.value(QStringLiteral("infos")).toObject(), QJsonObject());
    EXPECT_EQ(json.value(QStringLiteral("from")).toObject(),
              (QJsonObject{{QStringLiteral("email"), QString()}, {QStringLiteral("alias"), QString()}}));
    EXPECT_EQ(json.value(QStringLiteral("cloudImages")).toArray(), QJsonArray());
    // The buffer holds no administrator address, so this one comes from the routing's side and is
    // present even without content.
    EXPECT_EQ(json.value(QStringLiteral("unsubscription")).toObject().value(QStringLiteral("adminEmail")),
              QJsonValue(QStringLiteral("admin@example.com")));
    // The checksum of absent content is that of empty strings and no last value, so it is still
    // set and can be computed again from the same inputs.
    EXPECT_EQ(send.checksum, RoutingSend::checksumOf(QString(), QString(), QString(), std::nullopt));
    // The set of uploaded parts is empty because this document lists no image or attachment.
    EXPECT_TRUE(SendDocumentCheck::problemsOfSend(json, {}).isEmpty());
}

TEST_F(RoutingSendDocumentTest, TextLinksAreListedOnlyWhenTheTextVersionIsTracked)
{
    const QString textID = m_campaign->sendAtextContent()->ID().toString();
    // The row ties link T1 to the text content by its ID. The text file written next names the
    // same T1 in its marker; the two have to agree for the link to be found.
    ASSERT_TRUE(m_campaign->repository()->insertOrReplaceLinks(
        {senddocument::linkRow(QStringLiteral("T1"), 3, QStringLiteral("https://text.example/"), QString(), textID)}));
    ASSERT_TRUE(
        senddocument::writeFile(m_campaign->textFileForSendId(m_campaign->sendA()->ID().toString()),
                                QStringLiteral("Voir [[{\"link\":{\"ID\":\"T1\",\"URL\":\"https://text.example/\","
                                               "\"Type\":\"CLICK\",\"Length\":4,\"Caption\":\"Voir\"}}]]")));
    // The value 1 tracks openings only and 3 tracks openings and clicks, so the two passes differ
    // in the clicks alone.
    for (const qint64 monitorEvents : {1, 3}) {
        m_campaign->metadata()->setMonitorEvents(monitorEvents);
        const auto preview = routing();
        preview->previewWithType(Routing::PreviewAType, QStringLiteral("seed@inbox.example"), nullptr, nullptr);
        ASSERT_EQ(preview->documents.size(), 1);
        const RoutingContent& text = preview->documents.first().body->text;
        // The HTML version has its link list in both passes. Only the text version drops the list
        // when clicks are not tracked.
        ASSERT_TRUE(preview->documents.first().body->html.urls.has_value());
        if (monitorEvents == 1) {
            EXPECT_FALSE(text.urls.has_value());
            // Without click tracking the marker becomes its caption followed by the plain address,
            // so the reader can still open the link.
            EXPECT_EQ(text.content, QStringLiteral("Voir https://text.example/"));
        } else {
            ASSERT_TRUE(text.urls.has_value());
            ASSERT_EQ(text.urls->size(), 1);
            // With click tracking the placeholder takes the place of the address, under the
            // identifier found in the link list.
            EXPECT_EQ(text.content, QStringLiteral("Voir {{tracking.link.%1}}").arg(text.urls->first().uid));
        }
    }
}

// The campaign's tracking settings are what the send does: openings put the tracking
// images in the HTML version; clicks, and only they, send every version's links through
// the tracking address; the send's infos carry the same choice.
TEST_F(RoutingSendDocumentTest, TheLinksAreTrackedExactlyWhenClicksAreTracked)
{
    const QString textID = m_campaign->sendAtextContent()->ID().toString();
    ASSERT_TRUE(m_campaign->repository()->insertOrReplaceLinks(
        {senddocument::linkRow(QStringLiteral("T1"), 3, QStringLiteral("https://text.example/"), QString(), textID)}));
    ASSERT_TRUE(
        senddocument::writeFile(m_campaign->textFileForSendId(m_campaign->sendA()->ID().toString()),
                                QStringLiteral("Voir [[{\"link\":{\"ID\":\"T1\",\"URL\":\"https://text.example/\","
                                               "\"Type\":\"CLICK\",\"Length\":4,\"Caption\":\"Voir\"}}]]")));
    // The value combines two flags, 1 for openings and 2 for clicks, so 3 means both. The four
    // rows cover each combination and would show one flag leaking into the other.
    const struct
    {
        qint64 monitorEvents;
        bool opens;
        bool clicks;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MonitorEvents " << c.monitorEvents);
        // Set before the routing is made and run. The new routing in each pass also keeps the
        // documents of the earlier passes out of the count.
        m_campaign->metadata()->setMonitorEvents(c.monitorEvents);
        const auto preview = routing();
        preview->previewWithType(Routing::PreviewAType, QStringLiteral("seed@inbox.example"), nullptr, nullptr);
        ASSERT_EQ(preview->documents.size(), 1);
        const RoutingSend& send = preview->documents.first();
        ASSERT_TRUE(send.body->html.content.has_value());
        const QString html = *send.body->html.content;
        EXPECT_EQ(html.contains(QStringLiteral("{{tracking.link.")), c.clicks) << html.toStdString();
        EXPECT_EQ(html.contains(QStringLiteral("href=\"https://shop.example.com/item?ref=news")), !c.clicks)
            << html.toStdString();
        // Depends on the openings alone: with the value 2 the links are tracked and this
        // placeholder must be missing.
        EXPECT_EQ(html.contains(QStringLiteral("{{tracking.open}}")), c.opens) << html.toStdString();
        EXPECT_EQ(send.body->text.content->contains(QStringLiteral("{{tracking.link.")), c.clicks);
        // The links that are not tracked still leave as written.
        EXPECT_EQ(send.body->text.content->contains(QStringLiteral("https://text.example/")), !c.clicks);
        ASSERT_TRUE(send.infos.has_value());
        // The infos carry the number itself, including 0, which has to be present as a value and
        // not left unset.
        EXPECT_EQ(send.infos->tracking, std::optional<qint64>(c.monitorEvents));
        EXPECT_TRUE(SendDocumentCheck::problemsOfSend(send.toJsonObject(), uploadedParts(send)).isEmpty());
    }
}

// A message stored before scripts were left out at its save (or written by another
// program): what would run in a reader's mail program does not leave, and the links
// recorded on the stored text are still templated.
// Links whose address is another tool's placeholder or an unknown field: the send
// empties their address, and the document the service checks names no tracked link that
// its link list leaves out, nor a placeholder it does not know.
TEST_F(RoutingSendDocumentTest, ALinkWhoseAddressEmptiesLeavesNoTrackedLinkBehind)
{
    QString page = senddocument::fixture(QStringLiteral("campaign.html"));
    // QString::replace changes nothing when the text is not found, so the searched text must match
    // the fixture page exactly. The link rows stored below get the same new addresses, keeping the
    // page and its recorded links in step.
    page.replace(QStringLiteral("<a href=\"https://shop.example.com/item?ref=news\">"),
                 QStringLiteral("<a href=\"{{unsubscribe_url}}\">"));
    page.replace(QStringLiteral("<a href=\"https://www.example.com/untracked\">"),
                 QStringLiteral("<a href=\"((Inconnu))\">"));
    ASSERT_TRUE(
        senddocument::writeFile(m_campaign->htmlStandardFilePathForSendId(m_campaign->sendA()->ID().toString()), page));
    const QString htmlID = m_campaign->sendAhtmlContent()->ID().toString();
    // Replaces the rows L1 and L3 of the HTML content. Each carries the path of its link in the
    // page, so moving these paragraphs in the fixture means changing the paths too.
    ASSERT_TRUE(m_campaign->repository()->insertOrReplaceLinks(
        {senddocument::linkRow(QStringLiteral("L1"), 3, QStringLiteral("{{unsubscribe_url}}"), senddocument::ShopXPath,
                               htmlID),
         senddocument::linkRow(QStringLiteral("L3"), 3, QStringLiteral("((Inconnu))"),
                               QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[5]/a[1]"), htmlID)}));
    const auto test = routing();
    test->testWithSuccess(nullptr, nullptr);
    ASSERT_FALSE(test->documents.isEmpty());
    const RoutingSend& a = test->documents.first();
    ASSERT_TRUE(a.body->html.content.has_value());
    const QString html = *a.body->html.content;
    EXPECT_FALSE(html.contains(QStringLiteral("unsubscribe_url"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("Inconnu"))) << html.toStdString();
    // Covers what the two searches above cannot: a tracking placeholder left in the HTML for a
    // link that is missing from the link list.
    const QStringList problems = SendDocumentCheck::problemsOfSend(a.toJsonObject(), uploadedParts(a));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(RoutingSendDocumentTest, AMessageWithScriptsLeavesWithoutThem)
{
    QString page = senddocument::fixture(QStringLiteral("campaign.html"));
    // Puts into the head a script, a base address that would redirect relative links, and a
    // refresh that would leave the page.
    page.replace(QStringLiteral("</title>"),
                 QStringLiteral("</title><script>steal()</script>"
                                "<base href=\"https://evil.example/\">"
                                "<meta http-equiv=\"refresh\" content=\"0;url=https://evil.example/\">"));
    // The handler sits on the tracked link itself: it has to go while the link stays and is still
    // recognised as the recorded one.
    page.replace(QStringLiteral("<a href=\"https://shop.example.com/item?ref=news\">"),
                 QStringLiteral("<a href=\"https://shop.example.com/item?ref=news\" onclick=\"steal()\">"));
    // Covers the body: a handler on a block, a script address, embedded content and an image with
    // an error handler.
    page.replace(QStringLiteral("</td></tr>"),
                 QStringLiteral("<div onmouseover=\"steal()\"><a href=\"javascript:steal()\">Gagner</a>"
                                "<iframe src=\"https://evil.example/\"></iframe><object data=\"x.swf\"></object>"
                                "<embed src=\"y.swf\"><img src=\"https://cdn.example.com/p.png\" onerror=\"steal()\">"
                                "</div><script>steal()</script></td></tr>"));
    ASSERT_TRUE(
        senddocument::writeFile(m_campaign->htmlStandardFilePathForSendId(m_campaign->sendA()->ID().toString()), page));
    const auto test = routing();
    test->testWithSuccess(nullptr, nullptr);
    ASSERT_FALSE(test->documents.isEmpty());
    const RoutingSend& a = test->documents.first();
    ASSERT_TRUE(a.body->html.content.has_value());
    const QString html = *a.body->html.content;
    // Compared without regard to case. The word steal occurs in each inserted script and handler,
    // so one search finds whichever of them is left.
    for (const char* part :
         {"<script", "steal", "javascript:", "<iframe", "<object", "<embed", "<base", "refresh", "evil.example"})
        EXPECT_FALSE(html.contains(QLatin1String(part), Qt::CaseInsensitive)) << part << "\n" << html.toStdString();
    // Only the address of the link is dropped; its caption is content and must reach the reader,
    // as must the image checked next.
    EXPECT_TRUE(html.contains(QStringLiteral(">Gagner</a>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("https://cdn.example.com/p.png"))) << html.toStdString();
    ASSERT_TRUE(a.body->html.urls.has_value());
    const auto shop = std::find_if(a.body->html.urls->cbegin(), a.body->html.urls->cend(), [](const RoutingUrl& url) {
        return url.url.startsWith(QLatin1String("https://shop.example.com/"));
    });
    ASSERT_NE(shop, a.body->html.urls->cend());
    // Taking elements out must not make the recorded link miss its target: the shop link still
    // becomes a placeholder with the identifier from the list.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.link.%1}}\"").arg(shop->uid))) << html.toStdString();
    EXPECT_TRUE(SendDocumentCheck::problemsOfSend(a.toJsonObject(), uploadedParts(a)).isEmpty());
}

// Markup that this side reads as SVG or MathML, and a reader's mail program as HTML
// once "</p>" leaves them: the value of an attribute would end the style, title or
// comment the reader sees and become an image with an error handler. The message leaves
// without such values, its text kept.
TEST_F(RoutingSendDocumentTest, AMessageWhoseValuesEndARawTextLeavesWithoutThem)
{
    QString page = senddocument::fixture(QStringLiteral("campaign.html"));
    // In SVG the style holds a real link element whose id is plain data. In HTML a style is raw
    // text that ends at the first "</style>", here the one inside the id, and the image after it
    // becomes an element. The title in MathML works the same way, its end tag written with a
    // space; the last value would end an open comment.
    page.replace(
        QStringLiteral("</td></tr>"),
        QStringLiteral("<svg></p><style><a id=\"</style><img src=x onerror=steal()>\">Soldes</a></style></svg>"
                       "<math></p><title><mi title=\"</title ><img src=x onerror=steal()>\">x</mi></title></math>"
                       "<p title=\"--><img src=x onerror=steal()>\">Printemps</p></td></tr>"));
    ASSERT_TRUE(
        senddocument::writeFile(m_campaign->htmlStandardFilePathForSendId(m_campaign->sendA()->ID().toString()), page));
    const auto test = routing();
    test->testWithSuccess(nullptr, nullptr);
    ASSERT_FALSE(test->documents.isEmpty());
    const RoutingSend& a = test->documents.first();
    ASSERT_TRUE(a.body->html.content.has_value());
    const QString html = *a.body->html.content;
    // Besides the handler itself, searches for an end of style or comment directly followed by an
    // image, the sequence that would bring the element to life.
    for (const char* part : {"onerror", "steal", "</style><img", "--><img"})
        EXPECT_FALSE(html.contains(QLatin1String(part), Qt::CaseInsensitive)) << part << "\n" << html.toStdString();
    // The cleaning must take the attribute values only: the text of the style's link and of the
    // paragraph is still there.
    for (const char* part : {"Soldes", ">Printemps</p>"})
        EXPECT_TRUE(html.contains(QLatin1String(part))) << part << "\n" << html.toStdString();
}

} // namespace
