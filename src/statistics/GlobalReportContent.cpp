// The global report's content tab: one row per link and per link kind that the
// period's campaigns carried, with clicks, campaigns and recipients.
#include "GlobalReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "ReportCampaignReads.h"
#include "core/Log.h"
#include "storage/Enums.h"
#include "storage/QVResultSet.h"

#include <QElapsedTimer>
#include <QSet>

#include <array>
#include <utility>
#include <vector>

namespace {

// What the content tab reads from one campaign's activity database, on a reader thread:
// its URL rows, and its click rows summed by URL, test-free ([0]) and with test ([1]).
struct CampaignContent
{
    // `rows` counts the click rows behind the sums, so that a link whose rows hold 0 clicks can be
    // told from a link without a row in that variant.
    struct Clicks
    {
        std::array<qint64, 2> rows{}, clicks{}, distinct{};
    };
    std::vector<std::pair<qint64, bool>> urls; // (UrlID, test-free)
    QHash<qint64, Clicks> clicks;
};

// Both figures are optional and stay unset until a click row reaches them; adding 0 turns an unset
// figure into 0.
void addClicks(ReportContentTableViewEntity& row, qint64 clicks, qint64 distinct)
{
    row.click = row.click.value_or(0) + clicks;
    row.clickDistinct = row.clickDistinct.value_or(0) + distinct;
}

} // namespace

void GlobalReportManager::couldLoadContentScreenData()
{
    QMutexLocker locker(&m_lockContent);
}

