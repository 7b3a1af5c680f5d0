// The stand-in's shop: a purchase of credits adds them and moves their validity, once
// per idempotency key; a send costs the credits of its readers; domain names are
// checked before any check or purchase.
#include "InProcessService.h"

#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"
#include "api/MultipartFormData.h"
#include "core/Gzip.h"
#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/UserStore.h"
#include "routing/SendDocumentCheck.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace accounttest;

namespace {

// Fixture of the shop tests. Requests go out with the demo user's session and, unless told
// otherwise, on the first account. Credits and validity are read back from the database and not
// from the answers, so a test sees what was really stored.
class ServiceShop : public InProcessServiceTest
{
protected:
    void SetUp() override
    {
        InProcessServiceTest::SetUp();
        UserStore users(m_service->database());
        const auto demo = *users.findByUsername(Seed::DemoUsername);
        m_user = demo.id;
        m_token = users.openSession(demo.id, {})->toUtf8();
        // Needs two licenses: the first account is the one that the helpers below measure, the
        // second serves to show that purchases do not cross accounts.
        const QList<LicenseRow> licenses = AccountStore(m_service->database()).licensesOfUser(demo.id);
        m_account = licenses.at(0).accountId;
        m_otherAccount = licenses.at(1).accountId;
    }

    struct Answer
    {
        // Stays -1 until an answer is recorded, which is also what the wait in call() looks at.
        int status = -1;
        QJsonObject body;
    };
    // Sends one request and blocks until its answer is in, successful or not. An empty `account`
    // means the first one. The extra headers are set last, so one that repeats a name set above
    // replaces that value.
    Answer call(const QByteArray& method, const QString& path, const QByteArray& content,
                const QList<QPair<QByteArray, QByteArray>>& headers = {}, const QString& account = {})
    {
        APIHttpClient client(APIClient::serviceBaseURL());
        Error error;
        APIHttpClient::Request request{method, QNetworkRequest(*client.urlForPath(path, &error)), content};
        request.request.setRawHeader("Authorization", APIHeaders::authorization());
        request.request.setRawHeader("token", m_token);
        request.request.setRawHeader("accountId", (account.isEmpty() ? m_account : account).toUtf8());
        for (const auto& [name, value] : headers)
            request.request.setRawHeader(name, value);
        Answer answer;
        auto record = [&](const APIOperation& operation, const auto&) {
            answer.status = operation.statusCode;
            answer.body = objectOf(operation.body);
        };
        client.enqueue(request, record, record);
        EXPECT_TRUE(waitUntil([&] { return answer.status != -1; }, NetworkWaitMs));
        return answer;
    }
    // Buys a month's pack of credits. The buyer is named both in the account header and in the
    // body, and the two always agree here. An empty key leaves the Idempotency-Key header out
    // altogether.
    Answer purchase(const QString& key, const QString& account = {})
    {
        const QString buyer = account.isEmpty() ? m_account : account;
        QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
        if (!key.isEmpty())
            headers.append({"Idempotency-Key", key.toUtf8()});
        return call("POST", QStringLiteral("users/purchase?Product=Credits&Step=0&Validity=Month"),
                    QJsonDocument(QJsonObject{{"AccountID", buyer}, {"UserID", m_user}}).toJson(), headers, buyer);
    }

    // Credits of the first account only; a purchase for the other account does not show here.
    // Gives -1 when the user has no license on it, a value that cannot be mistaken for an empty
    // balance.
    qint64 credits() const
    {
        for (const LicenseRow& license : AccountStore(m_service->database()).licensesOfUser(m_user)) {
            if (license.accountId == m_account)
                return license.credits;
        }
        return -1;
    }
    // End of the first account's validity, parsed from the account's details. A missing or
    // malformed date gives an invalid QDateTime, so check isValid() before comparing. The format
    // has no milliseconds, and two values read here compare to the second.
    QDateTime validUntil() const
    {
        return QDateTime::fromString(AccountStore(m_service->database())
                                         .account(m_account)
                                         ->details.value(QStringLiteral("CreditsExpirationDate"))
                                         .toString(),
                                     Qt::ISODate);
    }

    QString m_user;
    QByteArray m_token;
    QString m_account;
    QString m_otherAccount;
};

} // namespace

