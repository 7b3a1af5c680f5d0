#pragma once

#include <QByteArray>

#include <memory>

// The UTF-8 text of one change file, shared by the events read from it. `keepAlive`
// holds whatever owns the bytes when they are not the array's own (a mapped file).
struct EventsText
{
    QByteArray bytes;
    std::shared_ptr<void> keepAlive;
};

// The change-file grammar over UTF-8 bytes (every delimiter is ASCII, so a byte scan
// finds the same units as a scan of the decoded text). A pair is key=value; the value
// may open with a double quote and ends at the first double quote, ";" or line feed
// (a CR before that line feed is not part of it). After a closing quote and an
// optional ";", a line feed ends the event; a line feed where a key would start ends
// it too. A segment without "=" before a ";" is skipped.
namespace EventsGrammar {

// Calls onPair(keyBegin, keyEnd, valueBegin, valueEnd) for each pair and
// onLineEnd() at each line feed that ends a line, from `pos` to `end`; onLineEnd
// answers false to stop. Stops at a pair cut by the end of the text.
template <typename OnPair, typename OnLineEnd>
void scan(const char* pos, const char* const end, OnPair&& onPair, OnLineEnd&& onLineEnd)
{
    while (pos < end) {
        const char* separator = pos;
        while (separator < end && *separator != ';' && *separator != '=' && *separator != '\n')
            ++separator;
        if (separator == end)
            return;
        if (*separator != '=') {
            if (*separator == '\n' && !onLineEnd())
                return;
            pos = separator + 1;
            continue;
        }
        const char* valueBegin = separator + 1;
        if (valueBegin < end && *valueBegin == '"')
            ++valueBegin;
        const char* terminator = valueBegin;
        while (terminator < end && *terminator != '"' && *terminator != ';' && *terminator != '\n')
            ++terminator;
        if (terminator == end)
            return;
        const char* valueEnd = terminator;
        if (*terminator == '\n' && valueEnd > valueBegin && valueEnd[-1] == '\r')
            --valueEnd;
        onPair(pos, separator, valueBegin, valueEnd);
        pos = terminator;
        if (*pos == '"')
            ++pos;
        if (pos < end && *pos == ';')
            ++pos;
        if (pos + 1 < end && *pos == '\r' && pos[1] == '\n')
            ++pos;
        if (pos < end && *pos == '\n') {
            if (!onLineEnd())
                return;
            ++pos;
        }
    }
}

} // namespace EventsGrammar
