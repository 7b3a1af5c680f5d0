#include "ReportRows.h"

#include <algorithm>
#include <cmath>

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
