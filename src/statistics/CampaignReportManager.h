#pragma once

#include <QDateTime>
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
// The home load holds the home lock from start to end; every home read takes it, so a
// read waits for a running load.
class CampaignReportManager
{
public:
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

    // The campaign's name from the global activity database (looked up at each call).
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

    // 72 hourly slots from the first activity's hour and 7 daily slots from its day
    // (UTC, the zone of the stored hours); activity more than 7 days after the first
    // is in none.
    TimeFrameSlots hoursTimeFrameData() const;
    TimeFrameSlots daysTimeFrameData() const;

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
};
