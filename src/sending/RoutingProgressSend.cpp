/*
 * Converts send records, the progress answer, the saved history and the split-winner answer
 * between JSON and their structs. Every fromData starts with RecordJSON::parseObject, checks the
 * required members and returns nothing at the first one that fails; requiredText, missingKey and
 * mismatch give these failures a common form. Both the progress answer and the history build their
 * records through RoutingProgressSend::fromJsonObject, so a rule changed there applies to the
 * network and to the file. Writing mirrors reading: toJsonObject must use the same keys, or saved
 * histories lose members when they are loaded again.
 */
#include "RoutingProgressSend.h"

#include "account/RecordJSON.h"
#include "core/DateFormatter.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

const QString IdKey = QStringLiteral("id");
const QString CampaignIdKey = QStringLiteral("campaignId");
const QString SendStateKey = QStringLiteral("sendState");

// One formatter serves both directions, so a date written to the history reads back to the same
// millisecond. The "Z" in the pattern is quoted, plain text, which is why the formatter itself has
// to be fixed to UTC. The fixed locale keeps the user's regional settings out of the stored text.
DateFormatter& dateFormatter()
{
    static DateFormatter formatter(QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'SSS'Z'"), QTimeZone::utc(),
                                   QStringLiteral("en_US_POSIX"));
    return formatter;
}

Error missingKey(const QString& record, const QString& key)
{
    // Both texts are filled in by a single arg call, so a percent sign in a key taken from the
    // data cannot shift the placeholders; mismatch does the same.
    return Error::withDescription(RecordJSON::ErrorDomain, RecordJSON::MissingRequiredKey,
                                  QStringLiteral("%1: required key \"%2\" is missing or null").arg(record, key));
}

Error mismatch(const QString& record, const QString& key, const char* expected)
{
    return Error::withDescription(
        RecordJSON::ErrorDomain, RecordJSON::TypeMismatch,
        QStringLiteral("%1: \"%2\" is not %3").arg(record, key, QString::fromLatin1(expected)));
}

// A required text member; false (with the error) when missing, null or not a text.
bool requiredText(const QJsonObject& object, const QString& key, const QString& record, QString& out, Error* error)
{
    // An absent key gives Undefined and an explicit null gives Null; both are reported as missing,
    // while a number or an object is a type mismatch. An empty text passes. On failure the output
    // keeps its former value, and the error pointer may be null.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        if (error)
            *error = missingKey(record, key);
        return false;
    }
    if (!value.isString()) {
        if (error)
            *error = mismatch(record, key, "a text");
        return false;
    }
    out = value.toString();
    return true;
}

} // namespace

QJsonObject RoutingProgressSendCost::toJsonObject() const
{
    QJsonObject object;
    JSONModel::insertOptional(object, QStringLiteral("cost"), cost);
    JSONModel::insertOptional(object, QStringLiteral("unitCost"), unitCost);
    return object;
}

RoutingProgressSendCost RoutingProgressSendCost::fromJsonObject(const QJsonObject& object)
{
    return {JSONModel::optionalDouble(object, QStringLiteral("cost")),
            JSONModel::optionalDouble(object, QStringLiteral("unitCost"))};
}

quint64 RoutingProgressSend::state() const
{
    // Built once, on the first call. A state added to the service needs an entry here as well as
    // in the enum, otherwise its records read as Unknown; the original text still survives in
    // sendState and is saved unchanged.
    static const QHash<QString, quint64> numbers{
        {QStringLiteral("UNKNOWN"), Unknown},
        {QStringLiteral("RECEIVED"), Received},
        {QStringLiteral("RESERVED"), Reserved},
        {QStringLiteral("IN_MODERATION"), InModeration},
        {QStringLiteral("QUEUE"), Queue},
        {QStringLiteral("ROUTING"), Routing},
        {QStringLiteral("REFUSED_BY_MODERATION"), RefusedByModeration},
        {QStringLiteral("FINISH"), Finish},
        {QStringLiteral("USER_ABORTED"), UserAborted},
        {QStringLiteral("SYSTEM_ABORTED"), SystemAborted},
        {QStringLiteral("SCHEDULED"), Scheduled},
    };
    return numbers.value(sendState, Unknown);
}

