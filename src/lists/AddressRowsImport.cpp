#include "AddressRowsImport.h"

#include "AddressCell.h"
#include "CsvRecordFile.h"
#include "ListRepository.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"

namespace addressrows {

namespace {

Error importError(const QString& description)
{
    return Error::withDescription(QStringLiteral("AddressRowsImport"), 1, description);
}

// The fixed columns, in the order the producer sets them.
enum FixedColumn
{
    IndexColumn,
    StateColumn,
    LocalPartColumn,
    DomainColumn,
    FixedColumns
};

// Binds the fields of one record to a row as the layout says.
class RowBinder
{
public:
    RowBinder(const FileLayout& layout, qint64 firstIndex)
        : m_layout(layout)
        , m_index(firstIndex)
    {
    }

    // False when the record gives no row, `why()` and `reason()` then say why. A null
    // `row`: the record is only judged.
    bool bind(BulkRow* row, const QList<QByteArrayView>& fields)
    {
        const int addressField = m_layout.addressField;
        if (m_layout.knownFields >= 0) {
            for (qsizetype f = m_layout.knownFields; f < fields.size(); ++f) {
                if (!fields.at(f).trimmed().isEmpty()) {
                    m_reason = csvtext::Refusal::TooManyValues;
                    m_why = QStringLiteral("%1 values where the columns are %2")
                                .arg(fields.size())
                                .arg(m_layout.knownFields);
                    return false;
                }
            }
        }
        QByteArrayView address =
            addressField >= 0 && addressField < fields.size() ? fields.at(addressField) : QByteArrayView();
        // The spaces around an address (tabs among them) are the cell's: it is judged and
        // stored without them.
        address = trimmed(address, m_trimmed);
        if (const std::optional<csvtext::Refusal> refusal = csvtext::addressRefusal(address))
            return refuse(*refusal);
        // "Name <address>" and cells of several addresses give their (first) address.
        m_others.clear();
        m_name.clear();
        if (addresscell::addressOf(address, m_cellAddress, &m_others, &m_name))
            address = m_cellAddress;
        if (m_layout.addresses == FileLayout::Addresses::ValidOnly) {
            if (addressField >= fields.size() || !StringEmailAddress::splitValidEmailAddress(address, m_address))
                return refuse(csvtext::Refusal::NoValidAddress);
        } else {
            // A line without an address is no contact: kept, it would read as the
            // duplicate of every other such line.
            if (m_layout.refuseWithoutAddress && address.isEmpty())
                return refuse(csvtext::Refusal::NoValidAddress, QStringLiteral("no address"));
            splitAsRead(address);
        }
        if (row)
            setColumns(*row, fields);
        return true;
    }

    // The addresses of a record of addresses (FileLayout::everyAddress), each with its
    // name; false (`why()` and `reason()` set) when it holds none, or a value that is
    // no valid address.
    bool takeAddresses(const QList<QByteArrayView>& fields)
    {
        m_named.clear();
        for (const QByteArrayView field : fields) {
            // As in bind: the spaces around a value (tabs among them) are not its own.
            const QString cell = QString::fromUtf8(field).trimmed();
            if (cell.isEmpty())
                continue;
            if (std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.unicode() < 0x20 || c == u'\x7F'; }))
                return refuse(csvtext::Refusal::ControlCharacter);
            const QList<addresscell::Named> named = addresscell::addressesOf(cell);
            if (named.isEmpty())
                return refuse(csvtext::Refusal::NoValidAddress,
                              QStringLiteral("\"%1\" is no valid address beside the others").arg(cell));
            for (const addresscell::Named& one : named) {
                if (const std::optional<csvtext::Refusal> refusal = csvtext::addressRefusal(QStringView(one.address)))
                    return refuse(*refusal);
                m_named.append({one.address.trimmed().toUtf8(), one.name.toUtf8()});
            }
        }
        if (m_named.isEmpty())
            return refuse(csvtext::Refusal::NoValidAddress, QStringLiteral("no address"));
        return true;
    }
    qsizetype addressesTaken() const { return m_named.size(); }
    // The row of the n-th address takeAddresses found; a null `row`: judged only.
    void bindTaken(BulkRow* row, qsizetype n)
    {
        m_name = m_named.at(n).second;
        splitAsRead(m_named.at(n).first);
        if (row)
            setColumns(*row, {});
    }

