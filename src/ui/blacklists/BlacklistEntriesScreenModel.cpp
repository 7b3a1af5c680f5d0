/*
 * Holds the two grids of an entries screen, fills them from storage and searches them. load()
 * reads on a worker and hands the entries to the grids on the main thread, emitting loaded() on
 * success and on failure alike. Typed text waits in a timer before newResearch() scans both grids,
 * while research() steps from hit to hit across them. Each search takes a new m_generation, and a
 * result that comes back under an older one is dropped. Completed searches end in
 * finishResearch(), which keeps the text and the outcome that the next search builds on.
 */
#include "BlacklistEntriesScreenModel.h"

#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "session/AccountContext.h"

#include <QPointer>

namespace {

// Falls back to the system's time zone when there is no context or no clock in it.
QTimeZone userZone(const std::shared_ptr<const AccountContext>& context)
{
    return context && context->clock ? context->clock->userTimeZone() : QTimeZone::systemTimeZone();
}

} // namespace

BlacklistEntriesScreenModel::BlacklistEntriesScreenModel(std::shared_ptr<const AccountContext> context,
                                                         std::shared_ptr<BlacklistMetadata> blacklist, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_blacklist(std::move(blacklist))
{
    // A null context still gives working grids, without a clock; load() is what refuses to go on
    // without one.
    const auto clock = m_context ? m_context->clock : nullptr;
    m_unsubscribers =
        new BlacklistEntriesGridModel(BlacklistEntriesGridModel::Unsubscribers, clock, userZone(m_context), this);
    m_complaints =
        new BlacklistEntriesGridModel(BlacklistEntriesGridModel::Complaints, clock, userZone(m_context), this);
    // Single shot: one pause in the typing gives one search, not a repeating one.
    m_researchTimer.setSingleShot(true);
    m_researchTimer.setInterval(1000);
    connect(&m_researchTimer, &QTimer::timeout, this, [this] { newResearch(); });
}

BlacklistEntriesScreenModel::BlacklistEntriesScreenModel(std::shared_ptr<const AccountContext> context,
                                                         std::shared_ptr<BounceListMetadata> bounceList,
                                                         QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_bounceList(std::move(bounceList))
{
    const auto clock = m_context ? m_context->clock : nullptr;
    // For a bounce list the first grid holds the bounces, under the member's usual name. The
    // second is still created, though loadBounces() never fills it, so the code that handles both
    // grids needs no null test.
    m_unsubscribers =
        new BlacklistEntriesGridModel(BlacklistEntriesGridModel::Bounces, clock, userZone(m_context), this);
    m_complaints =
        new BlacklistEntriesGridModel(BlacklistEntriesGridModel::Complaints, clock, userZone(m_context), this);
    m_researchTimer.setSingleShot(true);
    m_researchTimer.setInterval(1000);
    connect(&m_researchTimer, &QTimer::timeout, this, [this] { newResearch(); });
}

BlacklistEntriesScreenModel::~BlacklistEntriesScreenModel() = default;

BlacklistEntriesGridModel* BlacklistEntriesScreenModel::currentTableView() const
{
    return m_isUnsubscribeTableView ? m_unsubscribers : m_complaints;
}

// The counterpart of currentTableView(): the two never return the same grid, which lets a search
// treat them as "here" and "there".
BlacklistEntriesGridModel* BlacklistEntriesScreenModel::getUnfocusTableView() const
{
    return m_isUnsubscribeTableView ? m_complaints : m_unsubscribers;
}

void BlacklistEntriesScreenModel::load()
{
    // A read under way or already done is not repeated. After a failure both flags are false, so a
    // later call reads again.
    if (m_loading || m_loaded || (!m_blacklist && !m_bounceList) || !m_context)
        return;
    m_loading = true;
    if (m_bounceList) {
        loadBounces();
        return;
    }
    const QString blacklistID = m_blacklist->getID();
    const QString accountID = m_context->accountID;
    const QPointer<BlacklistEntriesScreenModel> self(this);
    // Hundreds of thousands of entries: read away from the interface.
    runInBackground([self, blacklistID, accountID] {
        // The repository is created and used on the worker, from copies of the two IDs; no member
        // of the model is touched there.
        BlacklistRepository store(blacklistID, accountID);
        const auto unsubscribers = store.readUnsubscribers(false);
        // Each read is tried only if the one before it succeeded, so a value in deletedComplaints
        // proves that all four hold one. If the complaints fail, for example, the deleted ones are
        // not read and the unsubscribers already read are not shown either.
        const auto deletedUnsubscribers = unsubscribers ? store.readUnsubscribers(true) : std::nullopt;
        const auto complaints = deletedUnsubscribers ? store.readComplaints(false) : std::nullopt;
        const auto deletedComplaints = complaints ? store.readComplaints(true) : std::nullopt;
        // A file that cannot be read is never shown as an empty blacklist.
        const QString cause =
            deletedComplaints ? QString() : StorageFailure::text(store.openError(), store.databasePath());
        // The log and the cause are made here because the store does not outlive this function.
        if (!deletedComplaints)
            QV_LOG_ERROR("The entries of blacklist %1 could not be read: %2", blacklistID, store.openError());
        runOnMainThreadAsync([self, unsubscribers, deletedUnsubscribers, complaints, deletedComplaints, cause] {
            if (!self)
                return;
            if (!deletedComplaints) {
                self->readFailed(cause);
                return;
            }
            // All four can be dereferenced, since the failure branch above has returned otherwise.
            self->m_unsubscribers->setEntries(entriesAsBase(*unsubscribers), entriesAsBase(*deletedUnsubscribers));
            self->m_complaints->setEntries(entriesAsBase(*complaints), entriesAsBase(*deletedComplaints));
            // The flags are settled before the signal, so a slot that asks for the state finds the
            // final one.
            self->m_loading = false;
            self->m_loaded = true;
            emit self->loaded();
        });
    });
}

// Called by load(), which has already made the checks and set m_loading. The two reads are chained
// as for a blacklist: a value in deleted proves both.
void BlacklistEntriesScreenModel::loadBounces()
{
    const QString accountID = m_context->accountID;
    const QPointer<BlacklistEntriesScreenModel> self(this);
    runInBackground([self, accountID] {
        BounceListRepository store(accountID);
        const auto bounces = store.readBounces(false);
        const auto deleted = bounces ? store.readBounces(true) : std::nullopt;
        const QString cause = deleted ? QString() : StorageFailure::text(store.openError(), store.databasePath());
        if (!deleted)
            QV_LOG_ERROR("The entries of the bounce list could not be read: %1", store.openError());
        runOnMainThreadAsync([self, bounces, deleted, cause] {
            if (!self)
                return;
            if (!deleted) {
                self->readFailed(cause);
                return;
            }
            self->m_unsubscribers->setEntries(entriesAsBase(*bounces), entriesAsBase(*deleted));
            self->m_loading = false;
            self->m_loaded = true;
            QV_LOG_DEBUG("Bounces initialized");
            emit self->loaded();
        });
    });
}

// Emits loaded() as a success does, so that a waiting screen is released; m_readFailed is what
// tells the two apart. m_loaded stays false and the grids are left as they were.
void BlacklistEntriesScreenModel::readFailed(const QString& cause)
{
    m_loading = false;
    m_readFailed = true;
    m_readFailureCause = cause;
    emit loaded();
}

// Returns whether the shown grid changed. A bounce list has one grid to show, so it refuses any
// switch; asking for the grid already shown emits nothing.
bool BlacklistEntriesScreenModel::showUnsubscribers(bool unsubscribers)
{
    if (m_bounceList)
        return false;
    if (m_isUnsubscribeTableView == unsubscribers)
        return false;
    m_isUnsubscribeTableView = unsubscribers;
    emit shownGridChanged();
    return true;
}

// The text's key is built from the kind and the count. For bounces, 0 takes
// "UcBounces_Bounces_empty", 1 takes "UcBounces_Bounces" and 25 takes "UcBounces_Bounces_plural",
// with the number formatted for the interface. A new kind needs all three keys, and a branch here,
// or it is titled as bounces.
QString BlacklistEntriesScreenModel::countTitle(BlacklistEntriesGridModel::Kind kind, qsizetype count)
{
    const QString base =
        kind == BlacklistEntriesGridModel::Unsubscribers ? QStringLiteral("UcBlacklistEntries_Unsubscribers")
        : kind == BlacklistEntriesGridModel::Complaints  ? QStringLiteral("UcBlacklistEntries_Complaints")
                                                         : QStringLiteral("UcBounces_Bounces");
    if (count == 0)
        return Strings::text(base + QStringLiteral("_empty"));
    if (count == 1)
        return Strings::text(base).arg(QStringLiteral("1"));
    return Strings::text(base + QStringLiteral("_plural")).arg(InterfaceNumbers::count(count));
}

// Same choice of key as countTitle(), on the number of selected rows: 0, 1 and more have their own
// texts.
QString BlacklistEntriesScreenModel::selectionTitle(BlacklistEntriesGridModel::Kind kind, qsizetype selected)
{
    const QString base =
        kind == BlacklistEntriesGridModel::Unsubscribers ? QStringLiteral("UcBlacklistEntries_SelectedUnsubscribers")
        : kind == BlacklistEntriesGridModel::Complaints  ? QStringLiteral("UcBlacklistEntries_SelectedComplaints")
                                                         : QStringLiteral("UcBounces_SelectedBounces");
    if (selected == 0)
        return Strings::text(base + QStringLiteral("_empty"));
    if (selected == 1)
        return Strings::text(base).arg(QStringLiteral("1"));
    return Strings::text(base + QStringLiteral("_plural")).arg(InterfaceNumbers::count(selected));
}

QString BlacklistEntriesScreenModel::unsubscribersTitle() const
{
    // The bounce list's one grid counts bounces.
    return countTitle(m_unsubscribers->kind(), m_unsubscribers->rowCount());
}

QString BlacklistEntriesScreenModel::complaintsTitle() const
{
    return countTitle(BlacklistEntriesGridModel::Complaints, m_complaints->rowCount());
}

// ---- Search

void BlacklistEntriesScreenModel::researchTextChanged(const QString& text)
{
    // Only the latest text is searched, one second after it was typed.
    ++m_generation;
    // The generation raised above voids a search still running, so its hit cannot move the grid
    // while a newer text waits.
    m_pendingResearch = text.toLower();
    m_searching = true;
    emit spinnerChanged(true);
    // start() on a running timer restarts it: "a" typed at 0 ms and "ab" at 600 ms give one
    // search, at 1600 ms, for "ab".
    m_researchTimer.start();
}

void BlacklistEntriesScreenModel::newResearch()
{
    const QString text = m_pendingResearch;
    // Taken by value into the background work and compared when it returns; whatever raises the
    // member meanwhile makes this search stale.
    const quint64 generation = ++m_generation;
    m_currentResearch = text;
    emit researchStarted();
    // An emptied field clears the marks of both grids and ends at once. It counts as empty, not as
    // a miss, so the next text is not taken for one that cannot be found.
    if (text.isEmpty()) {
        m_unsubscribers->cleanResearch();
        m_complaints->cleanResearch();
        finishResearch(false, true);
        return;
    }
    // A text holding one that found nothing cannot be found either; any other text (a
    // new one typed over it) is searched.
    const bool holdsPrevious = !m_previousResearch.isEmpty() && text.contains(m_previousResearch);
    // After "abc" found nothing, "abcd" ends here as a miss without a scan. m_notFind stays true,
    // so "abcde" is cut short as well.
    if (holdsPrevious && m_notFind) {
        finishResearch(false, false);
        return;
    }
    ++m_searchesRun;
    // The search goes on from the hit only while the text grows from the one searched.
    const bool fromTop = !text.startsWith(m_previousResearch) || m_previousResearch.isEmpty();
    // Which grid is shown is fixed now; the person may switch before the result comes, and each
    // hit must still go to the grid it was found in.
    BlacklistEntriesGridModel* here = currentTableView();
    BlacklistEntriesGridModel* there = getUnfocusTableView();
    const GridSearchCursor startHere = fromTop ? GridSearchCursor{} : here->cursor();
    const GridSearchCursor startThere = fromTop ? GridSearchCursor{} : there->cursor();
    // The rows are taken on the main thread and the worker searches them alone, never the grids.
    // Shared pointers keep the lambda's copies from copying the rows.
    auto rowsHere = std::make_shared<GridSearchRows>(here->searchRows());
    auto rowsThere = std::make_shared<GridSearchRows>(there->searchRows());
    const QPointer<BlacklistEntriesScreenModel> self(this);
    const QPointer<BlacklistEntriesGridModel> gridHere(here);
    const QPointer<BlacklistEntriesGridModel> gridThere(there);
    runInBackground([=] {
        GridSearchCursor cursorHere = startHere;
        GridSearchCursor cursorThere = startThere;
        // Both grids are searched even when the first has a hit, because each gets its own cursor
        // and result below.
        const bool foundHere = BlacklistEntriesGridModel::findResearchDown(*rowsHere, text, cursorHere);
        const bool foundThere = BlacklistEntriesGridModel::findResearchDown(*rowsThere, text, cursorThere);
        runOnMainThreadAsync([=] {
            // A dropped result leaves the spinner on: the request that raised the generation is to
            // end it through its own finishResearch().
            if (!self || !gridHere || !gridThere || self->m_generation != generation)
                return;
            gridHere->applyResearch(text, cursorHere, foundHere);
            gridThere->applyResearch(text, cursorThere, foundThere);
            // The only hit lies in the grid not shown: it is shown.
            if (!foundHere && foundThere)
                self->showUnsubscribers(gridThere == self->m_unsubscribers);
            // A hit in either grid makes the search a success.
            self->finishResearch(foundHere || foundThere, false);
        });
    });
}

void BlacklistEntriesScreenModel::finishResearch(bool found, bool empty)
{
    // Only a text that was searched and missed counts as not found: found or empty gives false.
    m_notFind = !(found || empty);
    // Set at the end of a search, not at its start, so newResearch() compares with the last text
    // whose outcome is known.
    m_previousResearch = m_currentResearch;
    m_searching = false;
    emit researchFinished();
    emit spinnerChanged(false);
}

void BlacklistEntriesScreenModel::nextResearch()
{
    research(true);
}

void BlacklistEntriesScreenModel::researchNow()
{
    // A text still waiting for its second is searched at once; the one searched
    // already goes on to its next hit.
    if (m_researchTimer.isActive()) {
        // Stopped first, or the timer would fire later and run the same search a second time.
        m_researchTimer.stop();
        newResearch();
    } else if (!m_currentResearch.isEmpty()) {
        research(true);
    }
}

void BlacklistEntriesScreenModel::previousResearch()
{
    research(false);
}

// Looks for the text from the current cell onward (or backward), then in the other grid,
// then again from the first (or last) cell of this one.
void BlacklistEntriesScreenModel::research(bool forward)
{
    // Raised here too, so a quick second step, or a text typed meanwhile, voids this one.
    const quint64 generation = ++m_generation;
    const QString text = m_currentResearch;
    emit spinnerChanged(true);
    emit researchStarted();
    m_searching = true;
    BlacklistEntriesGridModel* here = currentTableView();
    BlacklistEntriesGridModel* there = getUnfocusTableView();
    // Only the shown grid goes on from its cursor; the other one is entered from its first or last
    // cell.
    const GridSearchCursor start = here->cursor();
    auto rowsHere = std::make_shared<GridSearchRows>(here->searchRows());
    auto rowsThere = std::make_shared<GridSearchRows>(there->searchRows());
    const QPointer<BlacklistEntriesScreenModel> self(this);
    const QPointer<BlacklistEntriesGridModel> gridHere(here);
    const QPointer<BlacklistEntriesGridModel> gridThere(there);
    runInBackground([=] {
        // Backward, the other grid and the wrap start after the last cell.
        const auto lastCell = [](const GridSearchRows& rows) { return GridSearchCursor{int(rows.rows.size()) - 1, 3}; };
        // One cursor for each of the three attempts, so a failed one does not disturb the start of
        // the next. For a grid of 10 rows lastCell gives {9, 3}.
        GridSearchCursor cursorHere = start;
        GridSearchCursor cursorThere = forward ? GridSearchCursor() : lastCell(*rowsThere);
        GridSearchCursor wrapped = forward ? GridSearchCursor() : lastCell(*rowsHere);
        // Used for the other grid and for the wrap, which both begin at an end of a grid; the
        // shown grid uses findNext or findPrevious, which go on from a cell.
        const auto fromStart =
            forward ? &BlacklistEntriesGridModel::findResearchDown : &BlacklistEntriesGridModel::findResearchUp;
        bool foundHere = false, foundThere = false, foundWrapped = false;
        if (!text.isEmpty()) {
            foundHere = forward ? BlacklistEntriesGridModel::findNext(*rowsHere, text, cursorHere)
                                : BlacklistEntriesGridModel::findPrevious(*rowsHere, text, cursorHere);
            if (!foundHere) {
                // The other grid comes before the wrap. With the current cell in row 5 and the
                // only hit in row 2, a forward step finds nothing below, nothing in the other
                // grid, then row 2 from the top.
                foundThere = !rowsThere->rows.isEmpty() && fromStart(*rowsThere, text, cursorThere);
                if (!foundThere)
                    foundWrapped = fromStart(*rowsHere, text, wrapped);
            }
        }
        runOnMainThreadAsync([=] {
            // The same test as in newResearch(): a closed screen or a newer search drops the
            // result.
            if (!self || !gridHere || !gridThere || self->m_generation != generation)
                return;
            if (!text.isEmpty()) {
                if (foundHere) {
                    gridHere->applyResearch(text, cursorHere, true);
                } else if (foundThere) {
                    gridThere->applyResearch(text, cursorThere, true);
                    // The shown grid follows the hit. If the person has already switched to that
                    // grid, the call changes nothing.
                    self->showUnsubscribers(gridThere == self->m_unsubscribers);
                } else {
                    // Reached on a wrapped hit and on a complete miss alike; foundWrapped tells
                    // the grid which it was.
                    gridHere->applyResearch(text, wrapped, foundWrapped);
                }
            }
            // The field says what this step found: a hit is never shown under a red text.
            self->finishResearch(foundHere || foundThere || foundWrapped, text.isEmpty());
        });
    });
}
