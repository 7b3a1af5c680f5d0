/*
 * Works out the unsubscribe choice from several sources, checks it and writes it back. The
 * constructor takes each value from the first source that has one. save() either goes straight to
 * apply() and keepDefaults(), or has the Link rows written first and continues with the same two
 * in the callback. keepDefaults() reads back what apply() has just stored, so it must run after
 * it. The preview methods compute from the current fields and change nothing.
 */
#include "UnsubscribeLinkChoice.h"
#include "LinkDefaultError.h"

#include "LinkAddress.h"
#include "LinkRows.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "core/Error.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "html/Link.h"
#include "session/AccountSettings.h"

#include <QUrl>

namespace {

// Returns the first value that is set, in the order given. Set means present, not meaningful: a 0
// or an empty string ends the search, which is why strings that may be blank go through nonEmpty
// first.
template <typename T> std::optional<T> firstOf(std::initializer_list<std::optional<T>> values)
{
    for (const auto& value : values) {
        if (value)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

UnsubscribeLinkChoice::UnsubscribeLinkChoice(LinkPopinContext context)
    : m_context(std::move(context))
{
    const AccountSettings::LinkDefaults defaults = AccountSettings::linkDefaults(m_context.store);
    // A default-constructed copy stands in when there are no design settings, so the chains below
    // need no null check for them.
    const LinkDesignSettings design = m_context.designSettings ? *m_context.designSettings : LinkDesignSettings();
    const CampaignMetadata* campaign = m_context.campaign ? m_context.campaign->metadata().get() : nullptr;

    keepAsDefault = defaults.doNotAskAgainUnsubscribe.value_or(true);
    const qint64 kind =
        firstOf<qint64>({design.unsubscriptionKind, campaign ? campaign->UnsubscriptionKind() : std::nullopt,
                         defaults.unsubscribeKind})
            .value_or(3);
    // Kind 3 is the user's own page and any other kind the service's page, with confirmation for 2
    // only. So 1 gives ServicePage without confirmation, and no kind in any source gives 3,
    // OwnWebsite. servicePageKind() is the way back for 1 and 2.
    mode = kind == 3 ? OwnWebsite : ServicePage;
    confirmation = kind == 2;
    pageLook =
        firstOf<qint64>({design.unsubscriptionTemplate, campaign ? campaign->UnsubscriptionTemplate() : std::nullopt,
                         defaults.unsubscribeTemplate})
            .value_or(kDefaultPageLook);
    // An address set in the design settings wins even when empty; empty ones from the campaign or
    // the account are passed over, and the account's user name comes last.
    emailAdmin = firstOf<QString>({design.unsubscriptionEmailAdmin,
                                   campaign ? nonEmpty(campaign->UnsubscriptionEmailAdmin()) : std::nullopt,
                                   nonEmpty(defaults.unsubscribeEmailAdmin)})
                     .value_or(defaults.userName);
    // The link the popin was opened for shows its own address first, so that the user
    // sees what to mend.
    address = firstOf<QString>({m_context.defaultURL ? nonEmpty(*m_context.defaultURL) : std::nullopt,
                                design.unsubscriptionUserWebSiteLink,
                                campaign ? nonEmpty(campaign->UnsubscriptionLinkURL()) : std::nullopt})
                  .value_or(QString());
    // Tested on emptiness rather than put in the chain above: an own-site link that is set but
    // empty in the design settings ends that chain, and the account's address still fills in.
    if (address.isEmpty())
        address = defaults.unsubscribeURL;
}

bool UnsubscribeLinkChoice::canValidate(bool addressIsURL) const
{
    // Only the field of the chosen mode counts, so a bad administrator address does not block an
    // own page, nor a bad page address the service's page.
    return mode == OwnWebsite ? addressIsURL : StringEmailAddress::isValidEmailAddress(emailAdmin);
}

void UnsubscribeLinkChoice::save(SaveDone done)
{
    // Rows are rewritten only for an own page on a campaign with metadata. Every other choice is
    // applied at once, without a wait.
    const bool writesRows = mode == OwnWebsite && m_context.campaign && m_context.campaign->metadata();
    if (!writesRows) {
        apply();
        keepDefaults(std::move(done));
        return;
    }
    // Nothing else changes until the send's Link rows are written.
    LinkRows::setAddressOfKindsLater(
        m_context.campaign, m_context.isSendA,
        {int(ItemActivityKindEnum::UNSUBSCRIBESHOW), int(ItemActivityKindEnum::UNSUBSCRIBEREAL)}, address,
        [this, chosenMode = mode, written = address, done = std::move(done)](bool rowsWritten) {
            if (!rowsWritten) {
                done(false, Error(QStringLiteral("LinkRows"), 1));
                return;
            }
            // What the rows took, whatever the popin shows meanwhile.
            mode = chosenMode;
            address = written;
            // Reads mode and address, so both must be put back to the captured values first;
            // otherwise an edit made during the wait would reach the metadata but not the rows.
            apply();
            // The lambda is not mutable, so its captured callback is const and can only be copied
            // here, not moved.
            keepDefaults(done);
        });
}

void UnsubscribeLinkChoice::apply()
{
    CampaignManager* campaign = m_context.campaign.get();
    CampaignMetadata* metadata = campaign ? campaign->metadata().get() : nullptr;
    const auto builder = builderSettingsOf(m_context);
    LinkDesignSettings* design = m_context.designSettings.get();
    if (mode == OwnWebsite) {
        // Metadata takes precedence: the design settings are written only when there is none, and
        // the builder only along with it. In both modes just the fields of that mode are written,
        // so what was stored for the other mode stays.
        if (metadata) {
            metadata->setUnsubscriptionKind(3);
            metadata->setUnsubscriptionLinkURL(address);
            if (builder) {
                builder->setUnsubscriptionKind(3);
                builder->setUnsubscriptionUserWebSiteLink(address);
            }
        } else if (design) {
            design->unsubscriptionKind = 3;
            design->unsubscriptionUserWebSiteLink = address;
        }
    } else {
        if (metadata) {
            metadata->setUnsubscriptionKind(servicePageKind());
            metadata->setUnsubscriptionEmailAdmin(emailAdmin);
            metadata->setUnsubscriptionTemplate(pageLook);
            if (builder) {
                builder->setUnsubscriptionKind(servicePageKind());
                builder->setUnsubscriptionEmailAdmin(emailAdmin);
                builder->setUnsubscriptionTemplate(pageLook);
            }
        } else if (design) {
            design->unsubscriptionKind = servicePageKind();
            design->unsubscriptionEmailAdmin = emailAdmin;
            design->unsubscriptionTemplate = pageLook;
        }
    }
}

void UnsubscribeLinkChoice::keepDefaults(SaveDone done)
{
    CampaignMetadata* metadata = m_context.campaign ? m_context.campaign->metadata().get() : nullptr;
    LinkDesignSettings* design = m_context.designSettings.get();
    // Success is reported when no default is wanted or there is nothing to read it from, as the
    // choice itself needs no further write.
    if (!keepAsDefault || (!metadata && !design)) {
        done(true, Error());
        return;
    }
    // By now apply() has run: a false here means only that the account's default was not kept, and
    // the choice stays applied.
    auto told = [done = std::move(done)](bool kept) { done(kept, kept ? Error() : LinkDefaultError::notKept()); };
    if (metadata) {
        // Kind, look and administrator address come from the metadata, not from the fields here.
        // For an own page apply() leaves the last two alone, so the campaign's stored ones are
        // kept. The address is passed in both modes.
        AccountSettings::keepUnsubscribeDefaultsLater(m_context.store, metadata->UnsubscriptionKind(),
                                                      metadata->UnsubscriptionTemplate(),
                                                      metadata->UnsubscriptionEmailAdmin(), address, std::move(told));
    } else {
        AccountSettings::keepUnsubscribeDefaultsLater(
            m_context.store, design->unsubscriptionKind, design->unsubscriptionTemplate,
            design->unsubscriptionEmailAdmin.value_or(QString()), address, std::move(told));
    }
}

QString UnsubscribeLinkChoice::previewUnsubscribeURL(const QString& url, int mode, qint64 pageLook,
                                                     const QString& adminEmail, const QString& domain)
{
    QString text = url;
    if (mode == ServicePage && !url.isEmpty()) {
        text.replace(QStringLiteral("[$local$themeId]"), QString::number(pageLook));
        // The address is a query value: "&" or "#" in it must not end it.
        text.replace(QStringLiteral("[$local$adminEmail]"), QString::fromLatin1(QUrl::toPercentEncoding(adminEmail)));
        // Comes after the administrator address is filled in, which it cannot damage:
        // percent-encoding has already turned an "&" in it into "%26".
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    // Outside ServicePage, or with an empty url, the text is joined unchanged; an empty url gives
    // the domain and a slash.
    return domain + u'/' + text;
}

QString UnsubscribeLinkChoice::previewAddress() const
{
    if (mode == OwnWebsite)
        return LinkAddress::withoutMergeTags(address);
    const AccountSettings::LinkDefaults defaults = AccountSettings::linkDefaults(m_context.store);
    const QString base = confirmation ? defaults.showUnsubscribePreviewURL : defaults.realUnsubscribePreviewURL;
    QString preview =
        previewUnsubscribeURL(base, mode, pageLook, emailAdmin, LinkAddress::previewDomain(m_context, defaults));
    // previewUnsubscribeURL fills in only the look and the administrator address, so these two
    // placeholders are still in its result and are settled here.
    preview.replace(QStringLiteral("[email]"), Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_PreviewEmail")));
    preview.remove(QStringLiteral("[$local$language]"));
    return preview;
}
