/*
 * Turns the records of a send into nested JSON objects and computes the checksum over its texts.
 * RoutingSend writes its own plain members and asks each record it holds for its object, and the
 * records do the same with theirs. Whether a member appears depends only on whether it has a
 * value; its content isn't checked here. The checksum is not computed while writing: the caller
 * must set it on the record beforehand.
 */
#include "RoutingSend.h"

#include "core/JSONModel.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace {

// Only an absent value is left out; a present but empty text is still written as "".
void insertText(QJsonObject& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

void insertInteger(QJsonObject& object, const char* key, const std::optional<qint64>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

void insertBool(QJsonObject& object, const char* key, const std::optional<bool>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

// Works for any record with a const toJsonObject(). A present record whose own members are all
// absent is written as {}, not left out.
template <typename Record> void insertRecord(QJsonObject& object, const char* key, const std::optional<Record>& value)
{
    if (value)
        object.insert(QLatin1String(key), value->toJsonObject());
}

// An empty list that is present gives [], which differs from no member at all.
void insertNames(QJsonObject& object, const char* key, const std::optional<QStringList>& names)
{
    if (names)
        object.insert(QLatin1String(key), QJsonArray::fromStringList(*names));
}

} // namespace

QJsonObject RoutingUrl::toJsonObject() const
{
    QJsonObject object;
    // The test is for null, not empty: a default-constructed QString is left out, while "" is
    // written.
    if (!uid.isNull())
        object.insert(QStringLiteral("id"), uid);
    if (!url.isNull())
        object.insert(QStringLiteral("url"), url);
    return object;
}

QJsonObject RoutingContent::toJsonObject() const
{
    QJsonObject object;
    insertText(object, "content", content);
    // A version with an empty link list writes "urls": [], and one without a list has no "urls"
    // member.
    if (urls) {
        QJsonArray array;
        for (const RoutingUrl& url : *urls)
            array.append(url.toJsonObject());
        object.insert(QStringLiteral("urls"), array);
    }
    return object;
}

// Both versions are always written, so a message with HTML only still carries "text": {}.
QJsonObject RoutingBody::toJsonObject() const
{
    return {{QStringLiteral("html"), html.toJsonObject()}, {QStringLiteral("text"), text.toJsonObject()}};
}

QJsonObject RoutingEmailAddress::toJsonObject() const
{
    QJsonObject object;
    insertText(object, "email", email);
    insertText(object, "alias", alias);
    return object;
}

QJsonObject RoutingDomains::toJsonObject() const
{
    QJsonObject object;
    insertText(object, "sending", sending);
    insertText(object, "tracking", tracking);
    insertText(object, "images", images);
    insertText(object, "read", read);
    return object;
}

QJsonObject RoutingUnsubscription::toJsonObject() const
{
    QJsonObject object;
    insertInteger(object, "unsubscribeTemplate", unsubscribeTemplate);
    insertInteger(object, "kind", kind);
    insertText(object, "adminEmail", adminEmail);
    insertText(object, "url", url);
    return object;
}

QJsonObject RoutingSendInfos::toJsonObject() const
{
    QJsonObject object;
    insertBool(object, "googleAnalytics", googleAnalytics);
    insertInteger(object, "tracking", tracking);
    insertText(object, "editorUsed", editorUsed);
    return object;
}

QJsonObject RoutingSend::toJsonObject() const
{
    // QJsonObject keeps its keys sorted, so the order of the calls below doesn't affect the
    // document.
    QJsonObject object;
    if (!uid.isNull())
        object.insert(QStringLiteral("id"), uid);
    insertBool(object, "webcopy", webcopy);
    insertRecord(object, "body", body);
    insertRecord(object, "unsubscription", unsubscription);
    insertInteger(object, "kind", kind);
    insertRecord(object, "from", from);
    insertRecord(object, "to", to);
    insertRecord(object, "replyTo", replyTo);
    insertRecord(object, "cc", cc);
    insertText(object, "subject", subject);
    insertInteger(object, "priority", priority);
    insertBool(object, "authenticated", authenticated);
    insertInteger(object, "bodySize", bodySize);
    insertRecord(object, "domains", domains);
    insertText(object, "checksum", checksum);
    insertRecord(object, "infos", infos);
    insertNames(object, "embeddedImages", embeddedImages);
    insertNames(object, "cloudImages", cloudImages);
    insertNames(object, "attachments", attachments);
    // The date is a plain QDateTime, not an optional, so the decision to write it lies with
    // JSONModel::insertOptional.
    JSONModel::insertOptional(object, QStringLiteral("requestedSendDate"), requestedSendDate);
    return object;
}

// For "S", "H", "T" and size 12 the hashed text is S|¤|H|¤|T|¤|12. Without a size it ends with the
// last separator, so a missing size and a size of 0 give different checksums.
QString RoutingSend::checksumOf(const QString& subject, const QString& html, const QString& text,
                                const std::optional<qint64>& bodySize)
{
    // The escape keeps the character independent of the source file's encoding; toUtf8() turns it
    // into the two bytes C2 A4.
    const QString separator = QStringLiteral("|\u00A4|");
    const QString size = bodySize ? QString::number(*bodySize) : QString();
    const QString joined = subject + separator + html + separator + text + separator + size;
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha1).toBase64());
}
