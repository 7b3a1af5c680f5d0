#include "BaseMetadataObject.h"

#include "MetadataCodec.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/GuiThreadFileReads.h"
#include "core/LaterDiskFlush.h"
#include "core/Log.h"
#include "core/OrderedFileWrites.h"

#include <QFile>
#include <QFileInfo>

namespace {

Error failure(int code, const QString& description)
{
    return Error::withDescription(BaseMetadataObject::errorDomain(), code, description);
}

void report(Error* slot, const Error& error)
{
    if (slot)
        *slot = error;
}

} // namespace

QString BaseMetadataObject::errorDomain()
{
    return QStringLiteral("BaseMetadataObject");
}

QString BaseMetadataObject::base64ErrorDomain()
{
    return QStringLiteral("basemetadataobject.savetometadata.datatobase64");
}

QString BaseMetadataObject::afterSaveErrorDomain()
{
    return QStringLiteral("basemetadataobject.savetometadata.after");
}

QString BaseMetadataObject::metadataFileName()
{
    return QStringLiteral(".metadata");
}

BaseMetadataObject::BaseMetadataObject(const QString& accountID)
    : MetadataRecord(accountID)
{
}

BaseMetadataObject::~BaseMetadataObject() = default;

std::optional<DataKind> BaseMetadataObject::dataKind() const
{
    return std::nullopt;
}

OrderedFileWrites* BaseMetadataObject::orderedFileWrites() const
{
    return nullptr;
}

bool BaseMetadataObject::after_saveToMetadataFile(const QString& filePath)
{
    Q_UNUSED(filePath);
    return true;
}

QString BaseMetadataObject::getMetadaPath() const
{
    const std::optional<DataKind> kind = dataKind();
    if (!kind)
        return QString();
    return FileSystem::objectFolder(*kind, accountID(), getID());
}

QString BaseMetadataObject::getMetadaFile() const
{
    const QString folder = getMetadaPath();
    return folder.isNull() ? QString() : FilePath::join(folder, metadataFileName());
}

bool BaseMetadataObject::loadFromMetadata()
{
    const QString folder = getMetadaPath();
    setPath(folder);
    if (folder.isEmpty())
        return false;
    const QString file = FilePath::join(folder, metadataFileName());
    if (!QFileInfo(folder).isDir() || !QFileInfo::exists(file))
        return false;
    return loadFromMetadataFile(file);
}

bool BaseMetadataObject::loadFromMetadataFile(const QString& filePath)
{
    clear();
    GuiThreadFileReads::check(filePath);
    if (filePath.isEmpty() || !QFileInfo::exists(filePath))
        return false;

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("[METADATA] ERROR (1) READ METADATA FILE %1: %2", filePath, file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        QV_LOG_ERROR("[METADATA] ERROR (1) READ METADATA FILE %1: %2", filePath, file.errorString());
        return false;
    }
    return loadFromMetadataText(text, filePath);
}

bool BaseMetadataObject::loadFromMetadataText(const QByteArray& text, const QString& filePath)
{
    clear();
    if (!MetadataCodec::isValidUtf8(text)) {
        QV_LOG_ERROR("[METADATA] ERROR (1) READ METADATA FILE %1: %2", filePath, QStringLiteral("not UTF-8 text"));
        return false;
    }

    const std::optional<QByteArray> bytes = MetadataCodec::decodeBase64(text, MetadataCodec::Base64Reading::Lenient);
    if (!bytes) {
        QV_LOG_ERROR("[METADATA] ERROR (2) READ MSGPACK FROM METADATA %1: %2", filePath,
                     QStringLiteral("not Base64 text"));
        return false;
    }
    if (bytes->isEmpty())
        return false;
    Error reason;
    const std::optional<QVariantList> array = MetadataCodec::unpackArray(*bytes, &reason);
    if (!array) {
        QV_LOG_ERROR("[METADATA] ERROR (2) READ MSGPACK FROM METADATA %1: %2", filePath, reason.description());
        return false;
    }
    if (array->isEmpty())
        return false;

    setFieldsFromEntries(*array, FileFlavour::Metadata);
    return true;
}

bool BaseMetadataObject::saveToMetadataWithError(Error* error)
{
    // The folder is resolved once: for a new object it names a fresh identifier, which
    // the file path must share.
    const QString folder = getMetadaPath();
    setPath(folder);
    QString reason;
    if (folder.isEmpty()) {
        reason = QStringLiteral("no folder for %1 of account '%2'").arg(className(), accountID());
    } else if (FilePath::makePath(folder, &reason)) {
        return saveToMetadataFile(FilePath::join(folder, metadataFileName()), error);
    }
    const Error e = failure(FolderCreationFailed, reason);
    QV_LOG_ERROR("[METADATA] FAIL CREATION SAVE METADATA DIRECTORY : %1", e);
    report(error, e);
    return false;
}

