// Opening an account record of the signed-in login, the account's session objects, and
// signing out of it.
#include "StoreManager.h"

#include "Session.h"
#include "SessionBuilder.h"
#include "SessionShell.h"
#include "TaskManager.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "core/ChangeSignal.h"
#include "core/Dispatch.h"
#include "core/Error.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/LogSecrets.h"
#include "core/Registration.h"
#include "core/Strings.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace {

std::atomic<long long> signOutWaitLimitMs = 30'000;

Registration<std::shared_ptr<SessionBuilder>> registeredBuilder;

std::optional<License> selectedLicense(const Store& store, const std::optional<License>& wanted)
{
    if (wanted)
        return wanted;
    if (!store.licenseId || !store.login.licenses)
        return std::nullopt;
    for (const License& license : *store.login.licenses) {
        if (license.uid == *store.licenseId)
            return license;
    }
    return std::nullopt;
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Waits for one kind of pending save; a save that outlives the limit is logged and
// left to finish on its own.
void waitFor(const char* waiting, const char* done, const char* late, const std::function<bool()>& finished)
{
    QV_LOG_INFO("%1", waiting);
    const std::chrono::milliseconds limit = StoreManager::signOutWaitLimit();
    if (Session::savesSignal().waitUntil(finished, limit))
        QV_LOG_INFO("%1", done);
    else
        QV_LOG_WARN("%1 after %2 ms: signing out anyway", late, static_cast<qint64>(limit.count()));
}

} // namespace

StoreManager::~StoreManager()
{
    std::shared_ptr<TaskManager> tasks;
    {
        std::lock_guard lock(m_sessionMutex);
        tasks = std::move(m_session.taskManager);
    }
    tasks.reset();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2 - id : %3", QStringLiteral("StoreManager"), onMainThread(),
                   accountId());
}

void StoreManager::setSignOutWaitLimit(std::chrono::milliseconds limit)
{
    signOutWaitLimitMs = limit.count();
}

std::chrono::milliseconds StoreManager::signOutWaitLimit()
{
    return std::chrono::milliseconds(signOutWaitLimitMs.load());
}

std::shared_ptr<EventsManager> StoreManager::eventsManager() const
{
    return sessionObject(&SessionObjects::eventsManager);
}
std::shared_ptr<MainLocal> StoreManager::mainLocal() const
{
    return sessionObject(&SessionObjects::mainLocal);
}
std::shared_ptr<MainRepository> StoreManager::mainRepository() const
{
    return sessionObject(&SessionObjects::mainRepository);
}
std::shared_ptr<MainMetadata> StoreManager::mainMetadata() const
{
    return sessionObject(&SessionObjects::mainMetadata);
}
QString StoreManager::mainDatabasePath() const
{
    const std::shared_ptr<MainRepository> repository = mainRepository();
    return repository ? repository->databasePath() : QString();
}
QString StoreManager::mainMetadataFile() const
{
    const std::shared_ptr<MainMetadata> metadata = mainMetadata();
    return metadata ? metadata->getMetadaFile() : QString();
}
std::shared_ptr<MainUserSettingEntity> StoreManager::mainUserSettingEntity() const
{
    return sessionObject(&SessionObjects::mainUserSettingEntity);
}
std::shared_ptr<MainUserEntity> StoreManager::mainUserEntity() const
{
    return sessionObject(&SessionObjects::mainUserEntity);
}
std::shared_ptr<MainCampSettingsEntity> StoreManager::mainCampSettingsEntity() const
{
    return sessionObject(&SessionObjects::mainCampSettingsEntity);
}
std::shared_ptr<GlobalReportManager> StoreManager::globalReportManager() const
{
    return sessionObject(&SessionObjects::globalReportManager);
}
std::shared_ptr<CampaignReportManager> StoreManager::campaignReportManager() const
{
    return sessionObject(&SessionObjects::campaignReportManager);
}
std::shared_ptr<TaskManager> StoreManager::taskManager() const
{
    return sessionObject(&SessionObjects::taskManager);
}
std::shared_ptr<APIClient> StoreManager::apiClient() const
{
    return sessionObject(&SessionObjects::apiClient);
}
std::shared_ptr<IndexManager> StoreManager::indexManager() const
{
    return sessionObject(&SessionObjects::indexManager);
}
std::shared_ptr<CampaignIndexer> StoreManager::campaignIndexer() const
{
    return sessionObject(&SessionObjects::campaignIndexer);
}
std::shared_ptr<RoutingProgressManager> StoreManager::routingProgressManager() const
{
    return sessionObject(&SessionObjects::routingProgressManager);
}
QList<std::shared_ptr<Domain>> StoreManager::domains() const
{
    return sessionObject(&SessionObjects::domains);
}

