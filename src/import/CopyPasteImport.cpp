/*
 * Turns pasted text into a bare list of addresses or into rows of a target. Both ways split the
 * text with the separator held here, so configSeparator has to run before configColumnName and
 * before either import. configColumnName settles the captions and the header flag from the first
 * record; importRows maps those captions to the address, stored fields and new fields, while
 * importEmailsInArray needs only the flag. Each import reports to an ImportNotice and keeps count
 * of what became of the lines.
 */
#include "CopyPasteImport.h"

#include "CSVImport.h"
#include "ImportNotice.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "lists/AddressCell.h"
#include "lists/CsvRecordFile.h"
#include "lists/CsvText.h"

#include <QHash>

namespace {

// The three words match in any case, but the translated caption must match exactly.
// configColumnName gives that caption to a column whose first cell is a valid address, which is
// how a paste without a header still finds its address column.
bool isEmailColumnName(const QString& name)
{
    const QString lower = name.toLower();
    return lower == u"mail" || lower == u"e-mail" || lower == u"email" ||
           name == Strings::text(QStringLiteral("UcCampImportMapping_Email"));
}

} // namespace

std::optional<QString> CopyPasteImport::getFirstLine() const
{
    // Blank lines before the first record say nothing of its separator.
    qsizetype start = 0;
    while (start < m_content.size()) {
        qsizetype end = start;
        bool blank = true;
        while (end < m_content.size() && m_content.at(end) != u'\n' && m_content.at(end) != u'\r') {
            const QChar c = m_content.at(end);
            // A NUL counts as blank too, and a line of tabs alone is passed over although tab can
            // be a separator.
            blank = blank && (c == u' ' || c == u'\t' || c == QChar(u'\0'));
            ++end;
        }
        if (!blank)
            return m_content.mid(start, end - start);
        // CR LF needs no case of its own: for "\r\na;b" the CR ends one empty line, the LF a
        // second, and "a;b" is found at 2.
        start = end + 1;
    }
    // Only empty text gives none, which leaves the separator alone in configSeparator; text of
    // blank lines gives an empty line instead, and the separator is then set from that.
    if (m_content.isEmpty())
        return std::nullopt;
    return QString();
}

QString CopyPasteImport::detectPasteCopySeparatorsInFirstLine(QStringView line)
{
    const QChar separator = csvtext::separatorOfLine(line);
    return separator.isNull() ? QString() : QString(separator);
}

void CopyPasteImport::configSeparator()
{
    if (const std::optional<QString> line = getFirstLine())
        setSeparator(detectPasteCopySeparatorsInFirstLine(*line));
}

// Appends to what the caller's array already holds, while the line counts start afresh on each
// call.
void CopyPasteImport::importEmailsInArray(QStringList& array)
{
    ImportNotice notice(m_notices, Strings::text(QStringLiteral("UcCampRecipients_Import")),
                        ImportNotice::Pace::Hundreds, ImportNotice::Entries::BlacklistEntries);
    const qint64 total = csvtext::RecordFile::nonBlankLines(m_content);
    qint64 line = 0;
    bool first = true;
    m_lineCounts = addressrows::Counts();
    // Shared by the two callbacks below: records without an address, and lines the reader itself
    // refuses. `count` is in lines, so a refused record of three lines adds 3 but takes one named
    // entry.
    const auto refuse = [&](qint64 number, qint64 last, qint64 count, csvtext::Refusal reason) {
        // The first lines refused are named in the log; the count says how many in all.
        m_lineCounts.refused += count;
        if (m_lineCounts.refusals.size() < addressrows::Counts::kNamedRefusals) {
            m_lineCounts.refusals.append({number, last, reason, csvtext::refusalText(reason)});
            QV_LOG_WARN("[CopyPasteImport] pasted line %1 refused: %2", number, csvtext::refusalText(reason));
        }
    };
    const auto file = csvtext::RecordFile::fromText(m_content, m_separator);
    // Addresses hold no line end: a quote that joins lines into one was a stray one.
    file->setSingleLineField(csvtext::RecordFile::kEveryField);
    const bool ok = file->run(
        [&](const QStringList& fields, qint64 number) {
            const qint64 span = file->recordEnd() - number + 1;
            // Only the first record handed over can be the header; a line the reader refused
            // before it does not use up `first`.
            const bool header = first && m_isHeader;
            first = false;
            if (header) {
                m_lineCounts.header += span;
            } else {
                bool any = false;
                for (const QString& field : fields) {
                    if (csvtext::addressRefusal(QStringView(field)))
                        continue;
                    // "Name <address>" gives its address, a cell of several its first.
                    const addresscell::Found found = addresscell::addressOf(field);
                    if (StringEmailAddress::isValidEmailAddress(found.address)) {
                        array.append(found.address);
                        any = true;
                        // The count grows for each cell of several addresses, even once enough of
                        // them have been named in leftOut.
                        if (!found.others.isEmpty() &&
                            ++m_lineCounts.severalAddresses <= addressrows::Counts::kNamedRefusals)
                            m_lineCounts.leftOut.append({number, found.others});
                    }
                }
                if (any) {
                    // A record is written once and its further lines are continued: three lines
                    // give 1 and 2, so the sums still agree with the lines read.
                    ++m_lineCounts.written;
                    m_lineCounts.continued += span - 1;
                } else {
                    refuse(number, file->recordEnd(), span, csvtext::Refusal::NoValidAddress);
                }
            }
            // `line` counts records while `total` counts non-blank lines; the cap keeps progress
            // from passing its end.
            notice.progress(std::min(++line, total), total);
            return true;
        },
        [&](qint64 number, csvtext::Refusal reason) { refuse(number, file->spanEnd(), 1, reason); });
    // The reader's own tallies are complete only after the run, so they are added last.
    m_lineCounts.lines = file->linesRead();
    m_lineCounts.blank = file->blankLines();
    m_lineCounts.header += file->directiveLines();
    notice.end(ok);
}

