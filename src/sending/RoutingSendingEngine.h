#pragma once

#include "Routing.h"

#include "campaignmanager/SendingEngine.h"

#include <functional>
#include <memory>

struct Store;

// The sending engine of an open account: each hand-off of the campaign manager starts
// a Routing with what it needs of the account (account, login, API client, progress
// manager, campaign index), as the session layer gives it at that moment.
class RoutingSendingEngine : public SendingEngine
{
public:
    using EnvironmentSource = std::function<Routing::Environment()>;

    explicit RoutingSendingEngine(EnvironmentSource environment);

    // The account and login identifiers and the account facts of a sign-in record (its
    // chosen account record); the rest of the environment is left empty.
    static Routing::Environment environmentOf(const Store& store);

    void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                 const QString& previewRecipient, RoutedSends success, Failure failure) override;
    void sendCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success, Failure failure) override;
    void sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                              Failure failure) override;
    void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign, const QString& sendID, Done success,
                                  Failure failure) override;
    void cancelRoutingSend(const QString& sendID, const QString& campaignID, Done success, Failure failure) override;

private:
    EnvironmentSource m_environment;

    Routing::Environment environment() const;
};
