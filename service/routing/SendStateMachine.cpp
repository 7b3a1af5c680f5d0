/*
 * Computes a send's state from the clock instead of storing each change: a timeline lists states
 * with the second at which they begin, and positionAt() picks the one reached at a given moment.
 * start() and startRest() choose the timeline and its second 0, and cancel() cuts it short with a
 * final step. Nothing here runs a timer, so asking again with the same row and time gives the same
 * answer. Timelines also convert to and from JSON, with a check on the way in.
 */
#include "SendStateMachine.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace SendStateMachine {

QList<SendTimelineStep> normalTimeline()
{
    return {{QStringLiteral("RECEIVED"), 0, {}},
            {QStringLiteral("QUEUE"), 2, {}},
            {QStringLiteral("ROUTING"), 4, {}},
            {QStringLiteral("FINISH"), 10, {}}};
}

// A split rest gets a single step and so stays at RECEIVED however much time passes, until
// startRest() gives it a full timeline. Its requested date is not looked at here.
void start(RoutingSendRow& send, const QDateTime& at, bool isSplitRest)
{
    send.startedAt = at;
    send.waitsForWinner = isSplitRest;
    if (isSplitRest) {
        send.timeline = {{QStringLiteral("RECEIVED"), 0, {}}};
        return;
    }
    // A missing, past or present date gives 0 or less, and the send starts at once.
    const qint64 wait = send.scheduledAt.isValid() ? at.secsTo(send.scheduledAt) : 0;
    if (wait <= 0) {
        send.timeline = normalTimeline();
        return;
    }
    send.timeline = {{QStringLiteral("SCHEDULED"), 0, {}}};
    // SCHEDULED takes the place of RECEIVED, hence mid(1). Taking off the 2 seconds at which QUEUE
    // normally begins makes it fall on the requested date: with a wait of 60, QUEUE is at 60,
    // ROUTING at 62 and FINISH at 68.
    for (const SendTimelineStep& step : normalTimeline().mid(1))
        send.timeline.append({step.state, wait + step.at - 2, {}});
}

// Second 0 moves to `at`; keeping the old start would count the time spent waiting and could skip
// straight to FINISH.
void startRest(RoutingSendRow& rest, const QDateTime& at)
{
    rest.waitsForWinner = false;
    rest.startedAt = at;
    rest.timeline = normalTimeline();
}

// The last step in list order whose time has come wins, so of two steps at the same second the
// later one counts. An empty timeline, or one whose first step is still ahead, gives UNKNOWN. A
// send not yet started is taken to be at second 0.
Position positionAt(const RoutingSendRow& send, const QDateTime& now)
{
    const qint64 elapsedMs = send.startedAt.isValid() ? send.startedAt.msecsTo(now) : 0;
    Position position{QStringLiteral("UNKNOWN"), {}, 0};
    qsizetype current = -1;
    for (qsizetype i = 0; i < send.timeline.size(); ++i) {
        if (send.timeline.at(i).at * 1000 <= elapsedMs)
            current = i;
    }
    if (current < 0)
        return position;
    const SendTimelineStep& step = send.timeline.at(current);
    position.state = step.state;
    position.reason = step.reason;
    if (step.state == u"FINISH") {
        position.progress = 1;
    } else if (step.state == u"ROUTING" && current + 1 < send.timeline.size()) {
        // The share of the time between ROUTING and the next step. At 7 s of the normal timeline
        // this is (7000 - 4000) / 6000 = 0.5. States other than ROUTING and FINISH report 0.
        const double span = double(send.timeline.at(current + 1).at - step.at) * 1000;
        position.progress = span > 0 ? std::min(1.0, double(elapsedMs - step.at * 1000) / span) : 0;
    }
    return position;
}

bool isFinal(const QString& state)
{
    static const QSet<QString> finals{QStringLiteral("FINISH"), QStringLiteral("REFUSED_BY_MODERATION"),
                                      QStringLiteral("USER_ABORTED"), QStringLiteral("SYSTEM_ABORTED")};
    return finals.contains(state);
}

// Steps already reached are kept as history and those ahead are dropped, or they would take over
// later. The elapsed time is cut to whole seconds, so the new step is already in force: cancelled
// at 4.7 s, it begins at 4 and, coming last, wins over ROUTING at 4.
bool cancel(RoutingSendRow& send, const QDateTime& now)
{
    if (isFinal(positionAt(send, now).state))
        return false;
    const qint64 elapsed = std::max<qint64>(0, send.startedAt.secsTo(now));
    QList<SendTimelineStep> kept;
    for (const SendTimelineStep& step : send.timeline) {
        if (step.at <= elapsed)
            kept.append(step);
    }
    kept.append({QStringLiteral("USER_ABORTED"), elapsed, {}});
    send.timeline = kept;
    send.waitsForWinner = false;
    return true;
}

// Anchored patterns accept one unit only: "PT4H" gives 14400 and "P2D" gives 172800, while
// "P1DT2H" fits neither.
std::optional<qint64> delaySeconds(const QString& duration)
{
    static const QRegularExpression hours(QRegularExpression::anchoredPattern(QStringLiteral("PT(\\d+)H")));
    static const QRegularExpression days(QRegularExpression::anchoredPattern(QStringLiteral("P(\\d+)D")));
    if (const QRegularExpressionMatch match = hours.match(duration); match.hasMatch())
        return match.captured(1).toLongLong() * 3600;
    if (const QRegularExpressionMatch match = days.match(duration); match.hasMatch())
        return match.captured(1).toLongLong() * 86400;
    return std::nullopt;
}

QJsonArray toJson(const QList<SendTimelineStep>& timeline)
{
    QJsonArray steps;
    for (const SendTimelineStep& step : timeline) {
        QJsonObject object{{QStringLiteral("state"), step.state}, {QStringLiteral("at"), step.at}};
        if (step.reason)
            object.insert(QStringLiteral("reason"), *step.reason);
        steps.append(object);
    }
    return steps;
}

// One bad step refuses the whole list and sets `error`, which must point to a string. The order of
// the times is not checked, and positionAt() goes by list order.
std::optional<QList<SendTimelineStep>> timelineFromJson(const QJsonArray& steps, QString* error)
{
    static const QSet<QString> names{
        QStringLiteral("UNKNOWN"),
        QStringLiteral("RECEIVED"),
        QStringLiteral("RESERVED"),
        QStringLiteral("IN_MODERATION"),
        QStringLiteral("QUEUE"),
        QStringLiteral("ROUTING"),
        QStringLiteral("REFUSED_BY_MODERATION"),
        QStringLiteral("FINISH"),
        QStringLiteral("USER_ABORTED"),
        QStringLiteral("SYSTEM_ABORTED"),
        QStringLiteral("SCHEDULED"),
    };
    QList<SendTimelineStep> timeline;
    for (const QJsonValue& value : steps) {
        const QJsonObject object = value.toObject();
        // The default of -1 makes a missing, fractional or non-numeric "at" fail the same test as
        // a negative one.
        SendTimelineStep step{
            object.value(QStringLiteral("state")).toString(), object.value(QStringLiteral("at")).toInteger(-1), {}};
        if (object.value(QStringLiteral("reason")).isDouble())
            step.reason = object.value(QStringLiteral("reason")).toInteger();
        if (!names.contains(step.state) || step.at < 0) {
            *error = QStringLiteral("each step needs a known \"state\" and an \"at\" of 0 or more seconds");
            return std::nullopt;
        }
        timeline.append(step);
    }
    return timeline;
}

} // namespace SendStateMachine
