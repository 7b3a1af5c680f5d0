/*
 * Checks that a consistent send document passes and that each kind of damage is reported. The
 * tests start from one valid send and change it in one place, recomputing its checksum where the
 * change would otherwise add a second problem. The same checksum function builds the documents and
 * supplies their expected value, so separate tests pin its result to a hash computed here and its
 * handling of huge sizes. The last test covers a whole campaign, whose problems carry the id of
 * their send.
 */
#include "routing/SendDocumentCheck.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The baseline in which everything refers to something present: link L1 is in "urls", both images
// are in their lists, and the recipient is the email placeholder. A new reference added here needs
// its counterpart, or the tests that rely on a valid send fail.
QJsonObject validSend()
{
    QJsonObject send{
        {QStringLiteral("id"), QStringLiteral("S1")},
        {QStringLiteral("subject"), QStringLiteral("Hi {{recipient.f1}}")},
        {QStringLiteral("bodySize"), 1234},
        {QStringLiteral("from"), QJsonObject{{QStringLiteral("email"), QStringLiteral("a@b.example")}}},
        {QStringLiteral("to"), QJsonObject{{QStringLiteral("email"), QStringLiteral("{{recipient.email}}")}}},
        {QStringLiteral("cloudImages"), QJsonArray{QStringLiteral("image.cloud.O1")}},
        {QStringLiteral("embeddedImages"), QJsonArray{QStringLiteral("image.embedded.O2")}},
        {QStringLiteral("attachments"), QJsonArray{QStringLiteral("attached-A1")}},
        {QStringLiteral("body"),
         QJsonObject{
             {QStringLiteral("html"),
              QJsonObject{{QStringLiteral("content"),
                           QStringLiteral("<a href=\"{{tracking.link.L1}}\">x</a><img src=\"{{image.cloud.O1}}\">"
                                          "<img src=\"{{image.embedded.O2}}\"><img src=\"{{tracking.open}}\">")},
                          {QStringLiteral("urls"),
                           QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("L1")},
                                                  {QStringLiteral("url"), QStringLiteral("https://x.example")}}}}}},
             {QStringLiteral("text"),
              QJsonObject{{QStringLiteral("content"), QStringLiteral("Hi {{recipient.email}}")}}}}},
    };
    // Inserted last, because it is computed from the fields above.
    send.insert(QStringLiteral("checksum"), SendDocumentCheck::expectedChecksum(send));
    return send;
}

// Exactly the parts that the valid send lists as cloud image, embedded image and attachment.
const QSet<QString> Uploaded = {QStringLiteral("image.cloud.O1"), QStringLiteral("image.embedded.O2"),
                                QStringLiteral("attached-A1")};

// Returns a copy of the send with other HTML. The link list stays, so L1 remains known while a
// link such as L9 does not.
QJsonObject withHtml(QJsonObject send, const QString& html, bool fixChecksum = true)
{
    // Qt's JSON values are copies, so the changed version has to be put back into the body and the
    // body into the send.
    QJsonObject body = send.value(QStringLiteral("body")).toObject();
    QJsonObject version = body.value(QStringLiteral("html")).toObject();
    version.insert(QStringLiteral("content"), html);
    body.insert(QStringLiteral("html"), version);
    send.insert(QStringLiteral("body"), body);
    // Passing false keeps the checksum of the old content, which is how the stale checksum case is
    // made.
    if (fixChecksum)
        send.insert(QStringLiteral("checksum"), SendDocumentCheck::expectedChecksum(send));
    return send;
}

TEST(SendDocumentCheck, AcceptsAConsistentDocument)
{
    EXPECT_TRUE(SendDocumentCheck::problemsOfSend(validSend(), Uploaded).isEmpty())
        << SendDocumentCheck::problemsOfSend(validSend(), Uploaded).join(u'\n').toStdString();
}

