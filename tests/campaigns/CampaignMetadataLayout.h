#pragma once

#include <iterator>
#include <string>
#include <utility>

namespace campaigntest {

// The documented layout of a campaign's ".metadata": key and type code, in file order.
inline constexpr std::pair<const char*, int> kMetadataLayout[] = {
    {"AdvancedFieldsUsed", 6},
    {"AliasCC", 2},
    {"AliasFrom", 2},
    {"AliasReplyTo", 2},
    {"AliasTo", 2},
    {"Authenticated", 0},
    {"Blacklists", 8},
    {"CloudLatestFullDate", 5},
    {"CloudVersion", 3},
    {"Comments", 2},
    {"Company", 2},
    {"CopyFromToReplyTo", 0},
    {"Count", 3},
    {"CreationAuthor_ID", 2},
    {"CreationDate", 5},
    {"DisplayName", 2},
    {"EmailCC", 2},
    {"EmailFrom", 2},
    {"EmailReplyTo", 2},
    {"EmailTo", 2},
    {"ExcludeCount", 3},
    {"ForwardTemplate", 7},
    {"GoogleAnalyticsActivated", 0},
    {"GoogleAnalyticsMedium", 2},
    {"GoogleAnalyticsName", 2},
    {"GoogleAnalyticsSource", 2},
    {"IsInRecycleBin", 0},
    {"Lists", 8},
    {"ListSentDateTest", 8},
    {"ModificationAuthor_ID", 2},
    {"ModificationDate", 5},
    {"MonitorEvents", 6},
    {"NeedAttachments", 0},
    {"NeedForward", 0},
    {"NeedWebCopy", 0},
    {"NormalCount", 3},
    {"ObjectDomain", 2},
    {"PreselectedDateRangeStatEnd", 5},
    {"PreselectedDateRangeStatStart", 5},
    {"PreselectedPredefinedDateRange", 7},
    {"PreviewCount", 3},
    {"Priority", 6},
    {"RemoveDuplicate", 0},
    {"RequestedSendDate", 5},
    {"RoutingEventsVersions", 9},
    {"SendA", 2},
    {"SendB", 2},
    {"SendingDomain", 2},
    {"SendAuthor_ID", 2},
    {"SentDate", 5},
    {"ShownPages", 6},
    {"ShowPages", 6},
    {"SplitDelay", 4},
    {"SplitDelayKind", 6},
    {"SplitMessageKind", 6},
    {"SplitPercent", 4},
    {"SplitTriggerKind", 6},
    {"SplitWinnerSend", 2},
    {"State", 6},
    {"Subject", 2},
    {"SynchronizationKind", 6},
    {"TemplateId", 2},
    {"TestCount", 3},
    {"TextualContentKind", 6},
    {"TrackingDomain", 2},
    {"UnsubscribeLinkNeeded", 0},
    {"UnsubscriptionEmailAdmin", 2},
    {"UnsubscriptionKind", 7},
    {"UnsubscriptionLanguage", 2},
    {"UnsubscriptionTemplate", 7},
    {"UseCustomDomain", 0},
    {"Users", 8},
    {"WebCopyKind", 7},
    {"NotToSyncInCloud", 1},
    {"DisableMonitorEventsHttpsTechno", 1},
    {"FirstRequestedSendDate", 5},
    {"UseRavensight", 1},
    {"IsTrellaneCampaign", 1},
    {"TrellanePurchaseId", 2},
    {"IsOstrelCampaign", 1},
    {"WebCopyLinkURL", 2},
    {"UnsubscriptionLinkURL", 2},
    {"MinimumVersionRequired", 4},
};
inline constexpr int kMetadataKeys = int(std::size(kMetadataLayout));

// The position of a key in the file's array; -1 for an unknown key.
inline int metadataIndex(const char* key)
{
    for (int i = 0; i < kMetadataKeys; ++i) {
        if (std::string(kMetadataLayout[i].first) == key)
            return i;
    }
    return -1;
}

} // namespace campaigntest
