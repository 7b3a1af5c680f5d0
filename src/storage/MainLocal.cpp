#include "MainLocal.h"

#include "LocalSecretCipher.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/LastingFileWrites.h"
#include "core/Log.h"

#include <QFileInfo>

#include <utility>

namespace {

using T = MetadataFieldType;
using IntKeyMap = MetadataCodec::IntKeyMap;

const QString kDatabaseImportParam = QStringLiteral("DatabaseImportParam");

// The file layout: new fields go at the end, never in between.
const QList<std::pair<QString, MetadataFieldType>>& fields()
{
    static const QList<std::pair<QString, MetadataFieldType>> list{
        {QStringLiteral("CloudSyncDate"), T::NullableDate},
        {QStringLiteral("CloudSyncError"), T::Bool},
        {QStringLiteral("CloudSyncNeeded"), T::Bool},
        {QStringLiteral("CorrectLocalData"), T::Bool},
        {QStringLiteral("LastSynchronizeDate"), T::NullableDate},
        {QStringLiteral("LatestRoutingDate"), T::NullableDate},
        {QStringLiteral("UserEnabledCloud"), T::Bool},
        {QStringLiteral("ListSyncZKID"), T::Text},
        {QStringLiteral("PrestaShopConnectionFailed"), T::Bool},
        {QStringLiteral("ListSyncConnectionFailedListID"), T::List},
        {QStringLiteral("ListSyncZkidDico"), T::Dictionary},
        {QStringLiteral("MagentoConnectionFailed"), T::Bool},
        {QStringLiteral("WordPressConnectionFailed"), T::Bool},
        {kDatabaseImportParam, T::Dictionary},
        {QStringLiteral("DoCheckConflict"), T::Bool},
    };
    return list;
}

bool isIntKeyMap(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<IntKeyMap>();
}

// A map of the file as integer keys to values; text keys that are numbers count too
// (older writers may have used them).
IntKeyMap asIntKeyMap(const QVariant& v)
{
    if (isIntKeyMap(v))
        return v.value<IntKeyMap>();
    IntKeyMap map;
    const QVariantMap texts = v.toMap();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        bool ok = false;
        const qint64 key = it.key().toLongLong(&ok);
        if (ok)
            map.insert(key, it.value());
    }
    return map;
}

// Applies `change` to the password of every driver; the map keeps its other entries
// and its key kinds.
template <typename Change> QVariant withPasswords(const QVariant& parameters, Change change)
{
    const auto changeDriver = [&](const QVariant& driverValue) -> QVariant {
        if (isIntKeyMap(driverValue)) {
            IntKeyMap params = driverValue.value<IntKeyMap>();
            if (params.contains(MainLocal::Password)) {
                const std::optional<QVariant> changed = change(params.value(MainLocal::Password));
                if (changed)
                    params.insert(MainLocal::Password, *changed);
                else
                    params.remove(MainLocal::Password);
            }
            return QVariant::fromValue(params);
        }
        if (driverValue.typeId() == QMetaType::QVariantMap) {
            QVariantMap params = driverValue.toMap();
            const QString key = QString::number(MainLocal::Password);
            if (params.contains(key)) {
                const std::optional<QVariant> changed = change(params.value(key));
                if (changed)
                    params.insert(key, *changed);
                else
                    params.remove(key);
            }
            return params;
        }
        return driverValue;
    };
    if (isIntKeyMap(parameters)) {
        IntKeyMap drivers = parameters.value<IntKeyMap>();
        for (auto it = drivers.begin(); it != drivers.end(); ++it)
            it.value() = changeDriver(it.value());
        return QVariant::fromValue(drivers);
    }
    if (parameters.typeId() == QMetaType::QVariantMap) {
        QVariantMap drivers = parameters.toMap();
        for (auto it = drivers.begin(); it != drivers.end(); ++it)
            it.value() = changeDriver(it.value());
        return drivers;
    }
    return parameters;
}

QString passwordText(const QVariant& v)
{
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

} // namespace

MainLocal::MainLocal(const QString& accountID)
    : BaseLocalObject(accountID)
{
}

