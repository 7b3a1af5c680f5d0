// The signed-in login's record, and the sign-ins that open one.
#include "StoreManager.h"

namespace {

// A sign-in's success, with its record opened in a new store manager.
AccountSignIn::Success opened(StoreManager::Success success)
{
    if (!success)
        return {};
    return [success = std::move(success)](Store store) { success(std::make_shared<StoreManager>(std::move(store))); };
}

} // namespace

StoreManager::StoreManager(Store store)
    : m_store(std::make_shared<const Store>(std::move(store)))
    , m_initializationDate(QDateTime::currentDateTimeUtc())
{
}

std::shared_ptr<const Store> StoreManager::storeSnapshot() const
{
    std::lock_guard lock(m_storeMutex);
    return m_store;
}

void StoreManager::setStore(Store store)
{
    auto replacement = std::make_shared<const Store>(std::move(store));
    std::lock_guard lock(m_storeMutex);
    m_store = std::move(replacement);
}

void StoreManager::updateStore(const std::function<void(Store& store)>& change)
{
    std::lock_guard lock(m_storeMutex);
    Store copy = *m_store;
    change(copy);
    m_store = std::make_shared<const Store>(std::move(copy));
}

std::shared_ptr<StoreManager> StoreManager::withLogin(const Login& login, const QString& username,
                                                      const std::optional<QString>& hash,
                                                      const std::optional<QString>& credentials)
{
    return std::make_shared<StoreManager>(AccountSignIn::withLogin(login, username, hash, credentials));
}

bool StoreManager::save() const
{
    return AccountSignIn::save(*storeSnapshot());
}

void StoreManager::saveLater(std::function<void(bool saved)> done) const
{
    AccountSignIn::saveLater(*storeSnapshot(), std::move(done));
}

void StoreManager::signInWithUsername(const QString& username, const QString& password, Success success,
                                      Failure failure)
{
    AccountSignIn::signInWithUsername(username, password, opened(std::move(success)), std::move(failure));
}

void StoreManager::signInWithTypedPassword(const QString& username, const QString& password, Success success,
                                           Failure failure)
{
    AccountSignIn::signInWithTypedPassword(username, password, opened(std::move(success)), std::move(failure));
}

void StoreManager::signInWithUsername(const QString& username, const std::optional<QString>& hash,
                                      const std::optional<QString>& credentials, Success success, Failure failure)
{
    AccountSignIn::signInWithUsername(username, hash, credentials, opened(std::move(success)), std::move(failure));
}

void StoreManager::signInWithLoginId(const QString& loginId, Success success, Failure failure)
{
    AccountSignIn::signInWithLoginId(loginId, opened(std::move(success)), std::move(failure));
}

void StoreManager::offlineSignInWithUsername(const QString& username, const std::optional<QString>& hash,
                                             const std::optional<QString>& credentials, int originalFailureResult,
                                             Success success, Failure failure)
{
    AccountSignIn::offlineSignInWithUsername(username, hash, credentials, originalFailureResult,
                                             opened(std::move(success)), std::move(failure));
}

void StoreManager::offlineSignInWithUsernameAndPassword(const QString& username, const QString& password,
                                                        int originalFailureResult, Success success, Failure failure)
{
    AccountSignIn::offlineSignInWithUsernameAndPassword(username, password, originalFailureResult,
                                                        opened(std::move(success)), std::move(failure));
}
