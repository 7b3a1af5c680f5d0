#pragma once

#include "account/AccountSignIn.h"
#include "api/APIClient.h"
#include "api/APISession.h"

#include "core/DataKind.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CampaignIndexer;
class CampaignReportManager;
class Domain;
class EventsManager;
class GlobalReportManager;
class IndexManager;
class MainCampSettingsEntity;
class MainLocal;
class MainMetadata;
class MainRepository;
class MainUserEntity;
class MainUserSettingEntity;
class RoutingProgressManager;
class SessionBuilder;
class TaskManager;

// The per-login session object: the signed-in login's record (see AccountSignIn, which
// answers it and keeps its stored file), and the account session opened on it.
//
// Opening one of the login's account records (loginToLicense) makes it the account
// session: the session builder registered by the session layer makes every
// per-account manager and hands each to this object, which owns them until
// the sign-out (logoutWithSuccess) has stopped the periodic tasks, told the service and
// invalidated the Session. A closed StoreManager is not opened again.
class StoreManager : public std::enable_shared_from_this<StoreManager>
{
public:
    using Success = std::function<void(const std::shared_ptr<StoreManager>& storeManager)>;
    using Failure = AccountSignIn::Failure;

    // withStore: nothing is written.
    explicit StoreManager(Store store);
    ~StoreManager();
    // withLogin:andUsername:andHash:andCredentials: takes the valid stored file of
    // the login (keeping its account record) or a new record, sets the four values and
    // saves it.
    static std::shared_ptr<StoreManager> withLogin(const Login& login, const QString& username,
                                                   const std::optional<QString>& hash,
                                                   const std::optional<QString>& credentials);

    // A copy of the record. The opening of an account changes it while the tasks and the
    // events of the session read it on their threads: the record is replaced whole under
    // a lock, never changed in place, and readers keep the copy they took.
    const Store store() const { return *storeSnapshot(); }
    // What the account's requests carry, read from the current record (its token may
    // have been renewed since the account opened).
    APISessionFacts apiSessionFacts() const;
    void setStore(Store store);
    // Changes the record: `change` edits a copy that then replaces it.
    void updateStore(const std::function<void(Store& store)>& change);
    const QDateTime& initializationDate() const { return m_initializationDate; }
    void setInitializationDate(const QDateTime& date) { m_initializationDate = date; }

    // Writes the record to its file, atomically (AccountSignIn::save). False (logged) when it
    // could not.
    bool save() const;
    // The same off the calling thread (AccountSignIn::saveLater) with the record as it is
    // now; `done` hears on the GUI thread whether it was written.
    void saveLater(std::function<void(bool saved)> done = {}) const;
    // Opens an account record of the login: the given one, else the stored choice
    // (`licenseId`). Remembers it in the stored file, stops the tasks of a session open
    // on another store manager, then has the registered session builder make the
    // account's managers in order (events, main local settings, main database, main
    // metadata, the three settings rows, the report managers, the invoices, the task
    // manager, the Session, the API client, the campaign index, the sending progress)
    // and start the periodic tasks. False (logged) when the login has no such record,
    // the record no account, or no session builder is registered: nothing is opened
    // then. Blocks on disk work: call it off the main thread.
    bool loginToLicense(const std::optional<License>& license = std::nullopt);
    bool login() { return loginToLicense(); }
    // Signs out; returns at once. On the main thread the shell lets the current screen
    // finish and closes the main window; then, in the background, the sign-out waits
    // (each wait bounded, see setSignOutWaitLimit) until the lists, blacklists, campaign
    // entries and task notifications are saved, and ends with syncLogOut, which waits
    // at most `answerWait` for the service's answer to the sign-out request (nothing
    // the person made is in that answer: a sign-out that brings the sign-in back need
    // not wait for it). `success` runs on the main thread when the service's answer
    // could be read as text (none counts as an empty one), `failure` otherwise. Either
    // may be empty.
    void logoutWithSuccess(std::function<void()> success, std::function<void()> failure,
                           std::chrono::milliseconds answerWait = APIClient::LogoutTimeout);
    void logout() { logoutWithSuccess({}, {}); }
    // The blocking end of the sign-out: stops the periodic tasks (waiting a bounded time,
    // see TaskManager::stop), sends the sign-out request (waiting at most `answerWait`,
    // the request going on by itself after that), invalidates the Session when it is
    // this manager's, and answers the text of the service's answer (empty when none came
    // in time); none when it is not UTF-8.
    std::optional<QString> syncLogOut(std::chrono::milliseconds answerWait = APIClient::LogoutTimeout);
    // How long the sign-out waits for each kind of pending save; 30 s. A save that
    // does not end in time is logged and the sign-out goes on.
    static void setSignOutWaitLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds signOutWaitLimit();

    // The account session's objects; null until loginToLicense made them.
    std::shared_ptr<EventsManager> eventsManager() const;
    std::shared_ptr<MainLocal> mainLocal() const;
    std::shared_ptr<MainRepository> mainRepository() const;
    std::shared_ptr<MainMetadata> mainMetadata() const;
    // The files of those two, named when a write of the account's settings is refused;
    // empty while there is none.
    QString mainDatabasePath() const;
    QString mainMetadataFile() const;
    std::shared_ptr<MainUserSettingEntity> mainUserSettingEntity() const;
    std::shared_ptr<MainUserEntity> mainUserEntity() const;
    std::shared_ptr<MainCampSettingsEntity> mainCampSettingsEntity() const;
    std::shared_ptr<GlobalReportManager> globalReportManager() const;
    std::shared_ptr<CampaignReportManager> campaignReportManager() const;
    // Cleared when the tasks have been stopped.
    std::shared_ptr<TaskManager> taskManager() const;
    // True while an exit stops the periodic tasks and waits for them.
    bool areTasksStopping() const { return m_stoppingTasks.load() > 0; }
    std::shared_ptr<APIClient> apiClient() const;
    std::shared_ptr<IndexManager> indexManager() const;
    // The campaign index of the index manager.
    std::shared_ptr<CampaignIndexer> campaignIndexer() const;
    std::shared_ptr<RoutingProgressManager> routingProgressManager() const;
    // The sending domains of the opened account, read from its record at the opening
    // and shared by reference: the checks change their validity in place.
    QList<std::shared_ptr<Domain>> domains() const;

