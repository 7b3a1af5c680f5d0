#pragma once

#include "core/TaskNotification.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>

class CampaignIndexer;
class ChangeSignal;
class DateManager;
class InvoicesManager;
class MainCampSettingsEntity;
class MainLocal;
class MainMetadata;
class MainRepository;
class MainUserEntity;
class MainUserSettingEntity;
class RoutingProgressManager;
class SessionScreens;
class SessionShell;
class StoreManager;
struct Login;

// The account session that is open, reachable from anywhere: one shared session at
// most, made when an account is opened (StoreManager::loginToLicense) and invalidated
// at sign-out or when another account is opened. It holds the StoreManager, the
// account's invoices, the main screens (made by the shell) and the DateManager of the
// user's time zone.
//
// The class-level accessors read through to the shared session at each call and may be
// called from any thread. Without a valid session they answer null (or an empty text):
// code that may run between two sessions tests isValid first.
class Session
{
public:
    // Invalidates the shared session if there is one, makes a new one and shares it.
    static std::shared_ptr<Session> createWithStoreManager(std::shared_ptr<StoreManager> storeManager,
                                                           std::shared_ptr<InvoicesManager> invoicesManager);
    // Makes the screens (through the shell, on the main thread), then the DateManager.
    Session(std::shared_ptr<StoreManager> storeManager, std::shared_ptr<InvoicesManager> invoicesManager);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Invalidates the shared session and forgets it.
    static void invalidate();
    // Marks this session invalidated and drops its StoreManager, invoices and screens
    // (its DateManager stays while the object lives).
    void invalidateInstance();
    bool invalidated() const;
    // What this session object still holds.
    std::shared_ptr<StoreManager> heldStoreManager() const;
    std::shared_ptr<SessionScreens> heldScreens() const;
    std::shared_ptr<DateManager> heldDateManager() const;

    // The shared session, or null.
    static std::shared_ptr<Session> session();
    static bool isValid();

    static std::shared_ptr<StoreManager> storeManager();
    static std::shared_ptr<InvoicesManager> invoicesManager();
    static std::shared_ptr<DateManager> dateManager();
    static std::shared_ptr<SessionScreens> screens();

    static std::shared_ptr<MainRepository> currentMainRepository();
    static std::shared_ptr<MainMetadata> currentMainMetadata();
    static std::shared_ptr<MainLocal> currentMainLocal();
    static std::shared_ptr<MainUserSettingEntity> currentMainUserSettingEntity();
    static std::shared_ptr<MainUserEntity> currentMainUserEntity();
    static std::shared_ptr<MainCampSettingsEntity> currentMainCampSettingsEntity();
    static QString currentMainUserID();

    // The account of the chosen account record; null (with a warning) when missing.
    static QString currentAccountID();
    static QString currentLicenseID();
    static QString currentLicenseKey();
    static QString currentDefaultImageDomain();
    static std::optional<Login> currentLogin();
    static QString currentLoginID();
    static QString currentToken();
    static QString currentAccountDisplayname();

    // Null until the opening has made them.
    static std::shared_ptr<CampaignIndexer> campaignIndexer();
    static std::shared_ptr<RoutingProgressManager> routingProgressManager();

    // The name shown for an item made by one of the people of the account: the display
    // name of the account of that identifier, else "<first name> <last name>" of the
    // guest whose login has it, looked up record by record; "" when nothing matches or
    // for a null identifier.
    static QString getDisplaynameForAccountID(const QVariant& identifier);

    // The application shell, registered once by it.
    static void setShell(std::shared_ptr<SessionShell> shell);
    static std::shared_ptr<SessionShell> shell();
    // New notices in the main window's task area, through the shell registered now
    // (empty without one; null notices once that shell is gone).
    static TaskNotificationFactory shellTaskNotifications();
    // Told by the shell's screens when their pending saves change.
    static void savesChanged();

    // What the sign-out waits on for the screens' saves.
    static ChangeSignal& savesSignal();

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<StoreManager> m_storeManager;
    std::shared_ptr<InvoicesManager> m_invoicesManager;
    std::shared_ptr<SessionScreens> m_screens;
    std::shared_ptr<DateManager> m_dateManager;
    bool m_invalidated = false;
};
