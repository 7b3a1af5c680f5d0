/*
 * Runs the account code against a service living in the test process, then looks into the
 * service's database to see what each call left there. Requests are asynchronous, so the helpers
 * send one, wait for a callback and hand back the outcome as a plain value. Client and service
 * share the main thread: a test has to wait by polling, since blocking that thread would also stop
 * the service from answering.
 */
#include "InProcessService.h"

#include "account/Account.h"
#include "api/APIHeaders.h"
#include "model/UserStore.h"

#include <future>

using namespace accounttest;

namespace {

class ServiceSignIn : public InProcessServiceTest
{
protected:
    // Uses EXPECT because a GoogleTest ASSERT cannot stand in a function that returns a value.
    // Callers therefore check outcome.manager before they use it.
    SignInOutcome signIn(const QString& username, const QString& password)
    {
        SignInOutcome outcome;
        StoreManager::signInWithUsername(username, password, outcome.success(), outcome.failure());
        EXPECT_TRUE(outcome.wait());
        return outcome;
    }
};

// The number has two meanings: the service's own code when the request succeeded, the status when
// it failed. It stays -1 until a callback comes, so read it together with succeeded.
struct SignUpOutcome
{
    int calls = 0;
    bool succeeded = false;
    int number = -1;
};

// Only the user name and the password vary; the personal details are fixed, and the sign-up test
// looks for some of them in the users table. Either callback ends the wait, and the JSON of the
// answer is ignored.
SignUpOutcome signUp(const QString& username, const QString& password)
{
    SignUpOutcome outcome;
    AccountSignIn::signUpWithUsername(
        username, password, QStringLiteral("Léa"), QStringLiteral("Roux"), QStringLiteral("fr"), QStringLiteral("FR"),
        QStringLiteral("+33 6 12 34 56 78"),
        [&](const AccountSignIn::JSON&, int code) {
            ++outcome.calls;
            outcome.succeeded = true;
            outcome.number = code;
        },
        [&](const AccountSignIn::JSON&, int status) {
            ++outcome.calls;
            outcome.number = status;
        });
    EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; }, NetworkWaitMs));
    return outcome;
}

} // namespace

TEST_F(ServiceSignIn, TheDemoUserSignsInWithHisAccounts)
{
    // The name is typed with capitals, but the login must come back in the spelling of the seed.
    const SignInOutcome outcome = signIn(QStringLiteral("Demo@Tarvonel.example"), Seed::DefaultDemoPassword);
    ASSERT_TRUE(outcome.manager);
    const Login& login = outcome.manager->store().login;
    EXPECT_EQ(login.username, Seed::DemoUsername);
    EXPECT_TRUE(login.token && !login.token->isEmpty());
    ASSERT_TRUE(login.licenses);
    ASSERT_EQ(login.licenses->size(), 2);
    const License& shop = login.licenses->first();
    EXPECT_TRUE(shop.key && shop.key->size() == 32);
    EXPECT_TRUE(shop.isAdmin);
    ASSERT_TRUE(shop.account);
    EXPECT_EQ(shop.account->displayName, QStringLiteral("Atelier Lumière"));
    ASSERT_TRUE(shop.account->guests);
    ASSERT_EQ(shop.account->guests->size(), 1); // the colleague who shares the account
    EXPECT_EQ(shop.account->guests->first().login->firstname, "Camille");
    EXPECT_FALSE(shop.account->guests->first().isAdmin);
    // The sessions table holds a digest of the token, so the row is found by digesting the token
    // the client received.
    EXPECT_EQ(queryText("SELECT count(*) FROM sessions WHERE token = ?1", UserStore::tokenDigest(*login.token)), "1");
}

TEST_F(ServiceSignIn, AWrongPasswordOrUnknownUserIsABadAccount)
{
    // Both mistakes give the same code, so the answer does not tell whether a user name exists.
    EXPECT_EQ(signIn(Seed::DemoUsername, QStringLiteral("wrong")).failureCode, 1);
    EXPECT_EQ(signIn(QStringLiteral("nobody@tarvonel.example"), Seed::DefaultDemoPassword).failureCode, 1);
    EXPECT_FALSE(AccountSignIn::someStoreExists());
}

