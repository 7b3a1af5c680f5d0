#include "MapRoutes.h"

#include "pictures/LibraryPicture.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceRequest.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

#include <memory>

namespace MapRoutes {
namespace {

// Used on the server's thread only.
struct MapState
{
    qint64 geocodeRequests = 0;
    qint64 staticmapRequests = 0;
    QString lastStaticmap;
};

const QStringList kColors{QStringLiteral("black"),  QStringLiteral("brown"),  QStringLiteral("green"),
                          QStringLiteral("purple"), QStringLiteral("yellow"), QStringLiteral("blue"),
                          QStringLiteral("gray"),   QStringLiteral("orange"), QStringLiteral("red"),
                          QStringLiteral("white")};

const QRegularExpression Centre(
    QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+\\.[0-9]{6},-?[0-9]+\\.[0-9]{6}")));
const QRegularExpression Size(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,5})x([0-9]{1,5})")));
const QRegularExpression Label(QRegularExpression::anchoredPattern(QStringLiteral("[.0-9A-Z]")));

ServiceReply badRequest(const QString& why)
{
    return ServiceReply::error(400, ServiceCode::InvalidRequest, why);
}

QString value(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

QJsonObject geocode(const QString& address)
{
    if (address.contains(QStringLiteral("nowhere"), Qt::CaseInsensitive))
        return {{QStringLiteral("status"), QStringLiteral("ZERO_RESULTS")}, {QStringLiteral("results"), QJsonArray()}};
    if (address.contains(QStringLiteral("nogeometry"), Qt::CaseInsensitive))
        return {{QStringLiteral("status"), QStringLiteral("OK")},
                {QStringLiteral("results"), QJsonArray{QJsonObject{{QStringLiteral("formatted_address"), address}}}}};
    const QByteArray digest = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1);
    const auto byte = [&digest](int i) { return static_cast<unsigned char>(digest.at(i)); };
    const double lat = 40.0 + (byte(0) * 256 + byte(1)) / 65535.0 * 10.0;
    const double lng = -5.0 + (byte(2) * 256 + byte(3)) / 65535.0 * 15.0;
    const QJsonObject location{{QStringLiteral("lat"), lat}, {QStringLiteral("lng"), lng}};
    return {
        {QStringLiteral("status"), QStringLiteral("OK")},
        {QStringLiteral("results"),
         QJsonArray{QJsonObject{{QStringLiteral("formatted_address"), address},
                                {QStringLiteral("geometry"), QJsonObject{{QStringLiteral("location"), location}}}}}}};
}

} // namespace

void registerRoutes(HttpServer& server)
{
    using Method = QHttpServerRequest::Method;
    const auto state = std::make_shared<MapState>();
    server.addPublicRoute(Method::Get, QStringLiteral("/maps/api/geocode/json"),
                          [state](const ServiceRequest& request) {
                              ++state->geocodeRequests;
                              const QUrlQuery query(request.url);
                              const QString address = value(query, "address");
                              if (address.trimmed().isEmpty() || value(query, "sensor") != u"false")
                                  return badRequest(QStringLiteral("address and sensor are required"));
                              return ServiceReply::json(geocode(address));
                          });
    server.addPublicRoute(Method::Get, QStringLiteral("/maps/api/staticmap"), [state](const ServiceRequest& request) {
        ++state->staticmapRequests;
        const QUrlQuery query(request.url);
        state->lastStaticmap = query.query(QUrl::FullyDecoded);
        const QString centre = value(query, "center");
        bool zoomRead = false;
        const int zoom = value(query, "zoom").toInt(&zoomRead);
        const QRegularExpressionMatch size = Size.match(value(query, "size"));
        const QStringList marker = value(query, "markers").split(u'|');
        if (!Centre.match(centre).hasMatch() || !zoomRead || zoom < 1 || zoom > 15 || !size.hasMatch() ||
            value(query, "format") != u"png" || value(query, "sensor") != u"false")
            return badRequest(QStringLiteral("center, zoom, size, format and sensor are required"));
        const int width = size.captured(1).toInt();
        const int height = size.captured(2).toInt();
        if (width <= 0 || height <= 0 || width > 2048 || height > 2048)
            return badRequest(QStringLiteral("the size is out of range"));
        if (marker.size() != 3 || !marker.at(0).startsWith(QStringLiteral("color:")) ||
            !kColors.contains(marker.at(0).mid(6)) || !marker.at(1).startsWith(QStringLiteral("label:")) ||
            !Label.match(marker.at(1).mid(6)).hasMatch() || marker.at(2) != centre)
            return badRequest(QStringLiteral("the marker is malformed"));
        return ServiceReply::bytes(LibraryPicture::mapPng(width, height, marker.at(0).mid(6)), "image/png");
    });
    server.addRoute(Method::Get, QStringLiteral("/standin/maps"), [state](const ServiceRequest&) {
        return ServiceReply::json({{QStringLiteral("geocodeRequests"), state->geocodeRequests},
                                   {QStringLiteral("staticmapRequests"), state->staticmapRequests},
                                   {QStringLiteral("lastStaticmap"), state->lastStaticmap}});
    });
}

} // namespace MapRoutes
