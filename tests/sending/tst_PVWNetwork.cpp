/*
 * Runs PVWNetwork against the in-process service one request at a time and checks which delegate
 * callback each request ends in. RecordingDelegate turns every callback into a name in a list plus
 * its values, and step() starts a request, waits for the list to grow and returns the new name.
 * The long run is a chain: token, account, folder, test and version IDs each come from an earlier
 * answer and go into later requests as arguments. The rules test needs no service, because it
 * calls only static functions.
 */
#include "InProcessService.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/UserDefaults.h"
#include "sending/preview/PVWNetwork.h"

#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace accounttest;

namespace {

// Every callback of the client, named as it came, with its values.
struct RecordingDelegate : PVWNetworkDelegate
{
    // Grows over the whole test, in order of arrival, while the value fields below keep only the
    // latest answer. A test must copy text before its next step.
    QStringList calls;
    QString text;
    QString generatedId;
    // Stays -1 until a version is created, so a real count of 0 could be told from no answer.
    int credits = -1;
    QList<PVWCaptureType> types;
    QJsonArray array;

    // Overwrites text on every call, with an empty string when the callback has no value. An ID
    // left from an earlier step therefore cannot pass for the answer to this one.
    void record(const char* call, const QString& value = {})
    {
        calls.append(QString::fromLatin1(call));
        text = value;
    }
    void PVWdidProvideToken(const QString& token) override { record("token", token); }
    void PVWdidFailProvidingToken() override { record("token failed"); }
    void PVWdidProvideAccountID(const QString& id) override { record("account", id); }
    void PVWdidFailProvidingAccountID() override { record("account failed"); }
    void PVWdidRetrieveCaptureTypes(const QList<PVWCaptureType>& list) override
    {
        // Stored before record(), so the list is in place once calls has grown, which is the sign
        // step() waits for. The other callbacks with extra values keep the same order.
        types = list;
        record("types");
    }
    void PVWdidFailRetrievingCaptureTypes() override { record("types failed"); }
    void PVWdidRetrieveFolder(const QString& id) override { record("folder", id); }
    void PVWdidFailRetrieveFolder() override { record("folder failed"); }
    void PVWdidCreateFolder(const QString& id) override { record("folder created", id); }
    void PVWdidFailCreatingFolder() override { record("folder creation failed"); }
    void PVWdidListTests(const QJsonArray& tests) override
    {
        array = tests;
        record("tests");
    }
    void PVWdidFailListingTests() override { record("tests failed"); }
    void PVWdidcreateTest(const QString& id) override { record("test created", id); }
    void PVWdidFailCreatingTest() override { record("test creation failed"); }
    void PVWdidcreateVersion(const QString& id, const QString& generated, int count) override
    {
        generatedId = generated;
        credits = count;
        record("version created", id);
    }
    void PVWdidFailCreatingVersion() override { record("version creation failed"); }
    void PVWdidCheckVersionWithResultingArray(const QJsonArray& captures) override
    {
        array = captures;
        record("version checked");
    }
    void PVWdidFailCheckingVersion() override { record("version check failed"); }
};

class PVWNetworkTest : public InProcessServiceTest
{
protected:
    // Starts one request and waits for its one callback, which it answers.
    QString step(const std::function<void(PVWNetwork&)>& request)
    {
        // A new client for each step, so nothing is carried over inside the client and the token
        // and IDs must travel as arguments. It lives until step() returns, after the callback has
        // come.
        PVWNetwork network(m_delegate);
        // The old size is also the index of the new entry: with 3 calls before, the answer is
        // calls[3].
        const qsizetype before = m_delegate->calls.size();
        request(network);
        EXPECT_TRUE(waitUntil([&] { return m_delegate->calls.size() > before; }, NetworkWaitMs));
        QCoreApplication::processEvents(); // a second callback would show here
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(m_delegate->calls.size(), before + 1) << m_delegate->calls.join(u", ").toStdString();
        // value() gives an empty string when nothing arrived in time, so the caller's comparison
        // fails instead of reading past the end.
        return m_delegate->calls.value(before);
    }

    // Posts settings to the service's script route. Both callbacks set done but only success sets
    // ok, so a refusal ends the wait at once and returns false.
    bool script(const QJsonObject& settings)
    {
        bool done = false;
        bool ok = false;
        APIHttpClient(APIClient::serviceBaseURL())
            .postPath(
                QStringLiteral("standin/pvw/script"), settings,
                [&](const APIOperation&, const QByteArray&) { done = ok = true; },
                [&](const APIOperation&, const Error&) { done = true; });
        return waitUntil([&] { return done; }, NetworkWaitMs) && ok;
    }

