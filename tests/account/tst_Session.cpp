#include "AccountTestSupport.h"

#include "account/Session.h"
#include "core/FileSystem.h"

using namespace accounttest;

TEST(SessionWithoutAccount, NothingIsAnsweredBeforeAnAccountIsOpened)
{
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
