#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Operations on texts shared by the whole program. None changes its argument.
namespace StringAdditions {

using CharacterSet = std::function<bool(QChar)>;
// Blanks (Unicode space separators) and tab.
CharacterSet whitespaceCharacterSet();
// The above, line feed, vertical tab, form feed, carriage return, U+0085, U+2028, U+2029.
CharacterSet whitespaceAndNewlineCharacterSet();

inline bool isNotNullOrEmpty(const QString& text)
{
    return !text.isEmpty();
}
// Case-sensitive; an empty `other` is never contained.
bool contains(const QString& text, const QString& other);

// Every "\" doubled.
QString escapeBackslashes(const QString& text);
// "(" and ")" preceded by "\".
QString escapeBrackets(const QString& text);

QString stringByTrimmingLeadingCharactersInSet(const QString& text, const CharacterSet& set);
QString stringByTrimmingTrailingCharactersInSet(const QString& text, const CharacterSet& set);
QString stringByTrimmingLeadingWhitespace(const QString& text);
QString stringByTrimmingTrailingWhitespace(const QString& text);
QString stringByTrimmingLeadingWhitespaceAndNewline(const QString& text);
QString stringByTrimmingTrailingWhitespaceAndNewline(const QString& text);

// The text of an HTML fragment: tags, comments and scripts dropped, runs of spacing
// made one blank, a blank after a closing block tag. Entities are kept as they are.
QString stringByConvertingHTMLToPlainText(const QString& text);
// Line ends written as "<br />" (one per CR LF pair, else one per line-end character).
QString stringWithNewLinesAsBRs(const QString& text);
// Runs of blanks and line ends made one blank, none at either end.
QString stringByRemovingNewLinesAndWhitespace(const QString& text);
// Tags removed: inline ones (<a>, <span>, <strong>, <em> without attributes) by
// nothing, others by a blank; then spacing collapsed.
QString stringByStrippingTags(const QString& text);

// The text lower-cased (in the user's locale) without its combining marks: "Prénom"
// and "PRENOM" give the same text.
QString foldedCaseAndDiacritics(const QString& text);
inline bool equalIgnoringCaseAndDiacritics(const QString& a, const QString& b)
{
    return foldedCaseAndDiacritics(a) == foldedCaseAndDiacritics(b);
}

// Stored image names are "obj-<22-character short identifier>-<original file name>";
// the identifier may itself hold "-".
QString getIdFromImageName(const QString& name);
QString getOriginalImageNameFromImageName(const QString& name);
// The part after the last "\" of a Windows path; the whole text when there is none.
QString getLastPathComponent(const QString& path);

// The integer at the start of the text (after blanks and an optional sign), 0 when
// there is none; clamped to the 64-bit range.
qint64 leadingInteger(QStringView text);

} // namespace StringAdditions

namespace StringComponentsLimit {

// The parts between separators; with a limit above 0 and more parts than the limit,
// only the whole text. A limit of 0 means no limit.
QStringList componentsSeparatedByString(const QString& text, const QString& separator, uint limit);

} // namespace StringComponentsLimit
