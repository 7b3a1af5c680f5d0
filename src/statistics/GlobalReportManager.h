#pragma once

// The session's place for the figures of the global report and of the home screen. It
// holds nothing yet: reports are not available until the statistics area computes
// them. The session makes one when the account is opened, so that the screens find it
// there.
class GlobalReportManager
{
public:
    GlobalReportManager() = default;
};
