// The content tab of the campaign report: one row per tracked link and per link kind,
// with clicks and distinct clicks, and the totals of both.
#include "CampaignReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "ReportActivityTables.h"
#include "core/Log.h"
#include "storage/Enums.h"

#include <QElapsedTimer>

namespace {

void addClicks(ReportContentTableViewEntity* row, qint64 clicks, qint64 distinct)
{
    // A null row means the link or kind has no line in this variant; its clicks are then left out
    // of the lines.
    if (!row)
        return;
    // An unset count starts from 0. Distinct clicks are summed from the rows, not recounted across
    // links.
    row->click = row->click.value_or(0) + clicks;
    row->clickDistinct = row->clickDistinct.value_or(0) + distinct;
}

// The pointer leads into the hash and is good until the hash next changes, so it is used at once
// and not kept.
template <typename Hash> ReportContentTableViewEntity* find(Hash& hash, qint64 key)
{
    const auto it = hash.find(key);
    return it == hash.end() ? nullptr : &*it;
}

} // namespace

// Waits for a running load to end, since the load holds the same lock throughout. It reads and
// changes nothing itself.
void CampaignReportManager::couldLoadContentScreenData()
{
    QMutexLocker locker(&m_lockContent);
}

void CampaignReportManager::loadContentScreenData()
{
    // Held for the whole load, so readers wait for the new figures. The identifiers are then read
    // under m_lock, which sets the order: m_lockContent first, m_lock second.
    QMutexLocker locker(&m_lockContent);
    QElapsedTimer elapsed;
    elapsed.start();
    // Both identifiers are copied once, so a change made during the load cannot mix two campaigns
    // in one result.
    const QString campaign = campaignID();
    const QString account = accountID();
    ContentFigures figures;

    ActivityGlobalRepository global(account);
    const ReportActivityTables tables = ReportActivityTables::load(global, false);
    ActivityCampaignRepository activity(campaign, account);
    // The pointer leads into tables, which is const and outlives both passes. A link missing from
    // the table is logged and its row skipped.
    const auto urlOf = [&](const QVariantMap& row) -> const ReportActivityTables::Url* {
        const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
        const auto url = tables.urls.constFind(urlID);
        if (url != tables.urls.cend())
            return &*url;
        QV_LOG_WARN("[cid:%1|CAMPAIGN_REPORT_MANAGER|LOAD_CONTENT] Unknown URLID : %2", campaign, urlID);
        return nullptr;
    };

    // The links come first, without clicks, because inserting a link again replaces its row and
    // would wipe counts already added.
    activity.enumerateUrlsUsingBlock([&](const QVariantMap& row) {
        const ReportActivityTables::Url* url = urlOf(row);
        if (!url)
            return;
        const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
        // A link without a kind is grouped under kind 0.
        const qint64 kind = url->kind.value_or(0);
        ReportContentTableViewEntity kindRow;
        kindRow.kindEnum = kind;
        kindRow.kind = Enums::stringForUrlKind(kind);
        kindRow.campaigns = {campaign};
        ReportContentTableViewEntity linkRow = kindRow;
        linkRow.urlID = urlID;
        linkRow.url = url->url;
        linkRow.category = url->displayName.toString();
        const bool testFree = row.value(QStringLiteral("Test")).toLongLong() == 0;
        // Variant 0 holds the test-free rows and variant 1 holds both sorts, so a test row enters
        // just the second. The readers index with withTest() and depend on this order.
        for (size_t variant : {size_t(0), size_t(1)}) {
            if (variant == 0 && !testFree)
                continue;
            figures.urlData[variant].insert(urlID, linkRow);
            if (!figures.kindData[variant].contains(kind))
                figures.kindData[variant].insert(kind, kindRow);
        }
    });

    activity.enumerateClicksUsingBlock([&](const QVariantMap& row) {
        const ReportActivityTables::Url* url = urlOf(row);
        if (!url)
            return;
        const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
        const qint64 kind = url->kind.value_or(0);
        const qint64 clicks = row.value(QStringLiteral("ClickCount")).toLongLong();
        const qint64 distinct = row.value(QStringLiteral("ClickDistinctCount")).toLongLong();
        const bool testFree = row.value(QStringLiteral("Test")).toLongLong() == 0;
        for (size_t variant : {size_t(0), size_t(1)}) {
            if (variant == 0 && !testFree)
                continue;
            // A row of 5 clicks, 3 of them distinct, followed by a test row of 2 and 1 for the
            // same link gives 5 and 3 in variant 0, 7 and 4 in variant 1.
            addClicks(find(figures.urlData[variant], urlID), clicks, distinct);
            addClicks(find(figures.kindData[variant], kind), clicks, distinct);
            // The totals do not depend on find, so clicks on a known link that has no line here
            // are still counted in them.
            figures.click[variant] += clicks;
            figures.clickDistinct[variant] += distinct;
        }
    });

    // Taken before the move below, which leaves the hashes in figures without their content.
    const auto sizes = std::array{figures.urlData[0].size(), figures.urlData[1].size(), figures.kindData[0].size(),
                                  figures.kindData[1].size()};
    m_content = std::move(figures);
    QV_LOG_VERBOSE("STAT CAMPAIGN %1 : Load data for Content in %2s (UrlData = %3 | test+UrlData = %4 || "
                   "KindUrlData = %5 | test+KindUrlData = %6)",
                   campaign, double(elapsed.nsecsElapsed()) / 1e9, sizes[0], sizes[1], sizes[2], sizes[3]);
}

QHash<qint64, ReportContentTableViewEntity> CampaignReportManager::urlDataDictionary() const
{
    // The copy is made under the lock, so the caller can go through it while a new load replaces
    // m_content.
    QMutexLocker locker(&m_lockContent);
    return m_content.urlData[withTest()];
}

QHash<qint64, ReportContentTableViewEntity> CampaignReportManager::kindUrlDataDictionary() const
{
    QMutexLocker locker(&m_lockContent);
    return m_content.kindData[withTest()];
}

qint64 CampaignReportManager::contentClickUrl() const
{
    QMutexLocker locker(&m_lockContent);
    return m_content.click[withTest()];
}

qint64 CampaignReportManager::contentClickDistinctUrl() const
{
    QMutexLocker locker(&m_lockContent);
    return m_content.clickDistinct[withTest()];
}
