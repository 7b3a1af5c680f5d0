#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtAlgorithms>

#include <functional>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linestops {

// Characters tested together.
constexpr qsizetype kBlock = 16;

// One bit per character of the block (the lowest for the first) set where it may end a
// line: a line end or a NUL, all three <= CR. A character is <= CR exactly when
// subtracting CR with saturation gives zero.
inline unsigned stops(const char16_t* block)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i zero = _mm_setzero_si128();
    const __m128i low =
        _mm_cmpeq_epi16(_mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), cr), zero);
    const __m128i high =
        _mm_cmpeq_epi16(_mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8)), cr), zero);
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
#else
    unsigned bits = 0;
    for (qsizetype j = 0; j < kBlock; ++j)
        bits |= unsigned(block[j] <= u'\r') << j;
    return bits;
#endif
}

inline unsigned stops(const char* block)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(chars, cr), _mm_setzero_si128())));
#else
    unsigned bits = 0;
    for (qsizetype j = 0; j < kBlock; ++j)
        bits |= unsigned(static_cast<unsigned char>(block[j]) <= '\r') << j;
    return bits;
#endif
}

// The same for the last characters, fewer than a block.
template <typename Char> unsigned tailStops(const Char* chars, qsizetype count)
{
    unsigned bits = 0;
    for (qsizetype j = 0; j < count; ++j)
        bits |= unsigned(static_cast<std::make_unsigned_t<Char>>(chars[j]) <= '\r') << j;
    return bits;
}

} // namespace linestops

// Cuts text, fed in pieces of any size, into lines: CR and LF each end a line (so CR LF
// gives an empty line between two lines) and NUL characters are dropped. The text after
// the last line end is the last line, empty when the text ends with a line end: n line
// ends give n + 1 lines. Decoded text (UTF-16) and bytes of any character set in which
// CR, LF and NUL are single bytes (UTF-8, the ISO-8859 sets) follow the same rule.
//
// Lines that lie whole inside one piece reach the consumer without being copied. The
// consumer is a std::function unless a reader that wants each line handled in place
// names its own callable type.
template <typename Char,
          typename LineConsumer =
              std::function<bool(std::conditional_t<std::is_same_v<Char, char16_t>, QStringView, QByteArrayView> line)>>
class BasicLineSplitter
{
public:
    using View = std::conditional_t<std::is_same_v<Char, char16_t>, QStringView, QByteArrayView>;
    // Returns false to stop.
    using Consumer = LineConsumer;

    explicit BasicLineSplitter(const Consumer& consumer)
        : m_consumer(consumer)
    {
    }

    // False once the consumer has asked to stop.
    bool feed(View text)
    {
        const Char* chars = reinterpret_cast<const Char*>(text.data());
        const qsizetype size = text.size();
        qsizetype start = 0;
        for (qsizetype base = 0; base < size; base += linestops::kBlock) {
            unsigned bits = base + linestops::kBlock <= size ? linestops::stops(chars + base)
                                                             : linestops::tailStops(chars + base, size - base);
            for (; bits != 0; bits &= bits - 1) {
                const qsizetype i = base + qCountTrailingZeroBits(bits);
                const Char c = chars[i];
                if (c == '\n' || c == '\r') {
                    const View piece(chars + start, i - start);
                    start = i + 1;
                    if (m_carrying) {
                        m_carry.append(piece);
                        if (!deliverCarry())
                            return false;
                    } else if (!m_consumer(piece)) {
                        return false;
                    }
                } else if (c == '\0') {
                    m_carry.append(View(chars + start, i - start));
                    m_carrying = true;
                    start = i + 1;
                }
            }
        }
        if (start < size) {
            m_carry.append(View(chars + start, size - start));
            m_carrying = true;
        }
        return true;
    }

    // Hands over the last line. False when the consumer asked to stop.
    bool finish() { return deliverCarry(); }

private:
    bool deliverCarry()
    {
        const bool goOn = m_consumer(View(m_carry));
        m_carry.resize(0); // keeps the allocation for the next cut line
        m_carrying = false;
        return goOn;
    }

    const Consumer& m_consumer;
    // The start of a line cut by the end of a piece or by a NUL.
    std::conditional_t<std::is_same_v<Char, char16_t>, QString, QByteArray> m_carry;
    bool m_carrying = false;
};

using LineSplitter = BasicLineSplitter<char16_t>;
using ByteLineSplitter = BasicLineSplitter<char>;

extern template class BasicLineSplitter<char16_t>;
extern template class BasicLineSplitter<char>;
