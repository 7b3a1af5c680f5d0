#pragma once

#include "ImportTarget.h"
#include "core/TaskNotification.h"
#include "lists/AddressRowsImport.h"

#include <QString>
#include <QStringList>

#include <optional>

// Reads a CSV or text file, or pasted text, into a list's contacts or a campaign's
// recipients. Records are read as RFC 4180 writes them (a quoted field may hold the
// separator, doubled quotes and line ends); a file is decoded once in the character set
// found on its start and streamed; pasted text ends its lines at LF, CR LF or CR. Blank
// lines are passed over. The rows go through the table's bulk path, one transaction:
// a failed read writes no row.
//
// Order of use: set the source, then either importRows(target) (new fields: the
// columns are worked out here), or configColumnName, the user's mapping of
// columnName(), and importRows(target, selection) on the same reader.
class CSVImport
{
public:
    void setSourceFile(const QString& path);
    void setPasteContent(const QString& text);
    bool isCsvImport() const { return !m_sourceFile.isEmpty(); }
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    void setEmailCorrections(const EmailCorrections& corrections) { m_corrections = corrections; }

    // The one of ",", ";" and tab that splits the first line most (the first of equals,
    // characters inside quotes aside); empty when none does. Left as it was when the
    // source has no line.
    void configSeparator();
    QString separator() const { return m_separator.isNull() ? QString() : QString(m_separator); }
    // Reads every record once; false (and `error`) when the source cannot be read, is a
    // file that is not text (textfilecheck), gives no record or no line that could be
    // imported. What an import of new fields would make of every line is then in
    // judgedCounts().
    bool checkSource(Error* error = nullptr);
    const addressrows::Counts& judgedCounts() const { return m_judged; }
    // The fields of the first record; none when the source gives no record.
    std::optional<QStringList> getHeader();

    // Works out the separator, whether the first record is a header (one of its fields
    // is a header word, line ends and spaces aside, any case), the address column (the
    // most valid addresses among the first 51 data records, the leftmost of equals;
    // column 0 when none) and one caption per column: the header's fields as written,
    // or numbered new-column captions; the address column's caption is the e-mail
    // caption. Columns the data has beyond the header get new-column captions. When
    // sampled addresses are written "Name <address>", their names go to the header's
    // column of names ("name", "nom") where it is empty, else to a last column, not the
    // source's (nameColumn).
    // A source without a header whose every value is an address, with a line of several
    // (recipients copied from a mail program, "Ann <a@x.fr>; Bob <b@y.fr>"), is a source
    // of addresses (everyAddress): one column of addresses, and one of their names when
    // some are written "Name <address>"; every address is a contact.
    void configColumnName();
    bool everyAddress() const { return m_everyAddress; }
    const QStringList& columnName() const { return m_columnName; }
    bool isHeader() const { return m_isHeader; }
    // The address column; -1 when the source gave no record.
    int indexColumnEmail() const { return m_indexColumnEmail; }
    // The column of the names of "Name <address>" addresses; -1 when none.
    int nameColumn() const { return m_nameColumn; }

    // Both imports refuse a file that is not text before anything is written.
    // New fields: every column but the address one becomes a field of the target
    // (Index 2, 3, ... in column order, captioned as its column), then every data
    // record a row: the address lower-cased, corrected and split at its first "@", the
    // other values as read. False (and `error`) when the source gives no record, a
    // field cannot be created or the rows cannot be written; the notice then ends as
    // failed.
    bool importRows(ImportTarget& target, addressrows::Counts* counts = nullptr, Error* error = nullptr);
    // Chosen fields: column p goes where `selection[p]` says (columns beyond it are
    // dropped; a record lacking a chosen column gives the field an empty text).
    // configColumnName must have run on this reader.
    bool importRows(ImportTarget& target, const ColumnSelection& selection, addressrows::Counts* counts = nullptr,
                    Error* error = nullptr);

private:
    // Every record up to `onRecord` answering false; false when the source cannot be read.
    bool forEachRecord(const std::function<bool(const QStringList&)>& onRecord);
    bool write(ImportTarget& target, addressrows::FileLayout& layout, class ImportNotice& notice,
               addressrows::Counts* counts, Error* error);
    // True (and `error`) when the source is a file that is not text (textfilecheck).
    bool isNotText(Error* error) const;
    // The reading rules of this source on a layout.
    void setReading(addressrows::FileLayout& layout) const;
    // The layout of new fields, each column's field described in `fields` (a column's
    // field identifier is made afresh).
    addressrows::FileLayout newFieldsLayout(QList<QVariantMap>& fields) const;

    QString m_sourceFile;
    QString m_pasteContent;
    TaskNotificationFactory m_notices;
    EmailCorrections m_corrections;
    QChar m_separator;
    QStringList m_columnName;
    bool m_isHeader = false;
    int m_indexColumnEmail = -1;
    int m_nameColumn = -1;
    int m_nameField = -1;
    bool m_everyAddress = false;
    addressrows::Counts m_judged;
};

namespace csvimport {

// The header words: a first record holding one of them is a header.
bool isHeaderWord(const QString& field);
// Whether records are lines of addresses only (each value an address or a cell of
// several), one of them with several.
bool isSourceOfAddresses(const QList<QStringList>& records);

} // namespace csvimport
