// The global report's recipients tab over every campaign of the period: one row per
// address, the filters' lookups and the technology of each address.
#include "GlobalReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "ReportActivityTables.h"
#include "ReportRecipientsLoad.h"
#include "core/Log.h"
#include "storage/QVResultSet.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

void GlobalReportManager::couldLoadRecipientScreenData()
{
    QMutexLocker locker(&m_lockEmails);
}

void GlobalReportManager::couldLoadTechnologyScreenData()
{
    QMutexLocker locker(&m_lockEmails);
}

void GlobalReportManager::loadRecipientScreenData()
{
    QMutexLocker locker(&m_lockEmails);
    QElapsedTimer elapsed;
    elapsed.start();
    const QString account = accountID();
    const QStringList campaigns = campaignIDs();
    RecipientFigures figures;
    ActivityGlobalRepository global(account);
    const ReportActivityTables tables = ReportActivityTables::load(global, true);
    figures.campaignNames = global.campaignDisplayNameForIDfromCampaignIDs(campaigns);

    ReportUrlLookups lookups;
    ReportRecipientsLoad load(tables);
    // By address position: the address's technology in each variant (a count of 0: none yet).
    std::array<std::vector<TechnologyEntry>, 2> technologies;
    for (const QString& campaign : campaigns) {
        ActivityCampaignRepository activity(campaign, account);
        load.beginCampaign(campaign);
        activity.readEmailsWithSelection(QLatin1String(ReportActivityRow::kSelection), [&](QVResultSet& read) {
            const ReportActivityRow row = ReportActivityRow::fromResultSet(read);
            const quint32 address = load.addRow(row);
            // The first row of an address that names both decides its technology.
            if (!row.operatingSystem || !row.softwareOrBrowser)
                return;
            for (size_t variant : {size_t(1), size_t(0)}) {
                if (variant == 0 && row.test)
                    break;
                std::vector<TechnologyEntry>& decided = technologies[variant];
                if (decided.size() <= address)
                    decided.resize(std::max(size_t(address) + 1, decided.size() * 2));
                if (decided[address].count == 0)
                    decided[address] = {*row.operatingSystem, *row.softwareOrBrowser, 1};
            }
        });

        ReportLoadWarnings warnings;
        QHash<qint64, QString> links;
        activity.enumerateLinksUsingBlock([&links](const QVariantMap& row) {
            links.insert(row.value(QStringLiteral("UrlID")).toLongLong(),
                         row.value(QStringLiteral("LinkID")).toString());
        });
        load.setLinks(std::move(links));
        activity.readClicksWithSelection(QStringLiteral("UrlID, EmailID"), [&](QVResultSet& row) {
            const qint64 urlID = row.longLongIntForColumnIndex(0);
            const ReportClickProblem problem = load.addClick(urlID, row.longLongIntForColumnIndex(1));
            if (problem != ReportClickProblem::None)
                warnings.note(problem, urlID);
        });
        activity.enumerateUrlsUsingBlock([&](const QVariantMap& row) {
            const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
            if (!lookups.add(tables, urlID, row.value(QStringLiteral("Test")).toLongLong() == 0))
                warnings.note(ReportClickProblem::UnknownKind, urlID);
        });
        warnings.log(campaign, "GLOBAL_REPORT_MANAGER");
    }
    for (size_t variant = 0; variant < 2; ++variant) {
        figures.urls[variant] = ReportUrlLookups::sorted(lookups.urls[variant]);
        figures.categories[variant] = ReportUrlLookups::sorted(lookups.categories[variant]);
        figures.kinds[variant] = ReportUrlLookups::sorted(lookups.kinds[variant]);
    }

    for (size_t variant = 0; variant < 2; ++variant) {
        figures.technologies[variant].reserve(qsizetype(technologies[variant].size()));
        for (const TechnologyEntry& entry : technologies[variant]) {
            if (entry.count != 0)
                figures.technologies[variant].append(entry);
        }
    }
    ReportRecipientsLoad::Result merged = load.finish(global);
    figures.recipients = std::move(merged.recipients);
    figures.listNames = std::move(merged.listNames);
    const qsizetype realCount = figures.recipients[0].size(), allCount = figures.recipients[1].size();
    m_recipients = std::move(figures);
    QV_LOG_VERBOSE("STAT GLOBAL : Load data for Recipients in %1s (Recipients = %2 | test+Recipients = %3)",
                   double(elapsed.nsecsElapsed()) / 1e9, realCount, allCount);
}

QList<ReportRecipientTableViewEntity> GlobalReportManager::recipients() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.recipients[withTest()];
}

GlobalReportManager::LookupEntries GlobalReportManager::urlForUrlID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.urls[withTest()];
}

GlobalReportManager::LookupEntries GlobalReportManager::urlCategoryForUrlID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.categories[withTest()];
}

GlobalReportManager::LookupEntries GlobalReportManager::urlKindForUrlID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.kinds[withTest()];
}

QHash<QString, QString> GlobalReportManager::listDisplayNameForListID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.listNames[withTest()];
}

QHash<QString, QString> GlobalReportManager::campaignDisplayNameForCampaignID() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.campaignNames;
}

QList<GlobalReportManager::TechnologyEntry> GlobalReportManager::allTechnologies() const
{
    QMutexLocker locker(&m_lockEmails);
    return m_recipients.technologies[withTest()];
}
