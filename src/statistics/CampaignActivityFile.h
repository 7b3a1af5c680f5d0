#pragma once

#include <QString>

// Whether a campaign's activity database can be read, found without creating anything:
// the repositories make their folders and databases when they open, which a screen that
// only shows figures must not do for a campaign that has none.
namespace CampaignActivityFile {

enum class State
{
    Readable,
    // No database (or no folder) for the campaign yet.
    Missing,
    // A file is there but is not a database that can be read.
    Unreadable
};

// <data root>/Events/<account>/Activity/<campaign>/ActivityCampaign.db; empty when an
// identifier is empty or could leave its folder.
QString path(const QString& accountID, const QString& campaignID);
State state(const QString& accountID, const QString& campaignID);

} // namespace CampaignActivityFile
