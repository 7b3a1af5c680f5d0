#include "TextDecoder.h"

#include <QStringDecoder>
#include <QSysInfo>

#include <cerrno>
#include <iconv.h>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace {

bool fail(Error* error, TextDecoder::ErrorCode code, const QString& reason)
{
    if (error)
        *error = Error::withDescription(TextDecoder::ErrorDomain, code, reason);
    return false;
}

// UTF-8 and ISO-8859-1: Qt's vectorised decoders.
class QtTextDecoder final : public TextDecoder
{
public:
    QtTextDecoder(QByteArray name, QStringDecoder::Encoding encoding)
        : TextDecoder(std::move(name))
        , m_encoding(encoding)
        , m_decoder(encoding)
        , m_checksEnd(encoding == QStringDecoder::Utf8)
    {
    }

    void startInsideText() override { m_decoder = QStringDecoder(m_encoding, QStringDecoder::Flag::ConvertInitialBom); }

    bool decode(QByteArrayView bytes, bool last, QStringView* text, Error* error) override
    {
        char16_t* out = reserve(m_decoder.requiredSpace(bytes.size()));
        const QChar* end = m_decoder.appendToBuffer(reinterpret_cast<QChar*>(out), bytes);
        *text = QStringView(out, end - reinterpret_cast<const QChar*>(out));
        if (last && m_checksEnd) {
            // A sequence still waiting for its continuation bytes becomes invalid once
            // any ASCII byte follows; what that probe decodes to is thrown away.
            QChar probe[16];
            m_decoder.appendToBuffer(probe, QByteArrayView("\n", 1));
        }
        if (m_decoder.hasError())
            return fail(error, InvalidBytes, QStringLiteral("Invalid %1 data").arg(QString::fromLatin1(name())));
        return true;
    }

private:
    QStringDecoder::Encoding m_encoding;
    QStringDecoder m_decoder;
    bool m_checksEnd;
};

class IcuTextDecoder final : public TextDecoder
{
public:
    IcuTextDecoder(QByteArray name, UConverter* converter)
        : TextDecoder(std::move(name))
        , m_converter(converter)
    {
    }
    ~IcuTextDecoder() override { ucnv_close(m_converter); }

    void startInsideText() override { m_atStart = false; }

    bool decode(QByteArrayView bytes, bool last, QStringView* text, Error* error) override
    {
        const char* source = bytes.data();
        const char* sourceEnd = source + bytes.size();
        qsizetype used = 0;
        qsizetype capacity = bytes.size() + 16;
        for (;;) {
            char16_t* out = reserve(capacity);
            UChar* target = reinterpret_cast<UChar*>(out + used);
            UErrorCode status = U_ZERO_ERROR;
            ucnv_toUnicode(m_converter, &target, reinterpret_cast<UChar*>(out + capacity), &source, sourceEnd, nullptr,
                           last, &status);
            used = reinterpret_cast<char16_t*>(target) - out;
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                capacity *= 2;
                continue;
            }
            if (U_FAILURE(status)) {
                return fail(error, InvalidBytes,
                            QStringLiteral("Invalid %1 data (%2)")
                                .arg(QString::fromLatin1(name()), QString::fromLatin1(u_errorName(status))));
            }
            break;
        }
        const char16_t* begin = m_buffer.data();
        if (m_atStart && used > 0) {
            m_atStart = false;
            if (begin[0] == 0xFEFF) {
                ++begin;
                --used;
            }
        }
        *text = QStringView(begin, used);
        return true;
    }

private:
    UConverter* m_converter;
    bool m_atStart = true;
};

// The character sets ICU lacks (ISO-8859-16, VISCII among those the detector names):
// the C library's converters.
class IconvTextDecoder final : public TextDecoder
{
public:
    IconvTextDecoder(QByteArray name, iconv_t converter)
        : TextDecoder(std::move(name))
        , m_converter(converter)
    {
    }
    ~IconvTextDecoder() override { iconv_close(m_converter); }

    void startInsideText() override { m_atStart = false; }

    bool decode(QByteArrayView bytes, bool last, QStringView* text, Error* error) override
    {
        // Bytes of a sequence cut at the last piece's end come first.
        m_pending.append(bytes.data(), bytes.size());
        char* source = m_pending.data();
        size_t left = size_t(m_pending.size());
        const qsizetype capacity = m_pending.size() * 2 + 8;
        char16_t* out = reserve(capacity);
        char* target = reinterpret_cast<char*>(out);
        size_t room = size_t(capacity) * sizeof(char16_t);
        bool failed = false;
        while (left > 0) {
            if (iconv(m_converter, &source, &left, &target, &room) != size_t(-1))
                break;
            if (errno == EINVAL && !last)
                break; // the rest of a sequence comes with the next piece
            failed = true;
            break;
        }
        m_pending.remove(0, m_pending.size() - qsizetype(left));
        if (failed || (last && !m_pending.isEmpty())) {
            iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
            m_pending.clear();
            return fail(error, InvalidBytes, QStringLiteral("Invalid %1 data").arg(QString::fromLatin1(name())));
        }
        qsizetype used = qsizetype(reinterpret_cast<char16_t*>(target) - out);
        const char16_t* begin = out;
        if (m_atStart && used > 0) {
            m_atStart = false;
            if (begin[0] == 0xFEFF) {
                ++begin;
                --used;
            }
        }
        *text = QStringView(begin, used);
        return true;
    }

private:
    iconv_t m_converter;
    QByteArray m_pending;
    bool m_atStart = true;
};

// Names that the detector gives and ICU knows under another name.
QByteArray icuName(const QByteArray& ianaName)
{
    if (ianaName == "MAC-CENTRALEUROPE")
        return "x-mac-centraleurroman";
    if (ianaName == "MAC-CYRILLIC")
        return "x-mac-cyrillic";
    return ianaName;
}

} // namespace

char16_t* TextDecoder::reserve(qsizetype size)
{
    if (qsizetype(m_buffer.size()) < size)
        m_buffer.resize(size_t(size));
    return m_buffer.data();
}

std::unique_ptr<TextDecoder> TextDecoder::forCharset(const QByteArray& ianaName, Error* error)
{
    const QByteArray upper = ianaName.toUpper();
    if (upper == "UTF-8" || upper == "UTF8" || upper == "ASCII" || upper == "US-ASCII")
        return std::make_unique<QtTextDecoder>(upper, QStringDecoder::Utf8);
    if (upper == "ISO-8859-1" || upper == "LATIN1")
        return std::make_unique<QtTextDecoder>(upper, QStringDecoder::Latin1);

    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ianaName.isEmpty() ? nullptr : ucnv_open(icuName(upper).constData(), &status);
    if (!converter || U_FAILURE(status)) {
        if (converter)
            ucnv_close(converter);
        // What ICU does not know, the C library may.
        const char* wide = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
        if (!ianaName.isEmpty()) {
            const iconv_t other = iconv_open(wide, upper.constData());
            if (other != iconv_t(-1))
                return std::make_unique<IconvTextDecoder>(upper, other);
        }
        fail(error, UnsupportedCharset,
             QStringLiteral("Unsupported character set \"%1\"").arg(QString::fromLatin1(ianaName)));
        return nullptr;
    }
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return std::make_unique<IcuTextDecoder>(upper, converter);
}
