/*
 * Looks up request headers and parses request bodies as JSON for the handlers.
 */
#include "ServiceRequest.h"

#include "RequestBody.h"

QByteArray headerValue(const HeaderList& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

std::optional<QJsonObject> ServiceRequest::jsonObject() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body->all(), &error);
    // A valid array such as [1] parses without error, so isObject refuses it separately.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}
