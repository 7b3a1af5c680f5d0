/*
 * Opens an account session from a sign-in, checks what it holds, and closes it again, against a
 * test service whose database the tests query directly. The usual path is signIn() for a
 * StoreManager, record() for one of its licenses by name, then loginToLicense(), after which the
 * static Session accessors answer for the opened account. Those statics are shared state: opening
 * a second account or signing out changes what they return. Requests, periodic tasks and the
 * sign-out finish in their own time, so such results are polled with waitUntil() up to
 * NetworkWaitMs before they are compared.
 */
#include "HeldTask.h"
#include "SessionTestSupport.h"

#include "CampaignFixture.h"
#include "LogCapture.h"

#include "api/APIHeaders.h"
#include "api/APISession.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "events/EventsHub.h"
#include "events/EventsManager.h"
#include "events/EventsQueuer.h"
#include "events/EventsTask.h"
#include "model/UserStore.h"
#include "session/AccountContext.h"
#include "session/SessionSaves.h"
#include "session/TaskManager.h"
#include "shop/InvoicesManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QJsonArray>
#include <QSet>

#include <atomic>
#include <thread>
#include <vector>

using namespace accounttest;
using namespace campaignfixture;

namespace {

class SessionOpening : public SessionTest
{
protected:
    // The events the session's queue received, gathered until `expected` entries came.
    QVariantMap waitForEvents(const StoreManager& manager, int expected)
    {
        // Entries are keyed by event name, so a key that comes twice overwrites its earlier value
        // and counts once. `expected` is therefore a number of distinct keys, not of pushes.
        QVariantMap gathered;
        waitUntil(
            [&] {
                // Each poll may bring only part of what was pushed, so the popped entries are
                // added to those of earlier polls.
                const QVariantMap popped = manager.eventsManager()->eventsQueuer()->pop();
                for (auto it = popped.constBegin(); it != popped.constEnd(); ++it)
                    gathered.insert(it.key(), it.value());
                return gathered.size() >= expected;
            },
            NetworkWaitMs);
        // After a timeout the partial map is still returned, and the caller's comparison then
        // shows which entries came.
        return gathered;
    }
    qint64 rows(MainRepository& repository, const QString& account)
    {
        // Packs three row counts into one number by decimal place: units for the account's user
        // settings, tens for its user row, hundreds for the campaign settings. One of each gives 1
        // + 10 + 100 = 111, and a second user row would give 121. The places stay readable only
        // while each count is below ten.
        return repository.countUserSetting(QStringLiteral("ID = '%1'").arg(account)) +
               10 * repository.countUser(QStringLiteral("ID = '%1'").arg(account)) +
               100 * repository.countCampSetting(QString());
    }
};

} // namespace