QString StoreManager::accountId() const
{
    const std::shared_ptr<const Store> record = storeSnapshot();
    if (!record->license || !record->license->account)
        return QString();
    return record->license->account->uid;
}

APISessionFacts StoreManager::apiSessionFacts() const
{
    const std::shared_ptr<const Store> record = storeSnapshot();
    APISessionFacts facts;
    facts.loginID = record->login.uid;
    facts.token = record->login.token.value_or(QString());
    // Every request that carries the session's token takes it from here: from now on no
    // log line shows it.
    LogSecrets::add(facts.token);
    if (const std::optional<License>& license = record->license) {
        facts.accountID = license->account ? license->account->uid : QString();
        facts.licenseID = license->uid;
        facts.licenseKey = license->key.value_or(QString());
        facts.defaultImageDomain = license->defaultImageDomain.value_or(QString());
    }
    return facts;
}

QString StoreManager::loginId() const
{
    return storeSnapshot()->login.uid;
}

QString StoreManager::pathForKind(DataKind kind) const
{
    const QString account = accountId();
    if (account.isEmpty()) {
        QV_LOG_WARN("[STORE] AccountId is nil");
        return QString();
    }
    return FileSystem::pathForKind(kind, account);
}

QString StoreManager::accountPath() const
{
    const QString main = pathForKind(DataKind::Main);
    return main.isNull() ? QString() : QFileInfo(main).path();
}

QString StoreManager::pathForMain() const
{
    return pathForKind(DataKind::Main);
}
QString StoreManager::pathForLists() const
{
    return pathForKind(DataKind::Lists);
}
QString StoreManager::pathForBlacklists() const
{
    return pathForKind(DataKind::Blacklists);
}
QString StoreManager::pathForBounceList() const
{
    return pathForKind(DataKind::BounceList);
}
QString StoreManager::pathForTemplates() const
{
    return pathForKind(DataKind::Templates);
}
QString StoreManager::pathForCampaigns() const
{
    return pathForKind(DataKind::Campaigns);
}

bool StoreManager::loginToLicense(const std::optional<License>& license)
{
    const Login login = storeSnapshot()->login;
    const std::optional<License> chosen = selectedLicense(*storeSnapshot(), license);
    if (!chosen) {
        QV_LOG_ERROR("[lid:%1|LOGIN] Unable to find license for this login", login.uid);
        return false;
    }
    // Every account folder and manager is named by the account: without one nothing opens.
    const QString account = chosen->account ? chosen->account->uid : QString();
    if (account.isEmpty() || FileSystem::pathForKind(DataKind::Main, account).isNull()) {
        QV_LOG_ERROR("[lid:%1|LOGIN] Unable to find the account of license %2", login.uid, chosen->uid);
        return false;
    }
    const std::shared_ptr<SessionBuilder> builder = sessionBuilder();
    if (!builder) {
        QV_LOG_ERROR("[lid:%1|LOGIN] No session builder is registered: the account is not opened", login.uid);
        return false;
    }

    const std::shared_ptr<StoreManager> self = shared_from_this();
    // The tasks of an account opened earlier would go on working with the new session:
    // they stop (and are waited for) before the record changes under them.
    if (const std::shared_ptr<StoreManager> previous = Session::storeManager(); previous && previous != self)
        previous->stopTasks();
    stopTasks();

    updateStore([&chosen](Store& store) {
        store.licenseId = chosen->uid;
        store.license = chosen;
    });
    QV_LOG_INFO("[lid:%1-aid:%2|STOREMANAGER_LICENSE] License & Account selected", chosen->uid, account);
    // The account opens on the GUI thread right after the sign-in: the record is written
    // off it, and read as it will be written meanwhile.
    saveLater();

    builder->build(self, *chosen);
    return true;
}

