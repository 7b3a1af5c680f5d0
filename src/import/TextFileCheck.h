#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Whether a file chosen as text is text at all, judged on its first bytes before a
// reader makes records of them: a spreadsheet's workbook, an image or an archive named
// ".csv" holds control bytes that no text written by people does. UTF-16 (its NUL
// beside every Latin letter) counts as text: the reader decodes it.
namespace textfilecheck {

// The bytes judged: the start of the file.
constexpr qsizetype kSampleBytes = qsizetype(64) << 10;

bool looksLikeText(QByteArrayView sample);
// The same judgement on decoded text, its UTF-16 units counted, so that one text gets
// the same answer in every encoding. The shifts of the ISO-2022 sets (SO, SI, and an
// escape before an intermediate byte) are the text of those sets and do not count.
bool looksLikeDecodedText(QStringView text);
// False as well when the file cannot be read.
bool isTextFile(const QString& path);

} // namespace textfilecheck
