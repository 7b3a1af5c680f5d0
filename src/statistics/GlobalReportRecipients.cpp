// The global report's recipients tab over every campaign of the period: one row per
// address, the filters' lookups and the technology of each address.
#include "GlobalReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "ReportActivityTables.h"
#include "core/Log.h"
#include "storage/QVResultSet.h"

#include <QElapsedTimer>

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

    ReportSetCache sets;
    ReportUrlLookups lookups;
    ReportRecipientRows real, all;
    // One buffer for every campaign's rows: its room is kept from one campaign to the next.
    std::vector<ReportActivityRow> rows;
    for (const QString& campaign : campaigns) {
        ActivityCampaignRepository activity(campaign, account);
        rows.clear();
        activity.readEmailsWithSelection(QLatin1String(ReportActivityRow::kSelection), [&rows](QVResultSet& row) {
            rows.push_back(ReportActivityRow::fromResultSet(row));
        });
        // Only the addresses no earlier campaign brought are looked up.
        QList<qint64> newIDs;
        for (const ReportActivityRow& row : rows) {
            if (!all.contains(row.emailID))
                newIDs.append(row.emailID);
        }
        const QHash<qint64, QString> emails = global.emailsForEmailIDs(newIDs);

        for (const ReportActivityRow& row : rows) {
            // The first row of an address that names both decides its technology.
            if (row.operatingSystem && row.softwareOrBrowser) {
                const TechnologyEntry entry{*row.operatingSystem, *row.softwareOrBrowser, 1};
                for (size_t variant : {size_t(1), size_t(0)}) {
                    if (variant == 0 && row.test)
                        break;
                    if (!figures.technologies[variant].contains(row.emailID))
                        figures.technologies[variant].insert(row.emailID, entry);
                }
            }
            ReportRecipientTableViewEntity& withTest = all.row(row.emailID);
            if (withTest.countSendEmail == 0)
                withTest.email = emails.value(row.emailID);
            row.mergeInto(withTest, campaign, tables, figures.listNames[1], sets);
            if (row.test)
                continue;
            ReportRecipientTableViewEntity& testFree = real.row(row.emailID);
            if (testFree.countSendEmail == 0)
                testFree.email = withTest.email;
            row.mergeInto(testFree, campaign, tables, figures.listNames[0], sets);
        }

        ReportLoadWarnings warnings;
        QHash<qint64, QString> links;
        activity.enumerateLinksUsingBlock([&links](const QVariantMap& row) {
            links.insert(row.value(QStringLiteral("UrlID")).toLongLong(),
                         row.value(QStringLiteral("LinkID")).toString());
        });
        activity.enumerateClicksWithSelection(QStringLiteral("UrlID, EmailID"), [&](const QVariantMap& row) {
            const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
            const qint64 emailID = row.value(QStringLiteral("EmailID")).toLongLong();
            const ReportClickProblem problem =
                markReportClick(tables, links, urlID, {real.find(emailID), all.find(emailID)}, sets);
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

    const qsizetype realCount = real.size(), allCount = all.size();
    figures.recipients = {real.takeSortedByEmail(), all.takeSortedByEmail()};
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
    return m_recipients.technologies[withTest()].values();
}
