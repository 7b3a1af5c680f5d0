#pragma once

// The figures of a campaign's report, for the session's campaign report screen. Made
// empty when the account is opened; the session keeps it for its whole life.
class CampaignReportManager
{
public:
    CampaignReportManager() = default;
};
