#pragma once

#include "Routing.h"

#include "storage/CampaignIndex.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// An upload's outcome as the main thread made it, for a worker to write.
struct Routing::Booking
{
    qint64 state = 0;
    QDateTime sentDate;
    QList<QVariantMap> sendUpdates;
    // The metadata's file and its text as the main thread left it; none for a routing
    // that does not save it.
    QString metadataFile;
    QByteArray metadataText;
    // Read by the worker for the main thread to refill the index entry with.
    QList<SendIndexObject> indexSends;
};
