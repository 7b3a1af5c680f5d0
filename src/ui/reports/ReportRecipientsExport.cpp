#include "ReportRecipientsExport.h"

#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/CsvText.h"

#include <QBuffer>
#include <QSaveFile>

namespace ReportRecipientsExport {

namespace {

// Bytes gathered before they go to the device.
constexpr qsizetype FlushBytes = 1 << 20;

const char* const CodeCaptions[] = {
    "UcStatAllRecipients_GridHeader_EmailSent",
    "UcStatAllRecipients_GridHeader_Open",
    "UcStatAllRecipients_GridHeader_Click",
    "UcStatAllRecipients_GridHeader_Unsubscribe",
    "UcStatAllRecipients_GridHeader_Bounce",
    "UcStatAllRecipients_GridHeader_OpenDistinctDesktop",
    "UcStatAllRecipients_GridHeader_OpenDistinctMobile",
};
qint64 Row::*const CodeValues[] = {&Row::countSendEmail,   &Row::openCount,   &Row::clickCount,
                                   &Row::unsubscribeCount, &Row::bounceCount, &Row::openDesktopCount,
                                   &Row::openMobileCount};
constexpr int CodeCount = int(std::size(CodeValues));

struct KeyColumn
{
    const char* caption;
    qint64 Row::*value;
    QString (Row::*rate)() const;
};
const KeyColumn PeriodKeys[] = {
    {"UcStatAllRecipients_GridHeader_EmailSent", &Row::countSendEmail, nullptr},
    {"UcStatAllRecipients_GridHeader_Open", &Row::openCount, nullptr},
    {"UcStatAllRecipients_GridHeader_Click", &Row::clickCount, nullptr},
    {"UcStatAllRecipients_GridHeader_OpenDistinctCampaigns", &Row::openDistinctCount, nullptr},
    {"UcStatAllRecipients_GridHeader_ClickDistinctCampaigns", &Row::clickDistinctCount, nullptr},
    {"UcStatAllRecipients_GridHeader_Unsubscribe", &Row::unsubscribeCount, nullptr},
    {"UcStatAllRecipients_GridHeader_Bounce", &Row::bounceCount, nullptr},
    {"UcStatAllRecipients_GridHeader_OpenDistinctDesktop", &Row::openDesktopCount, nullptr},
    {"UcStatAllRecipients_GridHeader_OpenDistinctMobile", &Row::openMobileCount, nullptr},
    {"UcStatAllRecipients_GridHeader_OpenDistinctPercent", nullptr, &Row::openRate},
    {"UcStatAllRecipients_GridHeader_ClickDistinctPercent", nullptr, &Row::clickDistinctRate},
    {"UcStatAllRecipients_GridHeader_ClickPercent", nullptr, &Row::clickRate},
    {"UcStatAllRecipients_GridHeader_ReactivityPercent", nullptr, &Row::reactivityRate},
};

// One kind's link data, keyed "<link>|<address>".
struct LinkData
{
    QHash<QString, qint64> counts;
    QHash<QString, QDateTime> dates;
    QHash<QString, QList<QDateTime>> allDates;
};

LinkData readLinkData(const ActivitySource& activity, int kind)
{
    LinkData data;
    switch (kind) {
    case Count:
        data.counts = activity.clicksCount();
        break;
    case LastDate:
        data.dates = activity.clicksLastDate();
        break;
    case FirstDate:
        data.dates = activity.clicksFirstDate();
        break;
    default:
        data.allDates = activity.clicksAllDates();
        break;
    }
    return data;
}

class Writer
{
public:
    explicit Writer(QIODevice& device)
        : m_device(device)
    {
        m_buffer.reserve(FlushBytes + 4096);
    }
    void field(const QString& text) { csvtext::appendCell(m_buffer, text.toUtf8(), ";"); }
    void separator() { m_buffer.append(';'); }
    void number(qint64 value) { m_buffer.append(QByteArray::number(value)); }
    bool endLine(bool last)
    {
        if (!last)
            m_buffer.append('\n');
        return m_buffer.size() < FlushBytes || flush();
    }
    bool flush()
    {
        const bool written = m_buffer.isEmpty() || m_device.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
        return written;
    }

private:
    QIODevice& m_device;
    QByteArray m_buffer;
};

} // namespace

QStringList kindCaptionKeys()
{
    return {QStringLiteral("UcStatSelectExportKind_Count"), QStringLiteral("UcStatSelectExportKind_LastDate"),
            QStringLiteral("UcStatSelectExportKind_FirstDate"), QStringLiteral("UcStatSelectExportKind_AllDates")};
}

QStringList columnCaptionKeys()
{
    QStringList keys;
    for (const char* key : CodeCaptions)
        keys << QString::fromLatin1(key);
    return keys;
}

QList<Column> columnsOfCodes(const QList<int>& codes)
{
    QList<Column> columns;
    for (const int code : codes) {
        if (code >= 0 && code < CodeCount)
            columns.append({Strings::text(QString::fromLatin1(CodeCaptions[code])), CodeValues[code]});
    }
    return columns;
}

QList<Column> columnsOfKeys(const QList<int>& keys)
{
    QList<Column> columns;
    for (int key = 0; key < int(std::size(PeriodKeys)); ++key) {
        if (keys.contains(key)) {
            const KeyColumn& column = PeriodKeys[key];
            columns.append({Strings::text(QString::fromLatin1(column.caption)), column.value, column.rate});
        }
    }
    return columns;
}

bool write(QIODevice& device, const Snapshot& snapshot, int kind, const Progress& progress)
{
    if (kind < 0 || kind >= KindCount) {
        QV_LOG_ERROR("UNKNOWN SELECTION KEY FOR EXPORT RECIPIENTS");
        return false;
    }
    const bool withActivity = snapshot.activity != nullptr;
    // Each map is read once, before the first line.
    const LinkData links = withActivity ? readLinkData(*snapshot.activity, kind) : LinkData();
    const QHash<qint64, QDateTime> opens = withActivity ? snapshot.activity->opensDate() : QHash<qint64, QDateTime>();
    // The interface's short date and time in the user's zone; one formatter for the
    // whole file, and a date met again (to the minute) is not formatted twice.
    const DateFormatter formatter(DateManager::shortDatePattern() + QStringLiteral(" ") +
                                      Strings::text(QStringLiteral("DateFormatMac_HH_mm")),
                                  snapshot.zone);
    QHash<qint64, QString> formatted;
    const auto dateText = [&formatter, &formatted](const QDateTime& date) -> QString {
        if (!date.isValid())
            return {};
        const qint64 minute = date.toSecsSinceEpoch() / 60;
        const auto found = formatted.constFind(minute);
        if (found != formatted.cend())
            return *found;
        return *formatted.insert(minute, formatter.stringFromDate(date));
    };
    QList<QString> linkKeys;
    const ReportLookupEntries linkHeaders = withActivity ? snapshot.links : ReportLookupEntries();
    linkKeys.reserve(linkHeaders.size());
    for (const ReportLookupEntry& link : linkHeaders)
        linkKeys.append(QString::number(link.key) + QLatin1Char('|'));

    Writer out(device);
    out.field(Strings::text(QStringLiteral("UcStatAllRecipients_GridHeader_Email")));
    for (const Column& column : snapshot.columns) {
        out.separator();
        out.field(column.caption);
    }
    if (withActivity) {
        out.separator();
        out.field(Strings::text(QStringLiteral("UcStatAllRecipients_GridHeader_Open")));
    }
    for (const ReportLookupEntry& link : linkHeaders) {
        out.separator();
        out.field(link.text);
    }
    const qsizetype total = qsizetype(snapshot.shown.size());
    if (!out.endLine(total == 0))
        return false;

    ReportCsvFile::ProgressSteps steps(total, progress);
    const Rows empty;
    const Rows& rows = snapshot.rows ? *snapshot.rows : empty;
    for (qsizetype done = 0; done < total; ++done) {
        const int position = snapshot.shown[size_t(done)];
        if (position < 0 || position >= rows.size())
            continue;
        const Row& row = rows.at(position);
        out.field(row.email);
        for (const Column& column : snapshot.columns) {
            out.separator();
            if (column.rate)
                out.field((row.*column.rate)());
            else if (column.value)
                out.number(row.*column.value);
        }
        if (withActivity) {
            out.separator();
            const auto open = opens.constFind(row.emailID);
            if (open != opens.cend())
                out.field(dateText(*open));
        }
        const QString address = QString::number(row.emailID);
        for (const QString& linkKey : linkKeys) {
            out.separator();
            const QString key = linkKey + address;
            switch (kind) {
            case Count:
                if (const auto found = links.counts.constFind(key); found != links.counts.cend())
                    out.number(*found);
                break;
            case LastDate:
            case FirstDate:
                if (const auto found = links.dates.constFind(key); found != links.dates.cend())
                    out.field(dateText(*found));
                break;
            default:
                if (const auto found = links.allDates.constFind(key); found != links.allDates.cend()) {
                    QString all;
                    for (const QDateTime& date : *found)
                        all += QStringLiteral(", ") + dateText(date);
                    out.field(all);
                }
                break;
            }
        }
        if (!out.endLine(done + 1 == total))
            return false;
        steps.rowWritten(done + 1);
    }
    return out.flush();
}

QByteArray contentToSave(const Snapshot& snapshot, int kind, const Progress& progress)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, snapshot, kind, progress);
    return text;
}

bool exportDataToFileName(const Snapshot& snapshot, int kind, const QString& path, const Progress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        QV_LOG_WARN("EXPORT ALL STAT HOME : %1", file.errorString());
        return false;
    }
    if (!write(file, snapshot, kind, progress) || !file.commit()) {
        QV_LOG_WARN("EXPORT ALL STAT HOME : %1", file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace ReportRecipientsExport
