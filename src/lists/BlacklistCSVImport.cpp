/*
 * Reads the addresses of a blacklist file record by record and hands each one to a callback as
 * text. All reading goes through forEachRecord, which opens the file anew for each pass with the
 * separator and address column held in the members. So configSeparator has to come before
 * findEmailColumn, and both before importEmails, unless those members are set some other way. The
 * import pass also fills m_lineCounts, which tells what became of the lines read.
 */
#include "BlacklistCSVImport.h"

#include "AddressCell.h"
#include "CsvAddressColumn.h"
#include "CsvText.h"
#include "core/File.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

// Runs one pass over the file; `onRecord` answers false to end it early. Only a `counted` pass
// touches the line totals, so the short passes that look at the header or sample the columns leave
// them alone.
bool BlacklistCSVImport::forEachRecord(const std::function<bool(const QStringList&)>& onRecord, QString* error,
                                       const csvtext::RecordFile::RefusalConsumer& onRefused, bool counted)
{
    // An empty separator becomes the null QChar, which the reader takes as one field per line.
    csvtext::RecordFile file(m_sourceFile, m_separator.isEmpty() ? QChar() : m_separator.front());
    // The address holds no line end: a quote that joins lines there was a stray one.
    file.setSingleLineField(m_indexColumnEmail);
    // Set only while the reader runs, so that the refusal callback of importEmails can ask it how
    // far the refused span goes.
    m_file = &file;
    const bool read = file.run(
        [&](const QStringList& fields, qint64 line) {
            m_recordLine = line;
            m_recordEnd = file.recordEnd();
            return onRecord(fields);
        },
        onRefused ? onRefused : [](qint64, csvtext::Refusal) {}, error);
    m_file = nullptr;
    if (counted) {
        m_lineCounts.lines = file.linesRead();
        m_lineCounts.blank = file.blankLines();
        // Added, not assigned: the import pass has already counted the header record's own lines
        // here.
        m_lineCounts.header += file.directiveLines();
    }
    return read;
}

void BlacklistCSVImport::refuseLines(qint64 line, qint64 lastLine, qint64 count, csvtext::Refusal reason)
{
    // The first lines refused are named in the log; the count says how many in all.
    m_lineCounts.refused += count;
    if (m_lineCounts.refusals.size() < addressrows::Counts::kNamedRefusals) {
        m_lineCounts.refusals.append({line, std::max(line, lastLine), reason, csvtext::refusalText(reason)});
        QV_LOG_WARN("[BlacklistCSVImport] %1 line %2 refused: %3", m_sourceFile, line, csvtext::refusalText(reason));
    }
}

void BlacklistCSVImport::configSeparator()
{
    const QChar separator = csvtext::RecordFile::guessSeparator(m_sourceFile);
    m_separator = separator.isNull() ? QString() : QString(separator);
}

QStringList BlacklistCSVImport::getHeader()
{
    QStringList header;
    forEachRecord([&](const QStringList& fields) {
        header = fields;
        return false;
    });
    return header;
}

void BlacklistCSVImport::findEmailColumn()
{
    static const QStringList names{QStringLiteral("mail"), QStringLiteral("e-mail"), QStringLiteral("email"),
                                   QStringLiteral("email/domaine"), QStringLiteral("email/domain")};
    // Reset before the header is read, because forEachRecord passes this column to the reader as
    // the single-line field.
    m_indexColumnEmail = -1;
    m_isHeader = false;
    const QStringList header = getHeader();
    QList<int> candidates;
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (names.contains(csvtext::headerWord(header.at(i)))) {
            m_isHeader = true;
            // Columns with identical header text count as one candidate, the leftmost:
            // "email;name;email" gives only column 0.
            const int first = int(header.indexOf(header.at(i)));
            if (!candidates.contains(first))
                candidates.append(first);
        }
    }
    if (m_isHeader && candidates.size() == 1) {
        m_indexColumnEmail = candidates.first();
        return;
    }

    // No header word, or several different ones: the content of the first records decides, among
    // the candidates alone when there is a header.
    csvtext::AddressColumnVote vote;
    int record = 0;
    forEachRecord([&](const QStringList& fields) {
        const bool skip = record == 0 && m_isHeader;
        ++record;
        if (!skip)
            vote.add(fields);
        return record < csvtext::AddressColumnVote::kSampleRecords;
    });
    m_indexColumnEmail = vote.best([&](int column) { return !m_isHeader || candidates.contains(column); });
}

