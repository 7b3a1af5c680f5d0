#pragma once

// A test-only route of the service (under "standin/"), posted with the application's own
// credential, which the service set up in the home, as the walks script the service.
#include "api/APIClient.h"
#include "api/APIHttpClient.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

namespace walk {

// True when the route answered with success.
inline bool postStandIn(const QString& path, const QJsonObject& body, int timeoutMs = 60'000)
{
    const APIHttpClient client(APIClient::serviceBaseURL());
    int status = -1;
    client.postPath(
        path, body, [&status](const APIOperation& operation, const QByteArray&) { status = operation.statusCode; },
        [&status](const APIOperation& operation, const Error&) { status = operation.statusCode; });
    QElapsedTimer timer;
    timer.start();
    while (status < 0 && timer.elapsed() < timeoutMs)
        QTest::qWait(50);
    return status >= 200 && status < 300;
}

} // namespace walk
