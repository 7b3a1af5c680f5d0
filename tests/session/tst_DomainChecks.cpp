#include "DomainSessionTest.h"

#include "api/APIClient.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "domains/DomainCheckTask.h"
#include "domains/DomainManager.h"
#include "session/AccountContext.h"
#include "storage/MainMetadata.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace accounttest;

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class DomainChecks : public DomainSessionTest
{};

} // namespace

TEST_F(DomainChecks, ThePeriodicCheckMovesDomainsAndTellsOnlyRealChanges)
{
    const QString delegated = "news.atelier-lumiere.example";
    const QString refused = "promo.atelier-lumiere.example";
    const QString expired = "old.atelier-lumiere.example";
    const QString accented = QString::fromUtf8("café.atelier-lumiere.example");
    // The four records start from different codes and should end at 1, 2, 3 and 1 in this order.
    // The third is marked with an end date in the past, which has to outweigh an accepted
    // configuration.
    setDomains({domainRecord(delegated, 6), domainRecord(refused, 1),
                domainRecord(expired, 3, true, "2020-01-15T00:00:00Z"), domainRecord(accented, 0)});

    ASSERT_TRUE(openShop([&] { setVerdict(refused, "Configuration", "refused"); }));
    // The refused domain is the account's chosen sending domain.
    const std::shared_ptr<MainMetadata> metadata = Session::currentMainMetadata();
    ASSERT_TRUE(metadata);
    metadata->setSendingDomain_ID(refused);

    // The delegated domain reaches 1 in one pass (delegation, then configuration).
    ASSERT_TRUE(waitUntil([&] { return domain(delegated)->validity() == Domain::Valid; }, NetworkWaitMs));
    ASSERT_TRUE(waitUntil([&] { return domain(refused)->validity() == Domain::Invalid; }, NetworkWaitMs));
    ASSERT_TRUE(waitUntil([&] { return notices("CheckDomains_Invalid", refused) >= 1; }, NetworkWaitMs));
    // Let a few more passes run: the valid domain is not told again.
    const int seen = int(checkedPaths().size());
    // Eight more requests for four domains mean that domains already settled are checked again, so
    // the count of notices below is taken after repeated answers.
    ASSERT_TRUE(waitUntil([&] { return checkedPaths().size() >= seen + 8; }, NetworkWaitMs));

    EXPECT_EQ(notices("CheckDomains_Valid", delegated), 1);
    // A purchased domain past its end stays expired however often it is accepted, and
    // is never told as valid.
    EXPECT_EQ(domain(expired)->validity(), Domain::Expired);
    EXPECT_EQ(notices("CheckDomains_Valid", expired), 0);
    EXPECT_EQ(notices("CheckDomains_Invalid", delegated), 0);

    // The paths arrive encoded.
    const QStringList paths = checkedPaths();
    // The letter é is the two bytes C3 A9 in UTF-8, so it must arrive as %C3%A9 in the path and in
    // both query hosts, which are the domain with t. and img. in front.
    EXPECT_TRUE(
        paths.contains("/re/api/domains/caf%C3%A9.atelier-lumiere.example/configuration/check?tkDomain=t.caf%C3%"
                       "A9.atelier-lumiere.example&imgDomain=img.caf%C3%A9.atelier-lumiere.example"))
        << paths.join('\n').toStdString();
    EXPECT_TRUE(paths.contains("/re/api/domains/" + delegated + "/checker/delegation"));
    // Only the domain that started at code 6 needs the delegation step, and once it is accepted
    // later passes ask for the configuration alone.
    EXPECT_EQ(paths.filter("/checker/delegation").size(), 1);

    // The service keeps the codes the checks gave.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QJsonArray saved =
                QJsonDocument::fromJson(
                    queryText("SELECT details FROM accounts WHERE id = ?1", shopAccountId()).toUtf8())
                    .object()
                    .value("Domains")
                    .toArray();
            QStringList codes;
            for (const QJsonValue& value : saved)
                codes.append(value.toObject().value("Id").toString() + "=" +
                             QString::number(value.toObject().value("Validity").toInt()));
            // Sorted because the order of the saved array does not matter here. The expected list
            // is in sorted order too: café, news, old, promo.
            codes.sort();
            return codes == QStringList{accented + "=1", delegated + "=1", expired + "=3", refused + "=2"};
        },
        NetworkWaitMs));
}

