#pragma once

#include <memory>

class StoreManager;
struct License;

// What makes the managers of an account session, registered once with
// StoreManager::setSessionBuilder (AccountSessionBuilder::install; tests may register
// their own).
class SessionBuilder
{
public:
    virtual ~SessionBuilder() = default;

    // Makes the session of the chosen account record, handing each manager to the store
    // manager (StoreManager::setSessionObject) as soon as it is made, makes the Session,
    // and starts the periodic tasks. Called by loginToLicense, off the main thread, once
    // the record is chosen and saved and the tasks of any earlier session are stopped.
    virtual void build(const std::shared_ptr<StoreManager>& storeManager, const License& license) = 0;
};
