// The global report's recipients tab over every campaign of the period: one row per
// address, the filters' lookups and the technology of each address.
#include "GlobalReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "ReportActivityTables.h"
#include "ReportRecipientsLoad.h"
#include "core/Log.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <vector>

namespace {

// What the load reads from one campaign's activity database, on a reader thread.
struct CampaignActivity
{
    struct Technology
    {
        size_t row = 0; // its position in `rows`
        qint64 operatingSystem = 0, softwareOrBrowser = 0;
        bool test = false;
    };
    std::vector<ReportRecipientsLoad::Activity> rows;
    std::vector<Technology> technologies; // of the rows that name both
    QHash<qint64, QString> links;
    std::vector<std::pair<qint64, qint64>> clicks; // (UrlID, EmailID)
    std::vector<std::pair<qint64, bool>> urls; // (UrlID, test-free)

    // Emptied, its room kept for the next campaign.
    void clear()
    {
        rows.clear();
        technologies.clear();
        links.clear();
        clicks.clear();
        urls.clear();
    }
};

// Fills `read` (empty, maybe with room from an earlier campaign: new memory costs a page
// fault per page).
CampaignActivity readCampaign(const QString& campaign, const QString& account, const ReportRecipientsLoad& load,
                              CampaignActivity read)
{
    ActivityCampaignRepository activity(campaign, account);
    // The file read straight from the system's cache rather than copied into SQLite's
    // own pages: the load reads each page of it once, and those pages would be fresh memory.
    if (const auto queue = activity.databaseQueue())
        queue->inDatabase([](QVDatabase& db) { db.executeStatements(QStringLiteral("PRAGMA mmap_size=268435456")); });
    activity.readEmailsWithSelection(QLatin1String(ReportActivityRow::kSelection), [&](QVResultSet& result) {
        const ReportActivityRow row = ReportActivityRow::fromResultSet(result);
        if (row.operatingSystem && row.softwareOrBrowser)
            read.technologies.push_back({read.rows.size(), *row.operatingSystem, *row.softwareOrBrowser, row.test});
        read.rows.push_back(load.pack(row));
    });
    activity.enumerateLinksUsingBlock([&read](const QVariantMap& row) {
        read.links.insert(row.value(QStringLiteral("UrlID")).toLongLong(),
                          row.value(QStringLiteral("LinkID")).toString());
    });
    activity.readClicksWithSelection(QStringLiteral("UrlID, EmailID"), [&read](QVResultSet& row) {
        read.clicks.emplace_back(row.longLongIntForColumnIndex(0), row.longLongIntForColumnIndex(1));
    });
    activity.enumerateUrlsUsingBlock([&read](const QVariantMap& row) {
        read.urls.emplace_back(row.value(QStringLiteral("UrlID")).toLongLong(),
                               row.value(QStringLiteral("Test")).toLongLong() == 0);
    });
    return read;
}

} // namespace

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
    // By address position: the address's technology in each variant, as one up its
    // position in `pairs` (0: none yet). The pairs are few, the addresses many: four bytes
    // an address keep the arrays small, and fresh memory is dear here.
    std::array<std::vector<quint32>, 2> technologies;
    std::vector<TechnologyEntry> pairs;
    QHash<std::pair<qint64, qint64>, quint32> pairPositions;
    bool anyTestTechnology = false; // else both variants decide alike
    // The campaigns are read a few at a time on reader threads, and added in their order;
    // the buffers of a campaign added are handed to the next read.
    const size_t ahead = size_t(std::clamp(QThread::idealThreadCount(), 1, 4));
    std::deque<std::future<CampaignActivity>> reads;
    std::vector<CampaignActivity> spare;
    qsizetype next = 0;
    const auto readAhead = [&] {
        while (next < campaigns.size() && reads.size() < ahead) {
            CampaignActivity buffer;
            if (!spare.empty()) {
                buffer = std::move(spare.back());
                spare.pop_back();
            }
            reads.push_back(std::async(std::launch::async, readCampaign, campaigns.at(next++), account, std::cref(load),
                                       std::move(buffer)));
        }
    };
    size_t added = 0;
    for (const QString& campaign : campaigns) {
        ++added;
        readAhead();
        CampaignActivity read = reads.front().get();
        reads.pop_front();

        load.beginCampaign(campaign);
        std::vector<quint32> addresses(read.rows.size());
        for (size_t i = 0; i < read.rows.size(); ++i)
            addresses[i] = load.add(read.rows[i]);
        for (std::vector<quint32>& entries : technologies) {
            // Room for as many new addresses per campaign to come as this one brought, so
            // that the array is not copied at each growth: fresh memory is dear here and
            // room never written costs nothing.
            if (size_t(load.addressCount()) > entries.capacity())
                entries.reserve(size_t(load.addressCount()) * size_t(campaigns.size()) / added);
            entries.resize(size_t(load.addressCount()));
        }
        // The first row of an address that names both decides its technology.
        for (const CampaignActivity::Technology& technology : read.technologies) {
            const quint32 address = addresses[technology.row];
            anyTestTechnology = anyTestTechnology || technology.test;
            for (size_t variant : {size_t(1), size_t(0)}) {
                if (variant == 0 && technology.test)
                    break;
                quint32& entry = technologies[variant][address];
                if (entry != 0)
                    continue;
                const std::pair key(technology.operatingSystem, technology.softwareOrBrowser);
                auto known = pairPositions.constFind(key);
                if (known == pairPositions.cend()) {
                    pairs.push_back({key.first, key.second, 1});
                    known = pairPositions.insert(key, quint32(pairs.size()));
                }
                entry = *known;
            }
        }

        ReportLoadWarnings warnings;
        load.setLinks(read.links);
        for (const auto& [urlID, emailID] : read.clicks) {
            const ReportClickProblem problem = load.addClick(urlID, emailID);
            if (problem != ReportClickProblem::None)
                warnings.note(problem, urlID);
        }
        for (const auto& [urlID, testFree] : read.urls) {
            if (!lookups.add(tables, urlID, testFree))
                warnings.note(ReportClickProblem::UnknownKind, urlID);
        }
        warnings.log(campaign, "GLOBAL_REPORT_MANAGER");
        read.clear();
        spare.push_back(std::move(read));
    }
    for (size_t variant = 0; variant < 2; ++variant) {
        figures.urls[variant] = ReportUrlLookups::sorted(lookups.urls[variant]);
        figures.categories[variant] = ReportUrlLookups::sorted(lookups.categories[variant]);
        figures.kinds[variant] = ReportUrlLookups::sorted(lookups.kinds[variant]);
    }

    for (size_t variant : {size_t(1), size_t(0)}) {
        if (variant == 0 && !anyTestTechnology) {
            figures.technologies[0] = figures.technologies[1];
            break;
        }
        const std::vector<quint32>& entries = technologies[variant];
        QList<TechnologyEntry>& list = figures.technologies[variant];
        const size_t decided = entries.size() - size_t(std::count(entries.cbegin(), entries.cend(), quint32(0)));
        ReportLargeBuffer::reserveLarge(list, decided);
        list.resize(qsizetype(decided));
        auto out = list.begin();
        for (const quint32 entry : entries) {
            if (entry != 0)
                *out++ = pairs[entry - 1];
        }
    }
    // The addresses' texts in a few ranges at once, each on a connection of its own.
    ReportRecipientsLoad::Result merged = load.finish(
        [&account, ahead](const QList<qint64>& emailIDs, const std::function<void(qint64, QString)>& found) {
            const qsizetype part = std::max<qsizetype>(1, (emailIDs.size() + qsizetype(ahead) - 1) / qsizetype(ahead));
            std::vector<std::future<void>> reads;
            for (qsizetype start = 0; start < emailIDs.size(); start += part) {
                const QList<qint64> ids = part < emailIDs.size() ? emailIDs.mid(start, part) : emailIDs;
                reads.push_back(std::async(std::launch::async, [&, ids] {
                    ActivityGlobalRepository own(account);
                    own.readEmailsForEmailIDs(ids, found);
                }));
            }
            for (std::future<void>& read : reads)
                read.get();
        });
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
