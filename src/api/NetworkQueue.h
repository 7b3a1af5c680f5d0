#pragma once

#include "APIOperation.h"

#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The operation queue of the API clients: one thread of its own with an event loop
// and one network access manager, so that requests may be started from any thread
// (the main thread, a background task) and several run at a time.
//
// A redirection is followed only within the request's scheme, host and port: the
// requests carry the API credential, the session token and their bodies, which another
// address must not receive. One that leaves them fails the request (RefusedRedirect);
// any other 3xx answer is a failure too, like every status outside 200–299.
namespace NetworkQueue {

inline const QString ErrorDomain = QStringLiteral("NetworkQueue");
enum ErrorCode
{
    RefusedRedirect = 1
};

// Makes the reply on the network thread.
using Start = std::function<QNetworkReply*(QNetworkAccessManager&)>;
// Called on the network thread when the request has ended.
using Done = std::function<void(APIOperation)>;

void start(const QByteArray& method, const QUrl& url, Start start, Done done);

// Starts the request and waits, at most `timeoutMs`, for its end; the operation
// carries a time-out error when it did not end in time. Never call it from a
// callback that runs on the network thread.
APIOperation startAndWait(const QByteArray& method, const QUrl& url, Start start, int timeoutMs);

} // namespace NetworkQueue
