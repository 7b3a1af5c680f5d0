#include "SendResultTexts.h"

#include "api/ServiceFailure.h"

#include "core/NumberString.h"
#include "core/Strings.h"

namespace SendResultTexts {
namespace {

QString counted(const char* key, const QString& campaignName, qint64 count)
{
    const QString text = Strings::text(QLatin1String(key) + (count == 1 ? QStringLiteral("_One") : QString()));
    return text.arg(campaignName, NumberString::stringWithThousandAndDecimalFormat(double(count)));
}

} // namespace

QString testOnItsWay(const QString& campaignName, qint64 testers, int messages)
{
    return counted(messages > 1 ? "UcCampSend_SendTest_Success_ContentAB" : "UcCampSend_SendTest_Success_Content",
                   campaignName, testers);
}

QString testCostQuestion(qint64 testers, quint64 cost, bool bothMessages)
{
    const QString question =
        cost < 2 ? Strings::text(QStringLiteral("UcCampSend_TestConfirmationMessage")).arg(QStringLiteral("1"))
                 : Strings::text(QStringLiteral("UcCampSend_TestConfirmationMessage_plural"))
                       .arg(NumberString::stringWithThousandAndDecimalFormat(double(cost)));
    if (!bothMessages)
        return question;
    if (testers == 1)
        return Strings::text(QStringLiteral("UcCampSend_TestConfirmationBoth_One")) + u' ' + question;
    return Strings::text(QStringLiteral("UcCampSend_TestConfirmationBoth"))
               .arg(NumberString::stringWithThousandAndDecimalFormat(double(testers))) +
           u' ' + question;
}

QString handedOver(const QString& campaignName, qint64 readers)
{
    return counted("UcCampSend_Send_Success_Content", campaignName, readers);
}

QString splitRestHandedOver(const QString& campaignName)
{
    return Strings::text(QStringLiteral("UcCampSend_SendSplit_Success_Content")).arg(campaignName);
}

QString failed(const char* key, const QString& campaignName, qint64 code)
{
    return Strings::text(QLatin1String(key)).arg(campaignName).arg(code);
}

QString failed(const char* key, const char* causeKey, const QString& campaignName, const Error& error)
{
    const std::optional<ServiceFailure::Cause> cause = ServiceFailure::causeIn(error);
    if (!cause || *cause == ServiceFailure::Cause::Refused)
        return failed(key, campaignName, error.code);
    return Strings::text(QLatin1String(causeKey)).arg(campaignName, ServiceFailure(*cause).text(QString()));
}

} // namespace SendResultTexts
