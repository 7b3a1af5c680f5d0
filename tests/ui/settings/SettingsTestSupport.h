/*
 * Builds the signed-in session that a settings test runs against, and reads back what the code
 * under test did with it. Constructing the account starts a recording server, points the service
 * address at it, then fills a store, a session manager, a database and a context that share the
 * same objects. A test changes something through the context, then looks at the requests the
 * server received, the rows in the database or the store in the manager. The account has to
 * outlive whatever was built on its context, because the server stops with it.
 */
#pragma once

#include "EventLoopWait.h"
#include "RecordingServer.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Login.h"
#include "account/Store.h"
#include "api/APIClient.h"
#include "core/UserDefaults.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QJsonDocument>

#include <memory>

namespace settingstest {

// The same two identifiers go into the account, the login, the client, the database and the
// context, so that lookups by account or user agree with one another.
inline const QString AccountID = QStringLiteral("acc-settings");
inline const QString UserID = QStringLiteral("user-settings");

// A signed-in account whose users client talks to a recording server, with its main
// metadata, user settings row and main database.
struct SignedInAccount
{
    explicit SignedInAccount(const Login& login, bool isAdmin = true)
    {
        // Set before the client below is built, so the address is in place whether the client
        // reads it at construction or at its first request.
        UserDefaults::setValue(APIClient::ServiceURLKey, server.baseURL());
        auto account = std::make_shared<Account>();
        account->uid = AccountID;
        account->displayName = QStringLiteral("Atelier Lumière");
        License license;
        license.uid = QStringLiteral("lic-settings");
        license.isAdmin = isAdmin;
        license.account = account;
        Store store;
        store.login = login;
        // Overwrites whatever uid the caller's login had, because it must match the user the
        // client and the context name. The licenses are replaced in the same way.
        store.login.uid = UserID;
        store.login.licenses = QList<License>{license};
        store.license = license;
        store.licenseId = license.uid;
        store.username = QStringLiteral("elise@atelier.example");
        manager = std::make_shared<StoreManager>(store);
        manager->setSessionObject(&StoreManager::SessionObjects::apiClient,
                                  std::make_shared<APIClient>(UserID, QStringLiteral("token-1"), AccountID, license.uid,
                                                              QStringLiteral("key-1")));
        metadata = std::make_shared<MainMetadata>(AccountID);
        settings = std::make_shared<MainUserSettingEntity>(AccountID);
        repository = std::make_shared<MainRepository>(AccountID);
        // The rows are inserted before the session gets the objects, so a later update of the
        // settings finds a row to change.
        repository->insertUserSetting(*settings);
        campSettings = std::make_shared<MainCampSettingsEntity>();
        repository->insertCampSetting(*campSettings);
        manager->setSessionObject(&StoreManager::SessionObjects::mainCampSettingsEntity, campSettings);
        manager->setSessionObject(&StoreManager::SessionObjects::mainMetadata, metadata);
        manager->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, settings);
        manager->setSessionObject(&StoreManager::SessionObjects::mainRepository, repository);
        context = std::make_shared<AccountContext>();
        context->accountID = AccountID;
        context->userID = UserID;
        context->storeManager = manager;
        // Taken back from the manager rather than built a second time, so the context and the
        // session send through one client.
        context->apiClient = manager->apiClient();
        context->mainMetadata = metadata;
        context->userSettings = settings;
        context->campaignSettings = campSettings;
    }

    // The campaign settings row as stored, read again from the database.
    std::shared_ptr<MainCampSettingsEntity> storedCampSettings() const
    {
        QList<std::shared_ptr<MainCampSettingsEntity>> rows;
        repository->getAllCampSetting(rows);
        // Null means the table holds no row. The constructor inserts one, so a test normally gets
        // that one.
        return rows.isEmpty() ? nullptr : rows.first();
    }
    // The user settings row as stored.
    std::shared_ptr<MainUserSettingEntity> storedUserSettings() const
    {
        QList<std::shared_ptr<MainUserSettingEntity>> rows;
        repository->getAllUserSetting(rows);
        return rows.isEmpty() ? nullptr : rows.first();
    }

    // The requests received on the path, as JSON objects.
    QList<QJsonObject> bodies(const QString& path) const
    {
        // Keeps the order of arrival. A body that is not a JSON object still adds an empty object,
        // so the size of the list is the number of requests on that path.
        QList<QJsonObject> found;
        for (const RecordingServer::Request& request : server.requests()) {
            if (request.path == path)
                found.append(QJsonDocument::fromJson(request.body).object());
        }
        return found;
    }

    // Declared first, so it is ready before the constructor body asks for its address and is
    // destroyed after the members that may still refer to it.
    RecordingServer server;
    std::shared_ptr<StoreManager> manager;
    std::shared_ptr<MainMetadata> metadata;
    std::shared_ptr<MainUserSettingEntity> settings;
    std::shared_ptr<MainCampSettingsEntity> campSettings;
    std::shared_ptr<MainRepository> repository;
    std::shared_ptr<AccountContext> context;
};

// An account holder whose details lack only a complete telephone.
inline Login frenchHolder(const QString& phone = QStringLiteral("+33 1"))
{
    // The default telephone has five characters, one short of what the contact form accepts. A
    // test that needs a form it can save passes a full number, and one that needs the country's
    // prefix filled in passes an empty string.
    Login login;
    // Zero is the choice of the form's mrButton, and 1 that of its mrsButton.
    login.gender = 0;
    login.firstname = QStringLiteral("Élise");
    login.lastname = QStringLiteral("Marchand");
    login.company = QStringLiteral("Atelier Lumière");
    login.phone = phone;
    login.address1 = QStringLiteral("12 rue des Lilas");
    login.zipCode = QStringLiteral("75011");
    login.city = QStringLiteral("Paris");
    login.country = QStringLiteral("FR");
    return login;
}

} // namespace settingstest
