#pragma once

#include "ImportTarget.h"
#include "core/TaskNotification.h"
#include "lists/AddressRowsImport.h"

#include <QString>
#include <QStringList>

#include <optional>

// Reads text the user pasted: the addresses in it (for the blacklists), or contacts and
// recipients with their columns named from the first line. The text is read with the
// CSV reader's rules (RFC 4180 quoting; LF, CR LF or CR end a line; blank lines passed
// over). A reader may serve several pastes: each setContentString replaces the text.
class CopyPasteImport
{
public:
    void setContentString(const QString& text) { m_content = text; }
    void setSeparator(const QString& separator) { m_separator = separator.isEmpty() ? QChar() : separator.front(); }
    QString separator() const { return m_separator.isNull() ? QString() : QString(m_separator); }
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    void setEmailCorrections(const EmailCorrections& corrections) { m_corrections = corrections; }

    // The first line that is not blank (spaces and tabs only); none when there is no text.
    std::optional<QString> getFirstLine() const;
    // The one of ",", ";" and tab that splits the line most, the first of equals; empty
    // when none does.
    static QString detectPasteCopySeparatorsInFirstLine(QStringView line);
    // The separator of the first line; left as it was when there is no text.
    void configSeparator();

    // Appends every field of the text that is a valid address, as written (case and
    // spaces kept), in text order, duplicates included; the header line is passed over
    // when isHeader. Progress every 100 lines and at the last; the notice always ends,
    // at once for text without a line.
    void importEmailsInArray(QStringList& array);
    // The lines of the last importEmailsInArray that gave no address (logged with their
    // numbers).
    qint64 refusedLines() const { return m_lineCounts.refused; }
    // What became of each line of the last importEmailsInArray: `written` counts the
    // lines that gave at least one address.
    const addressrows::Counts& lineCounts() const { return m_lineCounts; }

    // Names the columns from the first record: a header word keeps the field as written
    // (and makes the first record a header), a valid address gives the e-mail caption,
    // anything else a numbered new-field caption.
    void configColumnName();
    const QStringList& columnName() const { return m_columnName; }
    bool isHeader() const { return m_isHeader; }

    // The rows of the text into the target: the column named "mail", "e-mail" or
    // "email" (any case), or given the e-mail caption, holds the address; each other
    // name is one field of the target, the stored field of that caption when there is
    // one, else a new one (Index from the target's field count + 2). Columns of the same
    // name share one field: the first one's values are kept. Run configSeparator and
    // configColumnName first.
    bool importRows(ImportTarget& target, qint64 storedFields, addressrows::Counts* counts = nullptr,
                    Error* error = nullptr);

private:
    QString m_content;
    QChar m_separator;
    TaskNotificationFactory m_notices;
    EmailCorrections m_corrections;
    QStringList m_columnName;
    bool m_isHeader = false;
    addressrows::Counts m_lineCounts;
};
