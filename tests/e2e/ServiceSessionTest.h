#pragma once

#include "ServiceAccount.h"
#include "ServiceProcess.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/SettingsManager.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"

#include "EventLoopWait.h"
#include "TemporaryHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

// The real service process on a free port and the application's sessions against it:
// sign-in of the demo user, its shop account, the sign-out (also at the end of a test
// that left a session open), and the stand-in's own routes.
class ServiceSessionTest : public ::testing::Test
{
protected:
    static constexpr int WaitMs = ServiceProcess::WaitMs;

    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        ASSERT_TRUE(m_service.start());
        AccountSessionBuilder::install();
    }
    void TearDown() override
    {
        if (const std::shared_ptr<StoreManager> manager = Session::storeManager())
            signOut(manager);
    }

    std::shared_ptr<StoreManager> signIn() { return serviceaccount::signIn(WaitMs); }
    static std::optional<License> shop(const StoreManager& manager) { return serviceaccount::shopLicense(manager); }
    int signOut(const std::shared_ptr<StoreManager>& manager)
    {
        auto ends = std::make_shared<std::atomic<int>>(0);
        manager->logoutWithSuccess([ends] { ++*ends; }, [ends] { ++*ends; });
        EXPECT_TRUE(waitUntil([&] { return *ends > 0; }, WaitMs));
        return *ends;
    }
    // A route of the stand-in; its JSON answer, empty when it failed.
    QJsonObject post(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        QJsonObject answer;
        bool done = false;
        client.postPath(
            path, body,
            [&](const APIOperation&, const QByteArray& reply) {
                answer = QJsonDocument::fromJson(reply).object();
                done = true;
            },
            [&](const APIOperation&, const Error&) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }, WaitMs));
        return answer;
    }

    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    ServiceProcess m_service{m_serviceData.path()};
};
