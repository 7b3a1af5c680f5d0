// What the settings change on the service through the open session: the contact
// details, the signature, the password, the interface prompts' flags, and the move of
// the data folder under a signed-in account.
#include "SessionTestSupport.h"

#include "CampaignFixture.h"
#include "LogCapture.h"

#include "account/AccountSignIn.h"
#include "account/BCrypt.h"
#include "account/StoreFileCipher.h"
#include "api/APIClient.h"
#include "core/DataFolderMove.h"
#include "core/SettingsManager.h"
#include "model/UserStore.h"
#include "session/AccountHolder.h"
#include "session/UserInterfaceSettings.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace accounttest;

namespace {

// Fixture for tests that change settings through an open session. The requests answer by callback,
// so a test declares an Outcome, hands recorder(outcome) to AccountHolder and spins wait(outcome)
// before it reads any result.
class AccountSettingsRequests : public SessionTest
{
protected:
    // Signs in, finds the shop's licence record, then enters that licence. A failure at any of the
    // three steps gives null, so callers assert the pointer first.
    std::shared_ptr<StoreManager> openShop()
    {
        const std::shared_ptr<StoreManager> manager = signIn();
        if (!manager)
            return nullptr;
        const std::optional<License> shop = record(*manager, shopName());
        return shop && manager->loginToLicense(shop) ? manager : nullptr;
    }

    // What one request reported. The call count is needed because accepted is false both while the
    // answer is pending and after a refusal; the cause stays empty unless the request was refused.
    struct Outcome
    {
        int calls = 0;
        bool accepted = false;
        std::optional<ServiceFailure::Cause> cause;
    };
    // Builds the completion callback. It holds the Outcome by reference, so the Outcome must
    // outlive the request. It does not clear an earlier cause, which is why each request in these
    // tests gets an Outcome of its own.
    static AccountHolder::Done recorder(Outcome& outcome)
    {
        return [&outcome](bool accepted, const ServiceFailure& failure) {
            ++outcome.calls;
            outcome.accepted = accepted;
            if (!accepted)
                outcome.cause = failure.cause();
        };
    }
    // True as soon as the callback has run, for a refusal as well as an acceptance; false only
    // when NetworkWaitMs passes first. A true result therefore says nothing yet about the answer
    // itself.
    static bool wait(const Outcome& outcome)
    {
        return waitUntil([&] { return outcome.calls > 0; }, NetworkWaitMs);
    }

    // A post through the session's users client; the answer's status.
    int postAsUser(const StoreManager& manager, const QString& path, const QJsonObject& body)
    {
        // -1 means no answer yet, and is also what the caller gets after a timeout. Both callbacks
        // store the code, so a 401 that arrives through the error callback is read in the same way
        // as a 200.
        int status = -1;
        manager.apiClient()->usersHttpClient().postPath(
            path, body, [&](const APIOperation& operation, const QByteArray&) { status = operation.statusCode; },
            [&](const APIOperation& operation, const Error&) { status = operation.statusCode; });
        EXPECT_TRUE(waitUntil([&] { return status != -1; }, NetworkWaitMs));
        return status;
    }

    // Valid details with neither a second address line nor a state, which the first test relies on
    // when it expects an empty address2 and a NULL state_code. Each call builds a new value, so a
    // test can spoil one field without touching the others.
    static ContactDetails frenchDetails()
    {
        ContactDetails details;
        details.gender = 1;
        details.firstname = QStringLiteral("Élise");
        details.lastname = QStringLiteral("Marchand");
        details.company = QStringLiteral("Atelier Lumière");
        details.phone = QStringLiteral("+33 1 45 67 89 00");
        details.address1 = QStringLiteral("12 rue des Lilas");
        details.zipCode = QStringLiteral("75011");
        details.city = QStringLiteral("Paris");
        details.country = QStringLiteral("FR");
        return details;
    }
};

// One accepted update is read back from three places that must agree: the database row, the Store
// in memory and the file on disk. In the SQL, || with a NULL operand gives NULL for the whole
// text, so the state is tested with IS NULL, which adds the final 1, instead of being joined in.
TEST_F(AccountSettingsRequests, AccountContactUpdateIsSavedByTheServiceAndKeptInTheSession)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const QString userId = manager->store().login.uid;

