// The send document of a buffer: headers, templated versions with their link lists,
// unsubscription, domains, file part names and the content checksum.
#include "Routing.h"
#include "RoutingContentTemplating.h"
#include "RoutingHtmlTemplating.h"
#include "RoutingSend.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignTracking.h"
#include "core/Log.h"
#include "html/HTMLManagerSending.h"
#include "html/InertDocument.h"

namespace {

// Gives one name per entry in list order, so an ID used twice is named twice. With
// "image.cloud.%1" an entry with ID 42 becomes image.cloud.42.
QStringList partNames(const QList<QVariantMap>& entries, const QString& pattern)
{
    QStringList names;
    for (const QVariantMap& entry : entries)
        names.append(pattern.arg(entry.value(QStringLiteral("ID")).toString()));
    return names;
}

QString idOf(const std::shared_ptr<CampaignContentEntity>& content)
{
    return content ? content->ID().toString() : QString();
}

// A domain of the metadata counts as set when it holds any value, even an empty text.
std::optional<QString> metadataDomain(const CampaignMetadata& metadata, const QString& key)
{
    const QVariant value = metadata.value(key);
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A number outside 0 to 2 gives no name, and the "editorUsed" member is then left out of the
// document.
std::optional<QString> editorName(qint64 editorUsed)
{
    switch (editorUsed) {
    case 0:
        return QStringLiteral("WIZARD");
    case 1:
        return QStringLiteral("STANDARD");
    case 2:
        return QStringLiteral("BASIC");
    default:
        return std::nullopt;
    }
}

} // namespace

// Gathers what templating needs to know of the campaign: the recipient fields as caption and
// identifier, the campaign's settings and a way to look up links. The campaign manager and its
// metadata must exist, since both are used without a test.
RoutingContentTemplating Routing::contentTemplating() const
{
    QList<RoutingRecipientField> fields;
    for (const QVariantMap& field : m_recipientFields)
        fields.append(
            {field.value(QStringLiteral("caption")).toString(), field.value(QStringLiteral("id")).toString()});
    const CampaignMetadata& metadata = *m_campaignManager->metadata();
    RoutingTemplatingCampaign campaign;
    campaign.unsubscriptionKind = metadata.UnsubscriptionKind();
    campaign.webCopyKind = metadata.WebCopyKind();
    campaign.displayName = metadata.DisplayName();
    campaign.requestedSendDate = metadata.RequestedSendDate();
    campaign.timeZoneName = m_environment.accountFacts.timeZoneName;
    const std::shared_ptr<CampaignRepository> repository = m_campaignManager->repository();
    // The lookup holds its own shared pointer to the repository, which therefore lives as long as
    // the templating object. It returns the first link of the wanted kind, or nothing when the
    // content has none.
    return RoutingContentTemplating(fields, campaign,
                                    [repository](const QString& contentID, qint64 kind) -> std::optional<QString> {
                                        for (const QVariantMap& link : repository->linksWhereContentID(contentID)) {
                                            if (link.value(QStringLiteral("Kind")).toLongLong() == kind)
                                                return link.value(QStringLiteral("ID")).toString();
                                        }
                                        return std::nullopt;
                                    });
}

QJsonObject Routing::routingSendFromBuffer(RoutingSendBuffer& buffer)
{
    return routingSendRecordFromBuffer(buffer).toJsonObject();
}

// Builds the record in an order that matters: templating comes first, because it completes the
// buffer's fields and image lists, then the checksum over the finished texts, and last the part
// names read from those lists. The buffer is therefore changed by the call. Its entity must be
// set; settings and contents may be missing.
RoutingSend Routing::routingSendRecordFromBuffer(RoutingSendBuffer& buffer)
{
    CampaignManager& campaign = *m_campaignManager;
    const CampaignMetadata& metadata = *campaign.metadata();
    const RoutingAccountFacts& account = m_environment.accountFacts;
    const RoutingContentTemplating templating = contentTemplating();
    const RoutingHtmlTemplating htmlTemplating(templating, account.signature);
    // A buffer without settings, such as send C, works with default ones, so the code below needs
    // no null checks. The pointer itself is tested again further down, where real settings make a
    // difference.
    const CampaignSendSettingEntity settings = buffer.settings ? *buffer.settings : CampaignSendSettingEntity();
    const CampaignSendEntity& entity = *buffer.entity;
    // Templates a header text against the buffer's field set, the same set the message versions
    // use.
    const auto T = [&](const QString& text) { return templating.templateContent(text, buffer.fields); };

    RoutingSend send;
    send.uid = entity.ID().toString();
    // A missing web copy kind counts as 0, which turns the web copy on.
    const bool webcopy = settings.WebCopyKind().value_or(0) == 0;
    send.webcopy = webcopy;
    send.requestedSendDate = buffer.requestedSendDate;
    // The campaign's settings say what is tracked: openings in the HTML version, clicks
    // in every version's links.
    const qint64 monitorEvents = metadata.MonitorEvents();
    const HtmlTracking trackHtml{CampaignTracking::opensTracked(monitorEvents),
                                 CampaignTracking::clicksTracked(monitorEvents)};
    const bool trackText = CampaignTracking::clicksTracked(monitorEvents);
    // Templated once and kept, because the link lists and the checksum need the same text that is
    // sent.
    const QString subject = T(settings.Subject());
    send.subject = subject;

    RoutingSendInfos infos;
    const RoutingAnalytics analytics{settings.GoogleAnalyticsActivated(), settings.GoogleAnalyticsSource(),
                                     settings.GoogleAnalyticsMedium(), settings.GoogleAnalyticsName()};
    // Type 0 is send A; any other type takes its content identifiers from send B.
    const bool sendB = entity.Type() != 0;
    std::optional<RoutingContent> html;
    std::optional<RoutingContent> text;
    // Kind 1 is the HTML version and kind 0 the text; other kinds are skipped. If a kind comes
    // twice, the later content replaces the earlier one.
    for (const RoutingContentBuffer& content : buffer.contents) {
        const qint64 kind = content.content.value(QStringLiteral("Kind")).toLongLong();
        if (kind == 1) {
            const qint64 editorUsed = content.content.value(QStringLiteral("EditorUsed")).toLongLong();
            if (const std::optional<QString> editor = editorName(editorUsed))
                infos.editorUsed = editor;
            // The stored files are found by sourceID, which can differ from the identifier of the
            // send being built. A file that isn't found is treated as an empty message.
            const QString file = campaign.correctHTMLFileForSendId(buffer.sourceID, editorUsed).value_or(QString());
            QString templated =
                htmlTemplating.templateHtmlContent(file, content.links, buffer.objects, webcopy, trackHtml,
                                                   buffer.fields, buffer.cloudImages, buffer.embeddedImages);
            // Only messages of editor 0 ("WIZARD") take this step; if it gives no result, the
            // templated text is kept.
            if (editorUsed == 0)
                templated = HTMLManager::builderHtmlForSending(templated, content.isResponsive()).value_or(templated);
            // A message stored before its scripts were left out at every save still
            // leaves without them; links are already in place, so the tree may change.
            InertDocument::Result inert = InertDocument::withoutScripts(templated);
            // When nothing was dropped, inert.html is not used and the templated text leaves
            // exactly as it was.
            if (!inert.dropped.isEmpty()) {
                QV_LOG_WARN("[sid:%1] Left out of the message sent: %2", buffer.sourceID,
                            inert.dropped.join(QStringLiteral(", ")));
                templated = std::move(inert.html);
            }
            RoutingContent version;
            version.content = templated;
            // This is the identifier of the campaign's own content. The row in the buffer carries
            // a new "ID" made for the send, so it can't be used in its place.
            const QString contentID = idOf(sendB ? campaign.sendBhtmlContent() : campaign.sendAhtmlContent());
            version.urls = templating.makeRoutingUrls(content.links, &buffer.fields, subject, contentID, analytics);
            html = version;
        } else if (kind == 0) {
            RoutingContent version;
            const QString file = campaign.textContentForSendId(buffer.sourceID).value_or(QString());
            version.content = templating.templateContent(file, content.links, webcopy, trackText, buffer.fields);
            // The HTML version always gets a link list, the text version only when clicks are
            // tracked; otherwise its "urls" member is absent rather than empty.
            if (trackText) {
                const QString contentID = idOf(sendB ? campaign.sendBtextContent() : campaign.sendAtextContent());
                version.urls = templating.makeRoutingUrls(content.links, &buffer.fields, subject, contentID, analytics);
            }
            text = version;
        }
    }
    // The body is set even when the buffer has no contents, which is what allows the checksum
    // below to read send.body without a test.
    send.body = RoutingBody{html.value_or(RoutingContent()), text.value_or(RoutingContent())};

    RoutingUnsubscription unsubscription;
    unsubscription.kind = metadata.UnsubscriptionKind();
    // A missing kind is handled like 0: none of the cases applies, and the record is written
    // without a template, address or link.
    switch (metadata.UnsubscriptionKind().value_or(0)) {
    case 3: {
        QString url = metadata.UnsubscriptionLinkURL();
        // The analytics name may contain recipient fields, so it is templated before it joins the
        // link; source and medium are passed as they are.
        if (analytics.activated)
            url = RoutingContentTemplating::addAnalytics(url, analytics.source, analytics.medium,
                                                         templating.templateFieldTagWithContent(analytics.name));
        unsubscription.url = url;
        break;
    }
    case 1:
    case 2:
        unsubscription.unsubscribeTemplate = metadata.UnsubscriptionTemplate();
        unsubscription.adminEmail = metadata.UnsubscriptionEmailAdmin();
        break;
    default:
        break;
    }
    send.unsubscription = unsubscription;
    send.kind = entity.Kind();

    send.from = RoutingEmailAddress{T(settings.EmailFrom()), T(settings.AliasFrom())};
    // The address stays a placeholder, since one document serves all the recipients of the send.
    // It is written directly and not passed through T.
    send.to = RoutingEmailAddress{QStringLiteral("{{recipient.email}}"), T(settings.AliasTo())};
    send.replyTo = RoutingEmailAddress{T(settings.EmailReplyTo()), T(settings.AliasReplyTo())};
    send.cc = RoutingEmailAddress{T(settings.EmailCC()), T(settings.AliasCC())};
    send.authenticated = settings.Authenticated();
    // Must be set before the checksum, which has the size as its last part.
    if (buffer.bodySize)
        send.bodySize = qint64(*buffer.bodySize);
    // Covers the templated subject and both versions in their final form, so any step that alters
    // them belongs above this line. A version that is missing counts as an empty text.
    send.checksum = RoutingSend::checksumOf(subject, send.body->html.content.value_or(QString()),
                                            send.body->text.content.value_or(QString()), send.bodySize);

    // Only kind 0 uses the account's test domains; a preview gets the same defaults as a normal
    // send.
    const bool test = entity.Kind() == RoutingSendBuffer::Test;
    RoutingDomains domains;
    domains.tracking = metadataDomain(metadata, QStringLiteral("TrackingDomain"));
    if (!domains.tracking)
        domains.tracking = test ? account.defaultTestTrackingDomain : account.defaultTrackingDomain;
    // Unlike tracking and images, the sending domain has no default from the account: without a
    // metadata value the member is left out.
    domains.sending = metadataDomain(metadata, QStringLiteral("SendingDomain"));
    domains.images = metadataDomain(metadata, QStringLiteral("ObjectDomain"));
    if (!domains.images)
        domains.images = test ? account.defaultTestImageDomain : account.defaultImageDomain;
    // This domain comes from the account alone; the campaign's metadata isn't asked.
    domains.read = test ? account.defaultTestSslDomain : account.defaultSslDomain;
    send.domains = domains;

    // Without settings these two members stay absent, but an editor name found in the contents
    // loop is still written.
    if (buffer.settings) {
        infos.googleAnalytics = settings.GoogleAnalyticsActivated();
        // The campaign's choice, the one its links were templated by; a send's own row
        // keeps the value it was made with.
        infos.tracking = monitorEvents;
    }
    send.infos = infos;
    // The image names must be read after the HTML was templated, because that step receives both
    // image lists to fill; read earlier, they could miss images the message refers to.
    send.embeddedImages = partNames(buffer.embeddedImages, QStringLiteral("image.embedded.%1"));
    send.cloudImages = partNames(buffer.cloudImages, QStringLiteral("image.cloud.%1"));
    send.attachments = partNames(buffer.attachments, QStringLiteral("attached-%1"));
    return send;
}
