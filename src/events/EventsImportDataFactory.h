#pragma once

#include "EventsAccount.h"
#include "EventsLogContext.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CampaignIndexObject;
class CampaignMetadata;
class CampaignRepository;
class EventsGlobal;

// Registers what the events stream is to follow and prepares the activity data that
// its events will be counted into: each send of the campaign index that the service
// has taken becomes one or two items of the item table, its campaign gets its short
// numbers, totals and split figures, and the campaign's activity database is seeded
// with its links and one row per recipient. Lists and blacklists with a server
// identifier become items too, and the activity of campaigns gone for good is removed.
//
// Runs on the events task's queue, never while containers consolidate.
class EventsImportDataFactory
{
public:
    EventsImportDataFactory() = delete;

    // What one run reads and whom it tells.
    struct Sources
    {
        EventsLogContext context;
        std::shared_ptr<EventsGlobal> global;
        // The campaign index's entries by campaign identifier; `indexLoaded` false when
        // the session has no index (nothing is removed then).
        QMap<QString, std::shared_ptr<CampaignIndexObject>> campaigns;
        bool indexLoaded = false;
        // Told after a run that registered new items (the session's last
        // synchronisation date).
        std::function<void()> synchronized;
    };

    // The open account's sources: its campaign index, its events manager's global maps
    // and its synchronisation date. Campaign identifiers imported or removed.
    static QSet<QString> updateActivityData(const EventsAccount& account);
    static QSet<QString> updateActivityData(const Sources& sources);

    // A send the service has queued, is routing (1, 3) or has finished (-106).
    static bool _canImport(std::optional<qint64> state);

    // One send to import, under its identifier.
    struct SendToImport
    {
        qint64 type = 1; // the item type of the send (1, 2 or 3)
        qint64 kind = 1;
        QString sendID;
        std::optional<qint64> totalEmailCount;
        QDateTime sentDate;
    };
    using SendsToImport = QMap<QString, SendToImport>;

    // Registers the sends not yet known and seeds the campaign's activity database
    // with the links of every send given and the recipients of the new sends.
    static void importDataFromCampaignRepository(CampaignRepository& repository, const CampaignMetadata& metadata,
                                                 const SendsToImport& sends, qint64 shortCampaignID,
                                                 const Sources& sources);
};
