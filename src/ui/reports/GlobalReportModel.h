#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class EventsTaskObserver;
class GlobalReportManager;
class ReportEventsListener;
struct AccountContext;

// What the global report does apart from its widgets: it keeps the period in the
// account's main metadata, has the account's manager read the period's campaigns and
// then load the home figures, the recipients with their technologies and the links off
// the GUI thread, one load at a time per family, tells when each has ended, lights the refresh
// buttons when the events task brings new statistics, and asks the service for new
// events on a manual refresh.
//
// The loading flags live on the GUI thread only: a load's end is posted back to it,
// which clears the flag and then tells the tabs, so a tab reads a family only once its
// load is over and the GUI thread never waits on the manager's locks. A load that ends
// after the period changed is run again for the new period.
class GlobalReportModel : public QObject
{
    Q_OBJECT

public:
    enum Family
    {
        Period, // the campaigns of the period
        Home,
        Recipients, // with the technologies
        Content, // the links and link kinds
        FamilyCount
    };

    // The range the picker shows at the first display when nothing usable is stored: the
    // last 180 days.
    static constexpr int DefaultRange = 18;
    struct RangeChoice
    {
        int code = DefaultRange;
        QDateTime first; // for a custom range (0) only
        QDateTime second;
        bool stored = false;
    };

    explicit GlobalReportModel(std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~GlobalReportModel() override;

    const std::shared_ptr<const AccountContext>& context() const { return m_context; }
    std::shared_ptr<GlobalReportManager> manager() const { return m_manager; }

    // --- Period --------------------------------------------------------------------------
    // The stored choice when it is usable (a range number, and both dates for range 0);
    // otherwise range 18 over the six months before now, stored at once.
    RangeChoice rangeToRestore(const QDateTime& now);
    // The start of the picker's whole period: the oldest campaign's send, else now.
    QDateTime firstCampaignDate() const;
    // The range the picker applied: remembered (the dates for range 0 only), then the
    // period's campaigns and every family loaded again.
    void applyRange(const QDateTime& first, const QDateTime& second, int code);
    QDateTime dateBeginning() const { return m_first; }
    QDateTime dateEnd() const { return m_second; }
    // Whether the period's campaigns are known and none was sent in it.
    bool isPeriodEmpty() const { return m_periodKnown && m_campaignCount == 0; }
    bool isPeriodKnown() const { return m_periodKnown; }

    // --- Loads ---------------------------------------------------------------------------
    bool isLoading(Family family) const { return m_loading.at(family); }
    bool isAnyLoading() const;
    int loadsStarted(Family family) const { return m_started.at(family); }
    // Starts the home, recipients and content loads that are idle (none for an empty
    // period).
    void refreshData();
    // The refresh button: the lit buttons go off, the synchronisation date becomes now,
    // the service is asked for new events, then the period is loaded again.
    void actionRefreshDataButton();

    // --- Include tests ----------------------------------------------------------------------
    // The user's choice (changed at once, stored by a worker); the manager follows it.
    // Changing it reloads nothing. A choice that could not be stored goes back and is told
    // by includeTestRefused.
    bool isTestIncluded() const;
    void setTestIncluded(bool included);

    // --- New events ---------------------------------------------------------------------------
    bool couldRefresh() const { return m_couldRefresh; }
    void setCouldRefresh(bool couldRefresh);
    QString synchroMessage(const QDateTime& now = QDateTime()) const;
    std::shared_ptr<EventsTaskObserver> eventsObserver() const;
    // How many times the service was asked for new events.
    int manualRequests() const { return m_manualRequests; }

    // --- First consolidation ------------------------------------------------------------
    // True while the account's statistics are being made for the first time, once per
    // such consolidation: the report says why it is still empty. Its end loads the period
    // again and is told by firstConsolidationEnded.
    bool showConsolidationPopin();

signals:
    void loadingChanged(int family, bool loading);
    // The family's load has ended and its figures may be read.
    void familyLoaded(int family);
    void couldRefreshChanged(bool couldRefresh);
    void synchroMessageChanged();
    void includeTestChanged(bool included);
    // `included` could not be stored: the session and the manager went back to `kept`
    // (the same when a later choice changed it since).
    void includeTestRefused(bool included, bool kept);
    void firstConsolidationEnded();

private:
    void startLoad(Family family);
    void loadEnded(Family family, quint64 period, qint64 campaigns);
    void reloadPeriod();

    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<GlobalReportManager> m_manager;
    std::unique_ptr<ReportEventsListener> m_events;
    QDateTime m_first, m_second;
    quint64 m_period = 0; // bumped at each new range
    bool m_periodKnown = false;
    qint64 m_campaignCount = 0;
    std::array<bool, FamilyCount> m_loading{};
    std::array<int, FamilyCount> m_started{};
    bool m_couldRefresh = false;
    int m_manualRequests = 0;
};
