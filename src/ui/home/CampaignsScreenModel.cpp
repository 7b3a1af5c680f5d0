/*
 * Keeps the campaigns and sends last read from the board in memory and derives from them the
 * filtered, sorted rows that the two tables show. A search or a period filters those lists again
 * through loadRows, while a header click just reorders the visible rows. A change told by the
 * board starts a background rebuild, which reads and filters on copies and hands its result back
 * to the GUI thread. File actions take the same route and answer with a failure text, empty on
 * success. The members are touched on the GUI thread alone, so background work captures copies and
 * a QPointer.
 */
#include "CampaignsScreenModel.h"

#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <QCoreApplication>

namespace {

// What one background rebuild reads and keeps.
struct Rows
{
    QList<CampaignRow> all;
    QList<SendRow> sends;
    QHash<QString, SendRow> lastSends;
};

// Uses nothing but the context, so both reload, on the calling thread, and a background rebuild
// can run it.
Rows readRows(const AccountContext& context)
{
    Rows rows;
    rows.all = CampaignsBoard::campaigns(context);
    rows.sends = CampaignsBoard::sends(context);
    rows.lastSends = CampaignsBoard::lastSends(context);
    return rows;
}

} // namespace

// Without a context the model stays empty: nothing is watched or read, and zone() falls back to
// the system's.
CampaignsScreenModel::CampaignsScreenModel(std::shared_ptr<const AccountContext> context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
    if (!m_context)
        return;
    const QPointer<CampaignsScreenModel> self(this);
    // Registered before the first load, so that a change arriving while reload() reads leads to a
    // rebuild instead of going unnoticed.
    m_watch = CampaignsBoard::watch(*m_context, [self](CampaignsBoard::Change change) {
        // Told on the thread of the change: the rows are rebuilt from the GUI thread's
        // filters, off it.
        runOnMainThreadAsync([self, change] {
            // The queued call may run after the model is gone; the QPointer is then null and the
            // change is dropped.
            if (self)
                self->changed(change);
        });
    });
    reload();
}

CampaignsScreenModel::~CampaignsScreenModel()
{
    // Releases the watch handle before the other members go. Answers still queued for this model
    // find their QPointer empty.
    m_watch.reset();
}

QTimeZone CampaignsScreenModel::zone() const
{
    return m_context && m_context->clock ? m_context->clock->userTimeZone() : QTimeZone::systemTimeZone();
}

void CampaignsScreenModel::setTable(Table table)
{
    if (m_table == table)
        return;
    // Both tables are filtered at each load, so switching needs no new read or filtering, just the
    // signals.
    m_table = table;
    emit tableChanged();
    emit rowsChanged();
}

void CampaignsScreenModel::setSearch(const QString& search)
{
    m_search = search;
    // Filters the lists already in memory; nothing is read from the board again.
    loadRows(m_allCampaigns, m_allSends);
}

CampaignsScreenModel::RangeChoice CampaignsScreenModel::rangeToRestore(const QDateTime& now) const
{
    RangeChoice choice;
    const CampaignsRange stored = m_context ? CampaignsBoard::savedRange(*m_context) : CampaignsRange();
    // A non-zero code is enough by itself, since applyRange stores no dates with it; `first` and
    // `second` may then be invalid and the period has to be worked out from the code. Code 0 with
    // one date missing is refused and gives the default below.
    if (stored.code && (*stored.code != 0 || (stored.start.isValid() && stored.end.isValid()))) {
        choice.code = int(*stored.code);
        choice.first = stored.start;
        choice.second = stored.end;
        choice.stored = true;
        return choice;
    }
    choice.second = now;
    // The default keeps DefaultRange as its code and `stored` false. Called on 15 August, it runs
    // from 15 February to `now`.
    choice.first = now.addMonths(-6);
    return choice;
}

void CampaignsScreenModel::applyRange(const QDateTime& first, const QDateTime& second, int code)
{
    m_start = first;
    m_end = second;
    // Without a context the period still filters the rows; it is just not remembered.
    if (m_context) {
        CampaignsRange range;
        range.code = code;
        // Predefined ranges are computed again from the day they are restored on.
        if (code == 0) {
            range.start = first;
            range.end = second;
        }
        CampaignsBoard::storeRange(*m_context, range);
    }
    loadRows(m_allCampaigns, m_allSends);
}

void CampaignsScreenModel::reload()
{
    if (!m_context)
        return;
    Rows rows = readRows(*m_context);
    // The three members are replaced before loadRows, because it emits rowsChanged and a listener
    // may call lastSendOf at once.
    m_lastSends = std::move(rows.lastSends);
    m_allCampaigns = std::move(rows.all);
    m_allSends = std::move(rows.sends);
    loadRows(m_allCampaigns, m_allSends);
}