    const QString& why() const { return m_why; }
    csvtext::Refusal reason() const { return m_reason; }
    // The addresses of the last bound cell that were left out.
    const QStringList& others() const { return m_others; }

private:
    bool refuse(csvtext::Refusal reason, const QString& why = QString())
    {
        m_reason = reason;
        m_why = why.isEmpty() ? csvtext::refusalText(reason) : why;
        return false;
    }

    // Without ASCII spaces, and without the Unicode ones a web page's copy leaves
    // (no-break spaces), which only a value ending in a non-ASCII byte may have.
    static QByteArrayView trimmed(QByteArrayView value, QByteArray& buffer)
    {
        value = value.trimmed();
        if (value.isEmpty() || (!(value.front() & 0x80) && !(value.back() & 0x80)))
            return value;
        const QString text = QString::fromUtf8(value);
        const QString bare = text.trimmed();
        if (bare.size() == text.size())
            return value;
        buffer = bare.toUtf8();
        return buffer;
    }

    void setColumns(BulkRow& row, const QList<QByteArrayView>& fields)
    {
        row.setInteger(IndexColumn, m_index++);
        row.setInteger(StateColumn, 0);
        row.setUtf8(LocalPartColumn, notNull(m_address.localPart));
        row.setUtf8(DomainColumn, notNull(m_address.domain));
        for (qsizetype c = 0; c < m_layout.fieldOfColumn.size(); ++c) {
            const int field = m_layout.fieldOfColumn.at(c);
            if (field == FileLayout::kNameOfAddress) {
                row.setUtf8(FixedColumns + int(c), notNull(QByteArrayView(m_name)));
                continue;
            }
            const bool takesName = field >= 0 && field == m_layout.nameField && !m_name.isEmpty() &&
                                   (field >= fields.size() || fields.at(field).trimmed().isEmpty());
            if (takesName) {
                row.setUtf8(FixedColumns + int(c), QByteArrayView(m_name));
                continue;
            }
            if (field < 0 || field >= fields.size()) {
                if (m_layout.emptyForMissing)
                    row.setUtf8(FixedColumns + int(c), QByteArrayView("", 0));
                continue;
            }
            row.setUtf8(FixedColumns + int(c), notNull(fields.at(field)));
        }
    }

    // A null view would be written NULL: an empty field is an empty text.
    static QByteArrayView notNull(QByteArrayView value) { return value.isNull() ? QByteArrayView("", 0) : value; }

    void splitAsRead(QByteArrayView value)
    {
        // Lower-cased: ASCII in place in the buffer, other text through Unicode rules.
        bool ascii = true;
        bool upper = false;
        for (const char c : value) {
            ascii = ascii && !(c & 0x80);
            upper = upper || (c >= 'A' && c <= 'Z');
        }
        QByteArrayView address = value;
        if (!ascii) {
            m_address.buffer = QString::fromUtf8(value).toLower().toUtf8();
            address = m_address.buffer;
        } else if (upper) {
            m_address.buffer = value.toByteArray().toLower();
            address = m_address.buffer;
        }
        if (!m_layout.corrections.isEmpty()) {
            const auto found = m_layout.corrections.constFind(QByteArray::fromRawData(address.data(), address.size()));
            if (found != m_layout.corrections.constEnd())
                address = *found;
        }
        // An "@" at either end splits nothing: the text stays whole in the local part, so
        // that the address reads as it was written ("name@", "@host"), not as a name alone.
        const qsizetype at = address.indexOf('@');
        const bool splits = at > 0 && at + 1 < address.size();
        m_address.localPart = splits ? address.first(at) : address;
        m_address.domain = splits ? address.sliced(at + 1) : QByteArrayView();
    }

    const FileLayout& m_layout;
    qint64 m_index;
    StringEmailAddress::Utf8AddressParts m_address;
    QString m_why;
    csvtext::Refusal m_reason = csvtext::Refusal::NoValidAddress;
    QByteArray m_cellAddress;
    QByteArray m_trimmed;
    QByteArray m_name;
    QStringList m_others;
    // The addresses of a record of addresses and their names, in UTF-8.
    QList<std::pair<QByteArray, QByteArray>> m_named;
};

// What a source tells of its lines besides its records: set while a record or a
// refusal is handed over (the last line it covers) and at the end (the totals).
struct SourceLines
{
    qint64 recordEnd = 0;
    qint64 spanEnd = 0;
    qint64 lines = -1; // -1: the records are the lines
    qint64 blank = 0;
    qint64 directive = 0;
};

// The records a file reader hands over, with their line numbers and the lines it refused.
using NumberedSource =
    std::function<bool(const csvtext::RecordFile::Utf8RecordConsumer& onRecord,
                       const csvtext::RecordFile::RefusalConsumer& onRefused, SourceLines& lines, QString* readError)>;

