#include "RoutingProgressRoutes.h"

#include "RoutingClock.h"
#include "RoutingSendStore.h"
#include "RoutingStore.h"
#include "SendStateMachine.h"

#include "model/SessionAccount.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QJsonArray>
#include <QTimer>

#include <algorithm>

namespace RoutingProgressRoutes {
namespace {

// How often (real time) the service looks for split tests whose decision is due.
constexpr int DecisionSweepMs = 500;

ServiceReply unknownSession()
{
    return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
}

ServiceReply invalid(const QString& message)
{
    return ServiceReply::error(400, ServiceCode::InvalidRequest, message);
}

// Every route here takes identifiers (of campaigns and sends) from its path.
bool identifiersOfPath(const ServiceRequest& request)
{
    return std::all_of(request.arguments.cbegin(), request.arguments.cend(), ServiceValues::isIdentifier);
}

// Starts the rests of the campaign's split test that wait for their winner.
void startRests(RoutingSendStore& store, const QString& campaignId, const QDateTime& at)
{
    for (RoutingSendRow& send : store.sendsOfCampaign(campaignId)) {
        if (!send.waitsForWinner)
            continue;
        SendStateMachine::startRest(send, at);
        store.updateSend(send);
    }
}

// The first split send (A or B) of the campaign, by creation.
std::optional<RoutingSendRow> firstSplitSend(const QList<RoutingSendRow>& sends)
{
    const auto found = std::find_if(sends.cbegin(), sends.cend(), [](const RoutingSendRow& s) { return s.kind == 3; });
    return found == sends.cend() ? std::nullopt : std::optional<RoutingSendRow>(*found);
}

// Brings the account's sends to the routing clock's time: due automatic winners first,
// then each send's state as its timeline has it.
// The split test of a campaign: the one recorded, else the one its uploaded document
// describes (recorded then).
std::optional<RoutingSplitRow> splitOf(RoutingSendStore& store, const RoutingSendRow& send)
{
    if (std::optional<RoutingSplitRow> split = store.split(send.campaignId))
        return split;
    const QJsonObject details =
        store.campaignDocument(send.campaignId).value(QStringLiteral("splitDetails")).toObject();
    if (details.isEmpty())
        return std::nullopt;
    RoutingSplitRow split;
    split.campaignId = send.campaignId;
    split.accountId = send.accountId;
    split.triggerType = details.value(QStringLiteral("triggerType")).toString(QStringLiteral("MANUAL"));
    split.delaySeconds = SendStateMachine::delaySeconds(details.value(QStringLiteral("delay")).toString());
    store.saveSplit(split);
    return split;
}

void refresh(RoutingSendStore& store, const QString& accountId, const QDateTime& now)
{
    // Sends the upload stored start their timelines when the service first looks at them.
    for (RoutingSendRow& send : store.sendsOfAccount(accountId)) {
        if (send.startedAt.isValid())
            continue;
        const std::optional<RoutingSplitRow> split = splitOf(store, send);
        SendStateMachine::start(send, now, split && split->winner.isEmpty() && send.kind == 1);
        store.updateSend(send);
    }
    for (RoutingSplitRow& split : store.splitsOfAccount(accountId)) {
        if (!split.winner.isEmpty() || split.triggerType == u"MANUAL" || !split.delaySeconds)
            continue;
        const std::optional<RoutingSendRow> first = firstSplitSend(store.sendsOfCampaign(split.campaignId));
        if (!first)
            continue;
        const QDateTime due = first->startedAt.addSecs(*split.delaySeconds);
        if (now < due)
            continue;
        split.winner = split.automaticWinner.isEmpty() ? first->id : split.automaticWinner;
        split.winnerAt = due;
        store.saveSplit(split);
        startRests(store, split.campaignId, due);
    }
    for (RoutingSendRow& send : store.sendsOfAccount(accountId)) {
        const SendStateMachine::Position position = SendStateMachine::positionAt(send, now);
        if (position.state == send.state && position.reason == send.reason)
            continue;
        send.state = position.state;
        send.reason = position.reason;
        store.updateSend(send);
    }
}

// What a session's request works on: its account's sends, brought to the routing
// clock's time.
struct AccountSends
{
    QString id;
    RoutingSendStore store;
    QDateTime now;
};

QJsonObject progressOf(const RoutingSendRow& send, const QDateTime& now)
{
    const SendStateMachine::Position position = SendStateMachine::positionAt(send, now);
    QJsonObject object{
        {QStringLiteral("id"), send.id},
        {QStringLiteral("campaignId"), send.campaignId},
        {QStringLiteral("sendState"), position.state},
        {QStringLiteral("progress"), position.progress},
        {QStringLiteral("creationDate"), RoutingSendStore::dateText(send.createdAt)},
        {QStringLiteral("originalRecipientsCount"), send.recipients},
        {QStringLiteral("kind"), send.kind},
        {QStringLiteral("cost"),
         QJsonObject{{QStringLiteral("cost"), double(send.recipients) * 0.001}, {QStringLiteral("unitCost"), 0.001}}},
    };
    if (send.displayName)
        object.insert(QStringLiteral("displayName"), *send.displayName);
    if (position.reason)
        object.insert(QStringLiteral("reason"), *position.reason);
    if (send.scheduledAt.isValid())
        object.insert(QStringLiteral("scheduledSendDate"), RoutingSendStore::dateText(send.scheduledAt));
    return object;
}

ServiceReply progress(const ServiceRequest&, AccountSends& account)
{
    QJsonArray sends;
    for (const RoutingSendRow& send : account.store.sendsOfAccount(account.id))
        sends.append(progressOf(send, account.now));
    return ServiceReply::json({{QStringLiteral("sends"), sends}});
}

// The rest of the campaign's split test (the send that takes the winner's message).
QString restOf(const QList<RoutingSendRow>& sends, const QString& fallback)
{
    for (const RoutingSendRow& send : sends) {
        if (send.kind == 1)
            return send.id;
    }
    return fallback;
}

ServiceReply splitWinner(const ServiceRequest& request, AccountSends& account)
{
    const QString campaignId = request.arguments.value(0);
    RoutingSendStore& store = account.store;
    const std::optional<RoutingSplitRow> split = store.split(campaignId);
    if (!split || split->accountId != account.id)
        return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No split test for this campaign"));
    return ServiceReply::json({{QStringLiteral("id"), restOf(store.sendsOfCampaign(campaignId), campaignId)},
                               {QStringLiteral("copyFrom"), split->winner}});
}

ServiceReply chooseWinner(const ServiceRequest& request, AccountSends& account)
{
    const QString campaignId = request.arguments.value(0);
    const QString sendId = request.arguments.value(1);
    RoutingSendStore& store = account.store;
    std::optional<RoutingSplitRow> split = store.split(campaignId);
    const std::optional<RoutingSendRow> send = store.send(sendId);
    if (!split || split->accountId != account.id || !send || send->campaignId != campaignId || send->kind != 3)
        return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such split send"));
    if (!split->winner.isEmpty())
        return ServiceReply::error(409, ServiceCode::InvalidRequest, QStringLiteral("The winner is already chosen"));
    split->winner = sendId;
    split->winnerAt = account.now;
    store.saveSplit(*split);
    startRests(store, campaignId, account.now);
    return ServiceReply::json({{QStringLiteral("id"), restOf(store.sendsOfCampaign(campaignId), campaignId)},
                               {QStringLiteral("copyFrom"), sendId}});
}

ServiceReply cancel(const ServiceRequest& request, AccountSends& account)
{
    RoutingSendStore& store = account.store;
    const QDateTime& now = account.now;
    std::optional<RoutingSendRow> send = store.send(request.arguments.value(0));
    if (!send || send->accountId != account.id)
        return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such send"));
    if (!SendStateMachine::cancel(*send, now))
        return ServiceReply::error(409, ServiceCode::InvalidRequest, QStringLiteral("The send has already ended"));
    send->state = SendStateMachine::positionAt(*send, now).state;
    send->reason.reset();
    store.updateSend(*send);
    return ServiceReply::json({{QStringLiteral("id"), send->id}, {QStringLiteral("sendState"), send->state}});
}

// --- Stand-in routes ------------------------------------------------------------------------------

ServiceReply createSend(const ServiceRequest& request, ServiceContext& context, RoutingClock&)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    RoutingStore::SendRow send;
    send.sendId = body.value(QStringLiteral("id")).toString();
    send.campaignId = body.value(QStringLiteral("campaignId")).toString();
    send.accountId = body.value(QStringLiteral("accountId")).toString();
    if (!ServiceValues::isIdentifier(send.sendId) || !ServiceValues::isIdentifier(send.campaignId) ||
        !ServiceValues::isIdentifier(send.accountId))
        return invalid(QStringLiteral("id, campaignId and accountId are required"));
    send.kind = body.value(QStringLiteral("kind")).toInteger(1);
    send.recipientCount = body.value(QStringLiteral("recipients")).toInteger(0);
    if (body.value(QStringLiteral("scheduledSendDate")).isString())
        send.requestedSendDate = body.value(QStringLiteral("scheduledSendDate")).toString();
    RoutingStore::CampaignUpload upload;
    upload.campaignId = send.campaignId;
    upload.accountId = send.accountId;
    upload.displayName = body.value(QStringLiteral("displayName")).toString();
    upload.document = QByteArrayLiteral("{}");
    upload.sends = {send};
    QString why;
    if (!RoutingStore::storeUpload(context.database, upload, &why))
        return ServiceReply::error(409, ServiceCode::InvalidRequest, why);
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply defineSplit(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    RoutingSplitRow split;
    split.campaignId = request.arguments.value(0);
    split.accountId = body.value(QStringLiteral("accountId")).toString();
    split.triggerType = body.value(QStringLiteral("triggerType")).toString(QStringLiteral("MANUAL"));
    split.delaySeconds = SendStateMachine::delaySeconds(body.value(QStringLiteral("delay")).toString());
    split.automaticWinner = body.value(QStringLiteral("automaticWinner")).toString();
    if (split.accountId.isEmpty())
        return invalid(QStringLiteral("accountId is required"));
    if (!RoutingSendStore(context.database).saveSplit(split))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot record the split test"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply scriptSend(const ServiceRequest& request, ServiceContext& context, RoutingClock& clock)
{
    RoutingSendStore store(context.database);
    std::optional<RoutingSendRow> send = store.send(request.arguments.value(0));
    if (!send)
        return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such send"));
    QString error;
    const std::optional<QList<SendTimelineStep>> timeline = SendStateMachine::timelineFromJson(
        request.jsonObject().value_or(QJsonObject()).value(QStringLiteral("steps")).toArray(), &error);
    if (!timeline || timeline->isEmpty())
        return invalid(error.isEmpty() ? QStringLiteral("steps are required") : error);
    send->timeline = *timeline;
    send->startedAt = clock.now();
    send->waitsForWinner = false;
    store.updateSend(*send);
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply setClock(const ServiceRequest& request, RoutingClock& clock)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    if (body.value(QStringLiteral("speed")).isDouble())
        clock.setSpeed(body.value(QStringLiteral("speed")).toDouble());
    if (body.value(QStringLiteral("advanceSeconds")).isDouble())
        clock.advance(body.value(QStringLiteral("advanceSeconds")).toInteger());
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok},
                               {QStringLiteral("now"), RoutingSendStore::dateText(clock.now())},
                               {QStringLiteral("speed"), clock.speed()}});
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    RoutingSendStore::prepareTables(context.database);
    RoutingClock& clock = context.routingClock;
    // The service decides an automatic split test on its own clock: a rest whose
    // decision falls due leaves then, whether or not anyone asks for progress.
    if (context.serverThread) {
        auto* decisions = new QTimer(context.serverThread);
        decisions->setInterval(DecisionSweepMs);
        QObject::connect(decisions, &QTimer::timeout, context.serverThread, [&context, &clock] {
            RoutingSendStore store(context.database);
            const QDateTime now = clock.now();
            for (const QString& account : store.accountsWithWaitingRests())
                refresh(store, account, now);
        });
        decisions->start();
    }
    using Method = QHttpServerRequest::Method;
    const auto route = [&](Method method, const char* path, auto handler) {
        server.addRoute(method, QString::fromLatin1(path), [&context, &clock, handler](const ServiceRequest& request) {
            if (!identifiersOfPath(request))
                return invalid(QStringLiteral("The path holds an invalid identifier"));
            return handler(request, context, clock);
        });
    };
    const auto sessionRoute = [&](Method method, const char* path,
                                  ServiceReply (*handler)(const ServiceRequest&, AccountSends&)) {
        server.addRoute(method, QString::fromLatin1(path), [&context, &clock, handler](const ServiceRequest& request) {
            const std::optional<AccountRow> account = sessionAccount(request, context.database);
            if (!account)
                return unknownSession();
            if (!identifiersOfPath(request))
                return invalid(QStringLiteral("The path holds an invalid identifier"));
            AccountSends sends{account->id, RoutingSendStore(context.database), clock.now()};
            refresh(sends.store, sends.id, sends.now);
            return handler(request, sends);
        });
    };
    sessionRoute(Method::Get, "/re/api/progress/", progress);
    sessionRoute(Method::Get, "/re/api/campaigns/*/sends", splitWinner);
    sessionRoute(Method::Get, "/re/api/splitWinner/*/send/*", chooseWinner);
    sessionRoute(Method::Post, "/re/api/sends/*/cancel", cancel);
    route(Method::Post, "/standin/routing/sends", createSend);
    route(Method::Post, "/standin/routing/sends/*/script", scriptSend);
    route(Method::Post, "/standin/routing/campaigns/*/split",
          [](const ServiceRequest& request, ServiceContext& c, RoutingClock&) { return defineSplit(request, c); });
    route(Method::Post, "/standin/routing/clock",
          [](const ServiceRequest& request, ServiceContext&, RoutingClock& c) { return setClock(request, c); });
}

} // namespace RoutingProgressRoutes
