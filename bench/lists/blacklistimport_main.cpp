// Imports a CSV file of addresses into the default blacklist of a fresh account, for
// timing whole runs against sqlite3's ".import" of the same file into a one-column
// table:
//   tarvonel-blacklistimport DATA_ROOT FILE
// DATA_ROOT becomes HOME, so the blacklist lands in a fresh data folder there.
#include "DataRoot.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (!useDataRoot(argc, argv, 2, "DATA_ROOT FILE"))
        return 2;
    const QString account = QStringLiteral("bench");
    const auto blacklist = BlacklistManager::getAllBlacklistMetadataForAccountID(account).value(0);
    EntryTable::MergeCounts counts;
    Error error;
    if (!blacklist ||
        !BlacklistImport::importFileIntoBlacklist(QString::fromLocal8Bit(argv[2]), blacklist->getID(), account,
                                                  BlacklistImport::Target::Unsubscribers, {}, &counts, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    std::printf("%lld added, %lld refused\n", static_cast<long long>(counts.added),
                static_cast<long long>(counts.refused));
    return 0;
}
