/*
 * Runs one campaign's report without touching widgets: it points the account's shared report
 * manager at the campaign, starts the loads on workers and posts each end back to the main thread.
 * A refresh goes from refreshData to startLoad for each idle family, then through loadEnded, which
 * signals that the figures can be read. The display name follows the same route by itself, through
 * a reader function that holds copies instead of the model. Work sent to a worker holds the model
 * through a QPointer, so a result that comes back after the model's destruction is dropped.
 */
#include "CampaignReportModel.h"

#include "ReportEventsListener.h"

#include "campaignmanager/CampaignEntries.h"
#include "campaignmanager/CampaignManager.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "session/AccountContext.h"
#include "session/ReportSynchronization.h"
#include "session/StoreManager.h"
#include "statistics/CampaignActivityFile.h"
#include "statistics/CampaignReportManager.h"

#include <QPointer>

#include <algorithm>
#include <numeric>

namespace {

constexpr qsizetype CampaignIdentifierLength = 22;

CampaignReportModel::DataState dataStateOf(const QString& accountID, const QString& campaignID)
{
    switch (CampaignActivityFile::state(accountID, campaignID)) {
    case CampaignActivityFile::State::Readable:
        return CampaignReportModel::DataState::Readable;
    case CampaignActivityFile::State::Unreadable:
        return CampaignReportModel::DataState::Unreadable;
    // Any state other than the two above counts as missing, so hasData stays false and no load
    // starts.
    default:
        return CampaignReportModel::DataState::Missing;
    }
}

// The campaign's name in the account's campaign index (held in memory); empty when
// the index has no entry for it.
QString indexedCampaignNameOf(const AccountContext* context, const QString& campaignID)
{
    if (!context || !context->campaignIndexer)
        return QString();
    const auto index = CampaignEntries::asIndex(context->campaignIndexer);
    // The first match wins, so with two entries of the same identifier the one that newestFirst
    // lists earlier gives the name.
    for (const auto& entry : CampaignEntries::newestFirst(index)) {
        if (CampaignEntries::uidOf(entry) == campaignID)
            return CampaignEntries::nameOf(entry);
    }
    return QString();
}

} // namespace

