#include "CampaignManagerError.h"

#include <QHash>

namespace CampaignManagerError {

QString message(int code)
{
    static const QHash<int, QString> messages{
        {SaveRecipients, QStringLiteral("Unable to save recipients")},
        {DeleteRecipients, QStringLiteral("Unable to delete recipients")},
        {SaveExcludeRecipients, QStringLiteral("Unable to save exclude recipients")},
        {DeleteExcludeRecipients, QStringLiteral("Unable to delete exclude recipients")},
        {SaveMetadata, QStringLiteral("Unable to save metadata")},
        {SaveSendA, QStringLiteral("Unable to save SendA")},
        {SaveSendB, QStringLiteral("Unable to save SendB")},
        {SaveSendConfigurationA, QStringLiteral("Unable to save SendConfigurationA")},
        {SaveSendConfigurationB, QStringLiteral("Unable to save SendConfigurationB")},
        {SaveSendAHtmlContent, QStringLiteral("Unable to save SendAHtmlContent")},
        {SaveSendBHtmlContent, QStringLiteral("Unable to save SendBHtmlContent")},
        {SaveSendATextContent, QStringLiteral("Unable to save SendAText")},
        {SaveSendBTextContent, QStringLiteral("Unable to save SendBTextContent")},
        {SaveSendAWizardProperties, QStringLiteral("Unable to save SendAWizardProperties")},
        {SaveSendBWizardProperties, QStringLiteral("Unable to save SendBWizardProperties")},
        {RoutingCreateRoutingCampaign, QStringLiteral("Unable to create routing campaign")},
        {RoutingSendsPreparation, QStringLiteral("Unable to prepare sends")},
        {RoutingSendCreate, QStringLiteral("Unable to create send")},
        {RoutingSendRecipients, QStringLiteral("Unable to create recipients part")},
        {RoutingSendCloudImages, QStringLiteral("Unable to create cloud images part")},
        {RoutingSendEmbeddedImages, QStringLiteral("Unable to create embedded images part")},
        {RoutingSendAttachments, QStringLiteral("Unable to create attachments part")},
        {RoutingSendParts, QStringLiteral("Unable to add parts")},
        {RoutingCampaignPart, QStringLiteral("Unable to create campaign part")},
        {RoutingPartsPost, QStringLiteral("Unable to post parts")},
        {RoutingFinalize, QStringLiteral("Unable to finalize routing")},
    };
    return messages.value(code);
}

Error withOrigin(Code code, const Error& origin)
{
    const QVariantMap cause{{QStringLiteral("domain"), origin.domain},
                            {QStringLiteral("code"), origin.code},
                            {QStringLiteral("description"), origin.description()}};
    return Error(Domain, code, {{Error::DescriptionKey, message(code)}, {OriginKey, cause}});
}

Error withoutOrigin(Code code)
{
    return Error::withDescription(Domain, code, message(code));
}

Error origin(const Error& error)
{
    const QVariantMap cause = error.userInfo.value(OriginKey).toMap();
    if (cause.isEmpty())
        return Error();
    return Error::withDescription(cause.value(QStringLiteral("domain")).toString(),
                                  cause.value(QStringLiteral("code")).toInt(),
                                  cause.value(QStringLiteral("description")).toString());
}

} // namespace CampaignManagerError
