/*
 * Checks how answers about routed sends are read from JSON, written back, and turned into local
 * states and history texts. No session or campaign is needed: a record comes from a JSON literal
 * or a small helper, and its functions are called directly. A state arrives as a name, becomes a
 * number through state() and then a local send state through the manager's mapping, so the state
 * table follows both steps. Expected texts come from the same string table the code uses.
 */
#include "core/Functions.h"
#include "core/Strings.h"
#include "sending/RoutingProgressManager.h"
#include "sending/RoutingProgressSend.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Leaves progress, reason, dates and reader count unset, so a test adds exactly the member whose
// effect it examines.
RoutingProgressSend sendOf(qint64 kind, const char* state)
{
    RoutingProgressSend send;
    send.uid = QStringLiteral("s1");
    send.campaignId = QStringLiteral("c1");
    send.sendState = QString::fromLatin1(state);
    send.kind = kind;
    return send;
}

} // namespace

TEST(RoutingProgressRecords, AProgressAnswerReadsEveryMemberAndWritesOnlyThoseItHas)
{
    // The two dates differ in form: creationDate has milliseconds and is read, while
    // scheduledSendDate has none and comes out invalid.
    const QByteArray answer = R"({"sends":[{"id":"s1","campaignId":"c1","displayName":"Spring","sendState":"ROUTING",
        "progress":0.5,"reason":3,"creationDate":"2016-03-01T09:30:00.000Z","scheduledSendDate":"2016-03-02T10:00:00Z",
        "originalRecipientsCount":120,"cost":{"cost":1.2,"unitCost":0.01},"kind":1}]})";
    Error error;
    const std::optional<RoutingProgressResponse> response = RoutingProgressResponse::fromData(answer, &error);
    ASSERT_TRUE(response) << error.description().toStdString();
    ASSERT_EQ(response->sends.size(), 1);
    const RoutingProgressSend& send = response->sends.first();
    EXPECT_EQ(send.state(), RoutingProgressSend::Routing);
    EXPECT_EQ(send.creationDate, QDateTime(QDate(2016, 3, 1), QTime(9, 30), QTimeZone::utc()));
    // Another date form reads as no date; the record is still read.
    EXPECT_FALSE(send.scheduledSendDate.isValid());
    // With no valid scheduled date, the sent date falls back to the creation date.
    EXPECT_EQ(send.sentDate(), send.creationDate);
    EXPECT_EQ(send.cost->unitCost, 0.01);
    EXPECT_EQ(send.originalRecipientsCount, 120);

    RoutingProgressSend minimal;
    minimal.uid = QStringLiteral("s1");
    minimal.campaignId = QStringLiteral("c1");
    minimal.sendState = QStringLiteral("RECEIVED");
    // QJsonObject returns its keys sorted, hence the alphabetical order. Members that are not set
    // are left out entirely, not written as null.
    EXPECT_EQ(QJsonDocument::fromJson(minimal.toJSONData()).object().keys(),
              (QStringList{"campaignId", "id", "sendState"}));
    // A full round trip: writing the record and reading it again must give an equal one, including
    // the date that was not valid.
    EXPECT_EQ(RoutingProgressSend::fromData(send.toJSONData(), &error), send);
}

// In the first answer s1 is complete and s2 lacks its state; the result must be no answer at all,
// not a list holding just s1. The others lack an id, have an object where the list belongs, have
// no list, or are not JSON.
TEST(RoutingProgressRecords, ASendWithoutARequiredMemberMakesTheWholeAnswerUnreadable)
{
    for (const char* answer :
         {R"({"sends":[{"id":"s1","campaignId":"c1","sendState":"FINISH"},{"id":"s2","campaignId":"c1"}]})",
          R"({"sends":[{"campaignId":"c1","sendState":"FINISH"}]})", R"({"sends":{}})", "{}", "not json"}) {
        // A fresh error for each answer, so that one left by the previous answer cannot satisfy
        // the check.
        Error error;
        EXPECT_FALSE(RoutingProgressResponse::fromData(answer, &error)) << answer;
        EXPECT_TRUE(error) << answer;
    }
}

