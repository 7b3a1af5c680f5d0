/*
 * Gathers what the home screen shows from the account's store, the campaign index, the chart
 * loader and the news feed, and tells the view by signals when a part has changed. Building the
 * model hooks it to the events tasks and to the campaign watch; both may call from other threads,
 * so their work is moved to the main thread before it touches a member. Chart loads run one at a
 * time, with two flags as their state. The destructor takes the hooks off again.
 */
#include "HomeScreenModel.h"

#include "account/License.h"
#include "campaignmanager/CampaignEntries.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "events/EventsTask.h"
#include "session/AccountContext.h"
#include "session/CampaignsBoard.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimeZone>

namespace {

// One value for the whole process: setNewsTimeout() changes it for the later fetches of every
// model.
int newsTimeoutMs = NewsFeed::DefaultTimeoutMs;

} // namespace

// Told of new activity on the events task's queue: it asks the model, on the main
// thread and without waiting, for a new chart.
class HomeScreenModel::EventsObserver : public EventsTaskObserver
{
public:
    explicit EventsObserver(HomeScreenModel* model)
        : m_model(model)
    {
    }
    void newEventsWithParentIDs(const QStringList&) override
    {
        // The pointer is copied into the closure rather than reached through the observer, which
        // may be gone by the time the main thread runs it. The IDs are ignored, as the chart is
        // loaded whole.
        runOnMainThreadAsync([model = m_model] {
            if (model)
                model->refreshChart();
        });
    }

private:
    QPointer<HomeScreenModel> m_model;
};

HomeScreenModel::HomeScreenModel(std::shared_ptr<const AccountContext> context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_eventsObserver(std::make_shared<EventsObserver>(this))
{
    observeEvents();
    watchCampaigns();
}

HomeScreenModel::~HomeScreenModel()
{
    m_campaignsWatch.reset();
    if (!m_eventsObserver || !m_context || !m_context->storeManager)
        return;
    if (const std::shared_ptr<TaskManager> tasks = m_context->storeManager->taskManager()) {
        for (const auto& task : tasks->tasks()) {
            if (const auto events = std::dynamic_pointer_cast<EventsTask>(task))
                events->removeObserver(m_eventsObserver.get());
        }
    }
}

void HomeScreenModel::observeEvents()
{
    if (!m_context || !m_context->storeManager)
        return;
    const std::shared_ptr<TaskManager> tasks = m_context->storeManager->taskManager();
    if (!tasks)
        return;
    for (const auto& task : tasks->tasks()) {
        if (const auto events = std::dynamic_pointer_cast<EventsTask>(task)) {
            events->addObserver(m_eventsObserver);
        }
    }
}

void HomeScreenModel::watchCampaigns()
{
    if (!m_context || !m_context->campaignIndexer)
        return;
    const QPointer<HomeScreenModel> self(this);
    // Told on the thread of the change (a save's worker): the rows are read again on the
    // main thread, from the index's entries in memory.
    m_campaignsWatch = CampaignsBoard::watch(*m_context, [self](CampaignsBoard::Change change) {
        // These two kinds of change cause no reload; any other kind reads the whole list again.
        if (change == CampaignsBoard::Change::CampaignWillSave || change == CampaignsBoard::Change::SendProgress)
            return;
        runOnMainThreadAsync([self] {
            if (self)
                self->reloadCampaigns();
        });
    });
}

QString HomeScreenModel::accountName() const
{
    return m_context ? m_context->accountDisplayName : QString();
}

HomeOffer HomeScreenModel::offer() const
{
    if (!m_context || !m_context->storeManager)
        return {};
    // Without a clock the dates are read in UTC; without a store the offer above is the default
    // one, with empty texts and renews false.
    const QTimeZone zone = m_context->clock ? m_context->clock->userTimeZone() : QTimeZone::utc();
    return HomeOffer::of(m_context->storeManager->store().license, zone);
}

// Without a context the list ends up empty, and the signal still goes out, so the view can switch
// to its empty state.
void HomeScreenModel::reloadCampaigns()
{
    m_campaigns.clear();
    if (m_context) {
        const auto index = CampaignEntries::asIndex(m_context->campaignIndexer);
        for (const auto& entry : CampaignEntries::lastModifiedFirst(index))
            m_campaigns.append({CampaignEntries::nameOf(entry), CampaignEntries::stateOf(entry),
                                CampaignEntries::modificationOf(entry), entry});
    }
    emit campaignsChanged();
}

void HomeScreenModel::refreshChart()
{
    // Requests made during a load fold into one flag: three of them lead to one further load,
    // started by chartLoaded().
    if (m_chartLoading) {
        m_chartAgain = true;
        return;
    }
    m_chartLoading = true;
    emit chartLoadingChanged(true);
    // Copied here, on the main thread, so that the worker reads no member of the model.
    const QString account = m_context ? m_context->accountID : QString();
    const QPointer<HomeScreenModel> self(this);
    runInBackground([self, account] {
        const HomeChartData chart = HomeChartData::load(account, QDateTime::currentDateTimeUtc());
        runOnMainThreadAsync([self, chart] {
            if (self)
                self->chartLoaded(chart);
        });
    });
}

void HomeScreenModel::chartLoaded(const HomeChartData& chart)
{
    // Lowered first, since refreshChart() below would otherwise take this load for a running one,
    // set m_chartAgain and start nothing.
    m_chartLoading = false;
    // Keep leaves the earlier chart in place, yet chartChanged still goes out.
    if (chart.mode != HomeChartData::Mode::Keep)
        m_chart = chart;
    emit chartLoadingChanged(false);
    emit chartChanged();
    if (m_chartAgain) {
        m_chartAgain = false;
        refreshChart();
    }
}

void HomeScreenModel::reloadNews()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    NewsFeed::fetch(*m_network, NewsFeed::address(), newsTimeoutMs, this, [this](const QList<NewsItem>& items) {
        m_news = items;
        // Set for an empty list too: it tells that an answer came, not that there is news.
        m_newsLoaded = true;
        emit newsChanged();
    });
}

void HomeScreenModel::setNewsTimeout(int milliseconds)
{
    newsTimeoutMs = milliseconds > 0 ? milliseconds : NewsFeed::DefaultTimeoutMs;
}

std::shared_ptr<EventsTaskObserver> HomeScreenModel::eventsObserver() const
{
    return m_eventsObserver;
}

QList<DomainExpiration::Notice> HomeScreenModel::domainNotices(const QDateTime& now) const
{
    if (!m_context || !m_context->storeManager)
        return {};
    return DomainExpiration::notices(m_context->storeManager->domains(), now);
}
