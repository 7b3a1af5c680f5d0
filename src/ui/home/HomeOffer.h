#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QTimeZone;
struct License;

// The account block of the home screen: the credits left, when they end, and whether
// its button renews the subscription or buys credits.
struct HomeOffer
{
    QString credits; // grouped by thousands
    QString creditsEnd; // empty: the line is hidden
    bool renews = false; // credits subscription kind 1

    static HomeOffer of(const std::optional<License>& license, const QTimeZone& zone);

    static QString creditsText(qint64 credits);
    // "<until text><date>", the lifetime text for credits without end (1 January 2100,
    // whatever the time zone they are read in), empty without an end date.
    static QString creditsEndLine(const QDateTime& end, const QTimeZone& zone);
    static bool isLifetime(const QDateTime& end);
};
