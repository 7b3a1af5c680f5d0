/*
 * Prepares the addresses the link popins preview and opens them: merge tags are stripped, a
 * missing scheme is added, and the tracking domain is chosen from the send or the account. Opening
 * is the last step and refuses whatever is not a web address.
 */
#include "LinkAddress.h"

#include "LinkDesignSettings.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/StringURLAdditions.h"
#include "core/URL.h"
#include "html/TagTemplate.h"
#include "ui/kit/LinkOpening.h"

#include <QUrl>

namespace LinkAddress {

QString withoutMergeTags(const QString& address)
{
    // The same callback serves all three kinds of tag block and yields an empty string, so the
    // text around the tags remains.
    const auto nothing = [](const auto&) { return QString(); };
    return TagTemplate::templateUsingTagBlock(address, nothing, nothing, nothing);
}

QString withScheme(const QString& address)
{
    return URL::verifyLinkUrlString(address);
}

QString previewDomain(const LinkPopinContext& context, const AccountSettings::LinkDefaults& defaults)
{
    // Starts from the account's domain and is overridden at most once. The send's own domain is
    // tested first, so a send of Kind 0 that has one keeps it and ignores the test domain.
    QString domain = defaults.defaultTrackingDomain;
    if (context.campaign) {
        const auto& settings =
            context.isSendA ? context.campaign->sendConfigurationA() : context.campaign->sendConfigurationB();
        const auto& send = context.isSendA ? context.campaign->sendA() : context.campaign->sendB();
        if (settings && !settings->TrackingDomain().isEmpty())
            domain = settings->TrackingDomain();
        else if (send && send->Kind() == 0)
            domain = defaults.defaultTestTrackingDomain;
    }
    return StringAdditions::stringByAppendingHttpProtocolIfNotExists(domain);
}

bool openPreview(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is checked before the browser is called, so a "mailto:" address is logged and
    // refused here.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QV_LOG_ERROR("LinkUnsubcribeSheet - Failed to open url: %1", address);
        return false;
    }
    if (!LinkOpening::open(url)) {
        QV_LOG_ERROR("LinkUnsubcribeSheet - Failed to open url: %1", address);
        return false;
    }
    return true;
}

} // namespace LinkAddress
