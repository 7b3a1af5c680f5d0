#include "Session.h"

#include "SessionShell.h"
#include "StoreManager.h"

#include "account/Account.h"
#include "core/ChangeSignal.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Registration.h"
#include "storage/MainEntities.h"
#include "storage/MainLocal.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QThread>

namespace {

std::mutex sharedMutex;
std::shared_ptr<Session> sharedSession;

Registration<std::shared_ptr<SessionShell>> registeredShell;

const std::optional<License>& noLicense()
{
    static const std::optional<License> none;
    return none;
}

// The chosen account record of the valid session's store.
std::optional<License> currentLicense()
{
    const std::shared_ptr<StoreManager> manager = Session::storeManager();
    return manager ? manager->store().license : noLicense();
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool isNullIdentifier(const QVariant& identifier)
{
    if (!identifier.isValid() || identifier.isNull())
        return true;
    if (identifier.metaType() == QMetaType::fromType<QJsonValue>())
        return identifier.value<QJsonValue>().isNull() || identifier.value<QJsonValue>().isUndefined();
    return false;
}

QString textOf(const QVariant& identifier)
{
    if (identifier.metaType() == QMetaType::fromType<QJsonValue>())
        return identifier.value<QJsonValue>().toString();
    return identifier.toString();
}

} // namespace

std::shared_ptr<Session> Session::createWithStoreManager(std::shared_ptr<StoreManager> storeManager,
                                                         std::shared_ptr<InvoicesManager> invoicesManager)
{
    invalidate();
    auto session = std::make_shared<Session>(std::move(storeManager), std::move(invoicesManager));
    {
        std::lock_guard lock(sharedMutex);
        sharedSession = session;
    }
    return session;
}

Session::Session(std::shared_ptr<StoreManager> storeManager, std::shared_ptr<InvoicesManager> invoicesManager)
    : m_storeManager(std::move(storeManager))
    , m_invoicesManager(std::move(invoicesManager))
{
    if (const std::shared_ptr<SessionShell> shell = Session::shell()) {
        // The holder only: the screens' widgets are made on the main thread when shown.
        m_screens = shell->makeScreens(m_storeManager);
    }
    const std::shared_ptr<MainUserSettingEntity> settings =
        m_storeManager ? m_storeManager->mainUserSettingEntity() : nullptr;
    m_dateManager = std::make_shared<DateManager>(settings ? settings->UITimeZone() : QString());
}

Session::~Session()
{
    const std::shared_ptr<StoreManager> manager = heldStoreManager();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2 - id : %3", QStringLiteral("Session"), onMainThread(),
                   manager ? manager->accountId() : QString());
}

void Session::invalidate()
{
    std::shared_ptr<Session> previous;
    {
        std::lock_guard lock(sharedMutex);
        previous = std::exchange(sharedSession, nullptr);
    }
    if (!previous)
        return;
    previous->invalidateInstance();
}

void Session::invalidateInstance()
{
    std::shared_ptr<StoreManager> storeManager;
    std::shared_ptr<InvoicesManager> invoices;
    std::shared_ptr<SessionScreens> screens;
    {
        std::lock_guard lock(m_mutex);
        m_invalidated = true;
        storeManager = std::move(m_storeManager);
        invoices = std::move(m_invoicesManager);
        screens = std::move(m_screens);
    }
    // The screens are widgets: they go on the main thread.
    if (screens && !onMainThread())
        runOnMainThreadAsync([screens = std::move(screens)]() mutable { screens.reset(); });
}

bool Session::invalidated() const
{
    std::lock_guard lock(m_mutex);
    return m_invalidated;
}

std::shared_ptr<StoreManager> Session::heldStoreManager() const
{
    std::lock_guard lock(m_mutex);
    return m_storeManager;
}

std::shared_ptr<SessionScreens> Session::heldScreens() const
{
    std::lock_guard lock(m_mutex);
    return m_screens;
}

std::shared_ptr<DateManager> Session::heldDateManager() const
{
    std::lock_guard lock(m_mutex);
    return m_dateManager;
}

std::shared_ptr<Session> Session::session()
{
    std::lock_guard lock(sharedMutex);
    return sharedSession && !sharedSession->invalidated() ? sharedSession : nullptr;
}

bool Session::isValid()
{
    return session() != nullptr;
}

std::shared_ptr<StoreManager> Session::storeManager()
{
    const std::shared_ptr<Session> current = session();
    return current ? current->heldStoreManager() : nullptr;
}

std::shared_ptr<InvoicesManager> Session::invoicesManager()
{
    const std::shared_ptr<Session> current = session();
    if (!current)
        return nullptr;
    std::lock_guard lock(current->m_mutex);
    return current->m_invoicesManager;
}

std::shared_ptr<DateManager> Session::dateManager()
{
    const std::shared_ptr<Session> current = session();
    return current ? current->heldDateManager() : nullptr;
}

