#pragma once

#include "BlacklistEntries.h"
#include "core/TaskNotification.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DateManager;
class ListContactEntity;
class ListContactFieldEntity;

// Writes blacklist entries, bounces and a list's contacts to a comma-separated file with a header line, as
// RFC 4180 writes it (cells quoted when they hold the separator, quotes or line ends;
// cells a spreadsheet would run as formulas guarded with a leading "'"). Lines end with
// "\n", the last one without; UTF-8 without byte-order mark. The file replaces any file
// at the path only once it is whole. A task notice shows the progress. Dates are shown
// with the blacklist date format in the user's time zone.
namespace CSVExport {

// What an export needs of the open account: its task area (none: no notice is shown)
// and its clock (none: dates in UTC).
struct Account
{
    TaskNotificationFactory notices;
    std::shared_ptr<const DateManager> clock;
};

// Columns: address or domain, latest insertion date, campaign name.
bool exportBlacklist(const QList<std::shared_ptr<BlacklistEntry>>& entries, const QString& withSeparator,
                     const QString& toFileName, const QString& withBlacklistName, bool isComplaint,
                     const Account& account);
// Columns: kind caption, address, latest insertion date, campaign name.
bool exportBouncelist(const QList<std::shared_ptr<BounceListBounceEntity>>& entries, const QString& withSeparator,
                      const QString& toFileName, const Account& account);

// Columns: the address, then one per field in the given order (a value the contact
// lacks or holds as null is an empty cell). A failure ends the notice with kind 3.
bool exportListContacts(const QList<std::shared_ptr<ListContactEntity>>& contacts,
                        const QList<std::shared_ptr<ListContactFieldEntity>>& fields, const QString& toFileName,
                        const QString& listName, const TaskNotificationFactory& notices);

// The texts of an export's task notice.
struct NoticeTexts
{
    QString title;
    std::function<QString(qsizetype done, qsizetype total)> progress;
    QString success;
    QString failure;
};
// The header, then one line per row, its cells given by `lineAt`. A failure ends the
// notice with kind 3 and leaves any file at the path as it was.
bool exportRows(const QStringList& header, qsizetype count, const std::function<QStringList(qsizetype)>& lineAt,
                const QString& toFileName, const NoticeTexts& texts, const TaskNotificationFactory& notices);

// The cells of one line being written, given one after the other as UTF-8 text; each
// is quoted and guarded as the file's rules ask.
class LineCells
{
public:
    LineCells(QByteArray& out, QByteArrayView separator)
        : m_out(out)
        , m_separator(separator)
    {
    }
    void add(QByteArrayView utf8);

private:
    QByteArray& m_out;
    QByteArrayView m_separator;
    bool m_first = true;
};
using Utf8LineAt = std::function<void(qsizetype row, LineCells& cells)>;

// exportRows for rows that hold their values as UTF-8: nothing is decoded on the way.
bool exportUtf8Rows(const QStringList& header, qsizetype count, const Utf8LineAt& lineAt, const QString& toFileName,
                    const NoticeTexts& texts, const TaskNotificationFactory& notices);

// The date text of a "CreationDate": a date as it is, a stored text read as UTC (three
// or six digits of fraction); empty for no date. In the clock's time zone (UTC without).
QString dateText(const QVariant& creationDate, const DateManager* clock);

} // namespace CSVExport
