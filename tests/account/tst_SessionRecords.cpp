/*
 * Checks how the sign-in answer becomes nested records and how these are written back: a login
 * holds licenses, a license holds an account, and an account holds guests, which are licenses
 * again. The helpers build a complete valid answer, and variants of it with one member changed, so
 * a failing case points to that member alone. Reading is strict about required keys and types,
 * lenient about optional ones. The last tests cover the Store, which wraps a login with what is
 * remembered between runs.
 */
#include "account/Account.h"
#include "account/License.h"
#include "account/Login.h"
#include "account/Store.h"
#include "core/Error.h"

#include "QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// A guest is read as a License too, but it carries its person under "User" and has no "Account".
// CanUnlockSignature is the number 0, to check that a flag may be written as a number.
QJsonObject accountJson()
{
    return QJsonDocument::fromJson(R"({
        "id": "acc-1", "CurrentCurrency": "EUR", "DisplayName": "Atelier Lumière",
        "CanInAppPurchased": true, "CloudSubscriptionKind": 1, "CreditsSubscriptionKind": 2, "DomainCredits": 2,
        "CloudInvitedUserCount": 1, "CloudUserCount": 2, "InitialCredits": 15000, "CanUnlockSignature": 0,
        "CloudImgLimit": 500, "CurrentCurrencyPlacement": 1, "Domains": [{"Id": "d1", "Validity": 6}],
        "CreditsExpirationDate": "2026-01-15T00:00:00Z",
        "Guests": [{"Id": "lic-guest", "Credits": 5, "IsAdmin": false, "State": 1, "IsLimited": false,
                    "CanSendCampaigns": true, "YearCreditsUsed": 0, "MonthCreditsUsed": 0,
                    "User": {"ID": "user-guest", "Firstname": "Camille", "Lastname": "Martin"}}]
    })")
        .object();
}

// The keys mix cases on purpose, "limit" and "domains" beside "Credits", since they are matched
// exactly. The account is inserted separately so that tests can also use or change it alone.
QJsonObject licenseJson()
{
    QJsonObject license = QJsonDocument::fromJson(R"({
        "Id": "lic-1", "Key": "9f2c", "DefaultDomain": "news.example", "TrackingHitURL": "https://t.example/hit/",
        "domains": ["news.example"], "Credits": 12500, "IsAdmin": true, "State": 1, "IsLimited": false,
        "limit": 1000, "CanSendCampaigns": 1, "YearCreditsUsed": 48210, "MonthCreditsUsed": 3120,
        "CreationDate": "2024-01-15T09:30:00Z", "DefaultImageDomain": "img.news.example"
    })")
                              .object();
    license.insert(QStringLiteral("Account"), accountJson());
    return license;
}

QJsonObject loginJson()
{
    QJsonObject login = QJsonDocument::fromJson(R"({
        "ID": "user-1", "Token": "tok", "Firstname": "Claire", "Lastname": "Dubois", "Country": "FR",
        "currentLicenseId": 3, "S3": 0, "Gender": 2, "State": 75, "Username": "claire@example.com"
    })")
                            .object();
    // The licenses always form an array, here with a single entry, so tests can read first() once
    // they know that the array was there.
    login.insert(QStringLiteral("licenses"), QJsonArray{licenseJson()});
    return login;
}

// The sign-in answer with one member of its first account record changed.
QJsonObject loginWithLicenseMember(const QString& key, const QJsonValue& value)
{
    QJsonObject login = loginJson();
    QJsonObject license = licenseJson();
    // An undefined value takes the key out, while a null value is inserted as an explicit null.
    // One helper thus makes both the missing and the null cases.
    if (value.isUndefined())
        license.remove(key);
    else
        license.insert(key, value);
    // Inserting under an existing key replaces its value, so the original license does not stay in
    // the answer beside the changed one.
    login.insert(QStringLiteral("licenses"), QJsonArray{license});
    return login;
}

QJsonObject loginWithAccountMember(const QString& key, const QJsonValue& value)
{
    QJsonObject account = accountJson();
    if (value.isUndefined())
        account.remove(key);
    else
        account.insert(key, value);
    // QJsonObject copies by value, so a changed account does not reach a license that already
    // holds it. The answer is rebuilt from the inside out: account, license, login.
    QJsonObject license = licenseJson();
    license.insert(QStringLiteral("Account"), account);
    QJsonObject login = loginJson();
    login.insert(QStringLiteral("licenses"), QJsonArray{license});
    return login;
}

} // namespace

