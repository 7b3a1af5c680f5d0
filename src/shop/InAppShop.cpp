/*
 * Turns the account's shop JSON into plain structs, working down from the list to shops, items and
 * packs. Each fromJson reads its keys through a Fields object that holds the error, then asks
 * failed() near the end and gives up the half-filled record if a read went wrong. A failure in a
 * nested record climbs up to the shop that contains it, and listFromJson logs and drops that shop
 * while keeping the others. forCurrency then picks one shop from the list it is given.
 */
#include "InAppShop.h"

#include "core/Error.h"
#include "core/Log.h"

namespace {

const QString ErrorDomain = QStringLiteral("InAppShop");

// Reads the keys of one record; the first failure stops it and names the key.
class Fields
{
public:
    // The object is held by reference, so it must outlive the reader; the fromJson methods pass
    // their own parameter, which does.
    Fields(const QJsonObject& object, const char* record)
        : m_object(object)
        , m_record(QLatin1String(record))
    {
    }

    bool ok() const { return m_error.isNull(); }
    // Copies the error out only after a failure, so the caller's Error is untouched by a good
    // read, and a null pointer is accepted.
    bool failed(Error* error) const
    {
        if (!ok() && error)
            *error = m_error;
        return !ok();
    }

    // Hands back the raw value even after a failure, so callers test ok() before they rely on it.
    // Absent and JSON null count alike: both fail a required key and neither fails an optional
    // one.
    QJsonValue value(const char* key, bool required)
    {
        const QJsonValue found = m_object.value(QLatin1String(key));
        if (ok() && required && (found.isUndefined() || found.isNull()))
            fail(key, "is missing");
        return found;
    }
    // The type of the member picks the overload: a plain double makes the key required, a
    // std::optional<double> makes it optional. A number written as text, such as "12", is refused
    // rather than converted.
    void number(const char* key, double& out)
    {
        const QJsonValue found = value(key, true);
        if (ok() && !found.isDouble())
            return fail(key, "is not a number");
        if (ok())
            out = found.toDouble();
    }
    void integer(const char* key, qint64& out)
    {
        // The value is read as a double and the cast drops any fraction, so 7.9 becomes 7. After a
        // failure `out` keeps its default.
        double read = 0;
        number(key, read);
        if (ok())
            out = qint64(read);
    }
    // Absent or null leaves `out` empty, but a value of another type still fails the whole record.
    void number(const char* key, std::optional<double>& out)
    {
        const QJsonValue found = value(key, false);
        if (found.isDouble())
            out = found.toDouble();
        else if (!found.isUndefined() && !found.isNull())
            fail(key, "is not a number");
    }
    // Only the type is checked, so an empty text passes as present.
    void text(const char* key, QString& out)
    {
        const QJsonValue found = value(key, true);
        if (ok() && !found.isString())
            return fail(key, "is not a text");
        if (ok())
            out = found.toString();
    }
    void text(const char* key, std::optional<QString>& out)
    {
        const QJsonValue found = value(key, false);
        if (found.isString())
            out = found.toString();
        else if (!found.isUndefined() && !found.isNull())
            fail(key, "is not a text");
    }
    template <typename Record> void record(const char* key, std::optional<Record>& out)
    {
        const QJsonValue found = value(key, false);
        if (found.isUndefined() || found.isNull() || !ok())
            return;
        if (!found.isObject())
            return fail(key, "is not an object");
        // The nested reader's own error is taken over, so the message names the innermost record:
        // a "Month" pack without credits reports InAppShopPack and "Credits", not InAppShopItem
        // and "Month".
        Error nested;
        out = Record::fromJson(found.toObject(), &nested);
        if (!out)
            m_error = nested;
    }
    template <typename Record> void record(const char* key, Record& out)
    {
        std::optional<Record> read;
        if (value(key, true).isUndefined() || !ok())
            return;
        // This call resolves to the std::optional overload, the more specialised template, and not
        // back to this method. The required check above has already ruled out absent and null.
        record(key, read);
        if (ok() && read)
            out = std::move(*read);
    }

private:
    void fail(const char* key, const char* what)
    {
        // Setting the error turns ok() false, which keeps later required reads from filling their
        // members.
        m_error = Error::withDescription(
            ErrorDomain, 1, QStringLiteral("%1: \"%2\" %3").arg(m_record, QLatin1String(key), QLatin1String(what)));
    }

    const QJsonObject& m_object;
    QString m_record;
    Error m_error;
};

} // namespace

std::optional<InAppShopPack> InAppShopPack::fromJson(const QJsonObject& object, Error* error)
{
    InAppShopPack pack;
    Fields fields(object, "InAppShopPack");
    fields.number("Credits", pack.credits);
    fields.text("Label", pack.label);
    fields.number("Price", pack.price);
    fields.number("PriceInclTax", pack.priceInclTax);
    fields.number("DiscountPrice", pack.discountPrice);
    fields.number("DiscountPriceInclTax", pack.discountPriceInclTax);
    fields.text("Url", pack.url);
    fields.text("OneclickParams", pack.oneclickParams);
    fields.text("ProductID", pack.productID);
    if (fields.failed(error))
        return std::nullopt;
    return pack;
}

