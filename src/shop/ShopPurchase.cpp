/*
 * Turns an order into a POST and its outcome into a single callback, and formats prices. send asks
 * the order for its path first, because that is where the one-click parameters are checked; if
 * they fail, it reports a refusal and makes no request. Otherwise the body, chosen by kind, goes
 * out with the order's idempotency key as a header. amountText reads the service's written amounts
 * and relies on priceText for the final form.
 */
#include "ShopPurchase.h"

#include "api/APIHttpClient.h"
#include "core/Log.h"
#include "core/NumberString.h"
#include "core/Strings.h"

#include <QRegularExpression>
#include <QUuid>

#include <cmath>

namespace ShopPurchase {

const InAppShopPack* packFor(const CreditsPack& pack, int kind)
{
    // Bound by reference so that the returned pointer leads into the caller's pack, not into a
    // local copy. It is valid while that pack lives unchanged, and null when the chosen period has
    // no offer.
    const std::optional<InAppShopPack>& chosen =
        kind == CreditsAnnual ? pack.inAppShopItem.year : pack.inAppShopItem.month;
    return chosen ? &*chosen : nullptr;
}

std::optional<QUrlQuery> oneclickQuery(const QString& parameters)
{
    static const QRegularExpression part(QStringLiteral("^(?:[A-Za-z0-9._~+\\-]|%[0-9A-Fa-f]{2})*$"));
    QUrlQuery query;
    if (parameters.isEmpty())
        return query;
    for (const QString& item : parameters.split(u'&')) {
        // The first "=" splits the item and a second one is refused, since the pattern does not
        // admit it: "a=b=c" fails, while "a" passes with an empty value. An empty item, as in
        // "a=1&&b=2", fails for its empty name.
        const qsizetype equals = item.indexOf(u'=');
        const QString name = equals < 0 ? item : item.left(equals);
        const QString value = equals < 0 ? QString() : item.mid(equals + 1);
        if (name.isEmpty() || !part.match(name).hasMatch() || !part.match(value).hasMatch())
            return std::nullopt;
        query.addQueryItem(QUrl::fromPercentEncoding(name.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8()));
    }
    return query;
}

QString newIdempotencyKey()
{
    // An Order receives its key when it is created and copies keep it. A retry must therefore
    // reuse the same order; a newly built one would count as another purchase.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<QString> Order::path() const
{
    // Unset parameters read as an empty text, which is valid and gives the path without a "?".
    const std::optional<QUrlQuery> query = oneclickQuery(oneclickParams.value_or(QString()));
    if (!query)
        return std::nullopt;
    QString path = QStringLiteral("users/purchase");
    if (!query->isEmpty())
        path += QLatin1Char('?') + query->toString(QUrl::FullyEncoded);
    return path;
}

QJsonObject Order::body() const
{
    if (kind == Domains)
        return {{QStringLiteral("AccountID"), accountID}, {QStringLiteral("Nb"), QString::number(domainCount)}};
    return {{QStringLiteral("AccountID"), accountID}, {QStringLiteral("UserID"), userID}};
}

void send(const APIHttpClient& users, const Order& order, Done done)
{
    QV_LOG_INFO("RequestCreditsPurchase => Start");
    const std::optional<QString> path = order.path();
    if (!path) {
        QV_LOG_ERROR("RequestCreditsPurchase => the shop's purchase parameters are not a query; nothing was sent");
        if (done)
            done(ServiceFailure(ServiceFailure::Cause::Refused));
        return;
    }
    // Both callbacks hold their own copy of done, so it stays usable after send has returned.
    users.postPath(
        *path, order.body(), {{QByteArrayLiteral("Idempotency-Key"), order.idempotencyKey.toUtf8()}},
        [done](const APIOperation&, const QByteArray& body) {
            QV_LOG_DEBUG("RequestCreditsPurchase => success response = %1", QString::fromUtf8(body));
            if (done)
                done(std::nullopt);
        },
        [done](const APIOperation& operation, const Error& error) {
            QV_LOG_ERROR("RequestCreditsPurchase => failure (%1) response = %2", error.description(),
                         QString::fromUtf8(operation.body));
            if (done)
                done(ServiceFailure::of(operation));
        });
}

QString priceText(double price)
{
    // Money reads in cents: "39.90", never "39.9".
    const qint64 cents = std::llround(price * 100);
    const qint64 whole = cents / 100;
    const int rest = int(std::abs(cents % 100));
    // Whole units lose the minus sign when they are zero: -0.50 gives cents -50, whole 0 and rest
    // 50, so the sign is added here. For -12.50 the whole part is -12 and carries its own sign.
    const QString sign = cents < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return sign + NumberString::stringWithThousandAndDecimalFormat(double(whole)) +
           Strings::text(QStringLiteral("DecimalSeparator")) + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

QString amountText(const QString& amount)
{
    // "83.88 €", "1234.5 EUR", "-12 €": a number written with a point, then its currency.
    static const QRegularExpression written(QStringLiteral("^\\s*(-?\\d+(?:\\.\\d+)?)\\s*(\\S+)\\s*$"));
    const QRegularExpressionMatch match = written.match(amount);
    if (!match.hasMatch())
        return amount;
    bool number = false;
    const double value = match.captured(1).toDouble(&number);
    if (!number)
        return amount;
    // A non-breaking space keeps the currency beside its amount.
    return priceText(value) + QChar(0x00A0) + match.captured(2);
}

} // namespace ShopPurchase