    Outcome outcome;
    AccountHolder::updateContact(manager, frenchDetails(), recorder(outcome));
    ASSERT_TRUE(wait(outcome));
    EXPECT_TRUE(outcome.accepted);

    // The service's row, with no state for France.
    EXPECT_EQ(
        queryText("SELECT firstname || '|' || lastname || '|' || phone || '|' || city || '|' || country || '|' || "
                  "gender || '|' || address2 || '|' || (state_code IS NULL) FROM users WHERE id = ?1",
                  userId),
        QStringLiteral("Élise|Marchand|+33 1 45 67 89 00|Paris|FR|1||1"));
    // The session's record, the account's display name and the stored file.
    const Store store = manager->store();
    // fromLogin rebuilds the details from the login record, so one comparison covers the fields
    // together, including those the SQL text leaves out, such as the company and the zip code.
    EXPECT_EQ(ContactDetails::fromLogin(store.login), frenchDetails());
    // The licence and its account are both tested here because the next line dereferences them; a
    // failed assertion leaves the test before that.
    ASSERT_TRUE(store.license && store.license->account);
    EXPECT_EQ(store.license->account->displayName, QStringLiteral("Élise Marchand"));
    // Loaded again by login id, apart from the manager, so the checks below see what was saved and
    // not the session's copy.
    const std::optional<Store> saved = AccountSignIn::loadWithLoginId(userId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->login.phone, QStringLiteral("+33 1 45 67 89 00"));
    EXPECT_EQ(ContactDetails::fromLogin(saved->login), frenchDetails());
}

// Covers two kinds of refusal: a bad value sent through AccountHolder, and a request for someone
// else's record. The second needs a raw post, because updateContact takes no user id.
TEST_F(AccountSettingsRequests, AccountContactRefusalsChangeNothing)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    // A copy of the whole login, taken before any request, so that the later comparison notices a
    // change in any compared field and not just in the phone.
    const Login before = manager->store().login;

    // A telephone the service refuses: no record changes.
    ContactDetails shortPhone = frenchDetails();
    // The other fields stay as in the accepted update, so the phone alone can explain the refusal.
    shortPhone.phone = QStringLiteral("+33 1");
    Outcome outcome;
    AccountHolder::updateContact(manager, shortPhone, recorder(outcome));
    ASSERT_TRUE(wait(outcome));
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(manager->store().login, before);

    // Another user's details cannot be written with this session.
    const QString other = queryText("SELECT id FROM users WHERE id <> ?1 LIMIT 1", before.uid);
    // Without a second user in the database the post below would carry an empty id, and its
    // refusal would prove nothing about other people's records.
    ASSERT_FALSE(other.isEmpty());
    // requestBody writes the id it is given into the body, which is how this user's session comes
    // to name another user.
    EXPECT_EQ(postAsUser(*manager, QStringLiteral("users/update"), frenchDetails().requestBody(other)), 401);
    // The status alone would not show a write made before the refusal, so the row is read too.
    // coalesce turns a NULL phone into empty text, which also differs from the French number.
    EXPECT_EQ(queryText("SELECT coalesce(phone, '') FROM users WHERE id = ?1", other) == frenchDetails().phone, false);
}

