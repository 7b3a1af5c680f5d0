#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class CampaignReportManager;
class EventsTaskObserver;
class ReportEventsListener;
struct AccountContext;

// What the campaign report screen does apart from its widgets: it points the account's
// report manager at the campaign, runs the three families of loads (home figures;
// recipients with technologies; content and links) off the GUI thread, one at a time per
// family, tells when each has ended, listens to the events task for new activity of the
// campaign and keeps the last-synchronisation line.
//
// The loading flags live on the GUI thread only: a load's end is posted back to it,
// which clears the flag and then tells the tabs, so a tab reads a family only once its
// load is over and the GUI thread never waits on the manager's locks.
class CampaignReportModel : public QObject
{
    Q_OBJECT

public:
    enum Family
    {
        Home,
        Recipients,
        Content,
        FamilyCount
    };
    enum class DataState
    {
        Readable,
        Missing,
        Unreadable
    };

    // The campaign's report for the account; the manager now targets the campaign.
    CampaignReportModel(std::shared_ptr<const AccountContext> context, const QString& campaignID,
                        QObject* parent = nullptr);
    ~CampaignReportModel() override;

    // Whether a text is a campaign's identifier: 22 characters of the short
    // identifiers' alphabet. A report opens for nothing else.
    static bool isCampaignIdentifier(const QString& text);

    QString campaignID() const { return m_campaignID; }
    QString accountID() const;
    const std::shared_ptr<const AccountContext>& context() const { return m_context; }
    std::shared_ptr<CampaignReportManager> manager() const { return m_manager; }

    // Whether the campaign's activity database can be read (looked at again by each
    // refreshData); no load starts without one.
    DataState dataState() const { return m_dataState; }
    bool hasData() const { return m_dataState == DataState::Readable; }
    // The error line shown when the database is there but cannot be read; empty
    // otherwise.
    QString errorLine() const;
    // The campaign's display name as shown: until readDisplayName brought it (and without
    // statistics), its name in the campaign index, or the reports' name.
    QString shownName() const { return m_shownName; }
    // Reads the display name from the activity database on a worker; displayNameRead
    // tells when shownName holds it. Nothing more starts while a read runs.
    void readDisplayName();
    bool isReadingName() const { return m_readingName; }
    // Reads, taken on the GUI thread and run on a worker: each holds what it needs of the
    // model as it is now. The display name (as above) and the routing identifier of the
    // campaign's send A (empty when its metadata or database cannot be opened).
    std::function<QString()> displayNameReader() const;
    std::function<QString()> routingIDReader() const;

    bool isLoading(Family family) const { return m_loading.at(family); }
    bool isAnyLoading() const;
    // How many loads this model has started, for each family and in all.
    int loadsStarted(Family family) const { return m_started.at(family); }
    int loadsStarted() const;

    // Starts the load of every family whose load is not running.
    void refreshData();
    // The tabs' refresh button: the lit buttons go off, the synchronisation date becomes
    // now, then refreshData.
    void actionRefreshDataButton();

    // New activity of the campaign arrived since the last refresh.
    bool couldRefresh() const { return m_couldRefresh; }
    void setCouldRefresh(bool couldRefresh);

    // "Last synchronisation: <how long ago>", relative to now (the present moment when
    // invalid).
    QString synchroMessage(const QDateTime& now = QDateTime()) const;

    // What the events task is given; it calls the model back on the GUI thread.
    std::shared_ptr<EventsTaskObserver> eventsObserver() const;
    // The identifiers of the items whose activity changed (GUI thread): lights the
    // refresh buttons when the campaign is among them.
    void newEventsWithParentIDs(const QStringList& parentIDs);

signals:
    void loadingChanged(int family, bool loading);
    // The family's load has ended and its figures may be read.
    void familyLoaded(int family);
    void couldRefreshChanged(bool couldRefresh);
    void synchroMessageChanged();
    // The display name was read: shownName holds it.
    void displayNameRead();

private:
    void startLoad(Family family);
    void loadEnded(Family family);

    std::shared_ptr<const AccountContext> m_context;
    QString m_campaignID;
    std::shared_ptr<CampaignReportManager> m_manager;
    std::unique_ptr<ReportEventsListener> m_events;
    DataState m_dataState = DataState::Missing;
    std::array<bool, FamilyCount> m_loading{};
    std::array<int, FamilyCount> m_started{};
    bool m_couldRefresh = false;
    QString m_shownName;
    bool m_readingName = false;
};
