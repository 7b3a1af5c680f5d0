#include "SettingsRecords.h"

#include "JsonText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

bool fail(Error* error, const QString& reason)
{
    if (error)
        *error = Error::withDescription(SettingsRecords::ErrorDomain, SettingsRecords::InvalidRecord, reason);
    return false;
}

// Reads the JSON object of a settings file, or says why there is none.
std::optional<QJsonObject> parseObject(const QByteArray& json, Error* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = JsonText::read(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(error,
             QStringLiteral("Invalid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
        return std::nullopt;
    }
    if (!document.isObject()) {
        fail(error, QStringLiteral("Invalid JSON: the settings are not an object"));
        return std::nullopt;
    }
    return document.object();
}

// A key that may be absent: absent and null both give no value; any other type than
// text is an invalid record.
bool readOptionalText(const QJsonObject& object, const QString& key, std::optional<QString>* out, Error* error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out->reset();
        return true;
    }
    if (!value.isString())
        return fail(error, QStringLiteral("Invalid value for \"%1\": not a text").arg(key));
    *out = value.toString();
    return true;
}

bool readRequiredText(const QJsonObject& object, const QString& key, QString* out, Error* error)
{
    std::optional<QString> text;
    if (!readOptionalText(object, key, &text, error))
        return false;
    if (!text)
        return fail(error, QStringLiteral("Missing required key \"%1\"").arg(key));
    *out = *text;
    return true;
}

void writeOptionalText(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

const QString kRootFolderPath = QStringLiteral("rootFolderPath");
const QString kPreviousRootFolderPath = QStringLiteral("previousRootFolderPath");
const QString kDataFolderPath = QStringLiteral("dataFolderPath");
const QString kConfigurationPath = QStringLiteral("configurationPath");
const QString kStaySignedIn = QStringLiteral("staySignedIn");
const QString kCurrentLoginId = QStringLiteral("currentLoginId");

} // namespace

std::optional<PathsSettings> PathsSettings::fromJson(const QByteArray& json, Error* error)
{
    const std::optional<QJsonObject> object = parseObject(json, error);
    if (!object)
        return std::nullopt;
    PathsSettings settings;
    if (!readRequiredText(*object, kRootFolderPath, &settings.rootFolderPath, error) ||
        !readOptionalText(*object, kPreviousRootFolderPath, &settings.previousRootFolderPath, error) ||
        !readOptionalText(*object, kDataFolderPath, &settings.dataFolderPath, error) ||
        !readOptionalText(*object, kConfigurationPath, &settings.configurationPath, error))
        return std::nullopt;
    // Anything else would place the data relative to the working folder of the process.
    if (!settings.rootFolderPath.startsWith(QLatin1Char('/'))) {
        fail(error, QStringLiteral("Invalid value for \"%1\": not an absolute path").arg(kRootFolderPath));
        return std::nullopt;
    }
    return settings;
}

QByteArray PathsSettings::toJson() const
{
    QJsonObject object;
    if (!rootFolderPath.isNull())
        object.insert(kRootFolderPath, rootFolderPath);
    writeOptionalText(object, kPreviousRootFolderPath, previousRootFolderPath);
    writeOptionalText(object, kDataFolderPath, dataFolderPath);
    writeOptionalText(object, kConfigurationPath, configurationPath);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<UserSettings> UserSettings::fromJson(const QByteArray& json, Error* error)
{
    const std::optional<QJsonObject> object = parseObject(json, error);
    if (!object)
        return std::nullopt;
    UserSettings settings;
    const QJsonValue stay = object->value(kStaySignedIn);
    if (stay.isBool()) {
        settings.staySignedIn = stay.toBool();
    } else if (stay.isDouble()) {
        settings.staySignedIn = stay.toDouble() != 0;
    } else if (stay.isUndefined() || stay.isNull()) {
        fail(error, QStringLiteral("Missing required key \"%1\"").arg(kStaySignedIn));
        return std::nullopt;
    } else {
        fail(error, QStringLiteral("Invalid value for \"%1\": not a boolean").arg(kStaySignedIn));
        return std::nullopt;
    }
    if (!readOptionalText(*object, kCurrentLoginId, &settings.currentLoginId, error))
        return std::nullopt;
    return settings;
}

QByteArray UserSettings::toJson() const
{
    QJsonObject object;
    object.insert(kStaySignedIn, staySignedIn);
    writeOptionalText(object, kCurrentLoginId, currentLoginId);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
