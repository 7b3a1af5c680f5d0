#include "PageMessages.h"

#include "core/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace PageMessages {

QJsonValue changeDetail(const QString& json)
{
    // Inside an array, so that a detail may be any value and not only an object.
    QJsonParseError error{};
    const QJsonDocument document = JsonText::read(QByteArray("[") + json.toUtf8() + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return QJsonValue::Undefined;
    return document.array().at(0);
}

Answer callAnswer(const QString& result)
{
    const QJsonObject answer = JsonText::read(result.toUtf8()).object();
    if (answer.contains(QStringLiteral("value")))
        return {true, answer.value(QStringLiteral("value")), QString()};
    return {false, QJsonValue::Undefined,
            answer.isEmpty() ? QStringLiteral("page scripts not loaded")
                             : answer.value(QStringLiteral("error")).toString()};
}

bool applyCodeEdit(QString& text, const QJsonObject& edit)
{
    const qint64 at = edit.value(QStringLiteral("at")).toInteger(-1);
    const qint64 removed = edit.value(QStringLiteral("removed")).toInteger(-1);
    // Compared without adding them: both come from the page and may be as large as any.
    if (at < 0 || removed < 0 || at > text.size() || removed > text.size() - at)
        return false;
    const QString inserted = edit.value(QStringLiteral("text")).toString();
    if (text.size() - removed + inserted.size() != edit.value(QStringLiteral("length")).toInteger(-1))
        return false;
    text.replace(at, removed, inserted);
    return true;
}

} // namespace PageMessages
