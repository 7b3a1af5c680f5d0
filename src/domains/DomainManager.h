#pragma once

#include <functional>
#include <memory>

class APIClient;
class Domain;
class StoreManager;

// The checks of a sending domain by the service, through the session's main API client.
// Each starts one request and returns at once; the answers are handled on the main
// thread, where the domain's validity changes.
class DomainManager
{
public:
    DomainManager() = delete;

    // Whether the domain's configuration is valid: valid (1), or expired (3) once a
    // purchased domain is past its end; otherwise invalid (2), except a domain whose
    // delegation was accepted (7), which keeps that code. A domain that becomes valid,
    // and the account's chosen sending domain when it fails, are told in the main
    // window's task area.
    static void check(const std::shared_ptr<Domain>& domain);
    // Whether the domain's delegation is in place: then its code becomes 7 and
    // `success` runs; otherwise nothing changes.
    static void checkDelegation(const std::shared_ptr<Domain>& domain, std::function<void()> success);

    // The same on a given client (the session's, when none is given).
    static void check(const std::shared_ptr<Domain>& domain, const std::shared_ptr<APIClient>& client);
    static void checkDelegation(const std::shared_ptr<Domain>& domain, std::function<void()> success,
                                const std::shared_ptr<APIClient>& client);

    // Has the service check each sending domain of the account opened on the store
    // manager, on its API client: a domain whose delegation was requested (6) first has
    // its delegation checked, then its configuration once the delegation is accepted;
    // the others their configuration. Returns at once; nothing without a client.
    static void checkDomains(const StoreManager& storeManager);
};
