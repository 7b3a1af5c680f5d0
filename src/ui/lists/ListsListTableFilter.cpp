/*
 * Runs contact filtering on a worker and puts the result into the grid's model on the main thread.
 * A request cancels the one before it, takes a fresh cancel flag and generation number, and lets
 * filterRows work on copies of the lists. Back on the main thread, flag and generation decide
 * whether the rows are still wanted. m_running counts requests that have not reported back,
 * cancelled ones included.
 */
#include "ListsListTableFilter.h"

#include "ListsListTableModel.h"
#include "core/Dispatch.h"
#include "lists/ContactFilter.h"

#include <QPointer>

ListsListTableFilter::ListsListTableFilter(ListsListTableModel* model)
    : QObject(model)
    , m_model(model)
{
}

// Callbacks still queued hold their own copy of m_alive, so they can read it after this object is
// gone and return early.
ListsListTableFilter::~ListsListTableFilter()
{
    *m_alive = false;
    cancel();
}

std::optional<ListsListTableFilter::Contacts> ListsListTableFilter::filterRows(const Criteria& criteria,
                                                                               const Contacts& all,
                                                                               const Fields& fields,
                                                                               const std::atomic<bool>* cancel)
{
    const auto selected = ContactFilter::filterContacts(criteria, all, fields, cancel);
    if (!selected)
        return std::nullopt;
    // The selection is in the order of `all`: one walk pairs them.
    Contacts shown;
    shown.reserve(selected->size());
    qsizetype next = 0;
    for (const auto& contact : all) {
        if (next >= selected->size())
            break;
        if (contact.get() == selected->at(next)) {
            shown.append(contact);
            ++next;
        }
        // Read whenever the number kept is a multiple of 65536; as 0 is one, the flag is also read
        // for each contact until the first match.
        if ((shown.size() & 0xffff) == 0 && cancel && cancel->load())
            return std::nullopt;
    }
    return shown;
}

void ListsListTableFilter::updateCriterions(const Criteria& criteria)
{
    m_criteria = criteria;
    m_model->setIsCriterions(!criteria.isEmpty());
    updateCriterions();
}

void ListsListTableFilter::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
    ++m_generation;
}

void ListsListTableFilter::updateCriterions()
{
    // Done even without criteria, so that an older result cannot replace the full list shown here.
    cancel();
    if (m_criteria.isEmpty()) {
        m_model->showAllContents();
        emit filtered();
        return;
    }
    auto flag = std::make_shared<std::atomic<bool>>(false);
    m_cancel = flag;
    const quint64 generation = m_generation;
    if (m_running++ == 0)
        emit filteringChanged(true);
    const QPointer<ListsListTableFilter> self(this);
    m_model->settleRowIndexes(); // the rows are read on another thread
    runInBackground([self, alive = m_alive, flag, generation, criteria = m_criteria, all = m_model->tableAllContent(),
                     fields = m_model->contactFields()] {
        auto shown = filterRows(criteria, all, fields, flag.get());
        // The rows change on the main thread only, and only for the latest request.
        runOnMainThreadAsync([self, alive, flag, generation, shown = std::move(shown)]() mutable {
            if (!*alive || !self)
                return;
            // Counted down before the checks below: a cancelled request must also release its
            // place, or filteringChanged(false) would never come.
            if (--self->m_running == 0)
                emit self->filteringChanged(false);
            if (flag->load() || generation != self->m_generation || !shown)
                return;
            self->m_cancel.reset();
            self->m_model->showFilteredContents(std::move(*shown));
            emit self->filtered();
        });
    });
}

bool ListsListTableFilter::updateCriterionsForContact(const Contact& contact)
{
    if (m_criteria.isEmpty() || !contact)
        return true;
    // Without a cancel flag, on a list of one, directly on the calling thread.
    const auto kept = filterRows(m_criteria, {contact}, m_model->contactFields());
    if (kept && !kept->isEmpty())
        return true;
    m_model->hideContact(contact);
    return false;
}
