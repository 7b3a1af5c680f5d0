#pragma once

#include "core/TaskNotification.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class APIClient;
class Domain;

// The checks of a sending domain by the service, through the open account's main API
// client. Each starts one request and returns at once; the answers are handled on the
// main thread, where the domain's validity changes.
class DomainManager
{
public:
    DomainManager() = delete;

    // What the checks need of the open account, made by the session layer when the
    // account opens. Each answer is read when a check needs it.
    struct Account
    {
        // The account's main API client; null before it is made.
        std::function<std::shared_ptr<APIClient>()> apiClient;
        // The account's sending domains, shared by reference: a check changes their
        // validity in place.
        std::function<QList<std::shared_ptr<Domain>>()> domains;
        // The identifier of the account's chosen sending domain; empty without one (or
        // once the account is closed).
        std::function<QString()> chosenSendingDomain;
        // A notice in the main window's task area; empty (or null notices) without one.
        TaskNotificationFactory taskNotifications;
        // The identifiers the saves send ("AccountID", "UserID").
        QString accountID;
        QString userID;
        // Runs on the main thread after each saved check, so that the settings shown
        // follow the domains' codes; may be empty.
        std::function<void()> saved;
    };

    // Whether the domain's configuration is valid: valid (1), or expired (3) when a
    // purchased domain is past its end; otherwise invalid (2), except a domain whose
    // delegation was accepted (7), which keeps that code. A domain that becomes valid,
    // and the account's chosen sending domain when it fails, are told in the main
    // window's task area. Every answered check is saved to the service (save); a
    // failed request, or an answer without a readable "status", changes and saves
    // nothing.
    // Nothing without a domain or an API client, nor while a check of the same domain
    // is in flight.
    static void check(const std::shared_ptr<Domain>& domain, const Account& account);
    // Writes the domain's record to the service ("users/domains"); `success` runs once
    // it was accepted.
    static void save(const std::shared_ptr<Domain>& domain, std::function<void()> success, const Account& account);
    // Whether the domain's delegation is in place: then its code becomes 7 and
    // `success` runs; otherwise nothing changes. Nothing while a check of the domain
    // is in flight.
    static void checkDelegation(const std::shared_ptr<Domain>& domain, std::function<void()> success,
                                const Account& account);

    // Has the service check each sending domain of the account, on its API client: a
    // domain whose delegation was requested (6) first has its delegation checked, then
    // its configuration once the delegation is accepted; the others their
    // configuration. A domain whose previous check has not been answered yet is left
    // for the next pass. Returns at once; nothing without a client.
    static void checkDomains(const Account& account);
};
