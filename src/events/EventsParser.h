#pragma once

#include "EventsObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class EventsLogContext;
struct EventsText;

// Reads the text of a change file into events. A line is a run of key=value pairs,
// each ended by ";", by a closing double quote or by the line feed that ends the
// event; quotes around a value are optional and nothing is escaped, so a value holds
// no quote, ";" or line feed. A key is compared in lower case. A line feed always ends
// the line's event (CR LF too), so a malformed line or a blank line never merges into
// the next one. An event that no line feed closes is dropped.
//
// Stateless: any number of threads may parse at once.
class EventsParser
{
public:
    EventsParser() = delete;

    // `utf8` must be valid UTF-8 (the file reader checks it); the events share it.
    // `keepAlive` owns memory that the bytes point into without owning it.
    static EventsList parse(const QByteArray& utf8, const EventsLogContext* context = nullptr,
                            std::shared_ptr<void> keepAlive = {});
    static EventsList parse(const QString& text, const EventsLogContext* context = nullptr);
    // The same events in slices of whole lines of about `sliceBytes` each, handed to
    // `onSlice` in text order as they are read, so that a caller that lets each slice
    // go holds only a few at once (several are parsed at once on several threads).
    // Answers the number of events.
    static qsizetype parseInSlices(const QByteArray& utf8, const std::function<void(EventsList&&)>& onSlice,
                                   std::shared_ptr<void> keepAlive = {}, qsizetype sliceBytes = StreamSliceBytes);

    // "yyyyMMddTHHmmss" followed by any zone designator, read as a UTC time (the
    // designator is not applied). Invalid for a text that does not follow it.
    static QDateTime dateFromISO8601String(const QString& text);

    // The activity kind stored for a kind code of the service.
    static qint64 activityKindForServiceKind(qint64 serviceKind);

    // Texts from this size on are parsed in slices on several threads.
    static constexpr qsizetype ParallelSliceBytes = 8 * 1024 * 1024;
    // The slices of parseInSlices: some 25,000 events each.
    static constexpr qsizetype StreamSliceBytes = 2 * 1024 * 1024;

private:
    // The events of the lines from `from` (a line's start) to `to` (a line's end or
    // the text's end) of the shared text.
    static EventsList parseLines(const std::shared_ptr<const EventsText>& shared, const char* from, const char* to);
    // The events of each slice between two bounds, on a thread each.
    static QList<EventsList> parseSlices(const std::shared_ptr<const EventsText>& shared,
                                         const QList<const char*>& bounds);
};