QDateTime RoutingProgressSend::sentDate() const
{
    // The result is an invalid date when the record carries neither date, so callers that compare
    // dates must allow for that.
    return scheduledSendDate.isValid() ? scheduledSendDate : creationDate;
}

QString RoutingProgressSend::stringFromDate(const QDateTime& date)
{
    return dateFormatter().stringFromDate(date);
}

QDateTime RoutingProgressSend::dateFromString(const QString& text)
{
    return dateFormatter().dateFromString(text);
}

QJsonObject RoutingProgressSend::toJsonObject() const
{
    QJsonObject object;
    object.insert(IdKey, uid);
    object.insert(CampaignIdKey, campaignId);
    JSONModel::insertOptional(object, QStringLiteral("displayName"), displayName);
    object.insert(SendStateKey, sendState);
    JSONModel::insertOptional(object, QStringLiteral("progress"), progress);
    JSONModel::insertOptional(object, QStringLiteral("reason"), reason);
    // An invalid date is left out rather than written as an empty text; on reading, the absent key
    // gives an invalid date again.
    if (creationDate.isValid())
        object.insert(QStringLiteral("creationDate"), stringFromDate(creationDate));
    if (scheduledSendDate.isValid())
        object.insert(QStringLiteral("scheduledSendDate"), stringFromDate(scheduledSendDate));
    JSONModel::insertOptional(object, QStringLiteral("originalRecipientsCount"), originalRecipientsCount);
    // The member is written whenever a cost is present, even if both its amounts are unset: it
    // then becomes an empty object and still reads back as a present cost, distinct from none.
    if (cost)
        object.insert(QStringLiteral("cost"), cost->toJsonObject());
    JSONModel::insertOptional(object, QStringLiteral("kind"), kind);
    return object;
}

QByteArray RoutingProgressSend::toJSONData() const
{
    return QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact);
}

std::optional<RoutingProgressSend> RoutingProgressSend::fromJsonObject(const QJsonObject& object, Error* error)
{
    const QString record = QStringLiteral("RoutingProgressSend");
    RoutingProgressSend send;
    // The checks run in this order and stop at the first failure, so a record lacking both "id"
    // and "sendState" reports "id". The state name is not checked against the known ones: a new
    // name is accepted here and state() answers 0 for it.
    if (!requiredText(object, IdKey, record, send.uid, error) ||
        !requiredText(object, CampaignIdKey, record, send.campaignId, error) ||
        !requiredText(object, SendStateKey, record, send.sendState, error))
        return std::nullopt;
    send.displayName = JSONModel::optionalText(object, QStringLiteral("displayName"));
    send.progress = JSONModel::optionalDouble(object, QStringLiteral("progress"));
    send.reason = JSONModel::optionalInteger(object, QStringLiteral("reason"));
    // A missing or non-text member turns into an empty text before parsing, so a bad date costs
    // the record its date but does not reject it.
    send.creationDate = dateFromString(object.value(QStringLiteral("creationDate")).toString());
    send.scheduledSendDate = dateFromString(object.value(QStringLiteral("scheduledSendDate")).toString());
    send.originalRecipientsCount = JSONModel::optionalInteger(object, QStringLiteral("originalRecipientsCount"));
    const QJsonValue cost = object.value(QStringLiteral("cost"));
    // Unlike the required members, a cost of another type is ignored without an error.
    if (cost.isObject())
        send.cost = RoutingProgressSendCost::fromJsonObject(cost.toObject());
    send.kind = JSONModel::optionalInteger(object, QStringLiteral("kind"));
    return send;
}

std::optional<RoutingProgressSend> RoutingProgressSend::fromData(const QByteArray& data, Error* error)
{
    const std::optional<QJsonObject> object =
        RecordJSON::parseObject(data, QStringLiteral("RoutingProgressSend"), error);
    return object ? fromJsonObject(*object, error) : std::nullopt;
}

