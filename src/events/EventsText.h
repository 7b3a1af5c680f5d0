#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>
#include <vector>

// The UTF-8 text of one change file and the places of its key=value pairs, shared by
// the events read from it. `keepAlive` holds whatever owns the bytes when they are
// not the array's own (a mapped file).
struct EventsText
{
    struct Pair
    {
        quint32 keyOffset;
        quint32 keyLength;
        quint32 valueOffset;
        quint32 valueLength;
    };

    QByteArray bytes;
    std::shared_ptr<void> keepAlive;
    std::vector<Pair> pairs;
};
