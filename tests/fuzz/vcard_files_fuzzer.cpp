// Fuzz target of the address book import's vCard reader, over files: the input's bytes
// as a file of any character set, then (when they are UTF-8 text) the same text as a
// UTF-8 file and as a UTF-16 file with its byte order mark, which must give the same
// people, the same skipped cards and the same size. The fuzz build reads files in
// pieces of a few dozen bytes, so cards, folded lines and characters are cut across
// pieces. Every value handed over is read whole (AddressSanitizer sees an overrun).
#include "import/VCardReader.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Reading
{
    bool read = false;
    bool notText = false;
    QList<QByteArray> values; // every value of every person, in order
    qint64 malformed = 0;
    qint64 bytes = 0;
    bool operator==(const Reading&) const = default;
};

Reading readBook(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(bytes) == bytes.size());
    file.close();

    Reading reading;
    VCardReader reader(path);
    QString error;
    reading.read = reader.run(
        [&](const VCardPerson& person) {
            for (const QByteArrayView value : {person.email, person.firstName, person.lastName, person.birthdayText,
                                               person.jobTitle, person.organization, person.phone})
                reading.values.append(value.toByteArray());
            if (person.address) {
                for (const QByteArrayView part : *person.address)
                    reading.values.append(part.toByteArray());
            }
            reading.values.append(person.birthday.toString(Qt::ISODate).toUtf8());
            return true;
        },
        &error);
    check(reading.read || !error.isEmpty());
    reading.notText = reader.notText();
    check(!reading.notText || !reading.read);
    reading.malformed = reader.malformedCards();
    reading.bytes = reader.bytesRead();
    check(reading.malformed >= 0 && reading.bytes >= 0);
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("book.vcf"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)readBook(path, bytes);

    const QString text = QString::fromUtf8(bytes);
    // Only text that reads back the same; a leading byte order mark would be read as one.
    // Text holding U+0000 is no text a person wrote: its zero bytes are also what tells a
    // book without a byte order mark as UTF-16, so its two files may rightly read apart.
    if (text.toUtf8() != bytes || text.startsWith(QChar(0xFEFF)) || text.contains(QChar(0)) ||
        !QUtf8StringView(bytes).isValidUtf8())
        return 0;
    const Reading utf8 = readBook(path, bytes);
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray wide = toUtf16.encode(text);
    const Reading utf16 = readBook(path, wide);
    // Both refused, as no text, or both read alike; text without control characters but
    // white space is always read.
    const bool control = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') || c.unicode() == 0x7F;
    });
    check(utf8 == utf16);
    check(utf8.read || control);
    return 0;
}
