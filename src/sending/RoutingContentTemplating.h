#pragma once

#include "RoutingSend.h"

#include "html/TagTemplate.h"
#include "html/Taggable.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// A recipient field of the routed campaign, in the campaign's field order.
struct RoutingRecipientField
{
    QString caption;
    QString id;
};

// What the templating reads of the campaign and the session.
struct RoutingTemplatingCampaign
{
    std::optional<qint64> unsubscriptionKind;
    // 0 web copy hosted by the service, 1 on the sender's own site.
    std::optional<qint64> webCopyKind;
    QString displayName;
    QDateTime requestedSendDate;
    // The interface time zone of the user's settings; empty for the system zone.
    QString timeZoneName;
};

// The web-analytics settings of a send.
struct RoutingAnalytics
{
    bool activated = false;
    QString source;
    QString medium;
    QString name;
};

// Rewrites the campaign's merge tags, field names and links into the service's
// placeholder language ("{{recipient.<field>}}", "{{tracking.link.<id>}}", ...): the
// subject, header addresses and text version of a send, and the link lists of its
// document. Link rows are the send buffer's maps ("ID", "OriginalID", "URL", "Kind",
// "TrackingID", "XPath"). Used fields collect the recipient fields a send needs in its
// recipients file. Holds no state beyond its inputs; one routing thread.
class RoutingContentTemplating
{
public:
    // The "ID" of the first link of a content with that activity kind, when any.
    using FirstLinkOfKind = std::function<std::optional<QString>(const QString& contentID, qint64 kind)>;

    RoutingContentTemplating(QList<RoutingRecipientField> fields, RoutingTemplatingCampaign campaign,
                             FirstLinkOfKind firstLinkOfKind = {});

    // Subject, addresses and display names: no links, no web copy, no tracking.
    QString templateContent(const QString& text, QSet<QString>& usedFields) const;
    // The text version.
    QString templateContent(const QString& text, const QList<QVariantMap>& links, bool webcopy, bool track,
                            QSet<QString>& usedFields) const;
    // One merge tag's replacement; empty removes the tag.
    QString templateTag(const TaggablePtr& tag, const QList<QVariantMap>& links, bool webcopy, bool track) const;
    // The address a link takes in the message; nothing without a row.
    std::optional<QString> templateLink(const QVariantMap* link, bool webcopy, bool track) const;
    // "<<name>>" and "((name))" of the campaign-name and date tags replaced.
    QString templateFieldTagWithContent(const QString& text) const;
    // The link list of one version: nothing without rows; unsubscribe links and rows
    // without an address (before or after templating) skipped.
    std::optional<QList<RoutingUrl>> makeRoutingUrls(const QList<QVariantMap>& links, QSet<QString>* usedFields,
                                                     const QString& subject, const QString& contentID,
                                                     const RoutingAnalytics& analytics) const;

    // The identifier of the first field whose caption equals the name, case and
    // diacritics aside.
    std::optional<QString> fieldIDForCaption(const QString& name) const;
    // The name rules of texts: "email", then a field by caption; nothing otherwise.
    // `inLinkAddress` also accepts the web-copy name.
    std::optional<QString> nameReplacement(const QString& name, bool inLinkAddress) const;

    // The address with the analytics parameters added, values percent-encoded: joined
    // with "&" when it has a query, before its fragment; addresses other than http(s)
    // are left as they are.
    static QString addAnalytics(const QString& url, const QString& source, const QString& medium,
                                const QString& campaign);

    const RoutingTemplatingCampaign& campaign() const { return m_campaign; }

private:
    QString systemDateText() const;
    // A share link whose address is the web copy's.
    static bool isSocialWebcopy(const QVariantMap& link);
    // The link's address as the link list gives it, before analytics; empty when it
    // templates to nothing.
    QString routedAddress(const QVariantMap& link, const TagTemplate::TagValueBlock& tagBlock) const;

    QList<RoutingRecipientField> m_fields;
    QList<QString> m_foldedCaptions;
    RoutingTemplatingCampaign m_campaign;
    FirstLinkOfKind m_firstLinkOfKind;
};
