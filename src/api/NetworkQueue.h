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
//
// An answer is bounded by what its route may bring: it is read as it arrives, and one
// that grows beyond its bound (or announces a greater length) is cut off and fails the
// request (AnswerTooLarge), so that a faulty or hostile server cannot fill the memory.
// A download may be written to a file as it arrives instead of being held.
//
// Besides the silence limit of each request (its transfer time-out), an answer of the
// size of a JSON answer has a limit on its whole time: one that trickles in, a byte now
// and then, fails (AnswerTooSlow) rather than keep its caller waiting for good.
namespace NetworkQueue {

inline const QString ErrorDomain = QStringLiteral("NetworkQueue");
enum ErrorCode
{
    RefusedRedirect = 1,
    AnswerTooLarge = 2,
    AnswerNotStored = 3,
    AnswerTooSlow = 4
};

// The bound of the service's JSON answers, and of pictures (captures, images).
inline constexpr qint64 JSONAnswerLimit = 8 * 1024 * 1024;
inline constexpr qint64 ImageAnswerLimit = 64 * 1024 * 1024;
// The whole time a JSON answer may take, from the request's start to its last byte.
inline constexpr int JSONAnswerTimeMs = 90'000;
// No limit on the whole time: uploads and downloads of files, which report progress.
inline constexpr int NoAnswerTimeLimit = 0;
// The whole time chosen by the answer's kind: JSONAnswerTimeMs for an answer held in
// memory within the JSON bound, none for a file or a larger answer.
inline constexpr int AnswerTimeByKind = -1;

// What an answer may be and where it goes.
struct Answer
{
    qint64 maxBytes = JSONAnswerLimit;
    // When set, a successful answer's body is written to this file as it arrives (through
    // the checked writer: the old file stays whole when a write fails) and the
    // operation's body is left empty; the body of a refusal is held as usual.
    QString file;
    // The limit on the answer's whole time, in ms (see AnswerTimeByKind).
    int wholeTimeMs = AnswerTimeByKind;

    int effectiveWholeTimeMs() const
    {
        if (wholeTimeMs != AnswerTimeByKind)
            return wholeTimeMs;
        return file.isEmpty() && maxBytes <= JSONAnswerLimit ? JSONAnswerTimeMs : NoAnswerTimeLimit;
    }
};

// Makes the reply on the network thread.
using Start = std::function<QNetworkReply*(QNetworkAccessManager&)>;
// Called on the network thread when the request has ended.
using Done = std::function<void(APIOperation)>;

void start(const QByteArray& method, const QUrl& url, Start start, Done done, Answer answer = {});

// Starts the request and waits, at most `timeoutMs`, for its end; the operation
// carries a time-out error when it did not end in time. Never call it from a
// callback that runs on the network thread.
APIOperation startAndWait(const QByteArray& method, const QUrl& url, Start start, int timeoutMs, Answer answer = {});

} // namespace NetworkQueue
