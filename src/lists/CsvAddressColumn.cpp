/*
 * Scores each column by how many sampled fields hold a valid address: add gathers the counts, best
 * compares them.
 */
#include "CsvAddressColumn.h"

#include "AddressCell.h"
#include "core/StringEmailAddress.h"

namespace csvtext {

void AddressColumnVote::add(const QStringList& fields)
{
    for (qsizetype k = 0; k < fields.size(); ++k) {
        // Columns are visited in order, so one append per step is enough when a record is wider
        // than those before.
        if (m_scores.size() <= k)
            m_scores.append(0);
        if (StringEmailAddress::isValidEmailAddress(addresscell::addressOf(fields.at(k)).address))
            ++m_scores[k];
    }
}

int AddressColumnVote::best(const std::function<bool(int column)>& allowed) const
{
    int bestColumn = -1;
    int bestScore = 0;
    for (qsizetype k = 0; k < m_scores.size(); ++k) {
        if ((!allowed || allowed(int(k))) && m_scores.at(k) > bestScore) {
            bestScore = m_scores.at(k);
            bestColumn = int(k);
        }
    }
    return bestColumn;
}

} // namespace csvtext
