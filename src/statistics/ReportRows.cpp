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

QList<ReportRecipientTableViewEntity> ReportRecipientTableViewEntity::sortedByEmail(
    const QHash<qint64, ReportRecipientTableViewEntity>& rows)
{
    // Sorts pointers, then copies each row once.
    std::vector<const ReportRecipientTableViewEntity*> order;
    order.reserve(size_t(rows.size()));
    for (const ReportRecipientTableViewEntity& row : rows)
        order.push_back(&row);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->email < b->email; });
    QList<ReportRecipientTableViewEntity> sorted;
    sorted.reserve(qsizetype(order.size()));
    for (const ReportRecipientTableViewEntity* row : order)
        sorted.append(*row);
    return sorted;
}
