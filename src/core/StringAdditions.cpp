#include "StringAdditions.h"

#include <QLocale>
#include <QSet>

#include <limits>

namespace StringAdditions {
namespace {

bool isBlankOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Blank, tab, line feed, carriage return, NEL, form feed, line and paragraph separators.
bool isSpacing(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case 0x0085:
    case 0x000C:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isLineEnd(QChar c)
{
    return c != u' ' && c != u'\t' && isSpacing(c);
}

bool isTagLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Moves `i` past the next occurrence of `what`, or to the end when there is none.
void skipPast(const QString& text, qsizetype& i, QStringView what)
{
    const qsizetype found = text.indexOf(what, i);
    i = found < 0 ? text.size() : found + what.size();
}

bool startsAt(const QString& text, qsizetype i, QStringView what)
{
    return QStringView(text).sliced(i).startsWith(what);
}

} // namespace

CharacterSet whitespaceCharacterSet()
{
    return isBlankOrTab;
}

CharacterSet whitespaceAndNewlineCharacterSet()
{
    return [](QChar c) { return isBlankOrTab(c) || isNewline(c); };
}

bool contains(const QString& text, const QString& other)
{
    return !other.isEmpty() && text.contains(other, Qt::CaseSensitive);
}

QString escapeBackslashes(const QString& text)
{
    QString result = text;
    return result.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
}

QString escapeBrackets(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("("), QStringLiteral("\\("));
    return result.replace(QStringLiteral(")"), QStringLiteral("\\)"));
}

QString stringByTrimmingLeadingCharactersInSet(const QString& text, const CharacterSet& set)
{
    qsizetype i = 0;
    while (i < text.size() && set(text[i]))
        ++i;
    return text.mid(i);
}

QString stringByTrimmingTrailingCharactersInSet(const QString& text, const CharacterSet& set)
{
    qsizetype end = text.size();
    while (end > 0 && set(text[end - 1]))
        --end;
    return text.left(end);
}

QString stringByTrimmingLeadingWhitespace(const QString& text)
{
    return stringByTrimmingLeadingCharactersInSet(text, whitespaceCharacterSet());
}

QString stringByTrimmingTrailingWhitespace(const QString& text)
{
    return stringByTrimmingTrailingCharactersInSet(text, whitespaceCharacterSet());
}

QString stringByTrimmingLeadingWhitespaceAndNewline(const QString& text)
{
    return stringByTrimmingLeadingCharactersInSet(text, whitespaceAndNewlineCharacterSet());
}

QString stringByTrimmingTrailingWhitespaceAndNewline(const QString& text)
{
    return stringByTrimmingTrailingCharactersInSet(text, whitespaceAndNewlineCharacterSet());
}

QString stringByConvertingHTMLToPlainText(const QString& text)
{
    static const QSet<QString> inlineTags{QStringLiteral("a"),       QStringLiteral("b"),    QStringLiteral("i"),
                                          QStringLiteral("q"),       QStringLiteral("span"), QStringLiteral("em"),
                                          QStringLiteral("strong"),  QStringLiteral("cite"), QStringLiteral("abbr"),
                                          QStringLiteral("acronym"), QStringLiteral("label")};
    const qsizetype n = text.size();
    QString result;
    result.reserve(n);
    qsizetype i = 0;
    do {
        const qsizetype start = i;
        while (i < n && text[i] != u'<' && !isSpacing(text[i]))
            ++i;
        result += QStringView(text).sliced(start, i - start);

        if (i < n && text[i] == u'<') {
            ++i;
            if (startsAt(text, i, u"!--")) {
                skipPast(text, i, u"-->");
            } else if (startsAt(text, i, u"script")) {
                skipPast(text, i, u"</script>");
            } else {
                bool blockEnd = false;
                if (startsAt(text, i, u"/")) {
                    ++i;
                    const qsizetype nameStart = i;
                    while (i < n && isTagLetter(text[i]))
                        ++i;
                    const QString name = text.mid(nameStart, i - nameStart).toLower();
                    blockEnd = !inlineTags.contains(name);
                }
                skipPast(text, i, u">");
                // A blank only between texts: none after the last closing tag.
                if (blockEnd && !result.isEmpty() && i < n)
                    result += u' ';
            }
        } else if (i < n) {
            while (i < n && isSpacing(text[i]))
                ++i;
            if (!result.isEmpty() && i < n)
                result += u' ';
        }
    } while (i < n);
    return result;
}

QString stringWithNewLinesAsBRs(const QString& text)
{
    static const QString br = QStringLiteral("<br />");
    const qsizetype n = text.size();
    QString result;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !isLineEnd(text[i]))
            ++i;
        result += QStringView(text).sliced(start, i - start);
        if (i >= n)
            break;
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            i += 2;
            result += br;
        } else {
            while (i < n && isLineEnd(text[i])) {
                result += br;
                ++i;
            }
        }
    }
    return result;
}

