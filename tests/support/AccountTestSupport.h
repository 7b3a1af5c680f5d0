#pragma once

#include "ApiTestSupport.h"

#include "account/PublicRSA.h"
#include "account/ServiceReachability.h"
#include "crypto/ServiceKeys.h"
#include "session/StoreManager.h"

#include <QFile>

#include <memory>
#include <optional>

namespace accounttest {

using apitest::NetworkWaitMs;
using apitest::objectOf;

// One key pair per test process: making one takes a moment.
inline const ServiceKeys& testKeys()
{
    static const std::unique_ptr<ServiceKeys> keys = [] {
        QString error;
        auto made = ServiceKeys::generate(&error);
        if (!made)
            qFatal("%s", qPrintable(error));
        return made;
    }();
    return *keys;
}

inline void useCertificate(const QByteArray& der)
{
    UserDefaults::setValue(PublicRSA::CertificateKey, QString::fromLatin1(der.toBase64()));
}

// Read and written by the owner only: nothing for the group or others.
inline bool isOwnerOnly(const QString& path)
{
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner) &&
           !(permissions & others);
}

// A fresh home (user defaults, data root) configured with the test key and a service
// address, and the reachability flag back to its default.
class AccountTest : public apitest::ApiTest
{
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        useCertificate(testKeys().certificateDer());
        ServiceReachability::setInternetConnectionOK(true);
    }
    void TearDown() override { ServiceReachability::setInternetConnectionOK(true); }
};

// The outcome of one sign-in, filled by its callbacks.
struct SignInOutcome
{
    int calls = 0;
    std::shared_ptr<StoreManager> manager;
    std::optional<int> failureCode;

    StoreManager::Success success()
    {
        return [this](const std::shared_ptr<StoreManager>& m) {
            ++calls;
            manager = m;
        };
    }
    StoreManager::Failure failure()
    {
        return [this](int code) {
            ++calls;
            failureCode = code;
        };
    }
    bool wait()
    {
        return waitUntil([this] { return calls > 0; }, NetworkWaitMs);
    }
};

} // namespace accounttest
