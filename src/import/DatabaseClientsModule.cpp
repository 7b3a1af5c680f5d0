#include "DatabaseClientsModule.h"

#include "core/Log.h"
#include "core/Strings.h"

#include <QElapsedTimer>
#include <QLibrary>

#include <mutex>

namespace {

// The module's one entry: it answers the clients' opener.
constexpr char kEntry[] = "tarvonel_database_clients_opener";

struct Clients
{
    std::mutex mutex;
    QString path;
    DatabaseClientsModule::Opener opener = nullptr;
};

Clients& clients()
{
    static Clients state;
    return state;
}

// Loads the module and answers its opener; nothing (and the reason) when it cannot.
DatabaseClientsModule::Opener loadModule(const QString& path, QString* reason)
{
    if (path.isEmpty()) {
        *reason = QStringLiteral("no module is set");
        return nullptr;
    }
    QElapsedTimer timer;
    timer.start();
    // Every symbol is resolved as the module loads: one the program lacks fails here,
    // never in the middle of a connection.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        *reason = library.errorString();
        return nullptr;
    }
    using Entry = DatabaseClientsModule::Opener (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(kEntry));
    const DatabaseClientsModule::Opener opener = entry ? entry() : nullptr;
    if (!opener) {
        *reason = QStringLiteral("%1 has no entry").arg(path);
        return nullptr;
    }
    // The library stays loaded when this object goes.
    QV_LOG_INFO("Database clients loaded in %1 ms", timer.elapsed());
    return opener;
}

} // namespace

namespace DatabaseClientsModule {

void setPath(const QString& path)
{
    const std::lock_guard lock(clients().mutex);
    clients().path = path;
}

QString path()
{
    const std::lock_guard lock(clients().mutex);
    return clients().path;
}

void setOpener(Opener opener)
{
    const std::lock_guard lock(clients().mutex);
    clients().opener = opener;
}

std::unique_ptr<DatabaseConnection> open(ImportDBParameters& parameters, Error* error)
{
    Opener opener = nullptr;
    {
        // Two first connections at once load the module once.
        const std::lock_guard lock(clients().mutex);
        if (!clients().opener) {
            QString reason;
            clients().opener = loadModule(clients().path, &reason);
            if (!clients().opener)
                QV_LOG_ERROR("The database clients cannot be loaded: %1", reason);
        }
        opener = clients().opener;
    }
    if (!opener) {
        if (error)
            *error = Error::withDescription(QStringLiteral("DatabaseClients"), ClientsMissing,
                                            Strings::text(QStringLiteral("UcImportDB_ClientsMissing")));
        return nullptr;
    }
    return opener(parameters, error);
}

} // namespace DatabaseClientsModule
