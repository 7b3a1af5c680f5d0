#pragma once

#include "api/APISession.h"
#include "core/TaskNotification.h"

#include <QString>

#include <functional>
#include <memory>

class APIClient;
class CampaignIndexer;
class DateManager;
class InvoicesManager;
class MainCampSettingsEntity;
class MainMetadata;
class MainUserEntity;
class MainUserSettingEntity;
class SendingEngine;
class StoreManager;
struct License;

// The folders of the open account, under <data root>/Data/<account>.
struct AccountFolders
{
    QString account;
    QString main;
    QString lists;
    QString blacklists;
    QString bounceList;
    QString templates;
    QString campaigns;
};

// Everything a manager or a screen needs of the open account, made once when the
// account opens and handed to them: they never look for the account through a static.
// A value: the objects it points to live as long as someone holds the context, so a
// screen kept past a sign-out still reads the account it was made for.
struct AccountContext
{
    QString accountID;
    // The main user of the account and the signed-in login.
    QString userID;
    QString loginID;
    QString accountDisplayName;
    AccountFolders folders;

    // Sign-out, the account record and the session's other managers.
    std::shared_ptr<StoreManager> storeManager;
    std::shared_ptr<APIClient> apiClient;
    // Identifiers and credentials of the account's requests, read from its record at
    // each call (a token renewed since the opening is the one given).
    std::function<APISessionFacts()> apiSession;
    // The account's settings: main metadata file and the settings rows.
    std::shared_ptr<MainMetadata> mainMetadata;
    std::shared_ptr<MainUserSettingEntity> userSettings;
    std::shared_ptr<MainUserEntity> user;
    std::shared_ptr<MainCampSettingsEntity> campaignSettings;
    // Dates in the user's time zone.
    std::shared_ptr<DateManager> clock;
    std::shared_ptr<CampaignIndexer> campaignIndexer;
    std::shared_ptr<InvoicesManager> invoices;
    std::shared_ptr<SendingEngine> sendingEngine;
    // A new notice in the main window's task area; empty (or null notices) without one.
    TaskNotificationFactory taskNotifications;
    // Tells the session that a save of the account started or ended: a sign-out waiting
    // for the saves goes on as soon as they end. Empty: nobody waits.
    std::function<void()> savesChanged;

    // The account shows the registration addresses of its lists (setting ApiActivated).
    bool isApiActivated() const;

    // The context of an opened store manager: every field read from it and its Session.
    static std::shared_ptr<const AccountContext> fromOpenedSession(const std::shared_ptr<StoreManager>& storeManager);
};