QString stringByRemovingNewLinesAndWhitespace(const QString& text)
{
    const qsizetype n = text.size();
    QString result;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !isSpacing(text[i]))
            ++i;
        result += QStringView(text).sliced(start, i - start);
        while (i < n && isSpacing(text[i]))
            ++i;
        if (!result.isEmpty() && i < n)
            result += u' ';
    }
    return result;
}

QString stringByStrippingTags(const QString& text)
{
    if (!text.contains(u'<'))
        return text;
    QStringList tags;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open);
        const qsizetype end = close < 0 ? text.size() : close;
        const QString tag = text.mid(open, end - open) + u'>';
        if (!tags.contains(tag))
            tags.append(tag);
        i = end;
    }
    static const QSet<QString> removed{
        QStringLiteral("<a>"),      QStringLiteral("</a>"),      QStringLiteral("<span>"), QStringLiteral("</span>"),
        QStringLiteral("<strong>"), QStringLiteral("</strong>"), QStringLiteral("<em>"),   QStringLiteral("</em>")};
    QString result = text;
    for (const QString& tag : std::as_const(tags))
        result.replace(tag, removed.contains(tag) ? QString() : QStringLiteral(" "));
    return stringByRemovingNewLinesAndWhitespace(result);
}

QString foldedCaseAndDiacritics(const QString& text)
{
    const QString lower = QLocale().toLower(text).normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            out.append(c);
    }
    return out.normalized(QString::NormalizationForm_C);
}

QString getIdFromImageName(const QString& name)
{
    const QStringList parts = name.split(u'-');
    if (parts.size() < 3)
        return QString();
    QString joined;
    for (qsizetype k = 1; k < parts.size() - 1; ++k) {
        joined = k == 1 ? parts[k] : joined + u'-' + parts[k];
        if (joined.size() == 22)
            return joined;
    }
    QString fallback;
    for (qsizetype k = 1; k < parts.size() - 1; ++k)
        fallback += parts[k] + u'-';
    return fallback;
}

QString getOriginalImageNameFromImageName(const QString& name)
{
    const QStringList parts = name.split(u'-');
    if (parts.size() < 2)
        return QString();
    QString joined;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        joined = k == 1 ? parts[k] : joined + u'-' + parts[k];
        if (joined.size() == 22) {
            const QString rest = parts.mid(k + 1).join(u'-');
            return rest.isEmpty() ? QString() : rest;
        }
    }
    return QString();
}

QString getLastPathComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'\\');
    return slash < 0 ? path : path.mid(slash + 1);
}

qint64 leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (isBlankOrTab(text[i]) || isNewline(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number: its range holds the 64-bit minimum.
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        if (!overflow && (value < (min + digit) / 10))
            overflow = true;
        if (!overflow)
            value = value * 10 - digit;
    }
    if (overflow)
        return negative ? min : std::numeric_limits<qint64>::max();
    if (!negative)
        return value == min ? std::numeric_limits<qint64>::max() : -value;
    return value;
}

} // namespace StringAdditions

namespace StringComponentsLimit {

QStringList componentsSeparatedByString(const QString& text, const QString& separator, uint limit)
{
    if (separator.isEmpty())
        return {text};
    const QStringList parts = text.split(separator);
    if (limit > 0 && parts.size() > qsizetype(limit))
        return {text};
    return parts;
}

} // namespace StringComponentsLimit