    // The same delegate goes to each step's client, so calls adds up within a test. The test
    // framework builds a new fixture object per test, so each one starts with an empty list.
    std::shared_ptr<RecordingDelegate> m_delegate = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST(PVWNetworkRules, LanguageSegmentsCookiesVersionsAndFileNames)
{
    // Only French has a segment of its own here; the other codes fall back to "us". The French
    // code is recognised in either case but returned as written: "FR" stays "FR".
    const std::pair<const char*, const char*> languages[] = {
        {"en", "us"}, {"EN", "us"}, {"zh-Hans", "us"}, {"de", "us"}, {"pt", "us"}, {"fr", "fr"}, {"FR", "FR"}};
    for (const auto& [code, segment] : languages)
        EXPECT_EQ(PVWNetwork::languageSegment(QString::fromLatin1(code)), QString::fromLatin1(segment)) << code;

    // Several Set-Cookie headers arrive joined by line breaks, so the cookie has to be found on a
    // later line and its value cut at the semicolon.
    EXPECT_EQ(PVWNetwork::tokenOfSetCookie("JSESSIONID=abc; Path=/pvw; HttpOnly\n"
                                           "SPRING_SECURITY_REMEMBER_ME_COOKIE=tok42; Path=/"),
              QStringLiteral("tok42"));
    // The part after the last equals sign is kept: "a=b=c" gives "c".
    EXPECT_EQ(PVWNetwork::tokenOfSetCookie("SPRING_SECURITY_REMEMBER_ME_COOKIE=a=b=c; Path=/"), QStringLiteral("c"));
    EXPECT_TRUE(PVWNetwork::tokenOfSetCookie("JSESSIONID=abc; Path=/").isEmpty());

    // IDs that are not numbers become "0", as "x" does here, and keep their place in the list.
    const QJsonObject version =
        PVWNetwork::versionBody({QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("x")}).object();
    EXPECT_EQ(version.value(QStringLiteral("generatedId")).toString(), QStringLiteral("toCreate"));
    EXPECT_EQ(version.value(QStringLiteral("description")).toString(), QStringLiteral("test"));
    QStringList ids;
    // toString() gives an empty string for a JSON number, so this also checks that the request
    // carries its IDs as text.
    for (const QJsonValue& capture : version.value(QStringLiteral("captures")).toArray())
        ids << capture[QStringLiteral("captureType")][QStringLiteral("id")].toString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("0")}));

    // Both kinds of slash, a double dot anywhere, a leading dot, a NUL and an empty name are
    // refused. The NUL case passes its length of 7, otherwise the string would end after "a".
    const std::pair<QString, bool> names[] = {{QStringLiteral("capture-1-9.png"), true},
                                              {QStringLiteral("Shot_2.PNG"), true},
                                              {QStringLiteral("../capture.png"), false},
                                              {QStringLiteral("a/b.png"), false},
                                              {QStringLiteral("a\\b.png"), false},
                                              {QStringLiteral("a..png"), false},
                                              {QStringLiteral(".hidden"), false},
                                              {QString::fromUtf8("a\0b.png", 7), false},
                                              {QString(), false}};
    for (const auto& [name, plain] : names) {
        EXPECT_EQ(PVWNetwork::isPlainFileName(name), plain) << name.toStdString();
        // A refused name gives an empty address, so callers can test the address alone.
        EXPECT_EQ(PVWNetwork::photoUrlForFilename(name).isEmpty(), !plain) << name.toStdString();
    }
}

