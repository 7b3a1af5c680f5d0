/*
 * Turns campaign metadata, account domains and feature settings into plain values that the
 * settings page applies to its controls. The functions keep no state and change none of their
 * arguments, so they can be called in any order. The domain checks build on each other, from the
 * custom-domain flag to the wording of the row. The two tracking functions convert between the
 * stored bits and the check boxes, one for showing and one for saving, and both depend on the
 * message format.
 */
#include "CampaignSettingsRules.h"

#include "campaigns/CampaignMetadata.h"
#include "domains/Domain.h"

namespace CampaignSettingsRules {

bool isDraft(const CampaignMetadata& metadata)
{
    const QVariant state = metadata.value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

bool usesCustomDomain(const CampaignMetadata& metadata)
{
    const QVariant use = metadata.value(QStringLiteral("UseCustomDomain"));
    return !use.isNull() && metadata.UseCustomDomain();
}

bool isValidAccountDomain(const QList<std::shared_ptr<Domain>>& domains, const QString& domain)
{
    // A campaign without a domain name matches nothing, whatever the list holds.
    if (domain.isEmpty())
        return false;
    for (const auto& candidate : domains)
        if (candidate && candidate->validity() == Domain::Valid &&
            candidate->uid().compare(domain, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool campaignDomainUsable(const CampaignMetadata& metadata, const QList<std::shared_ptr<Domain>>& domains)
{
    // Without a custom domain the list is not consulted. With one, an empty SendingDomain makes
    // the campaign unusable.
    if (!usesCustomDomain(metadata))
        return true;
    return isValidAccountDomain(domains, metadata.SendingDomain());
}

DomainRow domainRowFor(const CampaignMetadata& metadata, const QList<std::shared_ptr<Domain>>& domains)
{
    DomainRow row;
    const QString sendingDomain = metadata.SendingDomain();
    // Only a null domain name takes this way out; an empty but non-null one falls through to the
    // "change" button below.
    if (usesCustomDomain(metadata) && sendingDomain.isNull() && domains.isEmpty()) {
        // Asked for a custom domain while the account has none: the way out is to add one.
        row.authenticationLocked = false;
        row.textKey = QStringLiteral("UcCampSettings_Domain_Info");
        row.buttonKey = QStringLiteral("UcCampSettings_AddCustomDomain");
        row.buttonTag = 0;
        return row;
    }
    row.buttonKey = QStringLiteral("UcCampSettings_ChangeCustomDomain");
    row.buttonTag = 1;
    if (sendingDomain.isEmpty()) {
        row.textKey = QStringLiteral("UcCampSettings_Domain_Info");
        // Returns with authenticationLocked unset, so the box is left as it is.
        return row;
    }
    // Sending through its own domain: the campaign is always authenticated.
    row.authenticationLocked = true;
    // Domain names do not depend on letter case: the row agrees with the menu's check.
    if (isValidAccountDomain(domains, sendingDomain)) {
        row.textKey = QStringLiteral("UcCampSettings_DomainCurrentlyUse");
    } else {
        row.textKey = QStringLiteral("UcDomainExpirePopin_TitleExpired");
        row.textStyle = 303;
    }
    return row;
}

Tracking trackingOf(qint64 monitorEvents, bool htmlAndText)
{
    const bool clicks = (monitorEvents & 2) != 0;
    // In text only, bit 1 decides both boxes: 2 gives on and on, 1 gives off and off. With HTML, 1
    // gives tracking without clicks.
    return {htmlAndText ? (monitorEvents & 1) != 0 : clicks, clicks};
}

qint64 monitorEventsOf(bool htmlAndText, bool tracking, bool clickRowShown, bool clicks)
{
    if (!tracking)
        return 0;
    if (!htmlAndText)
        return 2;
    // The tick of a hidden click row is ignored: with HTML, a ticked but hidden box gives 1, a
    // shown one 3.
    return clickRowShown && clicks ? 3 : 1;
}

OptionBlocks optionBlocksFor(const CampaignMetadata& metadata, std::optional<bool> previewActivated,
                             std::optional<bool> splitActivated, std::optional<bool> analyticsActivated)
{
    OptionBlocks blocks;
    blocks.inboxTest = metadata.UseRavensight().value_or(false) || previewActivated.value_or(false);
    // A campaign that already uses an option is offered its block even when the account's feature
    // is off.
    const bool splitUsed =
        !metadata.value(QStringLiteral("SplitMessageKind")).isNull() && metadata.SplitMessageKind() != 0;
    blocks.splitTest = splitActivated.value_or(false) || splitUsed;
    const bool analyticsUsed =
        !metadata.value(QStringLiteral("GoogleAnalyticsActivated")).isNull() && metadata.GoogleAnalyticsActivated();
    blocks.analytics = analyticsActivated.value_or(false) || analyticsUsed;

    // Slots are filled without gaps: analytics alone stands at {20, 49}, after one other block at
    // {426, 49}, and only with both others at {20, 11}. The three tests below must keep their
    // order.
    const QPointF places[] = {{20, 49}, {426, 49}, {20, 11}};
    int next = 0;
    if (blocks.inboxTest)
        blocks.inboxTestOrigin = places[next++];
    if (blocks.splitTest)
        blocks.splitTestOrigin = places[next++];
    if (blocks.analytics)
        blocks.analyticsOrigin = places[next++];
    blocks.rowsHeight = next == 3 ? 90 : 45;
    return blocks;
}

} // namespace CampaignSettingsRules