void StoreManager::setSessionBuilder(std::shared_ptr<SessionBuilder> builder)
{
    registeredBuilder.set(std::move(builder));
}

std::shared_ptr<SessionBuilder> StoreManager::sessionBuilder()
{
    return registeredBuilder.get();
}

void StoreManager::stopTasks()
{
    std::shared_ptr<TaskManager> tasks;
    {
        std::lock_guard lock(m_sessionMutex);
        tasks = std::move(m_session.taskManager);
    }
    if (!tasks)
        return;
    ++m_stoppingTasks;
    tasks->stop();
    --m_stoppingTasks;
}

void StoreManager::logoutWithSuccess(std::function<void()> success, std::function<void()> failure,
                                     std::chrono::milliseconds answerWait)
{
    const std::shared_ptr<StoreManager> self = shared_from_this();
    // The screen may call the continuation from two answers (save, do not save): the
    // sign-out runs once.
    auto started = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> continuation = [self, started, success = std::move(success), failure = std::move(failure),
                                          answerWait] {
        if (started->exchange(true))
            return;
        runInBackground([self, success, failure, answerWait] { self->finishSignOut(success, failure, answerWait); });
    };
    runOnMainThreadAsync([continuation = std::move(continuation)] {
        if (const std::shared_ptr<SessionShell> shell = Session::shell())
            shell->letCurrentScreenFinish(continuation);
        else
            continuation();
    });
}

void StoreManager::finishSignOut(const std::function<void()>& success, const std::function<void()>& failure,
                                 std::chrono::milliseconds answerWait)
{
    const std::shared_ptr<SessionShell> shell = Session::shell();
    if (shell)
        runOnMainThreadAsync([shell] { shell->closeMainWindow(); });

    // What this manager's session holds: a newer session's screens are not ours to wait for.
    const std::shared_ptr<Session> session = Session::session();
    const std::shared_ptr<SessionScreens> screens =
        session && session->heldStoreManager().get() == this ? session->heldScreens() : nullptr;
    waitFor("Waiting end of saving lists", "Lists are saved", "Lists are still being saved",
            [screens] { return !screens || !screens->isSavingList(); });
    waitFor("Waiting end of saving blacklists", "Blacklists are saved", "Blacklists are still being saved",
            [screens] { return !screens || !screens->isSavingBlacklist(); });

    const std::shared_ptr<CampaignIndexer> campaigns = campaignIndexer();
    QV_LOG_INFO("Waiting end of saving campaigns");
    if (!campaigns || campaigns->waitUntilNoItemIsSaving(signOutWaitLimit()))
        QV_LOG_INFO("Campaigns are saved");
    else
        QV_LOG_WARN("Campaigns are still being saved after %1 ms: signing out anyway",
                    static_cast<qint64>(signOutWaitLimit().count()));

    waitFor("Waiting end of tasks", "Tasks are terminated", "Tasks are still running",
            [shell] { return !shell || shell->areAllTasksDone(); });

    const std::optional<QString> answer = syncLogOut(answerWait);
    runOnMainThreadAsync([answer, success, failure] {
        if (answer && success)
            success();
        else if (!answer && failure)
            failure();
    });
}

