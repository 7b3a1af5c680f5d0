// Imports a CSV file into a new list of a fresh account with the contact import (its
// columns worked out from the file, one new field per column but the address), for
// timing whole runs against the sqlite3 shell's ".import" of the same file:
//   tarvonel-csvimport DATA_ROOT FILE
// The path of the list's database is printed last, then the peak resident memory.
#include "DataRoot.h"
#include "ProcStatus.h"
#include "import/CSVImport.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"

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
    ListContactsTarget target(repository);
    CSVImport import;
    import.setSourceFile(QString::fromLocal8Bit(argv[2]));
    addressrows::Counts counts;
    Error error;
    if (!import.importRows(target, &counts, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    std::printf("%lld written, %lld refused\n%s\npeak %.1f MiB\n", static_cast<long long>(counts.written),
                static_cast<long long>(counts.refused), qPrintable(repository.databasePath()), procStatusMiB("VmHWM:"));
    return 0;
}
