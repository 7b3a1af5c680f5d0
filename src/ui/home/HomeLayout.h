#pragma once

#include <QSizeF>

// The geometry rules of the home screen, apart from its widgets.
namespace HomeLayout {

inline constexpr int RowHeight = 45;
inline constexpr int HeaderHeight = 28;
// The table counts at least this many rows when it shares the panel.
inline constexpr int MinimumRows = 5;
// Below this height the home view has no room for the news panel.
inline constexpr int NewsPanelMinimumHeight = 669;

// How the central panel shares its height between the campaigns table and the chart.
struct CentralShare
{
    // Too short for both: one of them shows, chosen by the list/statistics switch.
    bool responsive = false;
    float graph = 0; // the chart's share
    float table = 0; // the table's share
};
CentralShare centralShare(double panelHeight, int tableRows);

bool hidesNews(double homeHeight);

// The picture behind a shortcut: 35 % of its superview each way, between 84 and 200
// points; 84 × 84 without a superview.
QSizeF imageSize(const QSizeF& superview);
QSizeF imageSize();

} // namespace HomeLayout
