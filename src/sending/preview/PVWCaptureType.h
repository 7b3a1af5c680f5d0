#pragma once

#include <QJsonObject>
#include <QString>

// A client type that the inbox-preview service can capture: a web mail or a mail
// program, read from one of the service's capture-type objects.
struct PVWCaptureType
{
    qint64 PVWid = 0;
    // The client's display name.
    QString PVWdescription;
    bool PVWisWebmail = false;
    // The client shows the message without its images (a parameter named "NOIMAGE").
    bool PVWisWithoutImage = false;

    static PVWCaptureType fromObject(const QJsonObject& object);
};
