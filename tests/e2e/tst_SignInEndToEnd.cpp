/*
 * Signs in against a real service process and checks what that leaves in memory, in the stored
 * sign-in file and in the service's database. The fixture gives each test a running service, and
 * its helpers turn the callback-style sign-in calls into a returned Outcome by running the event
 * loop until one callback has come. Two tests first store a sign-in with a chosen license, then
 * stop the service or restart it with the user's state changed, and sign in again. The stored
 * sign-in has to be made while the service still answers.
 */
#include "ServiceProcess.h"

#include "account/PublicRSA.h"
#include "api/APIClient.h"
#include "core/SettingsManager.h"
#include "core/UserDefaults.h"
#include "session/StoreManager.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString DemoUser = QStringLiteral("demo@tarvonel.example");
const QString DemoPassword = QStringLiteral("tarvonel-demo");

// The success callback fills manager, the failure callback failureCode. Both add to calls, so a
// sign-in that answers twice shows as 2.
struct Outcome
{
    int calls = 0;
    std::shared_ptr<StoreManager> manager;
    std::optional<int> failureCode;
};

// The application signs in against the real service process, which it reaches
// through its address and certificate settings.
class SignInEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        startService();
        // The service set the application's address and certificate settings itself.
        ASSERT_EQ(UserDefaults::value(APIClient::ServiceURLKey).toString(), m_service.baseURL());
        ASSERT_EQ(UserDefaults::value(PublicRSA::CertificateKey).toString(), m_service.certificate());
    }

    // The service writes the application's settings file from its own process.
    void startService()
    {
        ASSERT_TRUE(m_service.start());
        // Has to follow the start, as it picks up what the service wrote while starting. The same
        // goes for a restart in the middle of a test.
        UserDefaults::reload();
    }

    Outcome signIn(const QString& username, const QString& password)
    {
        return wait([&](auto success, auto failure) {
            StoreManager::signInWithUsername(username, password, success, failure);
        });
    }
    // The loginId is the uid of the stored login, not the username typed in signIn().
    Outcome signInAutomatically(const QString& loginId)
    {
        return wait([&](auto success, auto failure) { StoreManager::signInWithLoginId(loginId, success, failure); });
    }

    // What opening an account does to the stored record: remember the choice.
    void openFirstAccount(StoreManager& manager)
    {
        // Needs a login that came with at least one license: the list is not checked for being
        // empty.
        manager.updateStore([](Store& store) { store.licenseId = store.login.licenses->first().uid; });
        ASSERT_TRUE(manager.save());
    }

    // Hands both callbacks to `start` and runs the event loop until one has been called. When time
    // runs out the test is marked failed but goes on, with an Outcome that has no manager and no
    // code.
    template <typename Start> Outcome wait(Start&& start)
    {
        Outcome outcome;
        start([&](const std::shared_ptr<StoreManager>& m) { ++outcome.calls, outcome.manager = m; },
              [&](int code) { ++outcome.calls, outcome.failureCode = code; });
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }, ServiceProcess::WaitMs));
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    // The first column of the first row as text. The result stays empty when the database does not
    // open, the statement does not compile or no row matches. Opening read-only keeps the test
    // from changing what it checks.
    QString queryService(const char* sql)
    {
        sqlite3* db = nullptr;
        QString result;
        if (sqlite3_open_v2(QFile::encodeName(m_service.databasePath()).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            // The text belongs to the statement, so it is copied into result before this. A
            // statement that failed to compile is null, which finalize accepts.
            sqlite3_finalize(statement);
        }
        // Closed even when opening failed, since SQLite usually hands out a handle in that case
        // too.
        sqlite3_close(db);
        return result;
    }

    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    // Declared after its data folder, whose path it takes, so it is also destroyed before that
    // folder.
    ServiceProcess m_service{m_serviceData.path()};
};

} // namespace

