/*
 * Keeps the state of one purchase and turns it into texts and an order. The constructor copies
 * what it needs from the account, so later account changes do not show here, and the kind decides
 * whether a credit pack or domains are priced and ordered. The count is held twice, as m_countText
 * for the field and as m_count for the price and the order. Typing can leave the two apart; step
 * and finishCountEditing bring them together again.
 */
#include "PurchaseConfirmation.h"

#include "account/Account.h"
#include "core/NumberString.h"
#include "core/Strings.h"

#include <algorithm>
#include <functional>

namespace {

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// "<incl> <currency> <incl. tax> (<excl. tax> <excl> <currency> <rest>)", or
// "<excl> <currency> <excl. tax>".
QString priceLine(std::optional<double> excluding, std::optional<double> including, const QString& currency,
                  const std::function<QString(double)>& inclusiveFormat)
{
    const QString excl = excluding ? ShopPurchase::priceText(*excluding) : QString();
    if (including) {
        // The parts go into a single arg call, so a percent sign inside a translated text is not
        // taken for a place to fill.
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
            .arg(inclusiveFormat(*including), currency, text("UcInAppPurchaseConfirmation_Sum2"),
                 text("UcInAppPurchaseConfirmation_Sum3"), excl, currency, text("UcInAppPurchaseConfirmation_Sum4"));
    }
    if (!excluding)
        return QString();
    return QStringLiteral("%1 %2 %3").arg(excl, currency, text("UcInAppPurchaseConfirmation_HT"));
}

} // namespace

PurchaseConfirmation::PurchaseConfirmation(int kind, std::optional<CreditsPack> pack, const Account& account,
                                           QString userID)
    : m_kind(kind)
    , m_pack(std::move(pack))
    , m_currency(account.currentCurrency)
    , m_accountID(account.uid)
    , m_userID(std::move(userID))
    , m_card(account.creditCard.value_or(QString()))
    , m_cardExpiration(account.creditCardExpiration)
    , m_cardUrl(account.creditCardUrl)
    , m_invoiceRecipient(account.invoiceRecipient.value_or(QString()).trimmed())
{
    // Only domains are priced from the shop; credits take their prices from the pack, so m_shop
    // stays empty for them.
    if (sellsDomains())
        m_shop = InAppShop::forCurrency(InAppShop::listFromJson(account.inAppShops), account.currentCurrency);
}

const InAppShopPack* PurchaseConfirmation::creditsPack() const
{
    // Null without a pack or when the kind is not one of the two credit kinds. Callers test for
    // null before they read a price, a label or order parameters.
    return m_pack && sellsCredits() ? ShopPurchase::packFor(*m_pack, m_kind) : nullptr;
}

QString PurchaseConfirmation::packLabel() const
{
    const InAppShopPack* pack = creditsPack();
    if (!pack)
        return QString();
    return m_pack->isMax ? pack->label : NumberString::stringWithThousandAndDecimalFormat(pack->credits);
}

QString PurchaseConfirmation::priceText() const
{
    if (const InAppShopPack* pack = creditsPack()) {
        std::optional<double> including = pack->priceInclTax;
        // The discount price replaces the price with tax for annual credits only; a monthly order
        // of the same pack keeps the plain one.
        if (m_kind == ShopPurchase::CreditsAnnual && pack->discountPriceInclTax)
            including = pack->discountPriceInclTax;
        return priceLine(pack->price, including, m_currency, ShopPurchase::priceText);
    }
    if (!sellsDomains() || !m_shop)
        return QString();
    // m_count is the last valid count, so the price holds still while the field is empty or out of
    // range: after 3, typing 30 still shows the price of 3 domains. A missing unit price stays
    // missing and is not turned into 0.
    const double count = std::max(m_count, 1);
    const auto times = [count](std::optional<double> price) {
        return price ? std::optional<double>(*price * count) : std::nullopt;
    };
    return priceLine(times(m_shop->domain.price), times(m_shop->domain.priceInclTax), m_shop->currency,
                     ShopPurchase::priceText);
}

bool PurchaseConfirmation::isCountValid() const
{
    bool isNumber = false;
    // toInt fails on an empty text and on a number too large for an int, so both count as not
    // valid and nothing wraps round.
    const int value = m_countText.toInt(&isNumber);
    return isNumber && value >= 1 && value <= ShopPurchase::MaxDomains;
}

void PurchaseConfirmation::setCountText(const QString& typed)
{
    m_countText.clear();
    for (const QChar character : typed) {
        // Compared with 0 to 9 directly, as QChar::isDigit would also accept the digits of other
        // scripts. A typed "1a0" becomes "10".
        if (character >= u'0' && character <= u'9')
            m_countText.append(character);
    }
    if (isCountValid())
        m_count = m_countText.toInt();
}

void PurchaseConfirmation::step(int delta)
{
    // Steps from m_count and not from the text: with 3 counted and 30 left in the field, one step
    // up gives 4 and rewrites the field.
    m_count = std::clamp(m_count + delta, 1, int(ShopPurchase::MaxDomains));
    m_countText = QString::number(m_count);
}

void PurchaseConfirmation::finishCountEditing()
{
    bool isNumber = false;
    // Four digits are enough to tell that a number is over the maximum. Without the cut, a very
    // long run of digits would fail to parse and become 1; with it, the run reads as 9999 and is
    // brought down to 10.
    const qint64 value = m_countText.left(4).toLongLong(&isNumber);
    m_count = int(std::clamp<qint64>(isNumber ? value : 1, 1, ShopPurchase::MaxDomains));
    m_countText = QString::number(m_count);
}

bool PurchaseConfirmation::canOrder() const
{
    if (!m_termsAccepted || m_ordering)
        return false;
    if (sellsDomains())
        return isCountValid();
    return creditsPack() != nullptr;
}

ShopPurchase::Order PurchaseConfirmation::order() const
{
    ShopPurchase::Order order;
    order.kind = m_kind;
    order.accountID = m_accountID;
    order.userID = m_userID;
    order.domainCount = m_count;
    // The key is a member made once with this object, so calling order() again gives the same key.
    order.idempotencyKey = m_idempotencyKey;
    if (const InAppShopPack* pack = creditsPack())
        order.oneclickParams = pack->oneclickParams;
    else if (sellsDomains() && m_shop)
        order.oneclickParams = m_shop->domain.oneclickParams;
    return order;
}

int PurchaseConfirmation::resultCode(bool accepted) const
{
    if (!accepted)
        return -1;
    return sellsDomains() ? m_count : 1;
}

QString PurchaseConfirmation::invoiceRecipient(const QString& signedIn) const
{
    // The constructor trimmed the address, so one made of spaces only counts as missing too.
    return m_invoiceRecipient.isEmpty() ? signedIn : m_invoiceRecipient;
}
