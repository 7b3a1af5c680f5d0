#include "HomeOffer.h"

#include "account/Account.h"
#include "account/License.h"
#include "core/Functions.h"
#include "core/NumberString.h"
#include "core/Strings.h"

#include <QTimeZone>

HomeOffer HomeOffer::of(const std::optional<License>& license, const QTimeZone& zone)
{
    HomeOffer offer;
    if (!license)
        return offer;
    offer.credits = creditsText(license->credits);
    if (license->account) {
        offer.creditsEnd = creditsEndLine(license->account->creditsExpirationDate, zone);
        offer.renews = license->account->creditsSubscriptionKind == 1;
    }
    return offer;
}

QString HomeOffer::creditsText(qint64 credits)
{
    return NumberString::stringWithThousandAndDecimalFormat(double(credits));
}

bool HomeOffer::isLifetime(const QDateTime& end)
{
    // The service writes credits without end as 1 January 2100 (UTC): the day is read in
    // UTC, since in a zone west of Greenwich it would print as 31 December 2099.
    return end.isValid() && end.toUTC().date() >= QDate(2100, 1, 1);
}

QString HomeOffer::creditsEndLine(const QDateTime& end, const QTimeZone& zone)
{
    if (!end.isValid())
        return {};
    if (isLifetime(end))
        return Strings::text(QStringLiteral("UcInAppPurchaseCreditsBelvio_Lifetime"));
    const QString date = Functions::shortDateText(end, zone.isValid() ? zone : QTimeZone::utc());
    if (date.isEmpty())
        return {};
    return Strings::text(QStringLiteral("UcHome_CreditsExpiration")) + date;
}
