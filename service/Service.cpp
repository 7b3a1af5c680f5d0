/*
 * Builds the whole service from its settings, registers its routes and puts it on a loopback port.
 * `open` runs in steps: the folder and the database file, then the schema, the keys, the HTTP
 * server with its routes, and the templates last, stopping at the first failure. Later parts hold
 * references or pointers to earlier ones, so both the building order and the order of destruction
 * matter. `listen` comes after a successful `open` and turns the settings kept by it into the
 * limits of the TCP server.
 */
#include "Service.h"
#include "server/WorkerPool.h"

#include "blog/BlogRoutes.h"
#include "crypto/ServiceKeys.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "domains/DomainRoutes.h"
#include "domains/DomainShopRoutes.h"
#include "events/EventsHub.h"
#include "events/EventsRoutes.h"
#include "events/EventsStore.h"
#include "maps/MapRoutes.h"
#include "photolibrary/PhotoLibraryRoutes.h"
#include "previews/PreviewRoutes.h"
#include "reports/ReportRoutes.h"
#include "routing/RoutingClock.h"
#include "routing/RoutingProgressRoutes.h"
#include "routing/RoutingRoutes.h"
#include "server/GuardedTcpServer.h"
#include "server/HttpServer.h"
#include "server/RequestBody.h"
#include "server/ServiceContext.h"
#include "shop/InvoiceRoutes.h"
#include "shop/ShopRoutes.h"
#include "support/SupportRoutes.h"
#include "templates/TemplateRoutes.h"
#include "templates/TemplateShelf.h"
#include "users/UsersRoutes.h"

#include <QDir>
#include <QFile>

QString Service::databasePath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("service.db"));
}