TEST(SendDocumentCheck, ChecksumIsTheBase64Sha1OfTheJoinedTexts)
{
    // SHA-1 of "|¤||¤||¤|" (UTF-8), the document of a send without content or size.
    EXPECT_EQ(SendDocumentCheck::expectedChecksum(QJsonObject()),
              QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("|\u00A4||\u00A4||\u00A4|").toUtf8(),
                                                           QCryptographicHash::Sha1)
                                      .toBase64()));
    // A SHA-1 has 20 bytes: six groups of three give 24 Base64 characters, and the two bytes left
    // give four more, padding included.
    EXPECT_EQ(SendDocumentCheck::expectedChecksum(validSend()).size(), 28);
}

TEST(SendDocumentCheck, ASizeBeyondSixtyFourBitsCountsAsNoSize)
{
    // Casting such a size was undefined; it now reads as a send that gave none.
    const QString withoutSize = SendDocumentCheck::expectedChecksum(QJsonObject());
    // A signed 64-bit number ends near 9.22e18 on either side: 9.3e18 lies just above, -1e19
    // below, and 1.25e80 far outside.
    for (const double size : {1.25e80, -1e19, 9.3e18}) {
        const QJsonObject send{{QStringLiteral("bodySize"), size}};
        EXPECT_EQ(SendDocumentCheck::expectedChecksum(send), withoutSize) << size;
    }
    // An ordinary size must change the checksum; otherwise the loop above would also pass if sizes
    // were ignored altogether.
    EXPECT_NE(SendDocumentCheck::expectedChecksum(QJsonObject{{QStringLiteral("bodySize"), 1234}}), withoutSize);
}

TEST(SendDocumentCheck, RefusesWrongDocuments)
{
    const QJsonObject valid = validSend();
    // A fixed address takes the place of the recipient placeholder.
    QJsonObject wrongRecipient = valid;
    wrongRecipient.insert(QStringLiteral("to"), QJsonObject{{QStringLiteral("email"), QStringLiteral("x@y.example")}});
    const struct
    {
        const char* what;
        QJsonObject send;
        // The missing part case leaves out image.embedded.O2, which its otherwise valid send still
        // lists.
        QSet<QString> uploaded;
        // A fragment looked for in all the reported problems joined together, so further problems
        // beside it do not fail the case.
        const char* problem;
    } cases[] = {
        {"unknown link", withHtml(valid, QStringLiteral("{{tracking.link.L9}}")), Uploaded, "unknown placeholder"},
        {"unlisted image", withHtml(valid, QStringLiteral("{{image.cloud.O9}}")), Uploaded, "unknown placeholder"},
        {"unknown placeholder", withHtml(valid, QStringLiteral("{{tracking.nothing}}")), Uploaded,
         "unknown placeholder"},
        {"merge tag left", withHtml(valid, QStringLiteral("[[{\"Field\":{}}]]")), Uploaded, "merge tag"},
        {"stale checksum", withHtml(valid, QStringLiteral("changed"), false), Uploaded, "checksum"},
        {"missing part", valid, {QStringLiteral("image.cloud.O1"), QStringLiteral("attached-A1")}, "not uploaded"},
        {"recipient", wrongRecipient, Uploaded, "recipient"},
    };
    for (const auto& c : cases) {
        const QStringList problems = SendDocumentCheck::problemsOfSend(c.send, c.uploaded);
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        EXPECT_TRUE(problems.join(u'\n').contains(QLatin1String(c.problem)))
            << c.what << ": " << problems.join(u'\n').toStdString();
    }
}

TEST(SendDocumentCheck, CampaignProblemsNameTheirSend)
{
    QJsonObject broken = validSend();
    // One character can never equal the 28 of a real checksum.
    broken.insert(QStringLiteral("checksum"), QStringLiteral("x"));
    const QJsonObject campaign{{QStringLiteral("sends"), QJsonArray{validSend(), broken}}};
    const QStringList problems = SendDocumentCheck::problemsOfCampaign(campaign, Uploaded);
    // Both sends have the id S1, so it is the count that shows the valid one adds no problem. It
    // also guards the access to the first entry below.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().startsWith(QLatin1String("S1: "))) << problems.first().toStdString();
}

} // namespace