void CampaignsScreenModel::loadRows(const QList<CampaignRow>& all, const QList<SendRow>& sends)
{
    // Counted before filtering, so that hasAnyCampaign can tell an empty account from a search
    // that keeps nothing.
    m_totalCampaigns = all.size();
    // The first dates are kept once known: an older campaign made later does not move
    // the start of the whole period.
    if (!m_firstCampaign.isValid())
        m_firstCampaign = CampaignsListing::firstCreation(all);
    if (!m_firstSend.isValid())
        m_firstSend = CampaignsListing::firstSent(sends);
    // `all` and `sends` are usually the model's own m_allCampaigns and m_allSends; the results go
    // to other members, so the sources stay whole for the next filter.
    m_campaigns = CampaignsListing::campaigns(all, m_search, m_start, m_end, m_campaignSort, zone());
    m_sends = CampaignsListing::sends(sends, m_search, m_start, m_end, m_sendSort);
    emit rowsChanged();
}

void CampaignsScreenModel::changed(CampaignsBoard::Change)
{
    // Changes met during a rebuild are merged: three of them set the same flag and cost one
    // further rebuild, not three. The kind of change plays no part, as a rebuild reads everything
    // again.
    if (m_rebuilding) {
        m_rebuildAgain = true;
        return;
    }
    rebuildInBackground();
}

void CampaignsScreenModel::rebuildInBackground()
{
    if (!m_context)
        return;
    m_rebuilding = true;
    // Cleared at the start, so that it records just the changes that come after this rebuild was
    // launched.
    m_rebuildAgain = false;
    const QPointer<CampaignsScreenModel> self(this);
    // The shared pointer keeps the context alive for the worker even if the model is destroyed
    // meanwhile.
    const std::shared_ptr<const AccountContext> context = m_context;
    // The filters are copied here, on the GUI thread, because the worker must not read members
    // that the user may be changing.
    const QString search = m_search;
    const QDateTime start = m_start;
    const QDateTime end = m_end;
    const CampaignsListing::Sort campaignSort = m_campaignSort;
    const CampaignsListing::Sort sendSort = m_sendSort;
    const QTimeZone zone = this->zone();
    runInBackground([self, context, search, start, end, campaignSort, sendSort, zone] {
        Rows rows = readRows(*context);
        auto campaigns = CampaignsListing::campaigns(rows.all, search, start, end, campaignSort, zone);
        auto sends = CampaignsListing::sends(rows.sends, search, start, end, sendSort);
        runOnMainThreadAsync([self, rows = std::move(rows), campaigns = std::move(campaigns), sends = std::move(sends),
                              search, start, end, campaignSort, sendSort]() mutable {
            if (!self)
                return;
            CampaignsScreenModel& model = *self;
            // The unfiltered lists are taken in both cases below; they are fresh whatever filters
            // the worker used.
            model.m_allCampaigns = std::move(rows.all);
            model.m_allSends = std::move(rows.sends);
            model.m_lastSends = std::move(rows.lastSends);
            model.m_rebuilding = false;
            // The filters may have moved while the worker ran. If it filtered for "a" and the
            // search is now "ab", its rows are thrown away and loadRows filters the new lists
            // again with "ab".
            const bool sameFilters = model.m_search == search && model.m_start == start && model.m_end == end &&
                                     model.m_campaignSort.column == campaignSort.column &&
                                     model.m_campaignSort.ascending == campaignSort.ascending &&
                                     model.m_sendSort.column == sendSort.column &&
                                     model.m_sendSort.ascending == sendSort.ascending;
            if (sameFilters) {
                // The rows built aside go in place in one step.
                model.m_totalCampaigns = model.m_allCampaigns.size();
                if (!model.m_firstCampaign.isValid())
                    model.m_firstCampaign = CampaignsListing::firstCreation(model.m_allCampaigns);
                if (!model.m_firstSend.isValid())
                    model.m_firstSend = CampaignsListing::firstSent(model.m_allSends);
                model.m_campaigns = std::move(campaigns);
                model.m_sends = std::move(sends);
                emit model.rowsChanged();
            } else {
                model.loadRows(model.m_allCampaigns, model.m_allSends);
            }
            // A change came after this rebuild was launched and may be missing from its reads, so
            // one more pass runs. m_rebuilding was cleared above and is set again by the call.
            if (model.m_rebuildAgain)
                model.rebuildInBackground();
        });
    });
}

