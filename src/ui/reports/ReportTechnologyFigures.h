#pragma once

#include "statistics/ReportRows.h"

#include <QList>
#include <QString>

// The technology figures of a report, computed from the manager's technology records
// (pairs of an operating-system group and a mail-client group with their count): the
// desktop and mobile shares, the e-mail application and webmail shares, one bar per
// group, and the table that crosses two of the four profile dimensions. Plain values:
// built off the GUI thread, drawn on it.
namespace ReportTechnologyFigures {

using Records = QList<ReportTechnologyEntry>;

// The four profile dimensions, in the order of their keys.
enum Dimension
{
    MailClient = 0,
    DeviceCategory = 1,
    OperatingSystem = 2,
    ClientCategory = 3,
    DimensionCount = 4
};
// The dimension's localized title.
QString dimensionTitle(int dimension);
// The record's value along the dimension.
QString valueOf(const ReportTechnologyEntry& record, int dimension);
// The kind of a pair of different dimensions: 3 × the first plus the rank of the second
// among the three others; -1 for a pair that is not one.
int pairKind(int first, int second);

// One bar: a group's name and its share in per cent (not rounded).
struct Bar
{
    qint64 code = 0;
    QString name;
    qint64 count = 0;
    double percent = 0;
};

// One half of the tab: two shares (desktop and mobile, or application and webmail) of
// which the first is rounded to a whole number and the second takes the rest, and the
// bars of the groups, the largest count first.
struct Split
{
    qint64 firstCount = 0;
    qint64 secondCount = 0;
    int firstPercent = 0;
    int secondPercent = 0;
    QList<Bar> bars;
};

struct Shares
{
    Split devices; // desktop, mobile; a bar per operating-system group
    Split clients; // e-mail application, webmail; a bar per mail-client group
};
Shares shares(const Records& records);
// floor(first / (first + second) × 100 + 0.5), 0 when both are 0.
int roundedShare(qint64 first, qint64 second);

// The crossed table: one row per pair of values met, the largest count first (then by
// the values), and the sum of the counts.
struct Table
{
    QString variable1;
    QString variable2;
    QList<ReportTechnologyTableViewEntity> rows;
    qint64 countTotal = 0;
};
Table table(const Records& records, int firstDimension, int secondDimension);

} // namespace ReportTechnologyFigures
