/*
 * Copies the rows of a database table into a target, or collects the addresses held in one of its
 * columns. The table is streamed through callbacks and may be read twice: once to find the address
 * column, then again for the rows themselves. Both importRows only prepare a layout; write adds
 * the reading rules they share, feeds the rows to the bulk import and ends the notice.
 * importEmails goes its own way and picks its column by counting valid addresses in a sample.
 */
#include "DatabaseImport.h"

#include "ImportNotice.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"

#include <QSet>

namespace databaseimport {

bool isEmailColumnName(const QString& name)
{
    // The name is lower-cased before the lookup, so entries have to be written in lower case.
    static const QSet<QString> names{QStringLiteral("mail"), QStringLiteral("e-mail"), QStringLiteral("email"),
                                     QStringLiteral("email/domaine")};
    return names.contains(name.toLower());
}

} // namespace databaseimport

namespace {

QString loadingName()
{
    return Strings::text(QStringLiteral("UcCampRecipients_ImportLoading"));
}

} // namespace

// A column name wins over contents: the leftmost column with a known name is taken without reading
// a row. Otherwise the first valid address met, row by row and left to right, decides.
int DatabaseImport::findEmailColumn(Error* error)
{
    const QStringList columns = m_table.columns();
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (databaseimport::isEmailColumnName(columns.at(c)))
            return int(c);
    }
    int found = -1;
    const bool read = m_table.readRows(
        [&](const QList<QByteArrayView>& cells) {
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (StringEmailAddress::isValidEmailAddress(QString::fromUtf8(cells.at(c)))) {
                    found = int(c);
                    // Stops the read at the first address; readRows must count such a stop as a
                    // success for `found` to be answered.
                    return false;
                }
            }
            return true;
        },
        error);
    // -1 stands for both a failed read and a table without addresses; the caller tells them apart
    // by `error`.
    return read ? found : -1;
}

bool DatabaseImport::write(ImportTarget& target, addressrows::FileLayout& layout, ImportNotice& notice,
                           addressrows::Counts* counts, Error* error)
{
    const qint64 stored = target.storedRows(error);
    // The rows are not counted once storedRows has failed, so its error is not replaced by a later
    // one.
    const qint64 total = stored < 0 ? -1 : m_table.rowCount(error);
    if (stored < 0 || total < 0) {
        notice.end(false);
        return false;
    }
    // Set here for both callers, over whatever their layouts held.
    layout.addresses = addressrows::FileLayout::Addresses::AsRead;
    layout.corrections = importsupport::utf8Corrections(m_corrections);
    layout.emptyForMissing = true;
    // Adapts the table to the bulk import, which takes the reason of a failed read as text rather
    // than as an Error.
    const auto source = [this](const addressrows::RecordConsumer& onRecord, QString* readError) {
        Error failure;
        const bool read = m_table.readRows(onRecord, &failure);
        if (!read && readError)
            *readError = failure.description();
        return read;
    };
    const bool ok = addressrows::importRecords(source, total, layout, stored, importsupport::rowWriterOf(target),
                                               counts, error, [&](qint64 rows) {
                                                   notice.progress(rows, total);
                                                   return true;
                                               });
    notice.end(ok);
    return ok;
}

bool DatabaseImport::importRows(ImportTarget& target, addressrows::Counts* counts, Error* error)
{
    ImportNotice notice(m_notices, loadingName(), ImportNotice::Pace::Hundreds);
    // An error of its own, because the caller's may be null and the column number alone cannot
    // show a failure.
    Error findError;
    const int emailColumn = findEmailColumn(&findError);
    if (findError) {
        if (error)
            *error = findError;
        notice.end(false);
        return false;
    }
    addressrows::FileLayout layout;
    // With -1 no column is skipped below, and every one becomes a field.
    layout.addressField = emailColumn;
    // With 4 existing fields, the new ones get Index 6, 7 and so on.
    int index = m_existingFields + 2;
    const QStringList columns = m_table.columns();
    QList<QVariantMap> fields;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (c == emailColumn)
            continue;
        fields.append(importsupport::newFieldDescription(columns.at(c), index++));
        layout.columns.append(fields.last().value(QStringLiteral("ID")).toString());
        // Keeps the position in the table, not in the list: with the address in column 1 of three,
        // the entries are 0 and 2.
        layout.fieldOfColumn.append(int(c));
    }
    // Fields that cannot be made leave the notice unended: it ends as failed with the import.
    const bool ok = importsupport::writeWithNewFields(
        target, fields, [&] { return write(target, layout, notice, counts, error); }, error);
    return ok;
}

bool DatabaseImport::importRows(ImportTarget& target, const ColumnSelection& selection, addressrows::Counts* counts,
                                Error* error)
{
    ImportNotice notice(m_notices, loadingName(), ImportNotice::Pace::Hundreds);
    // The selection already says where columns go, so no address column is searched for and no
    // field is made.
    addressrows::FileLayout layout = importsupport::layoutOfSelection(selection);
    return write(target, layout, notice, counts, error);
}

// None means a read failed; an empty list means the sample held no valid address, which is a
// success.
std::optional<QStringList> DatabaseImport::importEmails(Error* error)
{
    ImportNotice notice(m_notices, Strings::text(QStringLiteral("UcBlacklistEntries_ImportLoading")),
                        ImportNotice::Pace::Hundreds, ImportNotice::Entries::BlacklistEntries);
    QList<int> counts;
    int sampled = 0;
    if (!m_table.readRows(
            [&](const QList<QByteArrayView>& cells) {
                // Grows the tally to the widest row seen, so the increment below stays in range.
                if (counts.size() < cells.size())
                    counts.resize(cells.size());
                for (qsizetype c = 0; c < cells.size(); ++c) {
                    if (StringEmailAddress::isValidEmailAddress(QString::fromUtf8(cells.at(c))))
                        ++counts[c];
                }
                // The sample ends after BlacklistSampleRows rows, or sooner with the table.
                return ++sampled < BlacklistSampleRows;
            },
            error)) {
        notice.end(false);
        return std::nullopt;
    }
    int column = -1;
    for (qsizetype c = 0; c < counts.size(); ++c) {
        // The strict comparison keeps the leftmost of equals: counts of 3, 5 and 5 choose column
        // 1.
        if (counts.at(c) > 0 && (column < 0 || counts.at(c) > counts.at(column)))
            column = int(c);
    }
    QStringList emails;
    if (column < 0) {
        notice.end(true);
        return emails;
    }
    const qint64 total = m_table.rowCount(error);
    qint64 rows = 0;
    if (total < 0 || !m_table.readRows(
                         [&](const QList<QByteArrayView>& cells) {
                             // Validity served only to choose the column; here each cell that is
                             // not empty is taken as it stands.
                             if (column < cells.size() && !cells.at(column).isEmpty())
                                 emails.append(QString::fromUtf8(cells.at(column)));
                             // Rows with an empty cell count too, so progress can reach the total.
                             notice.progress(++rows, total);
                             return true;
                         },
                         error)) {
        notice.end(false);
        return std::nullopt;
    }
    notice.end(true);
    return emails;
}
