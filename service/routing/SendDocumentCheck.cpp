/*
 * Examines the JSON document of a send and gathers a readable line for each problem instead of
 * stopping at the first. The identifiers the document lists (links, cloud images, embedded images)
 * are collected into a Known value first, since the placeholder checks that follow compare the
 * texts against it. The uploaded parts and the checksum are checked last. The campaign function
 * runs the same check on each entry of "sends" and adds the send's identifier to each line.
 * Missing or wrongly typed members read as empty values, so they show up as problems only where a
 * check requires content.
 */
#include "SendDocumentCheck.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// Compared as a whole with the "to" address: the placeholder itself has to be there, and an actual
// address is reported.
const QString RecipientEmail = QStringLiteral("{{recipient.email}}");

// An absent key, or one that is not an array, gives an empty list. An entry that is not a string
// becomes an empty name and is kept.
QStringList names(const QJsonObject& send, const char* key)
{
    QStringList list;
    for (const QJsonValue& value : send.value(QLatin1String(key)).toArray())
        list.append(value.toString());
    return list;
}

// A version that is missing gives an empty text, which expectedChecksum() still hashes between its
// separators.
QString contentOf(const QJsonObject& send, const char* version)
{
    return send.value(QStringLiteral("body"))
        .toObject()
        .value(QLatin1String(version))
        .toObject()
        .value(QStringLiteral("content"))
        .toString();
}

// The link identifiers of a version, with the problems of its list.
QSet<QString> linkIDs(const QJsonObject& send, const char* version, QStringList& problems)
{
    QSet<QString> ids;
    const QJsonObject content = send.value(QStringLiteral("body")).toObject().value(QLatin1String(version)).toObject();
    for (const QJsonValue& entry : content.value(QStringLiteral("urls")).toArray()) {
        // The empty case is tested before the repeated one, so two links without identifier are
        // each reported as lacking one and not as duplicates. The address is checked separately:
        // one entry can add two problems.
        const QString id = entry.toObject().value(QStringLiteral("id")).toString();
        if (id.isEmpty())
            problems.append(QStringLiteral("%1 link without identifier").arg(QLatin1String(version)));
        else if (ids.contains(id))
            problems.append(QStringLiteral("%1 link %2 listed twice").arg(QLatin1String(version), id));
        if (entry.toObject().value(QStringLiteral("url")).toString().isEmpty())
            problems.append(QStringLiteral("%1 link %2 without address").arg(QLatin1String(version), id));
        ids.insert(id);
    }
    return ids;
}

// What one document declares, used to decide which link and image placeholders its texts may name.
struct Known
{
    QSet<QString> links;
    QSet<QString> cloudImages;
    QSet<QString> embeddedImages;
};

// `where` only labels the problems with the text they were found in. Each match is checked by
// itself, so an unknown placeholder that occurs twice is reported twice.
void checkPlaceholders(const QString& where, const QString& text, const Known& known, QStringList& problems)
{
    // The name may hold no brace, so each match stays within one pair: "{{a}} and {{b}}" gives "a"
    // and "b", not one long name. The expressions and the set are static because this runs for
    // many texts of each send.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    // Anchored so that the whole name has to fit: "recipient.city" is accepted, "recipient.first
    // name" is not because of its blank.
    static const QRegularExpression field(
        QRegularExpression::anchoredPattern(QStringLiteral("recipient\\.[A-Za-z0-9_\\-]+")));
    static const QSet<QString> fixed = {
        QStringLiteral("recipient.email"),           QStringLiteral("tracking.webcopy"),
        QStringLiteral("tracking.unsubscribe.real"), QStringLiteral("tracking.unsubscribe.show"),
        QStringLiteral("tracking.unsubscribe.user"), QStringLiteral("tracking.open"),
        QStringLiteral("tracking.techno"),
    };
    if (text.contains(QLatin1String("[[{")))
        problems.append(QStringLiteral("%1 holds a merge tag").arg(where));
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        bool accepted = fixed.contains(name) || field.match(name).hasMatch();
        // Links are listed by bare identifier, so the 14 characters of "tracking.link." are cut
        // off: "tracking.link.7" looks up "7". Images are listed under their full placeholder name
        // and are looked up uncut.
        if (!accepted && name.startsWith(QLatin1String("tracking.link.")))
            accepted = known.links.contains(name.mid(14));
        if (!accepted && name.startsWith(QLatin1String("image.cloud.")))
            accepted = known.cloudImages.contains(name);
        if (!accepted && name.startsWith(QLatin1String("image.embedded.")))
            accepted = known.embeddedImages.contains(name);
        if (!accepted)
            problems.append(QStringLiteral("%1 names an unknown placeholder {{%2}}").arg(where, name));
    }
}

