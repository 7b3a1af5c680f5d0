/*
 * Reads record members out of a JSON object and writes them into one, one method for each kind of
 * value. The Reader keeps its first error and does nothing after it, so a record's field list can
 * run to its end without a test at each line, and the result is judged once by ok(). The Writer
 * leaves absent values out, so they read back as absent.
 */
#include "RecordJSON.h"

#include "core/JsonText.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace RecordJSON {

std::optional<QJsonObject> parseObject(const QByteArray& json, const QString& record, Error* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = JsonText::read(json, &parseError);
    // Valid JSON can still be the wrong shape: "[1]" parses, but is refused as "not a JSON
    // object".
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error) {
            const QString reason = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                                : QStringLiteral("not a JSON object");
            *error = Error::withDescription(ErrorDomain, MalformedJSON,
                                            QStringLiteral("%1: malformed JSON (%2)").arg(record, reason));
        }
        return std::nullopt;
    }
    return document.object();
}

// The common first step of the readers. The value comes back even when a required one was missing,
// so callers must test ok() before they use it.
QJsonValue Reader::member(const QString& property, bool required)
{
    // Keeps the first error from being replaced by a later one.
    if (!ok())
        return {};
    const QJsonValue value = m_keys.value(m_object, property);
    if (required && (value.isUndefined() || value.isNull())) {
        m_error = Error::withDescription(
            ErrorDomain, MissingRequiredKey,
            QStringLiteral("%1: required key \"%2\" is missing or null").arg(m_record, m_keys.jsonKey(property)));
    }
    return value;
}

void Reader::mismatch(const QString& property, const char* expected)
{
    m_error = Error::withDescription(ErrorDomain, TypeMismatch,
                                     QStringLiteral("%1: key \"%2\" is not %3")
                                         .arg(m_record, m_keys.jsonKey(property), QString::fromLatin1(expected)));
}

// Takes over a nested record's error with its code, and puts this record's name in front: inside
// "A", the text "B: malformed" becomes "A.B: malformed".
void Reader::fail(const Error& nested)
{
    m_error = nested;
    m_error.userInfo.insert(Error::DescriptionKey, m_record + QStringLiteral(".") + nested.description());
}

void Reader::text(const QString& property, std::optional<QString>& out)
{
    const QJsonValue value = member(property, false);
    // Missing and null count the same, and leave `out` as it was.
    if (!ok() || value.isUndefined() || value.isNull())
        return;
    if (!value.isString())
        return mismatch(property, "a text");
    out = value.toString();
}

void Reader::requiredText(const QString& property, QString& out)
{
    const QJsonValue value = member(property, true);
    if (!ok())
        return;
    if (!value.isString())
        return mismatch(property, "a text");
    out = value.toString();
}

void Reader::integer(const QString& property, qint64& out)
{
    const QJsonValue value = member(property, true);
    if (!ok())
        return;
    if (!value.isDouble())
        return mismatch(property, "a number");
    const double number = value.toDouble();
    // A number no 64-bit integer can hold is a garbled answer, not a value to wrap.
    if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
        return mismatch(property, "a whole number");
    // toInteger keeps an integer beyond 2^53 exact, where the double would round it. The truncated
    // number serves only values with a fraction: 12.7 gives 12 and -12.7 gives -12.
    out = value.toInteger(static_cast<qint64>(std::trunc(number)));
}

// Takes true and false, or a number where anything but 0 is true; the text "true" is a mismatch.
void Reader::flag(const QString& property, bool& out)
{
    const QJsonValue value = member(property, true);
    if (!ok())
        return;
    if (value.isBool())
        out = value.toBool();
    else if (value.isDouble())
        out = value.toDouble() != 0;
    else
        mismatch(property, "a boolean");
}

void Reader::number(const QString& property, std::optional<double>& out)
{
    const QJsonValue value = member(property, false);
    if (!ok() || value.isUndefined() || value.isNull())
        return;
    if (!value.isDouble())
        return mismatch(property, "a number");
    out = value.toDouble();
}

void Reader::date(const QString& property, QDateTime& out)
{
    const QJsonValue value = member(property, false);
    if (!ok() || value.isUndefined() || value.isNull())
        return;
    if (!value.isString())
        return mismatch(property, "a date text");
    // The result is not tested: a text that gives no valid date raises no error here, unlike in
    // requiredDate.
    out = JSONModel::dateValue(value);
}

void Reader::requiredDate(const QString& property, QDateTime& out)
{
    const QJsonValue value = member(property, true);
    if (!ok())
        return;
    // No separate type test is needed, since whatever gives no valid date is refused below.
    out = JSONModel::dateValue(value);
    if (!out.isValid())
        mismatch(property, "a date text");
}

void Reader::array(const QString& property, std::optional<QJsonArray>& out)
{
    const QJsonValue value = member(property, false);
    if (!ok() || value.isUndefined() || value.isNull())
        return;
    if (!value.isArray())
        return mismatch(property, "an array");
    out = value.toArray();
}

void Writer::text(const QString& property, const std::optional<QString>& value)
{
    if (value)
        m_keys.insert(m_object, property, *value);
}

void Writer::number(const QString& property, const std::optional<double>& value)
{
    if (!value)
        return;
    // Whole numbers stay integers in the JSON text, as the service wrote them.
    const double number = *value;
    // The bound lies just under 2^53 (about 9.007e15), up to which a double holds each whole
    // number exactly. So 5.0 is written as 5, while 2.5 and 1e16 stay doubles.
    if (std::trunc(number) == number && std::abs(number) < 9.0e15)
        m_keys.insert(m_object, property, static_cast<qint64>(number));
    else
        m_keys.insert(m_object, property, number);
}

void Writer::date(const QString& property, const QDateTime& value)
{
    // An invalid date stands for "none" and gets no key.
    if (value.isValid())
        m_keys.insert(m_object, property, JSONModel::JSONObjectFromNSDate(value));
}

void Writer::array(const QString& property, const std::optional<QJsonArray>& value)
{
    if (value)
        m_keys.insert(m_object, property, *value);
}

QByteArray toBytes(const QJsonObject& object)
{
    // QJsonObject keeps its keys sorted, so the order in which the members were written does not
    // change the bytes.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace RecordJSON
