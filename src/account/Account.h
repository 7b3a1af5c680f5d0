#pragma once

#include "License.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct Error;

// The customer account behind an account record. Keys: "id" in lower case,
// "CurrentCurrency", "DisplayName"… The shop packs and sending domains are kept as
// the service wrote them.
struct Account
{
    QString uid;
    QString currentCurrency;
    std::optional<QJsonArray> inAppShops;
    std::optional<QJsonArray> domains;
    bool canInAppPurchased = false;
    std::optional<QString> invoiceRecipient;
    std::optional<QString> creditCard;
    QDateTime creditCardExpiration;
    qint64 cloudSubscriptionKind = 0;
    qint64 creditsSubscriptionKind = 0;
    qint64 domainCredits = 0;
    std::optional<QList<License>> guests;
    qint64 cloudInvitedUserCount = 0;
    QDateTime cloudSubscriptionDate;
    QDateTime creditsSubscriptionDate;
    qint64 cloudUserCount = 0;
    qint64 initialCredits = 0;
    QDateTime creditsExpirationDate;
    QDateTime cloudExpirationDate;
    std::optional<QString> displayName;
    std::optional<QString> signature;
    bool canUnlockSignature = false;
    std::optional<QString> creditCardUrl;
    std::optional<double> signatureKind;
    qint64 cloudImgLimit = 0;
    qint64 currentCurrencyPlacement = 0;
    std::optional<QString> routingRecipient;
    std::optional<QString> subscriptionRecipient;
    QDateTime creationDate;

    static std::optional<Account> fromJson(const QJsonObject& object, Error* error = nullptr);
    static std::optional<Account> fromJson(const QByteArray& json, Error* error = nullptr);
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;

    friend bool operator==(const Account& a, const Account& b) { return a.toJsonObject() == b.toJsonObject(); }
};
