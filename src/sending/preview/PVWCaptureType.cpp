#include "PVWCaptureType.h"

#include <QJsonArray>

PVWCaptureType PVWCaptureType::fromObject(const QJsonObject& object)
{
    PVWCaptureType type;
    type.PVWid = object.value(QStringLiteral("id")).toInteger();
    type.PVWdescription = object.value(QStringLiteral("description")).toString();
    type.PVWisWebmail = object.value(QStringLiteral("webmail")).toBool();
    const QJsonArray parameters = object.value(QStringLiteral("parameters")).toArray();
    for (const QJsonValue& parameter : parameters) {
        if (parameter.toObject().value(QStringLiteral("name")).toString() == u"NOIMAGE") {
            type.PVWisWithoutImage = true;
            break;
        }
    }
    return type;
}
