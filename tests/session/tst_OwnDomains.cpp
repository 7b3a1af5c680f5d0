// A sending domain of the user's own, delegated or configured by hand, against the
// stand-in service: the TXT proof, the requests each way sends, what is saved, and the
// refusals that save nothing.
#include "DomainSessionTest.h"

#include "account/Account.h"
#include "domains/OwnDomain.h"
#include "session/AccountDomains.h"

#include <QCryptographicHash>

using namespace accounttest;

namespace {

// The shop account opened, the test driving the requests; the periodic check runs.
class OwnDomainTest : public DomainSessionTest
{
protected:
    // The base is set up first because openShop needs its service. A failed assertion here keeps
    // the test body from running, so tests can use the manager and the owner without testing them
    // again.
    void SetUp() override
    {
        DomainSessionTest::SetUp();
        m_manager = openShop();
        ASSERT_TRUE(m_manager);
        // The order is account id, user id, licence id. The TXT value is computed from the account
        // id, and the licence id is sent along with the proof.
        m_owner = {m_shop->account->uid, m_manager->store().login.uid, m_shop->uid};
    }

    // Turns a callback request into a plain call: it passes the request a callback that stores the
    // outcome, then waits for it. After a timeout the test is marked failed and a default Outcome
    // is returned, so callers have a value to compare.
    OwnDomain::Outcome run(const std::function<void(std::function<void(const OwnDomain::Outcome&)>)>& way)
    {
        std::optional<OwnDomain::Outcome> outcome;
        way([&outcome](const OwnDomain::Outcome& ended) { outcome = ended; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, NetworkWaitMs));
        return outcome.value_or(OwnDomain::Outcome());
    }
    OwnDomain::Outcome delegate(const QString& subdomain)
    {
        // The generic lambda lets run() supply the completion callback, so the request functions
        // keep their own signatures.
        return run([&](auto done) { OwnDomain::delegate(m_manager->apiClient(), m_owner, subdomain, done); });
    }
    OwnDomain::Outcome configure(const QString& domain, const QString& tracking, const QString& image)
    {
        return run([&](auto done) {
            OwnDomain::configureByHand(m_manager->apiClient(), m_owner, domain, tracking, image, done);
        });
    }

    // The service's record of the shop account's domain; empty without one.
    QJsonObject savedOnService(const QString& name)
    {
        // The domains sit in a JSON text column. Unreadable text or a missing key gives an empty
        // array, so the loop finds nothing and the caller gets an empty object.
        const QJsonArray domains =
            QJsonDocument::fromJson(queryText("SELECT details FROM accounts WHERE id = ?1", shopAccountId()).toUtf8())
                .object()
                .value("Domains")
                .toArray();
        for (const QJsonValue& value : domains) {
            if (value.toObject().value("Id").toString() == name)
                return value.toObject();
        }
        return {};
    }

    // The checks of that kind the service received, those whose path or TXT owner holds
    // `about` (the
    // periodic check of the account's own domain runs meanwhile).
    QList<QJsonObject> checks(const QString& kind, const QString& about = QString())
    {
        QList<QJsonObject> found;
        for (const QJsonValue& check : standIn("GET", "standin/domains/checks").value("checks").toArray()) {
            const QJsonObject object = check.toObject();
            // A creation or configuration request names its domain in the path and a TXT request
            // names it in the body, so both are searched. The space keeps the end of one and the
            // start of the other from forming a match together.
            const QString subject =
                object.value("path").toString() + ' ' + object.value("body").toObject().value("domainName").toString();
            // The default empty text is contained in any subject, so leaving it out selects on the
            // kind alone.
            if (object.value("kind").toString() == kind && subject.contains(about))
                found.append(object);
        }
        return found;
    }

    // Kept for the whole test, because the requests and the periodic check work on this open
    // session.
    std::shared_ptr<StoreManager> m_manager;
    OwnDomain::Owner m_owner;
};

// Separate suites for the two ways of adding a domain, so that each can be run by name; both use
// the same setup and helpers.
class OwnDomainDelegation : public OwnDomainTest
{};

class OwnDomainByHand : public OwnDomainTest
{};

// Computes the expected digest directly with Qt, so the tests do not check OwnDomain's result
// against OwnDomain's own code.
QString sha1Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
}

} // namespace

