#include "ReportRows.h"

#include "core/InterfaceNumbers.h"

#include <algorithm>
#include <cmath>

QString ReportRates::percentText(qint64 count, qint64 denominator)
{
    return InterfaceNumbers::percent(count, denominator);
}

double ReportRates::percentValue(qint64 count, qint64 denominator)
{
    return denominator == 0 ? 0.0 : double(count) / double(denominator) * 100.0;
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
