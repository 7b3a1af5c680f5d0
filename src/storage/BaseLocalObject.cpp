#include "BaseLocalObject.h"

#include "MetadataCodec.h"
#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QFile>
#include <QFileInfo>

QString BaseLocalObject::localFileName()
{
    return QStringLiteral(".local");
}

BaseLocalObject::BaseLocalObject(const QString& accountID)
    : MetadataRecord(accountID)
{
}

BaseLocalObject::~BaseLocalObject() = default;

std::optional<DataKind> BaseLocalObject::dataKind() const
{
    return std::nullopt;
}

bool BaseLocalObject::afterSaveToLocalFile(const QString& filePath)
{
    Q_UNUSED(filePath);
    return true;
}

QVariant BaseLocalObject::fileEntryForField(const QString& field, const QVariant& entry) const
{
    Q_UNUSED(field);
    return entry;
}

void BaseLocalObject::didLoadFromFile()
{
}

QString BaseLocalObject::localPath() const
{
    const std::optional<DataKind> kind = dataKind();
    const QString folder = kind ? FileSystem::pathForKind(*kind, accountID()) : QString();
    if (folder.isNull())
        QV_LOG_ERROR("NO LOCAL FOLDER FOR %1 OF ACCOUNT '%2'", className(), accountID());
    return folder;
}

QString BaseLocalObject::localFile() const
{
    const QString folder = localPath();
    return folder.isNull() ? QString() : FilePath::join(folder, localFileName());
}

bool BaseLocalObject::saveToLocal()
{
    const QString folder = localPath();
    setPath(folder);
    if (folder.isEmpty())
        return false;
    QString reason;
    if (!FilePath::makePath(folder, &reason))
        QV_LOG_ERROR("FAIL CREATION SAVE LOCAL DIRECTORY : %1", reason);
    return saveToLocalFile(FilePath::join(folder, localFileName()));
}

std::optional<QByteArray> BaseLocalObject::localText() const
{
    const QHash<QString, int> types = getDictionaryTypeFields();
    QVariantList array;
    for (const QString& field : getOrderedKeys()) {
        const int type = types.value(field, int(MetadataFieldType::Bool));
        array.append(fileEntryForField(field, entryForField(field, type, FileFlavour::Local)));
    }
    Error encoding;
    const std::optional<QByteArray> bytes = MetadataCodec::packArray(array, &encoding);
    if (!bytes) {
        QV_LOG_DEBUG("ERROR ENCODE LOCAL FILE %1: %2", path(), encoding.description());
        return std::nullopt;
    }
    return MetadataCodec::encodeBase64(*bytes);
}

bool BaseLocalObject::writeLocalText(const QString& filePath, const QByteArray& text, QString* reason)
{
    return AtomicFile::write(filePath, text, reason);
}

bool BaseLocalObject::saveToLocalFile(const QString& filePath)
{
    const std::optional<QByteArray> text = localText();
    if (!text)
        return false;
    QString reason;
    if (!writeLocalText(filePath, *text, &reason)) {
        QV_LOG_DEBUG("ERROR WRITE TO FILE %1", filePath);
        return false;
    }
    return afterSaveToLocalFile(filePath);
}

bool BaseLocalObject::loadFromLocalFile(const QString& filePath)
{
    clear();
    if (filePath.isEmpty() || !QFileInfo::exists(filePath))
        return false;

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_DEBUG("ERROR (1) READ LOCAL FILE %1: %2", filePath, file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        QV_LOG_DEBUG("ERROR (1) READ LOCAL FILE %1: %2", filePath, file.errorString());
        return false;
    }
    return loadFromLocalText(text, filePath);
}

bool BaseLocalObject::loadFromLocalText(const QByteArray& text, const QString& filePath)
{
    clear();
    if (!MetadataCodec::isValidUtf8(text)) {
        QV_LOG_DEBUG("ERROR (1) READ LOCAL FILE %1: %2", filePath, QStringLiteral("not UTF-8 text"));
        return false;
    }

    const QByteArray bytes =
        MetadataCodec::decodeBase64(text, MetadataCodec::Base64Reading::StopAtPadding).value_or(QByteArray());
    if (bytes.isEmpty())
        return false;
    Error reason;
    const std::optional<QVariantList> array = MetadataCodec::unpackArray(bytes, &reason);
    if (!array) {
        QV_LOG_DEBUG("ERROR (2) READ MSGPACK FROM LOCAL %1: %2", filePath, reason.description());
        return false;
    }
    if (array->isEmpty())
        return false;

    setFieldsFromEntries(*array, FileFlavour::Local);
    didLoadFromFile();
    return true;
}

bool BaseLocalObject::loadFromLocal()
{
    const QString folder = localPath();
    setPath(folder);
    if (folder.isEmpty())
        return false;
    const QString file = FilePath::join(folder, localFileName());
    if (!QFileInfo(folder).isDir() || !QFileInfo::exists(file))
        return false;
    return loadFromLocalFile(file);
}
