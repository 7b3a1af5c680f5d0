#pragma once

#include "core/Error.h"
#include "core/JSONModel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Reading and writing the fields of the session records through their key tables.
// A record lists its fields once, in a function template that takes either a Reader
// (with the record) or a Writer (with the const record): both have the same calls.
//
// Reading stops at the first failure: a required member missing or null, or a member
// of the wrong type. The error names the record path and the JSON key, so that a
// broken answer of the service can be told apart in the log.
namespace RecordJSON {

inline const QString ErrorDomain = QStringLiteral("RecordJSON");
enum ErrorCode
{
    MalformedJSON = 1,
    MissingRequiredKey = 2,
    TypeMismatch = 3
};

// The object of a JSON text; an error when the text is not a JSON object.
std::optional<QJsonObject> parseObject(const QByteArray& json, const QString& record, Error* error);

class Reader
{
public:
    Reader(const QJsonObject& object, const JSONModel::KeyTable& keys, QString record)
        : m_object(object)
        , m_keys(keys)
        , m_record(std::move(record))
    {
    }

    bool ok() const { return m_error.isNull(); }
    const Error& error() const { return m_error; }

    void text(const QString& property, std::optional<QString>& out);
    void requiredText(const QString& property, QString& out);
    // Integers and flags are required. A flag is a boolean, or a number (0 is false).
    void integer(const QString& property, qint64& out);
    void flag(const QString& property, bool& out);
    void number(const QString& property, std::optional<double>& out);
    // A text that is not a JSON date reads as no date.
    void date(const QString& property, QDateTime& out);
    void array(const QString& property, std::optional<QJsonArray>& out);

    void requiredDate(const QString& property, QDateTime& out);

    template <typename Record> void requiredRecord(const QString& property, Record& out)
    {
        const QJsonValue value = member(property, true);
        if (!ok())
            return;
        if (!value.isObject())
            return mismatch(property, "an object");
        Error nested;
        std::optional<Record> read = Record::fromJson(value.toObject(), &nested);
        if (!read)
            return fail(nested);
        out = std::move(*read);
    }

    template <typename Record> void record(const QString& property, std::shared_ptr<Record>& out, bool required = false)
    {
        const QJsonValue value = member(property, required);
        if (!ok() || value.isUndefined() || value.isNull())
            return;
        if (!value.isObject())
            return mismatch(property, "an object");
        Error nested;
        std::optional<Record> read = Record::fromJson(value.toObject(), &nested);
        if (!read)
            return fail(nested);
        out = std::make_shared<Record>(std::move(*read));
    }

    template <typename Record> void records(const QString& property, std::optional<QList<Record>>& out)
    {
        const QJsonValue value = member(property, false);
        if (!ok() || value.isUndefined() || value.isNull())
            return;
        if (!value.isArray())
            return mismatch(property, "an array");
        QList<Record> list;
        for (const QJsonValue element : value.toArray()) {
            if (!element.isObject())
                return mismatch(property, "an array of objects");
            Error nested;
            std::optional<Record> read = Record::fromJson(element.toObject(), &nested);
            if (!read)
                return fail(nested);
            list.append(std::move(*read));
        }
        out = std::move(list);
    }

private:
    QJsonValue member(const QString& property, bool required);
    void mismatch(const QString& property, const char* expected);
    void fail(const Error& nested);

    const QJsonObject& m_object;
    const JSONModel::KeyTable& m_keys;
    QString m_record;
    Error m_error;
};

class Writer
{
public:
    explicit Writer(const JSONModel::KeyTable& keys)
        : m_keys(keys)
    {
    }

    QJsonObject object() const { return m_object; }

    void text(const QString& property, const std::optional<QString>& value);
    void requiredText(const QString& property, const QString& value) { m_keys.insert(m_object, property, value); }
    void integer(const QString& property, qint64 value) { m_keys.insert(m_object, property, value); }
    void flag(const QString& property, bool value) { m_keys.insert(m_object, property, value); }
    void number(const QString& property, const std::optional<double>& value);
    void date(const QString& property, const QDateTime& value);
    void requiredDate(const QString& property, const QDateTime& value) { date(property, value); }
    void array(const QString& property, const std::optional<QJsonArray>& value);

    template <typename Record> void requiredRecord(const QString& property, const Record& value)
    {
        m_keys.insert(m_object, property, value.toJsonObject());
    }
    template <typename Record>
    void record(const QString& property, const std::shared_ptr<Record>& value, bool /*required*/ = false)
    {
        if (value)
            m_keys.insert(m_object, property, value->toJsonObject());
    }
    template <typename Record> void records(const QString& property, const std::optional<QList<Record>>& value)
    {
        if (!value)
            return;
        QJsonArray array;
        for (const Record& record : *value)
            array.append(record.toJsonObject());
        m_keys.insert(m_object, property, array);
    }

private:
    const JSONModel::KeyTable& m_keys;
    QJsonObject m_object;
};

// The record when the reader met no failure; otherwise none, and the error.
template <typename Record> std::optional<Record> result(const Reader& reader, Record&& record, Error* error)
{
    if (reader.ok())
        return std::optional<Record>(std::move(record));
    if (error)
        *error = reader.error();
    return std::nullopt;
}

// Compact JSON bytes of an object.
QByteArray toBytes(const QJsonObject& object);

} // namespace RecordJSON

// The JSON wrappers of a record type, the same for every record: fromJson from an
// object or from bytes (the error names the record), toJsonObject and toJson. Used in
// the record's source file, after its `keys()` table and its `fields(visitor, record)`
// template.
#define RECORD_JSON_WRAPPERS(Record)                                                                                   \
    std::optional<Record> Record::fromJson(const QJsonObject& object, Error* error)                                    \
    {                                                                                                                  \
        Record record;                                                                                                 \
        RecordJSON::Reader reader(object, keys(), QStringLiteral(#Record));                                            \
        fields(reader, record);                                                                                        \
        return RecordJSON::result(reader, std::move(record), error);                                                   \
    }                                                                                                                  \
    std::optional<Record> Record::fromJson(const QByteArray& json, Error* error)                                       \
    {                                                                                                                  \
        const std::optional<QJsonObject> object = RecordJSON::parseObject(json, QStringLiteral(#Record), error);       \
        return object ? fromJson(*object, error) : std::nullopt;                                                       \
    }                                                                                                                  \
    QJsonObject Record::toJsonObject() const                                                                           \
    {                                                                                                                  \
        RecordJSON::Writer writer(keys());                                                                             \
        fields(writer, *this);                                                                                         \
        return writer.object();                                                                                        \
    }                                                                                                                  \
    QByteArray Record::toJson() const                                                                                  \
    {                                                                                                                  \
        return RecordJSON::toBytes(toJsonObject());                                                                    \
    }