std::shared_ptr<MainLocal> MainLocal::initCurrentMainWithAccountID(const QString& accountID)
{
    if (accountID.isEmpty())
        return nullptr;
    auto local = std::make_shared<MainLocal>(accountID);
    local->setPath(local->localPath());
    const QString file = local->localFile();
    // A text still on its way to the file is the latest.
    const std::optional<QByteArray> pending = file.isEmpty() ? std::nullopt : fileWrites().pendingText(file);
    if (!(pending ? local->loadFromLocalText(*pending, file) : local->loadFromLocalFile(file))) {
        if (!file.isEmpty() && QFileInfo::exists(file))
            moveDamagedFileAside(file, QStringLiteral("local"));
        local->saveToLocal();
    } else if (local->m_foundUnprotectedSecret) {
        // Rewritten at once, so that the password does not stay in the clear until the
        // next save of an import.
        local->saveToLocal();
    }
    return local;
}

QHash<QString, int> MainLocal::getDictionaryTypeFields() const
{
    static const QHash<QString, int> types = typesOfLayout(fields());
    return types;
}

QStringList MainLocal::getOrderedKeys() const
{
    static const QStringList keys = keysOfLayout(fields());
    return keys;
}

void MainLocal::clear()
{
    BaseLocalObject::clear();
    setCloudSyncNeeded(true);
    setCorrectLocalData(true);
    m_foundUnprotectedSecret = false;
}

MainLocal::DatabaseImportParameters MainLocal::databaseImportParameters(qint64 driver) const
{
    DatabaseImportParameters parameters;
    const IntKeyMap params = asIntKeyMap(asIntKeyMap(DatabaseImportParam()).value(driver));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        parameters.insert(it.key(), passwordText(it.value()));
    return parameters;
}

void MainLocal::setDatabaseImportParameters(qint64 driver, const DatabaseImportParameters& parameters)
{
    IntKeyMap drivers = asIntKeyMap(DatabaseImportParam());
    IntKeyMap params;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        params.insert(it.key(), it.value());
    drivers.insert(driver, QVariant::fromValue(params));
    setDatabaseImportParam(QVariant::fromValue(drivers));
}

QVariant MainLocal::fileEntryForField(const QString& field, const QVariant& entry) const
{
    if (field != kDatabaseImportParam)
        return entry;
    return withPasswords(entry, [](const QVariant& password) -> std::optional<QVariant> {
        const QString plain = passwordText(password);
        if (plain.isEmpty())
            return password;
        const std::optional<QString> stored = LocalSecretCipher::protect(plain);
        if (!stored)
            QV_LOG_ERROR("[LOCAL] A DATABASE PASSWORD COULD NOT BE PROTECTED AND IS NOT SAVED");
        return stored ? std::optional<QVariant>(*stored) : std::nullopt;
    });
}

void MainLocal::didLoadFromFile()
{
    const QVariant opened =
        withPasswords(DatabaseImportParam(), [this](const QVariant& stored) -> std::optional<QVariant> {
            const QString text = passwordText(stored);
            if (text.isEmpty())
                return stored;
            if (!LocalSecretCipher::isProtected(text)) {
                m_foundUnprotectedSecret = true;
                return text;
            }
            const std::optional<QString> plain = LocalSecretCipher::unprotect(text);
            if (!plain)
                QV_LOG_WARN("[LOCAL] A SAVED DATABASE PASSWORD CANNOT BE OPENED AND IS DROPPED");
            return plain ? std::optional<QVariant>(*plain) : std::nullopt;
        });
    setDatabaseImportParam(opened);
}

OrderedFileWrites& MainLocal::fileWrites()
{
    return lastingFileWrites<MainLocal>(QStringLiteral("Main local writes"), QStringLiteral("the main local writes"));
}

bool MainLocal::writeLocalText(const QString& filePath, const QByteArray& text, QString* reason)
{
    return fileWrites().writeNow(filePath, text, reason);
}

void MainLocal::saveToLocalLater(std::function<void(bool saved)> done)
{
    const QString folder = localPath();
    setPath(folder);
    const std::optional<QByteArray> text = folder.isEmpty() ? std::nullopt : localText();
    if (!text) {
        if (done)
            runOnMainThreadAsync([done] { done(false); });
        return;
    }
    const QString file = FilePath::join(folder, localFileName());
    fileWrites().writeLater(file, *text, [file, done](bool written, const QString& reason) {
        if (!written)
            QV_LOG_DEBUG("ERROR WRITE TO FILE %1: %2", file, reason);
        if (done)
            done(written);
    });
}
