#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QUrl>

// A request of an API client once it has ended, with what came back.
struct APIOperation
{
    QByteArray method;
    QUrl url;
    bool finished = false;
    // The HTTP status of the answer; 0 when no answer came (no connection, time-out,
    // refused address).
    int statusCode = 0;
    QByteArray body;
    // The answer's "Content-Type" header.
    QByteArray contentType;
    // Why the request failed: no connection, a time-out, or a status outside 200–299.
    Error error;

    bool succeeded() const { return error.isNull() && statusCode >= 200 && statusCode <= 299; }
    bool hasAnswer() const { return statusCode != 0; }
};
