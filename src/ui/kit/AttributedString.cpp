/*
 * Keeps a text and the list of runs that covers it without gaps. The setters go through modify,
 * which splits runs at the edges of the range and changes the pieces inside it; normalize then
 * joins equal neighbours. Two strings compare by text and runs, so the joined form lets the same
 * styling compare equal however it was built up.
 */
#include "ui/kit/AttributedString.h"

#include <algorithm>
#include <utility>

// A null text becomes an empty one, so a string built here is not null. An empty text gets no run,
// and its attributes are dropped.
AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
    : m_text(text.isNull() ? QString(QLatin1String("")) : text)
{
    if (!m_text.isEmpty())
        m_runs.append(Run{0, m_text.size(), attributes});
}

TextAttributes AttributedString::attributesAt(qsizetype index) const
{
    for (const Run& run : m_runs) {
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    }
    return {};
}

template <typename Change> void AttributedString::modify(qsizetype start, qsizetype length, Change change)
{
    const qsizetype size = m_text.size();
    // In a text of 10, start 4 and length 3 give [4, 7). A start of -2 becomes 0 and the length
    // counts from there; an end past the text is cut to 10.
    start = std::clamp<qsizetype>(start, 0, size);
    const qsizetype end = length < 0 ? size : std::min(size, start + length);
    if (start >= end)
        return;

    QList<Run> result;
    for (const Run& run : std::as_const(m_runs)) {
        const qsizetype runEnd = run.start + run.length;
        if (runEnd <= start || run.start >= end) {
            result.append(run);
            continue;
        }
        // A run [0, 10) changed over [4, 7) leaves three pieces: [0, 4) and [7, 10) as they were,
        // [4, 7) changed.
        if (run.start < start)
            result.append(Run{run.start, start - run.start, run.attributes});
        const qsizetype inStart = std::max(run.start, start);
        const qsizetype inEnd = std::min(runEnd, end);
        Run changed{inStart, inEnd - inStart, run.attributes};
        change(changed.attributes);
        result.append(changed);
        if (runEnd > end)
            result.append(Run{end, runEnd - end, run.attributes});
    }
    m_runs = std::move(result);
    normalize();
}

// Neither sorts nor checks the starts: the runs must already be in text order and touch one
// another.
void AttributedString::normalize()
{
    QList<Run> merged;
    for (const Run& run : std::as_const(m_runs)) {
        if (run.length <= 0)
            continue;
        if (!merged.isEmpty() && merged.last().attributes == run.attributes)
            merged.last().length += run.length;
        else
            merged.append(run);
    }
    m_runs = std::move(merged);
}

void AttributedString::setFont(const QFont& font, qsizetype start, qsizetype length)
{
    modify(start, length, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::setForegroundColor(const QColor& color, qsizetype start, qsizetype length)
{
    modify(start, length, [&](TextAttributes& a) { a.foregroundColor = color; });
}

void AttributedString::setParagraphStyle(const ParagraphStyle& style, qsizetype start, qsizetype length)
{
    modify(start, length, [&](TextAttributes& a) { a.paragraphStyle = style; });
}

void AttributedString::setUnderlineStyle(int style, qsizetype start, qsizetype length)
{
    modify(start, length, [&](TextAttributes& a) { a.underlineStyle = style; });
}

void AttributedString::setBaselineOffset(qreal offset, qsizetype start, qsizetype length)
{
    modify(start, length, [&](TextAttributes& a) { a.baselineOffset = offset; });
}

void AttributedString::setLink(const QString& link, qsizetype start, qsizetype length)
{
    modify(start, length, [&](TextAttributes& a) { a.link = link; });
}

void AttributedString::setAttributes(const TextAttributes& attributes, qsizetype start, qsizetype length)
{
    modify(start, length, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::append(const AttributedString& other)
{
    // Taken before the text grows: appended to 5 characters, a run that started at 0 starts at 5.
    const qsizetype offset = m_text.size();
    if (m_text.isNull())
        m_text = QLatin1String("");
    m_text += other.m_text;
    for (const Run& run : other.m_runs)
        m_runs.append(Run{run.start + offset, run.length, run.attributes});
    normalize();
}
