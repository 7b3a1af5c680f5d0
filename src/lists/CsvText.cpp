#include "CsvText.h"

#include <algorithm>
#include <cstring>

namespace {

bool isFormulaStart(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// The characters that put a cell in quotes whatever the separator.
bool isQuotedCharacter(char16_t c)
{
    return c == u',' || c == u';' || c == u'\t' || c == u'"' || c == u'\n' || c == u'\r';
}

// The guard of `cell` on a field's text: "'" before a character a spreadsheet would
// run, or before "'".
template <typename Text> bool isGuarded(const Text& field)
{
    return field.size() >= 2 && field.front() == '\'' && (isFormulaStart(QChar(field.at(1))) || field.at(1) == '\'');
}

} // namespace

namespace csvtext {

QString cell(const QString& text, const QString& separator)
{
    QString value = text;
    // A leading "'" is guarded too, so that the reader's strip of one "'" gives back
    // exactly the text.
    if (!value.isEmpty() && (isFormulaStart(value.front()) || value.front() == u'\''))
        value.prepend(u'\'');
    // Any of the separators a reader may take for the file's (",", ";", tab) is quoted
    // too: a spreadsheet set to another separator then still reads one cell.
    const bool needsQuotes =
        (!separator.isEmpty() && value.contains(separator)) ||
        std::any_of(value.cbegin(), value.cend(), [](QChar c) { return isQuotedCharacter(c.unicode()); });
    if (!needsQuotes)
        return value;
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

QString textOfUtf8(QByteArrayView utf8)
{
    QString text;
    while (utf8.startsWith("\xEF\xBB\xBF")) {
        text += QChar(0xFEFF);
        utf8 = utf8.sliced(3);
    }
    return text + QString::fromUtf8(utf8);
}

void appendCell(QByteArray& out, QByteArrayView utf8, QByteArrayView separator)
{
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    const bool guarded = !utf8.isEmpty() && (isFormulaStart(QChar(uchar(*begin))) || *begin == '\'');
    bool needsQuotes = std::any_of(begin, end, [](char c) { return isQuotedCharacter(char16_t(uchar(c))); });
    if (!needsQuotes && !separator.isEmpty())
        needsQuotes = std::search(begin, end, separator.begin(), separator.end()) != end;
    if (needsQuotes)
        out.append('"');
    if (guarded)
        out.append('\'');
    if (!needsQuotes) {
        out.append(utf8);
        return;
    }
    // Inner quotes doubled.
    for (const char* from = begin; from < end;) {
        const char* quote = static_cast<const char*>(std::memchr(from, '"', size_t(end - from)));
        const char* stop = quote ? quote + 1 : end;
        out.append(from, stop - from);
        if (quote)
            out.append('"');
        from = stop;
    }
    out.append('"');
}

QChar separatorOfLine(QStringView line)
{
    // Separators between quotes are part of a field: each quote opens or closes.
    qsizetype counts[3] = {};
    const QChar candidates[3] = {u',', u';', u'\t'};
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted)
            for (int i = 0; i < 3; ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
    }
    QChar best;
    qsizetype bestCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (counts[i] > bestCount) {
            bestCount = counts[i];
            best = candidates[i];
        }
    }
    return best;
}

QString headerWord(QString field)
{
    field.remove(u'\n').remove(u'\r').remove(u' ');
    return field.toLower();
}

bool RecordReader::addLine(QStringView line)
{
    if (!m_recordStarted) {
        m_fields.clear();
        m_field.clear();
        m_fieldWasQuoted = false;
        m_recordStarted = true;
        m_textAfterQuote = false;
    } else {
        // The record goes on inside a quoted field: the line end belongs to the field.
        m_field.append(u'\n');
    }
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (m_insideQuotes) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    m_field.append(u'"');
                    ++i;
                } else {
                    m_insideQuotes = false;
                }
            } else {
                m_field.append(c);
            }
        } else if (c == m_separator && !m_separator.isNull()) {
            // No separator splits nothing: a NUL is a character of its field.
            endField();
        } else if (c == u'"' && m_field.isEmpty() && !m_fieldWasQuoted) {
            m_insideQuotes = true;
            m_fieldWasQuoted = true;
        } else {
            m_textAfterQuote = m_textAfterQuote || m_fieldWasQuoted;
            m_field.append(c);
        }
    }
    if (m_insideQuotes)
        return false;
    endField();
    m_recordStarted = false;
    return true;
}

void RecordReader::endField()
{
    // The guard of `cell`: "'" before a character a spreadsheet would run, or before "'".
    if (isGuarded(m_field))
        m_field.remove(0, 1);
    m_fields.append(m_field);
    m_field.clear();
    m_fieldWasQuoted = false;
}

bool Utf8RecordReader::addLine(QByteArrayView line)
{
    if (!m_open)
        return split(line);
    // The record goes on inside a quoted field: the line end belongs to the field.
    m_pending.append('\n');
    m_pending.append(line);
    return split(m_pending);
}

bool Utf8RecordReader::split(QByteArrayView record)
{
    // The rules of RecordReader::addLine: a quote opens a field only at its start, two
    // quotes inside stand for one, a separator outside quotes ends the field.
    m_spans.resize(0);
    m_unquoted.resize(0);
    m_textAfterQuote = false;
    const qsizetype size = record.size();
    const char* text = record.data();
    qsizetype i = 0;
    for (;;) {
        if (i < size && text[i] == '"') {
            // Quoted: the text goes to the buffer, unquoted, with what follows the
            // closing quote up to the separator.
            const qsizetype start = m_unquoted.size();
            bool inside = true;
            ++i;
            while (i < size) {
                const char c = text[i];
                if (inside && c == '"') {
                    if (i + 1 < size && text[i + 1] == '"') {
                        m_unquoted.append('"');
                        i += 2;
                        continue;
                    }
                    inside = false;
                    ++i;
                    continue;
                }
                if (!inside && c == m_separator && m_separator != 0)
                    break;
                m_textAfterQuote = m_textAfterQuote || !inside;
                m_unquoted.append(c);
                ++i;
            }
            if (inside) {
                if (!m_open) {
                    m_pending = record.toByteArray();
                    m_open = true;
                }
                return false;
            }
            m_spans.append({start, m_unquoted.size() - start, true});
        } else {
            // No separator splits nothing: a NUL is a character of its field.
            const char* found = i < size && m_separator != 0
                                    ? static_cast<const char*>(std::memchr(text + i, m_separator, size_t(size - i)))
                                    : nullptr;
            const qsizetype end = found ? found - text : size;
            m_spans.append({i, end - i, false});
            i = end;
        }
        if (i >= size)
            break;
        ++i; // the separator
        if (i == size) {
            m_spans.append({i, 0, false});
            break;
        }
    }
    m_open = false;
    const QByteArrayView source = record.data() == m_pending.constData() ? QByteArrayView(m_pending) : record;
    m_fields.resize(0);
    for (const Span& span : std::as_const(m_spans)) {
        QByteArrayView field = (span.inBuffer ? QByteArrayView(m_unquoted) : source).sliced(span.start, span.length);
        if (isGuarded(field))
            field = field.sliced(1);
        m_fields.append(field);
    }
    return true;
}

} // namespace csvtext
