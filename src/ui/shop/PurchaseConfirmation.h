#pragma once

#include "shop/CreditsPack.h"
#include "shop/ShopPurchase.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct Account;

// What the purchase popin shows and orders, without its widgets: the goods (a credit
// pack with monthly or annual validity, or 1 to 10 sending domains), their price, the
// card on file, the domain count being typed, the terms box and whether the order
// may go.
class PurchaseConfirmation
{
public:
    PurchaseConfirmation(int kind, std::optional<CreditsPack> pack, const Account& account, QString userID);

    int kind() const { return m_kind; }
    bool sellsCredits() const
    {
        return m_kind == ShopPurchase::CreditsMonthly || m_kind == ShopPurchase::CreditsAnnual;
    }
    bool sellsDomains() const { return m_kind == ShopPurchase::Domains; }

    // Credits: the pack's credit count, or its label for the largest step.
    QString packLabel() const;
    // The price lines: including tax when known, with the price excluding tax beside
    // it; the price excluding tax alone otherwise. Empty without a price.
    QString priceText() const;
    QString cardText() const { return m_card; }
    const QDateTime& cardExpiration() const { return m_cardExpiration; }
    std::optional<QString> cardPageUrl() const { return m_cardUrl; }
    // Where the invoice goes: the account's invoice address (its settings), else the
    // signed-in name.
    QString invoiceRecipient(const QString& signedIn) const;

    // The domain count: the field's text (digits only), the count it stands for and
    // whether that is an order the popin may send (1 to 10).
    const QString& countText() const { return m_countText; }
    int count() const { return m_count; }
    bool isCountValid() const;
    // The text typed in the count field: everything but digits dropped; 1 to 10
    // becomes the count.
    void setCountText(const QString& text);
    // The stepper moved by one.
    void step(int delta);
    // The field was left: its value is brought into 1 to 10 (an empty field or 0 to 1,
    // more than 10 to 10), so the order sends what the field shows.
    void finishCountEditing();

    bool termsAccepted() const { return m_termsAccepted; }
    void setTermsAccepted(bool accepted) { m_termsAccepted = accepted; }
    bool isOrdering() const { return m_ordering; }
    void setOrdering(bool ordering) { m_ordering = ordering; }
    // The terms ticked, no order running, the goods known and, for domains, a valid
    // count.
    bool canOrder() const;

    ShopPurchase::Order order() const;
    // What the result tells: -1 for a refused order, else 1 for credits or the count of
    // domains.
    int resultCode(bool accepted) const;

private:
    const InAppShopPack* creditsPack() const;

    int m_kind;
    std::optional<CreditsPack> m_pack;
    std::optional<InAppShop> m_shop;
    QString m_currency;
    QString m_accountID;
    QString m_userID;
    QString m_card;
    QDateTime m_cardExpiration;
    std::optional<QString> m_cardUrl;
    QString m_invoiceRecipient;
    QString m_countText = QStringLiteral("1");
    int m_count = 1;
    bool m_termsAccepted = false;
    bool m_ordering = false;
    // One key for this confirmation: ordering again after a lost answer buys once.
    QString m_idempotencyKey = ShopPurchase::newIdempotencyKey();
};
