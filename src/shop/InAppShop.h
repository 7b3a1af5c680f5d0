#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Error;

// The shop catalogue the service delivers inside the account record ("InAppShops"), one
// shop per currency in which the account may pay. Plain values read from JSON with
// their own key maps; never written back. A required key missing (or of the wrong
// type) makes its record unreadable; an optional one leaves its property empty.

// The price of one credit step for one validity.
struct InAppShopPack
{
    double credits = 0; // "Credits", required
    QString label; // "Label", required
    std::optional<double> price; // "Price", excluding tax
    std::optional<double> priceInclTax; // "PriceInclTax"
    std::optional<double> discountPrice; // "DiscountPrice"
    std::optional<double> discountPriceInclTax; // "DiscountPriceInclTax"
    std::optional<QString> url; // "Url": the web shop page of this pack
    std::optional<QString> oneclickParams; // "OneclickParams"
    std::optional<QString> productID; // "ProductID"

    static std::optional<InAppShopPack> fromJson(const QJsonObject& object, Error* error = nullptr);
};

// One credit step: its monthly and annual packs.
struct InAppShopItem
{
    qint64 uid = 0; // "id", lower case, required
    std::optional<InAppShopPack> month; // "Month"
    std::optional<InAppShopPack> year; // "Year"
    std::optional<InAppShopPack> packOneMonth; // "P1M"
    std::optional<InAppShopPack> packThreeMonths; // "P3M"
    std::optional<InAppShopPack> packOneYear; // "P1A"

    static std::optional<InAppShopItem> fromJson(const QJsonObject& object, Error* error = nullptr);
};

// The sending-domain offer.
struct InAppShopDomain
{
    std::optional<double> price; // "Price", one domain excluding tax
    std::optional<double> priceInclTax; // "PriceInclTax"
    QStringList availableTLD; // "AvailableTLD", each with its leading dot
    std::optional<QString> oneclickParams; // "OneclickParams"
    std::optional<QString> url; // "Url"
    std::optional<QString> productID; // "ProductID"

    static std::optional<InAppShopDomain> fromJson(const QJsonObject& object, Error* error = nullptr);
};

// The cloud offer: every key optional, kept as the service wrote it; the few the
// offer windows read are properties.
struct InAppShopCloud
{
    std::optional<double> nimbaraPrice;
    std::optional<double> multiNimbaraUserPrice;
    std::optional<double> multiNimbaraUserCountMin;
    std::optional<double> multiNimbaraUserMonthlyPrice;
    std::optional<QString> nimbaraUrl;
    std::optional<QString> multiNimbaraUserUrl;
    std::optional<QString> renewNimbaraUserUrl;
    QDateTime renewNimbaraNewExpirationDate;
    QJsonObject fields;

    static std::optional<InAppShopCloud> fromJson(const QJsonObject& object, Error* error = nullptr);
};

// The catalogue of one currency.
struct InAppShop
{
    QString currency; // "Currency", required
    QString currencyLabel; // "CurrencyLabel", required
    QList<InAppShopItem> items; // "Items", required, in the service's order
    InAppShopCloud cloud; // "Cloud", required
    InAppShopDomain domain; // "Domain", required
    std::optional<QString> discountLabel; // "DiscountLabel"

    static std::optional<InAppShop> fromJson(const QJsonObject& object, Error* error = nullptr);
    // The readable shops of the account record's list, in order; an unreadable one is
    // logged and left out.
    static QList<InAppShop> listFromJson(const std::optional<QJsonArray>& array);
    // The first shop whose currency is exactly `currency` (case and blanks count).
    static std::optional<InAppShop> forCurrency(const QList<InAppShop>& shops, const QString& currency);
};