TEST(OwnDomainRules, TheTxtValueIsTheUpperCaseSha1OfTheAccountAndTheName)
{
    // The digest of "abc", a published test vector.
    EXPECT_EQ(OwnDomain::txtValue("ab", "c"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // The account and the name are joined without a separator, as "ab" and "c" give "abc" above.
    // The accented name also fixes the encoding: the digest is taken over UTF-8 bytes.
    EXPECT_EQ(OwnDomain::txtValue("acc-1", QString::fromUtf8("café")),
              sha1Hex(QString::fromUtf8("acc-1café").toUtf8()));
    EXPECT_EQ(OwnDomain::txtRecord("example.com", "AB"), "example.com IN TXT \"AB\"");
    const QStringList lines = OwnDomain::nameServerRecords("news").split('\n');
    // Asserted, not merely expected, because at(0) and at(1) below need both lines to exist.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("news IN NS %1").arg(OwnDomain::NameServers[0]));
    EXPECT_EQ(lines.at(1), QStringLiteral("news IN NS %1").arg(OwnDomain::NameServers[1]));
}

// Keeps two answers apart: whether the text is a proper host name, and whether it can be
// delegated. "example.com" is well formed but not accepted, since it has no registrable domain
// above it.
TEST(OwnDomainRules, OnlyAWellFormedProperSubdomainIsDelegated)
{
    struct Case
    {
        const char* text;
        // A row is true here only if the name is well formed and also lies below a registrable
        // domain. The parent is what remains after the first label: "news.mail.news.example.co.uk"
        // gives "mail.news.example.co.uk", even though "news" occurs again.
        bool accepted;
        bool wellFormed;
        const char* parent;
    };
    const Case cases[] = {
        {"news.example.com", true, true, "example.com"},
        {"news.mail.news.example.co.uk", true, true, "mail.news.example.co.uk"},
        {"news.atelier-lumiere.example", true, true, "atelier-lumiere.example"},
        {"example.com", false, true, ""}, // the registrable domain itself
        {"co.uk", false, true, ""}, // a public suffix
        {"a/b.example.com", false, false, ""},
        {"news example.com", false, false, ""},
        {"news..example.com", false, false, ""},
        {"news_letter.example.com", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case& test : cases) {
        const OwnDomain::Subdomain found = OwnDomain::checkSubdomain(QString::fromLatin1(test.text));
        EXPECT_EQ(found.accepted, test.accepted) << test.text;
        EXPECT_EQ(found.wellFormed, test.wellFormed) << test.text;
        EXPECT_EQ(found.parent, QString::fromLatin1(test.parent)) << test.text;
    }
}

TEST_F(OwnDomainDelegation, TheSubdomainIsProvenDelegatedSavedAndMovedOnByTheNextCheck)
{
    const QString name = "news.example.com";
    const OwnDomain::Outcome outcome = delegate(name);
    ASSERT_EQ(outcome.step, OwnDomain::Outcome::Saved);
    ASSERT_TRUE(outcome.domain);
    EXPECT_EQ(outcome.domain->uid(), name);
    EXPECT_EQ(outcome.domain->validity(), Domain::DelegationRequested);
    // The caller supplied no tracking or image host, so these come from the name itself:
    // news.example.com gives eye.news.example.com and img.news.example.com.
    EXPECT_EQ(outcome.domain->effectiveTrackingDomain(), "eye." + name);
    EXPECT_EQ(outcome.domain->effectiveImgDomain(), "img." + name);

    // The TXT proof on the parent: SHA-1 of the account and the first label.
    const QList<QJsonObject> txt = checks("txt");
    // Exactly one proof is expected; the assertion also protects the call to first() below.
    ASSERT_EQ(txt.size(), 1);
    const QJsonObject body = txt.first().value("body").toObject();
    EXPECT_EQ(body.value("domainName").toString(), "example.com");
    // Delegation hashes the account id with "news" alone, because the record is placed on the
    // parent. The way by hand hashes the whole domain instead.
    EXPECT_EQ(body.value("txt").toString(), sha1Hex((m_shop->account->uid + "news").toUtf8()));
    EXPECT_EQ(body.value("licenseId").toString(), m_shop->uid);
    const QList<QJsonObject> creation = checks("creation");
    ASSERT_EQ(creation.size(), 1);
    EXPECT_EQ(creation.first().value("path").toString(), "/re/api/domains/news.example.com/create/delegation");
    EXPECT_EQ(savedOnService(name).value("Validity").toInt(), Domain::DelegationRequested);

    // In the account, its record and the stored sign-in; the periodic check moves it on.
    ASSERT_TRUE(AccountDomains::add(*m_manager, outcome.domain));
    // Read from the store, which is a different record from the session's list of domains queried
    // below; add has to update both.
    const QJsonArray stored = m_manager->store().license->account->domains.value_or(QJsonArray());
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(),
                            [&](const QJsonValue& value) { return value.toObject().value("Id").toString() == name; }));
    // The pointer is tested first because the session may not list the domain yet when the wait
    // begins.
    ASSERT_TRUE(waitUntil([&] { return domain(name) && domain(name)->validity() == Domain::Valid; }, NetworkWaitMs));
    // The new code reaches the service by a request of its own after the session has changed,
    // hence a second wait.
    EXPECT_TRUE(
        waitUntil([&] { return savedOnService(name).value("Validity").toInt() == Domain::Valid; }, NetworkWaitMs));
}

// Stops the delegation at each of its steps in turn: the proof, the creation, and the check of the
// name before anything is sent.
TEST_F(OwnDomainDelegation, ARefusedProofOrNameSavesNothing)
{
    setVerdict("example.org", "Txt", "missing");
    // The verdict was set on example.org, not on the subdomain, because the proof is looked up on
    // the parent. With no proof, the creation request must not follow.
    EXPECT_EQ(delegate("news.example.org").step, OwnDomain::Outcome::TxtRefused);
    EXPECT_TRUE(checks("creation").isEmpty());
    EXPECT_TRUE(savedOnService("news.example.org").isEmpty());

    setVerdict("news.example.net", "Create", "refused");
    // Here the proof passes and the creation is refused; that verdict is keyed by the subdomain,
    // the name the creation request carries.
    EXPECT_EQ(delegate("news.example.net").step, OwnDomain::Outcome::DelegationRefused);
    EXPECT_TRUE(savedOnService("news.example.net").isEmpty());

    // Names that break the rules never reach the service.
    const qsizetype sent = checks("txt").size();
    // The last name holds percent-encoded dots. It has to be refused as typed, since decoding it
    // later would change the path of the request.
    for (const char* name : {"a/b.example.com", "example.com", "news example.com", "x.%2e%2e"})
        EXPECT_EQ(delegate(QString::fromLatin1(name)).step, OwnDomain::Outcome::NameRefused) << name;
    // Compared with the earlier count and not with zero, because the two delegations above already
    // sent their own proofs.
    EXPECT_EQ(checks("txt").size(), sent);
    EXPECT_TRUE(savedOnService("a/b.example.com").isEmpty());
}

TEST_F(OwnDomainByHand, AnAcceptedConfigurationIsSavedValid)
{
    const QString name = "mail.example.org";
    const OwnDomain::Outcome outcome = configure(name, "track." + name, "img." + name);
    ASSERT_EQ(outcome.step, OwnDomain::Outcome::Saved);
    // Goes straight to valid: the configuration is checked as part of the request, whereas a
    // delegated domain is saved as requested and moves on at a later check.
    EXPECT_EQ(outcome.domain->validity(), Domain::Valid);
    EXPECT_EQ(outcome.domain->effectiveTrackingDomain(), "track." + name);
    // The TXT proof on the domain itself: SHA-1 of the account and the whole domain.
    const QJsonObject body = checks("txt").first().value("body").toObject();
    EXPECT_EQ(body.value("domainName").toString(), name);
    EXPECT_EQ(body.value("txt").toString(), sha1Hex((m_shop->account->uid + name).toUtf8()));
    // Filtered by name because the periodic check asks for the configuration of the account's
    // other domain in the meantime.
    ASSERT_EQ(checks("configuration", name).size(), 1);
    EXPECT_EQ(checks("configuration", name).first().value("path").toString(),
              "/re/api/domains/" + name + "/configuration/check?tkDomain=track." + name + "&imgDomain=img." + name);
    EXPECT_EQ(savedOnService(name).value("Validity").toInt(), Domain::Valid);
}

// Runs one row per verdict, then a request with a malformed host. The outcome must name the step
// that failed, and for a bad configuration the message key tells which part was wrong.
TEST_F(OwnDomainByHand, AWrongConfigurationTellsWhatIsWrongAndSavesNothing)
{
    struct Case
    {
        const char* domain;
        const char* check;
        const char* verdict;
        OwnDomain::Outcome::Step step;
        const char* reasonKey;
    };
    const Case cases[] = {
        {"spf.example.org", "Configuration", "spf", OwnDomain::Outcome::BadConfiguration,
         "UcSettingsDomainsOwn_BadConfigurationSpf"},
        {"tk.example.org", "Configuration", "tracking", OwnDomain::Outcome::BadConfiguration,
         "UcSettingsDomainsOwn_BadConfigurationTk"},
        {"img.example.org", "Configuration", "image", OwnDomain::Outcome::BadConfiguration,
         "UcSettingsDomainsOwn_BadConfigurationImg"},
        // Answered without "ACCEPTED": the same bad-configuration message, nothing saved.
        {"refused.example.org", "Configuration", "refused", OwnDomain::Outcome::BadConfiguration, ""},
        {"notxt.example.org", "Txt", "missing", OwnDomain::Outcome::TxtRefused, ""},
    };
    // Each row has a domain of its own, so a verdict or a record left by one row cannot affect the
    // next.
    for (const Case& test : cases) {
        const QString name = QString::fromLatin1(test.domain);
        setVerdict(name, test.check, test.verdict);
        const OwnDomain::Outcome outcome = configure(name, "t." + name, "i." + name);
        EXPECT_EQ(outcome.step, test.step) << test.domain;
        EXPECT_EQ(outcome.reasonKey, QString::fromLatin1(test.reasonKey)) << test.domain;
        EXPECT_TRUE(savedOnService(name).isEmpty()) << test.domain;
    }
    // A host that is no domain name is not sent.
    EXPECT_EQ(configure("mail.example.org", "a/b.mail.example.org", "img.mail.example.org").step,
              OwnDomain::Outcome::NameRefused);
    // Both lists are empty, so the tracking and image hosts are examined before the TXT proof is
    // requested, not just before the configuration check that uses them. No row above uses this
    // domain, so nothing else can fill the lists.
    EXPECT_TRUE(checks("txt", "mail.example.org").isEmpty());
    EXPECT_TRUE(checks("configuration", "mail.example.org").isEmpty());
}
