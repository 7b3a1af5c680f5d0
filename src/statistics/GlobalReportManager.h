#pragma once

#include "ReportRows.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

// The figures of the global report over a period: the campaigns sent in it, the home
// totals, campaign rows and time series, the recipients (one row per address over all
// campaigns), the content rows and the technologies. One per open account; the
// session makes it and tells it the account (statistics sits below the session).
//
// Each load computes the test-free and the with-test variant at once; `includeTest`
// chooses the one every read returns. Each load holds its tab's lock; the reads take
// it, so a read waits for a running load.
//
// Dates: the activity databases keep UTC hours; the buckets of the time series are the
// hours, days and months of the interface's time zone (UTC until the session tells one).
class GlobalReportManager
{
public:
    // One campaign of the home table.
    struct CampaignRow
    {
        QString campaignID, campaignName;
        QDateTime sentDate;
        qint64 recipient = 0, open = 0, openDistinct = 0, click = 0, clickDistinct = 0, unsubscribe = 0, bounce = 0,
               abuse = 0;
        QString createUser, sentUser;
    };
    // Series of one bucket: distinct opens, distinct clicks, bounces, distinct
    // unsubscriptions, distinct complaints.
    using TimeFrameSlot = std::array<qint64, 5>;
    using LookupEntries = ReportLookupEntries;
    // The operating system and mail software of one address (its first row that has
    // both); its count is 1.
    using TechnologyEntry = ReportTechnologyEntry;
    // Told after a campaign's statistics were removed, with its short number when it
    // had one: the events machinery forgets the campaign and asks for its items again.
    using CampaignRemovedHandler =
        std::function<void(const QString& campaignID, std::optional<qint64> shortCampaignID)>;

    // The display names of the users who created and sent a campaign (empty when the
    // campaign is unknown). The session gives them: the campaign index and the account's
    // users sit above statistics.
    struct CampaignUsers
    {
        QString createUser, sentUser;
    };
    using CampaignUsersProvider = std::function<CampaignUsers(const QString& campaignID)>;

    GlobalReportManager() = default;

    QString accountID() const;
    void setAccountID(const QString& accountID);
    void setCampaignRemovedHandler(CampaignRemovedHandler handler);
    void setCampaignUsersProvider(CampaignUsersProvider provider);
    // The interface's time zone, asked at each home load.
    using TimeZoneProvider = std::function<QTimeZone()>;
    void setTimeZoneProvider(TimeZoneProvider provider);
    QTimeZone timeZone() const;

    // --- Period -------------------------------------------------------------------------
    // The campaigns whose totals rows were sent between the two dates, both included.
    void loadCampaignsBetweenDate(const QDateTime& beginning, const QDateTime& end);
    QStringList campaignIDs() const;
    QDateTime dateBeginning() const;
    QDateTime dateEnd() const;
    QDateTime firstCampaignDate() const;
    bool includeTest() const { return m_includeTest; }
    void setIncludeTest(bool includeTest) { m_includeTest = includeTest; }

    // Removes the campaign's totals, name, sends, split figures, items and activity
    // folder, then tells the handler. False, touching nothing, when the identifier is
    // not a short identifier (22 characters of its alphabet).
    bool deleteDataFromCampaignID(const QString& campaignID);

    // --- Home ---------------------------------------------------------------------------
    void loadHomeScreenData();
    void couldLoadHomeScreenData();
    qint64 campaignCount() const;
    qint64 emailsDistinctCount() const;
    qint64 openCount() const;
    qint64 openDistinctCount() const;
    qint64 clickCount() const;
    qint64 clickDistinctCount() const;
    qint64 unsubscribeDistinctCount() const;
    qint64 bounceDistinctCount() const;
    qint64 abuseDistinctCount() const;
    // "<count> (<percentage of the recipients>%)", the percentage written "%.02f".
    QString openPercentString() const;
    QString openDistinctPercentString() const;
    QString clickPercentString() const;
    QString clickDistinctPercentString() const;
    QString unsubscribeDistinctPercentString() const;
    QString bounceDistinctPercentString() const;
    QString abuseDistinctPercentString() const;
    // Distinct clicks over distinct opens, "%.02f%%".
    QString reactivityPercentString() const;
    // Bucket index → series: hours below 4 days, days up to 60, months beyond.
    QList<TimeFrameSlot> timeFrameData() const;
    // Test-free: one row per real send, newest first; with test: one per campaign.
    QList<CampaignRow> entitiesForGraphHome() const;

