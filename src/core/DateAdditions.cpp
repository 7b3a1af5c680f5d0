#include "DateAdditions.h"

#include "IcuSupport.h"

namespace DateAdditions {
namespace {

QDateTime atTimeOfDay(const QDateTime& date, int hour, int minute, int second)
{
    if (!date.isValid())
        return QDateTime();
    auto calendar = IcuSupport::calendar(QTimeZone());
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(IcuSupport::toUDate(date), status);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate result = calendar->getTime(status);
    return U_SUCCESS(status) ? IcuSupport::fromUDate(result) : QDateTime();
}

} // namespace

bool isBetweenDate(const QDateTime& date, const QDateTime& first, const QDateTime& andDate)
{
    return date > first && date < andDate;
}

QDateTime dateOfBeginningDay(const QDateTime& date)
{
    return atTimeOfDay(date, 0, 0, 0);
}

QDateTime dateOfEndingDay(const QDateTime& date)
{
    return atTimeOfDay(date, 23, 59, 59);
}

} // namespace DateAdditions
