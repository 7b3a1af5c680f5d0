#pragma once

#include "AddressRowsImport.h"
#include "CsvRecordFile.h"
#include "core/TaskNotification.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Reads the column of addresses of a CSV or text file for a blacklist or the bounce
// list. Records are read as RFC 4180 writes them (quoted fields may hold separators and
// line ends), so a file exported by CSVExport reads back whole; blank lines are passed
// over. The file is streamed: memory stays flat whatever its size. A line that gives no
// address (see csvtext::RecordFile, and a value with a control character or longer than
// an address may be) is refused alone, logged with its number and counted.
//
// Order of use: setSourceFile, configSeparator, findEmailColumn, then importEmails (or
// importEmailsInArray).
class BlacklistCSVImport
{
public:
    void setSourceFile(const QString& path) { m_sourceFile = path; }
    // Where the import shows its progress; without it no notice is shown.
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    const QString& sourceFile() const { return m_sourceFile; }

    // The one of ",", ";" and tab that splits the first line into the most fields (the
    // first of equals, characters inside quotes aside); empty when none splits it.
    void configSeparator();
    const QString& separator() const { return m_separator; }
    // The fields of the first record.
    QStringList getHeader();
    // Sets indexColumnEmail (-1 when no column holds addresses) and isHeader: one
    // header word naming addresses ("mail", "e-mail", "email", "email/domaine",
    // "email/domain", spaces and line ends aside, any case) decides alone; several, or
    // none, are decided by the count of valid addresses in the first 51 records.
    void findEmailColumn();
    int indexColumnEmail() const { return m_indexColumnEmail; }
    void setIndexColumnEmail(int index) { m_indexColumnEmail = index; }
    bool isHeader() const { return m_isHeader; }

    // Hands over the text of the address column of every data record, as it stands
    // (an empty text when the record has no such field); `onText` answers false to
    // stop. A task notice shows the progress. False (and `error`) when the file cannot
    // be read.
    bool importEmails(const std::function<bool(const QString&)>& onText, QString* error = nullptr);
    bool importEmailsInArray(QStringList& array, QString* error = nullptr);
    // The lines the last import refused.
    qint64 refusedLines() const { return m_lineCounts.refused; }
    // What became of each line of the last import: `written` counts the lines whose
    // address text was handed over.
    const addressrows::Counts& lineCounts() const { return m_lineCounts; }

private:
    // Every record of the file in order (blank lines passed over), up to `onRecord`
    // answering false.
    bool forEachRecord(const std::function<bool(const QStringList&)>& onRecord, QString* error = nullptr,
                       const csvtext::RecordFile::RefusalConsumer& onRefused = {}, bool counted = false);
    void refuseLines(qint64 line, qint64 lastLine, qint64 count, csvtext::Refusal reason);

    QString m_sourceFile;
    TaskNotificationFactory m_notices;
    QString m_separator;
    int m_indexColumnEmail = -1;
    bool m_isHeader = false;
    qint64 m_recordLine = 0;
    qint64 m_recordEnd = 0;
    const csvtext::RecordFile* m_file = nullptr;
    addressrows::Counts m_lineCounts;
};