std::optional<RoutingProgressResponse> RoutingProgressResponse::fromData(const QByteArray& data, Error* error)
{
    const QString record = QStringLiteral("RoutingProgressResponse");
    const std::optional<QJsonObject> object = RecordJSON::parseObject(data, record, error);
    if (!object)
        return std::nullopt;
    const QJsonValue sends = object->value(QStringLiteral("sends"));
    if (sends.isUndefined() || sends.isNull()) {
        if (error)
            *error = missingKey(record, QStringLiteral("sends"));
        return std::nullopt;
    }
    if (!sends.isArray()) {
        if (error)
            *error = mismatch(record, QStringLiteral("sends"), "an array");
        return std::nullopt;
    }
    RoutingProgressResponse response;
    // The records keep the order of the answer, and repeated identifiers are not merged. An empty
    // array is a valid answer with no sends.
    for (const QJsonValue& value : sends.toArray()) {
        if (!value.isObject()) {
            if (error)
                *error = mismatch(record, QStringLiteral("sends"), "an array of objects");
            return std::nullopt;
        }
        std::optional<RoutingProgressSend> send = RoutingProgressSend::fromJsonObject(value.toObject(), error);
        // One bad record rejects the whole answer, including the records already read; the error
        // set for that record is the one the caller gets.
        if (!send)
            return std::nullopt;
        response.sends.append(std::move(*send));
    }
    return response;
}

QByteArray RoutingProgress::toJSONData() const
{
    QJsonObject records;
    // Records are stored under their map key, and an empty history still writes "sends" as an
    // empty object, because fromData refuses a history without it.
    for (auto it = sends.constBegin(); it != sends.constEnd(); ++it)
        records.insert(it.key(), it.value().toJsonObject());
    const QJsonObject object{{QStringLiteral("uid"), uid}, {QStringLiteral("sends"), records}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RoutingProgress> RoutingProgress::fromData(const QByteArray& data, Error* error)
{
    const QString record = QStringLiteral("RoutingProgress");
    const std::optional<QJsonObject> object = RecordJSON::parseObject(data, record, error);
    if (!object)
        return std::nullopt;
    RoutingProgress progress;
    if (!requiredText(*object, QStringLiteral("uid"), record, progress.uid, error))
        return std::nullopt;
    const QJsonValue sends = object->value(QStringLiteral("sends"));
    if (!sends.isObject()) {
        if (error)
            *error = sends.isUndefined() || sends.isNull() ? missingKey(record, QStringLiteral("sends"))
                                                           : mismatch(record, QStringLiteral("sends"), "an object");
        return std::nullopt;
    }
    const QJsonObject members = sends.toObject();
    // The map key comes from the member's name and is not compared with the "id" inside the
    // record. As with the progress answer, a single unreadable record makes the whole history
    // unreadable, so new members of a record should be optional for older files to load.
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        if (!it.value().isObject()) {
            if (error)
                *error = mismatch(record, it.key(), "an object");
            return std::nullopt;
        }
        std::optional<RoutingProgressSend> send = RoutingProgressSend::fromJsonObject(it.value().toObject(), error);
        if (!send)
            return std::nullopt;
        progress.sends.insert(it.key(), std::move(*send));
    }
    return progress;
}

std::optional<RoutingProgressSplitWinnerResponse> RoutingProgressSplitWinnerResponse::fromData(const QByteArray& data,
                                                                                               Error* error)
{
    const QString record = QStringLiteral("RoutingProgressSplitWinnerResponse");
    const std::optional<QJsonObject> object = RecordJSON::parseObject(data, record, error);
    if (!object)
        return std::nullopt;
    RoutingProgressSplitWinnerResponse response;
    if (!requiredText(*object, QStringLiteral("id"), record, response.uid, error))
        return std::nullopt;
    // An answer without "copyFrom" still succeeds with an empty winner, so the caller must test
    // winner separately from the result itself.
    response.winner = JSONModel::optionalText(*object, QStringLiteral("copyFrom"));
    return response;
}
