#pragma once

#include "core/Error.h"

// The failures of the campaign save pipeline and of the steps of a send: domain
// "CampaignManagerErrorDomain", codes 1 to 27 (6 unused), a fixed English message
// under the description key. The saving family (1 to 16) keeps the error that caused
// the failure under OriginKey, as a map of "domain", "code" and "description".
namespace CampaignManagerError {

inline const QString Domain = QStringLiteral("CampaignManagerErrorDomain");
inline const QString OriginKey = QStringLiteral("kCampaignManagerErrorOrigin");

enum Code
{
    SaveRecipients = 1,
    DeleteRecipients = 2,
    SaveExcludeRecipients = 3,
    DeleteExcludeRecipients = 4,
    SaveMetadata = 5,
    SaveSendA = 7,
    SaveSendB = 8,
    SaveSendConfigurationA = 9,
    SaveSendConfigurationB = 10,
    SaveSendAHtmlContent = 11,
    SaveSendBHtmlContent = 12,
    SaveSendATextContent = 13,
    SaveSendBTextContent = 14,
    SaveSendAWizardProperties = 15,
    SaveSendBWizardProperties = 16,
    RoutingCreateRoutingCampaign = 17,
    RoutingSendsPreparation = 18,
    RoutingSendCreate = 19,
    RoutingSendRecipients = 20,
    RoutingSendCloudImages = 21,
    RoutingSendEmbeddedImages = 22,
    RoutingSendAttachments = 23,
    RoutingSendParts = 24,
    RoutingCampaignPart = 25,
    RoutingPartsPost = 26,
    RoutingFinalize = 27,
};

// The message of a code; empty for a code outside the table.
QString message(int code);
// A saving error with its cause, a sending error without.
Error withOrigin(Code code, const Error& origin);
Error withoutOrigin(Code code);
// The cause kept in a saving error; a null error when there is none.
Error origin(const Error& error);

inline Error errorSaveRecipients(const Error& e)
{
    return withOrigin(SaveRecipients, e);
}
inline Error errorDeleteRecipients(const Error& e)
{
    return withOrigin(DeleteRecipients, e);
}
inline Error errorSaveExcludeRecipients(const Error& e)
{
    return withOrigin(SaveExcludeRecipients, e);
}
inline Error errorDeleteExcludeRecipients(const Error& e)
{
    return withOrigin(DeleteExcludeRecipients, e);
}
inline Error errorSaveMetadata(const Error& e)
{
    return withOrigin(SaveMetadata, e);
}
inline Error errorSaveSendA(const Error& e)
{
    return withOrigin(SaveSendA, e);
}
inline Error errorSaveSendB(const Error& e)
{
    return withOrigin(SaveSendB, e);
}
inline Error errorSaveSendConfigurationA(const Error& e)
{
    return withOrigin(SaveSendConfigurationA, e);
}
inline Error errorSaveSendConfigurationB(const Error& e)
{
    return withOrigin(SaveSendConfigurationB, e);
}
inline Error errorSaveSendAHtmlContent(const Error& e)
{
    return withOrigin(SaveSendAHtmlContent, e);
}
inline Error errorSaveSendBHtmlContent(const Error& e)
{
    return withOrigin(SaveSendBHtmlContent, e);
}
inline Error errorSaveSendATextContent(const Error& e)
{
    return withOrigin(SaveSendATextContent, e);
}
inline Error errorSaveSendBTextContent(const Error& e)
{
    return withOrigin(SaveSendBTextContent, e);
}
inline Error errorSaveSendAWizardProperties(const Error& e)
{
    return withOrigin(SaveSendAWizardProperties, e);
}
inline Error errorSaveSendBWizardProperties(const Error& e)
{
    return withOrigin(SaveSendBWizardProperties, e);
}
inline Error errorRoutingCreateRoutingCampaign()
{
    return withoutOrigin(RoutingCreateRoutingCampaign);
}
inline Error errorRoutingSendsPreparation()
{
    return withoutOrigin(RoutingSendsPreparation);
}
inline Error errorRoutingSendCreate()
{
    return withoutOrigin(RoutingSendCreate);
}
inline Error errorRoutingSendRecipients()
{
    return withoutOrigin(RoutingSendRecipients);
}
inline Error errorRoutingSendCloudImages()
{
    return withoutOrigin(RoutingSendCloudImages);
}
inline Error errorRoutingSendEmbeddedImages()
{
    return withoutOrigin(RoutingSendEmbeddedImages);
}
inline Error errorRoutingSendAttachments()
{
    return withoutOrigin(RoutingSendAttachments);
}
inline Error errorRoutingSendParts()
{
    return withoutOrigin(RoutingSendParts);
}
inline Error errorRoutingCampaignPart()
{
    return withoutOrigin(RoutingCampaignPart);
}
inline Error errorRoutingPartsPost()
{
    return withoutOrigin(RoutingPartsPost);
}
inline Error errorRoutingFinalize()
{
    return withoutOrigin(RoutingFinalize);
}

} // namespace CampaignManagerError
