#pragma once

#include "session/SessionBuilder.h"

#include <functional>

struct AccountContext;
class TaskManager;

// Opens an account session: makes the per-account managers of the areas (events,
// storage, statistics, shop, domains, sending, the campaign index) in the order the
// opening needs them, hands each to the StoreManager, makes the Session and starts
// the periodic tasks.
class AccountSessionBuilder : public SessionBuilder
{
public:
    // Told on the main thread, once the account's managers are made and its tasks
    // started, of the context every screen of the account gets.
    using AccountOpened = std::function<void(const std::shared_ptr<const AccountContext>& context)>;

    explicit AccountSessionBuilder(AccountOpened opened = {});

    // Registers a builder with StoreManager; the application does it once at launch
    // (tests that open sessions do it in their set-up).
    static void install(AccountOpened opened = {});

    void build(const std::shared_ptr<StoreManager>& storeManager, const License& license) override;

    // The session's periodic tasks, made in the order events, domain check, sending
    // progress, and listed in their start order: domain check, events, sending progress.
    static std::shared_ptr<TaskManager> makeTaskManager(const std::shared_ptr<StoreManager>& storeManager);

private:
    AccountOpened m_opened;
};
