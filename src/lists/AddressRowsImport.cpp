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

} // namespace

bool importFile(const QString& path, const FileLayout& layout, qint64 firstIndex, const RowWriter& write,
                Counts* counts, Error* error)
{
    Counts done;
    const auto finish = [&](bool ok) {
        if (counts)
            *counts = done;
        return ok;
    };
    if (layout.addressField < 0 || layout.fieldOfColumn.size() != layout.columns.size()) {
        if (error)
            *error = importError(QStringLiteral("no address field, or a column without its field"));
        return finish(false);
    }
    QStringList columns{QStringLiteral("Index"), QStringLiteral("State"), QStringLiteral("LocalPart"),
                        QStringLiteral("Domain")};
    columns += layout.columns;

    const auto refuse = [&](qint64 line, const QString& why) {
        // The first lines refused are named in the log; the count says how many in all.
        constexpr qint64 kNamedLines = 100;
        if (++done.refused <= kNamedLines)
            QV_LOG_WARN("[AddressRowsImport] %1 line %2 refused: %3", path, line, why);
    };

    // The file is read inside the write's transaction: each record becomes a row that
    // the writer stores before the next record is read.
    QString readError;
    bool readFailed = false;
    const BulkRowPusher rows = [&](BulkRow& row, const BulkRowEmitter& store) {
        csvtext::RecordFile file(path, layout.separator);
        bool first = true;
        bool stored = true;
        qint64 index = firstIndex;
        StringEmailAddress::Utf8AddressParts address;
        const bool read = file.runUtf8(
            [&](const QList<QByteArrayView>& fields, qint64 line) {
                if (first && layout.header) {
                    first = false;
                    return true;
                }
                first = false;
                if (layout.addressField >= fields.size() ||
                    !StringEmailAddress::splitValidEmailAddress(fields.at(layout.addressField), address)) {
                    refuse(line, QStringLiteral("no valid address"));
                    return true;
                }
                row.setInteger(IndexColumn, index++);
                row.setInteger(StateColumn, 0);
                row.setUtf8(LocalPartColumn, address.localPart);
                row.setUtf8(DomainColumn, address.domain);
                for (qsizetype c = 0; c < layout.fieldOfColumn.size(); ++c) {
                    const int field = layout.fieldOfColumn.at(c);
                    if (field < 0 || field >= fields.size())
                        continue;
                    // A null view would be written NULL: an empty field is an empty text.
                    const QByteArrayView value = fields.at(field);
                    row.setUtf8(FixedColumns + int(c), value.isNull() ? QByteArrayView("", 0) : value);
                }
                stored = store();
                if (stored)
                    ++done.written;
                return stored;
            },
            [&](qint64 line, csvtext::Refusal reason) { refuse(line, csvtext::refusalText(reason)); }, &readError);
        readFailed = !read;
        return read && stored;
    };
    const qint64 expected = csvtext::RecordFile::estimatedRecords(path);
    Error failure;
    const bool ok = write(columns, rows, expected, &failure);
    if (!ok) {
        done.written = 0;
        if (error)
            *error = readFailed ? importError(readError) : failure;
    }
    if (done.refused > 0)
        QV_LOG_WARN("[AddressRowsImport] %1: %2 lines refused", path, done.refused);
    return finish(ok);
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
