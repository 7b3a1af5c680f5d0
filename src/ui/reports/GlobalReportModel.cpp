/*
 * Drives the report's loads as a two-stage chain: the period's campaigns are read first, and their
 * count decides whether the home, recipients and content loads start at all. Each load runs on a
 * worker, carries the period number it started under and comes back to loadEnded on the main
 * thread. A number that no longer matches marks the result as outdated. Choosing a range,
 * refreshing by hand and the end of the first consolidation all raise that number and restart the
 * chain. The manager is shared by all loads, and the include-tests choice is passed to it without
 * any load.
 */
#include "GlobalReportModel.h"

#include "ReportEventsListener.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "events/EventsManager.h"
#include "events/EventsTask.h"
#include "session/AccountContext.h"
#include "session/ReportSynchronization.h"
#include "session/StatisticsSettings.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"
#include "statistics/GlobalReportManager.h"

#include <QPointer>

#include <algorithm>

GlobalReportModel::GlobalReportModel(std::shared_ptr<const AccountContext> context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
    if (m_context && m_context->storeManager)
        m_manager = m_context->storeManager->globalReportManager();
    if (m_manager)
        m_manager->setIncludeTest(isTestIncluded());
    // Newer statistics wait until the user refreshes: nothing loads on its own.
    // The first statistics are shown as soon as they are made.
    m_events = std::make_unique<ReportEventsListener>(
        m_context, [this](const QStringList&) { setCouldRefresh(true); },
        [this] {
            setCouldRefresh(false);
            emit synchroMessageChanged();
            reloadPeriod();
            emit firstConsolidationEnded();
        });
}

// Defined here because the unique_ptr to ReportEventsListener needs the complete type to destroy
// it, and the header only declares that class.
GlobalReportModel::~GlobalReportModel() = default;

GlobalReportModel::RangeChoice GlobalReportModel::rangeToRestore(const QDateTime& now)
{
    RangeChoice choice;
    const std::shared_ptr<StoreManager> store = m_context ? m_context->storeManager : nullptr;
    const StatisticsSettings::Period stored = StatisticsSettings::globalReportPeriod(store);
    // Code 0 is usable only with two valid dates; any other stored code is accepted without them,
    // and first and second then stay null in the result.
    if (stored.range && (*stored.range != 0 || (stored.start.isValid() && stored.end.isValid()))) {
        choice.code = int(*stored.range);
        if (*stored.range == 0) {
            choice.first = stored.start;
            choice.second = stored.end;
        }
        choice.stored = true;
        return choice;
    }
    // First use, or a damaged period: the last six months, stored at once.
    choice.second = now;
    // addMonths keeps to real dates: from 31 August, six months back is the last day of February.
    choice.first = now.addMonths(-6);
    StatisticsSettings::setGlobalReportPeriod(store, {DefaultRange, choice.first, choice.second});
    return choice;
}

QDateTime GlobalReportModel::firstCampaignDate() const
{
    // Covers both a missing manager and one that knows no campaign, so the caller gets a valid
    // date either way.
    const QDateTime first = m_manager ? m_manager->firstCampaignDate() : QDateTime();
    return first.isValid() ? first : QDateTime::currentDateTime();
}

void GlobalReportModel::applyRange(const QDateTime& first, const QDateTime& second, int code)
{
    // Predefined ranges are computed again from the day they are restored on.
    StatisticsSettings::setGlobalReportPeriod(
        m_context ? m_context->storeManager : nullptr,
        {code, code == 0 ? first : QDateTime(), code == 0 ? second : QDateTime()});
    m_first = first;
    m_second = second;
    // The new period's loads bring whatever the events task consolidated.
    setCouldRefresh(false);
    // Loads still running carry the former number, so loadEnded will not announce their figures as
    // the new period's.
    ++m_period;
    m_periodKnown = false;
    // With a period load already running, nothing starts here: its end sees the changed number and
    // loads again with the latest dates. Three ranges applied during one load thus cost two loads,
    // not four.
    if (!m_loading.at(Period))
        startLoad(Period);
}

bool GlobalReportModel::isAnyLoading() const
{
    return std::any_of(m_loading.cbegin(), m_loading.cend(), [](bool loading) { return loading; });
}

void GlobalReportModel::refreshData()
{
    if (!m_manager)
        return;
    // The campaign count is meaningful only once the period is known, so the other families wait;
    // loadEnded calls back here when the period load is over.
    if (!m_periodKnown) {
        if (!m_loading.at(Period) && m_first.isValid())
            startLoad(Period);
        return;
    }
    // A period without a campaign shows the no-data view and loads nothing more.
    if (m_campaignCount == 0)
        return;
    for (const Family family : {Home, Recipients, Content}) {
        if (!m_loading.at(family))
            startLoad(family);
    }
}

