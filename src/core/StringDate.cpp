#include "StringDate.h"

#include "IcuSupport.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <optional>

namespace StringDate {
namespace {

struct Fields
{
    int year = 0, month = 0, day = 0, hour = 12, minute = 0, second = 0, millisecond = 0;
    std::optional<int> offsetSeconds; // none: the default time zone
};

const QString& timePart()
{
    // hour, minute, second, fraction
    static const QString part = QStringLiteral(R"((\d{1,2})[:h](\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)");
    return part;
}

const QString& zonePart()
{
    // Z | UTC | GMT | sign, hours, minutes
    static const QString part = QStringLiteral(R"((?:\s?(?:(Z|UTC|GMT)|([+-])(\d{2})(?::?(\d{2}))?))?)");
    return part;
}

enum class Form
{
    YearFirst,
    Compact,
    DayFirst
};

struct Pattern
{
    Form form;
    QRegularExpression re;
};

const std::array<Pattern, 3>& patterns()
{
    static const std::array<Pattern, 3> list{{
        {Form::YearFirst, QRegularExpression(QStringLiteral(R"((?<!\d)(\d{4})([-/.])(\d{1,2})\2(\d{1,2})(?:[T ])") +
                                             timePart() + zonePart() + QStringLiteral(R"()?(?![\d]))"))},
        {Form::Compact,
         QRegularExpression(QStringLiteral(
             R"((?<!\d)(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})(?:(Z)|([+-])(\d{2})(\d{2}))?(?!\d))"))},
        {Form::DayFirst,
         QRegularExpression(
             QStringLiteral(R"((?<!\d)(\d{1,2})([/.-])(\d{1,2})\2(\d{4})(?:(?:\s*[,T]\s*|\s+(?:à\s+|at\s+)?))") +
             timePart() + QStringLiteral(R"()?(?!\d))"))},
    }};
    return list;
}

int number(const QRegularExpressionMatch& m, int group)
{
    return m.captured(group).toInt();
}

int milliseconds(const QString& fraction)
{
    return fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
}

void readTime(const QRegularExpressionMatch& m, int first, Fields& f)
{
    if (m.captured(first).isEmpty())
        return;
    f.hour = number(m, first);
    f.minute = number(m, first + 1);
    f.second = number(m, first + 2);
    f.millisecond = milliseconds(m.captured(first + 3));
}

void readZone(const QRegularExpressionMatch& m, int first, Fields& f)
{
    if (!m.captured(first).isEmpty()) {
        f.offsetSeconds = 0;
    } else if (!m.captured(first + 1).isEmpty()) {
        const int seconds = number(m, first + 2) * 3600 + number(m, first + 3) * 60;
        f.offsetSeconds = m.captured(first + 1) == u"-" ? -seconds : seconds;
    }
}

Fields fieldsOf(Form form, const QRegularExpressionMatch& m)
{
    Fields f;
    switch (form) {
    case Form::YearFirst:
        f.year = number(m, 1);
        f.month = number(m, 3);
        f.day = number(m, 4);
        readTime(m, 5, f);
        if (!m.captured(5).isEmpty())
            readZone(m, 9, f);
        break;
    case Form::Compact:
        f.year = number(m, 1);
        f.month = number(m, 2);
        f.day = number(m, 3);
        f.hour = number(m, 4);
        f.minute = number(m, 5);
        f.second = number(m, 6);
        f.millisecond = 0;
        readZone(m, 7, f);
        break;
    case Form::DayFirst: {
        const int first = number(m, 1);
        const int second = number(m, 3);
        // Day first, as the interface writes dates; month first only when the second
        // number cannot be a month.
        const bool monthFirst = second > 12 && first <= 12;
        f.day = monthFirst ? second : first;
        f.month = monthFirst ? first : second;
        f.year = number(m, 4);
        readTime(m, 5, f);
        break;
    }
    }
    return f;
}

// The instant of the fields, or no date when they name no real day and time.
QDateTime instant(const Fields& f)
{
    if (f.hour > 23 || f.minute > 59 || f.second > 59)
        return QDateTime();
    auto set = [&f](icu::Calendar& calendar) {
        calendar.clear();
        calendar.set(f.year, f.month - 1, f.day, f.hour, f.minute, f.second);
        calendar.set(UCAL_MILLISECOND, f.millisecond);
    };
    // A strict calendar in UTC refuses 31 April; the zone's own calendar stays lenient
    // so that a wall time skipped by a daylight-saving change still reads.
    UErrorCode status = U_ZERO_ERROR;
    auto check = IcuSupport::calendar(QTimeZone(QByteArrayLiteral("UTC")));
    check->setLenient(false);
    set(*check);
    check->getTime(status);
    if (U_FAILURE(status))
        return QDateTime();

    const QTimeZone zone = f.offsetSeconds ? QTimeZone(QByteArrayLiteral("UTC")) : QTimeZone();
    auto calendar = IcuSupport::calendar(zone);
    set(*calendar);
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status))
        return QDateTime();
    QDateTime result = IcuSupport::fromUDate(date);
    if (f.offsetSeconds)
        result = result.addSecs(-*f.offsetSeconds);
    return result;
}

} // namespace

QDateTime dateValue(const QString& text)
{
    QDateTime last;
    qsizetype position = 0;
    while (position < text.size()) {
        // The earliest match from here on; the longest when two start together.
        std::optional<QRegularExpressionMatch> best;
        Form bestForm = Form::YearFirst;
        for (const Pattern& pattern : patterns()) {
            const QRegularExpressionMatch m = pattern.re.match(text, position);
            if (!m.hasMatch())
                continue;
            if (!best || m.capturedStart() < best->capturedStart() ||
                (m.capturedStart() == best->capturedStart() && m.capturedLength() > best->capturedLength())) {
                best = m;
                bestForm = pattern.form;
            }
        }
        if (!best)
            break;
        Fields fields = fieldsOf(bestForm, *best);
        QDateTime date = instant(fields);
        if (!date.isValid() && bestForm != Form::Compact) {
            // A real day with an impossible time: the day alone.
            fields.hour = 12;
            fields.minute = fields.second = fields.millisecond = 0;
            fields.offsetSeconds.reset();
            date = instant(fields);
        }
        if (date.isValid()) {
            last = date;
            position = best->capturedEnd();
        } else {
            position = best->capturedStart() + 1;
        }
    }
    return last;
}

} // namespace StringDate
