#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class DateFormatter;

// Conventions of the records exchanged with the service as JSON. Each record writes
// its own mapping with Qt JSON, through its own table of keys (KeyTable); every date
// is "yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'" in GMT, read strictly.
namespace JSONModel {

// The process-wide formatter of JSON dates (en_US_POSIX, GMT).
DateFormatter& getISODateFormatter();

// The date of a text matching the pattern exactly ("2024-05-01T10:00:00Z"); no date
// for anything else (a fraction of a second, an offset, a blank instead of "T").
QDateTime dateFromString(const QString& text);
// The instant in GMT, cut to whole seconds.
QString JSONObjectFromNSDate(const QDateTime& date);

// A date member of a record: no date when absent, not a text, or not matching.
QDateTime dateValue(const QJsonValue& value);
// A date as a JSON value: the text above, or null for no date.
QJsonValue jsonValue(const QDateTime& date);

// Optional members: absent (or of another type) reads as none; none is left out when
// written, and so is an invalid date.
std::optional<QString> optionalText(const QJsonObject& object, const QString& key);
std::optional<qint64> optionalInteger(const QJsonObject& object, const QString& key);
std::optional<double> optionalDouble(const QJsonObject& object, const QString& key);
void insertOptional(QJsonObject& object, const QString& key, const std::optional<QString>& value);
void insertOptional(QJsonObject& object, const QString& key, const std::optional<qint64>& value);
void insertOptional(QJsonObject& object, const QString& key, const std::optional<double>& value);
void insertOptional(QJsonObject& object, const QString& key, const QDateTime& value);

// The exact, case-sensitive JSON keys of one record's properties. A property that the
// table does not name is written and read under its own name.
class KeyTable
{
public:
    KeyTable(std::initializer_list<std::pair<QString, QString>> propertyToKey);

    QString jsonKey(const QString& property) const;
    QString propertyName(const QString& jsonKey) const;

    // The member of the object for the property.
    QJsonValue value(const QJsonObject& object, const QString& property) const
    {
        return object.value(jsonKey(property));
    }
    void insert(QJsonObject& object, const QString& property, const QJsonValue& value) const
    {
        object.insert(jsonKey(property), value);
    }

private:
    QHash<QString, QString> m_toKey;
    QHash<QString, QString> m_toProperty;
};

// The camel-case key rule: property "displayName" ⇄ key "DisplayName", and "uid" in
// any case ⇄ "ID" (any case when read). The records do not use it: they declare their
// own key tables.
struct KeyMapper
{
    std::function<QString(const QString&)> toJSONKey;
    std::function<QString(const QString&)> toPropertyName;
};
KeyMapper mapperCamelCaseAndId();

} // namespace JSONModel
