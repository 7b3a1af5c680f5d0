/*
 * Turns lists of rows into CSV files, with a task notice that follows the work. Every exporter
 * here ends in writeFile, giving it a header, the notice's texts and a function that produces the
 * cells of one row on demand, so the whole file is never built in memory. Cells travel as UTF-8
 * through LineCells into one buffer, which goes to the file in pieces; rows made as QStringList
 * pass through textLines first. The work is done on the calling thread before the export returns,
 * which is what lets the row and progress functions capture the caller's locals by reference.
 */
#include "CSVExport.h"

#include "CsvText.h"
#include "ListContactEntity.h"
#include "ListEntities.h"
#include "core/AtomicFile.h"
#include "core/DateManager.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "storage/DatabaseDates.h"

#include <QTimeZone>

#include <functional>

namespace {

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

struct ExportTexts
{
    QString title;
    // Must hold a function whenever there are rows: writeFile calls it unchecked, and an empty
    // std::function throws. Without rows it is not called.
    std::function<QString(qsizetype done, qsizetype total)> progress;
    QString success;
    QString failure;
    // Set by the bounce export alone: the notice's progress is turned off before its final text is
    // set.
    bool hideProgressAtEnd = false;
    // The notice's kind once the file could not be written.
    int failureKind = 1;
};

// What is gathered before it goes to the file: the lines are written in large pieces
// whatever their number, and the memory stays the same.
constexpr qsizetype FlushBytes = 1 << 20;

// Writes the header and one line per entry, with the notice's progress every 100 lines
// and at the last.
bool writeFile(const QString& path, const QString& separator, const QStringList& header, qsizetype count,
               const CSVExport::Utf8LineAt& lineAt, const ExportTexts& texts, const TaskNotificationFactory& notices)
{
    const auto notice = newTaskNotification(notices);
    notice->setName(texts.title);
    notice->setKind(1);
    notice->didBegin();

    AtomicFile::Writer file(path);
    // A failed open only clears `ok`: the loop, the writes and the commit are then skipped, while
    // the notice still gets its failure text and its end.
    bool ok = file.open(QIODevice::WriteOnly);
    const QByteArray separatorBytes = separator.toUtf8();
    QByteArray buffer;
    // The size is tested only after a whole line, so a piece can pass FlushBytes; the extra 64 KiB
    // takes that last line without a reallocation. A longer line makes the buffer grow.
    buffer.reserve(FlushBytes + 64 * 1024);
    auto flush = [&] {
        // A short write counts as a failure. Once `ok` is false nothing more is written, but the
        // buffer is still emptied.
        ok = ok && file.write(buffer) == buffer.size();
        // Keeps the buffer's room for the next piece.
        buffer.resize(0);
    };
    {
        CSVExport::LineCells cells(buffer, separatorBytes);
        for (const QString& name : header)
            cells.add(name.toUtf8());
    }
    // `n` counts from 1 for the progress, while row indexes start at 0. The line end goes in front
    // of each row, so the last line has none and an export without rows is the header alone.
    for (qsizetype n = 1; ok && n <= count; ++n) {
        buffer.append('\n');
        CSVExport::LineCells cells(buffer, separatorBytes);
        lineAt(n - 1, cells);
        if (buffer.size() >= FlushBytes)
            flush();
        // With 250 rows the notice moves at 100, 200 and 250, ending at exactly 1.0. The loop body
        // needs `count` to be at least 1, so the division is never by zero.
        if (n % 100 == 0 || n == count) {
            notice->didProgress(float(n) / float(count));
            notice->setName(texts.progress(n, count));
        }
    }
    flush();
    // The commit needs the last flush before it, as the buffer still holds the final rows, and it
    // is tried only when every piece was written.
    ok = ok && file.commit();
    if (!ok)
        QV_LOG_ERROR("EXPORT FAILED : %1", file.errorString());
    if (texts.hideProgressAtEnd)
        notice->isProgressEnabled(false);
    // The final kind and text are set before the end is announced, so whatever reacts to the end
    // finds them in place.
    notice->setKind(ok ? 1 : texts.failureKind);
    notice->setName(ok ? texts.success : texts.failure);
    notice->didEndSuccessfully(ok);
    return ok;
}

// Lines given as texts, written as UTF-8.
CSVExport::Utf8LineAt textLines(const std::function<QStringList(qsizetype)>& lineAt)
{
    // The returned function keeps a reference to `lineAt`, not a copy: the caller's function
    // object must live until the last row is written.
    return [&lineAt](qsizetype row, CSVExport::LineCells& cells) {
        for (const QString& value : lineAt(row))
            cells.add(value.toUtf8());
    };
}

QString campaignName(const BlacklistEntry& entry)
{
    const QVariant name = entry.objectForKeyedSubscript(QStringLiteral("LastCampaignName"));
    // A missing or null name gives an empty text, not a missing cell, which keeps the line as wide
    // as the header.
    return name.isValid() && !name.isNull() ? name.toString() : QStringLiteral("");
}

} // namespace

