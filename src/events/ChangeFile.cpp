/*
 * Turns a change file into UTF-8 text and ranks such files by the number in their names. A file is
 * mapped, or loaded when mapping fails, and its bytes are tested as UTF-8; bytes that fail the
 * test are inflated and tested again. One process-wide atomic cap bounds both routes. The version
 * functions look at names alone and never open a file.
 */
#include "ChangeFile.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace ChangeFile {
namespace {

constexpr qint64 DefaultMaximumTextSize = qint64(256) * 1024 * 1024;
std::atomic<qint64> maximumSize = DefaultMaximumTextSize;

// windowBits 15 with 32 added: zlib or gzip, told apart by the header.
constexpr int AutomaticHeaderWindowBits = 15 + 32;

} // namespace

qint64 maximumTextSize()
{
    return maximumSize.load();
}

void setMaximumTextSize(qint64 bytes)
{
    // A negative size restores the default too, so the cap stays above zero.
    maximumSize = bytes > 0 ? bytes : DefaultMaximumTextSize;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    // Each pass starts on a character boundary, since p moves past whole characters only; the byte
    // at p must therefore be a valid lead.
    while (p < end) {
        // ASCII runs eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            // The mask keeps the top bit of each of the eight bytes, so a non-zero result means a
            // non-ASCII byte among them, whatever the machine's byte order.
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int continuation;
        // Only the second byte's range depends on the lead: E0 80 80 fails because 80 is below A0,
        // and ED A0 80 because A0 is above 9F.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        // The lead and all its continuation bytes must fit: E2 with two bytes left gives 2 <= 2
        // and is refused before p[2] is read past the end.
        if (end - p <= continuation)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= continuation; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += continuation + 1;
    }
    return true;
}

// The parameter hides the file's atomic of the same name, so the limit here is the caller's.
std::optional<QByteArray> inflate(QByteArrayView compressed, qint64 maximumSize)
{
    // Zeroed so that zlib uses its default allocators and the loop's first round sees no input and
    // loads some.
    z_stream stream{};
    if (inflateInit2(&stream, AutomaticHeaderWindowBits) != Z_OK)
        return std::nullopt;
    QByteArray out;
    // A guess that avoids most regrowth for ordinary text; never beyond the cap.
    out.reserve(qsizetype(std::min<qint64>(maximumSize, qint64(compressed.size()) * 4 + 4096)));
    const auto* next = reinterpret_cast<const Bytef*>(compressed.data());
    qint64 remaining = compressed.size();
    char buffer[64 * 1024];
    int result = Z_OK;
    bool tooLarge = false;
    while (result == Z_OK) {
        if (stream.avail_in == 0 && remaining > 0) {
            // zlib counts input in a 32-bit uInt, so larger input is fed in pieces of at most 1
            // GiB.
            const auto chunk = uInt(std::min<qint64>(remaining, 1 << 30));
            stream.next_in = const_cast<Bytef*>(next);
            stream.avail_in = chunk;
            next += chunk;
            remaining -= chunk;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = ::inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - stream.avail_out);
        // Tested before appending, so the result never grows past the limit, however strongly the
        // input is compressed.
        if (out.size() + produced > maximumSize) {
            tooLarge = true;
            break;
        }
        out.append(buffer, produced);
        if (result == Z_BUF_ERROR && stream.avail_in == 0 && remaining == 0)
            break; // the stream ends before its end mark
        // With input left, Z_BUF_ERROR only means that this round made no progress, and zlib
        // allows the stream to continue.
        if (result == Z_BUF_ERROR)
            result = Z_OK;
    }
    // Bytes left after the end mark also refuse the stream, so a second gzip member or trailing
    // data gives none.
    const bool whole = !tooLarge && result == Z_STREAM_END && stream.avail_in == 0 && remaining == 0;
    inflateEnd(&stream);
    return whole ? std::optional<QByteArray>(std::move(out)) : std::nullopt;
}