// An answer that cannot be read and one that failed are not verdicts, so each domain must keep its
// starting code: 1 stays 1 and 7 stays 7. The reference domain gets a usable answer and shows that
// the checks did run.
TEST_F(DomainChecks, AnUnreadableOrFailedAnswerChangesNothing)
{
    const QString garbled = "news.atelier-lumiere.example";
    const QString failed = "promo.atelier-lumiere.example";
    const QString reference = "ref.atelier-lumiere.example";
    setDomains({domainRecord(garbled, 1), domainRecord(failed, 7), domainRecord(reference, 0)});
    ASSERT_TRUE(openShop([&] {
        setVerdict(garbled, "Configuration", "garbled");
        setVerdict(failed, "Configuration", "failed");
    }));

    // Once the reference domain was checked twice, so were the others.
    ASSERT_TRUE(waitUntil([&] { return checkedPaths().filter(reference).size() >= 3; }, NetworkWaitMs));
    EXPECT_EQ(domain(reference)->validity(), Domain::Valid);
    EXPECT_EQ(domain(garbled)->validity(), Domain::Valid);
    EXPECT_EQ(domain(failed)->validity(), Domain::DelegationAccepted);
    EXPECT_EQ(notices("CheckDomains_Invalid", garbled), 0);
}

TEST_F(DomainChecks, AClientCannotClaimTheValidCodeTheServiceDidNotGive)
{
    const QString name = "news.atelier-lumiere.example";
    setDomains({domainRecord(name, 0)});
    // One pass of the session's own, then the test drives the checks.
    DomainCheckTask::setDefaultInterval(3600);
    ASSERT_TRUE(openShop([&] { setVerdict(name, "Configuration", "refused"); }));

    // Posts a validity code directly, past the session's own check, and returns the HTTP status.
    // Both callbacks set done, so a refusal such as 403 ends the wait just like a success.
    const auto post = [&](int validity) {
        int status = -1;
        bool done = false;
        Session::storeManager()->apiClient()->usersHttpClient().postPath(
            "users/domains", {{"AccountID", m_shop->account->uid}, {"DomainName", name}, {"Validity", validity}},
            [&](const APIOperation& operation, const QByteArray&) { status = operation.statusCode, done = true; },
            [&](const APIOperation& operation, const Error&) { status = operation.statusCode, done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }, NetworkWaitMs));
        return status;
    };
    // Never checked: a claim of 1 is refused; codes that do not grant sending are kept.
    EXPECT_EQ(post(1), 403);
    EXPECT_EQ(post(2), 200);
    // Checked and refused: still refused.
    ASSERT_TRUE(waitUntil([&] { return domain(name)->validity() == Domain::Invalid; }, NetworkWaitMs));
    EXPECT_EQ(post(1), 403);
    // Accepted: the claim stands.
    setVerdict(name, "Configuration", "accepted");
    DomainManager::Account account;
    account.apiClient = [] { return Session::storeManager()->apiClient(); };
    account.domains = [] { return Session::storeManager()->domains(); };
    // The wait condition also drives the work: each turn starts a check unless the domain is
    // already valid or one is still running, which keeps checks from overlapping.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (domain(name)->validity() != Domain::Valid && !domain(name)->isChecking())
                DomainManager::checkDomains(account);
            return domain(name)->validity() == Domain::Valid;
        },
        NetworkWaitMs));
    // The same claim that was refused twice with 403 now passes, the only difference being that
    // the service itself has accepted the configuration in between.
    EXPECT_EQ(post(1), 200);
}
