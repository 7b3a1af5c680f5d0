// The recipients tab of the campaign report: one row per address, the filters'
// lookups, the technology counts and the per-address maps of the export.
#include "CampaignReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "ReportActivityTables.h"
#include "ReportRecipientsLoad.h"
#include "core/Log.h"
#include "core/StringDate.h"
#include "core/Strings.h"
#include "countries/CountriesStates.h"
#include "storage/QVResultSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Joins the link and recipient numbers with a bar, so UrlID 12 with EmailID 3 gives "12|3" and
// UrlID 1 with EmailID 23 gives "1|23"; without the bar both would read "123". The export's click
// maps below share this key, so one pair can be looked up in any of them.
QString clickKey(const QVariantMap& row)
{
    return QStringLiteral("%1|%2")
        .arg(row.value(QStringLiteral("UrlID")).toLongLong())
        .arg(row.value(QStringLiteral("EmailID")).toLongLong());
}

QDateTime rowDate(const QVariantMap& row)
{
    return StringDate::dateValue(row.value(QStringLiteral("Date")).toString());
}

// The first row of a pair creates its entry through operator[]; later rows write the same two
// numbers again and raise the count.
void countTechnology(QHash<QString, CampaignReportManager::TechnologyEntry>& counts, qint64 os, qint64 software)
{
    auto& entry = counts[QStringLiteral("%1|%2").arg(os).arg(software)];
    entry.operatingSystem = os;
    entry.softwareOrBrowser = software;
    entry.count += 1;
}

} // namespace

void CampaignReportManager::couldLoadRecipientScreenData()
{
    QMutexLocker locker(&m_lockEmails);
}

void CampaignReportManager::couldLoadTechnologyScreenData()
{
    QMutexLocker locker(&m_lockEmails);
}

// Builds everything in a local RecipientFigures and moves it into m_recipients at the end, so the
// stored figures are replaced as a whole. The activity rows go into the merge first, then the
// links, then the clicks, and finish() hands back the merged rows and list names.
void CampaignReportManager::loadRecipientScreenData()
{
    QMutexLocker locker(&m_lockEmails);
    QElapsedTimer elapsed;
    elapsed.start();
    // Copied once, so the whole load works on one campaign even if the screen sets another
    // meanwhile. Both getters belong to the manager's general state, not to this tab's lock.
    const QString campaign = campaignID();
    const QString account = accountID();
    RecipientFigures figures;

    ActivityGlobalRepository global(account);
    const ReportActivityTables tables = ReportActivityTables::load(global, true);

    ActivityCampaignRepository activity(campaign, account);
    ReportRecipientsLoad load(tables);
    load.beginCampaign(campaign);
    activity.readEmailsWithSelection(QLatin1String(ReportActivityRow::kSelection), [&](QVResultSet& read) {
        const ReportActivityRow row = ReportActivityRow::fromResultSet(read);
        load.addRow(row);
        // A row lacking either number counts for no technology. One real and one test row of the
        // same pair leave a count of 2 in [1] and 1 in [0].
        if (row.operatingSystem && row.softwareOrBrowser) {
            countTechnology(figures.technologies[1], *row.operatingSystem, *row.softwareOrBrowser);
            if (!row.test)
                countTechnology(figures.technologies[0], *row.operatingSystem, *row.softwareOrBrowser);
        }
    });

    // Links clicked, from every click row (test sends included).
    QHash<qint64, QString> links;
    // Keyed by UrlID: when several click rows carry the same link, the LinkID of the last one read
    // stays.
    activity.enumerateLinksUsingBlock([&links](const QVariantMap& row) {
        links.insert(row.value(QStringLiteral("UrlID")).toLongLong(), row.value(QStringLiteral("LinkID")).toString());
    });
    load.setLinks(std::move(links));
    ReportLoadWarnings warnings;
    // The columns are read by position, 0 for UrlID and 1 for EmailID, so the selection text and
    // the two indexes must change together.
    activity.readClicksWithSelection(QStringLiteral("UrlID, EmailID"), [&](QVResultSet& row) {
        const qint64 urlID = row.longLongIntForColumnIndex(0);
        const ReportClickProblem problem = load.addClick(urlID, row.longLongIntForColumnIndex(1));
        if (problem != ReportClickProblem::None)
            warnings.note(problem, urlID);
    });

    // The filters' lookups from the campaign's URLs.
    ReportUrlLookups lookups;
    // The last argument of add() is true for a URL row of a real send. A URL whose kind is unknown
    // is noted with the click problems, and the load goes on.
    activity.enumerateUrlsUsingBlock([&](const QVariantMap& row) {
        const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
        if (!lookups.add(tables, urlID, row.value(QStringLiteral("Test")).toLongLong() == 0))
            warnings.note(ReportClickProblem::UnknownKind, urlID);
    });
    // Logged after both the click and the URL passes, since each of them can add a note.
    warnings.log(campaign, "CAMPAIGN_REPORT_MANAGER");
    for (size_t variant = 0; variant < 2; ++variant) {
        figures.urls[variant] = ReportUrlLookups::sorted(lookups.urls[variant]);
        figures.categories[variant] = ReportUrlLookups::sorted(lookups.categories[variant]);
        figures.kinds[variant] = ReportUrlLookups::sorted(lookups.kinds[variant]);
    }

    ReportRecipientsLoad::Result merged = load.finish(global);
    figures.recipients = std::move(merged.recipients);
    figures.listNames = std::move(merged.listNames);
    // The sizes are taken before the move below, which leaves `figures` without dependable
    // contents for the log line.
    const qsizetype realCount = figures.recipients[0].size(), allCount = figures.recipients[1].size();
    m_recipients = std::move(figures);
    QV_LOG_VERBOSE("STAT CAMPAIGN %1 : Load data for Recipients in %2s (Recipients = %3 | test+Recipients = %4)",
                   campaign, double(elapsed.nsecsElapsed()) / 1e9, realCount, allCount);
}

