// The database clients' module's one entry, which the program resolves once it has
// loaded it.
#include "import/DatabaseClientsModule.h"
#include "import/clients/ClientConnections.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT DatabaseClientsModule::Opener tarvonel_database_clients_opener()
{
    return &clientconnections::open;
}
