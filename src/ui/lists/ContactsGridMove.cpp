#include "ContactsGridMove.h"

#include "GridMovePlan.h"
#include "core/Dispatch.h"

#include <QPointer>

ContactsGridMove::ContactsGridMove(ListsListTableModel* include, ListsListTableModel* exclude, QObject* parent)
    : QObject(parent)
    , m_include(include)
    , m_exclude(exclude)
{
}

ContactsGridMove::~ContactsGridMove()
{
    *m_alive = false;
    holdIndexes(false);
}

void ContactsGridMove::move(ListsListTableModel* from, const Contacts& contacts, Done done)
{
    if (!from || !m_include || !m_exclude || (from != m_include && from != m_exclude))
        return;
    m_waiting.append({from, contacts, std::move(done)});
    if (m_running)
        return;
    m_running = true;
    emit movingChanged(true);
    startNext();
}

ContactsGridMove::Left ContactsGridMove::leave()
{
    Left left;
    if (!m_include || !m_exclude)
        return left;
    left.include = m_include->rowsForMove();
    left.exclude = m_exclude->rowsForMove();
    if (!m_running)
        return left;
    // The worker's answer, when it comes, is for a move handed over.
    ++m_token;
    if (m_current)
        left.moves.append({m_current->from == m_include, std::move(m_current->contacts)});
    m_current.reset();
    for (Request& request : m_waiting)
        left.moves.append({request.from == m_include, std::move(request.contacts)});
    m_waiting.clear();
    // Held for good: the worker may still read the contacts, and the save reads them next.
    m_include->holdRowIndexes(true);
    m_exclude->holdRowIndexes(true);
    end();
    return left;
}

void ContactsGridMove::Left::make()
{
    for (const auto& [fromInclude, contacts] : std::as_const(moves)) {
        if (contacts.isEmpty())
            continue;
        ListsListTableModel::MoveRows& from = fromInclude ? include : exclude;
        ListsListTableModel::MoveRows& to = fromInclude ? exclude : include;
        GridMovePlan plan = GridMovePlan::make(from, to, contacts, !fromInclude);
        from = std::move(plan.from.rows);
        to = std::move(plan.to.rows);
    }
    moves.clear();
}

void ContactsGridMove::startNext()
{
    while (!m_waiting.isEmpty()) {
        Request request = m_waiting.takeFirst();
        const qsizetype rows =
            request.from->countContacts() + otherGrid(request.from)->countContacts() + request.contacts.size();
        if (!request.contacts.isEmpty() && rows >= kRowsMovedAtOnce) {
            work(std::move(request));
            return;
        }
        makeAtOnce(std::move(request));
    }
    end();
}

void ContactsGridMove::end()
{
    holdIndexes(false);
    m_running = false;
    emit movingChanged(false);
}

void ContactsGridMove::holdIndexes(bool hold)
{
    if (m_holding == hold)
        return;
    m_holding = hold;
    for (ListsListTableModel* grid : {m_include.data(), m_exclude.data()}) {
        if (grid)
            grid->holdRowIndexes(hold);
    }
}

void ContactsGridMove::settleAndHoldIndexes()
{
    // A move taken while held (the one before, or a grid changed meanwhile) left rows to
    // number: they are numbered before the next worker reads the contacts, and no "Index"
    // is written until it is done.
    holdIndexes(false);
    for (ListsListTableModel* grid : {m_include.data(), m_exclude.data()}) {
        if (grid)
            grid->settleRowIndexes();
    }
    holdIndexes(true);
}

void ContactsGridMove::makeAtOnce(Request request)
{
    ListsListTableModel* to = otherGrid(request.from);
    GridMovePlan plan;
    if (!request.contacts.isEmpty()) {
        plan =
            GridMovePlan::make(request.from->rowsForMove(), to->rowsForMove(), request.contacts, to->isIncludeGrid());
        take(request, plan, request.from->rowsGeneration(), to->rowsGeneration());
    }
    if (request.done)
        request.done(plan.moved);
}

void ContactsGridMove::work(Request request)
{
    ListsListTableModel* to = otherGrid(request.from);
    ListsListTableModel::MoveRows fromRows = request.from->rowsForMove();
    ListsListTableModel::MoveRows toRows = to->rowsForMove();
    // Ordering the coming contacts reads their values and the other grid's.
    if (!toRows.orderKey.isEmpty())
        settleAndHoldIndexes();
    const quint64 fromGeneration = request.from->rowsGeneration();
    const quint64 toGeneration = to->rowsGeneration();
    const bool toIsInclude = to->isIncludeGrid();
    const quint64 token = ++m_token;
    Contacts contacts = request.contacts;
    m_current = std::move(request);
    const QPointer<ContactsGridMove> self(this);
    runInBackground([self, alive = m_alive, fromRows = std::move(fromRows), toRows = std::move(toRows),
                     contacts = std::move(contacts), toIsInclude, fromGeneration, toGeneration, token]() mutable {
        auto plan = std::make_shared<GridMovePlan>(GridMovePlan::make(fromRows, toRows, contacts, toIsInclude));
        // The copies of the rows are let go here, not on the main thread.
        fromRows = {};
        toRows = {};
        contacts = {};
        runOnMainThreadAsync([self, alive, plan, fromGeneration, toGeneration, token] {
            // What the move held (a million rows, at times) is let go on a worker.
            const auto letGo = [&plan] { runInBackground([held = std::move(*plan)] { Q_UNUSED(held) }); };
            if (!*alive || !self || token != self->m_token || !self->m_current || !self->m_include ||
                !self->m_exclude) {
                letGo();
                return;
            }
            // The worker is done with the contacts: what the move's end sets off (a
            // filtering, a search) may number the rows again.
            self->holdIndexes(false);
            Request request = std::move(*self->m_current);
            self->m_current.reset();
            if (!self->take(request, *plan, fromGeneration, toGeneration)) {
                // A grid changed meanwhile: worked out again from its rows now.
                letGo();
                self->work(std::move(request));
                return;
            }
            letGo();
            if (request.done)
                request.done(plan->moved);
            // The contacts asked for are let go on a worker too.
            runInBackground([contacts = std::move(request.contacts)] { Q_UNUSED(contacts) });
            if (self && *alive)
                self->startNext();
        });
    });
}

bool ContactsGridMove::take(const Request& request, GridMovePlan& plan, quint64 fromGeneration, quint64 toGeneration)
{
    ListsListTableModel* to = otherGrid(request.from);
    if (request.from->rowsGeneration() != fromGeneration || to->rowsGeneration() != toGeneration)
        return false;
    if (plan.moved.isEmpty())
        return true;
    request.from->takeMovedRows(std::move(plan.from.rows), plan.from.rowOf, plan.from.firstChanged);
    to->takeMovedRows(std::move(plan.to.rows), plan.to.rowOf, plan.to.firstChanged);
    return true;
}
