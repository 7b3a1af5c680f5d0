#pragma once

#include "CsvRecordFile.h"
#include "core/Error.h"
#include "storage/BulkRowWriter.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ListRepository;

// Imports the records of a CSV or text file as rows of an address table (a list's
// contacts, a campaign's recipients): one row per record whose address field holds a
// valid address, written through the table's compact writer in one transaction. The
// records are read on their UTF-8 bytes (csvtext::RecordFile::runUtf8) and bound as
// they are, with no object per row; the writer is told the row count estimated from
// the file's size, so that a large file takes its bulk path.
namespace addressrows {

// Where the fields of a file's records go.
struct FileLayout
{
    // As csvtext::RecordFile takes it (null: one field per line).
    QChar separator;
    // The first record names the columns: it is not imported.
    bool header = false;
    // The field holding the address.
    int addressField = -1;
    // Further columns of the table, each filled from a field of the record
    // (`fieldOfColumn`, same length; -1 or a field the record lacks leaves it NULL).
    QStringList columns;
    QList<int> fieldOfColumn;
    // In fieldOfColumn: the column takes the name of a "Name <address>" address field.
    static constexpr int kNameOfAddress = -2;
    // The field of names that takes the name of a "Name <address>" address when the
    // record leaves it empty; -1: none.
    int nameField = -1;

    // How the address field makes "LocalPart" and "Domain".
    enum class Addresses
    {
        // A record without a valid address is refused; a valid one is stored trimmed
        // and lower-cased.
        ValidOnly,
        // Every record gives a row: the address field is lower-cased, replaced by its
        // entry in `corrections` (exact key), and split at its first "@" (unless that is
        // its first or last character: it then stays whole as the local part), without
        // any check (a record without the field, or with no address field at all, leaves
        // both parts empty). The later analysis judges the addresses.
        AsRead
    };
    Addresses addresses = Addresses::ValidOnly;
    // AsRead: a record whose address field is empty (spaces aside) or missing is refused
    // rather than written as a contact without an address.
    bool refuseWithoutAddress = false;
    // Lower-cased address to its correction, in UTF-8 (AsRead only).
    QHash<QByteArray, QByteArray> corrections;
    // A column whose field the record lacks gets the empty text instead of NULL.
    bool emptyForMissing = false;
    // The fields the person was shown (-1: any number): a record with a value beyond
    // them is refused with its line number rather than losing that value unseen.
    int knownFields = -1;
    // Every field of a record is an address (or a cell of several, split as
    // addresscell::addressesOf splits it): each gives a contact of its own with the name
    // written before it, as a mail program's recipients are copied. The address column
    // is then the only one read; a record with a value that is no valid address is
    // refused whole.
    bool everyAddress = false;
};

// What became of every line of the source: lines == header + written - moreContacts +
// continued + refused + blank, always (accountsForEveryLine).
struct Counts
{
    // Lines read (records, for a source without lines).
    qint64 lines = 0;
    // Contacts written.
    qint64 written = 0;
    // The contacts beyond the first of the lines that gave several (lines of addresses).
    qint64 moreContacts = 0;
    // Lines refused: those the reader refused (an open quote's own line), and every
    // line of a record without a valid address, with a control character or too long.
    qint64 refused = 0;
    // Blank lines outside any record.
    qint64 blank = 0;
    // The lines of the header record, and a first line that named the separator.
    qint64 header = 0;
    // The later lines of contacts whose quoted values ran over several lines.
    qint64 continued = 0;

    struct Refused
    {
        // The line (for UnendedCard: how many cards).
        qint64 line = 0;
        // The last line the refusal covers: the line the open quote ran to, or the last
        // line of a record over several lines; `line` itself otherwise.
        qint64 lastLine = 0;
        csvtext::Refusal reason = csvtext::Refusal::NoValidAddress;
        // The reason for the log, with its details.
        QString why;
    };
    // The first refused lines (at most kNamedRefusals), in the source's order.
    static constexpr int kNamedRefusals = 100;
    QList<Refused> refusals;

    // Address cells that held several addresses: the first was taken, the others left
    // out (the first kNamedRefusals of them named with their line).
    struct LeftOut
    {
        qint64 line = 0;
        QStringList addresses;
    };
    qint64 severalAddresses = 0;
    QList<LeftOut> leftOut;
    // Cards of an address book that gave several e-mail addresses: one was taken (the
    // preferred, else the first), the others left out; the address taken from the first
    // such card, as the list shows it.
    qint64 cardsWithSeveralAddresses = 0;
    QString firstKeptOfSeveralAddresses;

    // The lines that gave a contact (or several).
    qint64 linesWithContacts() const { return written - moreContacts; }
    bool accountsForEveryLine() const { return lines == header + linesWithContacts() + continued + refused + blank; }
    // Something read was not taken whole: a line refused, or an address beside the one
    // taken from a cell or a card. The person is told.
    bool leftSomethingOut() const { return refused > 0 || severalAddresses > 0 || cardsWithSeveralAddresses > 0; }
};

// Told after each record read (header included) with the count so far; answers
// false to stop the import, which then writes nothing.
using RecordProgress = std::function<bool(qint64 records)>;

// A table's compact writer (ListRepository::writeContactRows,
// CampaignRepository::writeRecipientRows).
using RowWriter =
    std::function<bool(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows, Error* error)>;

// Every record is either written or refused with its line number and reason (Counts).
// Every row gets a fresh "ID", "State" 0, "Index" counted from `firstIndex` in the
// file's order, "LocalPart" and "Domain" as the address check gives them (trimmed and
// lower-cased), and each further column its field's text exactly as read (an empty
// field an empty text). A file that cannot be read, or a failed write, writes nothing
// and answers false with `error`.
bool importFile(const QString& path, const FileLayout& layout, qint64 firstIndex, const RowWriter& write,
                Counts* counts = nullptr, Error* error = nullptr, const RecordProgress& progress = {});
// The same from pasted text (csvtext::RecordFile::fromText).
bool importText(const QString& text, const FileLayout& layout, qint64 firstIndex, const RowWriter& write,
                Counts* counts = nullptr, Error* error = nullptr, const RecordProgress& progress = {});
// What importFile and importText would make of the source, without writing anything:
// the same counts and refusals. False (and `error`) when the source cannot be read.
bool judgeFile(const QString& path, const FileLayout& layout, Counts* counts, Error* error = nullptr);
bool judgeText(const QString& text, const FileLayout& layout, Counts* counts, Error* error = nullptr);

// Records that come from another reader (an address book): `source` runs its own loop
// and hands each record's fields (UTF-8) to `onRecord`, which answers false to stop;
// `source` answers false (with `readError`) when the reading failed. The rows are those
// of importFile; the layout's separator is not used.
using RecordConsumer = std::function<bool(const QList<QByteArrayView>& fields)>;
using RecordSource = std::function<bool(const RecordConsumer& onRecord, QString* readError)>;
bool importRecords(const RecordSource& source, qint64 expectedRecords, const FileLayout& layout, qint64 firstIndex,
                   const RowWriter& write, Counts* counts = nullptr, Error* error = nullptr,
                   const RecordProgress& progress = {});

// Into the contacts of a list, numbered after those it holds.
bool importContactFile(ListRepository& repository, const QString& path, const FileLayout& layout,
                       Counts* counts = nullptr, Error* error = nullptr);

} // namespace addressrows