void GlobalReportModel::startLoad(Family family)
{
    m_loading[family] = true;
    ++m_started[family];
    emit loadingChanged(family, true);
    // The worker gets copies because the members may change while it runs, and its shared pointer
    // keeps the manager alive even if the model is destroyed.
    const std::shared_ptr<GlobalReportManager> manager = m_manager;
    const quint64 period = m_period;
    const QDateTime first = m_first, second = m_second;
    const QPointer<GlobalReportModel> self(this);
    runInBackground([manager, family, period, first, second, self] {
        // Stays 0 for the other families; loadEnded uses the count only for Period.
        qint64 campaigns = 0;
        switch (family) {
        case Period:
            manager->loadCampaignsBetweenDate(first, second);
            campaigns = manager->campaignIDs().size();
            break;
        case Home:
            manager->loadHomeScreenData();
            break;
        case Content:
            manager->loadContentScreenData();
            break;
        default:
            manager->loadRecipientScreenData();
            break;
        }
        runOnMainThreadAsync([self, family, period, campaigns] {
            // The model may have been destroyed during the load; the result is then dropped.
            if (self)
                self->loadEnded(family, period, campaigns);
        });
    });
}

void GlobalReportModel::loadEnded(Family family, quint64 period, qint64 campaigns)
{
    m_loading[family] = false;
    // The period changed meanwhile: this load read the former one.
    if (period != m_period) {
        // Example: Home starts under number 4 and a new range makes it 5. If Home ends before the
        // new campaigns are known, only its loading state is cleared, and refreshData starts it
        // again after the period load. If it ends later, it restarts at once, without a
        // loadingChanged(false) in between.
        if (family == Period)
            startLoad(Period);
        else if (m_periodKnown)
            startLoad(family);
        else
            emit loadingChanged(family, false);
        return;
    }
    emit loadingChanged(family, false);
    if (family == Period) {
        m_periodKnown = true;
        m_campaignCount = campaigns;
        // The tabs hear of the period with their loads already under way.
        refreshData();
        emit familyLoaded(Period);
        return;
    }
    emit familyLoaded(family);
}

void GlobalReportModel::actionRefreshDataButton()
{
    // Switched off before the request, so that a signal raised by the events it brings is not
    // erased.
    setCouldRefresh(false);
    if (m_context && !ReportSynchronization::setLastSynchronizeDate(*m_context, QDateTime::currentDateTimeUtc()))
        QV_LOG_WARN("The synchronisation date of the account %1 could not be written", m_context->accountID);
    emit synchroMessageChanged();
    // The service is asked for what it holds beyond the local stores; what it sends
    // lights the refresh buttons again.
    if (const auto events = m_context && m_context->storeManager ? m_context->storeManager->eventsManager() : nullptr) {
        ++m_manualRequests;
        events->requestDataManually();
    }
    // A campaign sent since the last load belongs to the period too.
    reloadPeriod();
}

void GlobalReportModel::reloadPeriod()
{
    // The dates are unchanged, but the number must still rise: figures read before this call would
    // otherwise pass as current.
    ++m_period;
    m_periodKnown = false;
    if (!m_loading.at(Period) && m_first.isValid())
        startLoad(Period);
}

bool GlobalReportModel::showConsolidationPopin()
{
    const std::shared_ptr<TaskManager> tasks =
        m_context && m_context->storeManager ? m_context->storeManager->taskManager() : nullptr;
    if (!tasks)
        return false;
    for (const auto& task : tasks->tasks()) {
        // Only a consolidation under way is told: the flag alone is also up before any
        // statistics arrive, when nothing is being made.
        if (const auto events = std::dynamic_pointer_cast<EventsTask>(task))
            return events->isInFirstConsolidation() && events->beginFirstConsolidation();
    }
    return false;
}

bool GlobalReportModel::isTestIncluded() const
{
    return StatisticsSettings::isTestIncluded(m_context ? m_context->storeManager : nullptr);
}

void GlobalReportModel::setTestIncluded(bool included)
{
    // The manager is switched before includeTestChanged goes out, so listeners that redraw on it
    // read figures for the new choice.
    if (m_manager)
        m_manager->setIncludeTest(included);
    if (isTestIncluded() != included) {
        const QPointer<GlobalReportModel> self(this);
        StatisticsSettings::setTestIncludedLater(m_context ? m_context->storeManager : nullptr, included,
                                                 [self, included](bool stored) {
                                                     if (stored || !self)
                                                         return;
                                                     // Read again instead of taking the opposite of
                                                     // included, since another choice may have been made
                                                     // while the write was pending.
                                                     const bool kept = self->isTestIncluded();
                                                     if (self->m_manager)
                                                         self->m_manager->setIncludeTest(kept);
                                                     emit self->includeTestRefused(included, kept);
                                                 });
    }
    emit includeTestChanged(included);
}

void GlobalReportModel::setCouldRefresh(bool couldRefresh)
{
    // An unchanged value emits nothing, so repeated event notices light the buttons once.
    if (m_couldRefresh == couldRefresh)
        return;
    m_couldRefresh = couldRefresh;
    emit couldRefreshChanged(couldRefresh);
}

QString GlobalReportModel::synchroMessage(const QDateTime& now) const
{
    return ReportSynchronization::synchroMessage(m_context.get(), now);
}

std::shared_ptr<EventsTaskObserver> GlobalReportModel::eventsObserver() const
{
    // m_events needs no null check: the constructor always creates it.
    return m_events->observer();
}
