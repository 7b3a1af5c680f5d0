/*
 * Turns a typed address into a map picture in two network steps, and supplies the marker colours
 * and labels offered for it. MapPictureRequest::request fetches the geocoding answer,
 * coordinatesFromAnswer reads the centre out of it, and staticMapURL builds the address of the
 * picture fetched next. The address builders and the parser keep no state between calls, while
 * m_running in the request spans both steps and keeps a second request out. Each outcome of a
 * started request passes through finish, which lifts that flag before the caller is told.
 */
#include "MapImages.h"

#include "BoundedImageFetch.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "core/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <iterator>

namespace MapImages {

namespace {

const QString kPublicServices = QStringLiteral("http://maps.googleapis.com/");
const QString kPublicPlaces = QStringLiteral("http://maps.google.com/maps/place/");

struct MarkerColor
{
    const char* name;
    QColor color;
};

// The identifier is the position in this table: 3 is purple, 8 is red. The order is therefore a
// contract with markersColors, and a colour added here is offered only once its number is listed
// there too.
const MarkerColor* markerColor(int identifier)
{
    static const MarkerColor colors[] = {
        {"black", QColor(Qt::black)},         {"brown", QColor(0x99, 0x66, 0x33)},  {"green", QColor(Qt::green)},
        {"purple", QColor(0x80, 0x00, 0x80)}, {"yellow", QColor(Qt::yellow)},       {"blue", QColor(Qt::blue)},
        {"gray", QColor(Qt::gray)},           {"orange", QColor(0xFF, 0x80, 0x00)}, {"red", QColor(Qt::red)},
        {"white", QColor(Qt::white)},
    };
    // Both ends are checked, so -1 and 10 give null, which the two callers turn into an empty name
    // and a transparent colour.
    if (identifier < 0 || identifier >= static_cast<int>(std::size(colors)))
        return nullptr;
    return &colors[identifier];
}

// Appends to the base's own path instead of replacing it: a base path "/x" gives
// "/x/maps/api/staticmap", so services mounted below a folder work as well.
QUrl withPath(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString basePath = base.path();
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    url.setPath(basePath + path);
    return url;
}

} // namespace

QUrl serviceBase()
{
    // Read on each call, but MapPictureRequest calls this only in its constructor; a default
    // changed later reaches an existing request only through setBase.
    QString text = UserDefaults::value(MapsURLKey).toString();
    if (text.isEmpty())
        text = kPublicServices;
    QUrl url(text);
    // The path is tested, not the text, so a base that is only a host gets "/" as its path.
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

QList<int> markersColors()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

QString colorNameForIdentifier(int identifier)
{
    const MarkerColor* color = markerColor(identifier);
    return color ? QString::fromLatin1(color->name) : QString();
}

QColor colorForIdentifier(int identifier)
{
    const MarkerColor* color = markerColor(identifier);
    return color ? color->color : QColor(Qt::transparent);
}

const QStringList& markersSymbols()
{
    // Built on the first call and then kept, so the returned reference stays valid for callers
    // that hold on to it.
    static const QStringList symbols = [] {
        QStringList list{QStringLiteral(".")};
        for (char c = '0'; c <= '9'; ++c)
            list.append(QString(QChar::fromLatin1(c)));
        for (char c = 'A'; c <= 'Z'; ++c)
            list.append(QString(QChar::fromLatin1(c)));
        return list;
    }();
    return symbols;
}

QUrl geocodeURL(const QUrl& base, const QString& address)
{
    QUrl url = withPath(base, QStringLiteral("maps/api/geocode/json"));
    QUrlQuery query;
    // Encoded before it is added, because QUrlQuery leaves delimiters in a value to its caller.
    // "A&B" becomes "A%26B" and stays one value instead of opening a second parameter.
    query.addQueryItem(QStringLiteral("address"), QString::fromLatin1(QUrl::toPercentEncoding(address)));
    query.addQueryItem(QStringLiteral("sensor"), QStringLiteral("false"));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

std::optional<Coordinates> coordinatesFromAnswer(const QByteArray& answer, QString* why)
{
    // Puts the failing step and the first 500 bytes of the answer into the reason, which keeps a
    // large error page out of the log. The caller may pass no place for it.
    auto fail = [&](const char* step) -> std::optional<Coordinates> {
        if (why)
            *why = QStringLiteral("%1 : %2").arg(QLatin1String(step), QString::fromUtf8(answer.left(500)));
        return std::nullopt;
    };
    const QJsonDocument document = JsonText::read(answer);
    // A missing status reads as an empty string and fails here just like a status other than "OK".
    if (!document.isObject() || document.object().value(QStringLiteral("status")).toString() != u"OK")
        return fail("failure 1");
    const QJsonValue results = document.object().value(QStringLiteral("results"));
    if (!results.isArray() || results.toArray().isEmpty())
        return fail("failure 2");
    // Only the first result counts. If it is not an object, toObject() gives an empty one and the
    // test on geometry catches it.
    const QJsonValue geometry = results.toArray().first().toObject().value(QStringLiteral("geometry"));
    if (!geometry.isObject())
        return fail("failure 3");
    const QJsonValue location = geometry.toObject().value(QStringLiteral("location"));
    if (!location.isObject())
        return fail("failure 4");
    const QJsonObject place = location.toObject();
    return Coordinates{static_cast<float>(place.value(QStringLiteral("lat")).toDouble()),
                       static_cast<float>(place.value(QStringLiteral("lng")).toDouble())};
}

QString centerText(const Coordinates& centre)
{
    // Six decimals with a point, whatever the user's locale: 48.5 and 2.25 give
    // "48.500000,2.250000". A decimal comma would clash with the comma between the two values.
    return QString::asprintf("%f,%f", static_cast<double>(centre.lat), static_cast<double>(centre.lng));
}

int mapHeightForWidth(int width)
{
    // The fraction is dropped: 600 gives 400, and 500 gives 333.
    return static_cast<int>(width / 1.5);
}

QUrl staticMapURL(const QUrl& base, const Coordinates& centre, int zoom, const QString& colorName, const QString& label,
                  int width)
{
    QUrl url = withPath(base, QStringLiteral("maps/api/staticmap"));
    const QString center = centerText(centre);
    // The separators are encoded along with the values: "color:red|label:A" becomes
    // "color%3Ared%7Clabel%3AA", as "|" may not stand bare in a strictly parsed query.
    const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("center"), encoded(center));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("png"));
    query.addQueryItem(QStringLiteral("zoom"), QString::number(zoom));
    query.addQueryItem(QStringLiteral("size"), QStringLiteral("%1x%2").arg(width).arg(mapHeightForWidth(width)));
    query.addQueryItem(QStringLiteral("markers"),
                       encoded(QStringLiteral("color:%1|label:%2|%3").arg(colorName, label, center)));
    query.addQueryItem(QStringLiteral("sensor"), QStringLiteral("false"));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QString placeAddress(const QString& address)
{
    QString text = kPublicPlaces;
    // "10 Main St" gives "+10+Main+St", with a "+" before the first word too. Two blanks in a row
    // make an empty word and so "++", while a typed "+" becomes "%2B" and cannot pass for a
    // separator.
    for (const QString& word : address.split(u' '))
        text += u'+' + QString::fromLatin1(QUrl::toPercentEncoding(word));
    return text;
}

MapPictureRequest::MapPictureRequest(QObject* parent)
    : QObject(parent)
    , m_fetch(new BoundedImageFetch(this))
    , m_base(serviceBase())
{
}

// The flag falls and the signal goes out before the callback, so that the callback may start the
// next request. It is called before this method returns, which is why callers can pass lambdas
// that capture by reference.
void MapPictureRequest::finish(const std::function<void()>& tell)
{
    m_running = false;
    emit runningChanged(false);
    tell();
}

void MapPictureRequest::request(const Ask& ask, Success success, Failure failure)
{
    // The refusal calls the callback directly and not through finish, which would clear the flag
    // of the request still running.
    if (m_running) {
        failure(QStringLiteral("a map is already being fetched"));
        return;
    }
    m_running = true;
    emit runningChanged(true);
    m_fetch->fetchBytes(geocodeURL(m_base, ask.address), [this, ask, success, failure](const QByteArray& bytes, int,
                                                                                       const QString& error) {
        if (!error.isEmpty()) {
            QV_LOG_DEBUG("failure fail %1", error);
            finish([&] { failure(error); });
            return;
        }
        QString why;
        const std::optional<Coordinates> centre = coordinatesFromAnswer(bytes, &why);
        if (!centre) {
            QV_LOG_DEBUG("%1", why);
            finish([&] { failure(why); });
            return;
        }
        // The map's address is complete before the queued call, because the coordinates are local
        // to this callback. m_running stays true across the gap, so no other request slips in
        // between the two fetches.
        const QUrl map = staticMapURL(m_base, *centre, ask.zoom, ask.colorName, ask.label, ask.width);
        // The fetch's own call has ended before its callback runs: the next starts freely.
        QMetaObject::invokeMethod(
            this,
            [this, map, success, failure] {
                // Bound to this object as its context, the queued call is dropped if the request
                // is destroyed first.
                m_fetch->fetch(map, [this, success, failure](const QImage& picture, const QString& error) {
                    if (picture.isNull()) {
                        QV_LOG_DEBUG("staticmap request failed : %1", error);
                        finish([&] { failure(error); });
                        return;
                    }
                    finish([&] { success(picture); });
                });
            },
            Qt::QueuedConnection);
    });
}

} // namespace MapImages