void CopyPasteImport::configColumnName()
{
    m_columnName.clear();
    m_isHeader = false;
    QStringList header;
    csvtext::RecordFile::fromText(m_content, m_separator)
        ->run(
            [&](const QStringList& fields, qint64) {
                header = fields;
                // Answering false stops the reader after one record. Without any record `header`
                // stays empty, and so do the captions.
                return false;
            },
            [](qint64, csvtext::Refusal) {});
    int counter = 1;
    for (const QString& cell : std::as_const(header)) {
        if (csvimport::isHeaderWord(cell)) {
            m_columnName.append(cell);
            // One header word is enough to make the whole record a header, whatever its other
            // cells hold.
            m_isHeader = true;
        } else if (StringEmailAddress::isValidEmailAddress(cell)) {
            m_columnName.append(Strings::text(QStringLiteral("UcCampImportMapping_Email")));
        } else {
            m_columnName.append(Strings::text(QStringLiteral("UcListContactsManageFields_NewField")) +
                                QString::number(counter++));
        }
    }
}

bool CopyPasteImport::importRows(ImportTarget& target, qint64 storedFields, addressrows::Counts* counts, Error* error)
{
    ImportNotice notice(m_notices, Strings::text(QStringLiteral("UcCampRecipients_Import")),
                        ImportNotice::Pace::Hundreds);
    addressrows::FileLayout layout;
    layout.separator = m_separator;
    layout.header = m_isHeader;
    // Set from the captions, so configColumnName must have run on the same text; addressField
    // stays -1 when no caption names an address.
    layout.addressField = -1;
    layout.addresses = addressrows::FileLayout::Addresses::AsRead;
    layout.refuseWithoutAddress = true;
    layout.corrections = importsupport::utf8Corrections(m_corrections);
    layout.knownFields = int(m_columnName.size());
    // With 3 stored fields, new ones get Index 5, 6 and so on; only fields really made use up a
    // number.
    qint64 index = storedFields + 2;
    // New fields are made together, once the whole paste is mapped: a repeated name
    // finds the field an earlier column is making.
    QList<QVariantMap> fields;
    QHash<QString, QString> newOfName;
    for (qsizetype c = 0; c < m_columnName.size(); ++c) {
        const QString& name = m_columnName.at(c);
        if (isEmailColumnName(name)) {
            // The leftmost address column wins. A later one is neither read as the address nor
            // made a field.
            if (layout.addressField < 0)
                layout.addressField = int(c);
            continue;
        }
        // Names already given a new field are looked up first, since the target cannot know a
        // field that has not been created yet.
        QString id = newOfName.value(name);
        if (id.isEmpty())
            id = target.fieldWithCaption(name);
        if (id.isEmpty()) {
            fields.append(importsupport::newFieldDescription(name, int(index++)));
            id = fields.last().value(QStringLiteral("ID")).toString();
            newOfName.insert(name, id);
        }
        // One column per field: a later column of the same name is not read.
        if (!layout.columns.contains(id)) {
            // The two lists run in parallel: entry i of fieldOfColumn is the pasted column that
            // feeds entry i of columns, so they must grow together.
            layout.columns.append(id);
            layout.fieldOfColumn.append(int(c));
        }
    }
    addressrows::Counts done;
    bool ok = false;
    const bool imported = importsupport::writeWithNewFields(
        target, fields,
        [&] {
            // Read inside the callback, ahead of the import that needs the number; a negative
            // answer is a failure.
            const qint64 stored = target.storedRows(error);
            if (stored < 0)
                return false;
            const qint64 total = csvtext::RecordFile::nonBlankLines(m_content);
            ok = addressrows::importText(m_content, layout, stored, importsupport::rowWriterOf(target), &done, error,
                                         [&](qint64 records) {
                                             notice.progress(records, total);
                                             return true;
                                         });
            // A paste of which no line could go in leaves no field behind either.
            return ok && (done.written > 0 || done.refused == 0);
        },
        error);
    if (counts)
        *counts = done;
    // `ok` says only that reading and writing worked. When every line was refused it is still
    // true, so the notice ends with the counts and the caller gets the answer of
    // writeWithNewFields.
    if (!ok) {
        notice.end(false);
        return false;
    }
    notice.end(done);
    return imported;
}
