/*
 * Checks the global session before an account is opened, and the step that opens one. Opening goes
 * from a StoreManager through loginToLicense, which saves the chosen account and then hands over
 * to a registered builder. A recording builder stands in for the one that makes a session, so the
 * order of these steps can be seen. The session and the builder are both static state, so tests
 * have to clear them.
 */
#include "AccountTestSupport.h"

#include "LogCapture.h"

#include "account/Account.h"
#include "api/APISession.h"
#include "core/FileSystem.h"
#include "session/Session.h"
#include "session/SessionBuilder.h"

using namespace accounttest;

TEST(SessionWithoutAccount, NothingIsAnsweredBeforeAnAccountIsOpened)
{
    // The session is static, so one left by an earlier test in the same process would otherwise
    // answer here.
    Session::invalidate();
    EXPECT_FALSE(Session::isValid());
    EXPECT_FALSE(Session::session());
    EXPECT_FALSE(Session::storeManager());
    EXPECT_FALSE(Session::invoicesManager());
    EXPECT_FALSE(Session::dateManager());
    EXPECT_FALSE(Session::currentMainRepository());
    EXPECT_FALSE(Session::campaignIndexer());
    EXPECT_FALSE(Session::routingProgressManager());
    EXPECT_FALSE(Session::currentLogin());
    EXPECT_TRUE(Session::currentAccountID().isEmpty());
    EXPECT_TRUE(Session::currentLicenseID().isEmpty());
    EXPECT_EQ(Session::getDisplaynameForAccountID(QStringLiteral("acc-1")), QStringLiteral(""));
}

namespace {

// Records what the store manager hands it, and opens nothing.
class RecordingBuilder : public SessionBuilder
{
public:
    // Loads the stored record during the call and not afterwards: the choice can be in it only if
    // loginToLicense saved before it called the builder.
    void build(const std::shared_ptr<StoreManager>& storeManager, const License& license) override
    {
        builtFor = storeManager;
        licenseID = license.uid;
        storedChoice = AccountSignIn::loadWithLoginId(storeManager->loginId())->licenseId.value_or(QString());
    }

    // Keeps the pointer itself, so the test can check that the builder got the same manager and
    // not a copy.
    std::shared_ptr<StoreManager> builtFor;
    QString licenseID;
    QString storedChoice;
};

class AccountOpening : public AccountTest
{
protected:
    // The registration is static and would outlast the test, leaving its builder to whatever test
    // runs next.
    void TearDown() override
    {
        StoreManager::setSessionBuilder(nullptr);
        AccountTest::TearDown();
    }

    // The store is made in memory with one account and no licenseId, so nothing is chosen and no
    // file exists for user-1 until loginToLicense runs.
    static std::shared_ptr<StoreManager> managerWithAccount()
    {
        auto account = std::make_shared<Account>();
        account->uid = QStringLiteral("acc-1");
        License license;
        license.uid = QStringLiteral("lic-1");
        license.account = account;
        Store store;
        store.login.uid = QStringLiteral("user-1");
        store.login.licenses = QList<License>{license};
        return std::make_shared<StoreManager>(store);
    }
};

} // namespace

TEST_F(AccountOpening, TheRegisteredBuilderMakesTheSessionOnceTheChoiceIsSaved)
{
    const auto builder = std::make_shared<RecordingBuilder>();
    StoreManager::setSessionBuilder(builder);
    const std::shared_ptr<StoreManager> manager = managerWithAccount();
    ASSERT_TRUE(manager->loginToLicense(manager->store().login.licenses->first()));
    EXPECT_EQ(builder->builtFor, manager);
    EXPECT_EQ(builder->licenseID, "lic-1");
    EXPECT_EQ(builder->storedChoice, "lic-1");
}

TEST_F(AccountOpening, WithoutABuilderNothingOpensAndItIsLogged)
{
    StoreManager::setSessionBuilder(nullptr);
    const std::shared_ptr<StoreManager> manager = managerWithAccount();
    LogCapture log;
    EXPECT_FALSE(manager->loginToLicense(manager->store().login.licenses->first()));
    EXPECT_FALSE(log.messages(QVLog::Error).filter(QStringLiteral("No session builder is registered")).isEmpty());
    // The refusal comes before anything is changed: no choice in memory, no record on disk, no
    // session.
    EXPECT_FALSE(manager->store().licenseId);
    EXPECT_FALSE(AccountSignIn::loadWithLoginId(QStringLiteral("user-1")));
    EXPECT_FALSE(Session::isValid());
}
