#include "MainMetadata.h"

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Dispatch.h"
#include "core/ExitInsideEventLoop.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/OrderedFileWrites.h"

#include <QCoreApplication>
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
    static OrderedFileWrites* writes = [] {
        auto* made = new OrderedFileWrites(QStringLiteral("Main metadata writes"));
        // The last values land while the application object is still there.
        if (QCoreApplication::instance())
            qAddPostRoutine([] { MainMetadata::fileWrites().finish(); });
        return made;
    }();
    // And when the process is ended from inside its event loop (a display gone).
    static const std::shared_ptr<void> atExit = ExitInsideEventLoop::addWait(
        QStringLiteral("the main metadata writes"), [](QDeadlineTimer) { MainMetadata::fileWrites().finish(); });
    return *writes;
}

bool MainMetadata::writeMetadataText(const QString& filePath, const QByteArray& text, bool flushed, QString* reason)
{
    return fileWrites().writeNow(filePath, text, reason, flushed ? AtomicFile::Sync::ToDisk : AtomicFile::Sync::None);
}

void MainMetadata::saveToMetadataLater(std::function<void(bool saved)> done)
{
    const QString folder = getMetadaPath();
    setPath(folder);
    Error error;
    const std::optional<QByteArray> text = folder.isEmpty() ? std::nullopt : metadataText(&error);
    if (!text) {
        QV_LOG_ERROR("[METADATA] The main metadata could not be saved: %1", error);
        if (done)
            runOnMainThreadAsync([done] { done(false); });
        return;
    }
    const QString file = FilePath::join(folder, metadataFileName());
    fileWrites().writeLater(file, *text, [file, done](bool written, const QString& reason) {
        if (!written)
            QV_LOG_ERROR("[METADATA] ERROR WRITE TO FILE %1: %2", file, reason);
        if (done)
            done(written);
    });
}
