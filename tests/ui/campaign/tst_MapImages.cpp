// Map pictures: the requests as the services take them, the answers as they are read,
// and the whole insertion against the stand-in service: the picture stored as
// "googlemaps.png" in the three spaces and linked to the place address, the failures
// that leave the document as it was, and one insertion at a time.
#include "ImagePanelFixture.h"
#include "ScreenGrab.h"

#include "Service.h"
#include "core/UserDefaults.h"
#include "html/LinkMergeTag.h"
#include "ui/campaign/builder/image/BoundedImageFetch.h"
#include "ui/campaign/builder/image/MapImages.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSpinBox>
#include <QUrlQuery>

using namespace imagepanel;

namespace {

QString decodedQuery(const QUrl& url, const char* key)
{
    // Full decoding turns %26 back into an ampersand. An address with an ampersand in it therefore
    // comes back whole only if it was encoded when the request was built; otherwise the query
    // would have been split there.
    return QUrlQuery(url).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

// The tests of the first half work on plain values and need no service. Those whose name starts
// with "insert" get a panel and a local service from init, so a new test that needs them has to
// follow that naming.
class TestMapImages : public QObject
{
    Q_OBJECT

private slots:
    void markerTables()
    {
        // Colour identifiers are positions in this table, 0 to 9. Outside of it the name is a null
        // string and the colour is fully transparent.
        QCOMPARE(int(MapImages::markersColors().size()), 10);
        QCOMPARE(MapImages::colorNameForIdentifier(0), QStringLiteral("black"));
        QCOMPARE(MapImages::colorNameForIdentifier(6), QStringLiteral("gray"));
        QCOMPARE(MapImages::colorNameForIdentifier(9), QStringLiteral("white"));
        QCOMPARE(MapImages::colorNameForIdentifier(10), QString());
        QCOMPARE(MapImages::colorForIdentifier(-1).alpha(), 0);
        const QStringList& symbols = MapImages::markersSymbols();
        // One dot, ten digits and 26 letters make 37. The digits start at 1, so "A" stands at 1 +
        // 10 = 11 and "Z" at 36.
        QCOMPARE(int(symbols.size()), 37);
        QCOMPARE(symbols.first(), QStringLiteral("."));
        QCOMPARE(symbols.at(1), QStringLiteral("0"));
        QCOMPARE(symbols.at(11), QStringLiteral("A"));
        QCOMPARE(symbols.last(), QStringLiteral("Z"));
    }

    void requestsCarryTheirQueries()
    {
        // Nothing is sent to this address; the test only looks at the URLs that are built from it.
        const QUrl base(QStringLiteral("http://127.0.0.1:9/"));
        const QUrl geocode = MapImages::geocodeURL(base, QStringLiteral("1 rue X & Co, Paris"));
        QCOMPARE(geocode.path(), QStringLiteral("/maps/api/geocode/json"));
        QCOMPARE(decodedQuery(geocode, "address"), QStringLiteral("1 rue X & Co, Paris"));
        QCOMPARE(decodedQuery(geocode, "sensor"), QStringLiteral("false"));

        // Six decimals after a round trip through single precision.
        const MapImages::Coordinates centre{48.8566f, 2.3522f};
        const QString centreText = MapImages::centerText(centre);
        // Single precision cannot hold 48.8566 exactly, so the text reads 48.856602. The expected
        // text goes through the same float, since a double literal would give 48.856600 and the
        // comparison would fail.
        QCOMPARE(centreText, QString::asprintf("%f,%f", double(48.8566f), double(2.3522f)));
        const QUrl map = MapImages::staticMapURL(base, centre, 15, QStringLiteral("black"), QStringLiteral("."), 600);
        QCOMPARE(map.path(), QStringLiteral("/maps/api/staticmap"));
        QCOMPARE(decodedQuery(map, "center"), centreText);
        QCOMPARE(decodedQuery(map, "format"), QStringLiteral("png"));
        QCOMPARE(decodedQuery(map, "zoom"), QStringLiteral("15"));
        // The height is derived from the width: 600 / 1.5 = 400.
        QCOMPARE(decodedQuery(map, "size"), QStringLiteral("600x400"));
        QCOMPARE(decodedQuery(map, "markers"), QStringLiteral("color:black|label:.|") + centreText);
        QCOMPARE(decodedQuery(map, "sensor"), QStringLiteral("false"));
        // The height is cut to a whole number, not rounded: 601 / 1.5 is 400.67 and gives 400.
        QCOMPARE(MapImages::mapHeightForWidth(601), 400);
        QCOMPARE(MapImages::mapHeightForWidth(0), 0);
    }

    void placeAddressEncodesEachWord_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("place");
        QTest::newRow("words") << "1 rue X Paris"
                               << "http://maps.google.com/maps/place/+1+rue+X+Paris";
        // The address is split at single blanks and each piece gets a plus in front. Two blanks
        // leave an empty piece between a and b, which adds a plus of its own: "+a", "+", "+b".
        QTest::newRow("two blanks") << "a  b"
                                    << "http://maps.google.com/maps/place/+a++b";
        // Left as they are, these characters would end the path or start a query or a fragment,
        // and the rest of the address would be lost to the place page.
        QTest::newRow("reserved characters") << "a/b?c#d&e"
                                             << "http://maps.google.com/maps/place/+a%2Fb%3Fc%23d%26e";
        // The place address ends up in an href, so a quote or a bracket in it must not be able to
        // close the attribute.
        QTest::newRow("quote") << "x\"><script>"
                               << "http://maps.google.com/maps/place/+x%22%3E%3Cscript%3E";
        QTest::newRow("accents") << "Île"
                                 << "http://maps.google.com/maps/place/+%C3%8Ele";
    }
    void placeAddressEncodesEachWord()
    {
        QFETCH(QString, address);
        QFETCH(QString, place);
        QCOMPARE(MapImages::placeAddress(address), place);
    }

    void geocodingAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("found");
        // The reason starts with the number of the step that failed: the status, the results, the
        // geometry, then the location. Each row below passes the steps before its own.
        QTest::addColumn<QString>("step");
        QTest::newRow("ok") << QByteArray(
                                   R"({"status":"OK","results":[{"geometry":{"location":{"lat":1.5,"lng":-2}}}]})")
                            << true << "";
        QTest::newRow("zero results") << QByteArray(R"({"status":"ZERO_RESULTS","results":[]})") << false
                                      << "failure 1";
        // An answer that is not a JSON object has no status to read, so it fails at the first step
        // just like a status other than OK.
        QTest::newRow("not json") << QByteArray("<html>") << false << "failure 1";
        QTest::newRow("array") << QByteArray("[]") << false << "failure 1";
        QTest::newRow("no results") << QByteArray(R"({"status":"OK"})") << false << "failure 2";
        QTest::newRow("empty results") << QByteArray(R"({"status":"OK","results":[]})") << false << "failure 2";
        QTest::newRow("no geometry") << QByteArray(R"({"status":"OK","results":[{}]})") << false << "failure 3";
        // The geometry holds another member, so it counts as present and only the missing location
        // is left to fail.
        QTest::newRow("no location") << QByteArray(R"({"status":"OK","results":[{"geometry":{"x":1}}]})") << false
                                     << "failure 4";
    }
    void geocodingAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, found);
        QFETCH(QString, step);
        QString why;
        const auto centre = MapImages::coordinatesFromAnswer(answer, &why);
        QCOMPARE(centre.has_value(), found);
        if (found) {
            // Both numbers have an exact float value, so the comparison leaves no room for
            // rounding. The longitude also shows that a negative whole number is read as well as a
            // fraction.
            QCOMPARE(centre->lat, 1.5f);
            QCOMPARE(centre->lng, -2.0f);
        } else {
            // Only the start of the reason is fixed; the rest may carry details of the answer.
            QVERIFY2(why.startsWith(step), qPrintable(why));
        }
    }

    // --- Against the stand-in ------------------------------------------------------------

    void init()
    {
        // Qt Test runs init before each test and each data row. The plain tests leave here at
        // once, and cleanup then only resets pointers that are null already.
        if (!QByteArray(QTest::currentTestFunction()).startsWith("insert"))
            return;
        m_fixture = std::make_unique<Fixture>();
        m_data = std::make_unique<QTemporaryDir>();
        QString error;
        Service::Settings settings{m_data->path(), QStringLiteral("quillomer7")};
        settings.testRoutes = true;
        m_service = Service::open(settings, &error);
        QVERIFY2(m_service, qPrintable(error));
        // Port 0 lets the system pick a free one, so test programs can run side by side. The base
        // address is known only after this call.
        const quint16 port = m_service->listen(QHostAddress::LocalHost, 0, &error);
        QVERIFY2(port != 0, qPrintable(error));
        m_base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        // The maps address is set before the panel opens, so every request of the test goes to the
        // local service.
        UserDefaults::setValue(MapImages::MapsURLKey, m_base);
        QVERIFY(m_fixture->open());
    }
    void cleanup()
    {
        // The panel goes first, while the service it may still be talking to is there. The service
        // goes before the folder it was opened on.
        m_fixture.reset();
        m_service.reset();
        m_data.reset();
    }

    void insertsTheMapOfAnAddress()
    {
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        f.panel->displayMapsControl();
        QCOMPARE(f.panel->interfaceState(), 3);
        f.panel->mapsAddressField()->setText(QStringLiteral("1 rue X Paris"));
        QVERIFY(!grabScreen(f.panel, QStringLiteral("image_panel_map_entry")).isEmpty());
        // The module's width sets the size of the map, so the sizes checked further down all
        // follow from this 600.
        const int width = f.panel->widthValue();
        QCOMPARE(width, 600);

        // The call only starts the work: the address is looked up, then the map is fetched and
        // stored. The results are there once settle returns.
        f.panel->askedMaps();
        QVERIFY(f.settle());

        const QString name = f.panel->nakedFilePath();
        QVERIFY2(name.startsWith(QStringLiteral("obj-")) && name.endsWith(QStringLiteral("-googlemaps.png")),
                 qPrintable(name));
        // Each space must hold the picture under the same name. The first bytes show that the file
        // is a PNG, and decoding it shows that it is complete with its size of 600 by 400.
        for (const int space : {3, 2, 1}) {
            QVERIFY(bytesOf(f.space(space, name)).startsWith("\x89PNG"));
            QCOMPARE(QImage(f.space(space, name)).size(), QSize(width, int(width / 1.5)));
        }
        const QJsonObject img = f.read(QStringLiteral("z1"));
        QVERIFY(img.value("linked").toBool());
        const QString place = MapImages::placeAddress(QStringLiteral("1 rue X Paris"));
        const QString zone = f.outerHtml(QStringLiteral("z1"));
        QVERIFY2(zone.contains(QStringLiteral("href=\"%1\"").arg(place)), qPrintable(zone));
        // The link's address stands in the href and again inside the tag, and the two must name
        // the same place.
        QCOMPARE(LinkMergeTag::withQVtagString(img.value("qvtag").toString()).URLStringWithSocialPrefix(false), place);
        // The element keeps the plain file name, while the stored file has the "obj-" part in
        // front of it.
        QVERIFY(f.outerHtml(img.value("id").toString()).contains(QStringLiteral("qvsrc=\"googlemaps.png\"")));
        // The crop view was opened exactly once, and on the size of the new picture.
        QCOMPARE(f.cropOpenedOn, QList<QSize>{QSize(width, int(width / 1.5))});
        QCOMPARE(f.panel->interfaceState(), 4);
        QVERIFY(!f.panel->mapsAddressErrorMessage()->isVisibleTo(f.panel));

        // What the service recorded shows the request as it arrived, not as the panel meant to
        // send it.
        const QJsonObject asked = standIn();
        const QString query = asked.value("lastStaticmap").toString();
        QVERIFY2(query.contains(QStringLiteral("zoom=15")) && query.contains(QStringLiteral("size=600x400")) &&
                     query.contains(QStringLiteral("color:black|label:.|")),
                 qPrintable(query));
    }

    void insertFailuresLeaveTheDocument_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("address");
        // The first two rows fail when the address is looked up, one without a result and one
        // without a geometry. In the last row the address is good but the width is 0, which gives
        // a map height of 0.
        QTest::newRow("zero results") << "z1"
                                      << "nowhere at all";
        QTest::newRow("no geometry") << "z1"
                                     << "nogeometry street";
        QTest::newRow("width 0") << "z5"
                                 << "1 rue X Paris";
    }
    void insertFailuresLeaveTheDocument()
    {
        QFETCH(QString, zone);
        QFETCH(QString, address);
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(zone));
        // Taken before the panel is touched, so that any change the failed insertion made to the
        // zone would show.
        const QString before = f.outerHtml(zone);
        f.panel->displayMapsControl();
        f.panel->mapsAddressField()->setText(address);
        QSignalSpy failed(f.panel, &ModuleImageEditionViewController::importFailed);
        f.panel->askedMaps();
        QVERIFY(f.settle());
        // One failure is reported exactly once. The button is on again afterwards and the address
        // entry stays open, so the user can correct the address and retry.
        QCOMPARE(int(failed.size()), 1);
        QVERIFY(f.panel->mapsAddressErrorMessage()->isVisibleTo(f.panel));
        QVERIFY(f.panel->mapsImportButton()->isEnabled());
        QCOMPARE(f.outerHtml(zone), before);
        // The document is the only file left, so no picture stays behind from an insertion that
        // failed.
        QCOMPARE(filesUnder(f.work), QStringList{QStringLiteral("Content.html")});
        QCOMPARE(f.panel->interfaceState(), 3);
        QVERIFY(f.cropOpenedOn.isEmpty());
    }

    void insertsOneMapAtATime()
    {
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        f.panel->displayMapsControl();
        f.panel->mapsAddressField()->setText(QStringLiteral("2 rue Y Lyon"));
        f.panel->askedMaps();
        // The button goes off before askedMaps returns. The second call goes round the button and
        // must be ignored while the first insertion is running.
        QVERIFY(!f.panel->mapsImportButton()->isEnabled());
        f.panel->askedMaps();
        QVERIFY(f.settle());
        QVERIFY(f.panel->mapsImportButton()->isEnabled());
        const QJsonObject asked = standIn();
        // init opens a new service on a new folder for each test, so both counts come from this
        // test alone.
        QCOMPARE(asked.value("geocodeRequests").toInt(), 1);
        QCOMPARE(asked.value("staticmapRequests").toInt(), 1);
        QCOMPARE(int(filesUnder(f.work).size()), 4); // the document and one image in three spaces
    }

    // A web address import: only http and https, the answer decoded as an image and
    // under the size limit; a refused answer leaves the document as it was.
    void insertFromAddressesWithinBounds()
    {
        // The pipes of the marker are written as %7C because this is the encoded form of the
        // address. The small size of 90 by 60 is checked again once the picture is decoded.
        const QString picture =
            m_base + QStringLiteral("maps/api/staticmap?center=1.000000,2.000000&format=png&zoom=3&size=90x60&"
                                    "markers=color:red%7Clabel:A%7C1.000000,2.000000&sensor=false");
        const QString notPicture = m_base + QStringLiteral("maps/api/geocode/json?address=x&sensor=false");
        // Waits for the callback and gives back the image it delivered. The callback writes into
        // local variables, so it has to run before this helper returns. An address that is refused
        // gives a null image.
        const auto fetched = [](BoundedImageFetch& fetch, const QString& address) {
            QImage result;
            bool done = false;
            fetch.fetch(QUrl(address), [&](const QImage& image, const QString&) {
                result = image;
                done = true;
            });
            waitUntil([&] { return done; }, 30000);
            return result;
        };
        BoundedImageFetch fetch;
        QCOMPARE(fetched(fetch, picture).size(), QSize(90, 60));
        // The service answers this request, but with JSON. The answer must be refused because it
        // does not decode as an image, whatever its status.
        QVERIFY(fetched(fetch, notPicture).isNull());
        QVERIFY(fetched(fetch, QStringLiteral("ftp://127.0.0.1/x.png")).isNull());
        QVERIFY(fetched(fetch, QStringLiteral("file:///etc/hostname")).isNull());
        // The same picture passed above, so only the lowered limit can refuse it now. The limit
        // stays with this object, which is why this step comes last.
        fetch.setMaxBytes(100);
        QVERIFY(fetched(fetch, picture).isNull());

        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        const QString before = f.outerHtml(QStringLiteral("z1"));
        f.panel->changeURLentryState();
        QCOMPARE(f.panel->interfaceState(), 2);
        // The refused address is tried first, so the zone can be compared with its state before
        // any import.
        f.panel->urlField()->setText(notPicture);
        f.panel->validateUrl();
        QVERIFY(f.settle());
        QVERIFY(f.panel->urlErrorMessage()->isVisibleTo(f.panel));
        QVERIFY(f.panel->importUrlButton()->isEnabled());
        QCOMPARE(f.outerHtml(QStringLiteral("z1")), before);

        f.panel->urlField()->setText(picture);
        f.panel->validateUrl();
        QVERIFY(f.settle());
        QCOMPARE(f.panel->interfaceState(), 4);
        // The name comes from the last part of the address's path. The query is left out and no
        // extension is added, so the file ends in "staticmap".
        QVERIFY(f.panel->nakedFilePath().endsWith(QStringLiteral("-staticmap")));
        QVERIFY(f.outerHtml(QStringLiteral("i1")).contains(QStringLiteral("sourcetype=\"2\"")));
        QCOMPARE(QImage(f.space(3, f.panel->nakedFilePath())).size(), QSize(90, 60));
    }

private:
    // Asks the service what map requests it has received. An answer that cannot be read gives an
    // empty object, whose counts are 0 and whose texts are empty, so the callers' checks fail on
    // it.
    QJsonObject standIn()
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_base + QStringLiteral("standin/maps")));
        request.setRawHeader("Authorization", "Basic " + QByteArrayLiteral("quillomer7:quillomer7").toBase64());
        QNetworkReply* reply = network.get(request);
        // The reply arrives through the event loop, so the wait has to keep it running; the body
        // is read only once the reply is finished.
        waitUntil([reply] { return reply->isFinished(); }, 30000);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // Set by init for the insertion tests only and null in the others. cleanup releases them in a
    // fixed order and does not leave it to the order of these members.
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<Service> m_service;
    // Ends with a slash, so paths are appended to it without one.
    QString m_base;
};

QTEST_MAIN(TestMapImages)
#include "tst_MapImages.moc"
