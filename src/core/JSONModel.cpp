/*
 * Reads and writes the members of JSON records. Dates go both ways through one shared formatter,
 * made at its first use, and a missing value is an empty optional or an invalid date on the C++
 * side. Key names are translated separately, by a table kept in both directions or by the
 * camel-case rule.
 */
#include "JSONModel.h"

#include "DateFormatter.h"

namespace JSONModel {

DateFormatter& getISODateFormatter()
{
    // The final Z is quoted text, not a zone that the formatter reads or writes: it is true only
    // because the formatter's zone is GMT.
    static DateFormatter formatter(QStringLiteral("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'"),
                                   QTimeZone(QByteArrayLiteral("GMT")), QStringLiteral("en_US_POSIX"));
    return formatter;
}

QDateTime dateFromString(const QString& text)
{
    return getISODateFormatter().dateFromString(text);
}

QString JSONObjectFromNSDate(const QDateTime& date)
{
    return getISODateFormatter().stringFromDate(date);
}

QDateTime dateValue(const QJsonValue& value)
{
    return value.isString() ? dateFromString(value.toString()) : QDateTime();
}

QJsonValue jsonValue(const QDateTime& date)
{
    return date.isValid() ? QJsonValue(JSONObjectFromNSDate(date)) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> optionalInteger(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // A number with a fraction, such as 1.5, is still present and reads as 0, the default of
    // toInteger().
    return value.isDouble() ? std::optional<qint64>(value.toInteger()) : std::nullopt;
}

std::optional<double> optionalDouble(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

void insertOptional(QJsonObject& object, const QString& key, const std::optional<double>& value)
{
    if (value)
        object.insert(key, *value);
}

void insertOptional(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

void insertOptional(QJsonObject& object, const QString& key, const std::optional<qint64>& value)
{
    if (value)
        object.insert(key, *value);
}

void insertOptional(QJsonObject& object, const QString& key, const QDateTime& value)
{
    if (value.isValid())
        object.insert(key, JSONObjectFromNSDate(value));
}

// Both directions are filled from the same pairs. If two properties share a key, both are written
// under it and the later pair alone answers propertyName().
KeyTable::KeyTable(std::initializer_list<std::pair<QString, QString>> propertyToKey)
{
    for (const auto& [property, key] : propertyToKey) {
        m_toKey.insert(property, key);
        m_toProperty.insert(key, property);
    }
}

QString KeyTable::jsonKey(const QString& property) const
{
    return m_toKey.value(property, property);
}

QString KeyTable::propertyName(const QString& jsonKey) const
{
    return m_toProperty.value(jsonKey, jsonKey);
}

KeyMapper mapperCamelCaseAndId()
{
    KeyMapper mapper;
    mapper.toJSONKey = [](const QString& property) {
        // Tested before the general rule, which would turn "uid" into "Uid". The way back needs
        // the same exception, or "ID" would become "iD".
        if (property.compare(u"uid", Qt::CaseInsensitive) == 0)
            return QStringLiteral("ID");
        return property.isEmpty() ? property : property.left(1).toUpper() + property.mid(1);
    };
    mapper.toPropertyName = [](const QString& key) {
        if (key.compare(u"ID", Qt::CaseInsensitive) == 0)
            return QStringLiteral("uid");
        return key.isEmpty() ? key : key.left(1).toLower() + key.mid(1);
    };
    return mapper;
}

} // namespace JSONModel
