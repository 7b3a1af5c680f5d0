// Imports a CSV file of contacts (a header, then the address and 10 fields per line)
// into a new list of a fresh account, for timing whole runs against the sqlite3 shell's
// ".import" of the same file into the same schema (contactimport_shell.sh):
//   tarvonel-contactimport DATA_ROOT FILE
// DATA_ROOT becomes HOME, so the list lands in a fresh data folder there; the path of
// its database is printed last.
#include "DataRoot.h"
#include "GeneratedContacts.h"
#include "lists/AddressRowsImport.h"
#include "lists/ListMetadata.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (!useDataRoot(argc, argv, 2, "DATA_ROOT FILE"))
        return 2;
    auto list = ListMetadata::createWithAccountID(QStringLiteral("bench"));
    if (!list) {
        std::fprintf(stderr, "no list created\n");
        return 1;
    }
    ListRepository repository(list->getID(), QStringLiteral("bench"));
    addressrows::FileLayout layout;
    layout.separator = u',';
    layout.header = true;
    layout.addressField = 0;
    layout.columns = addContactFields(repository, 10);
    for (int k = 0; k < 10; ++k)
        layout.fieldOfColumn.append(k + 1);
    addressrows::Counts counts;
    Error error;
    if (!addressrows::importContactFile(repository, QString::fromLocal8Bit(argv[2]), layout, &counts, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    std::printf("%lld written, %lld refused\n%s\n", static_cast<long long>(counts.written),
                static_cast<long long>(counts.refused), qPrintable(repository.databasePath()));
    return 0;
}
