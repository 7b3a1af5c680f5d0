#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// Cuts decoded text, fed in pieces of any size, into lines: CR and LF each end a line
// (so CR LF gives an empty line between two lines) and U+0000 characters are dropped.
// The text after the last line end is the last line, empty when the text ends with a
// line end: n line ends give n + 1 lines.
//
// Lines that lie whole inside one piece reach the consumer without being copied.
class LineSplitter
{
public:
    // Returns false to stop.
    using Consumer = std::function<bool(QStringView line)>;

    explicit LineSplitter(const Consumer& consumer)
        : m_consumer(consumer)
    {
    }

    // False once the consumer has asked to stop.
    bool feed(QStringView text);
    // Hands over the last line. False when the consumer asked to stop.
    bool finish();

private:
    bool deliverCarry();

    const Consumer& m_consumer;
    QString m_carry; // the start of a line cut by the end of a piece or by a U+0000
    bool m_carrying = false;
};
