#include "LineSplitter.h"

#include <QtAlgorithms>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Characters tested together.
constexpr qsizetype kBlock = 16;

// One bit per character of the block (the lowest for the first) set where it may end a
// line: a line end or a NUL, all three <= CR. A character is <= CR exactly when
// subtracting CR with saturation gives zero.
unsigned stops(const char16_t* block)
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

unsigned stops(const char* block)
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

} // namespace

template <typename Char> bool BasicLineSplitter<Char>::feed(View text)
{
    const Char* chars = reinterpret_cast<const Char*>(text.data());
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype base = 0; base < size; base += kBlock) {
        unsigned bits = base + kBlock <= size ? stops(chars + base) : tailStops(chars + base, size - base);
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

template <typename Char> bool BasicLineSplitter<Char>::finish()
{
    return deliverCarry();
}

template <typename Char> bool BasicLineSplitter<Char>::deliverCarry()
{
    const bool goOn = m_consumer(m_carry);
    m_carry.resize(0); // keeps the allocation for the next cut line
    m_carrying = false;
    return goOn;
}

template class BasicLineSplitter<char16_t>;
template class BasicLineSplitter<char>;