TEST(SessionRecords, ASignInAnswerReadsWithEveryNestedRecord)
{
    Error error;
    const std::optional<Login> login = Login::fromJson(loginJson(), &error);
    // Stops here on a failure, since the lines below read through the optional, and prints the
    // error, which names the key at fault.
    ASSERT_TRUE(login) << error.description().toStdString();
    EXPECT_EQ(login->uid, "user-1");
    EXPECT_EQ(login->token, "tok");
    // The JSON number is kept as a floating-point value, hence 3.0.
    EXPECT_EQ(login->currentLicenseId, 3.0);
    ASSERT_TRUE(login->licenses);
    ASSERT_EQ(login->licenses->size(), 1);
    const License& license = login->licenses->first();
    EXPECT_EQ(license.uid, "lic-1");
    EXPECT_EQ(license.key, "9f2c");
    EXPECT_EQ(license.credits, 12500);
    EXPECT_TRUE(license.isAdmin);
    EXPECT_TRUE(license.canSendCampaigns); // a flag written as a number
    EXPECT_EQ(license.creationDate, QDateTime(QDate(2024, 1, 15), QTime(9, 30), Qt::UTC));
    ASSERT_TRUE(license.account);
    EXPECT_EQ(license.account->uid, "acc-1");
    EXPECT_EQ(license.account->displayName, QStringLiteral("Atelier Lumière"));
    // The answer holds the number 0 here, the counterpart of the 1 read as true above.
    EXPECT_FALSE(license.account->canUnlockSignature);
    ASSERT_TRUE(license.account->domains);
    // The domains are not turned into records of their own; they stay raw JSON and are read by
    // key.
    EXPECT_EQ(license.account->domains->at(0).toObject().value(QStringLiteral("Validity")).toInt(), 6);
    ASSERT_TRUE(license.account->guests);
    ASSERT_TRUE(license.account->guests->first().login);
    EXPECT_EQ(license.account->guests->first().login->firstname, "Camille");
}

TEST(SessionRecords, KeysAreMatchedExactly)
{
    // "Licenses" is not "licenses": the answer reads, without account records.
    QJsonObject capitalised = loginJson();
    // take() removes the old key and returns its value, so the record is moved to the new key and
    // not duplicated.
    capitalised.insert(QStringLiteral("Licenses"), capitalised.take(QStringLiteral("licenses")));
    const std::optional<Login> login = Login::fromJson(capitalised);
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->licenses);

    // "ID", "Id" and "id" each belong to one record.
    QJsonObject userWithId = loginJson();
    userWithId.insert(QStringLiteral("Id"), userWithId.take(QStringLiteral("ID")));
    // The id is required in a record, so renaming its key makes the whole read fail, whereas the
    // renamed optional licenses above were just absent.
    EXPECT_FALSE(Login::fromJson(userWithId));

    QJsonObject licenseWithID = licenseJson();
    licenseWithID.insert(QStringLiteral("ID"), licenseWithID.take(QStringLiteral("Id")));
    EXPECT_FALSE(License::fromJson(licenseWithID));

    QJsonObject accountWithId = accountJson();
    // The account is the record whose id key is all lower case; "Id", right for a license, is
    // wrong here.
    accountWithId.insert(QStringLiteral("Id"), accountWithId.take(QStringLiteral("id")));
    EXPECT_FALSE(Account::fromJson(accountWithId));
}

TEST(SessionRecords, AMissingRequiredFieldAnywhereMakesTheWholeAnswerUnreadable)
{
    // Undefined makes the helpers drop the key, Null makes them write a null. For a required field
    // both count as missing.
    const QJsonValue missing(QJsonValue::Undefined);
    const QJsonValue null(QJsonValue::Null);
    const struct
    {
        QJsonObject answer;
        // The key that the error text must contain, so that a log of the failure shows which
        // member was at fault.
        const char* namedKey;
    } cases[] = {
        {loginWithLicenseMember(QStringLiteral("IsAdmin"), missing), "IsAdmin"},
        {loginWithLicenseMember(QStringLiteral("Credits"), missing), "Credits"},
        {loginWithLicenseMember(QStringLiteral("MonthCreditsUsed"), null), "MonthCreditsUsed"},
        {loginWithLicenseMember(QStringLiteral("Id"), missing), "Id"},
        {loginWithAccountMember(QStringLiteral("CurrentCurrency"), missing), "CurrentCurrency"},
        {loginWithAccountMember(QStringLiteral("CloudImgLimit"), missing), "CloudImgLimit"},
        // A member of the wrong type is as bad as a missing one.
        {loginWithLicenseMember(QStringLiteral("Credits"), QStringLiteral("12500")), "Credits"},
        {loginWithLicenseMember(QStringLiteral("DefaultDomain"), 5), "DefaultDomain"},
    };
    for (const auto& c : cases) {
        Error error;
        // The damage sits one or two levels below the login, yet the login itself must fail: a bad
        // license is neither skipped nor filled with defaults.
        EXPECT_FALSE(Login::fromJson(c.answer, &error)) << c.namedKey;
        EXPECT_TRUE(error.description().contains(QLatin1String(c.namedKey))) << error.description().toStdString();
    }
}

