#pragma once

#include "api/APIClient.h"
#include "core/SettingsManager.h"
#include "core/UserDefaults.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace apitest {

constexpr int NetworkWaitMs = 30'000;

inline QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// A fresh home (user defaults, data root) whose service address tests may set.
class ApiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SettingsManager::paths().has_value()); }

    void useService(const QString& baseURL) { UserDefaults::setValue(APIClient::ServiceURLKey, baseURL); }

    TemporaryHome m_home;
};

} // namespace apitest