// The service takes the change but the stored sign-in file cannot: the session keeps the
// change and the person is told that this computer did not save it.
TEST_F(AccountSettingsRequests, AnAcceptedChangeTheStoredFileRefusesIsTold)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const QString userId = manager->store().login.uid;
    // A folder where the stored file goes: no write can replace it.
    const QString path = SettingsManager::storeFilePath().arg(userId);
    // Saves run off the GUI thread. One still pending from the sign-in could write the file after
    // it is removed below, so pending saves are finished first.
    AccountSignIn::finishSaves();
    // The file has to go before the folder is made: mkpath cannot create a folder where a file
    // already has that name.
    ASSERT_TRUE(!QFileInfo::exists(path) || QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));

    Outcome outcome;
    bool toldNotStored = false;
    // The last callback reports the failed save separately. The recorder still gets an acceptance,
    // because that answer speaks for the service and not for the disk.
    AccountHolder::updateContact(manager, frenchDetails(), recorder(outcome), [&] { toldNotStored = true; });
    ASSERT_TRUE(wait(outcome));
    EXPECT_TRUE(outcome.accepted);
    // Waited for on its own, since the save may end after the service's answer has already been
    // recorded.
    EXPECT_TRUE(waitUntil([&] { return toldNotStored; }, NetworkWaitMs));
    EXPECT_EQ(ContactDetails::fromLogin(manager->store().login), frenchDetails());
}

// Sends the signature through AccountHolder with a normal answer and with an unreadable one, then
// posts directly to name an account the user holds no licence for.
TEST_F(AccountSettingsRequests, GeneralSettingsSignatureFollowsTheServiceAnswer)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const QString account = manager->accountId();

    Outcome on;
    AccountHolder::setSignature(manager, true, recorder(on));
    ASSERT_TRUE(wait(on));
    EXPECT_TRUE(on.accepted);
    // json_extract gives NULL for a key that is absent, so a non-empty text shows that the
    // Signature key was written, whichever value it holds.
    EXPECT_FALSE(
        queryText("SELECT json_extract(details, '$.Signature') FROM accounts WHERE id = ?1", account).isEmpty());

    // An answer that is not JSON is not an acceptance.
    ASSERT_EQ(postAsUser(*manager, QStringLiteral("standin/users/signature"), {{"Garbled", true}}), 200);
    Outcome garbled;
    AccountHolder::setSignature(manager, false, recorder(garbled));
    ASSERT_TRUE(wait(garbled));
    EXPECT_FALSE(garbled.accepted);
    ASSERT_EQ(postAsUser(*manager, QStringLiteral("standin/users/signature"), {{"Garbled", false}}), 200);

    // Another account is refused.
    const QString other = queryText("SELECT id FROM accounts WHERE id NOT IN (SELECT account_id FROM licenses "
                                    "WHERE user_id = ?1) LIMIT 1",
                                    manager->store().login.uid);
    // The check runs only if the database holds an account on which this user has no licence;
    // otherwise there is nobody else's account to name.
    if (!other.isEmpty()) {
        EXPECT_EQ(postAsUser(*manager, QStringLiteral("users/signature"),
                             {{"UserID", manager->store().login.uid}, {"AccountID", other}, {"Signature", true}}),
                  401);
    }
}

