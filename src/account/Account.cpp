#include "Account.h"

#include "RecordJSON.h"

namespace {

const JSONModel::KeyTable& keys()
{
    static const JSONModel::KeyTable table{
        {QStringLiteral("uid"), QStringLiteral("id")},
        {QStringLiteral("currentCurrency"), QStringLiteral("CurrentCurrency")},
        {QStringLiteral("inAppShops"), QStringLiteral("InAppShops")},
        {QStringLiteral("domains"), QStringLiteral("Domains")},
        {QStringLiteral("canInAppPurchased"), QStringLiteral("CanInAppPurchased")},
        {QStringLiteral("invoiceRecipient"), QStringLiteral("InvoiceRecipient")},
        {QStringLiteral("creditCard"), QStringLiteral("CreditCard")},
        {QStringLiteral("creditCardExpiration"), QStringLiteral("CreditCardExpiration")},
        {QStringLiteral("cloudSubscriptionKind"), QStringLiteral("CloudSubscriptionKind")},
        {QStringLiteral("creditsSubscriptionKind"), QStringLiteral("CreditsSubscriptionKind")},
        {QStringLiteral("domainCredits"), QStringLiteral("DomainCredits")},
        {QStringLiteral("guests"), QStringLiteral("Guests")},
        {QStringLiteral("cloudInvitedUserCount"), QStringLiteral("CloudInvitedUserCount")},
        {QStringLiteral("cloudSubscriptionDate"), QStringLiteral("CloudSubscriptionDate")},
        {QStringLiteral("creditsSubscriptionDate"), QStringLiteral("CreditsSubscriptionDate")},
        {QStringLiteral("cloudUserCount"), QStringLiteral("CloudUserCount")},
        {QStringLiteral("initialCredits"), QStringLiteral("InitialCredits")},
        {QStringLiteral("creditsExpirationDate"), QStringLiteral("CreditsExpirationDate")},
        {QStringLiteral("cloudExpirationDate"), QStringLiteral("CloudExpirationDate")},
        {QStringLiteral("displayName"), QStringLiteral("DisplayName")},
        {QStringLiteral("signature"), QStringLiteral("Signature")},
        {QStringLiteral("canUnlockSignature"), QStringLiteral("CanUnlockSignature")},
        {QStringLiteral("creditCardUrl"), QStringLiteral("CreditCardUrl")},
        {QStringLiteral("signatureKind"), QStringLiteral("SignatureKind")},
        {QStringLiteral("cloudImgLimit"), QStringLiteral("CloudImgLimit")},
        {QStringLiteral("currentCurrencyPlacement"), QStringLiteral("CurrentCurrencyPlacement")},
        {QStringLiteral("routingRecipient"), QStringLiteral("RoutingRecipient")},
        {QStringLiteral("subscriptionRecipient"), QStringLiteral("SubscriptionRecipient")},
        {QStringLiteral("creationDate"), QStringLiteral("CreationDate")},
    };
    return table;
}

template <typename Visitor, typename Self> void fields(Visitor& v, Self& a)
{
    v.requiredText(QStringLiteral("uid"), a.uid);
    v.requiredText(QStringLiteral("currentCurrency"), a.currentCurrency);
    v.array(QStringLiteral("inAppShops"), a.inAppShops);
    v.array(QStringLiteral("domains"), a.domains);
    v.flag(QStringLiteral("canInAppPurchased"), a.canInAppPurchased);
    v.text(QStringLiteral("invoiceRecipient"), a.invoiceRecipient);
    v.text(QStringLiteral("creditCard"), a.creditCard);
    v.date(QStringLiteral("creditCardExpiration"), a.creditCardExpiration);
    v.integer(QStringLiteral("cloudSubscriptionKind"), a.cloudSubscriptionKind);
    v.integer(QStringLiteral("creditsSubscriptionKind"), a.creditsSubscriptionKind);
    v.integer(QStringLiteral("domainCredits"), a.domainCredits);
    v.records(QStringLiteral("guests"), a.guests);
    v.integer(QStringLiteral("cloudInvitedUserCount"), a.cloudInvitedUserCount);
    v.date(QStringLiteral("cloudSubscriptionDate"), a.cloudSubscriptionDate);
    v.date(QStringLiteral("creditsSubscriptionDate"), a.creditsSubscriptionDate);
    v.integer(QStringLiteral("cloudUserCount"), a.cloudUserCount);
    v.integer(QStringLiteral("initialCredits"), a.initialCredits);
    v.date(QStringLiteral("creditsExpirationDate"), a.creditsExpirationDate);
    v.date(QStringLiteral("cloudExpirationDate"), a.cloudExpirationDate);
    v.text(QStringLiteral("displayName"), a.displayName);
    v.text(QStringLiteral("signature"), a.signature);
    v.flag(QStringLiteral("canUnlockSignature"), a.canUnlockSignature);
    v.text(QStringLiteral("creditCardUrl"), a.creditCardUrl);
    v.number(QStringLiteral("signatureKind"), a.signatureKind);
    v.integer(QStringLiteral("cloudImgLimit"), a.cloudImgLimit);
    v.integer(QStringLiteral("currentCurrencyPlacement"), a.currentCurrencyPlacement);
    v.text(QStringLiteral("routingRecipient"), a.routingRecipient);
    v.text(QStringLiteral("subscriptionRecipient"), a.subscriptionRecipient);
    v.date(QStringLiteral("creationDate"), a.creationDate);
}

} // namespace

RECORD_JSON_WRAPPERS(Account)
