/*
 * Holds the account record as plain data with its JSON conversions. An optional member tells an
 * absent key from a present value, while the plain numbers and flags have to be in the JSON for a
 * read to succeed; their defaults only serve records built in code.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// Declared, not included: Login.h includes this header for its list of licenses, so including it
// back would make a circle.
struct Account;
struct Error;
struct Login;

// One account record the user may open: its identity and key on the main API, the
// default domains and addresses, credits and the user's rights. Keys: "Id", "Key",
// "Credits"… The nested records are shared between copies of a record.
struct License
{
    QString uid;
    std::optional<QString> key;
    std::optional<QString> defaultDomain;
    std::optional<QString> imagesURL;
    std::optional<QString> webCopyURL;
    std::optional<QString> trackingHitURL;
    std::optional<QString> trackingOpenURL;
    std::optional<QString> trackingShowUnsubscribeURL;
    std::optional<QString> trackingRealUnsubscribeURL;
    std::optional<QString> trackingSubscribeURL;
    std::optional<QString> formsRealUnsubscribeURL;
    std::optional<QString> formsShowUnsubscribeURL;
    std::optional<QString> formsRealUnsubscribePreviewURL;
    std::optional<QString> formsShowUnsubscribePreviewURL;
    std::optional<QString> renewSubscriptionURL;
    std::optional<QString> changeSubscriptionURL;
    std::optional<QString> hostedSubscriptionFormURL;
    std::optional<QJsonArray> domains;
    qint64 credits = 0;
    bool isAdmin = false;
    qint64 state = 0;
    bool isLimited = false;
    // Empty means that the JSON gave no limit, which is not the same as 0.
    std::optional<double> limit;
    bool canSendCampaigns = false;
    std::optional<double> limitPeriod;
    qint64 yearCreditsUsed = 0;
    qint64 monthCreditsUsed = 0;
    // Invalid when the JSON has no date.
    QDateTime creationDate;
    // Copying a record copies only this pointer, so a change made through one copy shows in the
    // others.
    std::shared_ptr<Account> account;
    std::shared_ptr<Login> login;
    std::optional<QString> defaultImageDomain;
    std::optional<QString> defaultAPIDomain;
    std::optional<QString> apiListURL;
    std::optional<QString> apiBlacklistURL;
    std::optional<QString> defaultTrackingDomain;
    std::optional<QString> defaultTestDomain;
    std::optional<QString> defaultTestImageDomain;
    std::optional<QString> defaultTestTrackingDomain;
    std::optional<QString> defaultSslDomain;
    std::optional<QString> defaultTestSslDomain;
    std::optional<QString> trackingTechnoURL;

    static std::optional<License> fromJson(const QJsonObject& object, Error* error = nullptr);
    static std::optional<License> fromJson(const QByteArray& json, Error* error = nullptr);
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;

    // Compares the JSON forms, so nested records count by content and not by pointer. Both objects
    // are built at each call, which is costly inside a loop over many records.
    friend bool operator==(const License& a, const License& b) { return a.toJsonObject() == b.toJsonObject(); }
};
