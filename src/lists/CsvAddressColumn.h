#pragma once

#include <QList>
#include <QStringList>

#include <functional>

namespace csvtext {

// The column that holds the most valid addresses among sampled records: each record's
// n-th field counts for column n.
class AddressColumnVote
{
public:
    // How many records the readers sample.
    static constexpr int kSampleRecords = 51;

    void add(const QStringList& fields);
    // The column with the most valid addresses (strictly more than an earlier one, so
    // the leftmost of equals) among those `allowed` accepts (all without it); -1 when
    // no sampled value is a valid address.
    int best(const std::function<bool(int column)>& allowed = {}) const;
    // How many columns the widest sampled record had.
    int columns() const { return int(m_scores.size()); }

private:
    QList<int> m_scores;
};

} // namespace csvtext
