/*
 * Two outputs are built here that must agree: message text with the service's placeholders in it,
 * and the list of addresses behind those links. Text runs through templateContent, where
 * templateTag answers for each merge tag and hands link tags to templateLink, and a second pass
 * fills in the campaign name and date. The list comes from makeRoutingUrls. Both judge an address
 * by routedAddress, so an ordinary link whose address comes out empty is "#" in the text and has
 * no entry in the list. The methods are const and change nothing but the caller's set of used
 * fields.
 */
#include "RoutingContentTemplating.h"

#include "core/DateFormatter.h"
#include "core/StringAdditions.h"
#include "core/Strings.h"
#include "html/FieldMergeTag.h"
#include "html/HTMLutilsTags.h"
#include "html/LinkMergeTag.h"
#include "html/PlaceholderForms.h"
#include "html/SystemMergeTag.h"
#include "html/TagTemplate.h"

#include <QTimeZone>
#include <QUrl>

namespace {

const QString RecipientEmail = QStringLiteral("{{recipient.email}}");

QString recipientPlaceholder(const QString& fieldID)
{
    return QStringLiteral("{{recipient.%1}}").arg(fieldID);
}

bool hasValue(const QVariant& value)
{
    // A key missing from the row gives an invalid variant and a null column a null one; both count
    // as no value, while zero is a value.
    return value.isValid() && !value.isNull();
}

qint64 linkKind(const QVariantMap& link)
{
    // A missing or non-numeric kind converts to 0, which matches none of the special kinds tested
    // in this class, so such a row is handled as an ordinary link.
    return link.value(QStringLiteral("Kind")).toLongLong();
}

} // namespace

RoutingContentTemplating::RoutingContentTemplating(QList<RoutingRecipientField> fields,
                                                   RoutingTemplatingCampaign campaign, FirstLinkOfKind firstLinkOfKind)
    : m_fields(std::move(fields))
    , m_campaign(std::move(campaign))
    , m_firstLinkOfKind(std::move(firstLinkOfKind))
{
    // Reads m_fields, not the parameter, which has been moved from by now. The folded captions
    // keep the same order and length as m_fields, because fieldIDForCaption pairs the two by
    // index.
    m_foldedCaptions.reserve(m_fields.size());
    for (const RoutingRecipientField& field : m_fields)
        m_foldedCaptions.append(StringAdditions::foldedCaseAndDiacritics(field.caption));
}

std::optional<QString> RoutingContentTemplating::fieldIDForCaption(const QString& name) const
{
    const QString folded = StringAdditions::foldedCaseAndDiacritics(name);
    // With duplicate captions, or captions that differ only in case or accents, the field that
    // comes first in the campaign's order wins.
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_foldedCaptions.at(i) == folded)
            return m_fields.at(i).id;
    }
    return std::nullopt;
}

std::optional<QString> RoutingContentTemplating::nameReplacement(const QString& name, bool inLinkAddress) const
{
    const QString lower = name.toLower();
    // The fixed names are tested before the captions, so a recipient field captioned "Email" gives
    // the address placeholder and not its own identifier.
    if (lower == QLatin1String("email"))
        return RecipientEmail;
    if (inLinkAddress && lower == Strings::text(QStringLiteral("Constants_WebCopy")).toLower())
        return QStringLiteral("{{tracking.webcopy}}");
    if (const std::optional<QString> id = fieldIDForCaption(name))
        return recipientPlaceholder(*id);
    return std::nullopt;
}

QString RoutingContentTemplating::templateContent(const QString& text, QSet<QString>& usedFields) const
{
    // With an empty link list templateTag finds no row for a link tag, so link tags vanish from
    // subjects and header addresses.
    return templateContent(text, {}, false, false, usedFields);
}

QString RoutingContentTemplating::templateContent(const QString& text, const QList<QVariantMap>& links, bool webcopy,
                                                  bool track, QSet<QString>& /*usedFields*/) const
{
    const auto byName = [this](const QString& name) { return nameReplacement(name, false).value_or(QString()); };
    // Other tools' placeholders go, as the check before the send told; the curly forms
    // are read with the tags.
    const QString own = PlaceholderForms::withoutOtherTools(text, false);
    const QString first = TagTemplate::templateUsingTagBlock(
        own, [&](const TaggablePtr& tag) { return templateTag(tag, links, webcopy, track); }, byName, byName);
    // This pass reads the finished output of the first one, so it also sees markers that came in
    // with an inserted link address.
    return templateFieldTagWithContent(first);
}

