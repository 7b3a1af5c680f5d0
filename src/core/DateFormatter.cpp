#include "DateFormatter.h"

#include "IcuSupport.h"
#include "TimeZones.h"

#include <unicode/smpdtfmt.h>

#include <mutex>
#include <optional>

using IcuSupport::fromIcu;
using IcuSupport::toIcu;

namespace {

// ICU reads a text even when blanks come before a field or when literals at its end
// are missing. The pattern's shape is checked as well: its literals in order, with
// non-empty fields between them that neither start nor end with a blank, and no
// blank at all inside runs of numeric fields.
struct PatternToken
{
    bool literal = false;
    QString text; // a literal's text
    bool numeric = true; // a run of fields that are all numeric
};

bool isNumericField(QChar letter, int count)
{
    switch (letter.unicode()) {
    case u'y':
    case u'Y':
    case u'u':
    case u'U':
    case u'r':
    case u'd':
    case u'D':
    case u'F':
    case u'g':
    case u'H':
    case u'h':
    case u'K':
    case u'k':
    case u'm':
    case u's':
    case u'S':
    case u'A':
    case u'w':
    case u'W':
        return true;
    case u'M':
    case u'L':
    case u'e':
    case u'c':
    case u'Q':
    case u'q':
        return count <= 2;
    default:
        return false;
    }
}

QList<PatternToken> tokensOf(const QString& pattern)
{
    QList<PatternToken> tokens;
    auto literalToken = [&tokens]() -> PatternToken& {
        if (tokens.isEmpty() || !tokens.last().literal)
            tokens.append(PatternToken{true, {}, false});
        return tokens.last();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literalToken().text += u'\'';
                i += 2;
                continue;
            }
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        literalToken().text += u'\'';
                        ++i;
                        continue;
                    }
                    break;
                }
                literalToken().text += pattern[i];
            }
            ++i;
            continue;
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            const bool numeric = isNumericField(c, int(end - i));
            if (tokens.isEmpty() || tokens.last().literal)
                tokens.append(PatternToken{false, {}, numeric});
            else
                tokens.last().numeric = tokens.last().numeric && numeric;
            i = end;
            continue;
        }
        literalToken().text += c;
        ++i;
    }
    return tokens;
}

bool fieldTextFits(QStringView field, bool numeric)
{
    if (field.isEmpty() || field.front().isSpace() || field.back().isSpace())
        return false;
    if (numeric)
        for (QChar c : field)
            if (c.isSpace())
                return false;
    return true;
}

bool hasShapeOf(const QList<PatternToken>& tokens, const QString& text)
{
    qsizetype position = 0;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const PatternToken& token = tokens[k];
        if (token.literal) {
            if (!QStringView(text).sliced(position).startsWith(token.text))
                return false;
            position += token.text.size();
            continue;
        }
        qsizetype end = text.size();
        if (k + 1 < tokens.size()) {
            end = text.indexOf(tokens[k + 1].text, position + 1);
            if (end < 0)
                return false;
        }
        if (!fieldTextFits(QStringView(text).sliced(position, end - position), token.numeric))
            return false;
        position = end;
    }
    return position == text.size();
}

// ICU divides a long fraction of a second by a power of ten kept in 32 bits, which
// wraps to zero past about thirty digits and stops the process. No field of a date
// has more than a few digits, so a longer run of them is refused before ICU reads it.
bool hasOverlongDigitRun(const QString& text)
{
    constexpr int longestField = 18;
    int run = 0;
    for (QChar c : text) {
        run = c.isDigit() ? run + 1 : 0;
        if (run > longestField)
            return true;
    }
    return false;
}

} // namespace

struct DateFormatter::Private
{
    mutable std::mutex mutex;
    std::unique_ptr<icu::DateFormat> format;
    QString localeIdentifier;
    QTimeZone zone; // invalid: the default time zone
    mutable QByteArray appliedZoneId; // the zone the ICU formatter holds now
    std::optional<QList<PatternToken>> shape; // patterns only, not styles

    // Called with the lock held.
    void applyZone() const
    {
        const QTimeZone wanted = zone.isValid() ? zone : TimeZones::defaultTimeZone();
        const QByteArray id = wanted.id();
        if (id == appliedZoneId)
            return;
        format->adoptTimeZone(IcuSupport::timeZone(wanted).release());
        appliedZoneId = id;
    }

