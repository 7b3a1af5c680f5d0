#include "Seed.h"

#include "AccountStore.h"
#include "Records.h"
#include "UserStore.h"
#include "crypto/PasswordHash.h"
#include "db/Database.h"
#include "shop/InvoiceRoutes.h"

#include <QJsonArray>

#include <cmath>

namespace Seed {
namespace {

QJsonObject licenseDetails(const QString& domain, qint64 yearUsed, qint64 monthUsed)
{
    const QString tracking = QStringLiteral("https://t.%1/").arg(domain);
    const QString forms = QStringLiteral("https://forms.%1/").arg(domain);
    return {
        {QStringLiteral("DefaultDomain"), domain},
        {QStringLiteral("ImagesUrl"), QStringLiteral("https://img.%1/").arg(domain)},
        {QStringLiteral("WebCopyUrl"), QStringLiteral("https://view.%1/").arg(domain)},
        {QStringLiteral("TrackingHitURL"), tracking + QStringLiteral("hit/")},
        {QStringLiteral("TrackingOpenURL"), tracking + QStringLiteral("open/")},
        {QStringLiteral("TrackingShowUnsubscribeURL"), tracking + QStringLiteral("unsubscribe/show/")},
        {QStringLiteral("TrackingRealUnsubscribeURL"), tracking + QStringLiteral("unsubscribe/confirm/")},
        {QStringLiteral("TrackingSubscribeURL"), tracking + QStringLiteral("subscribe/")},
        {QStringLiteral("FormsRealUnsubscribeURL"), forms + QStringLiteral("unsubscribe/confirm/")},
        {QStringLiteral("FormsShowUnsubscribeURL"), forms + QStringLiteral("unsubscribe/")},
        {QStringLiteral("FormsRealUnsubscribePreviewURL"), forms + QStringLiteral("preview/unsubscribe/confirm/")},
        {QStringLiteral("FormsShowUnsubscribePreviewURL"), forms + QStringLiteral("preview/unsubscribe/")},
        {QStringLiteral("RenewSubscriptionURL"), QStringLiteral("https://account.tarvonel.example/renew")},
        {QStringLiteral("ChangeSubscriptionURL"), QStringLiteral("https://account.tarvonel.example/change")},
        {QStringLiteral("HostedSubscriptionFormURL"), forms + QStringLiteral("subscribe/")},
        {QStringLiteral("domains"), QJsonArray{domain}},
        {QStringLiteral("IsLimited"), false},
        {QStringLiteral("CanSendCampaigns"), true},
        {QStringLiteral("YearCreditsUsed"), yearUsed},
        {QStringLiteral("MonthCreditsUsed"), monthUsed},
        {QStringLiteral("DefaultImageDomain"), QStringLiteral("img.%1").arg(domain)},
        {QStringLiteral("DefaultApiDomain"), QStringLiteral("api.tarvonel.example")},
        {QStringLiteral("APIListURL"), QStringLiteral("https://api.tarvonel.example/lists/")},
        {QStringLiteral("APIBlacklistURL"), QStringLiteral("https://api.tarvonel.example/blacklists/")},
        {QStringLiteral("DefaultTrackingDomain"), QStringLiteral("t.%1").arg(domain)},
        {QStringLiteral("DefaultTestDomain"), QStringLiteral("test.tarvonel.example")},
        {QStringLiteral("DefaultTestImageDomain"), QStringLiteral("img.test.tarvonel.example")},
        {QStringLiteral("DefaultTestTrackingDomain"), QStringLiteral("t.test.tarvonel.example")},
        {QStringLiteral("DefaultSslDomain"), QStringLiteral("secure.%1").arg(domain)},
        {QStringLiteral("DefaultTestSslDomain"), QStringLiteral("secure.test.tarvonel.example")},
        {QStringLiteral("TrackingTechnoURL"), tracking + QStringLiteral("techno/")},
    };
}

// A sending domain of an account, with its tracking and image hosts.
QJsonObject sendingDomain(const QString& name, int validity, bool purchased)
{
    QJsonObject domain{
        {QStringLiteral("Id"), name},
        {QStringLiteral("Validity"), validity},
        {QStringLiteral("Purchased"), purchased},
        {QStringLiteral("TrackingDomain"), QStringLiteral("t.%1").arg(name)},
        {QStringLiteral("ImgDomain"), QStringLiteral("img.%1").arg(name)},
        {QStringLiteral("Creation"), QStringLiteral("2024-01-15T09:30:00Z")},
    };
    if (purchased)
        domain.insert(QStringLiteral("Expiration"), QStringLiteral("2027-01-15T00:00:00Z"));
    return domain;
}

// One pack of a credit step: its credits, label, prices and what orders it.
QJsonObject shopPack(double credits, double price, double taxRate, int step, const char* validity,
                     const QString& currency)
{
    const QString params = QStringLiteral("Product=Credits&Step=%1&Validity=%2").arg(step).arg(QLatin1String(validity));
    return {
        {QStringLiteral("Credits"), credits},
        {QStringLiteral("Label"), QStringLiteral("%1 credits and more").arg(qint64(credits))},
        {QStringLiteral("Price"), price},
        {QStringLiteral("PriceInclTax"), std::round(price * (1 + taxRate) * 100) / 100},
        {QStringLiteral("Url"),
         QStringLiteral("https://shop.tarvonel.example/credits?%1&Currency=%2").arg(params, currency)},
        {QStringLiteral("OneclickParams"), params},
        {QStringLiteral("ProductID"), QStringLiteral("credits-%1-%2").arg(step).arg(QLatin1String(validity))},
    };
}

// The catalogue of one currency: four credit steps, the last one the largest, and the
// domain and cloud offers.
QJsonObject shop(const QString& currency, const QString& label, double taxRate, double scale)
{
    const double credits[] = {5000, 10000, 25000, 50000};
    const double monthly[] = {39.9, 69.9, 149.5, 260};
    QJsonArray items;
    for (int step = 0; step < 4; ++step) {
        items.append(QJsonObject{
            {QStringLiteral("id"), step + 1},
            {QStringLiteral("Month"), shopPack(credits[step], monthly[step] * scale, taxRate, step, "Month", currency)},
            {QStringLiteral("Year"),
             shopPack(credits[step] * 12, monthly[step] * 10 * scale, taxRate, step, "Year", currency)},
        });
    }
    return {
        {QStringLiteral("Currency"), currency},
        {QStringLiteral("CurrencyLabel"), label},
        {QStringLiteral("Items"), items},
        {QStringLiteral("Domain"),
         QJsonObject{{QStringLiteral("Price"), 14.5 * scale},
                     {QStringLiteral("PriceInclTax"), std::round(14.5 * scale * (1 + taxRate) * 100) / 100},
                     {QStringLiteral("AvailableTLD"),
                      QJsonArray{QStringLiteral(".com"), QStringLiteral(".fr"), QStringLiteral(".net")}},
                     {QStringLiteral("OneclickParams"), QStringLiteral("Product=Domain")},
                     {QStringLiteral("Url"),
                      QStringLiteral("https://shop.tarvonel.example/domains?Currency=%1").arg(currency)}}},
        {QStringLiteral("Cloud"),
         QJsonObject{
             {QStringLiteral("NimbaraPrice"), 29.9 * scale},
             {QStringLiteral("MultiNimbaraUserPrice"), 12.5 * scale},
             {QStringLiteral("MultiNimbaraUserMonthlyPrice"), 2.5 * scale},
             {QStringLiteral("MultiNimbaraUserCountMin"), 1},
             {QStringLiteral("RenewNimbaraNewExpirationDate"), QStringLiteral("2027-01-15T00:00:00Z")},
             {QStringLiteral("NimbaraUrl"), QStringLiteral("https://shop.tarvonel.example/cloud")},
             {QStringLiteral("MultiNimbaraUserUrl"), QStringLiteral("https://shop.tarvonel.example/cloud/users")},
             {QStringLiteral("RenewNimbaraUserUrl"), QStringLiteral("https://shop.tarvonel.example/cloud/renew")}}},
    };
}

QJsonObject accountDetails(const QString& invoiceRecipient, qint64 initialCredits, qint64 cloudUsers,
                           const QJsonArray& domains)
{
    return {
        {QStringLiteral("Domains"), domains},
        {QStringLiteral("CanInAppPurchased"), true},
        {QStringLiteral("InvoiceRecipient"), invoiceRecipient},
        {QStringLiteral("CreditCard"), QStringLiteral("XXXX XXXX XXXX 4242")},
        {QStringLiteral("CreditCardExpiration"), QStringLiteral("2027-09-30T00:00:00Z")},
        {QStringLiteral("CloudSubscriptionKind"), 1},
        {QStringLiteral("CreditsSubscriptionKind"), 2},
        {QStringLiteral("DomainCredits"), 2},
        {QStringLiteral("CloudInvitedUserCount"), cloudUsers - 1},
        {QStringLiteral("CloudSubscriptionDate"), QStringLiteral("2024-01-15T09:30:00Z")},
        {QStringLiteral("CreditsSubscriptionDate"), QStringLiteral("2024-01-15T09:30:00Z")},
        {QStringLiteral("CloudUserCount"), cloudUsers},
        {QStringLiteral("InitialCredits"), initialCredits},
        {QStringLiteral("CreditsExpirationDate"), QStringLiteral("2026-01-15T00:00:00Z")},
        {QStringLiteral("CloudExpirationDate"), QStringLiteral("2026-01-15T00:00:00Z")},
        {QStringLiteral("Signature"), ServiceValues::accountSignature()},
        {QStringLiteral("CanUnlockSignature"), true},
        {QStringLiteral("CreditCardUrl"), QStringLiteral("https://account.tarvonel.example/card")},
        {QStringLiteral("SignatureKind"), 1},
        {QStringLiteral("CloudImgLimit"), 500},
        {QStringLiteral("CurrentCurrencyPlacement"), 1},
        {QStringLiteral("RoutingRecipient"), invoiceRecipient},
        {QStringLiteral("SubscriptionRecipient"), invoiceRecipient},
        {QStringLiteral("InAppShops"), QJsonArray{shop(QStringLiteral("USD"), QStringLiteral("$"), 0, 1.1),
                                                  shop(QStringLiteral("EUR"), QStringLiteral("€"), 0.2, 1)}},
    };
}

// Invoices of both accounts in 2024, each account its own.
bool addInvoices(Database& database, const QString& shopId, const QString& eventsId)
{
    using InvoiceRoutes::InvoiceRow;
    const QString page = QStringLiteral("https://account.tarvonel.example/invoices/%1.pdf");
    const InvoiceRow shopInvoices[] = {
        {QStringLiteral("F2024-0117"), QStringLiteral("2024-01-15T09:30:00Z"), QStringLiteral("478.80 €"),
         QStringLiteral("Card"), page.arg(QStringLiteral("F2024-0117"))},
        {QStringLiteral("F2024-0342"), QStringLiteral("2024-06-03T14:05:00Z"), QStringLiteral("17.40 €"),
         QStringLiteral("Card"), page.arg(QStringLiteral("F2024-0342"))},
    };
    for (const InvoiceRow& invoice : shopInvoices) {
        if (!InvoiceRoutes::addInvoice(database, shopId, 2024, invoice))
            return false;
    }
    return InvoiceRoutes::addInvoice(database, eventsId, 2024,
                                     {QStringLiteral("F2024-0201"), QStringLiteral("2024-02-20T10:00:00Z"),
                                      QStringLiteral("83.88 €"), QStringLiteral("Transfer"),
                                      page.arg(QStringLiteral("F2024-0201"))});
}

} // namespace

bool createDemoData(Database& database, const QString& password, QString* error)
{
    UserStore users(database);
    if (users.findByUsername(DemoUsername))
        return true;
    const std::optional<QString> hash = PasswordHash::make(password);
    if (!hash) {
        *error = QStringLiteral("cannot hash the demo password");
        return false;
    }
    AccountStore accounts(database);
    const bool created = database.transaction([&] {
        const UserRow demo{ServiceValues::newId(),
                           DemoUsername,
                           *hash,
                           QStringLiteral("Claire"),
                           QStringLiteral("Dubois"),
                           QStringLiteral("FR"),
                           QStringLiteral("+33 1 84 60 12 34"),
                           QStringLiteral("Atelier Lumière"),
                           QStringLiteral("fr"),
                           1,
                           {},
                           QStringLiteral("12 rue des Orfèvres"),
                           QStringLiteral("69002"),
                           QStringLiteral("Lyon"),
                           {},
                           {},
                           {}};
        const UserRow colleague{ServiceValues::newId(),
                                QStringLiteral("camille.martin@tarvonel.example"),
                                *hash,
                                QStringLiteral("Camille"),
                                QStringLiteral("Martin"),
                                QStringLiteral("FR"),
                                {},
                                {},
                                QStringLiteral("fr"),
                                1,
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {}};
        const AccountRow shop{ServiceValues::newId(), QStringLiteral("Atelier Lumière"), QStringLiteral("EUR"),
                              accountDetails(QStringLiteral("compta@atelier-lumiere.example"), 15000, 2,
                                             {sendingDomain(QStringLiteral("news.atelier-lumiere.example"), 1, false)}),
                              QStringLiteral("2023-03-01T10:00:00Z")};
        const AccountRow events{ServiceValues::newId(), QStringLiteral("Lumière Events"), QStringLiteral("EUR"),
                                accountDetails(QStringLiteral("claire@lumiere-events.example"), 2000, 1,
                                               {sendingDomain(QStringLiteral("mail.lumiere-events.example"), 6, true)}),
                                QStringLiteral("2023-03-01T10:00:00Z")};
        return users.create(demo) && users.create(colleague) && accounts.createAccount(shop) &&
               accounts.createAccount(events) &&
               accounts.createLicense({ServiceValues::newId(),
                                       ServiceValues::newLicenseKey(),
                                       demo.id,
                                       shop.id,
                                       12500,
                                       true,
                                       1,
                                       licenseDetails(QStringLiteral("news.atelier-lumiere.example"), 48210, 3120),
                                       {}}) &&
               accounts.createLicense({ServiceValues::newId(),
                                       ServiceValues::newLicenseKey(),
                                       colleague.id,
                                       shop.id,
                                       12500,
                                       false,
                                       1,
                                       licenseDetails(QStringLiteral("news.atelier-lumiere.example"), 0, 0),
                                       {}}) &&
               accounts.createLicense({ServiceValues::newId(),
                                       ServiceValues::newLicenseKey(),
                                       demo.id,
                                       events.id,
                                       800,
                                       true,
                                       1,
                                       licenseDetails(QStringLiteral("mail.lumiere-events.example"), 1200, 0),
                                       {}}) &&
               addInvoices(database, shop.id, events.id);
    });
    if (!created)
        *error = QStringLiteral("cannot write the demo data: %1").arg(database.lastError());
    return created;
}

} // namespace Seed
