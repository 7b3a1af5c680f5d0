#pragma once

// The session's place for a campaign report's figures. It holds nothing yet: reports
// are not available until the statistics area computes them. The session makes one
// when the account is opened, so that the report screens find it there.
class CampaignReportManager
{
public:
    CampaignReportManager() = default;
};
