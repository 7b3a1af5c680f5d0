#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class BoundedImageFetch;

// The map pictures of the image panel: an address turned into coordinates by the public
// geocoding service, then a PNG of the static map service centred there with one
// marker, and the public place address of the typed text for the image's link.
namespace MapImages {

// The user default naming the base address of the map services (the local stand-in in
// tests and runs); unset, the public services.
inline const QString MapsURLKey = QStringLiteral("QVMapsURL");
// The base address of the geocoding and static map services, ending in "/".
QUrl serviceBase();

// Marker colours 0 to 9: the name sent to the service and the menu swatch; any other
// identifier has no name and the clear colour.
QList<int> markersColors();
QString colorNameForIdentifier(int identifier);
QColor colorForIdentifier(int identifier);
// The 37 marker labels: ".", "0" to "9", "A" to "Z".
const QStringList& markersSymbols();

// The zoom the entry starts with and its bounds.
constexpr int kDefaultZoom = 15;
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 15;

struct Coordinates
{
    float lat = 0;
    float lng = 0;
};

// "maps/api/geocode/json" with the address and sensor=false.
QUrl geocodeURL(const QUrl& base, const QString& address);
// The coordinates of a geocoding answer; none (with the reason in `why`) when it is not
// an object with status "OK", has no result, or its first result has no geometry or no
// location.
std::optional<Coordinates> coordinatesFromAnswer(const QByteArray& answer, QString* why = nullptr);
// The centre as the service takes it: "%f,%f" of the single-precision values.
QString centerText(const Coordinates& centre);
// "maps/api/staticmap" for a picture W × trunc(W / 1.5) with one marker.
QUrl staticMapURL(const QUrl& base, const Coordinates& centre, int zoom, const QString& colorName, const QString& label,
                  int width);
// The height of a map picture of that width.
int mapHeightForWidth(int width);
// The public place address of the typed text: each word (blank-separated) preceded by
// "+", each percent-encoded so that no typed character changes the address's shape.
QString placeAddress(const QString& address);

// One map picture at a time: geocoding, then the static map. Exactly one callback runs,
// once, on the GUI thread; asked while one runs, the new request fails at once.
class MapPictureRequest : public QObject
{
    Q_OBJECT

public:
    explicit MapPictureRequest(QObject* parent = nullptr);

    struct Ask
    {
        QString address;
        int zoom = kDefaultZoom;
        QString colorName;
        QString label;
        int width = 0;
    };
    using Success = std::function<void(const QImage& picture)>;
    using Failure = std::function<void(const QString& why)>;
    void request(const Ask& ask, Success success, Failure failure);
    bool isRunning() const { return m_running; }
    void setBase(const QUrl& base) { m_base = base; }

signals:
    void runningChanged(bool running);

private:
    void finish(const std::function<void()>& tell);

    BoundedImageFetch* m_fetch;
    QUrl m_base;
    bool m_running = false;
};

} // namespace MapImages
