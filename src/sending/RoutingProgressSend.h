#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The cost the service charged for a send.
struct RoutingProgressSendCost
{
    std::optional<double> cost;
    std::optional<double> unitCost;

    QJsonObject toJsonObject() const;
    static RoutingProgressSendCost fromJsonObject(const QJsonObject& object);
    friend bool operator==(const RoutingProgressSendCost&, const RoutingProgressSendCost&) = default;
};

// The progress of one send on the sending service: one entry of a progress answer,
// and the unit of the account's send history (the ".routing" file). JSON keys are the
// property names but "id" for uid; members without a value are left out. Both dates
// are written "yyyy-MM-ddTHH:mm:ss.SSSZ" in GMT; a text in another form reads as no
// date.
struct RoutingProgressSend
{
    // The service states by number (see state()).
    enum ServiceState : quint64
    {
        Unknown = 0,
        Received = 1,
        Reserved = 2,
        InModeration = 3,
        Queue = 4,
        Routing = 5,
        RefusedByModeration = 6,
        Finish = 7,
        UserAborted = 8,
        SystemAborted = 9,
        Scheduled = 11,
    };

    QString uid; // required
    QString campaignId; // required
    std::optional<QString> displayName;
    QString sendState; // required: a state name
    std::optional<double> progress; // 0 to 1
    std::optional<qint64> reason; // refusal reason code
    QDateTime creationDate;
    QDateTime scheduledSendDate;
    std::optional<qint64> originalRecipientsCount;
    std::optional<RoutingProgressSendCost> cost;
    std::optional<qint64> kind; // 0 test, 1 normal, 2 preview, 3 split A or B, 4 repeated

    // The service number of sendState; 0 for a missing or unknown name (exact match).
    quint64 state() const;
    // The scheduled send date when there is one, otherwise the creation date.
    QDateTime sentDate() const;
    // The text the send history shows for the send (strings table).
    QString description() const;

    static QString stringFromDate(const QDateTime& date);
    static QDateTime dateFromString(const QString& text);

    QJsonObject toJsonObject() const;
    QByteArray toJSONData() const;
    // None (with the error) when "id", "campaignId" or "sendState" is missing.
    static std::optional<RoutingProgressSend> fromJsonObject(const QJsonObject& object, Error* error);
    static std::optional<RoutingProgressSend> fromData(const QByteArray& data, Error* error);

    friend bool operator==(const RoutingProgressSend&, const RoutingProgressSend&) = default;
};

// The answer of the progress request: {"sends": [send, …]}.
struct RoutingProgressResponse
{
    QList<RoutingProgressSend> sends;

    static std::optional<RoutingProgressResponse> fromData(const QByteArray& data, Error* error);
};

// The account's send history as the ".routing" file holds it: {"uid", "sends": {id: send}}.
struct RoutingProgress
{
    QString uid; // "<account>|<22-character short identifier>"
    QMap<QString, RoutingProgressSend> sends;

    QByteArray toJSONData() const;
    static std::optional<RoutingProgress> fromData(const QByteArray& data, Error* error);
};

// The answer of the split-winner request: "id" and the winning send under "copyFrom".
struct RoutingProgressSplitWinnerResponse
{
    QString uid; // required
    std::optional<QString> winner;

    static std::optional<RoutingProgressSplitWinnerResponse> fromData(const QByteArray& data, Error* error);
};
