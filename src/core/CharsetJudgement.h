#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringConverter>
#include <QStringView>

#include <optional>

// The character set of text bytes, judged once for every reader of files (contact files
// and pastes, address books, blacklist files, imported pages), in this order: a
// byte-order mark, or UTF-16 told by its units; the set the text declares (an HTML meta,
// an XML declaration, a vCard CHARSET); valid UTF-8; the detector's answer, when it reads
// the text without an invalid byte or a character no text holds (a multi-byte answer
// when it reads most lines: the others are damaged), else the Windows set of its ISO-8859
// answer, which has letters where the ISO set has controls. Only when the detector has
// no such answer are the sets that read the text cleanly weighed by ICU's detector, the
// multi-byte ones first where ICU finds their characters. No heuristic of ours replaces
// an answer of the detector that reads the text. Every name, declared or detected, goes
// through the browsers' label table: ISO-8859-1 and ASCII are read as Windows-1252,
// ISO-8859-9 as Windows-1254, ISO-8859-11 and TIS-620 as Windows-874, GB2312 as GBK,
// EUC-KR as Windows-949, Shift_JIS as Windows-31J; every other set is itself. Every set
// this answers has a TextDecoder.
namespace charsetjudgement {

// The character set to read `sample` in (upper case): "UTF-8" for plain ASCII without
// ISO-2022 escape sequences; the detector's answer even when it does not read the
// sample cleanly if no other set does; empty when nothing is text (a binary file). A
// `declared` set that this system can decode wins over the bytes.
QByteArray judge(QByteArrayView sample, QByteArrayView declared = {});

// The set a label names, as browsers read it (see above), in upper case; empty when no
// decoder knows the label.
QByteArray standardCharset(QByteArrayView label);

// Whether 7-bit bytes hold the escape sequences that switch an ISO-2022 set (Japanese,
// Korean, Chinese) in and out.
bool hasIso2022Escapes(QByteArrayView bytes);

// UTF-16 told from its units: a byte-order mark; else bytes that cannot be 8-bit text
// (NULs or other control bytes, at least four and one byte in fifty) whose units, read in
// one byte order, are all valid (no lone surrogate, no control but tab and line ends, no
// unassigned code point) and not in the other, or, valid both ways, that keep to fewer
// blocks of characters. None when the bytes are not UTF-16.
std::optional<QStringConverter::Encoding> wideEncoding(QByteArrayView start);

// A set of one byte a character (ISO-8859, Windows, DOS, KOI8, Mac…): a line that does
// not read in it may be a line of another such set. A set of several bytes (Shift_JIS,
// GBK…) has invalid sequences where they have none.
bool isSingleByte(const QByteArray& charset);

} // namespace charsetjudgement