QString RoutingContentTemplating::templateTag(const TaggablePtr& tag, const QList<QVariantMap>& links, bool webcopy,
                                              bool track) const
{
    if (const auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag)) {
        const QString id = link->ID().value_or(QString());
        for (const QVariantMap& row : links) {
            // The tag carries the identifier of the original link, while the placeholder is
            // written with the row's own "ID": a tag for 7 and a row with OriginalID 7 and ID 42
            // give tracking.link.42. The first matching row wins, and a tag without a row is
            // removed.
            if (row.value(QStringLiteral("OriginalID")).toString() == id)
                return templateLink(&row, webcopy, track).value_or(QString());
        }
        return QString();
    }
    if (const auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag)) {
        if (field->caption().value_or(QString()).toLower() == QLatin1String("email"))
            return RecipientEmail;
        return recipientPlaceholder(field->ID().value_or(QString()));
    }
    if (const auto system = std::dynamic_pointer_cast<SystemMergeTag>(tag)) {
        if (system->campaign())
            return m_campaign.displayName;
        if (system->date())
            return systemDateText();
    }
    return QString();
}

std::optional<QString> RoutingContentTemplating::templateLink(const QVariantMap* link, bool webcopy, bool track) const
{
    if (!link)
        return std::nullopt;
    const qint64 kind = linkKind(*link);
    // Unsubscribe links are settled first, whatever the tracking and web-copy flags say. A
    // campaign setting other than 1, 2 or 3 leaves the switch, and the row goes on as an ordinary
    // link.
    if (kind == 18 || kind == 19) {
        // A campaign that never chose does as its links page shows: one click.
        switch (m_campaign.unsubscriptionKind.value_or(1)) {
        case 2:
            return QStringLiteral("{{tracking.unsubscribe.show}}");
        case 1:
            return QStringLiteral("{{tracking.unsubscribe.real}}");
        case 3:
            return QStringLiteral("{{tracking.unsubscribe.user}}");
        default:
            break;
        }
    }
    const QString id = link->value(QStringLiteral("ID")).toString();
    // Answered before the address is looked at, so a web-copy link needs no usable address here. A
    // setting other than 0 gives a tracked link even when `track` is false.
    if (kind == 20 && webcopy) {
        if (m_campaign.webCopyKind.value_or(0) == 0)
            return QStringLiteral("{{tracking.webcopy}}");
        return QStringLiteral("{{tracking.link.%1}}").arg(id);
    }
    // An address that templates to nothing has no entry in the link list: the message
    // names no link the list leaves out.
    const auto fieldsOnly = [](const TaggablePtr& tag) {
        // Only emptiness matters to this probe, so one fixed text stands for every field tag: an
        // address made of a single field tag counts as present, one made of a link tag alone does
        // not.
        return std::dynamic_pointer_cast<FieldMergeTag>(tag) ? RecipientEmail : QString();
    };
    // Web-copy share links are exempt because their link tag is filled in only by makeRoutingUrls;
    // the probe would see it as empty.
    if (!isSocialWebcopy(*link) && routedAddress(*link, fieldsOnly).isEmpty())
        return QStringLiteral("#");
    if (track && hasValue(link->value(QStringLiteral("TrackingID"))))
        return QStringLiteral("{{tracking.link.%1}}").arg(id);
    return link->value(QStringLiteral("URL")).toString();
}

bool RoutingContentTemplating::isSocialWebcopy(const QVariantMap& link)
{
    const qint64 kind = linkKind(link);
    return (kind == 6 || kind == 7) && HTMLutils::isSocialLinkWebcopyKind(link.value(QStringLiteral("URL")).toString());
}

QString RoutingContentTemplating::routedAddress(const QVariantMap& link,
                                                const TagTemplate::TagValueBlock& tagBlock) const
{
    const auto byName = [this](const QString& name) { return nameReplacement(name, false).value_or(QString()); };
    // The web-copy name is accepted only through this second name rule; the first one leaves it
    // unresolved.
    const auto byShownName = [this](const QString& name) { return nameReplacement(name, true).value_or(QString()); };
    // Other tools' placeholders go, as in the message's text.
    const QString own = PlaceholderForms::withoutOtherTools(link.value(QStringLiteral("URL")).toString(), true);
    return TagTemplate::templateUsingTagBlock(own, tagBlock, byName, byShownName);
}

QString RoutingContentTemplating::templateFieldTagWithContent(const QString& text) const
{
    const QString campaignName = SystemMergeTag::campaignNameCaption().toLower();
    const QString date = SystemMergeTag::mailingDateCaption().toLower();
    return TagTemplate::templateChevronsWithContent(text, [&](const QString& name) {
        const QString lower = name.toLower();
        if (lower == campaignName)
            return m_campaign.displayName;
        if (lower == date)
            return systemDateText();
        // An unknown name is written back in chevrons, so it stays in the text instead of
        // disappearing.
        return QStringLiteral("<<%1>>").arg(name);
    });
}

