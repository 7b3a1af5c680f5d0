// The send document of a buffer, as far as the upload needs it: the send's identifier
// and kind, and the names of its file parts.
#include "Routing.h"

#include "campaigns/CampaignSendEntities.h"

#include <QJsonArray>

namespace {

QJsonArray partNames(const QList<QVariantMap>& entries, const QString& pattern)
{
    QJsonArray names;
    for (const QVariantMap& entry : entries)
        names.append(pattern.arg(entry.value(QStringLiteral("ID")).toString()));
    return names;
}

} // namespace

QJsonObject Routing::routingSendFromBuffer(RoutingSendBuffer& buffer)
{
    QJsonObject send;
    send.insert(QStringLiteral("id"), buffer.sendID());
    send.insert(QStringLiteral("kind"), buffer.entity ? buffer.entity->Kind() : buffer.kind);
    send.insert(QStringLiteral("embeddedImages"), partNames(buffer.embeddedImages, QStringLiteral("image.embedded.%1")));
    send.insert(QStringLiteral("cloudImages"), partNames(buffer.cloudImages, QStringLiteral("image.cloud.%1")));
    send.insert(QStringLiteral("attachments"), partNames(buffer.attachments, QStringLiteral("attached-%1")));
    return send;
}
