#pragma once

#include "Store.h"

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

class DispatchQueue;

// Sign-in before any account is open: with a password, or with the stored hash and
// credentials; the offline check against the stored sign-in files; sign-up and password
// reset. A successful sign-in answers the login's record, which the session layer
// opens.
//
// The stored sign-in file "store.<login id>" in the data root's "Data" folder holds the
// Base64 text of the Store record's JSON, sealed with the user's key (see
// StoreFileCipher) and readable by the owner only.
class AccountSignIn
{
public:
    AccountSignIn() = delete;

    // Codes given to the failure callback of a sign-in, besides the service's "Code".
    enum SignInFailure
    {
        MissingCredentials = 1, // nothing was sent
        NoStoredSignIn = 2,
        ServiceUnreachable = 10,
    };

    using Success = std::function<void(Store store)>;
    using Failure = std::function<void(int code)>;
    using JSON = std::optional<QJsonValue>;
    using SignUpSuccess = std::function<void(const JSON& answer, int code)>;
    using SignUpFailure = std::function<void(const JSON& answer, int status)>;

    // The valid stored record of the login (keeping its account record) or a new one,
    // with the four values set, queued for its file (saveLater).
    static Store withLogin(const Login& login, const QString& username, const std::optional<QString>& hash,
                           const std::optional<QString>& credentials);
    // Writes the record to its login's file, atomically, after the records queued before
    // (none of them lands over it). False (logged) when it could not.
    static bool save(const Store& store);
    // The same on the stored records' own queue, so that the caller (a screen's answer)
    // does not wait for the disk; `done` hears on the GUI thread whether it was written.
    // Meanwhile the reads answer the record as it will be written; `save` waits for it.
    static void saveLater(const Store& store, std::function<void(bool saved)> done = {});
    // Waits until every queued write has landed (the end of the application, tests). A
    // read needs not: a record on its way is answered as it will be written.
    static void finishSaves();
    // The queue the records are written on: work queued there runs after the writes asked
    // before.
    static DispatchQueue& storedRecordWrites();

    // Sign-in with a typed password. Online answers arrive on the main thread; a
    // failure at once (code 1) or an offline answer comes before this returns.
    static void signInWithUsername(const QString& username, const QString& password, Success success, Failure failure);
    // The person's sign-in with a typed password: the same as above, but the password's
    // hash (bcrypt, a quarter of a second of a core) is made on the background pool, so
    // that the window does not stop; every answer comes on the main thread, after this
    // returns. Needs the application's event loop.
    static void signInWithTypedPassword(const QString& username, const QString& password, Success success,
                                        Failure failure);
    // Sign-in with the stored hash and credentials (stay signed in).
    static void signInWithUsername(const QString& username, const std::optional<QString>& hash,
                                   const std::optional<QString>& credentials, Success success, Failure failure);
    // Sign-in with the stored file of a login; failure 2 when there is no valid one.
    static void signInWithLoginId(const QString& loginId, Success success, Failure failure);
    // The offline checks: a stored record that matches the user name, hash and
    // credentials exactly; or, for a typed password, a stored record of that user name
    // whose hash the password gives. Failure with the given code otherwise.
    static void offlineSignInWithUsername(const QString& username, const std::optional<QString>& hash,
                                          const std::optional<QString>& credentials, int originalFailureResult,
                                          Success success, Failure failure);
    static void offlineSignInWithUsernameAndPassword(const QString& username, const QString& password,
                                                     int originalFailureResult, Success success, Failure failure);

    static void signUpWithUsername(const QString& username, const QString& password, const QString& firstname,
                                   const QString& lastname, const QString& lang, const QString& country,
                                   const QString& phone, SignUpSuccess success, SignUpFailure failure);
    static void resetPassordForEmail(const QString& email, std::function<void()> success,
                                     std::function<void()> failure);

    static bool someStoreExists();
    static std::optional<Store> loadWithLoginId(const QString& loginId);
    static std::optional<Store> loadWithUsername(const QString& username, const std::optional<QString>& hash,
                                                 const std::optional<QString>& credentials);
    static std::optional<Store> loadWithUsernameAndPassword(const QString& username, const QString& password);
    static std::optional<Store> _loadWithPath(const QString& path);

    // The interface text key the sign-in screen shows for a failure code; empty for
    // the codes it shows as a plain error.
    static QString failureTextKey(int code);
    // The text the sign-in screen shows for a failure code: the key's text, else the
    // service's refusal with its code (a bare "error" tells the person nothing).
    static QString failureText(int code);

    // User names compared without case and without diacritics.
    static bool sameUsername(const QString& a, const QString& b);
    // The path of a login's stored file; empty for an identifier that is not a plain
    // file name (it comes from the service).
    static QString storeFilePathForLoginId(const QString& loginId);
};
