/*
 * Walks a send through its states against a fixed clock: the tests build a row starting at Start
 * and ask where it stands a given number of seconds later. The moment is passed in as an argument,
 * so no test waits and an hour or a day costs nothing. The later tests change the row through
 * startRest or cancel and ask again, which shows what those calls do to the seconds before and
 * after them.
 */
#include "routing/SendStateMachine.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QDateTime Start(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());

// Both dates are set before start runs, because start receives the finished row. The default
// scheduled date is an invalid QDateTime, meaning that no date was requested.
RoutingSendRow newSend(const QDateTime& scheduled = {}, bool isSplitRest = false)
{
    RoutingSendRow send;
    send.id = QStringLiteral("s1");
    send.createdAt = Start;
    send.scheduledAt = scheduled;
    SendStateMachine::start(send, Start, isSplitRest);
    return send;
}

QString stateAt(const RoutingSendRow& send, int seconds)
{
    return SendStateMachine::positionAt(send, Start.addSecs(seconds)).state;
}

} // namespace

TEST(SendStateMachine, ASendMovesFromReceivedToFinish)
{
    const RoutingSendRow send = newSend();
    const std::pair<int, const char*> expected[] = {{0, "RECEIVED"}, {2, "QUEUE"}, {5, "ROUTING"}, {10, "FINISH"}};
    for (const auto& [seconds, state] : expected)
        EXPECT_EQ(stateAt(send, seconds), state) << seconds;
    EXPECT_DOUBLE_EQ(SendStateMachine::positionAt(send, Start.addSecs(7)).progress, 0.5);
    // Long after the finish, progress stays at 1.0 instead of growing with the clock.
    EXPECT_DOUBLE_EQ(SendStateMachine::positionAt(send, Start.addSecs(60)).progress, 1.0);
}

TEST(SendStateMachine, ARequestedDateHoldsTheSendScheduled)
{
    const RoutingSendRow send = newSend(Start.addSecs(3600));
    EXPECT_EQ(stateAt(send, 0), "SCHEDULED");
    // The boundary is exact: second 3599 still waits, second 3600 is already in QUEUE.
    EXPECT_EQ(stateAt(send, 3599), "SCHEDULED");
    EXPECT_EQ(stateAt(send, 3600), "QUEUE");
    EXPECT_EQ(stateAt(send, 3608), "FINISH");
    // A date already past changes nothing.
    EXPECT_EQ(stateAt(newSend(Start.addSecs(-60)), 0), "RECEIVED");
}

TEST(SendStateMachine, TheRestOfASplitWaitsForItsWinner)
{
    RoutingSendRow rest = newSend({}, true);
    EXPECT_EQ(stateAt(rest, 86400), "RECEIVED");
    // The timeline counts from this moment, not from Start: ten seconds after it the rest is at
    // FINISH, as a plain send is ten seconds after Start.
    SendStateMachine::startRest(rest, Start.addSecs(3600));
    EXPECT_FALSE(rest.waitsForWinner);
    EXPECT_EQ(stateAt(rest, 3600 + 3), "QUEUE");
    EXPECT_EQ(stateAt(rest, 3600 + 10), "FINISH");
}

TEST(SendStateMachine, ACancelEndsARunningSendOnly)
{
    RoutingSendRow send = newSend();
    ASSERT_TRUE(SendStateMachine::cancel(send, Start.addSecs(3)));
    EXPECT_EQ(stateAt(send, 3), "USER_ABORTED");
    EXPECT_EQ(stateAt(send, 60), "USER_ABORTED");
    // The cancel at second 3 leaves the earlier states readable, so second 2 still answers QUEUE.
    EXPECT_EQ(stateAt(send, 2), "QUEUE");
    EXPECT_FALSE(SendStateMachine::cancel(send, Start.addSecs(4)));
    RoutingSendRow finished = newSend();
    // At second 10 the send has already reached FINISH, so there is nothing left to cancel.
    EXPECT_FALSE(SendStateMachine::cancel(finished, Start.addSecs(10)));
}

TEST(SendStateMachine, ScriptsAndDelaysAreChecked)
{
    QString error;
    const auto timeline = SendStateMachine::timelineFromJson(
        QJsonArray{QJsonObject{{"state", "IN_MODERATION"}, {"at", 0}},
                   QJsonObject{{"state", "REFUSED_BY_MODERATION"}, {"at", 5}, {"reason", 9}}},
        &error);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->last().reason, 9);
    // Writing the timeline out and reading it back must give an equal one, reason included.
    EXPECT_EQ(SendStateMachine::timelineFromJson(SendStateMachine::toJson(*timeline), &error), timeline);
    // An unknown state name is refused, and so is an entry without its "at".
    EXPECT_FALSE(SendStateMachine::timelineFromJson(QJsonArray{QJsonObject{{"state", "DONE"}, {"at", 0}}}, &error));
    EXPECT_FALSE(SendStateMachine::timelineFromJson(QJsonArray{QJsonObject{{"state", "QUEUE"}}}, &error));
    EXPECT_EQ(SendStateMachine::delaySeconds(QStringLiteral("PT4H")), 4 * 3600);
    EXPECT_EQ(SendStateMachine::delaySeconds(QStringLiteral("P2D")), 2 * 86400);
    // Hours and days are read, minutes are not; the refusal is an absent value, not a delay of
    // zero.
    EXPECT_FALSE(SendStateMachine::delaySeconds(QStringLiteral("PT4M")));
    EXPECT_FALSE(SendStateMachine::delaySeconds(QString()));
}
