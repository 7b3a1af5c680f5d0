/*
 * Holds the shared pieces of the CSV exports: field quoting, progress by whole percent and the
 * final write to disk.
 */
#include "ReportCsvFile.h"

#include "core/Log.h"
#include "lists/CsvText.h"

#include "core/AtomicFile.h"

namespace ReportCsvFile {

QString field(const QString& text)
{
    return csvtext::cell(text, Separator);
}

ProgressSteps::ProgressSteps(qsizetype total, Progress progress)
    : m_total(total)
    , m_progress(std::move(progress))
{
    // The start counts as the 0 % step: 101 updates at most, 0 to 100.
    if (m_progress) {
        m_progress(0, m_total);
        m_reported = 0;
    }
}

void ProgressSteps::rowWritten(qsizetype done)
{
    if (!m_progress || m_total <= 0)
        return;
    // Cut, not rounded: of 200 rows, the first gives 0.5, so 0, and tells nothing; the second
    // gives 1 and is told.
    const int percent = int(double(done) / double(m_total) * 100.0);
    if (percent == m_reported)
        return;
    m_reported = percent;
    m_progress(done, m_total);
}

bool write(const QString& path, const QString& text, const char* what)
{
    const QByteArray content = text.toUtf8();
    AtomicFile::Writer file(path);
    // The steps stop at the first failure, so a short write, counted in UTF-8 bytes, is not
    // committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        QV_LOG_WARN("%1 : %2", QString::fromLatin1(what), file.errorString());
        return false;
    }
    return true;
}

} // namespace ReportCsvFile
