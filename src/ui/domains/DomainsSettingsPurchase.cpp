// The buying and renewal steps of the domains tab.
#include "DomainsSettingsModel.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "api/APIClient.h"
#include "domains/Domain.h"
#include "session/AccountDomains.h"
#include "session/StoreManager.h"
#include "shop/InAppShop.h"

#include <QLocale>
#include <QPointer>

namespace {

// Text keys, not texts: the model hands them out through vendorNameError and purchaseError.
// OrderFailed and RenewalFailed reach m_purchaseError by way of paid.
const QString NameMandatory = QStringLiteral("Domain_Mandatory");
const QString AvailabilityFailed = QStringLiteral("UcSettingsDomainsPurchase_AvailabilityFailed");
const QString OrderFailed = QStringLiteral("UcSettingsDomainsPurchase_OrderFailed");
const QString RenewalFailed = QStringLiteral("UcSettingsDomainsRenew_Failed");

// Returns a copy, so callers may keep it after the store changes. Without a store, a license or an
// account the result is a default Account, which spares the callers a null check.
Account accountOf(const StoreManager* store)
{
    if (!store)
        return {};
    const Store stored = store->store();
    return stored.license && stored.license->account ? *stored.license->account : Account();
}

QList<InAppShop> shopsOf(const Account& account)
{
    return InAppShop::listFromJson(account.inAppShops);
}

// The web shop's address with what an address may not hold escaped as UTF-8.
QUrl escapedPage(const QString& address)
{
    // The listed characters stay as they are. The percent sign is among them so that an address
    // already escaped is not escaped twice: "a b" becomes "a%20b", and "a%20b" stays "a%20b".
    return QUrl::fromEncoded(QUrl::toPercentEncoding(address, QByteArrayLiteral(":/?#[]@!$&'()*+,;=%~")));
}

} // namespace

// Starts the purchase afresh: the name, the last answer and the last error are dropped, so nothing
// from an earlier attempt can lead to an order.
void DomainsSettingsModel::chooseVendor()
{
    m_topLevelDomains.clear();
    const QList<InAppShop> shops = shopsOf(accountOf(m_store.get()));
    // The offer of the system's currency, else the first shop's.
    std::optional<InAppShop> shop =
        InAppShop::forCurrency(shops, QLocale::system().currencySymbol(QLocale::CurrencyIsoCode));
    if (!shop && !shops.isEmpty())
        shop = shops.first();
    if (shop)
        m_topLevelDomains = shop->domain.availableTLD;
    // With no shop or an empty list this is an empty string, and canCheckAvailability then refuses
    // every name.
    m_topLevelDomain = m_topLevelDomains.value(0);
    m_vendorName.clear();
    // Keeps vendorNameError quiet on the still empty field until the user has typed something.
    m_vendorNameEdited = false;
    m_availability = Availability::Unknown;
    m_purchaseError.clear();
    setState(VendorName);
}

void DomainsSettingsModel::selectTopLevelDomain(const QString& topLevelDomain)
{
    // Choosing the current entry again returns early and so keeps a Free answer and the order
    // step.
    if (topLevelDomain == m_topLevelDomain || !m_topLevelDomains.contains(topLevelDomain) || m_busy)
        return;
    m_topLevelDomain = topLevelDomain;
    // The answer was about another name: it is asked again before any order.
    m_availability = Availability::Unknown;
    m_purchaseError.clear();
    if (m_state == VendorOrder)
        m_state = VendorName;
    emit changed();
}

// Any edit, even one that gives the same name, voids the last answer and leaves the order step, so
// order() can't send a name that was not checked as typed.
void DomainsSettingsModel::setVendorName(const QString& text)
{
    if (m_busy)
        return;
    m_vendorName = text.toLower();
    m_vendorNameEdited = true;
    m_availability = Availability::Unknown;
    m_purchaseError.clear();
    if (m_state == VendorOrder)
        m_state = VendorName;
    emit changed();
}

QString DomainsSettingsModel::vendorNameError() const
{
    // An untouched field gives no error; once edited, any invalid name gives the same key, not
    // just an empty one.
    return !m_vendorNameEdited || DomainPurchase::isValidName(m_vendorName) ? QString() : NameMandatory;
}

bool DomainsSettingsModel::canCheckAvailability() const
{
    return !m_busy && DomainPurchase::isValidName(m_vendorName) && !m_topLevelDomain.isEmpty();
}

QString DomainsSettingsModel::fullName() const
{
    return DomainPurchase::fullName(m_vendorName, m_topLevelDomain);
}

// Sets m_busy before sending, which makes the setters and a second check return early until the
// answer is in.
void DomainsSettingsModel::checkAvailability()
{
    const std::shared_ptr<APIClient> api = client();
    if (!api || !canCheckAvailability())
        return;
    m_busy = true;
    m_availability = Availability::Unknown;
    m_purchaseError.clear();
    emit changed();
    // The model may be destroyed before the answer comes; the pointer is then null and the
    // callback leaves at once.
    const QPointer<DomainsSettingsModel> self(this);
    const QString asked = fullName();
    DomainPurchase::checkAvailability(api->apiHttpClient(), asked, [self, asked](std::optional<bool> free) {
        if (!self)
            return;
        // A name changed meanwhile is not the one answered (the fields are disabled, but
        // a caller may still have changed it).
        if (self->fullName() == asked) {
            // No value means the check itself failed: availability stays Unknown and the step does
            // not change. Otherwise true opens the order step and false goes back to the name.
            if (!free) {
                self->m_purchaseError = AvailabilityFailed;
            } else {
                self->m_availability = *free ? Availability::Free : Availability::Taken;
                self->m_state = *free ? VendorOrder : VendorName;
            }
        }
        // Runs for an outdated answer too, because the request has ended whichever name it was
        // about.
        self->endRequest();
    });
}

