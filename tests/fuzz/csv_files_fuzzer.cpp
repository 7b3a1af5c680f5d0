// Fuzz target of CSV files read as files, in any character set: the contact import's
// record reader (decoded and UTF-8 fields), the line reader under it, the character
// set detector and the decoders. The input's first byte chooses how the rest becomes
// the file (as it is, or as text in UTF-16 LE or BE with a byte order mark, or in
// Latin-1) and the separator; the second where the bytes are cut for the piecewise
// decoding check. The fuzz build reads files in pieces of a few dozen bytes, so lines,
// quoted records and multi-byte characters are cut across pieces.
//
// What must hold: both record readers give the same records and refusals, and account
// for every line read (a record's, refused or blank); the line
// reader gives the same lines as text and as UTF-8; text written with a byte order mark
// reads back as its own lines; a decoder gives the same text, or the same failure,
// whether the bytes come whole or cut in two.
#include "core/CharsetDetector.h"
#include "core/File.h"
#include "core/TextDecoder.h"
#include "lists/CsvRecordFile.h"
#include "lists/CsvText.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(bytes) == bytes.size());
}

// The records of the file through both readers, which must agree.
void checkRecords(const QString& path, QChar separator)
{
    QList<QStringList> decoded;
    QList<qint64> lines;
    QList<QPair<qint64, csvtext::Refusal>> refusedDecoded;
    QString errorDecoded;
    // The address in the first field: a stray quote there refuses its line.
    csvtext::RecordFile decodedFile(path, separator);
    decodedFile.setSingleLineField(0);
    qint64 recordLines = 0;
    const bool readDecoded = decodedFile.run(
        [&](const QStringList& fields, qint64 line) {
            decoded.append(fields);
            lines.append(line);
            recordLines += decodedFile.recordEnd() - line + 1;
            return true;
        },
        [&](qint64 line, csvtext::Refusal why) {
            refusedDecoded.append({line, why});
        },
        &errorDecoded);
    QList<QStringList> utf8;
    QList<qint64> utf8Lines;
    QList<QPair<qint64, csvtext::Refusal>> refusedUtf8;
    QString errorUtf8;
    csvtext::RecordFile utf8File(path, separator);
    utf8File.setSingleLineField(0);
    const bool readUtf8 = utf8File.runUtf8(
        [&](const QList<QByteArrayView>& fields, qint64 line) {
            QStringList record;
            for (const QByteArrayView field : fields)
                record.append(csvtext::textOfUtf8(field));
            utf8.append(record);
            utf8Lines.append(line);
            return true;
        },
        [&](qint64 line, csvtext::Refusal why) {
            refusedUtf8.append({line, why});
        },
        &errorUtf8);
    check(readDecoded == readUtf8);
    check(decoded == utf8);
    check(lines == utf8Lines);
    check(refusedDecoded == refusedUtf8);
    // Every line read is a record's, refused, blank or a first line naming the separator.
    if (readDecoded)
        check(decodedFile.linesRead() ==
              recordLines + refusedDecoded.size() + decodedFile.blankLines() + decodedFile.directiveLines());
    check(decodedFile.directiveLines() <= 1);
    for (qsizetype i = 1; i < lines.size(); ++i)
        check(lines[i] > lines[i - 1]);
    (void)csvtext::RecordFile::guessSeparator(path);
    (void)csvtext::RecordFile::estimatedRecords(path);
}

// The lines of the file as text and as UTF-8; none when it cannot be read.
std::optional<QStringList> checkLines(const QString& path)
{
    QStringList text;
    const bool readText = File::forEachLineView(path, [&](QStringView line) {
        text.append(line.toString());
        return true;
    });
    QStringList utf8;
    const bool readUtf8 = File::forEachUtf8Line(path, [&](QByteArrayView line) {
        check(QUtf8StringView(line).isValidUtf8());
        // As it stands: a U+FEFF that starts a line inside the file is text, not a mark to drop.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        utf8.append(decoder.decode(line));
        return true;
    });
    check(readText == readUtf8);
    if (!readText)
        return std::nullopt;
    check(text == utf8);
    const std::optional<QString> first = File::getFirstLineOfFile(path);
    check(text.isEmpty() ? !first || first->isEmpty() : first == text.first());
    return text;
}

// Decoding whole or cut in two at `cut` gives the same.
void checkDecoder(const QByteArray& charset, QByteArrayView bytes, qsizetype cut)
{
    std::unique_ptr<TextDecoder> whole = TextDecoder::forCharset(charset);
    std::unique_ptr<TextDecoder> pieces = TextDecoder::forCharset(charset);
    if (!whole || !pieces)
        return;
    QStringView text;
    const bool wholeRead = whole->decode(bytes, true, &text);
    const QString wholeText = text.toString();
    QString pieceText;
    bool piecesRead = pieces->decode(bytes.first(cut), false, &text);
    if (piecesRead) {
        pieceText += text;
        piecesRead = pieces->decode(bytes.sliced(cut), true, &text);
        if (piecesRead)
            pieceText += text;
    }
    check(wholeRead == piecesRead);
    if (wholeRead)
        check(wholeText == pieceText);
}

// The line rule: CR and LF each end a line, U+0000 is dropped.
QStringList linesOf(QString text)
{
    text.remove(QChar(0));
    QStringList lines;
    QString line;
    for (const QChar c : std::as_const(text)) {
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    lines.append(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir work;
    if (size < 2)
        return 0;
    const unsigned mode = data[0] & 3;
    const QChar separators[] = {QChar(), QChar(u','), QChar(u';'), QChar(u'\t')};
    const QChar separator = separators[(data[0] >> 2) & 3];
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    QByteArray bytes = rest;
    QString text;
    if (mode != 0) {
        text = QString::fromUtf8(rest);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1); // a second mark would be text, not a mark
        // FF FE 00 00 starts UTF-32 LE as well: a text that starts with U+0000 is
        // ambiguous in UTF-16 LE, and the detector decides.
        while (mode == 1 && text.startsWith(QChar(0)))
            text.remove(0, 1);
        if (mode == 3) {
            for (QChar& c : text) {
                if (c.unicode() > 0xFF)
                    c = u'?';
            }
            bytes = text.toLatin1();
        } else {
            QStringEncoder encoder(mode == 1 ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                                   QStringEncoder::Flag::WriteBom);
            bytes = encoder.encode(text);
        }
    }
    const QString path = work.filePath(QStringLiteral("contacts.csv"));
    writeFile(path, bytes);

    checkRecords(path, separator);
    const std::optional<QStringList> lines = checkLines(path);
    if ((mode == 1 || mode == 2) && !text.isEmpty()) {
        check(lines.has_value());
        check(*lines == linesOf(text));
    }

    CharsetDetector detector;
    detector.feed(bytes);
    const QByteArray detected = detector.finish();
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(data[1]) % (bytes.size() + 1);
    for (const QByteArray& charset : {detected, QByteArray("UTF-8"), QByteArray("UTF-16LE"), QByteArray("GB18030")}) {
        if (!charset.isEmpty())
            checkDecoder(charset, bytes, cut);
    }
    return 0;
}
