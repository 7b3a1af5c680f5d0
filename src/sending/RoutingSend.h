#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The send document: one JSON object per send inside the routing campaign document
// that the upload carries. Each record writes its members under its property names
// ("id" for `uid` in RoutingSend and RoutingUrl); a member without a value is left out,
// dates are written "yyyy-MM-ddTHH:mm:ssZ" in GMT, truth values as JSON booleans.

// One link of a version: its identifier in the send and its templated address.
struct RoutingUrl
{
    QString uid;
    QString url;

    QJsonObject toJsonObject() const;
    friend bool operator==(const RoutingUrl&, const RoutingUrl&) = default;
};

// One version of the message. `urls` is absent when the version has no link list.
struct RoutingContent
{
    std::optional<QString> content;
    std::optional<QList<RoutingUrl>> urls;

    QJsonObject toJsonObject() const;
};

struct RoutingBody
{
    RoutingContent html;
    RoutingContent text;

    QJsonObject toJsonObject() const;
};

struct RoutingEmailAddress
{
    std::optional<QString> email;
    std::optional<QString> alias;

    QJsonObject toJsonObject() const;
};

struct RoutingDomains
{
    std::optional<QString> sending;
    std::optional<QString> tracking;
    std::optional<QString> images;
    std::optional<QString> read;

    QJsonObject toJsonObject() const;
};

struct RoutingUnsubscription
{
    std::optional<qint64> unsubscribeTemplate;
    std::optional<qint64> kind;
    std::optional<QString> adminEmail;
    std::optional<QString> url;

    QJsonObject toJsonObject() const;
};

struct RoutingSendInfos
{
    std::optional<bool> googleAnalytics;
    // Bit 0: track the HTML version; bit 1: track the links of the text version.
    std::optional<qint64> tracking;
    // "WIZARD", "STANDARD" or "BASIC".
    std::optional<QString> editorUsed;

    QJsonObject toJsonObject() const;
};

struct RoutingSend
{
    QString uid;
    std::optional<bool> webcopy;
    std::optional<RoutingBody> body;
    std::optional<RoutingUnsubscription> unsubscription;
    std::optional<qint64> kind;
    std::optional<RoutingEmailAddress> from;
    std::optional<RoutingEmailAddress> to;
    std::optional<RoutingEmailAddress> replyTo;
    std::optional<RoutingEmailAddress> cc;
    std::optional<QString> subject;
    // Never given by the send document builder, so never written.
    std::optional<qint64> priority;
    std::optional<bool> authenticated;
    std::optional<qint64> bodySize;
    std::optional<RoutingDomains> domains;
    std::optional<QString> checksum;
    std::optional<RoutingSendInfos> infos;
    std::optional<QStringList> embeddedImages;
    std::optional<QStringList> cloudImages;
    std::optional<QStringList> attachments;
    QDateTime requestedSendDate;

    QJsonObject toJsonObject() const;

    // SHA-1 of subject + "|¤|" + html + "|¤|" + text + "|¤|" + size in UTF-8, in
    // base64 (28 characters). The service recomputes it the same way.
    static QString checksumOf(const QString& subject, const QString& html, const QString& text,
                              const std::optional<qint64>& bodySize);
};
