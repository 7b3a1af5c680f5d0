#include "MergeTagJson.h"

#include "core/JsonText.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>
#include <limits>

namespace MergeTagJson {

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString tagText(const QString& key, const QJsonObject& inner)
{
    return QStringLiteral("[[") + compact(QJsonObject{{key, inner}}) + QStringLiteral("]]");
}

std::optional<QJsonObject> parseObject(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = JsonText::read(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> text(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

namespace {
int saturated(double number)
{
    // A cast of a value outside the int range is undefined; clamp first.
    if (std::isnan(number))
        return 0;
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

int leadingInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? saturated(value) : 0;
}
} // namespace

std::optional<int> integer(const QJsonValue& value)
{
    if (value.isDouble())
        return saturated(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isString())
        return leadingInteger(value.toString());
    return std::nullopt;
}

} // namespace MergeTagJson