namespace CSVExport {

QString dateText(const QVariant& creationDate, const DateManager* clock)
{
    QDateTime date;
    // The type of the value decides: a QDateTime is taken as it is, and whatever else is not null
    // is parsed from its text form.
    if (creationDate.metaType().id() == QMetaType::QDateTime)
        date = creationDate.toDateTime();
    else if (creationDate.isValid() && !creationDate.isNull())
        date = DatabaseDates::fromColumnText(creationDate.toString());
    // Made once: a manager builds all its formatters, and this runs for every line.
    static const DateManager utc{QTimeZone::utc()};
    const DateManager& dates = clock ? *clock : utc;
    return DateManager::stringDateWithDate(date, dates.userTimeZone(), dates.formatterBlacklist());
}

bool exportBlacklist(const QList<std::shared_ptr<BlacklistEntry>>& entries, const QString& withSeparator,
                     const QString& toFileName, const QString& withBlacklistName, bool isComplaint,
                     const Account& account)
{
    const QString kind = isComplaint ? QStringLiteral("Complaints") : QStringLiteral("Unsubscribers");
    auto keyed = [&](const char* suffix) {
        // The key is put together from parts, so a search for the full name finds nothing here:
        // complaints with "Progress" give "UcBlacklistEntries_ExportComplaintsProgress". A renamed
        // text must keep this pattern for both kinds.
        return Strings::text(QStringLiteral("UcBlacklistEntries_Export") + kind + QLatin1String(suffix));
    };
    ExportTexts texts;
    texts.title = keyed("");
    texts.progress = [&](qsizetype done, qsizetype total) {
        return keyed("Progress").arg(withBlacklistName).arg(done).arg(total);
    };
    texts.success = keyed("Success").arg(withBlacklistName);
    texts.failure = keyed("Failed").arg(withBlacklistName);
    texts.failureKind = 3;
    const QStringList header{text("UcBlacklistEntries_EmailOrDomain"), text("UcBlacklistEntries_LatestInsertionDate"),
                             text("UcBlacklistEntries_CampaignName")};
    // Called once per row during the write. The pointers are dereferenced unchecked, so the list
    // must hold no null entry.
    const std::function<QStringList(qsizetype)> lineAt = [&](qsizetype i) {
        const BlacklistEntry& entry = *entries.at(i);
        return QStringList{entry.email(),
                           dateText(entry.objectForKeyedSubscript(QStringLiteral("CreationDate")), account.clock.get()),
                           campaignName(entry)};
    };
    return writeFile(toFileName, withSeparator, header, entries.size(), textLines(lineAt), texts, account.notices);
}

bool exportBouncelist(const QList<std::shared_ptr<BounceListBounceEntity>>& entries, const QString& withSeparator,
                      const QString& toFileName, const Account& account)
{
    const QString title = text("UcBounces_Title");
    ExportTexts texts;
    texts.title = text("UcBounces_ExportBounces");
    // The counts are formatted by InterfaceNumbers before they are inserted, where the blacklist
    // and contact exports insert plain integers.
    texts.progress = [&](qsizetype done, qsizetype total) {
        return text("UcBounces_ExportBouncesProgress")
            .arg(title, InterfaceNumbers::count(done), InterfaceNumbers::count(total));
    };
    texts.success = text("UcBounces_ExportBouncesSuccess").arg(title);
    texts.failure = text("UcBounces_ExportBouncesFailed").arg(title);
    texts.hideProgressAtEnd = true;
    texts.failureKind = 3;
    // Only the position ties a caption to its value: the cells returned below must keep this
    // order.
    const QStringList header{text("UcBounces_Kind"), text("UcBounces_Email"), text("UcBounces_LatestInsertionDate"),
                             text("UcBounces_CampaignName")};
    const std::function<QStringList(qsizetype)> lineAt = [&](qsizetype i) {
        const BounceListBounceEntity& entry = *entries.at(i);
        return QStringList{entry.getKind(), entry.email(),
                           dateText(entry.objectForKeyedSubscript(QStringLiteral("CreationDate")), account.clock.get()),
                           campaignName(entry)};
    };
    return writeFile(toFileName, withSeparator, header, entries.size(), textLines(lineAt), texts, account.notices);
}

bool exportListContacts(const QList<std::shared_ptr<ListContactEntity>>& contacts,
                        const QList<std::shared_ptr<ListContactFieldEntity>>& fields, const QString& toFileName,
                        const QString& listName, const TaskNotificationFactory& notices)
{
    ExportTexts texts;
    texts.title = text("UcListContacts_ExportContacts").arg(listName);
    texts.progress = [&](qsizetype done, qsizetype total) {
        return text("UcListContacts_ExportContactsProgress").arg(listName).arg(done).arg(total);
    };
    texts.success = text("UcListContacts_ExportContactsSuccess").arg(listName);
    texts.failure = text("UcListContacts_ExportContactsFailed").arg(listName);
    texts.failureKind = 3;
    QStringList header{text("UcListContacts_Mail")};
    QStringList ids;
    // Captions and ids are gathered in one pass, so the id at position i belongs to the header
    // cell at i + 1, after the address.
    for (const auto& field : fields) {
        header.append(field->Caption());
        ids.append(field->ID().toString());
    }
    return writeFile(
        toFileName, QStringLiteral(","), header, contacts.size(),
        [&](qsizetype i, LineCells& cells) {
            const ListContactEntity& contact = *contacts.at(i);
            cells.add(contact.email().toUtf8());
            const ContactValues& values = contact.values();
            // Each id gives one cell, whatever the contact holds. With fields A and B and a
            // contact holding only B = x, the line is the address, an empty cell, then x; without
            // the empty cell x would stand under A.
            for (const QString& id : std::as_const(ids)) {
                // A text goes out as the UTF-8 it is held in.
                const qsizetype slot = values.keys().indexOf(id);
                if (slot >= 0 && values.kindAt(slot) == ContactValues::Kind::Text) {
                    cells.add(values.bytesAt(slot));
                    continue;
                }
                // Values not held as text are converted through QVariant. A negative slot gives an
                // invalid variant, hence an empty cell.
                const QVariant value = slot >= 0 ? values.valueAt(slot) : QVariant();
                cells.add(value.isValid() && !value.isNull() ? value.toString().toUtf8() : QByteArray());
            }
        },
        texts, notices);
}

void LineCells::add(QByteArrayView utf8)
{
    // The flag, not the buffer's content, tells the first cell: the buffer may already hold
    // earlier lines, and a first cell may itself be empty. One object therefore serves one line
    // only.
    if (!m_first)
        m_out.append(m_separator);
    m_first = false;
    csvtext::appendCell(m_out, utf8, m_separator);
}

bool exportRows(const QStringList& header, qsizetype count, const std::function<QStringList(qsizetype)>& lineAt,
                const QString& toFileName, const NoticeTexts& texts, const TaskNotificationFactory& notices)
{
    return exportUtf8Rows(header, count, textLines(lineAt), toFileName, texts, notices);
}

bool exportUtf8Rows(const QStringList& header, qsizetype count, const Utf8LineAt& lineAt, const QString& toFileName,
                    const NoticeTexts& texts, const TaskNotificationFactory& notices)
{
    ExportTexts exportTexts;
    exportTexts.title = texts.title;
    exportTexts.progress = texts.progress;
    exportTexts.success = texts.success;
    exportTexts.failure = texts.failure;
    exportTexts.failureKind = 3;
    return writeFile(toFileName, QStringLiteral(","), header, count, lineAt, exportTexts, notices);
}

} // namespace CSVExport
