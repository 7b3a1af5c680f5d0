#include "AccountSignIn.h"

#include "BCrypt.h"
#include "ServiceReachability.h"
#include "StoreFileCipher.h"
#include "UserCredentials.h"

#include "api/APIClient.h"
#include "api/APIHeaders.h"
#include "core/AtomicFile.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"
#include "core/FilePath.h"
#include "core/LaterDiskFlush.h"
#include "core/Log.h"
#include "core/SettingsManager.h"
#include "core/StringAdditions.h"
#include "core/Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QStringDecoder>

#include <mutex>

namespace {

const QString StorePrefix = QStringLiteral("store.");

// The records queued for their files and not yet written, by path: a read answers them
// without waiting for the disk. Only the latest record of a file is written.
struct PendingStoredRecords
{
    struct Entry
    {
        Store store;
        quint64 generation = 0;
    };
    std::mutex mutex;
    QHash<QString, Entry> byPath;
    quint64 nextGeneration = 0;
};

PendingStoredRecords& pendingStoredRecords()
{
    static PendingStoredRecords pending;
    return pending;
}

std::optional<Store> pendingStoredRecord(const QString& path)
{
    PendingStoredRecords& pending = pendingStoredRecords();
    std::lock_guard lock(pending.mutex);
    const auto found = pending.byPath.constFind(path);
    if (found == pending.byPath.cend())
        return std::nullopt;
    return found->store;
}

QStringList pendingStoredRecordPaths()
{
    PendingStoredRecords& pending = pendingStoredRecords();
    std::lock_guard lock(pending.mutex);
    return pending.byPath.keys();
}

QString jsonText(const AccountSignIn::JSON& json)
{
    if (!json)
        return QStringLiteral("(null)");
    if (json->isObject())
        return QString::fromUtf8(QJsonDocument(json->toObject()).toJson(QJsonDocument::Compact));
    if (json->isArray())
        return QString::fromUtf8(QJsonDocument(json->toArray()).toJson(QJsonDocument::Compact));
    return json->toVariant().toString();
}

// The stored records, in name order, that the predicate accepts; the first one.
template <typename Predicate> std::optional<Store> firstStoredMatching(const QString& username, Predicate&& accepts)
{
    const QString folder = SettingsManager::storeFolderPath();
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return std::nullopt;
    if (!dir.isReadable()) {
        QV_LOG_ERROR("[username:%1|STOREMANAGER] Unable to list content of directory : %2 due to : %3", username,
                     folder, QStringLiteral("permission denied"));
        return std::nullopt;
    }
    QStringList names = dir.entryList({StorePrefix + u'*'}, QDir::Files | QDir::Hidden, QDir::Name);
    // A record still on its way to a new file is stored all the same.
    bool added = false;
    for (const QString& path : pendingStoredRecordPaths()) {
        const QFileInfo info(path);
        if (QDir(info.absolutePath()) == dir && !names.contains(info.fileName())) {
            names.append(info.fileName());
            added = true;
        }
    }
    if (added)
        names.sort();
    for (const QString& name : names) {
        std::optional<Store> store = AccountSignIn::_loadWithPath(dir.filePath(name));
        if (store && accepts(*store))
            return store;
    }
    return std::nullopt;
}

// The failure of an online sign-in: an answer that refuses is final; without an
// answer (no connection, time-out, a server error) the stored records may still let
// the user in.
bool serviceAnswered(int status)
{
    return status != 0 && !(status >= 500 && status <= 599);
}

void signIn(const QString& username, const std::optional<QString>& hash, const std::optional<QString>& credentials,
            const std::optional<QString>& password, AccountSignIn::Success success, AccountSignIn::Failure failure)
{
    auto offline = [username, hash, credentials, password](int code, AccountSignIn::Success success,
                                                           AccountSignIn::Failure failure) {
        if (password)
            AccountSignIn::offlineSignInWithUsernameAndPassword(username, *password, code, std::move(success),
                                                                std::move(failure));
        else
            AccountSignIn::offlineSignInWithUsername(username, hash, credentials, code, std::move(success),
                                                     std::move(failure));
    };

    if (username.isEmpty() || !credentials || credentials->isEmpty()) {
        if (failure)
            failure(AccountSignIn::MissingCredentials);
        return;
    }
    if (!ServiceReachability::internetConnectionOK())
        return offline(AccountSignIn::ServiceUnreachable, std::move(success), std::move(failure));

    APIClient::authenticateWithUsername(
        username, *credentials,
        [username, hash, credentials, success, failure](const QByteArray& answer) {
            Error error;
            const std::optional<Login> login = Login::fromJson(answer, &error);
            if (!login)
                QV_LOG_ERROR("%1", error);
            QV_LOG_INFO("Authentication success for user : %1 - %2", login ? login->uid : QString(),
                        login ? login->username.value_or(QString()) : QString());
            // An answer that is not a sign-in (a proxy's page, a broken record) opens nothing.
            if (!login || login->uid.isEmpty()) {
                if (failure)
                    failure(0);
                return;
            }
            if (success)
                success(AccountSignIn::withLogin(*login, username, hash, credentials));
        },
        [offline, success, failure](const APIClient::JSON& answer, int status) {
            if (!failure)
                return;
            const int code = APIClient::answerCode(answer);
            if (serviceAnswered(status))
                return failure(code);
            offline(status == 0 ? AccountSignIn::ServiceUnreachable : code, success, failure);
        });
}

} // namespace