TEST_F(ServiceShop, APurchaseOfCreditsMovesTheirValidityAndItsKeyChargesOnce)
{
    const qint64 before = credits();
    const QDateTime lapsed = validUntil();
    ASSERT_TRUE(lapsed.isValid());
    // The rest of the test depends on this: a lapsed validity restarts from now, while one still
    // running is extended from its end, as the second order shows further down.
    ASSERT_LT(lapsed, QDateTime::currentDateTimeUtc()) << "the demo's credits have lapsed";

    const Answer first = purchase(QStringLiteral("order-1"));
    ASSERT_EQ(first.status, 200);
    const qint64 pack = first.body.value("Credits").toInteger();
    // With a pack of zero credits the sums below would hold even if nothing had been added.
    ASSERT_GT(pack, 0);
    EXPECT_EQ(credits(), before + pack);
    // Lapsed credits are valid a month from now.
    const QDateTime month = validUntil();
    // A calendar month lasts 28 to 31 days; the bounds of 27 and 32 leave a day on either side for
    // the time the test takes and for the dropped fraction of a second.
    EXPECT_GT(month, QDateTime::currentDateTimeUtc().addDays(27));
    EXPECT_LT(month, QDateTime::currentDateTimeUtc().addDays(32));
    EXPECT_EQ(first.body.value("CreditsExpirationDate").toString(), month.toString(Qt::ISODate));

    // The same order sent again (its answer was lost): the first answer, nothing charged.
    const Answer again = purchase(QStringLiteral("order-1"));
    EXPECT_EQ(again.status, 200);
    // The whole body is compared, so the repeated answer must carry the credits and the date of
    // the first purchase, not values computed anew.
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(credits(), before + pack);
    EXPECT_EQ(validUntil(), month);

    // Another order: another pack, a month more.
    ASSERT_EQ(purchase(QStringLiteral("order-2")).status, 200);
    EXPECT_EQ(credits(), before + 2 * pack);
    // Counted from the end of the first month and not from now. addMonths() keeps the day where it
    // can: a validity to 31 January moves to the last day of February.
    EXPECT_EQ(validUntil(), month.addMonths(1));

    // A key is one account's: another account's purchase under it is refused.
    EXPECT_EQ(purchase(QStringLiteral("order-2"), m_otherAccount).status, 422);
    // A key of 129 characters is refused as malformed, 400, whereas a key already used by another
    // account gives 422.
    EXPECT_EQ(purchase(QString(QStringLiteral("k")).repeated(129)).status, 400);
    // Covers both refusals above: neither may take or add credits on the first account.
    EXPECT_EQ(credits(), before + 2 * pack);
}

