#pragma once

#include <QHostAddress>
#include <QString>

#include <memory>

class Database;
class EventsHub;
class EventsStore;
class HttpServer;
class RoutingClock;
class ServiceKeys;
class TemplateShelf;
struct ServiceContext;

// The stand-in service: its database and keys in one data folder, and the HTTP
// server with every request's route. Listeners for other protocols (the events
// websocket) go beside the HTTP server here.
class Service
{
public:
    struct Settings
    {
        QString dataFolder;
        // The API credential that the clients send as HTTP Basic authorization.
        QString apiCredential = QStringLiteral("quillomer7");
        // The service account that template requests name (the application's defaults).
        QString templatesEmail = QStringLiteral("templates@tarvonel.example");
        QString templatesPassword = QStringLiteral("Gx7pLm2qR");
        // The routes only tests use ("standin/…"): anyone on the machine could call them.
        bool testRoutes = false;
        // A request whose body is larger is refused (413) before its body is read.
        qint64 maximumBodyBytes = 32 * 1024 * 1024;
        // The campaign upload carries the recipients files of up to a million recipients.
        qint64 maximumCampaignUploadBytes = 512 * 1024 * 1024;
        // Bodies up to this size are read into memory, within a budget for all
        // connections (a request beyond it is answered 503); larger ones are written to
        // a temporary file of the data folder as they arrive.
        qint64 bodyInMemoryBytes = 1024 * 1024;
        qint64 bodiesInMemoryBytes = 64 * 1024 * 1024;
        // A connection whose request has not fully arrived this long after its first
        // byte is closed.
        int requestDeadlineMs = 30'000;
        // A connection that sends nothing this long after it opens, or after its last
        // answer, is closed.
        int firstByteMs = 10'000;
        int idleAfterAnswerMs = 30'000;
        // Connections open at once; one more takes the place of the one idle the
        // longest, or is answered 503 when none is idle.
        int maximumConnections = 1'024;
    };

    // Opens (creating them when missing) "service.db" and the key pair of the folder.
    // The folder is made readable by its owner only, the database file likewise.
    static std::unique_ptr<Service> open(const Settings& settings, QString* error);
    ~Service();

    // Listens on a loopback address only: the service speaks plain HTTP. Port 0 takes
    // a free port. Answers the port, or 0 (with the reason).
    quint16 listen(const QHostAddress& address, quint16 port, QString* error);

    Database& database() { return *m_database; }
    // The events websocket, on the HTTP port.
    EventsHub& events() { return *m_events; }
    // The events store: the change files of the account's items, announced on the
    // websocket. Sends record their recipients' events with EventsStore::addEvents.
    EventsStore& eventsStore() { return *m_eventsStore; }
    const ServiceKeys& keys() const { return *m_keys; }
    // The time the routing service's sends move by (tests speed it up).
    RoutingClock& routingClock() { return *m_routingClock; }

    static QString databasePath(const QString& dataFolder);

private:
    Service() = default;

    Settings m_settings;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<ServiceKeys> m_keys;
    std::unique_ptr<RoutingClock> m_routingClock;
    std::unique_ptr<ServiceContext> m_context;
    std::unique_ptr<HttpServer> m_http;
    std::unique_ptr<EventsHub> m_events;
    std::unique_ptr<EventsStore> m_eventsStore;
    std::unique_ptr<TemplateShelf> m_templates;
};