std::optional<QString> StoreManager::syncLogOut(std::chrono::milliseconds answerWait)
{
    stopTasks();
    QV_LOG_DEBUG("=|=|=|=======> sync logout <=======|=|=|=");
    const std::shared_ptr<const Store> record = storeSnapshot();
    const APIOperation operation = APIClient::logoutWithToken(
        record->login.token.value_or(QString()), record->login.uid, record->licenseId.value_or(QString()), answerWait);
    if (!operation.error.isNull())
        QV_LOG_DEBUG("error = %1", operation.error.description());
    if (!operation.hasAnswer() && answerWait < APIClient::LogoutTimeout)
        QV_LOG_INFO("The sign-out request goes on without its answer, not waited for beyond %1 ms",
                    static_cast<qint64>(answerWait.count()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(operation.body);
    std::optional<QString> answer;
    if (!decoder.hasError()) {
        QV_LOG_DEBUG("log out : %1", text);
        answer = text.isNull() ? QStringLiteral("") : text;
    }
    // A newer account's session is not this one's to close.
    if (Session::storeManager().get() == this)
        Session::invalidate();
    return answer;
}

std::optional<QStringList> StoreManager::getUserGuests() const
{
    const std::optional<QMap<QString, QString>> ids = getUserGuestsIds();
    if (!ids)
        return std::nullopt;
    // In the order of the account's people, not of the map.
    QStringList names;
    const std::shared_ptr<const Store> record = storeSnapshot();
    const Login& login = record->login;
    names.append(QStringLiteral("%1 %2 %3")
                     .arg(login.firstname.value_or(QString()), login.lastname.value_or(QString()),
                          Strings::text(QStringLiteral("UcSharingPopin_Sharing_Admin"))));
    if (record->license && record->license->account && record->license->account->guests) {
        for (const License& guest : *record->license->account->guests) {
            if (guest.isAdmin)
                continue;
            const std::shared_ptr<Login> person = guest.login;
            names.append(QStringLiteral("%1 %2").arg(person ? person->firstname.value_or(QString()) : QString(),
                                                     person ? person->lastname.value_or(QString()) : QString()));
        }
    }
    return names;
}

std::optional<QMap<QString, QString>> StoreManager::getUserGuestsIds() const
{
    const std::shared_ptr<const Store> record = storeSnapshot();
    const Login& login = record->login;
    QMap<QString, QString> ids;
    int people = 1;
    ids.insert(QStringLiteral("%1 %2 %3")
                   .arg(login.firstname.value_or(QString()), login.lastname.value_or(QString()),
                        Strings::text(QStringLiteral("UcSharingPopin_Sharing_Admin"))),
               login.uid);
    if (record->license && record->license->account && record->license->account->guests) {
        for (const License& guest : *record->license->account->guests) {
            if (guest.isAdmin)
                continue;
            const std::shared_ptr<Login> person = guest.login;
            ids.insert(QStringLiteral("%1 %2").arg(person ? person->firstname.value_or(QString()) : QString(),
                                                   person ? person->lastname.value_or(QString()) : QString()),
                       person ? person->uid : QString());
            ++people;
        }
    }
    if (people < 2)
        return std::nullopt;
    return ids;
}

std::optional<QUrl> StoreManager::redirectURL(const QString& url, const QString& licenseId)
{
    QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    QUrlQuery query(address);
    query.addQueryItem(QStringLiteral("lid"), licenseId);
    address.setQuery(query);
    return address;
}

void StoreManager::redirectToUrl(const QString& url)
{
    const std::optional<QUrl> address = redirectURL(url, storeSnapshot()->licenseId.value_or(QString()));
    const std::shared_ptr<SessionShell> shell = Session::shell();
    if (!shell || !address) {
        QV_LOG_ERROR("Failed to open url: %1", address ? address->toString(QUrl::FullyEncoded) : url);
        return;
    }
    runOnMainThreadAsync([shell, address = *address] {
        if (!shell->openURL(address))
            QV_LOG_ERROR("Failed to open url: %1", address.toString(QUrl::FullyEncoded));
    });
}
