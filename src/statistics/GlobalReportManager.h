#pragma once

// The figures of the global report and home screens of a session. Made empty when the
// account is opened; the session keeps it for its whole life.
class GlobalReportManager
{
public:
    GlobalReportManager() = default;
};
