/*
 * Builds JSON domain records and shops, and places the same set of figures either in the local
 * account or in the service's next answer. A test usually calls give() for the state before a
 * purchase and answerRefresh() for the state found afterwards, then reads through requestsTo()
 * what was sent. The two are independent, so the account keeps the first figures until a refresh
 * is made.
 */
#pragma once

// What the buying and renewal tests give the signed-in account of the settings tests:
// its sending domains, domain credits, card and shops, and the record the service
// answers when the account's records are read again.
#include "SettingsTestSupport.h"

#include "domains/Domain.h"

#include <QJsonArray>

namespace domainshop {

// The expiration decides two fields: a valid one gives Purchased true and an Expiration in UTC,
// while the default, invalid one gives Purchased false and no Expiration key.
inline QJsonObject record(const QString& name, qint64 validity, const QDateTime& expiration = QDateTime())
{
    QJsonObject object{{"Id", name},
                       {"Validity", validity},
                       {"Purchased", expiration.isValid()},
                       {"TrackingDomain", "t." + name},
                       {"ImgDomain", "img." + name}};
    if (expiration.isValid())
        object.insert("Expiration", expiration.toUTC().toString(Qt::ISODate));
    return object;
}

inline QJsonObject shop(const QString& currency, const QJsonArray& topLevelDomains)
{
    return {{"Currency", currency},
            {"CurrencyLabel", currency},
            {"Items", QJsonArray()},
            {"Cloud", QJsonObject()},
            {"Domain", QJsonObject{{"AvailableTLD", topLevelDomains},
                                   {"Url", "https://shop.example/domains?c=" + currency + "&n=a b"}}}};
}

// The account's figures as its record holds them.
struct Figures
{
    QJsonArray domains;
    qint64 credits = 1;
    std::optional<QString> card = QStringLiteral("XXXX 4242");
    QString currency = QStringLiteral("EUR");
    // The EUR shop comes second while the currency is EUR, so taking the first shop would give the
    // wrong one.
    QJsonArray shops{shop("USD", {".com", ".net"}), shop("EUR", {".com", ".fr"})};
};

// The store must already hold a license with an account, as both are dereferenced.
inline void give(settingstest::SignedInAccount& signedIn, const Figures& figures)
{
    signedIn.manager->updateStore([&](Store& store) {
        // Works on a copy, so whoever still holds the former account sees no change.
        auto account = std::make_shared<Account>(*store.license->account);
        account->domains = figures.domains;
        account->domainCredits = figures.credits;
        account->creditCard = figures.card;
        account->currentCurrency = figures.currency;
        account->inAppShops = figures.shops;
        store.license->account = account;
        // Copied after the account is replaced, so that both places show the same figures.
        store.login.licenses = QList<License>{*store.license};
    });
    // The parsed domains are held apart from the account and must be set from the same list.
    signedIn.manager->setSessionObject(&StoreManager::SessionObjects::domains, Domain::listFromJson(figures.domains));
}

// The sign-in record the service answers to the refresh, with these figures.
inline void answerRefresh(settingstest::SignedInAccount& signedIn, const Figures& figures)
{
    Store store = signedIn.manager->store();
    auto account = std::make_shared<Account>(*store.license->account);
    account->domains = figures.domains;
    account->domainCredits = figures.credits;
    License license = *store.license;
    license.account = account;
    store.login.licenses = QList<License>{license};
    store.login.token = QStringLiteral("token-1");
    signedIn.server.answer(QStringLiteral("/users/session"), 200, store.login.toJson());
}

// The path must match exactly; the requests keep the order of the server's list.
inline QList<RecordingServer::Request> requestsTo(const settingstest::SignedInAccount& signedIn, const QString& path)
{
    QList<RecordingServer::Request> found;
    for (const RecordingServer::Request& request : signedIn.server.requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

} // namespace domainshop