TEST_F(SessionOpening, OpeningAnAccountBuildsTheWholeSession)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const std::optional<License> shop = record(*manager, shopName());
    ASSERT_TRUE(shop);
    const QString account = shop->account->uid;
    // Campaigns already on disk from an earlier session.
    ASSERT_TRUE(writeCampaign(account, QStringLiteral("Spring sale"), {{1, -101, QString()}}));
    ASSERT_TRUE(writeCampaign(account, QStringLiteral("Newsletter"), {{1, -101, QString()}}, 3));

    // The campaign folders have to be written before this call, because the index is compared
    // further down without a wait or a new scan.
    ASSERT_TRUE(manager->loginToLicense(shop));
    ASSERT_TRUE(Session::isValid());
    EXPECT_EQ(Session::storeManager(), manager);
    EXPECT_EQ(Session::currentAccountID(), account);
    EXPECT_EQ(Session::currentLicenseID(), shop->uid);
    EXPECT_EQ(Session::currentLoginID(), manager->store().login.uid);
    EXPECT_EQ(Session::currentToken(), manager->store().login.token);
    EXPECT_EQ(Session::currentAccountDisplayname(), shopName());
    // The API layer and the areas above it are handed the same facts by the context.
    const APISessionFacts facts = AccountContext::fromOpenedSession(manager)->apiSession();
    EXPECT_EQ(facts.accountID, account);
    EXPECT_EQ(facts.loginID, manager->store().login.uid);
    EXPECT_EQ(facts.token, manager->store().login.token);
    EXPECT_EQ(facts.licenseID, shop->uid);
    EXPECT_EQ(facts.licenseKey, shop->key.value_or(QString()));
    EXPECT_EQ(AccountContext::fromOpenedSession(manager)->accountDisplayName, shopName());
    // A fresh account's user row is the account itself.
    EXPECT_EQ(Session::currentMainUserID(), account);
    // For an account uid of A these are <home>/Data/A and <home>/Data/A/Campaigns, so two accounts
    // on one machine keep separate folders.
    EXPECT_EQ(manager->accountPath(), FileSystem::homeDirectory() + QStringLiteral("/Data/") + account);
    EXPECT_EQ(manager->pathForCampaigns(), manager->accountPath() + QStringLiteral("/Campaigns"));

    // The stored sign-in remembers the account; the invoices file of the login exists.
    EXPECT_EQ(AccountSignIn::loadWithLoginId(manager->store().login.uid)->licenseId, shop->uid);
    ASSERT_TRUE(Session::invoicesManager());
    // The invoices are looked up by login, not by account. The account is a field inside them, and
    // it has to name the one just opened.
    EXPECT_EQ(InvoicesManager::loadWithLoginId(manager->store().login.uid)->accountId, account);
    EXPECT_TRUE(Session::dateManager());
    ASSERT_TRUE(m_shell->screens);
    EXPECT_TRUE(m_shell->screens->madeOnMainThread);
    EXPECT_EQ(Session::screens(), m_shell->screens);

    // The three settings rows, made once.
    EXPECT_EQ(rows(*Session::currentMainRepository(), account), 111);
    EXPECT_TRUE(Session::currentMainMetadata());
    EXPECT_TRUE(Session::currentMainLocal());

    // The campaign index read the campaign folders.
    const std::shared_ptr<CampaignIndexer> campaigns = Session::campaignIndexer();
    ASSERT_TRUE(campaigns);
    QStringList names;
    for (const std::shared_ptr<IndexObject>& entry : campaigns->allObjects())
        names.append(std::dynamic_pointer_cast<CampaignIndexObject>(entry)->displayName().value_or(QString()));
    // The order in which the index lists its entries is not under test, so the names are sorted
    // before the comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Newsletter", "Spring sale"}));

    // So do the account's campaigns, through the answers of their index.
    const std::shared_ptr<IndexObject> entry = campaigns->createItem();
    // A new entry is made for this check, after the names were compared, so that it does not
    // appear among the two expected above.
    ASSERT_TRUE(entry);
    const auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("SessionTest")));
    ASSERT_TRUE(campaign);
    const CampaignSession& campaignAccount = campaign->accountSession();
    EXPECT_EQ(campaignAccount.loginID(), manager->store().login.uid);
    EXPECT_EQ(campaignAccount.mainUserSettings(), Session::currentMainUserSettingEntity());
    EXPECT_EQ(campaignAccount.mainCampSettings(), Session::currentMainCampSettingsEntity());
    EXPECT_EQ(campaignAccount.indexer(), std::static_pointer_cast<Indexer>(Session::campaignIndexer()));
    // Released only after the checks that read campaignAccount, and under the same name that
    // loaded it.
    entry->releasedBy(QStringLiteral("SessionTest"));

    // The periodic tasks run: the domain check reaches the service a second later.
    ASSERT_TRUE(manager->taskManager());
    EXPECT_TRUE(manager->taskManager()->isAnyTaskRunning());
    ASSERT_TRUE(waitUntil([&] { return queryText("SELECT count(*) FROM domain_checks") != "0"; }, NetworkWaitMs));
    // Five columns are joined into one text so that a single comparison covers the row. The wait
    // above is what ensures there is a row to read.
    EXPECT_EQ(queryText("SELECT kind || '|' || domain || '|' || tracking_domain || '|' || image_domain || '|' || "
                        "accepted FROM domain_checks"),
              QStringLiteral("configuration|news.atelier-lumiere.example|t.news.atelier-lumiere.example|"
                             "img.news.atelier-lumiere.example|1"));

    // An event pushed by the service comes out of the events queue (left to the test:
    // the events task's timer is stopped, its websocket kept).
    // A tick already running when the task stops still reads the queue: the test pushes
    // only once it has ended, so that it alone reads what comes.
    for (const std::shared_ptr<Task>& task : manager->taskManager()->tasks()) {
        if (std::dynamic_pointer_cast<EventsTask>(task)) {
            // The qualified name runs the base class's stop() even where EventsTask has its own. A
            // plain task->stop() could also close the websocket that the push below needs.
            task->Task::stop();
            ASSERT_TRUE(waitUntil([&] { return !task->isExecuting(); }, NetworkWaitMs));
        }
    }
    const QString user = manager->store().login.uid;
    // The push goes to open connections, so it has to wait until the websocket is up.
    ASSERT_TRUE(waitUntil([&] { return m_service->events().connectionCount(user) == 1; }, NetworkWaitMs));
    // Two events are sent but 1 is expected: the result matches the single connection awaited
    // above, not the number of events.
    EXPECT_EQ(
        m_service->events().pushEvents(user, QJsonArray{QJsonObject{{"campaign:c1", 4}}, QJsonObject{{"list:l1", 2}}}),
        1);
    // The two one-key objects come out merged in one map, hence two entries to wait for.
    EXPECT_EQ(waitForEvents(*manager, 2), (QVariantMap{{"campaign:c1", 4}, {"list:l1", 2}}));
}