// The order of the steps matters: a refused change, an accepted one, the checks on memory, file
// and log, then a sign-out so that the three sign-ins at the end start without the session that
// made the change.
TEST_F(AccountSettingsRequests, AccountMailPasswordChangeLetsTheNewPasswordSignIn)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const QString userId = manager->store().login.uid;
    const QString newPassword = QStringLiteral("lantern-42-harbour");
    // Capturing starts before the first change request, so the search further down covers the
    // refused attempt as well as the accepted one.
    LogCapture log;

    // Without the current password the service refuses and nothing changes.
    const Store before = manager->store();
    Outcome refused;
    AccountHolder::changePassword(manager, QStringLiteral("not-the-password"), newPassword, recorder(refused));
    ASSERT_TRUE(wait(refused));
    EXPECT_FALSE(refused.accepted);
    // The cause matters as well as the refusal: it separates a mistyped current password from an
    // ended session or a service that cannot be reached.
    EXPECT_EQ(refused.cause, ServiceFailure::Cause::WrongPassword);
    EXPECT_EQ(manager->store().uhash, before.uhash);

    // Answers at once, with no callback to wait for. Asked after the refused attempt, it shows
    // that the original password is still the one the session accepts.
    EXPECT_TRUE(AccountHolder::isCurrentPassword(*manager, Seed::DefaultDemoPassword));
    Outcome changed;
    AccountHolder::changePassword(manager, Seed::DefaultDemoPassword, newPassword, recorder(changed));
    ASSERT_TRUE(wait(changed));
    ASSERT_TRUE(changed.accepted);
    const Store after = manager->store();
    // Guards the dereferences of the optional hash on the following lines.
    ASSERT_TRUE(after.uhash);
    // A bcrypt hash carries its own random salt, so it cannot be compared with a fixed expected
    // text; verifying hashes the password again with the salt held in the hash.
    EXPECT_TRUE(BCrypt::verifyPassword(newPassword, *after.uhash));
    EXPECT_NE(after.credentials, before.credentials);
    EXPECT_TRUE(AccountHolder::isCurrentPassword(*manager, newPassword));

    // The stored file, once written off the GUI thread: sealed, the owner's only, with no
    // hash in clear.
    AccountSignIn::finishSaves();
    // The path from the settings has a placeholder that the user id fills, which gives each user a
    // separate file.
    const QString path = SettingsManager::storeFilePath().arg(userId);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(after.uhash->toUtf8()));
    EXPECT_FALSE(bytes.contains("uhash"));
    // The file holds Base64 text, so it is decoded before the test for the sealed form.
    EXPECT_TRUE(StoreFileCipher::isSealed(QByteArray::fromBase64(bytes)));
    EXPECT_TRUE(isOwnerOnly(path));

    // Neither the hash nor the credentials went to the log.
    for (int flag : {QVLog::Error, QVLog::Warn, QVLog::Info, QVLog::Debug, QVLog::Verbose}) {
        for (const QString& line : log.messages(flag)) {
            EXPECT_FALSE(line.contains(*after.uhash)) << line.toStdString();
            // If there are no credentials, a control character is searched for instead. Empty text
            // would not do as the fallback, since contains is true for it on every line.
            EXPECT_FALSE(line.contains(after.credentials.value_or(QStringLiteral("\x01")))) << line.toStdString();
        }
    }
    ASSERT_TRUE(signOut(manager));

    // The new password signs in; the old one no longer does; the stored file still does.
    SignInOutcome withNew;
    // Each sign-in hands over two callbacks from one SignInOutcome, which sets the manager on
    // success.
    StoreManager::signInWithUsername(Seed::DemoUsername, newPassword, withNew.success(), withNew.failure());
    ASSERT_TRUE(withNew.wait());
    EXPECT_TRUE(withNew.manager);
    SignInOutcome withOld;
    StoreManager::signInWithUsername(Seed::DemoUsername, Seed::DefaultDemoPassword, withOld.success(),
                                     withOld.failure());
    ASSERT_TRUE(withOld.wait());
    // wait has returned true here too, because a refusal is also an answer; the missing manager is
    // what shows that the old password failed.
    EXPECT_FALSE(withOld.manager);
    SignInOutcome withStored;
    // No password is given, so what the stored file holds has to be enough, and that file was
    // rewritten by the password change.
    StoreManager::signInWithLoginId(userId, withStored.success(), withStored.failure());
    ASSERT_TRUE(withStored.wait());
    EXPECT_TRUE(withStored.manager);
}

