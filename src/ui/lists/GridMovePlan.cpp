#include "GridMovePlan.h"

#include "lists/ListContactEntity.h"

#include <QSet>

#include <algorithm>
#include <bit>

namespace {

using MovePlanContact = ListsListTableModel::Contact;
using MovePlanPointers = QSet<const ListContactEntity*>;

// The grid's shown rows without the leaving ones, and where each row went.
void keepStayingRows(const GridMovePlan::Contacts& content, const MovePlanPointers& leaving, GridMovePlan::Side& side)
{
    side.rows.content.clear();
    side.rows.content.reserve(content.size() - std::min(content.size(), leaving.size()));
    side.rowOf.assign(size_t(content.size()), -1);
    side.firstChanged = content.size();
    for (qsizetype row = 0; row < content.size(); ++row) {
        const MovePlanContact& contact = content.at(row);
        if (leaving.contains(contact.get())) {
            side.firstChanged = std::min(side.firstChanged, row);
            continue;
        }
        side.rowOf[size_t(row)] = int(side.rows.content.size());
        side.rows.content.append(contact);
    }
    // Nothing shown left: the rows stay as they were.
    if (side.firstChanged == content.size()) {
        side.rows.content = content;
        side.rowOf.clear();
    }
}

// The coming contacts at their places among the ordered rows: each after the rows whose
// key is not behind its own (a stable order of the rows, then the coming ones).
void mergeOrdered(const GridMovePlan::Contacts& content, const GridMovePlan::Contacts& coming, const QString& key,
                  bool ascending, GridMovePlan::Side& side)
{
    const auto behind = [ascending](const QString& a, const QString& b) { return ascending ? a < b : b < a; };
    std::vector<std::pair<QString, MovePlanContact>> keyed;
    keyed.reserve(size_t(coming.size()));
    for (const auto& contact : coming)
        keyed.emplace_back(contact->keyOrder(key), contact);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return behind(a.first, b.first); });

    // Where each coming contact goes among the rows: looked up when they are few, read
    // from every row's key when they are many.
    std::vector<qsizetype> places(keyed.size());
    const qsizetype rows = content.size();
    const qsizetype lookups = qsizetype(keyed.size()) * (std::bit_width(quint64(rows)) + 1);
    if (lookups < rows) {
        qsizetype low = 0;
        for (size_t i = 0; i < keyed.size(); ++i) {
            qsizetype high = rows;
            while (low < high) {
                const qsizetype middle = low + (high - low) / 2;
                if (behind(keyed[i].first, content.at(middle)->keyOrder(key)))
                    high = middle;
                else
                    low = middle + 1;
            }
            places[i] = low;
        }
    } else {
        qsizetype row = 0;
        QString rowKey = rows > 0 ? content.at(0)->keyOrder(key) : QString();
        for (size_t i = 0; i < keyed.size(); ++i) {
            while (row < rows && !behind(keyed[i].first, rowKey)) {
                ++row;
                if (row < rows)
                    rowKey = content.at(row)->keyOrder(key);
            }
            places[i] = row;
        }
    }

    side.rows.content.clear();
    side.rows.content.reserve(rows + qsizetype(keyed.size()));
    side.rowOf.assign(size_t(rows), -1);
    side.firstChanged = keyed.empty() ? rows : places.front();
    size_t next = 0;
    for (qsizetype row = 0; row <= rows; ++row) {
        while (next < keyed.size() && places[next] == row)
            side.rows.content.append(std::move(keyed[next++].second));
        if (row < rows) {
            side.rowOf[size_t(row)] = int(side.rows.content.size());
            side.rows.content.append(content.at(row));
        }
    }
}

} // namespace

GridMovePlan GridMovePlan::make(const Rows& from, const Rows& to, const Contacts& contacts, bool toIsInclude)
{
    GridMovePlan plan;
    MovePlanPointers asked;
    asked.reserve(contacts.size());
    for (const auto& contact : contacts) {
        if (contact)
            asked.insert(contact.get());
    }
    // Only the contacts the first grid holds leave it.
    MovePlanPointers leaving;
    leaving.reserve(asked.size());
    plan.from.rows.allContent.reserve(from.allContent.size() - std::min(from.allContent.size(), asked.size()));
    for (const auto& contact : from.allContent) {
        if (asked.contains(contact.get()))
            leaving.insert(contact.get());
        else
            plan.from.rows.allContent.append(contact);
    }
    for (const auto& contact : contacts) {
        if (contact && leaving.contains(contact.get()) && asked.remove(contact.get()))
            plan.moved.append(contact);
    }
    plan.from.rows.orderKey = from.orderKey;
    plan.from.rows.ascending = from.ascending;
    plan.to.rows.orderKey = to.orderKey;
    plan.to.rows.ascending = to.ascending;
    if (plan.moved.isEmpty()) {
        plan.from.rows = from;
        plan.to.rows = to;
        plan.from.firstChanged = from.content.size();
        plan.to.firstChanged = to.content.size();
        return plan;
    }

    keepStayingRows(from.content, leaving, plan.from);
    // The stored contacts that leave are removed from the list at its next save.
    plan.from.rows.toRemove = from.toRemove;
    MovePlanPointers listed;
    listed.reserve(from.toRemove.size());
    for (const auto& contact : from.toRemove)
        listed.insert(contact.get());
    for (const auto& contact : std::as_const(plan.moved)) {
        if (!contact->isNewContact && !listed.contains(contact.get()))
            plan.from.rows.toRemove.append(contact);
    }

    plan.to.rows.allContent = to.allContent + plan.moved;
    if (to.orderKey.isEmpty()) {
        plan.to.rows.content = to.content + plan.moved;
        plan.to.firstChanged = to.content.size();
    } else {
        mergeOrdered(to.content, plan.moved, to.orderKey, to.ascending, plan.to);
    }
    plan.to.rows.toRemove = to.toRemove;
    // Back in the list: no longer to be removed from it.
    if (toIsInclude && !to.toRemove.isEmpty())
        plan.to.rows.toRemove.removeIf([&](const MovePlanContact& contact) { return leaving.contains(contact.get()); });
    return plan;
}