TEST_F(SessionOpening, SigningOutTellsTheServiceAndEndsTheSession)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const std::optional<License> shop = record(*manager, shopName());
    // Copied before the sign-out, so that the later lookup does not depend on what the store holds
    // by then.
    const QString token = *manager->store().login.token;
    ASSERT_TRUE(manager->loginToLicense(shop));
    const QString user = manager->store().login.uid;
    // Without this wait, the count of 0 checked at the end could mean that the websocket was never
    // opened rather than that it was closed.
    ASSERT_TRUE(waitUntil([&] { return m_service->events().connectionCount(user) == 1; }, NetworkWaitMs));

    SignOutOutcome outcome;
    ASSERT_TRUE(signOut(manager, &outcome));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_FALSE(Session::isValid());
    EXPECT_FALSE(Session::storeManager());
    EXPECT_FALSE(manager->taskManager());
    EXPECT_EQ(m_shell->windowsClosed, 1);
    // Same order as the columns joined in the query below. value(0) gives an empty text instead of
    // failing when no preferred language is set.
    const QString expected = QStringList{shop->uid,
                                         APIClient::version(),
                                         APIClient::deviceName(),
                                         QStringLiteral("1"),
                                         APIHeaders::preferredLanguages().value(0),
                                         QStringLiteral("ZK")}
                                 .join(u'|');
    // The sessions table is searched by the token's digest, not the token itself. In SQL a single
    // NULL makes the whole || text NULL, so the comparison also shows that all six columns were
    // filled, and the closed_at condition that the sign-out was recorded.
    EXPECT_EQ(queryText("SELECT license_id || '|' || logout_version || '|' || logout_device_name || '|' || "
                        "logout_device_type || '|' || logout_language || '|' || logout_soft "
                        "FROM sessions WHERE token = ?1 AND closed_at IS NOT NULL",
                        UserStore::tokenDigest(token)),
              expected);
    // The events websocket is closed and not reopened.
    EXPECT_TRUE(waitUntil([&] { return m_service->events().connectionCount(user) == 0; }, NetworkWaitMs));
    EXPECT_TRUE(manager->eventsManager()->isClosed());
}

TEST_F(SessionOpening, OpeningTheSameAccountAgainAddsNoSettingsRow)
{
    // Round 0 makes the rows and round 1 has to find them again. A second full set would give 222
    // instead of 111.
    for (int round = 0; round < 2; ++round) {
        const std::shared_ptr<StoreManager> manager = signIn();
        ASSERT_TRUE(manager);
        ASSERT_TRUE(manager->loginToLicense(record(*manager, shopName())));
        EXPECT_EQ(rows(*Session::currentMainRepository(), Session::currentAccountID()), 111) << round;
        // Ending the session here makes the next round open the account anew from what is stored.
        ASSERT_TRUE(signOut(manager));
    }
}

