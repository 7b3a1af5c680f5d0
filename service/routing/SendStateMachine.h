#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

// One moment of a send's life on the stand-in: from `at` seconds after the send's
// timeline started, the send is in `state` (a service state name).
struct SendTimelineStep
{
    QString state;
    qint64 at = 0;
    std::optional<qint64> reason; // for refusals

    friend bool operator==(const SendTimelineStep&, const SendTimelineStep&) = default;
};

// A send as the stand-in keeps it, with its timeline.
struct RoutingSendRow
{
    QString id;
    QString campaignId;
    QString accountId;
    std::optional<QString> displayName;
    qint64 kind = 1;
    qint64 recipients = 0;
    QDateTime createdAt;
    QDateTime scheduledAt; // invalid without a requested date
    QDateTime startedAt; // when the timeline's second 0 is; invalid until it starts
    QList<SendTimelineStep> timeline;
    // The rest of a split test waits for its winner before its timeline starts.
    bool waitsForWinner = false;
    // The state last reported, kept in the row.
    QString state;
    std::optional<qint64> reason;
};

// The split test of a campaign: how its winner is picked and, once picked, which send.
struct RoutingSplitRow
{
    QString campaignId;
    QString accountId;
    QString triggerType; // "MANUAL", "BESTOPENRATE", "BESTCLICKRATE"
    std::optional<qint64> delaySeconds;
    // The send the automatic decision names (the stand-in counts no opens); the first
    // split send when empty.
    QString automaticWinner;
    QString winner;
    QDateTime winnerAt;
};

// How a send's state moves with time on the stand-in: RECEIVED, then QUEUE, ROUTING and
// FINISH a few seconds apart; SCHEDULED until a requested date; the rest of a split test
// held at RECEIVED until its winner is known. Tests replace a timeline with their own
// script (refusals with a reason, moderation...); a cancellation ends it with
// USER_ABORTED.
namespace SendStateMachine {

// RECEIVED at 0, QUEUE at 2 s, ROUTING at 4 s, FINISH at 10 s.
QList<SendTimelineStep> normalTimeline();
// Fills the timeline of a send the service takes on at `at`.
void start(RoutingSendRow& send, const QDateTime& at, bool isSplitRest);
// The rest of a split test starts once the winner is known, at `at`.
void startRest(RoutingSendRow& rest, const QDateTime& at);

struct Position
{
    QString state;
    std::optional<qint64> reason;
    double progress = 0; // 0 to 1, moving while ROUTING
};
Position positionAt(const RoutingSendRow& send, const QDateTime& now);

bool isFinal(const QString& state);
// Ends the send with USER_ABORTED now; false when it had already ended.
bool cancel(RoutingSendRow& send, const QDateTime& now);

// "PT4H" or "P2D" in seconds; nothing for anything else.
std::optional<qint64> delaySeconds(const QString& duration);

QJsonArray toJson(const QList<SendTimelineStep>& timeline);
// None for steps without a known state name or with a negative time.
std::optional<QList<SendTimelineStep>> timelineFromJson(const QJsonArray& steps, QString* error);

} // namespace SendStateMachine