bool CampaignsScreenModel::waitForRebuilds(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // m_rebuilding is cleared by a call queued to this thread, so events must be processed here;
    // merely sleeping would run into the timeout. False is returned if a rebuild is still running
    // by then.
    while (m_rebuilding && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return !m_rebuilding;
}

std::optional<SendRow> CampaignsScreenModel::lastSendOf(const QString& campaignID) const
{
    const auto found = m_lastSends.constFind(campaignID);
    if (found == m_lastSends.cend())
        return std::nullopt;
    // Returns a copy, so the caller's value outlives the next replacement of m_lastSends.
    return *found;
}

bool CampaignsScreenModel::visibleTableIsEmpty() const
{
    return m_table == Table::Campaigns ? m_campaigns.isEmpty() : m_sends.isEmpty();
}

QDateTime CampaignsScreenModel::firstDate() const
{
    return m_table == Table::Campaigns ? m_firstCampaign : m_firstSend;
}

void CampaignsScreenModel::sortBy(int column, bool ascending)
{
    if (m_table == Table::Campaigns) {
        // Tested before m_campaignSort is touched, so a refused column leaves the remembered order
        // as it was.
        if (!CampaignsListing::sortsCampaigns(column))
            return;
        m_campaignSort = {column, ascending};
        // Reorders the rows already kept; the order is also remembered for later loads and
        // rebuilds.
        CampaignsListing::sortCampaigns(m_campaigns, m_campaignSort);
    } else {
        if (!CampaignsListing::sortsSends(column))
            return;
        m_sendSort = {column, ascending};
        CampaignsListing::sortSends(m_sends, m_sendSort);
    }
    emit rowsChanged();
}

QStringList CampaignsScreenModel::campaignNames() const
{
    // Taken from the unfiltered list, so that names hidden by the search or the period count too.
    // Campaigns without a name are skipped.
    QStringList names;
    for (const CampaignRow& row : m_allCampaigns)
        if (row.name)
            names.append(*row.name);
    return names;
}

namespace {

// Runs the work off the GUI thread, then answers on it while the model lives.
void offTheGuiThread(QObject* model, std::function<QString()> work, CampaignsScreenModel::Done done)
{
    // Destroying the model does not stop the work; it just drops the answer. This is also what
    // lets the callers' `done` capture `this`.
    const QPointer<QObject> self(model);
    runInBackground([self, work = std::move(work), done = std::move(done)] {
        const QString failure = work();
        runOnMainThreadAsync([self, failure, done] {
            if (self && done)
                done(failure);
        });
    });
}

} // namespace

void CampaignsScreenModel::removeCampaign(const QString& uid, Done done)
{
    const std::shared_ptr<const AccountContext> context = m_context;
    offTheGuiThread(
        this,
        [context, uid] {
            // A missing context counts as a failure, told later like the others. An empty text
            // means success.
            if (context && CampaignsBoard::removeCampaign(*context, uid))
                return QString();
            return Strings::text(QStringLiteral("UcCampManage_RemoveFailed"));
        },
        [this, done](const QString& failure) {
            // The rows are read again before `done` runs, so the caller already sees the new
            // state. This happens after a failure too.
            reload();
            if (done)
                done(failure);
        });
}

void CampaignsScreenModel::duplicateCampaign(const QString& uid, bool allParameters, Done done)
{
    const std::shared_ptr<const AccountContext> context = m_context;
    offTheGuiThread(
        this,
        [context, uid, allParameters] {
            if (context && CampaignsBoard::copyCampaign(*context, uid, allParameters))
                return QString();
            QV_LOG_ERROR("The campaign %1 could not be copied", uid);
            return Strings::text(QStringLiteral("UcCampManage_DuplicateFailed"));
        },
        std::move(done));
}

void CampaignsScreenModel::renameCampaign(const QString& uid, const QString& name, Done done)
{
    const std::shared_ptr<const AccountContext> context = m_context;
    offTheGuiThread(
        this,
        [context, uid, name] {
            QString reason;
            // `reason` goes to the log, while the user gets the general text.
            if (context && CampaignsBoard::renameCampaign(*context, uid, name, &reason))
                return QString();
            QV_LOG_ERROR("The campaign %1 could not be renamed: %2", uid, reason);
            return Strings::text(QStringLiteral("UcCampManage_RenameFailed"));
        },
        [this, done](const QString& failure) {
            reload();
            if (done)
                done(failure);
        });
}

void CampaignsScreenModel::cancelSend(const QString& sendID, const QString& campaignID, Done done)
{
    // Here the failure is told at once, within the call, as there is no context to hand to the
    // board.
    if (!m_context) {
        if (done)
            done(Strings::text(QStringLiteral("UcCampManage_CancelFailed")));
        return;
    }
    const QPointer<CampaignsScreenModel> self(this);
    // Shared by both outcomes. It goes through the main thread's queue, so the board may call it
    // from another thread, and the model is looked at only once there.
    const auto answer = [self, done](const QString& failure) {
        runOnMainThreadAsync([self, done, failure] {
            if (!self)
                return;
            self->reload();
            if (done)
                done(failure);
        });
    };
    CampaignsBoard::cancelSend(
        *m_context, sendID, campaignID, [answer] { answer(QString()); },
        [answer](const QString& reason) {
            QV_LOG_WARN("The send could not be cancelled: %1", reason);
            answer(Strings::text(QStringLiteral("UcCampManage_CancelFailed")));
        });
}