std::optional<QByteArray> BaseMetadataObject::metadataText(Error* error) const
{
    Error encoding;
    const std::optional<QByteArray> bytes = MetadataCodec::packArray(entries(FileFlavour::Metadata), &encoding);
    if (!bytes) {
        const Error e = failure(EncodingFailed, encoding.description());
        QV_LOG_ERROR("[METADATA] FAIL TO CREATE DATA TO SAVE METADATA %1", e);
        report(error, e);
        return std::nullopt;
    }

    QByteArray text = MetadataCodec::encodeBase64(*bytes);
    if (text.isEmpty()) {
        QV_LOG_ERROR("[METADATA] FAIL TO NO BASE 64 STRING TO SAVE METADATA");
        report(error,
               Error::withDescription(base64ErrorDomain(), -1, QStringLiteral("Error during convert data to base64")));
        return std::nullopt;
    }
    return text;
}

bool BaseMetadataObject::saveToMetadataFile(const QString& filePath, Error* error)
{
    return writeMetadataFile(filePath, true, error);
}

bool BaseMetadataObject::saveToMetadataFileUnflushed(const QString& filePath, Error* error)
{
    return writeMetadataFile(filePath, false, error);
}

bool BaseMetadataObject::writeMetadataFile(const QString& filePath, bool flushed, Error* error)
{
    QString reason;
    const std::optional<QByteArray> encoded = metadataText(error);
    if (!encoded)
        return false;
    const QByteArray& text = *encoded;

    if (!writeMetadataText(filePath, text, flushed, &reason)) {
        QV_LOG_ERROR("[METADATA] ERROR WRITE TO FILE %1", filePath);
        report(error, failure(WriteFailed, reason));
        return false;
    }

    if (!after_saveToMetadataFile(filePath)) {
        QV_LOG_ERROR("[METADATA] FAIL TO SAVE DATA IN METADATA");
        report(error, Error::withDescription(afterSaveErrorDomain(), -1,
                                             QStringLiteral("Error during after save to metadata file")));
        return false;
    }
    return true;
}

bool BaseMetadataObject::writeMetadataText(const QString& filePath, const QByteArray& text, bool flushed,
                                           QString* reason)
{
    if (OrderedFileWrites* writes = orderedFileWrites())
        return writes->writeNow(filePath, text, reason, flushed ? AtomicFile::Sync::ToDisk : AtomicFile::Sync::None);
    // The window's thread never waits on the disk: its files are written and renamed into
    // place at once (a write that fails, a full disk, still fails here) and flushed on the
    // flushing thread.
    const bool flushLater = flushed && laterdiskflush::defersOnThisThread();
    const AtomicFile::Sync sync = flushed && !flushLater ? AtomicFile::Sync::ToDisk : AtomicFile::Sync::None;
    if (!AtomicFile::write(filePath, text, reason, sync))
        return false;
    if (flushLater)
        laterdiskflush::request(filePath);
    return true;
}

void BaseMetadataObject::saveToMetadataLater(std::function<void(bool saved)> done)
{
    OrderedFileWrites* writes = orderedFileWrites();
    const QString folder = getMetadaPath();
    setPath(folder);
    Error error;
    const std::optional<QByteArray> text = !writes || folder.isEmpty() ? std::nullopt : metadataText(&error);
    if (!text) {
        QV_LOG_ERROR("[METADATA] %1 '%2' could not be saved: %3", className(), getID(), error);
        if (done)
            runOnMainThreadAsync([done] { done(false); });
        return;
    }
    const QString file = FilePath::join(folder, metadataFileName());
    writes->writeLater(file, *text, [file, done](bool written, const QString& reason) {
        if (!written)
            QV_LOG_ERROR("[METADATA] ERROR WRITE TO FILE %1: %2", file, reason);
        if (done)
            done(written);
    });
}

void BaseMetadataObject::resetAuthorship()
{
    const QDateTime now = Clock::now();
    setValue(QStringLiteral("CreationAuthor_ID"), accountID());
    setValue(QStringLiteral("ModificationAuthor_ID"), accountID());
    setValue(QStringLiteral("CreationDate"), now);
    setValue(QStringLiteral("ModificationDate"), now);
    setValue(QStringLiteral("SynchronizationKind"), qint64(0));
}