TEST(RoutingProgressRecords, ServiceStatesMapToLocalSendStates)
{
    // number is what state() makes of the name, local is what the manager makes of that number.
    // Several service states share one local state, so the mapping cannot be reversed. Names are
    // case-sensitive: finish in lower case reads as 0, the same as an empty or unknown name.
    const struct
    {
        const char* name;
        quint64 number;
        qint64 local;
    } cases[] = {
        {"UNKNOWN", 0, -100},
        {"RECEIVED", 1, -1},
        {"RESERVED", 2, -1},
        {"IN_MODERATION", 3, 0},
        {"QUEUE", 4, 1},
        {"ROUTING", 5, 1},
        {"REFUSED_BY_MODERATION", 6, 2},
        {"FINISH", 7, -106},
        {"USER_ABORTED", 8, 2},
        {"SYSTEM_ABORTED", 9, 2},
        {"SCHEDULED", 11, -100},
        {"finish", 0, -100},
        {"", 0, -100},
    };
    for (const auto& c : cases) {
        const RoutingProgressSend send = sendOf(1, c.name);
        EXPECT_EQ(send.state(), c.number) << c.name;
        EXPECT_EQ(RoutingProgressManager::sendStateFromRoutingProgressSendState(send.state()), c.local) << c.name;
    }
    // No name in the table gives 10, so the number is passed directly; it falls to -100 as UNKNOWN
    // does.
    EXPECT_EQ(RoutingProgressManager::sendStateFromRoutingProgressSendState(10), -100);
}

TEST(RoutingProgressRecords, TheHistoryTextFollowsKindStateAndReason)
{
    Strings::setLanguage(QStringLiteral("en"));
    // Looks the expected text up by key, so a change of wording does not break these tests; what
    // they fix is which key is chosen.
    const auto text = [](const char* key) { return Strings::text(QString::fromLatin1(key)); };

    RoutingProgressSend preview = sendOf(2, "QUEUE");
    // 45.6 % is shown as 45: the fraction is cut off, not rounded.
    preview.progress = 0.456;
    EXPECT_EQ(preview.description(), text("UcCampManage_Preview_InProgressMoreThanZero").arg(QStringLiteral("45")));
    // A missing progress is shown as 0 and does not empty the text.
    preview.progress.reset();
    EXPECT_EQ(preview.description(), text("UcCampManage_Preview_InProgressMoreThanZero").arg(QStringLiteral("0")));

    RoutingProgressSend refused = sendOf(1, "REFUSED_BY_MODERATION");
    refused.reason = 9;
    EXPECT_EQ(refused.description(), text("UcCampManage_REJECTED_PHISHING"));
    // A reason without a text of its own gives an empty description, and so does a refusal that
    // carries no reason.
    refused.reason = 12;
    EXPECT_EQ(refused.description(), QString());
    EXPECT_EQ(sendOf(0, "REFUSED_BY_MODERATION").description(), QString());

    EXPECT_EQ(sendOf(0, "FINISH").description(), text("UcCampManage_Test_SendStateClosedHelpTitle"));
    EXPECT_EQ(sendOf(4, "USER_ABORTED").description(), text("UcCampManage_SendStateServerAbortedHelpTitle"));
    // The kind selects the family of texts, but not one for one: a reserved send of kind 3 takes a
    // text from the preview family. An unknown kind, or none, gives an empty text.
    EXPECT_EQ(sendOf(3, "RESERVED").description(), text("UcCampManage_Preview_SendStateServerReceivedHelpTitle"));
    EXPECT_EQ(sendOf(5, "FINISH").description(), QString());
    RoutingProgressSend noKind = sendOf(1, "FINISH");
    noKind.kind.reset();
    EXPECT_EQ(noKind.description(), QString());

    // A scheduled send shows its date, twice for a campaign send; no date, none shown.
    RoutingProgressSend scheduled = sendOf(1, "SCHEDULED");
    scheduled.scheduledSendDate = QDateTime(QDate(2026, 5, 1), QTime(8, 0), QTimeZone::utc());
    const QString description = scheduled.description();
    // The date is formatted with the same function the description uses, so the count does not
    // depend on the format or the time zone.
    EXPECT_EQ(description.count(Functions::fancyDateWithDate(scheduled.scheduledSendDate)), 2);
    RoutingProgressSend undated = sendOf(0, "QUEUE");
    EXPECT_FALSE(undated.sentDate().isValid());
    EXPECT_EQ(undated.description(), text("UcCampManage_Test_InProgressMoreThanZero").arg(QStringLiteral("0")));
}

// The answer's own id is required although the winner is taken from copyFrom. An empty copyFrom is
// a valid answer with an empty winner, while an answer without id is rejected even though its
// copyFrom could be read.
TEST(RoutingProgressRecords, AWinnerAnswerNamesTheWinnerUnderCopyFrom)
{
    Error error;
    EXPECT_EQ(RoutingProgressSplitWinnerResponse::fromData(R"({"id":"C","copyFrom":"B"})", &error)->winner, "B");
    EXPECT_EQ(RoutingProgressSplitWinnerResponse::fromData(R"({"id":"X","copyFrom":""})", &error)->winner, "");
    EXPECT_FALSE(RoutingProgressSplitWinnerResponse::fromData(R"({"copyFrom":"B"})", &error));
}