qint64 versionFromFileName(const QString& baseName)
{
    QString digits = baseName;
    digits.remove(u'_');
    while (digits.size() < 20)
        digits.append(u'0');
    // The padding guarantees the 20 characters that sliced needs. "2024_01_15" becomes "20240115"
    // and twelve zeros, and the window reads 240115000000000000.
    const QStringView window = QStringView(digits).sliced(2, 18);
    qsizetype i = 0;
    bool negative = false;
    if (i < window.size() && (window[i] == u'-' || window[i] == u'+'))
        negative = window[i++] == u'-';
    // Eighteen digits stay below the qint64 maximum, so this cannot overflow. Reading stops at the
    // first other character: "ab12x" gives 12.
    qint64 value = 0;
    for (; i < window.size() && window[i] >= u'0' && window[i] <= u'9'; ++i)
        value = value * 10 + (window[i].unicode() - u'0');
    return negative ? -value : value;
}

qint64 versionOfFile(const QString& path)
{
    return versionFromFileName(QFileInfo(path).completeBaseName());
}

qint64 versionFromFiles(const QStringList& paths)
{
    qint64 highest = 0;
    // Tells "no file yet" from a highest version of 0; without it a list holding only negative
    // versions would give 0.
    bool any = false;
    for (const QString& path : paths) {
        const qint64 version = versionOfFile(path);
        if (!any || version > highest)
            highest = version;
        any = true;
    }
    return highest;
}

QStringList sortedByVersion(const QStringList& paths)
{
    struct Entry
    {
        qint64 version;
        QString name;
        QString path;
    };
    std::vector<Entry> entries;
    entries.reserve(paths.size());
    for (const QString& path : paths)
        entries.push_back({versionOfFile(path), QFileInfo(path).fileName(), path});
    // Files equal in both version and name, from different folders, keep the order of the input.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.version != b.version ? a.version < b.version : a.name < b.name;
    });
    QStringList sorted;
    sorted.reserve(paths.size());
    for (Entry& entry : entries)
        sorted.append(std::move(entry.path));
    return sorted;
}

std::optional<Text> read(const QString& path, Failure* failure, QString* description)
{
    auto fail = [&](Failure why, const QString& text) -> std::optional<Text> {
        if (failure)
            *failure = why;
        if (description)
            *description = text;
        return std::nullopt;
    };
    // Shared because the mapping ends when the QFile is destroyed; a mapped Text takes a share of
    // it.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return fail(Failure::Unreadable, file->errorString());
    const qint64 size = file->size();
    const qint64 cap = maximumTextSize();
    Text text;
    QByteArrayView bytes;
    QByteArray readBytes;
    // An empty file cannot be mapped; it passes as valid, empty text.
    if (size == 0) {
        bytes = QByteArrayView("", 0);
    } else if (uchar* mapped = file->map(0, size)) {
        bytes = QByteArrayView(reinterpret_cast<const char*>(mapped), size);
    } else {
        // Loading takes memory for the whole file, so the cap comes first here; a mapped file is
        // measured only once it proves to be text.
        if (size > cap)
            return fail(Failure::NotText, QStringLiteral("file of %1 bytes is larger than %2").arg(size).arg(cap));
        readBytes = file->readAll();
        if (readBytes.size() != size)
            return fail(Failure::Unreadable, file->errorString());
        bytes = readBytes;
    }

    // Text is tried first. A gzip file fails at its second byte, 8B, which cannot begin a
    // character, and goes on to inflate.
    if (isValidUtf8(bytes)) {
        if (bytes.size() > cap)
            return fail(Failure::NotText,
                        QStringLiteral("file of %1 bytes is larger than %2").arg(bytes.size()).arg(cap));
        if (!readBytes.isNull()) {
            text.bytes = readBytes;
        } else if (!bytes.isEmpty()) {
            // The events point into the mapping, which lives as long as they do.
            text.bytes = QByteArray::fromRawData(bytes.data(), bytes.size());
            text.owner = file;
        }
        return text;
    }
    // The inflated bytes are a buffer of their own, so this route leaves owner null and the
    // mapping may end on return.
    std::optional<QByteArray> inflated = inflate(bytes, cap);
    if (!inflated)
        return fail(Failure::NotText,
                    QStringLiteral("neither UTF-8 text nor a whole compressed stream within %1 bytes").arg(cap));
    if (!isValidUtf8(*inflated))
        return fail(Failure::NotText, QStringLiteral("inflated bytes are not UTF-8 text"));
    text.bytes = std::move(*inflated);
    return text;
}

} // namespace ChangeFile