TEST_F(SessionOpening, WithoutAnAccountRecordNothingOpens)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    LogCapture log;
    // login() goes by the license the store names, so an ID that matches no record leaves it
    // nothing to open. It has to return false and log the login concerned.
    manager->updateStore([](Store& store) { store.licenseId = QStringLiteral("no-such-record"); });
    EXPECT_FALSE(manager->login());
    EXPECT_TRUE(log.has(
        QVLog::Error,
        QStringLiteral("[lid:%1|LOGIN] Unable to find license for this login").arg(manager->store().login.uid)));

    // The second way to fail: the record exists but carries no account. The change is made to a
    // copy, so the manager's own record keeps its account.
    License orphan = *record(*manager, shopName());
    orphan.account.reset();
    EXPECT_FALSE(manager->loginToLicense(orphan));
    EXPECT_FALSE(Session::isValid());
    EXPECT_FALSE(manager->taskManager());
    EXPECT_FALSE(m_shell->screens);
}

TEST_F(SessionOpening, OpeningASecondAccountReplacesTheFirstSession)
{
    const std::shared_ptr<StoreManager> first = signIn();
    ASSERT_TRUE(first && first->loginToLicense(record(*first, shopName())));
    // Keeps the first session object alive after it is replaced. Its empty holders below then show
    // that it was actively emptied, not merely destroyed, while the Session statics already answer
    // for the second account.
    const std::shared_ptr<Session> firstSession = Session::session();

    // There is no sign-out in between: opening the second account has to end the first session by
    // itself.
    const std::shared_ptr<StoreManager> second = signIn();
    ASSERT_TRUE(second && second->loginToLicense(record(*second, eventsName())));
    EXPECT_TRUE(firstSession->invalidated());
    EXPECT_FALSE(firstSession->heldScreens());
    EXPECT_FALSE(firstSession->heldStoreManager());
    EXPECT_EQ(Session::storeManager(), second);
    EXPECT_EQ(Session::currentAccountDisplayname(), eventsName());
    // The first account's tasks no longer run beside the new session's.
    EXPECT_FALSE(first->taskManager());
    EXPECT_TRUE(first->eventsManager()->isClosed());

    // Its sending domain waits for its delegation: accepted, then its configuration.
    ASSERT_EQ(second->domains().size(), 1);
    const std::shared_ptr<Domain> domain = second->domains().first();
    ASSERT_TRUE(waitUntil([&] { return domain->validity() == Domain::Valid; }, NetworkWaitMs));
    EXPECT_EQ(queryText("SELECT group_concat(kind, ',') FROM domain_checks WHERE domain = ?1", domain->uid()),
              QStringLiteral("delegation,configuration"));
    // The domain turning valid and the notification being shown are separate steps, so each has
    // its own wait.
    ASSERT_TRUE(waitUntil([&] { return !m_shell->notificationNames().isEmpty(); }, NetworkWaitMs));
    EXPECT_EQ(m_shell->notificationNames(),
              QStringList{Strings::text(QStringLiteral("CheckDomains_Valid")).arg(domain->uid())});
}

TEST_F(SessionOpening, ARefusedDomainIsToldWhenItIsTheChosenSendingDomain)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    License shop = *record(*manager, shopName());
    // A domain the service does not know, chosen for sending.
    QJsonArray domains = *shop.account->domains;
    domains.append(QJsonObject{{"Id", "unknown.example"}, {"Validity", 1}, {"Purchased", false}});
    // Copies of a License share one Account through a pointer. A new Account is built and put in
    // its place, so that the added domain does not show up in other copies of the record.
    auto account = std::make_shared<Account>(*shop.account);
    account->domains = domains;
    shop.account = account;
    ASSERT_TRUE(manager->loginToLicense(shop));
    // The main metadata belongs to the opened session, so the choice can only be made after
    // loginToLicense(). It also has to be made before the first domain check, which runs about a
    // second after opening.
    Session::currentMainMetadata()->setSendingDomain_ID(QStringLiteral("unknown.example"));

    ASSERT_TRUE(waitUntil([&] { return !m_shell->notificationNames().isEmpty(); }, NetworkWaitMs));
    EXPECT_EQ(
        m_shell->notificationNames(),
        QStringList{Strings::text(QStringLiteral("CheckDomains_Invalid")).arg(QStringLiteral("unknown.example"))});
    // The appended domain is at index 1 and the account's own at index 0. The own domain is valid,
    // yet the notifications compared above hold only the refused one.
    EXPECT_EQ(manager->domains().at(1)->validity(), Domain::Invalid);
    EXPECT_EQ(manager->domains().at(0)->validity(), Domain::Valid);
}