// A size as the client writes it; one beyond 64 bits (or no number at all) counts as
// no size rather than being cast, which is undefined.
QString sizeText(const QJsonValue& size)
{
    // Just under the largest qint64, about 9.22e18, so the cast below stays in range. The test is
    // written as "not less than" so that a value that compares false with everything is turned
    // away too.
    constexpr double limit = 9.2e18;
    if (!size.isDouble() || !(std::abs(size.toDouble()) < limit))
        return QString();
    return QString::number(qint64(size.toDouble()));
}

} // namespace

namespace SendDocumentCheck {

// Subject "Hi", html "<p>", text "a" and size 4 hash "Hi|¤|<p>|¤|a|¤|4" as UTF-8. Without a usable
// size the text ends with the last separator. Changing the order, the separator or the encoding
// changes every checksum.
QString expectedChecksum(const QJsonObject& send)
{
    const QString separator = QStringLiteral("|\u00A4|");
    const QJsonValue size = send.value(QStringLiteral("bodySize"));
    const QString text = send.value(QStringLiteral("subject")).toString() + separator + contentOf(send, "html") +
                         separator + contentOf(send, "text") + separator + sizeText(size);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toBase64());
}

QStringList problemsOfSend(const QJsonObject& send, const QSet<QString>& uploadedParts)
{
    QStringList problems;
    if (send.value(QStringLiteral("id")).toString().isEmpty())
        problems.append(QStringLiteral("send without identifier"));
    Known known;
    // Both versions share one set, so the text version may name a link that only the html version
    // lists. Repeats are looked for within each version: the same identifier in html and in text
    // is no problem.
    known.links = linkIDs(send, "html", problems) + linkIDs(send, "text", problems);
    const QStringList cloud = names(send, "cloudImages");
    const QStringList embedded = names(send, "embeddedImages");
    known.cloudImages = QSet<QString>(cloud.cbegin(), cloud.cend());
    known.embeddedImages = QSet<QString>(embedded.cbegin(), embedded.cend());

    checkPlaceholders(QStringLiteral("subject"), send.value(QStringLiteral("subject")).toString(), known, problems);
    for (const char* address : {"from", "to", "replyTo", "cc"}) {
        const QJsonObject object = send.value(QLatin1String(address)).toObject();
        for (const char* member : {"email", "alias"})
            checkPlaceholders(QStringLiteral("%1.%2").arg(QLatin1String(address), QLatin1String(member)),
                              object.value(QLatin1String(member)).toString(), known, problems);
    }
    for (const char* version : {"html", "text"}) {
        checkPlaceholders(QLatin1String(version), contentOf(send, version), known, problems);
        const QJsonObject content =
            send.value(QStringLiteral("body")).toObject().value(QLatin1String(version)).toObject();
        // Link addresses may hold placeholders as well, and they are checked against the same
        // lists as the content.
        for (const QJsonValue& entry : content.value(QStringLiteral("urls")).toArray())
            checkPlaceholders(QStringLiteral("%1 link").arg(QLatin1String(version)),
                              entry.toObject().value(QStringLiteral("url")).toString(), known, problems);
    }
    if (send.value(QStringLiteral("to")).toObject().value(QStringLiteral("email")).toString() != RecipientEmail)
        problems.append(QStringLiteral("recipient is not %1").arg(RecipientEmail));

    // These lists hold part names, which must match the uploaded names exactly. Attachments are
    // checked here only, as no placeholder refers to them.
    for (const char* list : {"cloudImages", "embeddedImages", "attachments"}) {
        for (const QString& part : names(send, list)) {
            if (!uploadedParts.contains(part))
                problems.append(QStringLiteral("part %1 not uploaded").arg(part));
        }
    }
    if (send.value(QStringLiteral("checksum")).toString() != expectedChecksum(send))
        problems.append(QStringLiteral("checksum does not match the content"));
    return problems;
}

// The order of the sends is kept. A campaign whose "sends" is absent or empty gives no problems.
QStringList problemsOfCampaign(const QJsonObject& campaign, const QSet<QString>& uploadedParts)
{
    QStringList problems;
    for (const QJsonValue& value : campaign.value(QStringLiteral("sends")).toArray()) {
        const QJsonObject send = value.toObject();
        const QString id = send.value(QStringLiteral("id")).toString();
        for (const QString& problem : problemsOfSend(send, uploadedParts))
            problems.append(id + QStringLiteral(": ") + problem);
    }
    return problems;
}

} // namespace SendDocumentCheck
