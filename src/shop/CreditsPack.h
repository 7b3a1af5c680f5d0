#pragma once

#include "InAppShop.h"

#include <QList>

#include <optional>

struct Account;

// One step of the credit slider: a shop item with its monthly and annual packs. The
// last step of the shop is the largest one, named by its label rather than a count.
struct CreditsPack
{
    bool isMax = false;
    InAppShopItem inAppShopItem;

    // The steps of the account's shop in its current currency, in the shop's order;
    // none (logged) when the account has no shop in that currency.
    static std::optional<QList<CreditsPack>> allPacks(const Account& account);
    static QList<CreditsPack> packsOf(const InAppShop& shop);
};
