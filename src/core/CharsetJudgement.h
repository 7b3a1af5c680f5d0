#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringConverter>
#include <QStringView>

#include <optional>

// The character set of text bytes, judged as browsers read files: the detector's
// ISO-8859 answers become their Windows supersets (ISO-8859-1 is read as Windows-1252,
// -2 as Windows-1250, -9 as Windows-1254…), and its answer is weighed against the sets
// it confuses with it (a DOS code page against Windows-1252) by the text each gives:
// a name never holds C1 controls, and a letter inside a word keeps its neighbours' case.
// Every set this answers has a TextDecoder. Shared by the readers of contact files and
// address books.
namespace charsetjudgement {

// The character set to read `sample` in (IANA name, upper case): "UTF-8" when its
// non-ASCII bytes are all UTF-8, else the judged set, "WINDOWS-1252" when nothing fits.
QByteArray judge(QByteArrayView sample);

// The Windows set that a browser reads in place of an ISO-8859 name; the name itself
// for any other.
QByteArray browserCharset(const QByteArray& detected);

// UTF-16 told from its units: a byte-order mark; else bytes that cannot be 8-bit text
// (NULs or other control bytes, at least four and one byte in fifty) whose units, read in one byte order, are all valid
// (no lone surrogate, no control but tab and line ends, no unassigned code point) and
// not in the other, or, valid both ways, that keep to fewer blocks of characters.
// None when the bytes are not UTF-16.
std::optional<QStringConverter::Encoding> wideEncoding(QByteArrayView start);

// Decoded text that no real text holds: a C1 control character (U+0080 to U+009F), the
// mark of a single-byte text read in the wrong set.
bool hasC1Controls(QStringView text);

// A set of one byte a character (ISO-8859, Windows, DOS, KOI8, Mac…): the sets the
// detector confuses with one another. A set of several bytes (Shift_JIS, GB18030…) has
// invalid sequences where they have none.
bool isSingleByte(const QByteArray& charset);

} // namespace charsetjudgement
