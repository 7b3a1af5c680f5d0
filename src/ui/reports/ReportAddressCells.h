#pragma once

#include "statistics/ReportRows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

// The per-address activity of a recipients export laid out by the export's rows, so
// that writing a row looks nothing up by text: each address of the rows gets a slot,
// and each "<link>|<address>" key of a click map is read once and its value placed in
// the cell of its slot and link.
namespace ReportAddressCells {

// The link and the address of a click map's key, when the key is exactly the two
// numbers as QString::number writes them, joined by "|".
struct LinkAddress
{
    qint64 link = 0;
    qint64 address = 0;
};
std::optional<LinkAddress> parseKey(QStringView key);

// A slot per distinct address of the rows shown, and the slot of each row shown.
class Slots
{
public:
    Slots(const QList<ReportRecipientTableViewEntity>& rows, const std::vector<int>& shown);

    // -1 when no row shown has the address.
    int slotOf(qint64 address) const;
    // -1 for a position outside the rows.
    int slotOfShown(size_t done) const { return m_shownSlots[done]; }
    int count() const { return m_count; }

private:
    // Addresses are mostly small consecutive identifiers: a table indexed by them then
    // answers without hashing; scattered ones use a hash.
    qint64 m_first = 0;
    std::vector<int> m_dense;
    QHash<qint64, int> m_sparse;
    bool m_isDense = true;
    std::vector<int> m_shownSlots;
    int m_count = 0;
};

// What `make` keeps of each value of a map keyed by address, by slot (a default one
// where the map has none): read once in the map's order, then in place by each row.
template <typename Value, typename Make>
auto bySlot(const QHash<qint64, Value>& values, const Slots& addressSlots, Make make)
{
    std::vector<std::invoke_result_t<Make, const Value&>> cells(size_t(addressSlots.count()));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (const int slot = addressSlots.slotOf(it.key()); slot >= 0)
            cells[size_t(slot)] = make(it.value());
    }
    return cells;
}

// The values of a click map by slot and link position. Counts are copied in, so that a
// row reads its cells in place; other values are pointed to in the map (which must
// outlive them).
template <typename Value> class LinkCells
{
    static constexpr bool Copied = std::is_arithmetic_v<Value>;
    using Cell = std::conditional_t<Copied, std::optional<Value>, const Value*>;

public:
    LinkCells(const QHash<QString, Value>& values, const ReportLookupEntries& links, const Slots& addressSlots)
        : m_links(int(links.size()))
    {
        // Only the kind being exported has values: the others take no room.
        if (values.isEmpty() || m_links == 0)
            return;
        m_cells.assign(size_t(addressSlots.count()) * size_t(m_links), Cell{});
        // The links' positions by identifier; a link may be listed twice, each of its
        // positions then gets the value.
        std::vector<std::pair<qint64, int>> positions;
        for (int position = 0; position < m_links; ++position)
            positions.emplace_back(links.at(position).key, position);
        std::sort(positions.begin(), positions.end());
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const std::optional<LinkAddress> key = parseKey(it.key());
            if (!key)
                continue;
            auto position = std::lower_bound(positions.cbegin(), positions.cend(), std::pair(key->link, 0));
            const int slot =
                position == positions.cend() || position->first != key->link ? -1 : addressSlots.slotOf(key->address);
            if (slot < 0)
                continue;
            for (; position != positions.cend() && position->first == key->link; ++position) {
                Cell& cell = m_cells[size_t(slot) * size_t(m_links) + size_t(position->second)];
                if constexpr (Copied)
                    cell = it.value();
                else
                    cell = &it.value();
            }
        }
    }
    // Null when the address has no value for the link.
    const Value* at(int slot, int position) const
    {
        if (slot < 0 || m_cells.empty())
            return nullptr;
        const Cell& cell = m_cells[size_t(slot) * size_t(m_links) + size_t(position)];
        if constexpr (Copied)
            return cell ? &*cell : nullptr;
        else
            return cell;
    }

private:
    int m_links = 0;
    std::vector<Cell> m_cells;
};

} // namespace ReportAddressCells
