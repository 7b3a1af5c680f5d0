// Fuzz target of the CSV record reader of the blacklist and bounce files: arbitrary
// lines read with each separator, and arbitrary cells written with `cell` and read
// back, which must give the cells again.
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

// What `cell` promises to give back: the text exactly as given. A cell that starts with
// a formula character or with "'" is written behind a guard that the reader takes off.
bool sameCell(const QString& read, const QString& given)
{
    return read == given;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QChar separator : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
        csvtext::RecordReader reader(separator);
        for (const QString& line : lines) {
            if (reader.addLine(line))
                (void)reader.fields();
        }
    }

    // The input's pieces between "\x1f" bytes as the cells of one record.
    const QStringList cells = text.split(QChar(u'\x1f'));
    for (const QString& separator : {QStringLiteral(","), QStringLiteral(";")}) {
        QStringList written;
        for (const QString& cell : cells)
            written << csvtext::cell(cell, separator);
        csvtext::RecordReader reader(separator[0]);
        bool ended = false;
        for (const QString& line : written.join(separator).split(QLatin1Char('\n'))) {
            check(!ended);
            ended = reader.addLine(line);
        }
        check(ended);
        check(reader.fields().size() == cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i)
            check(sameCell(reader.fields()[i], cells[i]));
    }
    return 0;
}