// Steps whose IDs are needed further on use ASSERT, since the rest of the chain has no meaning
// without them.
TEST_F(PVWNetworkTest, ARunGoesFromTheSignInToDownloadableCaptures)
{
    // With 0 seconds the captures are finished by the first version check, so the test needs no
    // repeated polling.
    ASSERT_TRUE(script({{QStringLiteral("finishSeconds"), 0}}));
    ASSERT_EQ(step([](PVWNetwork& n) { n.provideToken(); }), QStringLiteral("token"));
    const QString token = m_delegate->text;
    ASSERT_FALSE(token.isEmpty());
    ASSERT_EQ(step([&](PVWNetwork& n) { n.provideAccountIDWithToken(token); }), QStringLiteral("account"));
    const QString account = m_delegate->text;

    ASSERT_EQ(step([&](PVWNetwork& n) { n.retriveCatureTypesWithToken(token, account); }), QStringLiteral("types"));
    ASSERT_FALSE(m_delegate->types.isEmpty());
    const auto noImage = std::find_if(m_delegate->types.cbegin(), m_delegate->types.cend(),
                                      [](const PVWCaptureType& type) { return type.PVWisWithoutImage; });
    ASSERT_NE(noImage, m_delegate->types.cend());
    EXPECT_TRUE(noImage->PVWisWebmail);

    // The account's folder: missing, made, then found.
    EXPECT_EQ(step([&](PVWNetwork& n) { n.retrieveFolderWithToken(token, account, QStringLiteral("Atelier é")); }),
              QStringLiteral("folder failed"));
    // The name has a space and an accent, so creation and lookup must encode it alike or the
    // second lookup would not find the folder.
    ASSERT_EQ(step([&](PVWNetwork& n) { n.createFolderWithToken(token, account, QStringLiteral("Atelier é")); }),
              QStringLiteral("folder created"));
    const QString folder = m_delegate->text;
    EXPECT_EQ(step([&](PVWNetwork& n) { n.retrieveFolderWithToken(token, account, QStringLiteral("Atelier é")); }),
              QStringLiteral("folder"));
    EXPECT_EQ(m_delegate->text, folder);

    ASSERT_EQ(step([&](PVWNetwork& n) { n.createTestWithToken(token, account, folder, QStringLiteral("Camp")); }),
              QStringLiteral("test created"));
    const QString test = m_delegate->text;
    ASSERT_EQ(step([&](PVWNetwork& n) { n.listTestWithToken(token, account, folder); }), QStringLiteral("tests"));
    ASSERT_EQ(m_delegate->array.size(), 1);
    EXPECT_EQ(m_delegate->array[0][QStringLiteral("description")].toString(), QStringLiteral("Camp"));

    ASSERT_EQ(step([&](PVWNetwork& n) {
                  n.createVersionWithToken(token, account, folder, test, {QStringLiteral("9"), QStringLiteral("12")});
              }),
              QStringLiteral("version created"));
    const QString version = m_delegate->text;
    // Two capture types were asked for, "9" and "12", so the count is 2 and the check below lists
    // two captures.
    EXPECT_EQ(m_delegate->credits, 2);
    EXPECT_FALSE(m_delegate->generatedId.isEmpty());

    ASSERT_EQ(step([&](PVWNetwork& n) { n.checkVersionWithToken(token, account, version); }),
              QStringLiteral("version checked"));
    ASSERT_EQ(m_delegate->array.size(), 2);
    const QJsonObject capture = m_delegate->array[0].toObject();
    EXPECT_EQ(capture[QStringLiteral("state")].toString(), QStringLiteral("CAPTURE_PROCESSED_BY_VM"));
    // The first capture answers the first type requested. The reply holds this ID as a number,
    // although the request sends it as text.
    EXPECT_EQ(capture[QStringLiteral("captureType")][QStringLiteral("id")].toInt(), 9);

    // The capture downloads from its address as a picture.
    const QString url = PVWNetwork::photoUrlForFilename(capture[QStringLiteral("fileName")].toString());
    // photoUrlForFilename returns nothing for a name that is not plain, so this also checks the
    // file name the service chose.
    ASSERT_FALSE(url.isEmpty());
    QNetworkAccessManager manager;
    // Declared after the manager and so destroyed before it, which keeps the manager from deleting
    // a reply the pointer still owns.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, NetworkWaitMs));
    // Bytes that do not decode give a null image of width 0, so this one check covers both the
    // download and the picture.
    EXPECT_EQ(QImage::fromData(reply->readAll()).width(), 600);
}

TEST_F(PVWNetworkTest, RefusedOrUnansweredStepsReachTheirFailures)
{
    // A wrong password: the sign-in redirects without the token.
    UserDefaults::setValue(PVWNetwork::PasswordKey, QStringLiteral("wrong"));
    EXPECT_EQ(step([](PVWNetwork& n) { n.provideToken(); }), QStringLiteral("token failed"));
    // Removed at once, so that the steps below do not run with the wrong password.
    UserDefaults::remove(PVWNetwork::PasswordKey);

    // A token the service never gave.
    const QString forged = QStringLiteral("forged");
    EXPECT_EQ(step([&](PVWNetwork& n) { n.provideAccountIDWithToken(forged); }), QStringLiteral("account failed"));
    EXPECT_EQ(step([&](PVWNetwork& n) { n.retriveCatureTypesWithToken(forged, QStringLiteral("4242")); }),
              QStringLiteral("types failed"));
    EXPECT_EQ(
        step([&](PVWNetwork& n) { n.checkVersionWithToken(forged, QStringLiteral("4242"), QStringLiteral("1")); }),
        QStringLiteral("version check failed"));

    // No service at all: every step fails, none waits for ever.
    useService(QStringLiteral("http://127.0.0.1:1/"));
    // The IDs are arbitrary, because no request gets as far as being answered. std::function lets
    // lambdas of different types share one table.
    const std::pair<std::function<void(PVWNetwork&)>, const char*> steps[] = {
        {[](PVWNetwork& n) { n.provideToken(); }, "token failed"},
        {[](PVWNetwork& n) {
             n.retrieveFolderWithToken(QStringLiteral("t"), QStringLiteral("1"), QStringLiteral("f"));
         },
         "folder failed"},
        {[](PVWNetwork& n) { n.listTestWithToken(QStringLiteral("t"), QStringLiteral("1"), QStringLiteral("2")); },
         "tests failed"},
        {[](PVWNetwork& n) {
             n.createVersionWithToken(QStringLiteral("t"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), {QStringLiteral("9")});
         },
         "version creation failed"},
    };
    // step() also fails when no callback comes within its time limit or when a second one follows.
    for (const auto& [request, failure] : steps)
        EXPECT_EQ(step(request), QString::fromLatin1(failure));
}
