#pragma once

#include <QList>
#include <QString>

// Inline styles read as the builder's HTML operations read them: the text split at
// every ";" (a trailing ";" gives a last, empty part); a part's name is the text before
// its first ":", its value the text after that ":" up to the next ":" or the end.
namespace StyleDeclarations {

struct Part
{
    QString text; // the part exactly as read
    QString name; // untrimmed
    QString value; // untrimmed; empty when the part has no ":"
    bool hasColon = false;

    // The name trimmed and upper-cased, the form names are compared in.
    QString key() const { return name.trimmed().toUpper(); }
};

QList<Part> read(const QString& style);

// The leading decimal integer after leading white space (an optional sign, then
// digits); 0 when there is none. Saturates instead of overflowing.
qint64 integerValue(QStringView text);
// The number written just before the first "px" of a value, all its digits ("2px
// solid", "solid 12px", "120px"); 0 when the value has no "px".
qint64 pxValue(const QString& value);
// The number of a value that ends in a two-letter unit ("10px" gives 10); a value of
// fewer than two characters is read whole ("5" gives 5).
qint64 unitValue(const QString& value);

} // namespace StyleDeclarations
