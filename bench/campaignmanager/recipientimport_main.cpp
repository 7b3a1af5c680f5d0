// Imports a CSV file of recipients (a header, then the address and 3 fields per line)
// into a new campaign of a fresh account, for timing whole runs against the sqlite3
// shell's ".import" of the same file into the same schema (recipientimport_shell.sh):
//   tarvonel-recipientimport DATA_ROOT FILE
// DATA_ROOT becomes HOME, so the campaign lands in a fresh data folder there; the path
// of its database is printed last.
#include "DataRoot.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignRecipientImport.h"
#include "core/FileSystem.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (!useDataRoot(argc, argv, 2, "DATA_ROOT FILE"))
        return 2;
    const QString account = QStringLiteral("bench");
    const auto index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, account),
                                                         CampaignManager::itemClass());
    const std::shared_ptr<IndexObject> entry = index->createItem();
    const auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("Bench")));
    if (!campaign || !campaign->repository()) {
        std::fprintf(stderr, "no campaign created\n");
        return 1;
    }
    CampaignRepository& repository = *campaign->repository();
    addressrows::FileLayout layout;
    layout.separator = u',';
    layout.header = true;
    layout.addressField = 0;
    for (int k = 0; k < 3; ++k) {
        CampaignRecipientFieldEntity field;
        field.setIndex(k);
        repository.insertRecipientField(field);
        layout.columns.append(field.ID().toString());
        layout.fieldOfColumn.append(k + 1);
    }
    addressrows::Counts counts;
    Error error;
    if (!CampaignRecipientImport::importFile(repository, CampaignRepository::RecipientTable::Recipient,
                                             QString::fromLocal8Bit(argv[2]), layout, &counts, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    std::printf("%lld written, %lld refused\n%s\n", static_cast<long long>(counts.written),
                static_cast<long long>(counts.refused), qPrintable(repository.databasePath()));
    return 0;
}