CampaignReportModel::CampaignReportModel(std::shared_ptr<const AccountContext> context, const QString& campaignID,
                                         QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_campaignID(campaignID)
{
    if (m_context && m_context->storeManager)
        m_manager = m_context->storeManager->campaignReportManager();
    // A text that is not an identifier leaves the manager on its present target, and the state
    // below becomes Missing without looking for a database.
    if (m_manager && isCampaignIdentifier(m_campaignID))
        m_manager->setCampaignID(m_campaignID);
    m_dataState = isCampaignIdentifier(m_campaignID) ? dataStateOf(accountID(), m_campaignID) : DataState::Missing;
    m_events = std::make_unique<ReportEventsListener>(
        m_context, [this](const QStringList& parentIDs) { newEventsWithParentIDs(parentIDs); });
    // The name starts from the in-memory index so that something can be shown at once;
    // readDisplayName replaces it later.
    m_shownName = indexedCampaignNameOf(m_context.get(), m_campaignID);
    if (m_shownName.isEmpty())
        m_shownName = Strings::text(QStringLiteral("UcStatAllMain_Breadcrumb"));
}

CampaignReportModel::~CampaignReportModel() = default;

bool CampaignReportModel::isCampaignIdentifier(const QString& text)
{
    return text.size() == CampaignIdentifierLength && UUIDShort::isInAlphabet(text);
}

QString CampaignReportModel::accountID() const
{
    return m_context ? m_context->accountID : QString();
}

std::shared_ptr<EventsTaskObserver> CampaignReportModel::eventsObserver() const
{
    return m_events->observer();
}

QString CampaignReportModel::errorLine() const
{
    return m_dataState == DataState::Unreadable ? Strings::text(QStringLiteral("UcStatCampaign_DataUnreadable"))
                                                : QString();
}

std::function<QString()> CampaignReportModel::displayNameReader() const
{
    // The data state and the manager are read here, before the function travels to a worker; a
    // null manager makes the function go straight to the index. The order is the database's name,
    // then the index's name, then the general reports title, each used when the one before it is
    // empty.
    const std::shared_ptr<CampaignReportManager> manager = hasData() ? m_manager : nullptr;
    return [manager, context = m_context, campaignID = m_campaignID]() -> QString {
        if (manager) {
            const QString name = manager->displayName();
            if (!name.isEmpty())
                return name;
        }
        const QString indexName = indexedCampaignNameOf(context.get(), campaignID);
        return indexName.isEmpty() ? Strings::text(QStringLiteral("UcStatAllMain_Breadcrumb")) : indexName;
    };
}

void CampaignReportModel::readDisplayName()
{
    if (m_readingName)
        return;
    m_readingName = true;
    const std::function<QString()> read = displayNameReader();
    // The worker must not use the model itself; self is tested after the return to the main
    // thread.
    const QPointer<CampaignReportModel> self(this);
    runInBackground([read, self] {
        const QString name = read();
        runOnMainThreadAsync([self, name] {
            if (!self)
                return;
            // The flag is cleared and the name stored before the signal, so a slot can read
            // shownName or start another read straight away.
            self->m_readingName = false;
            self->m_shownName = name;
            emit self->displayNameRead();
        });
    });
}

std::function<QString()> CampaignReportModel::routingIDReader() const
{
    // The caller gets a callable function in this case too, one that gives an empty identifier
    // without opening anything.
    if (!isCampaignIdentifier(m_campaignID) || accountID().isEmpty())
        return [] { return QString(); };
    return [campaignID = m_campaignID, accountID = accountID()] {
        return CampaignManager::firstRoutingIDFromCampaignID(campaignID, accountID);
    };
}

bool CampaignReportModel::isAnyLoading() const
{
    return std::any_of(m_loading.cbegin(), m_loading.cend(), [](bool loading) { return loading; });
}

int CampaignReportModel::loadsStarted() const
{
    // Adds up starts, not ends: two full refreshes, the second after the first has finished, give
    // 3 + 3 = 6.
    return std::accumulate(m_started.cbegin(), m_started.cend(), 0);
}

void CampaignReportModel::refreshData()
{
    if (isCampaignIdentifier(m_campaignID) && m_manager) {
        // A database that came since the opening (or went) is seen at the next refresh.
        m_dataState = dataStateOf(accountID(), m_campaignID);
        for (int family = 0; hasData() && family < FamilyCount; ++family) {
            // A family still loading is skipped, not queued: if Recipients is running, this
            // refresh starts Home and Content alone.
            if (!m_loading.at(family))
                startLoad(Family(family));
        }
    }
    setCouldRefresh(false);
}

void CampaignReportModel::startLoad(Family family)
{
    // The flag is set before the signal and before the worker starts, so a slot that asks
    // isLoading already gets true and a second refresh cannot start the same family twice.
    m_loading[family] = true;
    ++m_started[family];
    emit loadingChanged(family, true);
    // This copy keeps the manager alive until the load is over, even if the model goes first.
    const std::shared_ptr<CampaignReportManager> manager = m_manager;
    const QPointer<CampaignReportModel> self(this);
    runInBackground([manager, family, self] {
        switch (family) {
        case Home:
            manager->loadHomeScreenData();
            break;
        case Recipients:
            manager->loadRecipientScreenData();
            break;
        // Content comes here, as refreshData passes no value beyond the three families.
        default:
            manager->loadContentScreenData();
            break;
        }
        runOnMainThreadAsync([self, family] {
            if (self)
                self->loadEnded(family);
        });
    });
}

void CampaignReportModel::loadEnded(Family family)
{
    // The recipients tab checks isLoading before it reads its rows, so the flag has to be down
    // before familyLoaded goes out; otherwise the tab would go on waiting.
    m_loading[family] = false;
    emit loadingChanged(family, false);
    emit familyLoaded(family);
}

void CampaignReportModel::actionRefreshDataButton()
{
    setCouldRefresh(false);
    // A failed write is logged and the refresh goes on. The write comes before
    // synchroMessageChanged so that a listener rebuilding the line does so after it.
    if (m_context && !ReportSynchronization::setLastSynchronizeDate(*m_context, QDateTime::currentDateTimeUtc()))
        QV_LOG_WARN("The synchronisation date of the account %1 could not be written", accountID());
    emit synchroMessageChanged();
    refreshData();
}

void CampaignReportModel::setCouldRefresh(bool couldRefresh)
{
    // Signals on a change alone, so the second call made through refreshData after the button's
    // own is silent.
    if (m_couldRefresh == couldRefresh)
        return;
    m_couldRefresh = couldRefresh;
    emit couldRefreshChanged(couldRefresh);
}

QString CampaignReportModel::synchroMessage(const QDateTime& now) const
{
    return ReportSynchronization::synchroMessage(m_context.get(), now);
}

void CampaignReportModel::newEventsWithParentIDs(const QStringList& parentIDs)
{
    // Activity of other campaigns leaves the flag as it is; it does not put the buttons out.
    if (parentIDs.contains(m_campaignID))
        setCouldRefresh(true);
}