bool BlacklistCSVImport::importEmails(const std::function<bool(const QString&)>& onText, QString* error)
{
    const auto notice = newTaskNotification(m_notices);
    notice->setName(Strings::text(QStringLiteral("UcBlacklistEntries_ImportLoading")));
    notice->didBegin();
    // Progress by the share of the file read: counting the records first would read
    // a large file twice.
    const double total = double(std::max<qint64>(1, QFileInfo(m_sourceFile).size()));
    // Counts characters plus one per field against a size in bytes, so the share is approximate;
    // it is capped at 100 below.
    double read = 0;
    int shown = 0;
    qint64 done = 0;
    m_lineCounts = addressrows::Counts();
    bool first = true;
    bool stopped = false;
    const bool ok = forEachRecord(
        [&](const QStringList& fields) {
            for (const QString& field : fields)
                read += double(field.size() + 1);
            ++done;
            const qint64 span = m_recordEnd - m_recordLine + 1;
            if (first && m_isHeader) {
                first = false;
                m_lineCounts.header += span;
                return true;
            }
            first = false;
            const bool inRange = m_indexColumnEmail >= 0 && m_indexColumnEmail < fields.size();
            // A record too short to have the address column is judged as an empty cell.
            const QString cell = inRange ? fields.at(m_indexColumnEmail) : QStringLiteral("");
            if (const std::optional<csvtext::Refusal> refusal = csvtext::addressRefusal(QStringView(cell))) {
                refuseLines(m_recordLine, m_recordEnd, span, *refusal);
                return true;
            }
            // "Name <address>" gives its address, a cell of several its first.
            const addresscell::Found found = addresscell::addressOf(cell);
            // The increment comes first, so every such cell is counted though only the first ones
            // are named.
            if (!found.others.isEmpty() && ++m_lineCounts.severalAddresses <= addressrows::Counts::kNamedRefusals)
                m_lineCounts.leftOut.append({m_recordLine, found.others});
            if (!onText(found.address)) {
                stopped = true;
                return false;
            }
            ++m_lineCounts.written;
            // Keeps the totals adding up: a record over 3 lines gives 1 written and 2 continued.
            m_lineCounts.continued += span - 1;
            const int percent = int(std::min(100.0, read * 100.0 / total));
            if (percent > shown) {
                shown = percent;
                notice->didProgress(float(percent) / 100.0f);
                notice->setName(Strings::text(QStringLiteral("UcBlacklistEntries_ImportProgress")).arg(percent));
            }
            return true;
        },
        error,
        [this](qint64 line, csvtext::Refusal reason) {
            refuseLines(line, m_file ? m_file->spanEnd() : line, 1, reason);
        },
        true);
    if (m_lineCounts.refused > 0)
        QV_LOG_WARN("[BlacklistCSVImport] %1: %2 lines refused", m_sourceFile, m_lineCounts.refused);
    notice->didProgress(1.0f);
    notice->isProgressEnabled(false);
    notice->setKind(ok ? 1 : 3);
    notice->setName(Strings::text(QStringLiteral("UcBlacklistEntries_ImportLoadingFinished")));
    notice->didEndSuccessfully(ok && !stopped);
    return ok;
}

// Appends to what `array` already holds; addresses read before a failure stay in it.
bool BlacklistCSVImport::importEmailsInArray(QStringList& array, QString* error)
{
    return importEmails(
        [&](const QString& text) {
            array.append(text);
            return true;
        },
        error);
}
