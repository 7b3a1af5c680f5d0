// Fuzz target of the CSV reader of the contact import: arbitrary text read as pasted
// text with each separator, through both record readers (decoded fields and UTF-8
// fields), which must give the same records; and the separator of the first line.
#include "lists/CsvRecordFile.h"
#include "lists/CsvText.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QChar guessed = csvtext::RecordFile::fromText(text, QChar())->firstLineSeparator();
    check(guessed.isNull() || guessed == u',' || guessed == u';' || guessed == u'\t');
    for (const QChar separator : {QChar(), QChar(u','), QChar(u';'), QChar(u'\t')}) {
        QList<QStringList> decoded;
        QList<qint64> refusedDecoded;
        csvtext::RecordFile::fromText(text, separator)
            ->run(
                [&](const QStringList& fields, qint64) {
                    decoded.append(fields);
                    return true;
                },
                [&](qint64 line, csvtext::Refusal) { refusedDecoded.append(line); });
        QList<QStringList> utf8;
        QList<qint64> refusedUtf8;
        csvtext::RecordFile::fromText(text, separator)
            ->runUtf8(
                [&](const QList<QByteArrayView>& fields, qint64) {
                    QStringList record;
                    for (const QByteArrayView field : fields)
                        record.append(csvtext::textOfUtf8(field));
                    utf8.append(record);
                    return true;
                },
                [&](qint64 line, csvtext::Refusal) { refusedUtf8.append(line); });
        check(decoded == utf8);
        check(refusedDecoded == refusedUtf8);
        check(qint64(decoded.size()) <= csvtext::RecordFile::nonBlankLines(text));
    }
    return 0;
}
