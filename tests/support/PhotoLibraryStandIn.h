#pragma once

// The stand-in service in the test process, signed in as the demo user of the shop
// account, for the photo library's tests (GoogleTest and QtTest alike): the session's
// API client, the account's image domain answered by the service, and the service's
// test routes (the photos asked for, a failing tree).
#include "EventLoopWait.h"
#include "ServiceAccount.h"

#include "Service.h"
#include "account/PublicRSA.h"
#include "api/APIClient.h"
#include "core/UserDefaults.h"
#include "crypto/ServiceKeys.h"
#include "model/Seed.h"
#include "photolibrary/PhotoLibraryNetwork.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

class PhotoLibraryStandIn
{
public:
    static constexpr int WaitMs = 30'000;

    // Starts the service on a free loopback port and signs in; false with the reason.
    bool start(QString* error)
    {
        Service::Settings settings{m_data.path(), QStringLiteral("quillomer7")};
        settings.testRoutes = true;
        m_service = Service::open(settings, error);
        if (!m_service || !Seed::createDemoData(m_service->database(), Seed::DefaultDemoPassword, error))
            return false;
        const quint16 port = m_service->listen(QHostAddress::LocalHost, 0, error);
        if (port == 0)
            return false;
        baseURL = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        UserDefaults::setValue(APIClient::ServiceURLKey, baseURL);
        UserDefaults::setValue(PhotoLibraryNetwork::ImageDomainURLKey, baseURL);
        UserDefaults::setValue(PublicRSA::CertificateKey,
                               QString::fromLatin1(m_service->keys().certificateDer().toBase64()));
        m_manager = serviceaccount::signIn(WaitMs);
        const std::optional<License> license = m_manager ? serviceaccount::shopLicense(*m_manager) : std::nullopt;
        if (!license || !license->account) {
            *error = QStringLiteral("the demo user could not sign in");
            return false;
        }
        const Login login = m_manager->store().login;
        client = std::make_shared<APIClient>(login.uid, login.token.value_or(QString()), license->account->uid,
                                             license->uid, license->key.value_or(QString()));
        accountId = license->account->uid;
        imageDomain = license->defaultImageDomain.value_or(QString());
        return true;
    }

    // The photos the service was asked for since it started.
    int imageRequests() { return testRoute().value(QStringLiteral("imageRequests")).toInt(-1); }

    // The next `count` tree requests answer 500.
    void failTree(int count)
    {
        bool done = false;
        client->apiHttpClient().postPath(
            QStringLiteral("standin/photolibrary"), {{QStringLiteral("treeFailures"), count}},
            [&](const APIOperation&, const QByteArray&) { done = true; },
            [&](const APIOperation&, const Error&) { done = true; });
        waitUntil([&] { return done; }, WaitMs);
    }

    std::shared_ptr<APIClient> client;
    QString accountId;
    QString imageDomain;
    QString baseURL;

private:
    QJsonObject testRoute()
    {
        QJsonObject answer;
        bool done = false;
        client->apiHttpClient().getPath(
            QStringLiteral("standin/photolibrary"), {},
            [&](const APIOperation&, const QByteArray& body) {
                answer = QJsonDocument::fromJson(body).object();
                done = true;
            },
            [&](const APIOperation&, const Error&) { done = true; });
        waitUntil([&] { return done; }, WaitMs);
        return answer;
    }

    QTemporaryDir m_data;
    std::unique_ptr<Service> m_service;
    std::shared_ptr<StoreManager> m_manager;
};