std::shared_ptr<SessionScreens> Session::screens()
{
    const std::shared_ptr<Session> current = session();
    return current ? current->heldScreens() : nullptr;
}

#define QV_SESSION_READ_THROUGH(Type, name, member)                                                                    \
    std::shared_ptr<Type> Session::name()                                                                              \
    {                                                                                                                  \
        const std::shared_ptr<StoreManager> manager = storeManager();                                                  \
        return manager ? manager->member() : nullptr;                                                                  \
    }
QV_SESSION_READ_THROUGH(MainRepository, currentMainRepository, mainRepository)
QV_SESSION_READ_THROUGH(MainMetadata, currentMainMetadata, mainMetadata)
QV_SESSION_READ_THROUGH(MainLocal, currentMainLocal, mainLocal)
QV_SESSION_READ_THROUGH(MainUserSettingEntity, currentMainUserSettingEntity, mainUserSettingEntity)
QV_SESSION_READ_THROUGH(MainUserEntity, currentMainUserEntity, mainUserEntity)
QV_SESSION_READ_THROUGH(MainCampSettingsEntity, currentMainCampSettingsEntity, mainCampSettingsEntity)
QV_SESSION_READ_THROUGH(RoutingProgressManager, routingProgressManager, routingProgressManager)
#undef QV_SESSION_READ_THROUGH

std::shared_ptr<CampaignIndexer> Session::campaignIndexer()
{
    const std::shared_ptr<StoreManager> manager = storeManager();
    return manager ? manager->campaignIndexer() : nullptr;
}

QString Session::currentMainUserID()
{
    const std::shared_ptr<MainUserEntity> user = currentMainUserEntity();
    return user ? user->ID().toString() : QString();
}

QString Session::currentAccountID()
{
    if (!isValid())
        return QString();
    const std::optional<License> license = currentLicense();
    if (!license || !license->account || license->account->uid.isNull()) {
        QV_LOG_WARN("[STORE] AccountId is nil");
        return QString();
    }
    return license->account->uid;
}

QString Session::currentLicenseID()
{
    const std::optional<License> license = currentLicense();
    return license ? license->uid : QString();
}

QString Session::currentLicenseKey()
{
    const std::optional<License> license = currentLicense();
    return license ? license->key.value_or(QString()) : QString();
}

QString Session::currentDefaultImageDomain()
{
    const std::optional<License> license = currentLicense();
    return license ? license->defaultImageDomain.value_or(QString()) : QString();
}

std::optional<Login> Session::currentLogin()
{
    const std::shared_ptr<StoreManager> manager = storeManager();
    return manager ? std::optional<Login>(manager->store().login) : std::nullopt;
}

QString Session::currentLoginID()
{
    const std::shared_ptr<StoreManager> manager = storeManager();
    return manager ? manager->store().login.uid : QString();
}

QString Session::currentToken()
{
    const std::shared_ptr<StoreManager> manager = storeManager();
    return manager ? manager->store().login.token.value_or(QString()) : QString();
}

QString Session::currentAccountDisplayname()
{
    const std::optional<License> license = currentLicense();
    return license && license->account ? license->account->displayName.value_or(QString()) : QString();
}

QString Session::getDisplaynameForAccountID(const QVariant& identifier)
{
    if (isNullIdentifier(identifier))
        return QStringLiteral("");
    const QString wanted = textOf(identifier);
    const std::optional<Login> login = currentLogin();
    if (!login || !login->licenses)
        return QStringLiteral("");
    for (const License& license : *login->licenses) {
        const std::shared_ptr<Account> account = license.account;
        if (!account)
            continue;
        if (!account->uid.isNull() && account->uid == wanted)
            return account->displayName.value_or(QStringLiteral(""));
        if (!account->guests)
            continue;
        for (const License& guest : *account->guests) {
            if (guest.login && !guest.login->uid.isNull() && guest.login->uid == wanted)
                return QStringLiteral("%1 %2").arg(guest.login->firstname.value_or(QString()),
                                                   guest.login->lastname.value_or(QString()));
        }
    }
    return QStringLiteral("");
}

void Session::setShell(std::shared_ptr<SessionShell> shell)
{
    registeredShell.set(std::move(shell));
}

std::shared_ptr<SessionShell> Session::shell()
{
    return registeredShell.get();
}

TaskNotificationFactory Session::shellTaskNotifications()
{
    const std::shared_ptr<SessionShell> current = shell();
    if (!current)
        return {};
    return [weakShell = std::weak_ptr<SessionShell>(current)]() -> std::shared_ptr<TaskNotification> {
        const std::shared_ptr<SessionShell> shell = weakShell.lock();
        return shell ? shell->makeTaskNotification() : nullptr;
    };
}

ChangeSignal& Session::savesSignal()
{
    static ChangeSignal signal;
    return signal;
}

void Session::savesChanged()
{
    savesSignal().notify();
}
