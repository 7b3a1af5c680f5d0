#pragma once

#include <QString>

#include <functional>
#include <memory>

class APIClient;
class CampaignIndexer;
class EventsManager;

// What the events road needs of the open account, made by the session layer when the
// account opens. The functions read the account's objects when they are needed: some
// are made after the events manager.
struct EventsAccount
{
    QString accountID;
    QString loginID;
    // The signed-in login's token, read at each connection.
    std::function<QString()> token;
    // The account's main API client; null before it is made.
    std::function<std::shared_ptr<APIClient>()> apiClient;
    std::function<std::shared_ptr<EventsManager>()> eventsManager;
    // The account's campaign index; null before it is made.
    std::function<std::shared_ptr<CampaignIndexer>()> campaignIndexer;
    // Records that the account's activity was synchronised now.
    std::function<void()> synchronized;
    // Removes a campaign's statistics (figures, items, activity database); false when
    // they were not.
    std::function<bool(const QString& campaignID)> removeCampaignStatistics;
};
