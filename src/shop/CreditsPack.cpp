/*
 * Turns the shop in the account's current currency into slider steps, one per shop item and in the
 * same order.
 */
#include "CreditsPack.h"

#include "account/Account.h"
#include "core/Log.h"

QList<CreditsPack> CreditsPack::packsOf(const InAppShop& shop)
{
    QList<CreditsPack> packs;
    // With three items, only index 2 is marked as the largest; an empty shop gives an empty list.
    for (qsizetype i = 0; i < shop.items.size(); ++i)
        packs.append({i == shop.items.size() - 1, shop.items.at(i)});
    return packs;
}

std::optional<QList<CreditsPack>> CreditsPack::allPacks(const Account& account)
{
    const std::optional<InAppShop> shop =
        InAppShop::forCurrency(InAppShop::listFromJson(account.inAppShops), account.currentCurrency);
    // A shop whose currency text is empty would match an account without a currency, so that case
    // is refused separately.
    if (!shop || account.currentCurrency.isEmpty()) {
        QV_LOG_INFO("Error: No InAppShop for the current account");
        return std::nullopt;
    }
    return packsOf(*shop);
}
