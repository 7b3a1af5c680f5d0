/*
 * Writes a snapshot of recipients as semicolon-separated text: a header line, then one line for
 * each shown row with its address, the chosen figures and, when there is activity, the open date
 * and a field per link. The kind decides whether a link field holds a count, one date or a list of
 * dates. The activity's maps are read once and arranged by address slot before the first line, so
 * a row finds its values by index. Text gathers in a buffer that goes to the device in large
 * pieces, and repeated dates reuse their formatted text. The same writing serves a file, which is
 * committed only when complete, and a byte array.
 */
#include "ReportRecipientsExport.h"

#include "ReportAddressCells.h"
#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/CsvText.h"

#include "core/AtomicFile.h"
#include <QBuffer>

#include <charconv>

namespace ReportRecipientsExport {

namespace {

// Bytes gathered before they go to the device.
constexpr qsizetype FlushBytes = 1 << 20;

// Read side by side with CodeValues: a code indexes both, so they must keep the same length and
// order. Code 2 is the click caption here and clickCount there.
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

// A column of the period's export, with either a count or a rate and the other pointer null. The
// rate is a member function that returns ready text, while the count is written as digits.
struct KeyColumn
{
    const char* caption;
    qint64 Row::*value;
    QString (Row::*rate)() const;
};
// An entry's position is its key, and the order here is also the order of the columns in the file,
// so a new entry in the middle would shift the keys after it.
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
    // Holds the last or the first dates, depending on the kind; the two are not needed together.
    QHash<QString, QDateTime> dates;
    QHash<QString, QList<QDateTime>> allDates;
};

// Reads only the map the kind needs and leaves the other two empty. The default branch is the kind
// with all dates, as write has already refused numbers out of range.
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

// What the cell's rules guard or quote when a field starts with it.
bool startsLikeAFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\'' || c == u'\t' || c == u'\r';
}

// The file's bytes gathered in one buffer, each field formatted without allocating.
class Writer
{
public:
    explicit Writer(QIODevice& device)
        : m_device(device)
    {
        // The size is tested only at the end of a line, so the buffer can pass FlushBytes by up to
        // a line. The extra 4096 bytes take that line in most cases without a new allocation; a
        // longer one just makes the buffer grow.
        m_buffer.reserve(FlushBytes + 4096);
    }
    void field(QStringView text)
    {
        // Addresses are plain ASCII nearly always: their characters are copied as they
        // are. Anything the cell's rules may change goes through them.
        const qsizetype start = m_buffer.size();
        // One byte per character is enough, because the direct copy is kept only when the whole
        // text is ASCII.
        m_buffer.resize(start + text.size());
        char* to = m_buffer.data() + start;
        bool plain = text.isEmpty() || !startsLikeAFormula(text.front());
        for (qsizetype i = 0; plain && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // The first character that fails ends the loop. For "a;b" the copy stops at the
            // semicolon, the buffer is cut back to where the field began, and the whole text goes
            // through appendCell instead.
            plain = c >= 0x20 && c < 0x80 && c != u'"' && c != u',' && c != u';';
            *to++ = char(c);
        }
        if (!plain) {
            m_buffer.resize(start);
            field(QByteArrayView(text.toUtf8()));
        }
    }
    void field(QByteArrayView utf8) { csvtext::appendCell(m_buffer, utf8, ";"); }
    void separator() { m_buffer.append(';'); }
    void number(qint64 value)
    {
        // The longest qint64 takes 20 characters, sign included, so the conversion always fits.
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
        m_buffer.append(digits, written.ptr - digits);
    }
    bool endLine(bool last)
    {
        // Line breaks stand between lines only: a header and two rows make two breaks, and the
        // file does not end with one.
        if (!last)
            m_buffer.append('\n');
        return m_buffer.size() < FlushBytes || flush();
    }
    bool flush()
    {
        // An empty buffer counts as written, and a device that takes only part of the bytes counts
        // as failed.
        const bool written = m_buffer.isEmpty() || m_device.write(m_buffer) == m_buffer.size();
        // Emptied, its room kept for the next lines.
        m_buffer.resize(0);
        return written;
    }

private:
    QIODevice& m_device;
    QByteArray m_buffer;
};