std::optional<InAppShopItem> InAppShopItem::fromJson(const QJsonObject& object, Error* error)
{
    InAppShopItem item;
    Fields fields(object, "InAppShopItem");
    // Only the id is required: an item with no pack at all is readable, while a pack that is
    // present but malformed makes the item unreadable.
    fields.integer("id", item.uid);
    fields.record("Month", item.month);
    fields.record("Year", item.year);
    fields.record("P1M", item.packOneMonth);
    fields.record("P3M", item.packThreeMonths);
    fields.record("P1A", item.packOneYear);
    if (fields.failed(error))
        return std::nullopt;
    return item;
}

std::optional<InAppShopDomain> InAppShopDomain::fromJson(const QJsonObject& object, Error* error)
{
    InAppShopDomain domain;
    Fields fields(object, "InAppShopDomain");
    fields.number("Price", domain.price);
    fields.number("PriceInclTax", domain.priceInclTax);
    fields.text("OneclickParams", domain.oneclickParams);
    fields.text("Url", domain.url);
    fields.text("ProductID", domain.productID);
    // The list is read directly from the object, so it cannot fail the record: a missing list
    // stays empty and entries that are not texts are skipped.
    for (const QJsonValue& tld : object.value(QStringLiteral("AvailableTLD")).toArray()) {
        if (tld.isString())
            domain.availableTLD.append(tld.toString());
    }
    if (fields.failed(error))
        return std::nullopt;
    return domain;
}

std::optional<InAppShopCloud> InAppShopCloud::fromJson(const QJsonObject& object, Error* error)
{
    InAppShopCloud cloud;
    Fields fields(object, "InAppShopCloud");
    fields.number("NimbaraPrice", cloud.nimbaraPrice);
    fields.number("MultiNimbaraUserPrice", cloud.multiNimbaraUserPrice);
    fields.number("MultiNimbaraUserCountMin", cloud.multiNimbaraUserCountMin);
    fields.number("MultiNimbaraUserMonthlyPrice", cloud.multiNimbaraUserMonthlyPrice);
    fields.text("NimbaraUrl", cloud.nimbaraUrl);
    fields.text("MultiNimbaraUserUrl", cloud.multiNimbaraUserUrl);
    fields.text("RenewNimbaraUserUrl", cloud.renewNimbaraUserUrl);
    // A missing or unparsable date gives an invalid QDateTime rather than an error, so users of
    // the member have to test isValid().
    cloud.renewNimbaraNewExpirationDate =
        QDateTime::fromString(object.value(QStringLiteral("RenewNimbaraNewExpirationDate")).toString(), Qt::ISODate);
    // The whole object is kept as well, so keys without a member of their own stay reachable.
    cloud.fields = object;
    if (fields.failed(error))
        return std::nullopt;
    return cloud;
}

std::optional<InAppShop> InAppShop::fromJson(const QJsonObject& object, Error* error)
{
    InAppShop shop;
    Fields fields(object, "InAppShop");
    fields.text("Currency", shop.currency);
    fields.text("CurrencyLabel", shop.currencyLabel);
    fields.text("DiscountLabel", shop.discountLabel);
    fields.record("Cloud", shop.cloud);
    fields.record("Domain", shop.domain);
    // The list has no reader in Fields, so its type is checked here; a missing or null list is
    // already reported by value().
    const QJsonValue items = fields.value("Items", true);
    if (fields.ok() && !items.isArray() && error)
        *error = Error::withDescription(ErrorDomain, 1, QStringLiteral("InAppShop: \"Items\" is not a list"));
    if (fields.failed(error) || !items.isArray())
        return std::nullopt;
    for (const QJsonValue& value : items.toArray()) {
        // One unreadable item rejects the whole shop. An entry that is not an object becomes an
        // empty one and fails on its missing "id".
        std::optional<InAppShopItem> item = InAppShopItem::fromJson(value.toObject(), error);
        if (!item)
            return std::nullopt;
        shop.items.append(std::move(*item));
    }
    return shop;
}

QList<InAppShop> InAppShop::listFromJson(const std::optional<QJsonArray>& array)
{
    QList<InAppShop> shops;
    if (!array)
        return shops;
    for (const QJsonValue& value : *array) {
        // A fresh Error for each entry keeps the logged reason tied to the shop it describes.
        Error error;
        std::optional<InAppShop> shop = InAppShop::fromJson(value.toObject(), &error);
        if (shop)
            shops.append(std::move(*shop));
        else
            QV_LOG_WARN("A shop of the account cannot be read: %1", error.description());
    }
    return shops;
}

std::optional<InAppShop> InAppShop::forCurrency(const QList<InAppShop>& shops, const QString& currency)
{
    for (const InAppShop& shop : shops) {
        if (shop.currency == currency)
            return shop;
    }
    return std::nullopt;
}
