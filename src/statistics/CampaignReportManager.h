#pragma once

#include "ReportRows.h"
#include "core/NumberText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <array>
#include <atomic>

// The figures of a campaign's report, for the session's campaign report screen. Made
// empty when the account is opened; the session keeps it for its whole life and tells
// it the account (statistics sits below the session). The screen sets the campaign,
// runs the loads on a background thread, waits with the could-load calls and reads.
//
// Each load computes every variant of its figures at once; two switches choose the one
// every read returns: `includeTest` (test sends counted too) and `distinct` (each
// recipient counted once rather than every event). Switching needs no new load.
//
// Each load (home, recipients, content) holds its tab's lock from start to end; every
// read of that tab takes it, so a read waits for a running load.
class CampaignReportManager
{
public:
    using LookupEntry = ReportLookupEntry;
    using LookupEntries = ReportLookupEntries;
    // The activity rows that share an operating system and a mail software or browser.
    using TechnologyEntry = ReportTechnologyEntry;

    // The five series of one time-frame slot: opens, clicks, bounces, unsubscriptions,
    // complaints (event counts, or distinct recipients in the distinct tables).
    using TimeFrameSlot = std::array<qint64, 5>;
    using TimeFrameSlots = QList<TimeFrameSlot>;
    static constexpr int kHourSlots = 72;
    static constexpr int kDaySlots = 7;

    CampaignReportManager() = default;

    QString accountID() const;
    void setAccountID(const QString& accountID);
    QString campaignID() const;
    void setCampaignID(const QString& campaignID);

    bool includeTest() const { return m_includeTest; }
    void setIncludeTest(bool includeTest) { m_includeTest = includeTest; }
    bool distinct() const { return m_distinct; }
    void setDistinct(bool distinct) { m_distinct = distinct; }

    // Computes the home figures of the campaign; runs on a background thread.
    void loadHomeScreenData();
    // Returns once no home load is running.
    void couldLoadHomeScreenData();

    // The campaign's name from the global activity database: the one read with the home
    // figures, or else read now (off the GUI thread, then).
    QString displayName() const;
    QDateTime sentDate() const;
    // The hour of the first activity (UTC); the load's time when there is none.
    QDateTime firstDateEvent() const;

    qint64 openCount() const;
    qint64 clickCount() const;
    qint64 overViewCount() const;
    qint64 readCount() const;
    qint64 advancedReadCount() const;
    qint64 facebookCount() const;
    qint64 twitterCount() const;
    qint64 googlePlusCount() const;
    // These four ignore `distinct`.
    qint64 bounceCount() const;
    qint64 recipientCount() const;
    qint64 desktopCount() const;
    qint64 mobileCount() const;
    // Recipients as the service reported them: real sends, plus test sends with
    // `includeTest`.
    qint64 sendCount() const;
    qint64 abuseAndUnsubscribeCount() const;

    // Percentages over the activity rows (recipientCount); 0 over 0.
    float openRate() const;
    float clickRate() const;
    float bounceRate() const;
    float abuseAndUnsubscribeRate() const;
    // Distinct clicks over distinct opens, whatever `distinct` says.
    float reactivityRate() const;
    // The same rate as the screens show it, worked out once from the two counts, as the
    // global report works out each campaign's.
    NumberText::Rate reactivity() const;

    // 72 hourly slots from the first activity's hour and 7 daily slots from its day
    // (UTC, the zone of the stored hours); activity more than 7 days after the first
    // is in none.
    TimeFrameSlots hoursTimeFrameData() const;
    TimeFrameSlots daysTimeFrameData() const;

    // --- Recipients tab (and the technology counts, gathered by the same load) ------------
    // One row per address from the campaign's activity rows, and the filters' lookups.
    void loadRecipientScreenData();
    void couldLoadRecipientScreenData();
    void couldLoadTechnologyScreenData();
    // Sorted by address (plain, case-sensitive comparison).
    QList<ReportRecipientTableViewEntity> recipients() const;
    // URL number → shown text, → link name; kind → kind name; each sorted by text.
    LookupEntries urlForUrlID() const;
    LookupEntries urlCategoryForUrlID() const;
    LookupEntries urlKindForUrlID() const;
    // List identifier → list name, for the lists the rows were sent from.
    QHash<QString, QString> listDisplayNameForListID() const;
    QList<TechnologyEntry> allTechnologies() const;
    // The campaign identifier → its name in the global activity database.
    QHash<QString, QString> campaignDisplayNameForCampaignID() const;
    // Lower-cased English country name → two-letter code.
    static QHash<QString, QString> countryCodesByCountryName();
    // Lower-cased region name → "CC_RR"; the localized "all the country" text →
    // "__ALL_REGION".
    static QHash<QString, QString> stateCodesByStateName();

    // Per-address maps for the recipients export, read on demand without a lock. The
    // click maps are keyed "<UrlID>|<EmailID>".
    QHash<QString, qint64> clicksCount() const;
    QHash<QString, QDateTime> clicksFirstDate() const;
    QHash<QString, QDateTime> clicksLastDate() const;
    QHash<QString, QList<QDateTime>> clicksAllDates() const;
    QHash<qint64, QDateTime> opensDate() const;

    // --- Content tab --------------------------------------------------------------------
    void loadContentScreenData();
    void couldLoadContentScreenData();
    // URL number → link row; kind → kind row.
    QHash<qint64, ReportContentTableViewEntity> urlDataDictionary() const;
    QHash<qint64, ReportContentTableViewEntity> kindUrlDataDictionary() const;
    qint64 contentClickUrl() const;
    qint64 contentClickDistinctUrl() const;

    // One figure in its four variants.
    struct Figure
    {
        qint64 count = 0, distinctCount = 0, countWithTest = 0, distinctCountWithTest = 0;
    };

private:
    struct HomeFigures
    {
        Figure open, click, bounce, recipient, desktop, mobile, overView, read, advancedRead, facebook, twitter,
            googlePlus, abuse, unsubscribe;
        qint64 sendCount = 0, sendCountWithTest = 0;
        // By variant: plain, distinct, with test, distinct with test.
        std::array<TimeFrameSlots, 4> hours, days;
        QDateTime sentDate, firstDateEvent;
        QString displayName;
    };

    qint64 pick(const Figure& figure) const;
    int variant() const { return (m_includeTest ? 2 : 0) + (m_distinct ? 1 : 0); }
    float rateOver(qint64 count) const;

    mutable QMutex m_lock; // the account and campaign
    QString m_accountID;
    QString m_campaignID;
    std::atomic<bool> m_includeTest = false;
    std::atomic<bool> m_distinct = true;

    mutable QMutex m_lockHome;
    HomeFigures m_home;

    // Each pair: [0] test-free, [1] with test sends.
    struct RecipientFigures
    {
        std::array<QList<ReportRecipientTableViewEntity>, 2> recipients; // by address
        std::array<LookupEntries, 2> urls, categories, kinds;
        std::array<QHash<QString, QString>, 2> listNames;
        std::array<QHash<QString, TechnologyEntry>, 2> technologies;
    };
    struct ContentFigures
    {
        std::array<QHash<qint64, ReportContentTableViewEntity>, 2> urlData, kindData;
        std::array<qint64, 2> click{}, clickDistinct{};
    };
    size_t withTest() const { return m_includeTest ? 1 : 0; }

    mutable QMutex m_lockEmails;
    RecipientFigures m_recipients;
    mutable QMutex m_lockContent;
    ContentFigures m_content;
};
