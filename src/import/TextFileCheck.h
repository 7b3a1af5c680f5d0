#pragma once

#include <QByteArrayView>
#include <QString>

// Whether a file chosen as text is text at all, judged on its first bytes before a
// reader makes records of them: a spreadsheet's workbook, an image or an archive named
// ".csv" holds control bytes that no text written by people does. UTF-16 (its NUL
// beside every Latin letter) counts as text: the reader decodes it.
namespace textfilecheck {

// The bytes judged: the start of the file.
constexpr qsizetype kSampleBytes = qsizetype(64) << 10;

bool looksLikeText(QByteArrayView sample);
// False as well when the file cannot be read.
bool isTextFile(const QString& path);

} // namespace textfilecheck
