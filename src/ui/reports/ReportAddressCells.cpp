#include "ReportAddressCells.h"

#include <limits>

namespace ReportAddressCells {

namespace {

// Reads a number as QString::number writes it from `at` up to `stop` (or the end): an
// optional "-", then digits without a leading zero (but "0" itself), no "-0", within
// 64 bits. `at` is left on the character that ended it.
std::optional<qint64> readNumber(QStringView text, qsizetype& at, char16_t stop)
{
    const bool negative = at < text.size() && text[at] == u'-';
    if (negative)
        ++at;
    const qsizetype first = at;
    quint64 value = 0;
    for (; at < text.size() && text[at] != stop; ++at) {
        const char16_t digit = text[at].unicode();
        // Nineteen digits may pass the largest magnitude but never wrap 64 bits.
        if (digit < u'0' || digit > u'9' || at - first == 19)
            return std::nullopt;
        value = value * 10 + (digit - u'0');
    }
    const qsizetype digits = at - first;
    if (digits == 0 || (text[first] == u'0' && (digits > 1 || negative)))
        return std::nullopt;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (value > limit)
        return std::nullopt;
    return negative ? qint64(0 - value) : qint64(value);
}

// Addresses spread over at most this many times their count (plus a margin for small
// grids) are laid out in a table.
constexpr qint64 DenseSpread = 4;
constexpr qint64 DenseMargin = 1024;

} // namespace

std::optional<LinkAddress> parseKey(QStringView key)
{
    qsizetype at = 0;
    const std::optional<qint64> link = readNumber(key, at, u'|');
    if (!link || at == key.size())
        return std::nullopt;
    ++at;
    // The address runs to the end: any other character (a second "|") refuses the key.
    const std::optional<qint64> address = readNumber(key, at, u'|');
    if (!address || at != key.size())
        return std::nullopt;
    return LinkAddress{*link, *address};
}

Slots::Slots(const QList<ReportRecipientTableViewEntity>& rows, const std::vector<int>& shown)
    : m_shownSlots(shown.size(), -1)
{
    const auto valid = [&rows](int position) { return position >= 0 && position < rows.size(); };
    qint64 low = std::numeric_limits<qint64>::max();
    qint64 high = std::numeric_limits<qint64>::min();
    qint64 known = 0;
    for (const int position : shown) {
        if (!valid(position))
            continue;
        low = std::min(low, rows.at(position).emailID);
        high = std::max(high, rows.at(position).emailID);
        ++known;
    }
    if (known == 0)
        return;
    // The spread compared without overflowing when the addresses are far apart.
    const quint64 spread = quint64(high) - quint64(low);
    m_isDense = spread < quint64(DenseSpread * known + DenseMargin);
    m_first = low;
    if (m_isDense)
        m_dense.assign(size_t(spread) + 1, -1);
    else
        m_sparse.reserve(known);
    for (size_t done = 0; done < shown.size(); ++done) {
        if (!valid(shown[done]))
            continue;
        const qint64 address = rows.at(shown[done]).emailID;
        int slot = slotOf(address);
        if (slot < 0) {
            slot = m_count++;
            if (m_isDense)
                m_dense[size_t(quint64(address) - quint64(m_first))] = slot;
            else
                m_sparse.insert(address, slot);
        }
        m_shownSlots[done] = slot;
    }
}

int Slots::slotOf(qint64 address) const
{
    if (!m_isDense)
        return m_sparse.value(address, -1);
    if (m_dense.empty() || address < m_first)
        return -1;
    const quint64 offset = quint64(address) - quint64(m_first);
    return offset < m_dense.size() ? m_dense[size_t(offset)] : -1;
}

} // namespace ReportAddressCells
