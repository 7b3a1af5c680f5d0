#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <utility>

// Cuts bytes handed over in pieces into lines: LF, CR LF and CR each end one, and every
// other byte (a NUL too) is a byte of its line, unlike LineSplitter. A line cut by a
// piece's end waits for the rest of it in the next piece; at the end, what is left of it
// is the caller's (takeRest).
class LineCutter
{
public:
    // Hands each line that ends in `bytes` to onLine (a function of QByteArrayView
    // answering false to stop), without its end. False once onLine has asked to stop.
    template <typename OnLine> bool feed(QByteArrayView bytes, OnLine&& onLine)
    {
        const char* chars = bytes.data();
        const qsizetype size = bytes.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char c = chars[i];
            if (c == '\n' && m_afterCR) {
                // The LF of a CR LF.
                m_afterCR = false;
                start = i + 1;
                continue;
            }
            m_afterCR = false;
            if (c != '\n' && c != '\r')
                continue;
            m_afterCR = c == '\r';
            QByteArrayView line(chars + start, i - start);
            if (!m_cut.isEmpty()) {
                m_cut.append(line);
                line = m_cut;
            }
            const bool goOn = onLine(line);
            m_cut.resize(0); // keeps the allocation for the next cut line
            start = i + 1;
            if (!goOn)
                return false;
        }
        if (start < size)
            m_cut.append(bytes.sliced(start));
        return true;
    }

    // The start of a line that no end has closed yet, handed over once.
    bool hasRest() const { return !m_cut.isEmpty(); }
    QByteArray takeRest() { return std::exchange(m_cut, QByteArray()); }

    // The next bytes start a line of their own (the caller read the lines between): an LF
    // first in them ends a blank line.
    void startLine() { m_afterCR = false; }

private:
    // The start of a line cut by the end of what was fed.
    QByteArray m_cut;
    // The last line ended with a CR: an LF first in what follows ends nothing.
    bool m_afterCR = false;
};
