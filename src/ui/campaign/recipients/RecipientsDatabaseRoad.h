#pragma once

#include "ImportRecipientsViewController.h"
#include "ui/import/DatabaseImportFlow.h"

#include <memory>

class CampaignManager;
class Navigator;

// The database road of a campaign's recipients: the connection popin, the table (its
// popin when the database holds several), then the table read as any other source of
// the page: into an empty campaign, in place of its recipients, or through the column
// mapping. A read that fails shows its error and reopens the connection popin with what
// the user typed; the campaign is left as it was.
namespace recipientsdatabase {

struct Request
{
    // Where the connection's parameters are remembered.
    std::shared_ptr<RememberedDatabaseConnections> rememberedConnections;
    DatabaseConnector connector;
};

// The page's starter of the road (ImportRecipientsViewController::setDatabaseStarter).
ImportRecipientsViewController::DatabaseStarter starter(Navigator& navigator, std::weak_ptr<CampaignManager> campaign,
                                                        Request request);

} // namespace recipientsdatabase