QString RoutingContentTemplating::systemDateText() const
{
    // Without a requested date the current time is used, read anew at each call.
    const QDateTime date =
        m_campaign.requestedSendDate.isValid() ? m_campaign.requestedSendDate : QDateTime::currentDateTimeUtc();
    QTimeZone zone = QTimeZone::systemTimeZone();
    if (!m_campaign.timeZoneName.isEmpty()) {
        // A zone name the system does not know gives an invalid zone, and the system's zone stays
        // in use.
        const QTimeZone chosen(m_campaign.timeZoneName.toUtf8());
        if (chosen.isValid())
            zone = chosen;
    }
    return DateFormatter::withStyles(DateFormatter::Style::Short, DateFormatter::Style::Medium, zone)
        ->stringFromDate(date);
}

std::optional<QList<RoutingUrl>> RoutingContentTemplating::makeRoutingUrls(const QList<QVariantMap>& links,
                                                                           QSet<QString>* usedFields,
                                                                           const QString& subject,
                                                                           const QString& contentID,
                                                                           const RoutingAnalytics& analytics) const
{
    // "Nothing" means there were no rows at all; rows that are all skipped below give an empty
    // list instead.
    if (links.isEmpty())
        return std::nullopt;
    // Worked out once for all rows, so a date in the analytics name is the same on each link.
    const QString campaignName = analytics.activated ? templateFieldTagWithContent(analytics.name) : QString();
    QList<RoutingUrl> urls;
    for (const QVariantMap& row : links) {
        const QString address = row.value(QStringLiteral("URL")).toString();
        const qint64 kind = linkKind(row);
        if (address.isEmpty() || kind == 18 || kind == 19)
            continue;
        const bool socialWebcopy = isSocialWebcopy(row);
        const auto tagBlock = [&](const TaggablePtr& tag) -> QString {
            if (const auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag)) {
                if (field->caption().value_or(QString()).toLower() == QLatin1String("email"))
                    return RecipientEmail;
                const QString id = field->ID().value_or(QString());
                // Only identifiers of field tags are collected. The email case returns earlier,
                // since a recipients line carries the address in its own "email" entry.
                if (usedFields)
                    usedFields->insert(id);
                return recipientPlaceholder(id);
            }
            // The finder is optional, and calling an empty std::function would throw, hence the
            // test for it.
            if (std::dynamic_pointer_cast<LinkMergeTag>(tag) && socialWebcopy && m_firstLinkOfKind) {
                // Both values go into one arg call, so a "%1" inside the subject is not taken for
                // a marker.
                if (const std::optional<QString> id = m_firstLinkOfKind(contentID, kind))
                    return QStringLiteral("{{tracking.link.%1}}&text=%2").arg(*id, subject);
            }
            return QString();
        };
        QString url = routedAddress(row, tagBlock);
        // An address made only of an editor placeholder ("{$WEBCOPY}") templates to
        // nothing: like a row without address, it has no entry.
        if (url.isEmpty())
            continue;
        // Comes after the templating because the parameters depend on the final address: one that
        // starts with a placeholder is not http(s) and is left alone.
        if (analytics.activated)
            url = addAnalytics(url, analytics.source, analytics.medium, campaignName);
        urls.append({row.value(QStringLiteral("ID")).toString(), url});
    }
    return urls;
}

QString RoutingContentTemplating::addAnalytics(const QString& url, const QString& source, const QString& medium,
                                               const QString& campaign)
{
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return url;
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // The three values must go in with a single arg call. A source "a/b" is encoded as "a%2Fb",
    // and in chained calls the next value would replace the "%2" inside it.
    const QString parameters = QStringLiteral("utm_source=%1&utm_medium=%2&utm_campaign=%3")
                                   .arg(encoded(source), encoded(medium), encoded(campaign));
    // The fragment is cut off before the query is looked for, so a "?" behind the "#" does not
    // count: "/p#a?b" becomes "/p?utm_source=...#a?b".
    const qsizetype hash = url.indexOf(u'#');
    const QString beforeFragment = hash < 0 ? url : url.left(hash);
    const QString fragment = hash < 0 ? QString() : url.mid(hash);
    QString joiner = QStringLiteral("?");
    // "/p?x=1" is joined with "&", while "/p?" and "/p?x=1&" already end in a separator and get
    // none.
    if (beforeFragment.contains(u'?'))
        joiner = beforeFragment.endsWith(u'?') || beforeFragment.endsWith(u'&') ? QString() : QStringLiteral("&");
    return beforeFragment + joiner + parameters + fragment;
}