    // `uid` of the chosen record's account; empty without one.
    QString accountId() const;
    // `uid` of the login.
    QString loginId() const;
    // <data root>/Data/<account>; null (with a warning) without an account.
    QString accountPath() const;
    QString pathForMain() const;
    QString pathForLists() const;
    QString pathForBlacklists() const;
    QString pathForBounceList() const;
    QString pathForTemplates() const;
    QString pathForCampaigns() const;

    // The people of the account: the signed-in user first ("<first> <last> <admin
    // text>"), then each guest who is not an administrator ("<first> <last>"). None
    // when there is no such guest.
    std::optional<QStringList> getUserGuests() const;
    // The same names, each with its login's identifier.
    std::optional<QMap<QString, QString>> getUserGuestsIds() const;

    // The session's account refresh: reloads the login's record with its account
    // records from the service, selects the same account record again, saves the stored
    // record, takes the account's sending domains again and has the shell show the new
    // figures; then `success` runs on the main thread. When the service cannot be
    // reached, refuses, or no longer lists the account record, nothing changes and
    // `failure` runs on the main thread. Either may be empty. Main thread.
    void refreshAccount(std::function<void()> success, std::function<void()> failure);

    // Opens a page of the service (an address that already has a query) for the
    // chosen account record, in the default web browser.
    void redirectToUrl(const QString& url);
    // That page's address with the record's identifier added to its query as "lid";
    // none unless it is an http or https address.
    static std::optional<QUrl> redirectURL(const QString& url, const QString& licenseId);

    // The sign-ins of AccountSignIn, whose record each success opens in a new store manager
    // (nothing is written beyond what the sign-in itself saves).
    static void signInWithUsername(const QString& username, const QString& password, Success success, Failure failure);
    static void signInWithTypedPassword(const QString& username, const QString& password, Success success,
                                        Failure failure);
    static void signInWithUsername(const QString& username, const std::optional<QString>& hash,
                                   const std::optional<QString>& credentials, Success success, Failure failure);
    static void signInWithLoginId(const QString& loginId, Success success, Failure failure);
    static void offlineSignInWithUsername(const QString& username, const std::optional<QString>& hash,
                                          const std::optional<QString>& credentials, int originalFailureResult,
                                          Success success, Failure failure);
    static void offlineSignInWithUsernameAndPassword(const QString& username, const QString& password,
                                                     int originalFailureResult, Success success, Failure failure);

    // What makes an account session's managers; registered once (see SessionBuilder).
    static void setSessionBuilder(std::shared_ptr<SessionBuilder> builder);
    static std::shared_ptr<SessionBuilder> sessionBuilder();

    // The session's objects, guarded: the opening writes them while tasks and screens of
    // an earlier session may still read. The session builder sets each one as it makes
    // it, in order: later ones read the earlier ones through the accessors above.
    struct SessionObjects
    {
        std::shared_ptr<EventsManager> eventsManager;
        std::shared_ptr<MainLocal> mainLocal;
        std::shared_ptr<MainRepository> mainRepository;
        std::shared_ptr<MainMetadata> mainMetadata;
        std::shared_ptr<MainUserSettingEntity> mainUserSettingEntity;
        std::shared_ptr<MainUserEntity> mainUserEntity;
        std::shared_ptr<MainCampSettingsEntity> mainCampSettingsEntity;
        std::shared_ptr<GlobalReportManager> globalReportManager;
        std::shared_ptr<CampaignReportManager> campaignReportManager;
        std::shared_ptr<TaskManager> taskManager;
        std::shared_ptr<APIClient> apiClient;
        std::shared_ptr<IndexManager> indexManager;
        std::shared_ptr<CampaignIndexer> campaignIndexer;
        std::shared_ptr<RoutingProgressManager> routingProgressManager;
        QList<std::shared_ptr<Domain>> domains;
    };
    template <typename Member, typename Value> void setSessionObject(Member member, Value value)
    {
        std::lock_guard lock(m_sessionMutex);
        m_session.*member = std::move(value);
    }

private:
    template <typename Member> auto sessionObject(Member member) const
    {
        std::lock_guard lock(m_sessionMutex);
        return m_session.*member;
    }
    // Stops and drops the periodic tasks (see TaskManager::stop).
    void stopTasks();
    void finishSignOut(const std::function<void()>& success, const std::function<void()>& failure,
                       std::chrono::milliseconds answerWait);
    QString pathForKind(DataKind kind) const;
    std::shared_ptr<const Store> storeSnapshot() const;

    mutable std::mutex m_storeMutex;
    std::shared_ptr<const Store> m_store;
    QDateTime m_initializationDate;
    mutable std::mutex m_sessionMutex;
    SessionObjects m_session;
    std::atomic<int> m_stoppingTasks{0};
};