// Reads a record file for importNumbered.
bool runFile(csvtext::RecordFile& file, const FileLayout& layout,
             const csvtext::RecordFile::Utf8RecordConsumer& onRecord,
             const csvtext::RecordFile::RefusalConsumer& onRefused, SourceLines& lines, QString* readError)
{
    file.setSingleLineField(layout.addressField);
    lines.lines = 0; // counted at the end; the records' spans meanwhile
    const bool read = file.runUtf8(
        [&](const QList<QByteArrayView>& fields, qint64 line) {
            lines.recordEnd = file.recordEnd();
            return onRecord(fields, line);
        },
        [&](qint64 line, csvtext::Refusal reason) {
            lines.spanEnd = file.spanEnd();
            onRefused(line, reason);
        },
        readError);
    lines.lines = file.linesRead();
    lines.blank = file.blankLines();
    lines.directive = file.directiveLines();
    return read;
}

bool importNumbered(const QString& name, const NumberedSource& source, qint64 expected, const FileLayout& layout,
                    qint64 firstIndex, const RowWriter& write, Counts* counts, Error* error,
                    const RecordProgress& progress)
{
    Counts done;
    const auto finish = [&](bool ok) {
        if (counts)
            *counts = done;
        return ok;
    };
    const bool asRead = layout.addresses == FileLayout::Addresses::AsRead;
    if ((!asRead && layout.addressField < 0) || layout.fieldOfColumn.size() != layout.columns.size()) {
        if (error)
            *error = importError(QStringLiteral("no address field, or a column without its field"));
        return finish(false);
    }
    QStringList columns{QStringLiteral("Index"), QStringLiteral("State"), QStringLiteral("LocalPart"),
                        QStringLiteral("Domain")};
    columns += layout.columns;

    SourceLines sourceLines;
    const auto refuse = [&](qint64 line, qint64 lastLine, qint64 count, csvtext::Refusal reason, const QString& why) {
        // The first lines refused are named in the log; the count says how many in all.
        done.refused += count;
        if (done.refusals.size() < Counts::kNamedRefusals) {
            done.refusals.append({line, std::max(line, lastLine), reason, why});
            if (lastLine > line)
                QV_LOG_WARN("[AddressRowsImport] %1 line %2 (to line %3) refused: %4", name, line, lastLine, why);
            else
                QV_LOG_WARN("[AddressRowsImport] %1 line %2 refused: %3", name, line, why);
        }
    };

    // The source is read inside the write's transaction: each record becomes a row that
    // the writer stores before the next record is read. Without a writer the records
    // are only judged.
    QString readError;
    bool readFailed = false;
    bool stopped = false;
    const auto run = [&](BulkRow* row, const BulkRowEmitter& store) {
        RowBinder binder(layout, firstIndex);
        bool first = true;
        bool stored = true;
        qint64 records = 0;
        const auto taken = [&](qint64 line, qint64 span) {
            ++done.written;
            done.continued += span - 1;
            if (!binder.others().isEmpty()) {
                if (++done.severalAddresses <= Counts::kNamedRefusals)
                    done.leftOut.append({line, binder.others()});
            }
        };
        const bool read = source(
            [&](const QList<QByteArrayView>& fields, qint64 line) {
                ++records;
                // A record over several lines counts each of them.
                const qint64 span = sourceLines.lines < 0 ? 1 : std::max<qint64>(1, sourceLines.recordEnd - line + 1);
                if (first && layout.header) {
                    first = false;
                    done.header += span;
                } else if (layout.everyAddress) {
                    first = false;
                    if (!binder.takeAddresses(fields)) {
                        refuse(line, line + span - 1, span, binder.reason(), binder.why());
                    } else {
                        for (qsizetype n = 0; n < binder.addressesTaken(); ++n) {
                            binder.bindTaken(row, n);
                            stored = !row || store();
                            if (!stored)
                                return false;
                        }
                        taken(line, span);
                        done.written += binder.addressesTaken() - 1;
                        done.moreContacts += binder.addressesTaken() - 1;
                    }
                } else {
                    first = false;
                    if (!binder.bind(row, fields)) {
                        refuse(line, line + span - 1, span, binder.reason(), binder.why());
                    } else {
                        stored = !row || store();
                        if (!stored)
                            return false;
                        taken(line, span);
                    }
                }
                if (progress && !progress(records)) {
                    stopped = true;
                    return false;
                }
                return true;
            },
            [&](qint64 line, csvtext::Refusal reason) {
                const qint64 last = std::max(line, sourceLines.spanEnd);
                QString why = csvtext::refusalText(reason);
                if (last > line)
                    why += QStringLiteral(" (its quote runs to line %1)").arg(last);
                refuse(line, last, 1, reason, why);
            },
            sourceLines, &readError);
        readFailed = !read;
        done.lines = sourceLines.lines < 0 ? records : sourceLines.lines;
        done.blank = sourceLines.blank;
        // A separator directive is told with the header: it names how the columns read.
        done.header += sourceLines.directive;
        return read && stored && !stopped;
    };
    if (!write) {
        const bool read = run(nullptr, [] { return true; });
        if (!read && error)
            *error = importError(readFailed ? readError : QStringLiteral("the reading was stopped"));
        return finish(read);
    }
    const BulkRowPusher rows = [&](BulkRow& row, const BulkRowEmitter& store) { return run(&row, store); };
    Error failure;
    const bool ok = write(columns, rows, expected, &failure);
    if (!ok) {
        // Nothing was written: what was read is told as it is, but no contact.
        done.written = 0;
        done.moreContacts = 0;
        if (error) {
            if (readFailed)
                *error = importError(readError);
            else if (stopped)
                *error = importError(QStringLiteral("the import was stopped"));
            else
                *error = failure;
        }
    }
    if (done.refused > 0)
        QV_LOG_WARN("[AddressRowsImport] %1: %2 lines refused", name, done.refused);
    return finish(ok);
}

} // namespace