// Checks each prompt twice, through the stored flag and through asks(), because the prompts do not
// all store their state in the same way.
TEST_F(AccountSettingsRequests, InterfacePromptsFlagsAreStoredAndReadBack)
{
    using UserInterfaceSettings::Prompt;
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    // A new account asks everything.
    for (int prompt = 0; prompt < UserInterfaceSettings::PromptCount; ++prompt)
        EXPECT_TRUE(UserInterfaceSettings::asks(manager, Prompt(prompt))) << prompt;

    // What each row writes, by the flag it names.
    struct Case
    {
        Prompt prompt;
        // A function and not a value, since the flag is read again after each write; it captures
        // the two storage objects below by reference.
        std::function<std::optional<bool>()> flag;
        // The two expected values of the raw flag, after setAsks with false and with true. An
        // empty optional means that the flag must be cleared, not set to false.
        std::optional<bool> whenNotAsked;
        std::optional<bool> whenAsked;
    };
    const auto metadata = manager->mainMetadata();
    const auto settings = manager->mainUserSettingEntity();
    // Four rows hold a "do not ask" flag: setAsks(false) stores true and setAsks(true) stores
    // false. The two correction rows hold the answer to reuse: setAsks(false) stores false as that
    // answer, and setAsks(true) removes it so that the question returns.
    const Case cases[] = {
        {Prompt::AnalyseRecipients, [&] { return metadata->DoNotAskedAnalyseRecipients(); }, true, false},
        {Prompt::CorrectRecipients, [&] { return metadata->DoNotAskedCorrectRecipients(); }, true, false},
        {Prompt::CorrectionIncluded, [&] { return metadata->AddEmailCorrectionOnChanged(); }, false, std::nullopt},
        {Prompt::CorrectionExcluded, [&] { return metadata->IncludeEmailOnChanged(); }, false, std::nullopt},
        {Prompt::SplitInsufficientRecipients, [&] { return settings->DoNotAskAgainSplitInsufficientRecipients(); },
         true, false},
        {Prompt::NoTestInRecipients, [&] { return settings->DoNotAskAgainNoTestInRecipients(); }, true, false},
    };
    // All prompts are switched off before any is switched on again, so in the second loop each
    // write is a real change from the opposite state.
    for (const Case& row : cases) {
        ASSERT_TRUE(UserInterfaceSettings::setAsks(manager, row.prompt, false));
        EXPECT_EQ(row.flag(), row.whenNotAsked) << int(row.prompt);
        EXPECT_FALSE(UserInterfaceSettings::asks(manager, row.prompt));
    }
    for (const Case& row : cases) {
        ASSERT_TRUE(UserInterfaceSettings::setAsks(manager, row.prompt, true));
        EXPECT_EQ(row.flag(), row.whenAsked) << int(row.prompt);
        EXPECT_TRUE(UserInterfaceSettings::asks(manager, row.prompt));
    }
    // A correction question the popin stopped, with the correction recorded, is not asked.
    metadata->setAddEmailCorrectionOnChanged(true);
    // The loop above left this flag cleared, so the true just written is what silences the
    // question. Here either stored answer, true or false, means it is not asked.
    EXPECT_FALSE(UserInterfaceSettings::asks(manager, Prompt::CorrectionIncluded));
}

// The move has a fixed order: check, copy, switch the settings, remove the old folder. Removal
// comes last, so the original remains until the copy has succeeded and the settings name the new
// place.
TEST_F(AccountSettingsRequests, DataFolderMoveKeepsTheAccountWhole)
{
    // Only signs in, without openShop: the campaign has to be written to the account's folder
    // before loginToLicense opens it.
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const QString userId = manager->store().login.uid;
    const std::optional<License> shop = record(*manager, shopName());
    ASSERT_TRUE(shop);
    ASSERT_TRUE(
        campaignfixture::writeCampaign(shop->account->uid, QStringLiteral("Spring sale"), {{1, -101, QString()}}));
    ASSERT_TRUE(manager->loginToLicense(shop));
    // The session is closed before the move, so the account is not in use while its files are
    // copied and the old folder is removed.
    ASSERT_TRUE(signOut(manager));

    // A field the move must keep.
    std::optional<PathsSettings> paths = SettingsManager::paths();
    ASSERT_TRUE(paths);
    paths->configurationPath = QStringLiteral("/opt/tarvonel/configuration");
    ASSERT_TRUE(SettingsManager::savePathsSettings(*paths));
    const QString oldRoot = paths->rootFolderPath;

    // Deletes its folder when it goes out of scope. The destination lies inside, so this object
    // has to live until the checks on the moved account are done.
    QTemporaryDir elsewhere;
    const QString destination = DataFolderMove::destinationFor(elsewhere.path());
    ASSERT_EQ(DataFolderMove::check(oldRoot, destination), DataFolderMove::Refusal::None);
    QString error;
    ASSERT_TRUE(DataFolderMove::copy(oldRoot, destination, {}, nullptr, &error)) << error.toStdString();
    ASSERT_TRUE(DataFolderMove::switchTo(destination, &error)) << error.toStdString();
    ASSERT_TRUE(DataFolderMove::removeOld(oldRoot, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(oldRoot));
    EXPECT_EQ(SettingsManager::rootFolderPath(), destination);
    // Switching rewrites the saved paths, and this one lies outside the moved folder, so it must
    // come through unchanged.
    EXPECT_EQ(SettingsManager::paths()->configurationPath, QStringLiteral("/opt/tarvonel/configuration"));

    // Signing in again from the moved stored file opens the account and its campaigns.
    SignInOutcome again;
    // The old folder is gone by now, so the sign-in can succeed only with the stored file found
    // under the new root.
    StoreManager::signInWithLoginId(userId, again.success(), again.failure());
    ASSERT_TRUE(again.wait());
    ASSERT_TRUE(again.manager);
    const std::optional<License> moved = record(*again.manager, shopName());
    ASSERT_TRUE(again.manager->loginToLicense(moved));
    EXPECT_TRUE(again.manager->accountPath().startsWith(destination));
    const std::shared_ptr<CampaignIndexer> campaigns = Session::campaignIndexer();
    ASSERT_TRUE(campaigns);
    QStringList names;
    for (const std::shared_ptr<IndexObject>& entry : campaigns->allObjects())
        names.append(std::dynamic_pointer_cast<CampaignIndexObject>(entry)->displayName().value_or(QString()));
    // Compares the full list, so a campaign that was lost in the move or listed twice fails here
    // as well as one with the wrong name.
    EXPECT_EQ(names, QStringList{QStringLiteral("Spring sale")});
}

} // namespace