    void setUp(icu::DateFormat* created, const QTimeZone& timeZone, const QString& identifier)
    {
        format.reset(created);
        localeIdentifier = identifier;
        zone = timeZone;
        if (!format) {
            // Only when ICU has no data at all: keep a usable, empty formatter.
            UErrorCode status = U_ZERO_ERROR;
            format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), icu::Locale::getRoot(), status);
        }
        // Strict reading: literals, blanks and digits exactly as the pattern has them.
        format->setLenient(false);
        UErrorCode status = U_ZERO_ERROR;
        for (UDateFormatBooleanAttribute attribute :
             {UDAT_PARSE_ALLOW_WHITESPACE, UDAT_PARSE_ALLOW_NUMERIC, UDAT_PARSE_PARTIAL_LITERAL_MATCH,
              UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH})
            format->setBooleanAttribute(attribute, false, status);
    }
};

DateFormatter::DateFormatter()
    : d(std::make_unique<Private>())
{
}

DateFormatter::DateFormatter(const QString& pattern, const QTimeZone& zone, const QString& localeIdentifier)
    : DateFormatter()
{
    const icu::Locale locale =
        localeIdentifier.isEmpty() ? IcuSupport::currentLocale() : IcuSupport::locale(localeIdentifier);
    UErrorCode status = U_ZERO_ERROR;
    auto* format = new icu::SimpleDateFormat(toIcu(pattern), locale, status);
    if (U_FAILURE(status)) {
        delete format;
        format = nullptr;
    }
    d->setUp(format, zone, localeIdentifier);
    d->shape = tokensOf(pattern);
}

std::shared_ptr<DateFormatter> DateFormatter::withStyles(Style dateStyle, Style timeStyle, const QTimeZone& zone,
                                                         const QString& localeIdentifier)
{
    auto toIcuStyle = [](Style style) {
        switch (style) {
        case Style::None:
            return icu::DateFormat::kNone;
        case Style::Short:
            return icu::DateFormat::kShort;
        case Style::Medium:
            return icu::DateFormat::kMedium;
        case Style::Long:
            return icu::DateFormat::kLong;
        case Style::Full:
            return icu::DateFormat::kFull;
        }
        return icu::DateFormat::kNone;
    };
    const icu::Locale locale =
        localeIdentifier.isEmpty() ? IcuSupport::currentLocale() : IcuSupport::locale(localeIdentifier);
    std::shared_ptr<DateFormatter> result(new DateFormatter());
    result->d->setUp(icu::DateFormat::createDateTimeInstance(toIcuStyle(dateStyle), toIcuStyle(timeStyle), locale),
                     zone, localeIdentifier);
    return result;
}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::dateFormat() const
{
    std::lock_guard locker(d->mutex);
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(d->format.get()))
        simple->toPattern(pattern);
    return fromIcu(pattern);
}

QString DateFormatter::localeIdentifier() const
{
    std::lock_guard locker(d->mutex);
    return d->localeIdentifier;
}

QTimeZone DateFormatter::timeZone() const
{
    std::lock_guard locker(d->mutex);
    return d->zone;
}

void DateFormatter::setTimeZone(const QTimeZone& zone)
{
    std::lock_guard locker(d->mutex);
    d->zone = zone;
}

QString DateFormatter::stringFromDate(const QDateTime& date) const
{
    if (!date.isValid())
        return QString();
    std::lock_guard locker(d->mutex);
    d->applyZone();
    icu::UnicodeString text;
    d->format->format(IcuSupport::toUDate(date), text);
    return fromIcu(text);
}

QString DateFormatter::stringFromDate(const QDateTime& date, const QTimeZone& zone)
{
    const QTimeZone fixed = zone.isValid() ? zone : TimeZones::defaultTimeZone();
    std::lock_guard locker(d->mutex);
    d->zone = fixed;
    if (!date.isValid())
        return QString();
    d->applyZone();
    icu::UnicodeString text;
    d->format->format(IcuSupport::toUDate(date), text);
    return fromIcu(text);
}

QDateTime DateFormatter::dateFromString(const QString& text) const
{
    if (text.isEmpty() || hasOverlongDigitRun(text))
        return QDateTime();
    const icu::UnicodeString source = toIcu(text);
    std::lock_guard locker(d->mutex);
    d->applyZone();
    icu::ParsePosition position(0);
    const UDate date = d->format->parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return QDateTime();
    if (d->shape && !hasShapeOf(*d->shape, text))
        return QDateTime();
    return IcuSupport::fromUDate(date);
}