// A failure returns null with the reason in `*error`, which is written without a check, so the
// caller must pass a string. From the creation of the service on, an early return also destroys
// what was built so far, through the destructor below.
std::unique_ptr<Service> Service::open(const Settings& settings, QString* error)
{
    // Read and write for the owner is enough for the database file (0600). The folder also needs
    // the execute bit (0700), without which nothing inside it could be opened.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // An empty name is refused first, since the database path would otherwise be relative to the
    // working directory. `mkpath` also succeeds on a folder that exists already, whose permissions
    // are then narrowed too.
    if (settings.dataFolder.isEmpty() || !QDir().mkpath(settings.dataFolder) ||
        !QFile::setPermissions(settings.dataFolder, ownerOnly | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("cannot use the data folder \"%1\"").arg(settings.dataFolder);
        return nullptr;
    }
    // The database holds the users' password hashes and the session digests.
    const QString database = databasePath(settings.dataFolder);
    QFile databaseFile(database);
    // Creating the file here, ahead of SQLite, gives a new database its narrow permissions from
    // the start. ReadWrite doesn't truncate, so existing data stays, and `setPermissions` covers a
    // file made earlier with wider ones.
    if (!databaseFile.open(QIODevice::ReadWrite, ownerOnly) || !databaseFile.setPermissions(ownerOnly)) {
        *error = QStringLiteral("cannot use the database \"%1\": %2").arg(database, databaseFile.errorString());
        return nullptr;
    }
    // This must come before SQLite opens the file: on POSIX, closing any descriptor of a file
    // drops all the locks the process holds on it, SQLite's included.
    databaseFile.close();
    // `listen` uses this same folder for request bodies. No listener of this service exists yet,
    // so none of its own requests can have a file here.
    RequestBody::removeLeftovers(settings.dataFolder);
    std::unique_ptr<Service> service(new Service);
    service->m_settings = settings;
    service->m_database = Database::open(database, error);
    if (!service->m_database || !Schema::migrate(*service->m_database, error))
        return nullptr;
    service->m_keys = ServiceKeys::loadOrCreate(settings.dataFolder, error);
    if (!service->m_keys)
        return nullptr;
    service->m_routingClock = std::make_unique<RoutingClock>();
    service->m_http = std::make_unique<HttpServer>(settings.apiCredential);
    // The context refers to the database and the keys without owning them, and takes a bare
    // pointer to the HTTP server. All of them must therefore exist before this line.
    service->m_context.reset(
        new ServiceContext{*service->m_database, *service->m_keys, *service->m_routingClock, service->m_http.get()});
    service->m_http->setTestRoutesEnabled(settings.testRoutes);
    service->m_http->addTrickleRoute();
    UsersRoutes::registerRoutes(*service->m_http, *service->m_context);
    SupportRoutes::registerRoutes(*service->m_http, *service->m_context);
    service->m_events = std::make_unique<EventsHub>(*service->m_http, *service->m_context);
    // The store is built on the hub, and the event routes need both.
    service->m_eventsStore = std::make_unique<EventsStore>(*service->m_database, *service->m_events);
    EventsRoutes::registerRoutes(*service->m_http, *service->m_context, *service->m_events, *service->m_eventsStore);
    DomainRoutes::registerRoutes(*service->m_http, *service->m_context);
    DomainShopRoutes::registerRoutes(*service->m_http, *service->m_context);
    ShopRoutes::registerRoutes(*service->m_http, *service->m_context);
    InvoiceRoutes::registerRoutes(*service->m_http, *service->m_context);
    RoutingRoutes::registerRoutes(*service->m_http, *service->m_context);
    ReportRoutes::registerRoutes(*service->m_http, *service->m_context);
    PhotoLibraryRoutes::registerRoutes(*service->m_http, *service->m_context);
    MapRoutes::registerRoutes(*service->m_http);
    PreviewRoutes::registerRoutes(*service->m_http, *service->m_context);
    BlogRoutes::registerRoutes(*service->m_http);
    // On the upload's tables: after them.
    RoutingProgressRoutes::registerRoutes(*service->m_http, *service->m_context);
    service->m_templates = TemplateShelf::build(error);
    if (!service->m_templates)
        return nullptr;
    TemplateRoutes::registerRoutes(*service->m_http, *service->m_templates,
                                   {settings.templatesEmail, settings.templatesPassword});
    return service;
}

// After this body the remaining members go in reverse order of declaration: the templates, the
// HTTP server, the context, the clock, the keys and finally the database. Moving a member in the
// header changes that order.
Service::~Service()
{
    // Sign-ins still on the pool read the service's keys: they end first.
    WorkerPool::waitForDone();
    // The websockets go before the server that accepted them.
    m_eventsStore.reset();
    m_events.reset();
}

quint16 Service::listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (!address.isLoopback()) {
        *error = QStringLiteral("%1 is not a loopback address").arg(address.toString());
        return 0;
    }
    GuardedTcpServer::Limits limits;
    limits.maximumBodyBytes = m_settings.maximumBodyBytes;
    // The one path with its own limit: by default a body of 100 MiB passes here, while elsewhere
    // it exceeds the 32 MiB.
    limits.maximumBodyBytesByPath.insert("/re/api/campaigns", m_settings.maximumCampaignUploadBytes);
    limits.bodyInMemoryBytes = m_settings.bodyInMemoryBytes;
    // With the defaults, the shared 64 MiB has room for 64 bodies of the full 1 MiB at once.
    limits.bodiesInMemoryBytes = m_settings.bodiesInMemoryBytes;
    limits.bodyFolder = m_settings.dataFolder;
    limits.requestDeadlineMs = m_settings.requestDeadlineMs;
    limits.firstByteMs = m_settings.firstByteMs;
    limits.idleAfterAnswerMs = m_settings.idleAfterAnswerMs;
    limits.maximumConnections = m_settings.maximumConnections;
    // The callbacks capture this bare pointer, so the listener must not outlive the HTTP server.
    HttpServer* http = m_http.get();
    auto* server = new GuardedTcpServer(
        limits, [http](const ServiceRequest& request, QTcpSocket* socket) { http->serve(request, socket); },
        [http](const ServiceRequest& request, QTcpSocket* socket) { return http->takeWebSocket(request, socket); },
        http);
    if (!server->listen(address, port)) {
        *error =
            QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(server->errorString());
        // The error text above is read from the server, so the deletion has to come after it.
        delete server;
        return 0;
    }
    // Asked of the server because a `port` of 0 lets the system choose the number.
    return server->serverPort();
}
