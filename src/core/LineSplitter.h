#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <type_traits>

// Cuts text, fed in pieces of any size, into lines: CR and LF each end a line (so CR LF
// gives an empty line between two lines) and NUL characters are dropped. The text after
// the last line end is the last line, empty when the text ends with a line end: n line
// ends give n + 1 lines. Decoded text (UTF-16) and bytes of any character set in which
// CR, LF and NUL are single bytes (UTF-8, the ISO-8859 sets) follow the same rule.
//
// Lines that lie whole inside one piece reach the consumer without being copied.
template <typename Char> class BasicLineSplitter
{
public:
    using View = std::conditional_t<std::is_same_v<Char, char16_t>, QStringView, QByteArrayView>;
    // Returns false to stop.
    using Consumer = std::function<bool(View line)>;

    explicit BasicLineSplitter(const Consumer& consumer)
        : m_consumer(consumer)
    {
    }

    // False once the consumer has asked to stop.
    bool feed(View text);
    // Hands over the last line. False when the consumer asked to stop.
    bool finish();

private:
    bool deliverCarry();

    const Consumer& m_consumer;
    // The start of a line cut by the end of a piece or by a NUL.
    std::conditional_t<std::is_same_v<Char, char16_t>, QString, QByteArray> m_carry;
    bool m_carrying = false;
};

using LineSplitter = BasicLineSplitter<char16_t>;
using ByteLineSplitter = BasicLineSplitter<char>;

extern template class BasicLineSplitter<char16_t>;
extern template class BasicLineSplitter<char>;