// The interface's short date and time in the user's zone, in UTF-8; one formatter for
// the whole file, and a date met again (to the minute) is not formatted twice.
class DateTexts
{
public:
    explicit DateTexts(const QTimeZone& zone)
        : m_formatter(DateManager::shortDatePattern() + QStringLiteral(" ") +
                          Strings::text(QStringLiteral("DateFormatMac_HH_mm")),
                      zone)
    {
    }
    // Empty for an invalid date; valid until the next call.
    const QByteArray& text(const QDateTime& date) { return date.isValid() ? text(date, minuteOf(date)) : m_empty; }
    // The text of a valid date whose minute is known.
    const QByteArray& text(const QDateTime& date, qint64 minute)
    {
        // The remembered minute starts at 0, which is also a real minute, so the text must be set
        // as well before it counts as a hit.
        if (minute == m_lastMinute && !m_last.isNull())
            return m_last;
        const auto found = m_texts.constFind(minute);
        // The text is copied into the member and the reference returned is to that member, since a
        // later insert may move the entries of the hash.
        m_last = found != m_texts.cend() ? *found : *m_texts.insert(minute, m_formatter.stringFromDate(date).toUtf8());
        m_lastMinute = minute;
        return m_last;
    }
    // Dates within the same 60 seconds share a number: 120 and 179 seconds both give 2, and 180
    // gives 3.
    static qint64 minuteOf(const QDateTime& date) { return date.toSecsSinceEpoch() / 60; }

private:
    const DateFormatter m_formatter;
    QHash<qint64, QByteArray> m_texts;
    qint64 m_lastMinute = 0;
    QByteArray m_last;
    const QByteArray m_empty;
};

} // namespace

QStringList kindCaptionKeys()
{
    // ActionExport numbers the choices by their place here and write takes that number as the
    // kind, so moving an entry would put one kind's caption on another.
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
        // Codes out of range are dropped, and the others keep the caller's order, repeats
        // included: 2, 9, 0 gives clicks, then emails sent.
        if (code >= 0 && code < CodeCount)
            columns.append({Strings::text(QString::fromLatin1(CodeCaptions[code])), CodeValues[code]});
    }
    return columns;
}