TEST_F(SignInEndToEnd, ASignedInUserStaysSignedInWhenTheServiceIsGone)
{
    const Outcome online = signIn(DemoUser, DemoPassword);
    ASSERT_TRUE(online.manager);
    const QString loginId = online.manager->store().login.uid;
    openFirstAccount(*online.manager);

    // The stored sign-in file, once its queued writes have landed: protected on disk,
    // decodable by the application.
    AccountSignIn::finishSaves();
    const QString path = SettingsManager::storeFilePath().arg(loginId);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(QFile::permissions(path).testFlag(QFileDevice::ReadOwner));
    EXPECT_FALSE(QFile::permissions(path) & others);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // With this option one stray character makes the decoding fail instead of being skipped, so
    // the whole file has to be valid Base64.
    const auto decoded = QByteArray::fromBase64Encoding(file.readAll(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded);
    // Searched in the decoded bytes: in the Base64 text a readable token would go unnoticed.
    EXPECT_FALSE(decoded.decoded.contains(online.manager->store().login.token->toUtf8()));
    EXPECT_FALSE(decoded.decoded.contains(online.manager->store().credentials->toUtf8()));
    const std::optional<Store> stored = AccountSignIn::loadWithLoginId(loginId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, online.manager->store());

    m_service.stop();

    const Outcome automatic = signInAutomatically(loginId);
    ASSERT_TRUE(automatic.manager);
    EXPECT_EQ(automatic.manager->store().licenseId, stored->licenseId);

    // With no service to ask, the right password still signs in, while a wrong one ends in
    // ServiceUnreachable rather than in a verdict on the password.
    const Outcome typedRight = signIn(DemoUser, DemoPassword);
    EXPECT_TRUE(typedRight.manager);
    const Outcome typedWrong = signIn(DemoUser, QStringLiteral("not the password"));
    EXPECT_FALSE(typedWrong.manager);
    EXPECT_EQ(typedWrong.failureCode, AccountSignIn::ServiceUnreachable);
}

TEST_F(SignInEndToEnd, AnInactiveAccountIsRefusedEvenWithAStoredSignIn)
{
    const Outcome online = signIn(DemoUser, DemoPassword);
    ASSERT_TRUE(online.manager);
    const QString loginId = online.manager->store().login.uid;
    openFirstAccount(*online.manager);

    m_service.stop();
    // Changed between the stop and the restart, so the stored sign-in still dates from when the
    // user was accepted.
    ASSERT_TRUE(m_service.setUserState(DemoUser, 6));
    startService();

    const Outcome automatic = signInAutomatically(loginId);
    EXPECT_FALSE(automatic.manager);
    // The state set above comes back unchanged as the failure code, here and for the typed
    // password.
    EXPECT_EQ(automatic.failureCode, 6);
    const Outcome typed = signIn(DemoUser, DemoPassword);
    EXPECT_FALSE(typed.manager);
    EXPECT_EQ(typed.failureCode, 6);
    EXPECT_EQ(AccountSignIn::failureTextKey(6), "UcSignInConnection_Inactive");
}

TEST_F(SignInEndToEnd, ANewUserSignsUpAndSignsIn)
{
    // Three ranges share this variable: -1 while no answer has come, the service's own code on
    // success, and 1000 plus the status on failure. A status of 409 would read 1409 and could not
    // pass for the expected 0.
    int code = -1;
    AccountSignIn::signUpWithUsername(
        QStringLiteral("hugo.petit@example.com"), QStringLiteral("Ma1son!"), QStringLiteral("Hugo"),
        QStringLiteral("Petit"), QStringLiteral("fr"), QStringLiteral("FR"), QStringLiteral("+33 6 00 00 00 00"),
        [&](const AccountSignIn::JSON&, int c) { code = c; },
        [&](const AccountSignIn::JSON&, int status) { code = 1000 + status; });
    ASSERT_TRUE(waitUntil([&] { return code != -1; }, ServiceProcess::WaitMs));
    EXPECT_EQ(code, 0);

    const Outcome outcome = signIn(QStringLiteral("hugo.petit@example.com"), QStringLiteral("Ma1son!"));
    ASSERT_TRUE(outcome.manager);
    EXPECT_EQ(outcome.manager->store().login.licenses->size(), 1);
}

TEST_F(SignInEndToEnd, APasswordResetRequestReachesTheService)
{
    // Only success is recorded, so a failed request shows as the wait running out.
    bool succeeded = false;
    AccountSignIn::resetPassordForEmail(
        DemoUser, [&] { succeeded = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return succeeded; }, ServiceProcess::WaitMs));
    // The last 1 is SQLite's true: the request was tied to a user. A NULL username or soft would
    // make the whole joined text NULL, and the result empty.
    EXPECT_EQ(queryService("SELECT username || '|' || soft || '|' || (user_id IS NOT NULL) FROM password_resets"),
              DemoUser + QStringLiteral("|ZK|1"));
}