Store AccountSignIn::withLogin(const Login& login, const QString& username, const std::optional<QString>& hash,
                               const std::optional<QString>& credentials)
{
    Store store = loadWithLoginId(login.uid).value_or(Store{});
    store.login = login;
    store.username = username;
    store.credentials = credentials;
    store.uhash = hash;
    // Written off the calling thread (the sign-in's answer on the GUI thread); reads
    // answer the record meanwhile.
    saveLater(store);
    return store;
}

QString AccountSignIn::storeFilePathForLoginId(const QString& loginId)
{
    const bool plainName = !loginId.isEmpty() && loginId != u"." && loginId != u".." && !loginId.contains(u'/') &&
                           !loginId.contains(u'\\') && !loginId.contains(QChar(0));
    const QString pattern = SettingsManager::storeFilePath();
    if (!plainName || pattern.isEmpty())
        return {};
    return pattern.arg(loginId);
}

DispatchQueue& AccountSignIn::storedRecordWrites()
{
    static DispatchQueue queue(QStringLiteral("Stored sign-in writes"));
    return queue;
}

namespace {

bool writeStoredRecord(const Store& record)
{
    const QString folder = SettingsManager::storeFolderPath();
    if (folder.isEmpty() || !FilePath::makePath(folder)) {
        QV_LOG_DEBUG("Unable to create store folder: %1", folder);
        QV_LOG_ERROR("%1", QStringLiteral("cannot create the folder \"%1\"").arg(folder));
        return false;
    }
    const QString path = AccountSignIn::storeFilePathForLoginId(record.login.uid);
    if (path.isEmpty()) {
        QV_LOG_ERROR("Unable to save store to : %1", QStringLiteral("store.%1").arg(record.login.uid));
        return false;
    }
    Error error;
    const std::optional<QByteArray> sealed = StoreFileCipher::seal(record.toJson(), &error);
    QString reason;
    // A save at once that runs on the window's thread (the queue idle, a setting of the
    // account changed) never waits on the disk: the record is written and renamed into
    // place here, so a failed write is still answered, and flushed on the flushing thread.
    const bool flushLater = laterdiskflush::defersOnThisThread();
    if (!sealed || !AtomicFile::write(path, sealed->toBase64(), &reason,
                                      flushLater ? AtomicFile::Sync::None : AtomicFile::Sync::ToDisk)) {
        QV_LOG_ERROR("Unable to save store to : %1", path);
        if (!sealed)
            QV_LOG_ERROR("%1", error);
        return false;
    }
    if (flushLater)
        laterdiskflush::request(path);
    return true;
}

// The record's turn on the queue: written when it is still the latest of its file (a
// later one stands for it, written in its own turn).
bool writeStoredRecordIfLatest(const Store& store, const QString& path, quint64 generation)
{
    if (path.isEmpty())
        return writeStoredRecord(store);
    PendingStoredRecords& pending = pendingStoredRecords();
    {
        std::lock_guard lock(pending.mutex);
        const auto found = pending.byPath.constFind(path);
        if (found == pending.byPath.cend() || found->generation != generation)
            return true;
    }
    const bool saved = writeStoredRecord(store);
    std::lock_guard lock(pending.mutex);
    const auto found = pending.byPath.find(path);
    if (found != pending.byPath.end() && found->generation == generation)
        pending.byPath.erase(found);
    return saved;
}

// Marks the record as the latest of its file; the generation its write answers to.
quint64 markPending(const QString& path, const Store& store)
{
    if (path.isEmpty())
        return 0;
    PendingStoredRecords& pending = pendingStoredRecords();
    std::lock_guard lock(pending.mutex);
    const quint64 generation = ++pending.nextGeneration;
    pending.byPath.insert(path, {store, generation});
    return generation;
}

} // namespace

