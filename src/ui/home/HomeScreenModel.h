#pragma once

#include "DomainExpiration.h"
#include "HomeChartData.h"
#include "HomeOffer.h"
#include "NewsFeed.h"
#include "campaignmanager/CampaignEntries.h" // the campaigns' index entries

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

struct AccountContext;
class EventsTaskObserver;
class QNetworkAccessManager;

// A campaign as the home screen's table shows it.
struct HomeCampaignRow
{
    QString name;
    qint64 state = 0; // 0 draft, 1 being sent, 2 finished, 3 split test under way
    QDateTime modified;
    std::shared_ptr<IndexObject> entry;
};

// What the home screen shows of the open account, apart from its widgets: the account
// block, the campaigns, the news of the blog, the chart of the last campaigns and the
// notices of the bought domains near their end. The chart is read off the main thread
// and follows the events task, which never waits for the screen. Main thread only,
// except where said.
class HomeScreenModel : public QObject
{
    Q_OBJECT

public:
    explicit HomeScreenModel(std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~HomeScreenModel() override;

    const std::shared_ptr<const AccountContext>& context() const { return m_context; }
    QString accountName() const;
    HomeOffer offer() const;

    // The campaigns, the last changed first. Read again by itself whenever the index
    // saves, makes or removes a campaign: a save that ends while home is shown (the
    // campaign left for home a moment before) shows its name at once.
    void reloadCampaigns();
    const QList<HomeCampaignRow>& campaigns() const { return m_campaigns; }
    bool hasCampaigns() const { return !m_campaigns.isEmpty(); }

    // Reads the chart in the background; chartChanged once it is in. A refresh asked
    // while one runs is made once that one ends.
    void refreshChart();
    const HomeChartData& chart() const { return m_chart; }
    bool isChartLoading() const { return m_chartLoading; }

    // Reads the feed once; newsChanged with what it gave (nothing on any failure).
    void reloadNews();
    const QList<NewsItem>& news() const { return m_news; }
    bool isNewsLoaded() const { return m_newsLoaded; }
    static void setNewsTimeout(int milliseconds);

    QList<DomainExpiration::Notice> domainNotices(const QDateTime& now) const;

    // What the account's events task tells of new activity (on its own queue).
    std::shared_ptr<EventsTaskObserver> eventsObserver() const;

signals:
    void campaignsChanged();
    void chartChanged();
    void chartLoadingChanged(bool loading);
    void newsChanged();

private:
    class EventsObserver;
    void chartLoaded(const HomeChartData& chart);
    void observeEvents();
    void watchCampaigns();

    std::shared_ptr<const AccountContext> m_context;
    QList<HomeCampaignRow> m_campaigns;
    HomeChartData m_chart;
    bool m_chartLoading = false;
    bool m_chartAgain = false;
    QList<NewsItem> m_news;
    bool m_newsLoaded = false;
    QNetworkAccessManager* m_network = nullptr;
    std::shared_ptr<EventsObserver> m_eventsObserver;
    std::shared_ptr<void> m_campaignsWatch;
};