// The same details sent when the service no longer knows the session, and when it has
// stopped: each failure names its cause (the details themselves were never at fault),
// and only the ended session asks for the sign-in.
TEST_F(AccountSettingsRequests, AccountContactRefusalsNameTheirCause)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    int sessionEndedTold = 0;
    ServiceFailure::setSessionEndedHandler([&](const QString&) { ++sessionEndedTold; });
    // A failing ASSERT returns from the test early. The guard removes the handler on that path
    // too; left in place, it would refer to a counter that no longer exists.
    const auto handler = qScopeGuard([] { ServiceFailure::setSessionEndedHandler(nullptr); });
    const Login before = manager->store().login;

    // Refused for what was sent: a phone number too short.
    ContactDetails shortPhone = frenchDetails();
    shortPhone.phone = QStringLiteral("12");
    Outcome refused;
    AccountHolder::updateContact(manager, shortPhone, recorder(refused));
    ASSERT_TRUE(wait(refused));
    EXPECT_EQ(refused.cause, ServiceFailure::Cause::Refused);
    // The service refused the value but still knows the session, so the person must not be sent to
    // sign in again.
    EXPECT_EQ(sessionEndedTold, 0);

    // The session closed on the service's side (another sign-out, an expiry).
    ASSERT_TRUE(UserStore(m_service->database()).closeSession(manager->store().login.token.value_or(QString()), {}));
    Outcome ended;
    AccountHolder::updateContact(manager, frenchDetails(), recorder(ended));
    ASSERT_TRUE(wait(ended));
    EXPECT_EQ(ended.cause, ServiceFailure::Cause::SessionEnded);
    // The handler is separate from the request's own callback and may run after it, so it gets its
    // own wait.
    EXPECT_TRUE(waitUntil([&] { return sessionEndedTold > 0; }, NetworkWaitMs));

    // The service stopped.
    sessionEndedTold = 0;
    m_service.reset();
    Outcome away;
    AccountHolder::updateContact(manager, frenchDetails(), recorder(away));
    ASSERT_TRUE(wait(away));
    EXPECT_EQ(away.cause, ServiceFailure::Cause::Unreachable);
    EXPECT_EQ(sessionEndedTold, 0);
    // Compared with the copy taken at the start, so it covers all three failures at once: none may
    // leave the new details in the session.
    EXPECT_EQ(manager->store().login, before);
}
