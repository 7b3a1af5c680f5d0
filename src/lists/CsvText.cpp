#include "CsvText.h"

namespace {

bool isFormulaStart(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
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
    const bool needsQuotes = (!separator.isEmpty() && value.contains(separator)) || value.contains(u'"') ||
                             value.contains(u'\n') || value.contains(u'\r');
    if (!needsQuotes)
        return value;
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

bool RecordReader::addLine(QStringView line)
{
    if (!m_recordStarted) {
        m_fields.clear();
        m_field.clear();
        m_fieldWasQuoted = false;
        m_recordStarted = true;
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
        } else if (c == m_separator) {
            endField();
        } else if (c == u'"' && m_field.isEmpty() && !m_fieldWasQuoted) {
            m_insideQuotes = true;
            m_fieldWasQuoted = true;
        } else {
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
    if (m_field.size() >= 2 && m_field.front() == u'\'' && (isFormulaStart(m_field.at(1)) || m_field.at(1) == u'\''))
        m_field.remove(0, 1);
    m_fields.append(m_field);
    m_field.clear();
    m_fieldWasQuoted = false;
}

} // namespace csvtext
