#pragma once

#include <QtGlobal>

// What a campaign's `MonitorEvents` asks of its send: bit 0 tracks openings (the HTML
// version carries the opening images), bit 1 tracks clicks (the links of every version
// pass through the tracking address). The settings page, the send summary, the links
// page and the send read these, so that what a box says is what the send does.
namespace CampaignTracking {

inline constexpr qint64 Opens = 1;
inline constexpr qint64 Clicks = 2;
inline constexpr qint64 OpensAndClicks = Opens | Clicks;

inline constexpr bool opensTracked(qint64 monitorEvents)
{
    return (monitorEvents & Opens) != 0;
}

inline constexpr bool clicksTracked(qint64 monitorEvents)
{
    return (monitorEvents & Clicks) != 0;
}

} // namespace CampaignTracking