bool importFile(const QString& path, const FileLayout& layout, qint64 firstIndex, const RowWriter& write,
                Counts* counts, Error* error, const RecordProgress& progress)
{
    return importNumbered(
        path,
        [&](const csvtext::RecordFile::Utf8RecordConsumer& onRecord,
            const csvtext::RecordFile::RefusalConsumer& onRefused, SourceLines& lines, QString* readError) {
            csvtext::RecordFile file(path, layout.separator);
            return runFile(file, layout, onRecord, onRefused, lines, readError);
        },
        csvtext::RecordFile::estimatedRecords(path), layout, firstIndex, write, counts, error, progress);
}

bool importText(const QString& text, const FileLayout& layout, qint64 firstIndex, const RowWriter& write,
                Counts* counts, Error* error, const RecordProgress& progress)
{
    return importNumbered(
        QStringLiteral("pasted text"),
        [&](const csvtext::RecordFile::Utf8RecordConsumer& onRecord,
            const csvtext::RecordFile::RefusalConsumer& onRefused, SourceLines& lines, QString* readError) {
            const auto file = csvtext::RecordFile::fromText(text, layout.separator);
            return runFile(*file, layout, onRecord, onRefused, lines, readError);
        },
        csvtext::RecordFile::nonBlankLines(text), layout, firstIndex, write, counts, error, progress);
}

bool judgeFile(const QString& path, const FileLayout& layout, Counts* counts, Error* error)
{
    return importFile(path, layout, 0, RowWriter(), counts, error);
}

bool judgeText(const QString& text, const FileLayout& layout, Counts* counts, Error* error)
{
    return importText(text, layout, 0, RowWriter(), counts, error);
}

bool importRecords(const RecordSource& source, qint64 expectedRecords, const FileLayout& layout, qint64 firstIndex,
                   const RowWriter& write, Counts* counts, Error* error, const RecordProgress& progress)
{
    return importNumbered(
        QStringLiteral("records"),
        [&](const csvtext::RecordFile::Utf8RecordConsumer& onRecord, const csvtext::RecordFile::RefusalConsumer&,
            SourceLines&, QString* readError) {
            qint64 number = 0;
            return source([&](const QList<QByteArrayView>& fields) { return onRecord(fields, ++number); }, readError);
        },
        expectedRecords, layout, firstIndex, write, counts, error, progress);
}

bool importContactFile(ListRepository& repository, const QString& path, const FileLayout& layout, Counts* counts,
                       Error* error)
{
    const qint64 stored = repository.countContacts();
    if (stored < 0) {
        if (error)
            *error = repository.openError() ? repository.openError()
                                            : importError(QStringLiteral("the contacts could not be counted"));
        return false;
    }
    return importFile(
        path, layout, stored,
        [&](const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows, Error* e) {
            return repository.writeContactRows(columns, rows, expectedRows, e);
        },
        counts, error);
}

} // namespace addressrows