TEST(SessionRecords, OptionalFieldsMayBeMissingOrNull)
{
    const struct
    {
        QJsonObject answer;
        // Each case looks at a different field, so it brings its own test for absence. A date has
        // no optional around it and shows its absence by being invalid.
        std::function<bool(const License&)> absent;
    } cases[] = {
        {loginWithLicenseMember(QStringLiteral("DefaultDomain"), QJsonValue::Undefined),
         [](const License& l) { return !l.defaultDomain; }},
        {loginWithLicenseMember(QStringLiteral("Key"), QJsonValue::Null), [](const License& l) { return !l.key; }},
        {loginWithLicenseMember(QStringLiteral("Account"), QJsonValue::Undefined),
         [](const License& l) { return !l.account; }},
        {loginWithLicenseMember(QStringLiteral("limit"), QJsonValue::Null), [](const License& l) { return !l.limit; }},
        // A date text that is not exactly the JSON date form reads as no date.
        {loginWithLicenseMember(QStringLiteral("CreationDate"), QStringLiteral("2024-01-15T09:30:00.250Z")),
         [](const License& l) { return !l.creationDate.isValid(); }},
    };
    for (const auto& c : cases) {
        const std::optional<Login> login = Login::fromJson(c.answer);
        // Reading must succeed before the predicate runs, because it is given the first license of
        // this login.
        ASSERT_TRUE(login);
        EXPECT_TRUE(c.absent(login->licenses->first()));
    }
}

TEST(SessionRecords, WritingLeavesAbsentFieldsOutAndReadsBackEqual)
{
    const std::optional<Login> login = Login::fromJson(loginJson());
    ASSERT_TRUE(login);
    const QJsonObject written = login->toJsonObject();
    // The answer had no "Company", so the key is left out when writing and not written as null.
    EXPECT_FALSE(written.contains(QStringLiteral("Company")));
    EXPECT_TRUE(written.contains(QStringLiteral("licenses")));
    EXPECT_EQ(written.value(QStringLiteral("currentLicenseId")), QJsonValue(3));
    const QJsonObject license = written.value(QStringLiteral("licenses")).toArray().at(0).toObject();
    EXPECT_EQ(license.value(QStringLiteral("CreationDate")).toString(), "2024-01-15T09:30:00Z");
    // It was read from the number 1 and is written as true: flags take the JSON boolean form on
    // the way out, whatever form they came in.
    EXPECT_EQ(license.value(QStringLiteral("CanSendCampaigns")), QJsonValue(true));
    EXPECT_FALSE(license.contains(QStringLiteral("TrackingOpenURL")));

    const std::optional<Login> again = Login::fromJson(login->toJson());
    ASSERT_TRUE(again);
    // The second login was parsed anew from text, so equality here means that every compared field
    // survived the round trip.
    EXPECT_EQ(*again, *login);
}

TEST(SessionRecords, AStoredStoreKeepsTextsBeginningWithANoBreakSpace)
{
    Store store;
    store.login = *Login::fromJson(loginJson());
    // U+FEFF is also the byte order mark, EF BB BF in UTF-8, which some decoders drop at the start
    // of a text. Put in front of a name, it shows whether reading the file loses it.
    store.login.firstname = QChar(0xFEFF) + QStringLiteral("Claire");
    store.username = QChar(0xFEFF) + QStringLiteral("claire@example.com");
    // The file holds the character itself in UTF-8, not an escape.
    const QByteArray file = store.toJson();
    // Makes sure that the raw character is in the file; if it were escaped, the read below would
    // pass without testing the decoding.
    ASSERT_TRUE(file.contains(store.login.firstname->toUtf8()));

    const std::optional<Store> read = Store::fromJson(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->login.firstname, store.login.firstname);
    EXPECT_EQ(read->username, store.username);
}

TEST(SessionRecords, AStoreKeepsItsFieldsButNotTheOpenedRecord)
{
    Store store;
    store.login = *Login::fromJson(loginJson());
    store.licenseId = QStringLiteral("lic-1");
    // Set on purpose although it is not stored: the written keys must lack it, and the store read
    // back must have none. The licenseId is what remains to find the record again.
    store.license = store.login.licenses->first();
    store.username = QStringLiteral("claire@example.com");
    store.uhash = QStringLiteral("$2b$10$abcdefghijklmnopqrstuu");
    store.credentials = QStringLiteral("Y3PpWYIojHmjxEZ=");

    const QJsonObject written = store.toJsonObject();
    // QJsonObject gives its keys sorted, so the expected list is alphabetical and does not depend
    // on the order in which fields are written.
    EXPECT_EQ(written.keys(),
              (QStringList{"credentials", "licenseId", "login", "uhash", "username"})); // field names as keys

    const std::optional<Store> read = Store::fromJson(store.toJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->login, store.login);
    EXPECT_EQ(read->licenseId, store.licenseId);
    EXPECT_EQ(read->username, store.username);
    EXPECT_EQ(read->uhash, store.uhash);
    EXPECT_EQ(read->credentials, store.credentials);
    EXPECT_FALSE(read->license);

    EXPECT_FALSE(Store::fromJson(QByteArrayLiteral(R"({"licenseId":"x"})"))); // the login is required
    EXPECT_FALSE(Store::fromJson(QByteArrayLiteral("not json")));
}
