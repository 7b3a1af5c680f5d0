#pragma once

#include "core/Error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CampaignManager;

// The sending engine as the campaign manager hands sends to it. The engine sits
// above the campaign manager: it registers itself when the session opens and is
// reached through current(); without one, every hand-off fails at once with
// "RoutingErrorDomain" code 1.
class SendingEngine
{
public:
    // Identifiers of the routed sends.
    using RoutedSends = std::function<void(const QStringList& sendIDs)>;
    using Done = std::function<void()>;
    using Failure = std::function<void(const Error& error)>;

    virtual ~SendingEngine() = default;

    virtual void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                         const QString& previewRecipient, RoutedSends success, Failure failure) = 0;
    virtual void sendCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                              Failure failure) = 0;
    virtual void sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                                      Failure failure) = 0;
    virtual void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign, const QString& sendID,
                                          Done success, Failure failure) = 0;
    virtual void cancelRoutingSend(const QString& sendID, const QString& campaignID, Done success, Failure failure) = 0;

    static void setCurrent(std::shared_ptr<SendingEngine> engine);
    static std::shared_ptr<SendingEngine> current();
    // The failure given when no engine is registered.
    static Error noEngineError();
};