TEST_F(SessionOpening, TheSignOutWaitsForTheScreenAndTheListSaves)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager && manager->loginToLicense(record(*manager, shopName())));
    const QString token = *manager->store().login.token;
    // With holdScreen set, the shell keeps the sign-out's continuation in m_shell->held instead of
    // running it, and the test decides when the screen agrees.
    m_shell->holdScreen = true;
    m_shell->screens->savingList = true;

    // Shared and captured by value, so a callback that comes late still has an object to write to,
    // even if a failed check has already left the test.
    auto outcome = std::make_shared<SignOutOutcome>();
    manager->logoutWithSuccess([outcome] { ++outcome->successes; }, [outcome] { ++outcome->failures; });
    // The screen has not agreed yet: nothing has happened.
    ASSERT_TRUE(m_shell->held);
    // Lets queued events run first, so that a step wrongly posted to the event loop would show in
    // the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_shell->windowsClosed, 0);
    EXPECT_TRUE(Session::isValid());

    // The screen answers twice (the builder's two buttons): the sign-out runs once.
    const std::function<void()> continuation = m_shell->held;
    continuation();
    continuation();
    // Three asks show that the sign-out keeps asking whether the list is still being saved, and
    // does not settle for the first answer.
    ASSERT_TRUE(waitUntil([&] { return m_shell->screens->listAsks >= 3; }, NetworkWaitMs));
    EXPECT_EQ(m_shell->windowsClosed, 1);
    // While the list is saved the service has not been told.
    QCoreApplication::processEvents();
    // A count of 1 with closed_at still NULL means the session is open on the service's side.
    // After the save ends, the same query has to give 0.
    EXPECT_EQ(queryText("SELECT count(*) FROM sessions WHERE token = ?1 AND closed_at IS NULL",
                        UserStore::tokenDigest(token)),
              "1");
    EXPECT_TRUE(Session::isValid());

    // The flag is cleared before savesChanged() announces it, so that a check made on the
    // announcement reads the new value.
    m_shell->screens->savingList = false;
    Session::savesChanged();
    ASSERT_TRUE(waitUntil([&] { return outcome->calls() > 0; }, NetworkWaitMs));
    EXPECT_EQ(outcome->successes, 1);
    // One more pass of the event loop gives a second callback, caused by the doubled continuation,
    // the chance to arrive. The total has to stay at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome->calls(), 1);
    EXPECT_EQ(queryText("SELECT count(*) FROM sessions WHERE token = ?1 AND closed_at IS NULL",
                        UserStore::tokenDigest(token)),
              "0");
    EXPECT_FALSE(Session::isValid());
}

TEST_F(SessionOpening, ASaveThatNeverEndsDoesNotHoldTheSignOut)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager && manager->loginToLicense(record(*manager, shopName())));
    // Set before the sign-out starts. This is the 100 ms that the two warnings below repeat.
    StoreManager::setSignOutWaitLimit(std::chrono::milliseconds(100));
    // Blacklists and tasks never finish in this test while lists have nothing to save, so the log
    // has to show two timeouts and one normal end. One wait running out must not skip the others
    // or turn the sign-out into a failure.
    m_shell->screens->savingBlacklist = true;
    m_shell->tasksRunning = true;
    LogCapture log;
    SignOutOutcome outcome;
    ASSERT_TRUE(signOut(manager, &outcome));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_FALSE(Session::isValid());
    EXPECT_TRUE(log.has(QVLog::Warn, QStringLiteral("Blacklists are still being saved after 100 ms")));
    EXPECT_TRUE(log.has(QVLog::Warn, QStringLiteral("Tasks are still running after 100 ms")));
    EXPECT_TRUE(log.has(QVLog::Info, QStringLiteral("Lists are saved")));
}

