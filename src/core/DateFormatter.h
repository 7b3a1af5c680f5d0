#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>

// A date formatter over a Unicode date pattern ("yyyy-MM-dd HH:mm:ss.SSSSSS'Z'"), or over
// a locale's date and time styles. Texts are read strictly: the whole text must match
// the pattern.
//
// Without a zone of its own (an invalid QTimeZone) a formatter works in the default
// time zone of the moment (TimeZones::defaultTimeZone). Without a locale identifier it
// uses the user's current locale. The calendar is always Gregorian (Julian before
// 15 October 1582) and digits are always Latin.
//
// A formatter may be shared between threads: each use holds its lock.
class DateFormatter
{
public:
    enum class Style
    {
        None,
        Short,
        Medium,
        Long,
        Full
    };

    explicit DateFormatter(const QString& pattern, const QTimeZone& zone = QTimeZone(),
                           const QString& localeIdentifier = QString());
    // The locale's date style and time style (Style::None leaves that part out).
    static std::shared_ptr<DateFormatter> withStyles(Style dateStyle, Style timeStyle,
                                                     const QTimeZone& zone = QTimeZone(),
                                                     const QString& localeIdentifier = QString());
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    // The pattern in use (for a styled formatter, the locale's pattern).
    QString dateFormat() const;
    QString localeIdentifier() const;
    // The formatter's own zone; invalid when it follows the default time zone.
    QTimeZone timeZone() const;
    void setTimeZone(const QTimeZone& zone);

    // An empty text for an invalid date.
    QString stringFromDate(const QDateTime& date) const;
    // Gives the formatter the zone for good (an invalid one: the default time zone of
    // the moment), then formats, as one step for other threads.
    QString stringFromDate(const QDateTime& date, const QTimeZone& zone);
    // An invalid date when the text does not match the whole pattern.
    QDateTime dateFromString(const QString& text) const;

private:
    DateFormatter();
    struct Private;
    std::unique_ptr<Private> d;
};
