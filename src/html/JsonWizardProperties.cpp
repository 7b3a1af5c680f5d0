/*
 * Turns the JSON of the design settings into a JsonWizardProperties, or into nullopt with a
 * description in the caller's Error. The text is parsed first and its root object handed to
 * fromJSONObject, which can also be called directly. There the top-level members are read and
 * judged before the nested theme object, so a problem outside the theme is the one reported. A
 * TextReader for each object notes problems while reading goes on, so its two keys must be checked
 * before the values are used.
 */
#include "JsonWizardProperties.h"

#include "core/JsonText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

const QString kErrorDomain = QStringLiteral("JsonWizardPropertiesErrorDomain");

// Reads each named member as a text; the name of the first member of another kind,
// and of the first required member that is missing.
struct TextReader
{
    // Held by reference, so the object must outlive the reader.
    const QJsonObject& object;
    QString badKey;
    QString missingKey;

    // A null member counts as missing. Reading goes on after a problem and only the first key of
    // each kind is kept, so the order of the read calls decides which member is named. The target
    // keeps its former value unless the member is a string.
    void read(const char* key, QString& target)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString())
            target = value.toString();
        else if (!value.isUndefined() && !value.isNull() && badKey.isEmpty())
            badKey = QLatin1String(key);
        else if ((value.isUndefined() || value.isNull()) && missingKey.isEmpty())
            missingKey = QLatin1String(key);
    }
    // The type of the field picks the overload: for an optional one, a missing or null member
    // leaves the target as it was and is not noted, but a number or an object still makes a bad
    // key.
    void read(const char* key, std::optional<QString>& target)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString())
            target = value.toString();
        else if (!value.isUndefined() && !value.isNull() && badKey.isEmpty())
            badKey = QLatin1String(key);
    }
};

} // namespace

std::optional<JsonWizardProperties> JsonWizardProperties::fromJSON(const QString& json, Error* error)
{
    const auto fail = [&](const QString& description) -> std::optional<JsonWizardProperties> {
        // The caller may pass a null error. It is written here only on failure, so success is told
        // by the returned optional, not by the error.
        if (error)
            *error = Error::withDescription(kErrorDomain, 1, description);
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = JsonText::read(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(
            QStringLiteral("Invalid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!document.isObject())
        return fail(QStringLiteral("The design settings are not a JSON object"));
    return fromJSONObject(document.object(), error);
}

std::optional<JsonWizardProperties> JsonWizardProperties::fromJSONObject(const QJsonObject& object, Error* error)
{
    const auto fail = [&](const QString& description) -> std::optional<JsonWizardProperties> {
        if (error)
            *error = Error::withDescription(kErrorDomain, 1, description);
        return std::nullopt;
    };
    JsonWizardProperties properties;
    TextReader reader{object, {}, {}};
    reader.read("responsiveActivated", properties.responsiveActivated);
    reader.read("deskWidth", properties.deskWidth);
    reader.read("alignCenter", properties.alignCenter);
    reader.read("paddingModules", properties.paddingModules);
    reader.read("borderTemplate", properties.borderTemplate);
    reader.read("borderModules", properties.borderModules);
    reader.read("lineHeight", properties.lineHeight);
    reader.read("selectedItemPoliceIndex", properties.selectedItemPoliceIndex);
    reader.read("selectedItemSizeIndex", properties.selectedItemSizeIndex);
    // Members of a wrong kind are reported before missing ones, whatever their order: with
    // deskWidth absent and lineHeight given as the number 20, the message names lineHeight.
    if (!reader.badKey.isEmpty())
        return fail(QStringLiteral("The member \"%1\" is not a text").arg(reader.badKey));
    if (!reader.missingKey.isEmpty())
        return fail(QStringLiteral("The member \"%1\" is missing").arg(reader.missingKey));

    const QJsonValue themeValue = object.value(QLatin1String("theme"));
    if (themeValue.isUndefined() || themeValue.isNull())
        return fail(QStringLiteral("The member \"theme\" is missing"));
    if (!themeValue.isObject())
        return fail(QStringLiteral("The member \"theme\" is not an object"));
    // Kept as a named local because themeReader and optionalText both refer to it.
    const QJsonObject themeObject = themeValue.toObject();
    TextReader themeReader{themeObject, {}, {}};
    JsonTheme& theme = properties.theme;
    themeReader.read("uid", theme.uid);
    themeReader.read("styleTheme3", theme.styleTheme3);
    themeReader.read("generalBackground", theme.generalBackground);
    themeReader.read("mainContainerBackground", theme.mainContainerBackground);
    themeReader.read("mainContainerBorder", theme.mainContainerBorder);
    themeReader.read("modulesBackground", theme.modulesBackground);
    themeReader.read("modulesBorder", theme.modulesBorder);
    themeReader.read("buttonsBackground", theme.buttonsBackground);
    themeReader.read("buttonsBorder", theme.buttonsBorder);
    themeReader.read("links", theme.links);
    themeReader.read("textModules", theme.textModules);
    themeReader.read("textTerms", theme.textTerms);
    themeReader.read("textButtons", theme.textButtons);
    if (!themeReader.badKey.isEmpty())
        return fail(QStringLiteral("The member \"theme.%1\" is not a text").arg(themeReader.badKey));
    if (!themeReader.missingKey.isEmpty())
        return fail(QStringLiteral("The member \"theme.%1\" is missing").arg(themeReader.missingKey));
    // The three style choices are optional.
    const auto optionalText = [&](const char* key, QString& target) {
        const QJsonValue value = themeObject.value(QLatin1String(key));
        if (value.isString())
            target = value.toString();
        // A missing or null member passes and leaves the target as it was; another kind fails. So
        // "styleTheme1": null is accepted, while "styleTheme1": 2 ends the reading with an error.
        return value.isString() || value.isUndefined() || value.isNull();
    };
    if (!optionalText("styleTheme1", theme.styleTheme1) || !optionalText("styleTheme2", theme.styleTheme2))
        return fail(QStringLiteral("The member \"theme.styleTheme\" is not a text"));
    return properties;
}
