#include "AddressRowsImport.h"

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

    // False when the record gives no row, `why()` then says why.
    bool bind(BulkRow& row, const QList<QByteArrayView>& fields)
    {
        const int addressField = m_layout.addressField;
        if (m_layout.knownFields >= 0) {
            for (qsizetype f = m_layout.knownFields; f < fields.size(); ++f) {
                if (!fields.at(f).trimmed().isEmpty()) {
                    m_why = QStringLiteral("%1 values where the columns are %2")
                                .arg(fields.size())
                                .arg(m_layout.knownFields);
                    return false;
                }
            }
        }
        const QByteArrayView address =
            addressField >= 0 && addressField < fields.size() ? fields.at(addressField) : QByteArrayView();
        if (const std::optional<csvtext::Refusal> refusal = csvtext::addressRefusal(address)) {
            m_why = csvtext::refusalText(*refusal);
            return false;
        }
        if (m_layout.addresses == FileLayout::Addresses::ValidOnly) {
            if (addressField >= fields.size() || !StringEmailAddress::splitValidEmailAddress(address, m_address)) {
                m_why = QStringLiteral("no valid address");
                return false;
            }
        } else {
            splitAsRead(address);
        }
        row.setInteger(IndexColumn, m_index++);
        row.setInteger(StateColumn, 0);
        row.setUtf8(LocalPartColumn, notNull(m_address.localPart));
        row.setUtf8(DomainColumn, notNull(m_address.domain));
        for (qsizetype c = 0; c < m_layout.fieldOfColumn.size(); ++c) {
            const int field = m_layout.fieldOfColumn.at(c);
            if (field < 0 || field >= fields.size()) {
                if (m_layout.emptyForMissing)
                    row.setUtf8(FixedColumns + int(c), QByteArrayView("", 0));
                continue;
            }
            row.setUtf8(FixedColumns + int(c), notNull(fields.at(field)));
        }
        return true;
    }
    const QString& why() const { return m_why; }

private:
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
};

// The records a file reader hands over, with their line numbers and the lines it refused.
using NumberedSource = std::function<bool(const csvtext::RecordFile::Utf8RecordConsumer& onRecord,
                                          const csvtext::RecordFile::RefusalConsumer& onRefused, QString* readError)>;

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

    const auto refuse = [&](qint64 line, const QString& why) {
        // The first lines refused are named in the log; the count says how many in all.
        if (++done.refused <= Counts::kNamedRefusals) {
            done.refusals.append({line, why});
            QV_LOG_WARN("[AddressRowsImport] %1 line %2 refused: %3", name, line, why);
        }
    };

    // The source is read inside the write's transaction: each record becomes a row that
    // the writer stores before the next record is read.
    QString readError;
    bool readFailed = false;
    bool stopped = false;
    const BulkRowPusher rows = [&](BulkRow& row, const BulkRowEmitter& store) {
        RowBinder binder(layout, firstIndex);
        bool first = true;
        bool stored = true;
        qint64 records = 0;
        const bool read = source(
            [&](const QList<QByteArrayView>& fields, qint64 line) {
                ++records;
                if (first && layout.header) {
                    first = false;
                } else {
                    first = false;
                    if (!binder.bind(row, fields)) {
                        refuse(line, binder.why());
                    } else {
                        stored = store();
                        if (!stored)
                            return false;
                        ++done.written;
                    }
                }
                if (progress && !progress(records)) {
                    stopped = true;
                    return false;
                }
                return true;
            },
            [&](qint64 line, csvtext::Refusal reason) { refuse(line, csvtext::refusalText(reason)); }, &readError);
        readFailed = !read;
        return read && stored && !stopped;
    };
    Error failure;
    const bool ok = write(columns, rows, expected, &failure);
    if (!ok) {
        done.written = 0;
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
            const csvtext::RecordFile::RefusalConsumer& onRefused, QString* readError) {
            csvtext::RecordFile file(path, layout.separator);
            return file.runUtf8(onRecord, onRefused, readError);
        },
        csvtext::RecordFile::estimatedRecords(path), layout, firstIndex, write, counts, error, progress);
}

bool importText(const QString& text, const FileLayout& layout, qint64 firstIndex, const RowWriter& write,
                Counts* counts, Error* error, const RecordProgress& progress)
{
    return importNumbered(
        QStringLiteral("pasted text"),
        [&](const csvtext::RecordFile::Utf8RecordConsumer& onRecord,
            const csvtext::RecordFile::RefusalConsumer& onRefused, QString* readError) {
            return csvtext::RecordFile::fromText(text, layout.separator)->runUtf8(onRecord, onRefused, readError);
        },
        csvtext::RecordFile::nonBlankLines(text), layout, firstIndex, write, counts, error, progress);
}

bool importRecords(const RecordSource& source, qint64 expectedRecords, const FileLayout& layout, qint64 firstIndex,
                   const RowWriter& write, Counts* counts, Error* error, const RecordProgress& progress)
{
    return importNumbered(
        QStringLiteral("records"),
        [&](const csvtext::RecordFile::Utf8RecordConsumer& onRecord, const csvtext::RecordFile::RefusalConsumer&,
            QString* readError) {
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