TEST_F(SessionOpening, ATaskThatHoldsIsShownWhileWaitedForAndDoesNotHoldTheSignOut)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager && manager->loginToLicense(record(*manager, shopName())));
    // One more periodic task, whose tick waits as on a request the service never answers.
    auto held = std::make_shared<sessiontest::HeldTask>();
    // The session's own tasks are carried over into a new TaskManager with the held one added, so
    // the sign-out that stops the manager's tasks meets the held one too.
    QList<std::shared_ptr<Task>> tasks = manager->taskManager()->tasks();
    tasks.append(held);
    manager->setSessionObject(&StoreManager::SessionObjects::taskManager, std::make_shared<TaskManager>(tasks));
    // Started by hand, because it joins after the session has already started its tasks.
    held->startAfterDelay(0);
    // The tick has to be under way before the sign-out begins, otherwise there would be nothing to
    // wait for.
    ASSERT_TRUE(held->waitInTick());

    LogCapture log;
    auto outcome = std::make_shared<SignOutOutcome>();
    manager->logoutWithSuccess([outcome] { ++outcome->successes; }, [outcome] { ++outcome->failures; });
    // What the exit's window reads while it waits: the tasks under way.
    const bool shown = waitUntil(
        [] {
            return savesUnderWay().contains(SaveUnderWay{SaveUnderWay::Kind::Tasks, QString()});
        },
        NetworkWaitMs);
    const bool ended = waitUntil([&] { return outcome->calls() > 0; }, NetworkWaitMs);
    // Read before letGo(), since it has to show that the sign-out ended while the tick was still
    // running.
    const bool stillHeld = held->isExecuting();
    // The tick is released before the first check that can leave the test, so a failure does not
    // leave it blocked.
    held->letGo();
    EXPECT_TRUE(shown);
    ASSERT_TRUE(ended) << "the sign-out waited for the held tick";
    EXPECT_EQ(outcome->successes, 1);
    EXPECT_TRUE(stillHeld);
    EXPECT_FALSE(Session::isValid());
    EXPECT_TRUE(log.has(QVLog::Warn, QStringLiteral("Task \"HeldTask\" still running after 2000 ms")));
    EXPECT_TRUE(waitUntil([&] { return !held->isRunning(); }, NetworkWaitMs));
}

TEST_F(SessionOpening, SigningOutWithTheServiceDownStillEndsTheSession)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager && manager->loginToLicense(record(*manager, shopName())));
    // The service goes away only after the session is open, so it is the sign-out request alone
    // that finds nobody to answer.
    m_service.reset();
    SignOutOutcome outcome;
    ASSERT_TRUE(signOut(manager, &outcome));
    // No answer reads as an empty text: the sign-out counts as done.
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_FALSE(Session::isValid());
    EXPECT_FALSE(manager->taskManager());
}

