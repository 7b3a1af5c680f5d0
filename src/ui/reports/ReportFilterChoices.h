#pragma once

#include "statistics/ReportRows.h"

#include <QHash>
#include <QString>

#include <utility>

// What a report offers its recipients criteria to choose from: its links, link
// categories and link kinds (number → text), its campaigns and the lists its recipients
// came from (identifier → name), and the country a map criterion starts on. A snapshot
// taken once on the GUI thread; the campaign report fills it with its one campaign, the
// global report with the campaigns, links and lists of its period.
struct ReportFilterChoices
{
    ReportLookupEntries links;
    ReportLookupEntries linkCategories;
    ReportLookupEntries linkKinds;
    QHash<QString, QString> campaignNames;
    QHash<QString, QString> lists;
    // The signed-in user's country code; empty when unknown.
    QString userCountry;

    // What a report's manager (the campaign's or the global one) offers once its
    // recipients are loaded; read off the GUI thread, as the manager locks them.
    template <class Manager> static ReportFilterChoices of(const Manager& manager, QString userCountry)
    {
        ReportFilterChoices choices;
        choices.links = manager.urlForUrlID();
        choices.linkCategories = manager.urlCategoryForUrlID();
        choices.linkKinds = manager.urlKindForUrlID();
        choices.lists = manager.listDisplayNameForListID();
        choices.campaignNames = manager.campaignDisplayNameForCampaignID();
        choices.userCountry = std::move(userCountry);
        return choices;
    }

    // Link number → its category name, for the category criteria.
    QHash<qint64, QString> categoryNames() const
    {
        QHash<qint64, QString> names;
        for (const ReportLookupEntry& entry : linkCategories)
            names.insert(entry.key, entry.text);
        return names;
    }
};
