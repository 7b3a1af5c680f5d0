#include "TextFileCheck.h"

#include <QFile>

namespace textfilecheck {

namespace {

// UTF-16 without a byte-order mark: NULs are a large share of the bytes and nearly all
// of them stand on one side of each pair.
bool looksLikeUtf16(QByteArrayView sample, qsizetype evenNuls, qsizetype oddNuls)
{
    const qsizetype nuls = evenNuls + oddNuls;
    return nuls * 4 >= sample.size() && std::max(evenNuls, oddNuls) * 10 >= nuls * 9;
}

} // namespace

bool looksLikeText(QByteArrayView sample)
{
    if (sample.startsWith("\xFF\xFE") || sample.startsWith("\xFE\xFF"))
        return true;
    qsizetype evenNuls = 0;
    qsizetype oddNuls = 0;
    qsizetype controls = 0;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        const uchar c = uchar(sample.at(i));
        if (c == 0)
            ++(i % 2 ? oddNuls : evenNuls);
        // Tab, line ends, form feed and the old end-of-file mark are found in text.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) || c == 0x7F)
            ++controls;
    }
    if (looksLikeUtf16(sample, evenNuls, oddNuls))
        return true;
    // A stray control byte is a faulty line the reader refuses; more than one byte in 64
    // is no text.
    return controls < 8 || controls * 64 <= sample.size();
}

bool looksLikeDecodedText(QStringView text)
{
    qsizetype controls = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == 0x0E || c == 0x0F ||
            (c == 0x1B && i + 1 < text.size() && text.at(i + 1).unicode() >= 0x20 && text.at(i + 1).unicode() <= 0x2F))
            continue;
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != 0x1A) || c == 0x7F)
            ++controls;
    }
    return controls < 8 || controls * 64 <= text.size();
}

bool isTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return looksLikeText(file.read(kSampleBytes));
}

} // namespace textfilecheck
