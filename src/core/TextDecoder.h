#pragma once

#include "Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// Turns a byte stream in one character set into UTF-16, chunk by chunk: a sequence cut
// between two chunks is completed by the next one. UTF-8 and ISO-8859-1 use Qt's
// decoders; every other character set goes through ICU, or the C library's converters
// for the sets ICU lacks (ISO-8859-16, VISCII). A byte order mark at the very
// start is dropped. Invalid or unmapped bytes are an error, never replaced.
class TextDecoder
{
public:
    static inline const QString ErrorDomain = QStringLiteral("TextDecoder");
    enum ErrorCode
    {
        UnsupportedCharset = 1,
        InvalidBytes = 2
    };

    // Null (and `error`, UnsupportedCharset) when the character set is unknown here.
    static std::unique_ptr<TextDecoder> forCharset(const QByteArray& ianaName, Error* error = nullptr);

    virtual ~TextDecoder() = default;

    // Decodes the next bytes. The text returned in `text` stays valid until the next
    // call. With `last`, a sequence left incomplete at the end of the stream is an
    // error. False (and `error`, InvalidBytes) when the bytes do not belong to the
    // character set.
    virtual bool decode(QByteArrayView bytes, bool last, QStringView* text, Error* error = nullptr) = 0;
    // The bytes to come are not the start of the text (reading began further on): a
    // U+FEFF first is a character of the text, not a byte order mark. Before any decode.
    virtual void startInsideText() = 0;

    const QByteArray& name() const { return m_name; }

protected:
    explicit TextDecoder(QByteArray name)
        : m_name(std::move(name))
    {
    }
    char16_t* reserve(qsizetype size);

    std::vector<char16_t> m_buffer;

private:
    QByteArray m_name;
};