bool AccountSignIn::save(const Store& store)
{
    // In turn with the records queued before, so that none of them lands over this one.
    const QString path = storeFilePathForLoginId(store.login.uid);
    const quint64 generation = markPending(path, store);
    return storedRecordWrites().syncResult([&] { return writeStoredRecordIfLatest(store, path, generation); });
}

void AccountSignIn::saveLater(const Store& store, std::function<void(bool saved)> done)
{
    // The records land while the application object is still there.
    static std::once_flag finishing;
    if (QCoreApplication::instance())
        std::call_once(finishing, [] { qAddPostRoutine(AccountSignIn::finishSaves); });
    const QString path = storeFilePathForLoginId(store.login.uid);
    const quint64 generation = markPending(path, store);
    storedRecordWrites().async([store, path, generation, done = std::move(done)] {
        const bool saved = writeStoredRecordIfLatest(store, path, generation);
        if (done)
            runOnMainThreadAsync([done, saved] { done(saved); });
    });
}

void AccountSignIn::finishSaves()
{
    storedRecordWrites().sync([] {});
}

void AccountSignIn::signInWithUsername(const QString& username, const QString& password, Success success,
                                       Failure failure)
{
    const std::optional<QString> hash = BCrypt::hashPassword(password);
    const std::optional<QString> credentials = UserCredentials::createWithUsername(username, password);
    signIn(username, hash, credentials, password, std::move(success), std::move(failure));
}

void AccountSignIn::signInWithTypedPassword(const QString& username, const QString& password, Success success,
                                            Failure failure)
{
    std::optional<QString> credentials = UserCredentials::createWithUsername(username, password);
    runInBackground([username, password, credentials = std::move(credentials), success = std::move(success),
                     failure = std::move(failure)]() mutable {
        std::optional<QString> hash = BCrypt::hashPassword(password);
        runOnMainThreadAsync([username, password, hash = std::move(hash), credentials = std::move(credentials),
                              success = std::move(success), failure = std::move(failure)]() mutable {
            signIn(username, hash, credentials, password, std::move(success), std::move(failure));
        });
    });
}

void AccountSignIn::signInWithUsername(const QString& username, const std::optional<QString>& hash,
                                       const std::optional<QString>& credentials, Success success, Failure failure)
{
    signIn(username, hash, credentials, std::nullopt, std::move(success), std::move(failure));
}

void AccountSignIn::signInWithLoginId(const QString& loginId, Success success, Failure failure)
{
    const std::optional<Store> store = loadWithLoginId(loginId);
    if (!store) {
        if (failure)
            failure(NoStoredSignIn);
        return;
    }
    signInWithUsername(store->username.value_or(QString()), store->uhash, store->credentials, std::move(success),
                       std::move(failure));
}

void AccountSignIn::offlineSignInWithUsername(const QString& username, const std::optional<QString>& hash,
                                              const std::optional<QString>& credentials, int originalFailureResult,
                                              Success success, Failure failure)
{
    QV_LOG_DEBUG("Offline signin tentative");
    std::optional<Store> store = loadWithUsername(username, hash, credentials);
    if (!store) {
        if (failure)
            failure(originalFailureResult);
        return;
    }
    if (success)
        success(std::move(*store));
}

void AccountSignIn::offlineSignInWithUsernameAndPassword(const QString& username, const QString& password,
                                                         int originalFailureResult, Success success, Failure failure)
{
    QV_LOG_DEBUG("Offline signin tentative");
    std::optional<Store> store = loadWithUsernameAndPassword(username, password);
    if (!store) {
        if (failure)
            failure(originalFailureResult);
        return;
    }
    if (success)
        success(std::move(*store));
}

void AccountSignIn::signUpWithUsername(const QString& username, const QString& password, const QString& firstname,
                                       const QString& lastname, const QString& lang, const QString& country,
                                       const QString& phone, SignUpSuccess success, SignUpFailure failure)
{
    const std::optional<QString> hash = BCrypt::hashPassword(password);
    const std::optional<QString> credentials = UserCredentials::createWithUsername(username, password);
    if (!hash || !credentials) {
        // Without credentials the service could not read the password: nothing is sent.
        QV_LOG_DEBUG("ACCOUNT CREATION FAILED : server said : '%1' (code %2)", QStringLiteral("(null)"), 0);
        if (failure)
            failure(std::nullopt, 0);
        return;
    }
    APIClient::signUpWithUsername(
        username, *hash, *credentials, firstname, lastname, lang, country, phone, std::move(success),
        [failure = std::move(failure)](const APIClient::JSON& answer, int status) {
            QV_LOG_DEBUG("ACCOUNT CREATION FAILED : server said : '%1' (code %2)", jsonText(answer), status);
            if (failure)
                failure(answer, status);
        });
}

