#pragma once

#include "ReportViewController.h"
#include "core/NumberText.h"

#include <QString>

class CampaignReportManager;

// The figures of a campaign report's home tab as it writes them: rates with one
// decimal digit at most, the reading-time and sharing shares, and the criteria of its
// drill-downs to the recipients tab. Plain functions of the manager's counts.
namespace ReportHomeFigures {

// The rates of the tab, rounded as everywhere else (NumberText).
using Percent = NumberText::Rate;
// count / total × 100; 0 over 0.
Percent percentOf(qint64 count, qint64 total);
// A rate already in per cent; a rate that is not a number gives 0.
Percent percentOfRate(float rate);
// "50%", "33.3%", "< 0.1%" in the interface's language.
QString percentText(const Percent& percent);

// The figures of the tab's first panel.
enum Figure
{
    Opens,
    Clicks,
    Bounces,
    AbuseAndUnsubscribes
};
// The localized sentence under a figure: no, one or several, in distinct or all-events
// counting (bounces and opt-outs read the same in both).
QString figureText(Figure figure, qint64 count, bool distinct);

// Three shares of a whole, each from its own count and rounded as every rate; all 0
// when `enough` is false.
struct Shares
{
    Percent first;
    Percent second;
    Percent third;
    bool enough = false;
    bool operator==(const Shares&) const = default;
};
// The share as a bar draws it, in per cent of its full width.
double barPercent(const Percent& share);
// Glance, read and read in depth: shown above 50 measured open durations only.
Shares displayTime(qint64 glance, qint64 read, qint64 inDepth);
// Facebook, Twitter, Google+: shown as soon as one was shared.
Shares virality(qint64 facebook, qint64 twitter, qint64 googlePlus);
// The same shares unrounded, as the exported report carries them: glance and read from
// their counts, read in depth from its own; all 0 without measures.
struct ExactShares
{
    double first = 0;
    double second = 0;
    double third = 0;
};
ExactShares exactDisplayTime(qint64 glance, qint64 read, qint64 inDepth);

// The drill-downs to the recipients tab.
enum DrillDown
{
    OpenedDrill,
    ClickedDrill,
    BouncedDrill,
    AbuseAndUnsubscribeDrill,
    SharedDrill
};
ReportViewController::Criteria criteriaFor(DrillDown drill, const QString& campaignID);

} // namespace ReportHomeFigures
