#pragma once

#include "APIOperation.h"

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The operation queue of the API clients: one thread of its own with an event loop
// and one network access manager, so that requests may be started from any thread
// (the main thread, a background task) and several run at a time.
namespace NetworkQueue {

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
