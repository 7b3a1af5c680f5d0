#include "LineSplitter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Characters scanned together: most blocks hold no line end and are skipped at once.
constexpr qsizetype kBlock = 32;

// Whether the block may hold a line end or a U+0000 (all three are <= CR).
bool mayEndALine(const char16_t* block)
{
#if defined(__SSE2__)
    // A character is <= CR exactly when subtracting CR with saturation gives zero.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i zero = _mm_setzero_si128();
    __m128i hits = zero;
    for (qsizetype j = 0; j < kBlock; j += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + j));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi16(_mm_subs_epu16(chars, cr), zero));
    }
    return _mm_movemask_epi8(hits) != 0;
#else
    bool found = false;
    for (qsizetype j = 0; j < kBlock; ++j)
        found |= block[j] <= u'\r';
    return found;
#endif
}

} // namespace

bool LineSplitter::feed(QStringView text)
{
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        if (i + kBlock <= size && !mayEndALine(chars + i)) {
            i += kBlock;
            continue;
        }
        for (const qsizetype blockEnd = qMin(size, i + kBlock); i < blockEnd; ++i) {
            const char16_t c = chars[i];
            if (c > u'\r')
                continue;
            if (c == u'\n' || c == u'\r') {
                const QStringView piece(chars + start, i - start);
                start = i + 1;
                if (m_carrying) {
                    m_carry.append(piece);
                    if (!deliverCarry())
                        return false;
                } else if (!m_consumer(piece)) {
                    return false;
                }
            } else if (c == u'\0') {
                m_carry.append(QStringView(chars + start, i - start));
                m_carrying = true;
                start = i + 1;
            }
        }
    }
    if (start < size) {
        m_carry.append(QStringView(chars + start, size - start));
        m_carrying = true;
    }
    return true;
}

bool LineSplitter::finish()
{
    return deliverCarry();
}

bool LineSplitter::deliverCarry()
{
    const bool goOn = m_consumer(m_carry);
    m_carry.resize(0); // keeps the allocation for the next cut line
    m_carrying = false;
    return goOn;
}
