/*
 * Works out where the web-copy links lead and writes the choice back. The constructor looks for
 * the kind in the design settings, the campaign and the account's defaults, in that order. save()
 * has the Link rows written first when an own page is chosen for a campaign with metadata, and
 * otherwise goes straight on; both paths end in apply() and then keepDefaults().
 */
#include "WebCopyLinkChoice.h"
#include "LinkDefaultError.h"

#include "LinkAddress.h"
#include "LinkRows.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "core/Error.h"
#include "html/Link.h"
#include "session/AccountSettings.h"

WebCopyLinkChoice::WebCopyLinkChoice(LinkPopinContext context)
    : m_context(std::move(context))
{
    const AccountSettings::LinkDefaults defaults = AccountSettings::linkDefaults(m_context.store);
    const LinkDesignSettings design = m_context.designSettings ? *m_context.designSettings : LinkDesignSettings();
    const CampaignMetadata* campaign = m_context.campaign ? m_context.campaign->metadata().get() : nullptr;

    keepAsDefault = defaults.doNotAskAgainWebCopy.value_or(true);
    std::optional<qint64> kind = design.webCopyKind;
    if (!kind && campaign)
        kind = campaign->WebCopyKind();
    if (!kind)
        kind = defaults.webCopyKind;
    // Only 1 selects the own page; 0, no kind at all and any other number give the hosted copy.
    mode = kind.value_or(0) == 1 ? OwnWebsite : ServiceCopy;
    // The first source present is taken, and the account's address replaces it if it turns out
    // empty. For the hosted copy no address is looked up.
    if (mode == OwnWebsite) {
        if (m_context.defaultURL && !m_context.defaultURL->isEmpty())
            address = *m_context.defaultURL;
        else if (design.webCopieUserWebSiteLink)
            address = *design.webCopieUserWebSiteLink;
        else if (campaign)
            address = campaign->WebCopyLinkURL();
        if (address.isEmpty())
            address = defaults.webCopyURL;
    }
}

void WebCopyLinkChoice::save(SaveDone done)
{
    const bool writesRows = mode == OwnWebsite && m_context.campaign && m_context.campaign->metadata();
    if (!writesRows) {
        apply();
        keepDefaults(std::move(done));
        return;
    }
    // The campaign and the defaults wait for the result, so a failed write leaves both as they
    // were. The callback uses this object, which must still exist then.
    LinkRows::setAddressOfKindsLater(
        m_context.campaign, m_context.isSendA, {int(ItemActivityKindEnum::WEBCOPY)}, address,
        [this, chosenMode = mode, written = address, done = std::move(done)](bool rowsWritten) {
            if (!rowsWritten) {
                done(false, Error(QStringLiteral("LinkRows"), 1));
                return;
            }
            // What the rows took, whatever the popin shows meanwhile.
            mode = chosenMode;
            address = written;
            apply();
            keepDefaults(done);
        });
}

void WebCopyLinkChoice::apply()
{
    CampaignManager* campaign = m_context.campaign.get();
    CampaignMetadata* metadata = campaign ? campaign->metadata().get() : nullptr;
    const auto builder = builderSettingsOf(m_context);
    LinkDesignSettings* design = m_context.designSettings.get();
    if (metadata) {
        if (mode == OwnWebsite)
            metadata->setWebCopyLinkURL(address);
        // The mode is stored as the kind itself, 0 or 1, so the enum's values must not be
        // renumbered. The address is written for an own page only: going back to the hosted copy
        // leaves the stored one in place.
        metadata->setWebCopyKind(mode);
        if (builder) {
            builder->setWebCopyKind(mode);
            if (mode == OwnWebsite)
                builder->setWebCopieUserWebSiteLink(address);
        }
    } else if (design) {
        design->webCopyKind = mode;
        if (mode == OwnWebsite)
            design->webCopieUserWebSiteLink = address;
    }
}

void WebCopyLinkChoice::keepDefaults(SaveDone done)
{
    if (!keepAsDefault) {
        done(true, Error());
        return;
    }
    // Mode and address come straight from this object, and the address goes along for the hosted
    // copy too. A failure here does not undo apply().
    AccountSettings::keepWebCopyDefaultsLater(m_context.store, mode, address, [done = std::move(done)](bool kept) {
        done(kept, kept ? Error() : LinkDefaultError::notKept());
    });
}

QString WebCopyLinkChoice::previewAddress() const
{
    return LinkAddress::withScheme(LinkAddress::withoutMergeTags(address));
}