QList<ReportRecipientTableViewEntity> CampaignReportManager::recipients() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.recipients[withTest()];
}

CampaignReportManager::LookupEntries CampaignReportManager::urlForUrlID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.urls[withTest()];
}

CampaignReportManager::LookupEntries CampaignReportManager::urlCategoryForUrlID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.categories[withTest()];
}

CampaignReportManager::LookupEntries CampaignReportManager::urlKindForUrlID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.kinds[withTest()];
}

QHash<QString, QString> CampaignReportManager::listDisplayNameForListID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.listNames[withTest()];
}

QList<CampaignReportManager::TechnologyEntry> CampaignReportManager::allTechnologies() const
{
    QMutexLocker locker(&m_lockEmails);
    // The values come in the hash's order, which is arbitrary; a caller that shows them has to
    // sort.
    return m_recipients.technologies[withTest()].values();
}

QHash<QString, QString> CampaignReportManager::campaignDisplayNameForCampaignID() const
{
    // Takes no tab lock here; displayName() may read the global database, so this belongs off the
    // GUI thread too.
    return {{campaignID(), displayName()}};
}

QHash<QString, QString> CampaignReportManager::countryCodesByCountryName()
{
    return ReportActivityTables::countryCodesByCountryName();
}

QHash<QString, QString> CampaignReportManager::stateCodesByStateName()
{
    // Built anew on each call. Names that are equal in lower case share one key and the last one
    // inserted stays, so the "all the country" text, added last, wins over a region of the same
    // name.
    QHash<QString, QString> codes;
    const CountriesStates::Table& states = CountriesStates::allStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        codes.insert(it.value().toLower(), it.key());
    codes.insert(Strings::text(QStringLiteral("UcStatAllRecipients_FilterAllTheCountry")).toLower(),
                 QStringLiteral("__ALL_REGION"));
    return codes;
}

// --- Per-address maps -------------------------------------------------------------------------

QHash<QString, qint64> CampaignReportManager::clicksCount() const
{
    // Rows of test sends are left out. Should a pair have several real rows, the last one read
    // gives the count.
    QHash<QString, qint64> counts;
    ActivityCampaignRepository(campaignID(), accountID()).enumerateClicksUsingBlock([&](const QVariantMap& row) {
        if (row.value(QStringLiteral("Test")).toLongLong() == 0)
            counts.insert(clickKey(row), row.value(QStringLiteral("ClickCount")).toLongLong());
    });
    return counts;
}

// Relies on the query's grouping to give one row per link and recipient: insert() replaces, so a
// second row of a pair would overwrite the first date.
QHash<QString, QDateTime> CampaignReportManager::clicksFirstDate() const
{
    QHash<QString, QDateTime> dates;
    ActivityCampaignRepository(campaignID(), accountID())
        .enumerateEventsByFirstDateGroupByUrlIDandEmailIDUsingBlock(
            [&](const QVariantMap& row) { dates.insert(clickKey(row), rowDate(row)); });
    return dates;
}

QHash<QString, QDateTime> CampaignReportManager::clicksLastDate() const
{
    QHash<QString, QDateTime> dates;
    ActivityCampaignRepository(campaignID(), accountID())
        .enumerateEventsByLastDateGroupByUrlIDandEmailIDUsingBlock(
            [&](const QVariantMap& row) { dates.insert(clickKey(row), rowDate(row)); });
    return dates;
}

// Unlike the two maps above, this keeps all of a pair's dates, in the order the query returns
// them; nothing is sorted here.
QHash<QString, QList<QDateTime>> CampaignReportManager::clicksAllDates() const
{
    QHash<QString, QList<QDateTime>> dates;
    ActivityCampaignRepository(campaignID(), accountID()).enumerateEventsByDateUsingBlock([&](const QVariantMap& row) {
        dates[clickKey(row)].append(rowDate(row));
    });
    return dates;
}

// Keyed by the recipient's number alone, not by the click key. When a recipient has several rows,
// the last one read gives the date.
QHash<qint64, QDateTime> CampaignReportManager::opensDate() const
{
    QHash<qint64, QDateTime> dates;
    ActivityCampaignRepository(campaignID(), accountID()).enumerateOpensEventsUsingBlock([&](const QVariantMap& row) {
        dates.insert(row.value(QStringLiteral("EmailID")).toLongLong(), rowDate(row));
    });
    return dates;
}