TEST_F(ServiceShop, ASendLowersTheCreditsByWhatItsReadersCost)
{
    const struct
    {
        const char* name;
        qint64 kind;
        // The size the send declares. The html is the same nine bytes in each case, so the cost
        // can follow only the kind and this number.
        qint64 bodySize;
        qint64 cost; // for two readers
    } cases[] = {
        {"a send of a small message", 1, 12, 2},
        {"a split message", 3, 250000, 4},
        // A test costs what its popin says: each tester's message.
        {"a test", 0, 12, 2},
        {"a preview", 2, 12, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New identifiers for each case, s1 in c1, then s2 in c2 and so on. Reusing one would
        // replace an earlier send or collide with another campaign, and the cost measured would no
        // longer be that of a new send.
        const QString sendId = QStringLiteral("s%1").arg(++n);
        QJsonObject send{{"id", sendId},
                         {"kind", c.kind},
                         {"subject", "Hello"},
                         {"to", QJsonObject{{"email", "{{recipient.email}}"}}},
                         {"body", QJsonObject{{"html", QJsonObject{{"content", "<p>Hi</p>"}}}}},
                         {"bodySize", c.bodySize}};
        // Must come after the subject, the body and the size are in the object, since the checksum
        // covers them; the size differs between cases and so does the result.
        send.insert("checksum", SendDocumentCheck::expectedChecksum(send));
        const QJsonObject campaign{{"id", QStringLiteral("c%1").arg(n)},
                                   {"displayName", "Spring"},
                                   {"infos", QJsonObject{{"software", "ZK_MAC"}}},
                                   {"sends", QJsonArray{send}}};
        MultipartFormData form;
        form.addFile(QStringLiteral("recipients-") + sendId, QStringLiteral("recipients-") + sendId,
                     "application/octet-stream",
                     Gzip::compress("{\"id\":\"r1\",\"email\":\"a@b.org\",\"fields\":{}}\n"
                                    "{\"id\":\"r2\",\"email\":\"c@d.org\",\"fields\":{}}\n"));
        form.addFile(QStringLiteral("campaign"), QStringLiteral("campaign"), "application/octet-stream",
                     Gzip::compress(QJsonDocument(campaign).toJson(QJsonDocument::Compact)));
        // Read again for each case because the earlier sends have already lowered the balance. The
        // first case must take 2 credits, one for each of the two readers, and the split message
        // 4, two for each.
        const qint64 before = credits();
        const Answer answer =
            call("POST", QStringLiteral("re/api/campaigns"), form.body(), {{"Content-Type", form.contentType()}});
        ASSERT_EQ(answer.status, 200) << QJsonDocument(answer.body).toJson().toStdString();
        EXPECT_EQ(before - credits(), c.cost);
    }
}

// A paid order is invoiced in the current year, once however often it is sent, and its
// pack becomes the account's last purchase.
TEST_F(ServiceShop, APaidOrderIsInvoicedOnceAndIsTheLastPurchase)
{
    // Lists the first account's invoices of the current year as "amount/means of payment", read
    // again at each call. An order invoiced twice would show as two equal entries.
    const auto invoicesOfThisYear = [&] {
        QStringList amounts;
        Database::Statement statement(m_service->database(),
                                      "SELECT amount, payment_means FROM invoices WHERE account_id = ?1 AND year = ?2");
        statement.bind(1, m_account).bind(2, QDate::currentDate().year());
        while (statement.next())
            amounts.append(statement.text(0) + u'/' + statement.text(1));
        return amounts;
    };
    // Starting from none, the single entry expected below can only come from the order sent here.
    ASSERT_TRUE(invoicesOfThisYear().isEmpty());
    ASSERT_EQ(purchase(QStringLiteral("order-invoiced")).status, 200);
    ASSERT_EQ(purchase(QStringLiteral("order-invoiced")).status, 200);
    // The smallest monthly pack in euros: 39.90 and 20 % of tax.
    EXPECT_EQ(invoicesOfThisYear(), QStringList{QStringLiteral("47.88 €/Card")});
    EXPECT_EQ(AccountStore(m_service->database())
                  .account(m_account)
                  ->details.value(QStringLiteral("InitialCredits"))
                  .toInteger(),
              5000);
    // Another account's order is invoiced to that account.
    EXPECT_EQ(purchase(QStringLiteral("order-other"), m_otherAccount).status, 200);
    // The list is limited to the first account, so an invoice booked to the wrong account would
    // make it two.
    EXPECT_EQ(invoicesOfThisYear().size(), 1);
}

TEST_F(ServiceShop, ADomainNameThatIsNotOneIsRefusedBeforeAnyCheckOrPurchase)
{
    // A label of a domain name may have 63 characters at most; this one has 64 and is otherwise
    // well formed.
    const QString tooLong = QString(QStringLiteral("a")).repeated(64) + QStringLiteral(".example");
    const QString hundredKilobytes = QString(QStringLiteral("b")).repeated(100 * 1024) + QStringLiteral(".example");
    // One broken rule each: a single label, a hyphen at the start, a hyphen at the end, an empty
    // label, an underscore, and a label that is too long.
    const QString names[] = {
        QStringLiteral("example"),    QStringLiteral("-bad.example"),        QStringLiteral("bad-.example"),
        QStringLiteral("a..example"), QStringLiteral("under_score.example"), tooLong,
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(80).toStdString());
        // The three routes take the name from the path, and each must refuse it by itself: a check
        // on one of them would not cover the others.
        EXPECT_EQ(call("GET", QStringLiteral("re/api/domains/%1/configuration/check").arg(name), {}).status, 400);
        EXPECT_EQ(call("GET", QStringLiteral("re/api/domains/%1/availability").arg(name), {}).status, 400);
        EXPECT_EQ(
            call("POST", QStringLiteral("re/api/domains/%1").arg(name), "{}", {{"Content-Type", "application/json"}})
                .status,
            400);
    }
    // Here the name travels in the JSON body. Slashes, line ends, markup and a name of 100 KB thus
    // arrive unchanged, where a path would be split or altered by them.
    const auto saved = [&](const QString& name) {
        return call(
                   "POST", QStringLiteral("users/domains"),
                   QJsonDocument(QJsonObject{{"AccountID", m_account}, {"DomainName", name}, {"Validity", 0}}).toJson(),
                   {{"Content-Type", "application/json"}})
            .status;
    };
    // The message printed on failure is limited to 40 characters because the last name is over
    // 100,000 long.
    for (const QString& name : {QStringLiteral("../../etc"), QStringLiteral("new\nline.example"),
                                QStringLiteral("<b>x</b>.example"), hundredKilobytes})
        EXPECT_EQ(saved(name), 400) << name.left(40).toStdString();
    // Well-formed names still pass, internationalised ones in their ASCII form.
    EXPECT_EQ(saved(QStringLiteral("news.example.org")), 200);
    EXPECT_EQ(saved(QStringLiteral("xn--caf-dma.example")), 200);
    // Shows that the route does answer 200 for a usable name, so the refusals above are due to the
    // names and not to the route.
    EXPECT_EQ(call("GET", QStringLiteral("re/api/domains/fresh-name.example/availability"), {}).status, 200);
}
