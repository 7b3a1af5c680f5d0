#include "EventsRoutes.h"

#include "EventsHub.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceRequest.h"

#include <QJsonArray>

namespace EventsRoutes {

void registerRoutes(HttpServer& server, ServiceContext& /*context*/, EventsHub& hub)
{
    server.addRoute(QHttpServerRequest::Method::Post, QStringLiteral("/standin/events"),
                    [&hub](const ServiceRequest& request) { return push(request, hub); });
}

ServiceReply push(const ServiceRequest& request, EventsHub& hub)
{
    const std::optional<QJsonObject> body = request.jsonObject();
    const QString userId = body ? body->value(QStringLiteral("UserID")).toString() : QString();
    const QJsonValue events = body ? body->value(QStringLiteral("Events")) : QJsonValue();
    const QJsonValue frame = body ? body->value(QStringLiteral("Frame")) : QJsonValue();
    if (userId.isEmpty() || (!events.isArray() && !frame.isString()))
        return ServiceReply::error(400, ServiceCode::InvalidRequest,
                                   QStringLiteral("UserID and Events or Frame are required"));
    const int delivered
        = events.isArray() ? hub.pushEvents(userId, events.toArray()) : hub.pushFrame(userId, frame.toString());
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("Delivered"), delivered}});
}

} // namespace EventsRoutes