    // --- Recipients and technologies -----------------------------------------------------
    void loadRecipientScreenData();
    void couldLoadRecipientScreenData();
    void couldLoadTechnologyScreenData();
    QList<ReportRecipientTableViewEntity> recipients() const;
    LookupEntries urlForUrlID() const;
    LookupEntries urlCategoryForUrlID() const;
    LookupEntries urlKindForUrlID() const;
    QHash<QString, QString> listDisplayNameForListID() const;
    QHash<QString, QString> campaignDisplayNameForCampaignID() const;
    QList<TechnologyEntry> allTechnologies() const;

    // --- Content ------------------------------------------------------------------------
    // Link rows carry `recipientCount`: the recipients of the period's campaigns that
    // carried the link (a kind row: of the campaigns that carried a link of that kind),
    // each campaign counted once; test-free rows count the real sends' recipients.
    // Links no real send of the period carried are left out of both variants.
    struct ContentRow
    {
        ReportContentTableViewEntity row;
        qint64 recipientCount = 0;
    };
    void loadContentScreenData();
    void couldLoadContentScreenData();
    QHash<qint64, ContentRow> urlDataDictionary() const;
    QHash<qint64, ContentRow> kindUrlDataDictionary() const;
    qint64 contentClickUrl() const;
    qint64 contentClickDistinctUrl() const;

private:
    enum Total
    {
        Campaigns,
        Emails,
        Open,
        OpenDistinct,
        Click,
        ClickDistinct,
        Unsubscribe,
        Bounce,
        Abuse,
        TotalCount
    };
    using Totals = std::array<qint64, TotalCount>;
    struct HomeFigures
    {
        std::array<Totals, 2> totals{};
        QList<CampaignRow> rows; // test-free
        QHash<qint64, CampaignRow> rowsWithTest; // by short campaign number
        std::array<QList<TimeFrameSlot>, 2> timeFrames;
    };
    struct RecipientFigures
    {
        std::array<QList<ReportRecipientTableViewEntity>, 2> recipients; // by address
        std::array<LookupEntries, 2> urls, categories, kinds;
        std::array<QHash<QString, QString>, 2> listNames;
        QHash<QString, QString> campaignNames;
        std::array<QList<TechnologyEntry>, 2> technologies; // one per address that has one
    };
    struct ContentFigures
    {
        std::array<QHash<qint64, ContentRow>, 2> urlData, kindData;
        std::array<qint64, 2> click{}, clickDistinct{};
    };
    // The period's campaigns: identifier → its totals row (the last read when it has two).
    QHash<QString, QVariantMap> periodCampaigns() const;
    size_t withTest() const { return m_includeTest ? 1 : 0; }
    qint64 homeTotal(Total total) const;
    QString percentString(Total total) const;

    mutable QMutex m_lock; // the account, the period and the handler
    QString m_accountID;
    QDateTime m_dateBeginning, m_dateEnd;
    QHash<QString, QVariantMap> m_campaigns;
    CampaignRemovedHandler m_campaignRemoved;
    CampaignUsersProvider m_campaignUsers;
    TimeZoneProvider m_timeZone;
    std::atomic<bool> m_includeTest = false;

    mutable QMutex m_lockHome;
    HomeFigures m_home;
    mutable QMutex m_lockEmails;
    RecipientFigures m_recipients;
    mutable QMutex m_lockContent;
    ContentFigures m_content;
};