TEST_F(ServiceSignIn, AnInactiveOrDisabledUserIsToldSoAfterTheRightPasswordOnly)
{
    UserStore users(m_service->database());
    // The failure code is the state itself: state 6 gives code 6 with the right password. With a
    // wrong one the code is 1, as for an active user, so the state is told only to someone who
    // knows the password.
    for (const int state : {6, 7}) {
        ASSERT_TRUE(users.setState(Seed::DemoUsername, state));
        EXPECT_EQ(signIn(Seed::DemoUsername, Seed::DefaultDemoPassword).failureCode, state);
        EXPECT_EQ(signIn(Seed::DemoUsername, QStringLiteral("wrong")).failureCode, 1);
    }
}

TEST_F(ServiceSignIn, CredentialsTheServiceCannotReadAreRefused)
{
    // Encrypted with a key that is not the service's.
    useCertificate(testKeys().certificateDer());
    // The name and password are right, but the service cannot decrypt the block, so the code is 4
    // and not the 1 of a bad account.
    const SignInOutcome outcome = signIn(Seed::DemoUsername, Seed::DefaultDemoPassword);
    EXPECT_EQ(outcome.failureCode, 4);
}

TEST_F(ServiceSignIn, ANewUserSignsUpThenSignsIn)
{
    const SignUpOutcome created = signUp(QStringLiteral("lea.roux@example.com"), QStringLiteral("n0uveau!"));
    ASSERT_TRUE(created.succeeded);
    EXPECT_EQ(created.number, 0);
    EXPECT_EQ(queryText("SELECT firstname || ' ' || lastname || ' ' || country FROM users WHERE username = ?1",
                        QStringLiteral("lea.roux@example.com")),
              QStringLiteral("Léa Roux FR"));

    const SignInOutcome outcome = signIn(QStringLiteral("lea.roux@example.com"), QStringLiteral("n0uveau!"));
    ASSERT_TRUE(outcome.manager);
    ASSERT_TRUE(outcome.manager->store().login.licenses);
    ASSERT_EQ(outcome.manager->store().login.licenses->size(), 1);
    EXPECT_EQ(outcome.manager->store().login.licenses->first().account->currentCurrency, "EUR");

    // The same address in capitals is the same user. The request itself succeeds, so succeeded
    // alone does not mean that a user was created: the code must be 0, as above, and not 5.
    const SignUpOutcome again = signUp(QStringLiteral("LEA.ROUX@example.com"), QStringLiteral("autre"));
    EXPECT_TRUE(again.succeeded);
    EXPECT_EQ(again.number, 5); // already registered: the code the sign-up screen reads
}

TEST_F(ServiceSignIn, APasswordResetReachesTheService)
{
    bool succeeded = false;
    // No failure callback is given; a failed request shows up as the wait running out.
    AccountSignIn::resetPassordForEmail(
        Seed::DemoUsername, [&] { succeeded = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return succeeded; }, NetworkWaitMs));
    // The last part is 1 when the row points to a known user, so the request was matched with the
    // demo user and not just noted.
    EXPECT_EQ(queryText("SELECT username || '|' || soft || '|' || language || '|' || (user_id IS NOT NULL) "
                        "FROM password_resets"),
              Seed::DemoUsername + QStringLiteral("|ZK|") + APIHeaders::preferredLanguages().value(0) +
                  QStringLiteral("|1"));
}

TEST_F(ServiceSignIn, SigningOutClosesTheServiceSession)
{
    const SignInOutcome outcome = signIn(Seed::DemoUsername, Seed::DefaultDemoPassword);
    ASSERT_TRUE(outcome.manager);
    // Copied as a value, so the row can still be looked up by it once the sign-out is over.
    const QString token = *outcome.manager->store().login.token;
    // Marks the first account as the opened one without opening a session. The last check expects
    // this id in the closed row.
    outcome.manager->updateStore([](Store& store) { store.licenseId = store.login.licenses->first().uid; });

    // The sign-out blocks its thread while this in-process service answers on the main one.
    std::future<std::optional<QString>> answer =
        std::async(std::launch::async, [manager = outcome.manager] { return manager->syncLogOut(); });
    // A zero wait only polls, which lets the main thread serve the request between two looks.
    // Calling get() at once would block that thread, and the sign-out would wait for a service
    // unable to answer.
    ASSERT_TRUE(waitUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          NetworkWaitMs));
    const std::optional<QString> text = answer.get();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(u"\"Code\""));
    // Signing out keeps the session row and fills in closed_at; the query would find nothing if
    // the row were deleted or left open.
    EXPECT_EQ(queryText("SELECT license_id FROM sessions WHERE token = ?1 AND closed_at IS NOT NULL",
                        UserStore::tokenDigest(token)),
              outcome.manager->store().licenseId);
}
