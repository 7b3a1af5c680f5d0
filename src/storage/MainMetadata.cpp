#include "MainMetadata.h"

#include "core/Clock.h"
#include "core/LastingFileWrites.h"

#include <QFileInfo>

#include <utility>

namespace {

using T = MetadataFieldType;

// The file layout: new fields go at the end, never in between.
const QList<std::pair<QString, MetadataFieldType>>& fields()
{
    static const QList<std::pair<QString, MetadataFieldType>> list{
        {QStringLiteral("AddEmailCorrectionOnChanged"), T::NullableBool},
        {QStringLiteral("AnnualCreditsExpirationDate"), T::NullableDate},
        {QStringLiteral("CloudLatestFullDate"), T::NullableDate},
        {QStringLiteral("CloudVersion"), T::Integer},
        {QStringLiteral("ConnectionDelay"), T::Integer},
        {QStringLiteral("CreationAuthor_ID"), T::Text},
        {QStringLiteral("CreationDate"), T::NullableDate},
        {QStringLiteral("CreditsPerMonth"), T::Integer},
        {QStringLiteral("DisplayName"), T::Text},
        {QStringLiteral("DoNotAskedAnalyseRecipients"), T::NullableBool},
        {QStringLiteral("DoNotAskedCorrectRecipients"), T::NullableBool},
        {QStringLiteral("ExpirationDate"), T::NullableDate},
        {QStringLiteral("ForwardLinkTemplate"), T::NullableEnum},
        {QStringLiteral("IncludeEmailOnChanged"), T::NullableBool},
        {QStringLiteral("Informations"), T::Text},
        {QStringLiteral("IsInRecycleBin"), T::Bool},
        {QStringLiteral("MaxUsers"), T::Integer},
        {QStringLiteral("ModificationAuthor_ID"), T::Text},
        {QStringLiteral("ModificationDate"), T::NullableDate},
        {QStringLiteral("MonthlyCreditsExpirationDate"), T::NullableDate},
        {QStringLiteral("ObjectDomain_ID"), T::Text},
        {QStringLiteral("OnlineUpdated"), T::Bool},
        {QStringLiteral("PreselectedDateRangeEndCampaigns"), T::NullableDate},
        {QStringLiteral("PreselectedDateRangeEndSessions"), T::NullableDate},
        {QStringLiteral("PreselectedDateRangeStartCampaigns"), T::NullableDate},
        {QStringLiteral("PreselectedDateRangeStartSessions"), T::NullableDate},
        {QStringLiteral("PreselectedDateRangeStatEnd"), T::NullableDate},
        {QStringLiteral("PreselectedDateRangeStatStart"), T::NullableDate},
        {QStringLiteral("PreselectedPredefinedDateRange"), T::NullableEnum},
        {QStringLiteral("PreselectedPredefinedDateRangeCampaigns"), T::NullableEnum},
        {QStringLiteral("PreselectedPredefinedDateRangeSessions"), T::NullableEnum},
        {QStringLiteral("RemainingAnnualCredits"), T::Integer},
        {QStringLiteral("RemainingMonthlyCredits"), T::Integer},
        {QStringLiteral("SendingDomain_ID"), T::Text},
        {QStringLiteral("State"), T::Enum},
        {QStringLiteral("SynchronizationKind"), T::Enum},
        {QStringLiteral("TrackingDomain_ID"), T::Text},
        {QStringLiteral("UnsubscribeLinkEmailAdmin"), T::Text},
        {QStringLiteral("UnsubscribeLinkKind"), T::NullableEnum},
        {QStringLiteral("UnsubscribeLinkTemplate"), T::NullableEnum},
        {QStringLiteral("UnsubscriptionLinkURL"), T::Text},
        {QStringLiteral("Users"), T::List},
        {QStringLiteral("WebCopyLinkKind"), T::NullableEnum},
        {QStringLiteral("WebCopyLinkURL"), T::Text},
        {QStringLiteral("PrestaShopURL"), T::Text},
        {QStringLiteral("PrestaShopKey"), T::Text},
        {QStringLiteral("PrestaShopZKID"), T::Text},
        {QStringLiteral("NotToSyncInCloud"), T::NullableBool},
        {QStringLiteral("MinimumVersionRequired"), T::NullableInteger},
    };
    return list;
}

} // namespace

MainMetadata::MainMetadata(const QString& accountID)
    : BaseMetadataObject(accountID)
{
}

std::shared_ptr<MainMetadata> MainMetadata::initCurrentMainWithAccountID(const QString& accountID)
{
    if (accountID.isEmpty())
        return nullptr;
    auto metadata = std::make_shared<MainMetadata>(accountID);
    metadata->setPath(metadata->getMetadaPath());
    const QString file = metadata->getMetadaFile();
    // A text still on its way to the file is the account's latest.
    const std::optional<QByteArray> pending = file.isEmpty() ? std::nullopt : fileWrites().pendingText(file);
    if (!(pending ? metadata->loadFromMetadataText(*pending, file) : metadata->loadFromMetadataFile(file))) {
        // The failed load has reset the object: what is written now is the defaults.
        if (!file.isEmpty() && QFileInfo::exists(file))
            moveDamagedFileAside(file, QStringLiteral("metadata"));
        metadata->saveToMetadata();
    }
    return metadata;
}

QHash<QString, int> MainMetadata::getDictionaryTypeFields() const
{
    static const QHash<QString, int> types = typesOfLayout(fields());
    return types;
}

QStringList MainMetadata::getOrderedKeys() const
{
    static const QStringList keys = keysOfLayout(fields());
    return keys;
}

void MainMetadata::clear()
{
    BaseMetadataObject::clear();
    setCreationAuthor_ID(accountID());
    setModificationAuthor_ID(accountID());
    setCreationDate(Clock::now());
    setMinimumVersionRequired(1);
}

OrderedFileWrites& MainMetadata::fileWrites()
{
    return lastingFileWrites<MainMetadata>(QStringLiteral("Main metadata writes"),
                                           QStringLiteral("the main metadata writes"));
}

OrderedFileWrites* MainMetadata::orderedFileWrites() const
{
    return &fileWrites();
}