TEST_F(SessionOpening, ThePeopleOfTheAccountAndTheirNames)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager && manager->loginToLicense(record(*manager, shopName())));
    const QString admin = Strings::text(QStringLiteral("UcSharingPopin_Sharing_Admin"));
    // The signed-in user's displayed name carries the administrator label, a guest's does not. The
    // ID map is keyed by this displayed text, so a lookup has to include the label.
    const QString claire = QStringLiteral("Claire Dubois %1").arg(admin);
    EXPECT_EQ(manager->getUserGuests(), (QStringList{claire, QStringLiteral("Camille Martin")}));
    const std::optional<QMap<QString, QString>> ids = manager->getUserGuestsIds();
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->value(claire), manager->store().login.uid);
    const License shop = *record(*manager, shopName());
    const QString colleague = shop.account->guests->first().login->uid;
    EXPECT_EQ(ids->value(QStringLiteral("Camille Martin")), colleague);

    // Identifiers are passed as QVariant because they may be a text, nothing at all, or a JSON
    // null. The last two, like an unknown ID, give an empty name. An account that is not open and
    // a guest's login are still resolved.
    const struct
    {
        const char* name;
        QVariant identifier;
        QString expected;
    } cases[] = {
        {"the open account", shop.account->uid, shopName()},
        {"the other account", record(*manager, eventsName())->account->uid, eventsName()},
        {"a guest's login", colleague, QStringLiteral("Camille Martin")},
        {"nobody", QStringLiteral("nobody"), QStringLiteral("")},
        {"null", QVariant(), QStringLiteral("")},
        {"JSON null", QVariant::fromValue(QJsonValue(QJsonValue::Null)), QStringLiteral("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Session::getDisplaynameForAccountID(c.identifier), c.expected) << c.name;

    // The other account has no guest.
    const std::shared_ptr<StoreManager> other = signIn();
    ASSERT_TRUE(other && other->loginToLicense(record(*other, eventsName())));
    // Having no guests is told by an absent value, not an empty list, so callers have to test the
    // result before they dereference it.
    EXPECT_FALSE(other->getUserGuests());
    EXPECT_FALSE(other->getUserGuestsIds());
}

TEST_F(SessionOpening, ServicePagesOpenForTheChosenRecord)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager && manager->loginToLicense(record(*manager, shopName())));
    // The address already has a query, so the license ID is joined with & rather than ?.
    manager->redirectToUrl(QStringLiteral("https://shop.example/buy?pack=3"));
    ASSERT_EQ(m_shell->opened.size(), 1);
    EXPECT_EQ(m_shell->opened.first().toString(),
              QStringLiteral("https://shop.example/buy?pack=3&lid=%1").arg(manager->store().licenseId.value()));
    // The identifier joins the query as one item, whatever the address holds; only web
    // pages are opened.
    struct Case
    {
        const char* url;
        const char* expected; // empty: refused
    };
    // The identifier used is "l 1&x". Its space becomes %20 and its & becomes %26, giving
    // lid=l%201%26x; left bare, the & would start a new query item. Escapes already in the address
    // stay as they are (a%26b), and the new item goes before a fragment such as #top.
    const Case cases[] = {
        {"https://s.example/?a=1", "https://s.example/?a=1&lid=l%201%26x"},
        {"https://s.example/buy", "https://s.example/buy?lid=l%201%26x"},
        {"http://s.example/buy?p=a%26b#top", "http://s.example/buy?p=a%26b&lid=l%201%26x#top"},
        {"file:///etc/passwd?a=1", ""},
        {"javascript:alert(1)?a=1", ""},
        {"not an address", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> address = StoreManager::redirectURL(QLatin1String(c.url), QStringLiteral("l 1&x"));
        // Compared in fully encoded form, because the default text of a QUrl may show some escapes
        // decoded. A refused address is mapped to an empty text to match the table.
        EXPECT_EQ(address ? address->toString(QUrl::FullyEncoded) : QString(), QLatin1String(c.expected)) << c.url;
    }

    // With no shell there is nothing to open the page with: the call has to return and log the
    // address as an error.
    Session::setShell(nullptr);
    LogCapture log;
    manager->redirectToUrl(QStringLiteral("https://shop.example/buy?pack=3"));
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("Failed to open url: https://shop.example/buy?pack=3&lid=")));
}

// Switching the account of a store manager changes its record while the session's
// events and tasks read it on other threads: the readers see one record or the other,
// whole. Run under ThreadSanitizer to see the absence of a race (scripts/tsan).
TEST_F(SessionOpening, SwitchingAccountsWhileOtherThreadsReadTheRecord)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const std::optional<License> shop = record(*manager, shopName());
    const std::optional<License> events = record(*manager, eventsName());
    ASSERT_TRUE(shop && events);
    const QSet<QString> accounts{shop->account->uid, events->account->uid};

    std::atomic<bool> done = false;
    std::atomic<int> unexpected = 0;
    std::atomic<int> reads = 0;
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done) {
                // A copy of the whole store, whose parts have to agree: a license ID from one
                // record beside a license from the other counts as unexpected.
                const Store store = manager->store();
                // A separate read, which may already see the other record. It is therefore only
                // checked for being one of the two accounts, or empty before the first login. The
                // login ID can be compared across calls because both records belong to one login.
                const QString account = manager->accountId();
                if (store.login.uid != manager->loginId() || (!account.isEmpty() && !accounts.contains(account)) ||
                    (store.license && store.licenseId != store.license->uid))
                    ++unexpected;
                ++reads;
            }
        });
    }
    // Each round ends on the events account, so that is the one expected after the loop.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(manager->loginToLicense(shop));
        ASSERT_TRUE(manager->loginToLicense(events));
    }
    // Makes sure the readers really ran: zero unexpected reads would say nothing if there had been
    // hardly any reads.
    ASSERT_TRUE(waitUntil([&] { return reads > 100; }, NetworkWaitMs));
    // Set before the joins, since the readers loop until they see it. They use this function's
    // locals by reference and have to end before it returns.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(manager->accountId(), events->account->uid);
    EXPECT_EQ(AccountSignIn::loadWithLoginId(manager->loginId())->licenseId, events->uid);
    EXPECT_TRUE(manager->taskManager());
}
