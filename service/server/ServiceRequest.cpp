#include "ServiceRequest.h"

#include <QHttpServerRequest>

QByteArray ServiceRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : http.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

std::optional<QJsonObject> ServiceRequest::jsonObject() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(http.body(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}