// First gives each link and kind of the global database an empty row, then lets the period's
// campaigns fill them, and last drops the rows that no real send filled. The work is done on a
// local ContentFigures, moved into m_content at the end.
void GlobalReportManager::loadContentScreenData()
{
    QMutexLocker locker(&m_lockContent);
    QElapsedTimer elapsed;
    elapsed.start();
    const QString account = accountID();
    const QDateTime beginning = dateBeginning(), end = dateEnd();
    const QStringList campaigns = campaignIDs();
    ContentFigures figures;

    // Each campaign's recipients: of its real send ([0]) and of all its sends ([1]).
    ActivityGlobalRepository global(account);
    QHash<QString, std::array<qint64, 2>> recipientCounts;
    global.enumerateStatCampaignsTotalWhereSentDateBetweenDate(beginning, end, [&](const QVariantMap& row) {
        // operator[] starts a new campaign at 0 and 0. A real send to 100 recipients and a test
        // send to 3 give [100, 103].
        std::array<qint64, 2>& counts = recipientCounts[row.value(QStringLiteral("CampaignID")).toString()];
        const qint64 recipients = row.value(QStringLiteral("RecipientCount")).toLongLong();
        if (row.value(QStringLiteral("Test")).toLongLong() == 0)
            counts[0] += recipients;
        counts[1] += recipients;
    });
    global.enumerateUrlIDsUsingBlock([&](const QVariantMap& row) {
        const qint64 kind = row.value(QStringLiteral("Kind")).toLongLong();
        ContentRow kindRow;
        kindRow.row.kindEnum = kind;
        kindRow.row.kind = Enums::stringForUrlKind(kind);
        // The link row starts as a copy of its kind's row, so it already carries the kind's number
        // and text; the link's own fields are added after.
        ContentRow linkRow = kindRow;
        const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
        linkRow.row.urlID = urlID;
        linkRow.row.url = row.value(QStringLiteral("Url")).toString();
        linkRow.row.category = row.value(QStringLiteral("DisplayName")).toString();
        // Both variants get the same keys, which the clean-up at the end relies on when it removes
        // a key of [0] from [1]. Links of one kind share a single kind row.
        for (size_t variant = 0; variant < 2; ++variant) {
            figures.urlData[variant].insert(urlID, linkRow);
            if (!figures.kindData[variant].contains(kind))
                figures.kindData[variant].insert(kind, kindRow);
        }
    });

    // The campaigns are read on reader threads and added in their order; each read sums
    // its click rows by URL, so that only a few sums per campaign meet the figures.
    ReportCampaignReads::readInOrder(
        campaigns,
        [&account](const QString& cid) {
            // Each read opens its own repository and fills its own result, so reads of different
            // campaigns share nothing but the account text, which they do not change.
            CampaignContent read;
            ActivityCampaignRepository activity(cid, account);
            activity.enumerateUrlsUsingBlock([&read](const QVariantMap& row) {
                read.urls.emplace_back(row.value(QStringLiteral("UrlID")).toLongLong(),
                                       row.value(QStringLiteral("Test")).toLongLong() == 0);
            });
            activity.readClicksWithSelection(
                QStringLiteral("UrlID, ClickCount, ClickDistinctCount, Test"), [&read](QVResultSet& row) {
                    // Columns are taken by position: 0 UrlID, 1 ClickCount, 2 ClickDistinctCount,
                    // 3 Test.
                    const bool testFree = row.longLongIntForColumnIndex(3) == 0;
                    CampaignContent::Clicks& sums = read.clicks[row.longLongIntForColumnIndex(0)];
                    const qint64 clicks = row.longLongIntForColumnIndex(1);
                    const qint64 distinct = row.longLongIntForColumnIndex(2);
                    // A real row adds to both variants, a test row to [1] alone. For one link, a
                    // real row of 5 clicks (3 distinct) and a test row of 2 (1 distinct) give
                    // clicks [5, 7], distinct [3, 4] and rows [1, 2].
                    for (size_t variant : {size_t(0), size_t(1)}) {
                        if (variant == 0 && !testFree)
                            continue;
                        sums.rows[variant] += 1;
                        sums.clicks[variant] += clicks;
                        sums.distinct[variant] += distinct;
                    }
                });
            return read;
        },
        [&](const QString& cid, const CampaignContent& read) {
            // A campaign without a totals row in the period gets 0 and 0, so its links gain no
            // recipients.
            const std::array<qint64, 2> recipients = recipientCounts.value(cid);
            // A campaign's recipients count once per link and once per kind, whatever the
            // number of its URL rows (real and test) or of its links of that kind.
            std::array<QSet<qint64>, 2> linksCounted, kindsCounted;
            for (const auto& [urlID, testFree] : read.urls) {
                for (size_t variant : {size_t(0), size_t(1)}) {
                    if (variant == 0 && !testFree)
                        continue;
                    // A URL number the global database does not list has no row to fill and is
                    // passed over. Nothing is inserted into these hashes from here on, so the
                    // iterators stay valid.
                    const auto link = figures.urlData[variant].find(urlID);
                    if (link == figures.urlData[variant].end())
                        continue;
                    const auto kind = figures.kindData[variant].find(link->row.kindEnum);
                    if (kind == figures.kindData[variant].end())
                        continue;
                    if (!linksCounted[variant].contains(urlID)) {
                        linksCounted[variant].insert(urlID);
                        link->recipientCount += recipients[variant];
                        link->row.campaigns.insert(cid);
                    }
                    // Tracked apart from the links. A campaign sent to 100 real recipients, with
                    // two links of one kind, adds 100 to each link and 100, not 200, to the kind.
                    if (!kindsCounted[variant].contains(link->row.kindEnum)) {
                        kindsCounted[variant].insert(link->row.kindEnum);
                        kind->recipientCount += recipients[variant];
                        kind->row.campaigns.insert(cid);
                    }
                }
            }
            for (auto sums = read.clicks.cbegin(); sums != read.clicks.cend(); ++sums) {
                for (size_t variant : {size_t(0), size_t(1)}) {
                    // A link a row names has its figures set, even to 0.
                    if (sums->rows[variant] == 0)
                        continue;
                    // Clicks of an unlisted link are left out of the tab's totals as well, since
                    // those are added further down.
                    const auto link = figures.urlData[variant].find(sums.key());
                    if (link == figures.urlData[variant].end())
                        continue;
                    const qint64 clicks = sums->clicks[variant], distinct = sums->distinct[variant];
                    addClicks(link->row, clicks, distinct);
                    const auto kind = figures.kindData[variant].find(link->row.kindEnum);
                    if (kind != figures.kindData[variant].end())
                        addClicks(kind->row, clicks, distinct);
                    // The totals are added per link, outside the kind check, so they do not depend
                    // on a kind row being found.
                    figures.click[variant] += clicks;
                    figures.clickDistinct[variant] += distinct;
                }
            }
        });

    // Links and kinds that no real send of the period carried go from both variants.
    const auto dropUncarried = [](std::array<QHash<qint64, ContentRow>, 2>& rows) {
        // The real variant decides for both: a link sent in tests alone has 0 recipients in [0]
        // and leaves [1] too, whatever its count there. erase() returns the next position, so the
        // loop steps forward itself just when it keeps a row.
        for (auto it = rows[0].begin(); it != rows[0].end();) {
            if (it->recipientCount < 1) {
                rows[1].remove(it.key());
                it = rows[0].erase(it);
            } else {
                ++it;
            }
        }
    };
    dropUncarried(figures.urlData);
    dropUncarried(figures.kindData);

    // Taken before the move, since the log line comes after it.
    const auto sizes = std::array{figures.urlData[0].size(), figures.urlData[1].size(), figures.kindData[0].size(),
                                  figures.kindData[1].size()};
    m_content = std::move(figures);
    QV_LOG_VERBOSE("STAT GLOBAL : Load data for Content in %1s (UrlData = %2 | test+UrlData = %3 || KindUrlData = %4 | "
                   "test+KindUrlData = %5)",
                   double(elapsed.nsecsElapsed()) / 1e9, sizes[0], sizes[1], sizes[2], sizes[3]);
}

QHash<qint64, GlobalReportManager::ContentRow> GlobalReportManager::urlDataDictionary() const
{
    // The hash is returned by value, so the caller's copy stays as it is when a later load
    // replaces m_content.
    QMutexLocker locker(&m_lockContent);
    return m_content.urlData[withTest()];
}

QHash<qint64, GlobalReportManager::ContentRow> GlobalReportManager::kindUrlDataDictionary() const
{
    QMutexLocker locker(&m_lockContent);
    return m_content.kindData[withTest()];
}

qint64 GlobalReportManager::contentClickUrl() const
{
    QMutexLocker locker(&m_lockContent);
    return m_content.click[withTest()];
}

qint64 GlobalReportManager::contentClickDistinctUrl() const
{
    QMutexLocker locker(&m_lockContent);
    return m_content.clickDistinct[withTest()];
}