DomainPurchase::Route DomainsSettingsModel::paymentRoute() const
{
    const Account account = accountOf(m_store.get());
    return DomainPurchase::route(account.domainCredits, account.creditCard);
}

QList<QUrl> DomainsSettingsModel::orderShopPages() const
{
    const Account account = accountOf(m_store.get());
    const QList<InAppShop> shops = shopsOf(account);
    QList<QUrl> pages;
    // The account's currency comes first, then the first shop whatever its currency. With shops in
    // EUR and USD, both with a page, an account in USD gets the USD page, then the EUR one.
    for (const InAppShop& shop : shops) {
        if (shop.currency == account.currentCurrency && shop.domain.url)
            pages.append(escapedPage(*shop.domain.url));
    }
    if (!shops.isEmpty() && shops.first().domain.url)
        pages.append(escapedPage(*shops.first().domain.url));
    return pages;
}

QList<QUrl> DomainsSettingsModel::renewalShopPages() const
{
    const Account account = accountOf(m_store.get());
    const std::optional<InAppShop> shop = InAppShop::forCurrency(shopsOf(account), account.currentCurrency);
    return shop && shop->domain.url ? QList<QUrl>{QUrl(*shop->domain.url)} : QList<QUrl>();
}

void DomainsSettingsModel::order()
{
    const std::shared_ptr<APIClient> api = client();
    // The credit is looked up again at this moment, since the account may have changed since the
    // step was shown.
    if (!api || m_busy || m_state != VendorOrder || m_availability != Availability::Free ||
        paymentRoute() != DomainPurchase::Route::UseCredit)
        return;
    m_busy = true;
    m_purchaseError.clear();
    emit changed();
    const QPointer<DomainsSettingsModel> self(this);
    const QString name = fullName();
    DomainPurchase::order(api->apiHttpClient(), name, [self, name](bool accepted) {
        if (self)
            self->paid(accepted, name, OrderDone, OrderFailed);
    });
}

void DomainsSettingsModel::chooseRenewal()
{
    if (!canRenew())
        return;
    // The name is copied so that renew() works on this domain and not on whatever is selected by
    // then.
    m_renewed = m_selectedKey;
    m_purchaseError.clear();
    setState(Renewal);
}

void DomainsSettingsModel::renew()
{
    const std::shared_ptr<APIClient> api = client();
    if (!api || m_busy || m_state != Renewal || paymentRoute() != DomainPurchase::Route::UseCredit)
        return;
    const std::shared_ptr<Domain> domain = domainNamed(m_renewed);
    // Without an expiry date the service would renew from no date: said, not sent.
    if (const std::optional<QString> refusal = DomainPurchase::renewalRefusal(domain.get())) {
        // This comes before m_busy is set, so there is no request to end and the renewal step
        // stays open with the error.
        m_purchaseError = *refusal;
        emit changed();
        return;
    }
    m_busy = true;
    m_purchaseError.clear();
    emit changed();
    const QPointer<DomainsSettingsModel> self(this);
    const QString name = m_renewed;
    DomainPurchase::renew(api->apiHttpClient(), domain, [self, name](bool accepted) {
        if (self)
            self->paid(accepted, name, RenewalDone, RenewalFailed);
    });
}

// Common end of order() and renew(). m_busy stays set through the account refresh until
// endRequest, so no second order or renewal can start in between.
void DomainsSettingsModel::paid(bool accepted, const QString& domain, State next, const QString& refusalKey)
{
    if (!accepted) {
        // Refused or unanswered: the account keeps what it had; the user may try again.
        m_purchaseError = refusalKey;
        endRequest();
        return;
    }
    // The service holds the new domain or expiry: the account's records are read again
    // (whatever comes of it the purchase was made), then its domains are checked.
    const QPointer<DomainsSettingsModel> self(this);
    // Captures by value because it may run after paid has returned, and tests self again because
    // the model may go away during the refresh.
    const auto finish = [self, domain, next] {
        if (!self)
            return;
        if (self->m_store)
            AccountDomains::checkAll(*self->m_store);
        self->m_paidDomain = domain;
        self->m_selectedKey = domain;
        // Follows the refresh, so that the list is built from the account's records as they are
        // now.
        self->buildEntries();
        // The step changes last, when m_paidDomain already holds the name the final page shows.
        self->m_state = next;
        self->endRequest();
    };
    // The same function serves success and failure of the refresh. Without a store it is called
    // directly, as otherwise the request would never end.
    if (m_store)
        m_store->refreshAccount(finish, finish);
    else
        finish();
}
