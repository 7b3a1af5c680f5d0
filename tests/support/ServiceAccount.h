#pragma once

#include "EventLoopWait.h"

#include "account/Account.h"
#include "session/StoreManager.h"

#include <memory>
#include <optional>

// The demo account of the tarvonel-service process, for tests that sign in against it.
namespace serviceaccount {

// Signs in as the demo user; null when the service refused or did not answer in time.
inline std::shared_ptr<StoreManager> signIn(int timeoutMs)
{
    std::shared_ptr<StoreManager> manager;
    bool answered = false;
    StoreManager::signInWithUsername(
        QStringLiteral("demo@tarvonel.example"), QStringLiteral("tarvonel-demo"),
        [&](const std::shared_ptr<StoreManager>& signedIn) { answered = true, manager = signedIn; },
        [&](int) { answered = true; });
    waitUntil([&] { return answered; }, timeoutMs);
    return manager;
}

// The demo user's license of the shop account "Atelier Lumière".
inline std::optional<License> shopLicense(const StoreManager& manager)
{
    // store() hands out a copy: keep it alive for the loop.
    const auto store = manager.store();
    for (const License& license : *store.login.licenses) {
        if (license.account && license.account->displayName == QStringLiteral("Atelier Lumière"))
            return license;
    }
    return std::nullopt;
}

} // namespace serviceaccount