void AccountSignIn::resetPassordForEmail(const QString& email, std::function<void()> success,
                                         std::function<void()> failure)
{
    const QJsonObject parameters{
        {QStringLiteral("Username"), email},
        {QStringLiteral("Language"), APIHeaders::preferredLanguages().value(0)},
        {QStringLiteral("Soft"), APIClient::soft()},
    };
    APIClient::resetPasswordUsingParams(parameters, std::move(success),
                                        [failure = std::move(failure)](const APIClient::JSON& answer, int status) {
                                            if (failure)
                                                failure();
                                            QV_LOG_DEBUG("ERROR resp : %1", jsonText(answer));
                                            QV_LOG_DEBUG("ERROR code : %1", status);
                                        });
}

bool AccountSignIn::someStoreExists()
{
    const QString folder = SettingsManager::storeFolderPath();
    if (folder.isEmpty())
        return false;
    return !pendingStoredRecordPaths().isEmpty() ||
           !QDir(folder).entryList({StorePrefix + u'*'}, QDir::Files | QDir::Hidden).isEmpty();
}

std::optional<Store> AccountSignIn::loadWithLoginId(const QString& loginId)
{
    const QString path = storeFilePathForLoginId(loginId);
    return path.isEmpty() ? std::nullopt : _loadWithPath(path);
}

std::optional<Store> AccountSignIn::loadWithUsername(const QString& username, const std::optional<QString>& hash,
                                                     const std::optional<QString>& credentials)
{
    if (!hash || !credentials)
        return std::nullopt;
    return firstStoredMatching(username, [&](const Store& store) {
        return store.username && sameUsername(*store.username, username) && store.uhash == hash &&
               store.credentials == credentials;
    });
}

std::optional<Store> AccountSignIn::loadWithUsernameAndPassword(const QString& username, const QString& password)
{
    return firstStoredMatching(username, [&](const Store& store) {
        return store.username && sameUsername(*store.username, username) && store.uhash &&
               BCrypt::verifyPassword(password, *store.uhash);
    });
}

std::optional<Store> AccountSignIn::_loadWithPath(const QString& path)
{
    // A record on its way to the file is read as it will be written, without waiting.
    if (const std::optional<Store> pending = pendingStoredRecord(path)) {
        // As the file will read it.
        std::optional<Store> store = Store::fromJson(pending->toJsonObject());
        return store && store->licenseId ? store : std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll().trimmed();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    Error error;
    std::optional<Store> store;
    if (!decoded) {
        error = Error::withDescription(QStringLiteral("StoreManager"), 1,
                                       QStringLiteral("%1 is not Base64 text").arg(path));
    } else if (StoreFileCipher::isSealed(*decoded)) {
        if (const std::optional<QByteArray> json = StoreFileCipher::open(*decoded, &error))
            store = Store::fromJson(*json, &error);
    } else {
        // A record written before the files were sealed; the next save seals it.
        store = Store::fromJson(*decoded, &error);
    }
    if (!store) {
        QV_LOG_ERROR("%1", error);
        return std::nullopt;
    }
    if (!store->licenseId)
        return std::nullopt;
    return store;
}

QString AccountSignIn::failureTextKey(int code)
{
    switch (code) {
    case MissingCredentials:
        return QStringLiteral("UcSignInConnection_BadAccount");
    case 6:
    case 7:
        return QStringLiteral("UcSignInConnection_Inactive");
    case ServiceUnreachable:
        return QStringLiteral("UcSignInNoConnection");
    default:
        return {};
    }
}

QString AccountSignIn::failureText(int code)
{
    const QString key = failureTextKey(code);
    if (!key.isEmpty())
        return Strings::text(key);
    if (code == 0)
        return Strings::text(QStringLiteral("UcSignInConnection_Refused"));
    return Strings::text(QStringLiteral("UcSignInConnection_RefusedCode")).arg(code);
}

bool AccountSignIn::sameUsername(const QString& a, const QString& b)
{
    return StringAdditions::equalIgnoringCaseAndDiacritics(a, b);
}