QList<Column> columnsOfKeys(const QList<int>& keys)
{
    QList<Column> columns;
    // Walks the table and not the caller's list, so the order given and repeats have no effect: 9,
    // 0, 0 gives emails sent, then the open percentage.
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
    // Stands in for a snapshot without rows, and is a named object because the reference below
    // must stay valid to the end.
    const Rows empty;
    const Rows& rows = snapshot.rows ? *snapshot.rows : empty;
    // Each map is read once, before the first line, and laid out by the rows' addresses.
    // Without activity (the period's export) a line is the address and its figures only.
    const bool withActivity = snapshot.activity != nullptr;
    const ReportLookupEntries linkHeaders = withActivity ? snapshot.links : ReportLookupEntries();
    const ReportAddressCells::Slots addressSlots(rows, snapshot.shown);
    const LinkData links = withActivity ? readLinkData(*snapshot.activity, kind) : LinkData();
    const ReportAddressCells::LinkCells<qint64> counts(links.counts, linkHeaders, addressSlots);
    const ReportAddressCells::LinkCells<QDateTime> dates(links.dates, linkHeaders, addressSlots);
    const ReportAddressCells::LinkCells<QList<QDateTime>> allDates(links.allDates, linkHeaders, addressSlots);
    // The date of each row's open with its minute, which finds its text without
    // reading the date again.
    struct Open
    {
        // Points at a date instead of copying it, so opensByAddress has to live as long as the
        // opens built from it. Null means the row has no valid open date.
        const QDateTime* date = nullptr;
        qint64 minute = 0;
    };
    const QHash<qint64, QDateTime> opensByAddress =
        withActivity ? snapshot.activity->opensDate() : QHash<qint64, QDateTime>();
    const std::vector<Open> opens = ReportAddressCells::bySlot(opensByAddress, addressSlots, [](const QDateTime& date) {
        return date.isValid() ? Open{&date, DateTexts::minuteOf(date)} : Open{};
    });
    DateTexts dateTexts(snapshot.zone);
    QByteArray joined;

    Writer out(device);
    out.field(Strings::text(QStringLiteral("UcStatAllRecipients_GridHeader_Email")));
    for (const Column& column : snapshot.columns) {
        out.separator();
        out.field(column.caption);
    }
    if (withActivity) {
        out.separator();
        // A date, beside the count of opens: its header tells the two apart.
        out.field(Strings::text(QStringLiteral("UcStatAllRecipients_GridHeader_OpenDate")));
    }
    for (const ReportLookupEntry& link : linkHeaders) {
        out.separator();
        out.field(link.text);
    }
    const qsizetype total = qsizetype(snapshot.shown.size());
    // With no row to follow, the header is the last line and gets no line break.
    if (!out.endLine(total == 0))
        return false;

    ReportCsvFile::ProgressSteps steps(total, progress);
    const int linkCount = int(linkHeaders.size());
    for (qsizetype done = 0; done < total; ++done) {
        const int position = snapshot.shown[size_t(done)];
        if (position < 0 || position >= rows.size())
            continue;
        const Row& row = rows.at(position);
        // The slot is asked for by the place in shown, not by the position in rows; the two differ
        // as soon as the grid is sorted or filtered.
        const int slot = addressSlots.slotOfShown(size_t(done));
        out.field(row.email);
        for (const Column& column : snapshot.columns) {
            out.separator();
            // The rate text passes through the cell rules, while a count is digits and needs none.
            if (column.rate)
                out.field((row.*column.rate)());
            else if (column.value)
                out.number(row.*column.value);
        }
        if (withActivity) {
            // The separator is written even without a date, so that the link fields after it stay
            // under their headers.
            out.separator();
            if (const Open& open = opens[size_t(slot)]; open.date)
                out.field(QByteArrayView(dateTexts.text(*open.date, open.minute)));
        }
        for (int link = 0; link < linkCount; ++link) {
            out.separator();
            switch (kind) {
            case Count:
                // A link without an entry for this address leaves the field empty instead of
                // writing 0.
                if (const qint64* count = counts.at(slot, link))
                    out.number(*count);
                break;
            case LastDate:
            case FirstDate:
                // One lookup serves both kinds, because readLinkData filled the same map with
                // either the last or the first dates.
                if (const QDateTime* date = dates.at(slot, link))
                    out.field(QByteArrayView(dateTexts.text(*date)));
                break;
            default:
                if (const QList<QDateTime>* all = allDates.at(slot, link)) {
                    // The buffer is shared by all rows and keeps its room, so it is emptied before
                    // each list.
                    joined.resize(0);
                    for (const QDateTime& date : *all)
                        joined.append(", ").append(dateTexts.text(date));
                    out.field(QByteArrayView(joined));
                }
                break;
            }
        }
        if (!out.endLine(done + 1 == total))
            return false;
        steps.rowWritten(done + 1);
    }
    // Sends what is left below FlushBytes; without it a small export would write nothing, and a
    // failure on the last piece would go untold.
    return out.flush();
}

QByteArray contentToSave(const Snapshot& snapshot, int kind, const Progress& progress)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    // Gives the same bytes as the file export. An unknown kind is refused before anything is
    // written, so the array stays empty.
    write(buffer, snapshot, kind, progress);
    return text;
}

bool exportDataToFileName(const Snapshot& snapshot, int kind, const QString& path, const Progress& progress)
{
    AtomicFile::Writer file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        QV_LOG_WARN("EXPORT ALL STAT HOME : %1", file.errorString());
        return false;
    }
    // The commit runs only after a complete write, and either failure leads to the cancel below.
    // The error text is logged before the cancel, while it still tells about this failure.
    if (!write(file, snapshot, kind, progress) || !file.commit()) {
        QV_LOG_WARN("EXPORT ALL STAT HOME : %1", file.errorString());
        file.cancel();
        return false;
    }
    return true;
}

} // namespace ReportRecipientsExport
