/*
 * Support for tests of the periodic domain checks: it shortens the interval between passes, plants
 * domains in the service's database and reads back what was checked and announced. A test usually
 * calls setDomains() first and openShop() next, which signs in, creates the client and starts the
 * session. The helpers that talk to the service's test routes go through that client, so they work
 * from openShop()'s `beforeOpening` onwards and not earlier.
 */
#pragma once

#include "SessionTestSupport.h"

#include "api/APIClient.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "domains/DomainCheckTask.h"
#include "session/Session.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace accounttest {

// Builds a domain in the form kept in the account's details, with the tracking and image hosts
// derived from the name: "t.news.example" and "img.news.example" for "news.example". Without an
// expiration the key is left out, not stored empty.
inline QJsonObject domainRecord(const QString& name, int validity, bool purchased = false,
                                const QString& expiration = QString())
{
    QJsonObject record{{"Id", name},
                       {"Validity", validity},
                       {"Purchased", purchased},
                       {"TrackingDomain", "t." + name},
                       {"ImgDomain", "img." + name}};
    if (!expiration.isEmpty())
        record.insert("Expiration", expiration);
    return record;
}

// The periodic check of the shop account's sending domains against the stand-in
// service, one pass every 0.2 s.
class DomainSessionTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The interval is shared by the whole process, so the previous value is kept here and put
        // back in TearDown(); otherwise later tests would run with passes every 0.2 s.
        m_interval = DomainCheckTask::defaultInterval();
        DomainCheckTask::setDefaultInterval(0.2);
    }
    void TearDown() override
    {
        SessionTest::TearDown();
        DomainCheckTask::setDefaultInterval(m_interval);
    }

    // Looked up in the database by display name, so it works before the account is opened.
    QString shopAccountId() { return queryText("SELECT id FROM accounts WHERE display_name = ?1", shopName()); }

    // Gives the shop account these domains in the service's records.
    void setDomains(const QJsonArray& domains)
    {
        // Reads the details, replaces the "Domains" list as a whole and writes the object back,
        // which keeps its other entries. A failed write ends only this function, not the test that
        // called it.
        const QString id = shopAccountId();
        QJsonObject details =
            QJsonDocument::fromJson(queryText("SELECT details FROM accounts WHERE id = ?1", id).toUtf8()).object();
        details.insert("Domains", domains);
        Database::Statement update(m_service->database(), "UPDATE accounts SET details = ?1 WHERE id = ?2");
        update.bind(1, QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact))).bind(2, id);
        ASSERT_TRUE(update.run());
    }

    // Signs in and opens the shop account; `beforeOpening` runs with the account's
    // client before its session (and its checks) start.
    std::shared_ptr<StoreManager> openShop(const std::function<void()>& beforeOpening = {})
    {
        const std::shared_ptr<StoreManager> manager = signIn();
        if (!manager)
            return nullptr;
        m_shop = record(*manager, shopName());
        if (!m_shop)
            return nullptr;
        // The client is built from the login and the shop's license before the session opens, so
        // verdicts set in `beforeOpening` are in place for the first pass. Null is returned when
        // signing in, finding the shop or opening it fails.
        const Login login = manager->store().login;
        m_client = std::make_shared<APIClient>(login.uid, login.token.value_or(QString()), m_shop->account->uid,
                                               m_shop->uid, m_shop->key.value_or(QString()));
        if (beforeOpening)
            beforeOpening();
        return manager->loginToLicense(m_shop) ? manager : nullptr;
    }

    void setVerdict(const QString& domain, const char* check, const char* verdict)
    {
        // Sets the verdict of one check, whose name becomes a key beside "Domain"; several checks
        // take several calls.
        standIn("POST", "standin/domains/verdicts", {{"Domain", domain}, {QString::fromLatin1(check), verdict}});
    }

    // A call of a test route through the account's client; the answer's object.
    QJsonObject standIn(const char* method, const QString& path, const QJsonObject& body = {})
    {
        // Holds its own reference, so the client outlives the wait even if m_client is replaced
        // meanwhile.
        const std::shared_ptr<APIClient> client = m_client;
        QJsonObject answer;
        bool done = false;
        const auto success = [&](const APIOperation&, const QByteArray& bytes) {
            answer = QJsonDocument::fromJson(bytes).object();
            done = true;
        };
        // A refused call ends the wait without failing the test and leaves the answer empty; only
        // a timeout is reported. A method other than "GET" is sent as a POST, and a GET ignores
        // `body`.
        const auto failure = [&](const APIOperation&, const Error&) { done = true; };
        if (QByteArray(method) == "GET")
            client->apiHttpClient().getPath(path, {}, success, failure);
        else
            client->apiHttpClient().postPath(path, body, success, failure);
        EXPECT_TRUE(waitUntil([&] { return done; }, NetworkWaitMs));
        return answer;
    }

    // Asks the service for the checks it has recorded. A failed call gives an empty list, just as
    // no checks do.
    QStringList checkedPaths()
    {
        QStringList paths;
        for (const QJsonValue& check : standIn("GET", "standin/domains/checks").value("checks").toArray())
            paths.append(check.toObject().value("path").toString());
        return paths;
    }

    // Finds a domain by exact name among those the open session holds, or returns null; it needs a
    // session opened by openShop().
    std::shared_ptr<Domain> domain(const QString& name)
    {
        for (const std::shared_ptr<Domain>& held : Session::storeManager()->domains()) {
            if (held->uid() == name)
                return held;
        }
        return nullptr;
    }

    // Fills the domain into the text found under `key` and counts the notifications with exactly
    // that name, so notices about other domains are left out.
    int notices(const QString& key, const QString& domain)
    {
        return int(m_shell->notificationNames().count(Strings::text(key).arg(domain)));
    }

    // Overwritten by SetUp() before TearDown() reads it.
    double m_interval = 60.0;
    std::optional<License> m_shop;
    // Null until openShop() has found the shop; standIn() and the helpers built on it depend on
    // it.
    std::shared_ptr<APIClient> m_client;
};

} // namespace accounttest
