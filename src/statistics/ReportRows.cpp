#include "ReportRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

QString ReportRates::percentText(qint64 count, qint64 denominator)
{
    float value = 0.0f;
    if (denominator != 0)
        value = std::floor(float(count) / float(denominator) * 100.0f * 100.0f) / 100.0f;
    return QString::asprintf("%.02f%%", double(value));
}

QString ReportRecipientTableViewEntity::openRate() const
{
    return ReportRates::percentText(openDistinctCount, countSendEmail);
}

QString ReportRecipientTableViewEntity::clickDistinctRate() const
{
    return ReportRates::percentText(clickDistinctCount, countSendEmail);
}

QString ReportRecipientTableViewEntity::clickRate() const
{
    return ReportRates::percentText(clickCount, countSendEmail);
}

QString ReportRecipientTableViewEntity::reactivityRate() const
{
    return ReportRates::percentText(clickCount, openCount);
}

ReportRecipientTableViewEntity& ReportRecipientRows::row(qint64 emailID)
{
    // Positions are kept one up, so that the 0 a new key starts with means "not yet".
    qsizetype& position = m_positions[emailID];
    if (position != 0)
        return at(position - 1);
    if ((m_size & (kBlockSize - 1)) == 0)
        m_blocks.push_back(std::make_unique<ReportRecipientTableViewEntity[]>(size_t(kBlockSize)));
    position = ++m_size;
    ReportRecipientTableViewEntity& row = at(m_size - 1);
    row.emailID = emailID;
    return row;
}

ReportRecipientTableViewEntity* ReportRecipientRows::find(qint64 emailID)
{
    const auto it = m_positions.constFind(emailID);
    return it == m_positions.cend() ? nullptr : &at(*it - 1);
}

QList<ReportRecipientTableViewEntity> ReportRecipientRows::takeSortedByEmail()
{
    // Sorts positions, then moves each row once.
    std::vector<qsizetype> order(static_cast<size_t>(m_size));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) { return at(a).email < at(b).email; });
    QList<ReportRecipientTableViewEntity> sorted;
    sorted.reserve(m_size);
    for (const qsizetype position : order)
        sorted.append(std::move(at(position)));
    m_blocks.clear();
    m_size = 0;
    m_positions.clear();
    return sorted;
}
