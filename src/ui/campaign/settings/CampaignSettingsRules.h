#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

class CampaignMetadata;
class Domain;

// The decisions of the campaign settings page that do not depend on its widgets: when
// the campaign may be written, how tracking maps to MonitorEvents, whether the sending
// domain is usable, which option blocks are offered and where they stand.
namespace CampaignSettingsRules {

// The identifier of every account's default blacklist.
inline constexpr const char* DefaultBlacklistID = "0000000000000000000000";

// The campaign can be edited: its State is present and 0 (drafting). Every write of the
// page goes through this check.
bool isDraft(const CampaignMetadata& metadata);

// The UseCustomDomain key is present, not null and true.
bool usesCustomDomain(const CampaignMetadata& metadata);

// An account domain named `domain` (letter case ignored) with validity 1.
bool isValidAccountDomain(const QList<std::shared_ptr<Domain>>& domains, const QString& domain);

// The custom domain the campaign asks for is usable, or it asks for none.
bool campaignDomainUsable(const CampaignMetadata& metadata, const QList<std::shared_ptr<Domain>>& domains);

// What the sending-domain row shows.
struct DomainRow
{
    QString textKey;
    int textStyle = 300;
    QString buttonKey;
    // 1 opens the campaign's domain choice, 0 the account's domain settings.
    int buttonTag = 1;
    // Authentication forced on: nothing (left as it is), or the lock state of the box.
    std::optional<bool> authenticationLocked;
};
DomainRow domainRowFor(const CampaignMetadata& metadata, const QList<std::shared_ptr<Domain>>& domains);

// The tracking check boxes of a MonitorEvents value (bit 0 openings, bit 1 clicks).
struct Tracking
{
    bool tracking = false;
    bool clicks = false;
};
Tracking trackingOf(qint64 monitorEvents, bool htmlAndText);
// The MonitorEvents value the boxes stand for; the click box counts only while its row
// is shown.
qint64 monitorEventsOf(bool htmlAndText, bool tracking, bool clickRowShown, bool clicks);

// The option blocks offered, in slot order inbox test, split test, analytics.
struct OptionBlocks
{
    bool inboxTest = false;
    bool splitTest = false;
    bool analytics = false;
    QPointF inboxTestOrigin;
    QPointF splitTestOrigin;
    QPointF analyticsOrigin;
    // 45 with at most two blocks, 90 with three.
    int rowsHeight = 45;
};
// `previewActivated`, `splitActivated`, `analyticsActivated`: the user's feature
// settings (absent counts as off).
OptionBlocks optionBlocksFor(const CampaignMetadata& metadata, std::optional<bool> previewActivated,
                             std::optional<bool> splitActivated, std::optional<bool> analyticsActivated);

} // namespace CampaignSettingsRules
