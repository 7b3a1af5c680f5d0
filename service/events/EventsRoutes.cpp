/*
 * Turns HTTP requests into calls on EventsStore and EventsHub and their results into replies. The
 * two data routes first resolve the session to an account through authorizedAccount, then read
 * that account's versions or archive from the store. The standin routes take the user or account
 * from the JSON body instead: push and close act on the hub's websockets, while addChanges and
 * outage act on the store, which announces new changes through the hub by itself.
 */
#include "EventsRoutes.h"

#include "EventsHub.h"
#include "EventsStore.h"
#include "model/AccountStore.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QHttpServerRequest>
#include <QJsonArray>

namespace EventsRoutes {
namespace {

// The account of the request when its session is the path's user and may work on it.
QString authorizedAccount(const ServiceRequest& request, ServiceContext& context)
{
    // The user id comes from the wildcard part of the path. A missing or malformed one is turned
    // away before the database is asked.
    if (!ServiceValues::isIdentifier(request.arguments.value(0)))
        return {};
    const QString accountId = QString::fromUtf8(request.header("accountId"));
    const std::optional<QString> user =
        AccountStore(context.database).sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId);
    // A valid session is not enough: its user must also be the one in the path. The empty text
    // returned otherwise is what versions and download turn into a 401.
    return user && *user == request.arguments.value(0) ? accountId : QString();
}

ServiceReply unknownSession()
{
    return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context, EventsHub& hub, EventsStore& store)
{
    using Method = QHttpServerRequest::Method;
    // The handlers keep references to the context, store and hub, so these must live for as long
    // as the server can call a route. GET and PUT share one path and differ only by method.
    server.addRoute(Method::Get, QStringLiteral("/eventstore/data/*"),
                    [&context, &store](const ServiceRequest& request) { return versions(request, context, store); });
    server.addRoute(Method::Put, QStringLiteral("/eventstore/data/*"),
                    [&context, &store](const ServiceRequest& request) { return download(request, context, store); });
    server.addRoute(Method::Post, QStringLiteral("/standin/events"),
                    [&hub](const ServiceRequest& request) { return push(request, hub); });
    server.addRoute(Method::Post, QStringLiteral("/standin/events/changes"),
                    [&store](const ServiceRequest& request) { return addChanges(request, store); });
    server.addRoute(Method::Post, QStringLiteral("/standin/events/outage"),
                    [&store](const ServiceRequest& request) { return outage(request, store); });
    server.addRoute(Method::Post, QStringLiteral("/standin/events/close"),
                    [&hub](const ServiceRequest& request) { return close(request, hub); });
}

ServiceReply versions(const ServiceRequest& request, ServiceContext& context, EventsStore& store)
{
    const QString account = authorizedAccount(request, context);
    if (account.isEmpty())
        return unknownSession();
    return ServiceReply::json(store.versions(account));
}

ServiceReply download(const ServiceRequest& request, ServiceContext& context, EventsStore& store)
{
    const QString account = authorizedAccount(request, context);
    if (account.isEmpty())
        return unknownSession();
    // Planned failures are used up after the session check, so a refused request does not consume
    // one, but before the body is read, so a request with a bad body does. With two failures
    // planned, the next two authorized downloads answer 503 and the third goes through.
    if (store.takeDownloadFailure())
        return ServiceReply::error(503, ServiceCode::ServerError, QStringLiteral("The events store is unavailable"));
    const std::optional<QJsonObject> asked = request.jsonObject();
    if (!asked)
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("A JSON object is required"));
    QString error;
    const QByteArray archive = store.archive(account, *asked, &error);
    // Empty bytes can only mean a failure here, because the store puts a README in an archive that
    // has no newer change.
    if (archive.isEmpty())
        return ServiceReply::error(500, ServiceCode::ServerError, error);
    return ServiceReply::bytes(archive, QByteArrayLiteral("application/zip"));
}

ServiceReply push(const ServiceRequest& request, EventsHub& hub)
{
    const std::optional<QJsonObject> body = request.jsonObject();
    const QString userId = body ? body->value(QStringLiteral("UserID")).toString() : QString();
    const QJsonValue events = body ? body->value(QStringLiteral("Events")) : QJsonValue();
    const QJsonValue frame = body ? body->value(QStringLiteral("Frame")) : QJsonValue();
    // Without a JSON body, userId stays empty, so this one test also covers that case. Either an
    // array in "Events" or a text in "Frame" is enough.
    if (userId.isEmpty() || (!events.isArray() && !frame.isString()))
        return ServiceReply::error(400, ServiceCode::InvalidRequest,
                                   QStringLiteral("UserID and Events or Frame are required"));
    // "Events" wins when both are given. A user without open websockets is not an error: the reply
    // is still Ok, with 0 delivered.
    const int delivered =
        events.isArray() ? hub.pushEvents(userId, events.toArray()) : hub.pushFrame(userId, frame.toString());
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("Delivered"), delivered}});
}

ServiceReply addChanges(const ServiceRequest& request, EventsStore& store)
{
    // A missing body becomes an empty object, so the account is empty and the store refuses it
    // with a reason, which is sent back as a 400.
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const QString account = body.value(QStringLiteral("AccountID")).toString();
    QString error;
    // The mere presence of "Changes" selects the form for several items. If its value is not an
    // object it is read as an empty one, which the store refuses; there is no fallback to
    // "ServerID" and "Events".
    if (body.contains(QStringLiteral("Changes"))) {
        const std::optional<QJsonObject> versions =
            store.addChanges(account, body.value(QStringLiteral("Changes")).toObject(), &error);
        if (!versions)
            return ServiceReply::error(400, ServiceCode::InvalidRequest, error);
        return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("Versions"), *versions}});
    }
    const std::optional<qint64> version = store.addEvents(account, body.value(QStringLiteral("ServerID")).toString(),
                                                          body.value(QStringLiteral("Events")).toArray(), &error);
    if (!version)
        return ServiceReply::error(400, ServiceCode::InvalidRequest, error);
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("Version"), *version}});
}

ServiceReply outage(const ServiceRequest& request, EventsStore& store)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    // The number replaces what is left of an earlier outage and is not added to it. A missing or
    // non-numeric "Failures" reads as 0, which ends the outage.
    store.failNextDownloads(body.value(QStringLiteral("Failures")).toInt());
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply close(const ServiceRequest& request, EventsHub& hub)
{
    const QString userId = request.jsonObject().value_or(QJsonObject()).value(QStringLiteral("UserID")).toString();
    if (userId.isEmpty())
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("UserID is required"));
    return ServiceReply::json(
        {{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("Closed"), hub.closeConnections(userId)}});
}

} // namespace EventsRoutes
