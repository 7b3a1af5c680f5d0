#include "ContactValues.h"

#include <algorithm>
#include <cstring>

namespace {

enum Tag : quint8
{
    Absent,
    Null,
    Int32,
    Int64,
    Long,
    Bool,
    Double,
    // Texts: ASCII and Latin-1 one byte a character, UTF-16 two.
    Ascii,
    Latin1,
    Utf16,
    // A value holding a null text (not NULL: the variant is valid).
    NullText
};

bool isText(quint8 tag)
{
    return tag == Ascii || tag == Latin1 || tag == Utf16;
}

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

template <typename T> quint64 bitsOf(T value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

template <typename T> T fromBits(quint64 bits)
{
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

ContactColumns::ContactColumns(QStringList names)
    : m_names(std::move(names))
{
    m_positions.reserve(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        m_positions.insert(m_names.at(i), i);
}

// The block: this header, a tag a column (rounded up to whole words), a slot a column,
// then `capacity` bytes of texts of which `used` are taken.
struct ContactValues::Header
{
    quint32 used;
    quint32 capacity;
};

ContactValues::ContactValues(std::shared_ptr<const ContactColumns> columns, qsizetype textBytes)
    : m_columns(std::move(columns))
{
    if (!m_columns)
        return;
    const auto capacity = quint32(std::max<qsizetype>(textBytes, 0));
    const qsizetype total = words(capacity);
    m_block.reset(new quint64[size_t(total)]);
    std::memset(m_block.get(), 0, size_t(total - (capacity + 7) / 8) * sizeof(quint64));
    header()->capacity = capacity;
}

ContactValues::ContactValues(const ContactValues& other)
    : m_columns(other.m_columns)
{
    if (!other.m_block)
        return;
    const qsizetype total = other.words(other.header()->capacity);
    m_block.reset(new quint64[size_t(total)]);
    std::memcpy(m_block.get(), other.m_block.get(), size_t(total) * sizeof(quint64));
}

ContactValues& ContactValues::operator=(const ContactValues& other)
{
    if (this != &other) {
        ContactValues copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ContactValues::~ContactValues() = default;

qsizetype ContactValues::words(quint32 capacity) const
{
    const qsizetype columns = size();
    return 1 + (columns + 7) / 8 + columns + (qsizetype(capacity) + 7) / 8;
}

ContactValues::Header* ContactValues::header() const
{
    return reinterpret_cast<Header*>(m_block.get());
}

quint8* ContactValues::tags() const
{
    return reinterpret_cast<quint8*>(m_block.get() + 1);
}

quint64* ContactValues::cells() const
{
    return m_block.get() + 1 + (size() + 7) / 8;
}

char* ContactValues::texts() const
{
    return reinterpret_cast<char*>(cells() + size());
}

bool ContactValues::has(int position) const
{
    return m_block && position >= 0 && position < size() && tags()[position] != Absent;
}

QVariant ContactValues::value(int position) const
{
    if (!has(position))
        return {};
    const quint64 slot = cells()[position];
    const char* text = texts() + (slot >> 32);
    const auto length = qsizetype(slot & 0xffffffffu);
    switch (tags()[position]) {
    case Int32:
        return QVariant(fromBits<int>(slot));
    case Int64:
        return QVariant(fromBits<qint64>(slot));
    case Long:
        return QVariant::fromValue(fromBits<long>(slot));
    case Bool:
        return QVariant(slot != 0);
    case Double:
        return QVariant(fromBits<double>(slot));
    case Ascii:
    case Latin1:
        return QVariant(QString::fromLatin1(text, length));
    case Utf16:
        return QVariant(QString(reinterpret_cast<const QChar*>(text), length));
    case NullText:
        return QVariant(QString());
    default:
        return {};
    }
}

QByteArrayView ContactValues::asciiText(int position) const
{
    if (!has(position) || tags()[position] != Ascii)
        return {};
    const quint64 slot = cells()[position];
    return QByteArrayView(texts() + (slot >> 32), qsizetype(slot & 0xffffffffu));
}

bool ContactValues::set(int position, const QVariant& value)
{
    if (!m_block || position < 0 || position >= size())
        return false;
    if (!value.isValid()) {
        setNull(position);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
        setNumber(position, Int32, bitsOf(value.toInt()));
        return true;
    case QMetaType::LongLong:
        setNumber(position, Int64, bitsOf(value.toLongLong()));
        return true;
    case QMetaType::Long:
        setNumber(position, Long, bitsOf(value.value<long>()));
        return true;
    case QMetaType::Bool:
        setNumber(position, Bool, value.toBool() ? 1 : 0);
        return true;
    case QMetaType::Double:
        setNumber(position, Double, bitsOf(value.toDouble()));
        return true;
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (text.isNull())
            setNumber(position, NullText, 0);
        else
            setText(position, text);
        return true;
    }
    default:
        return false;
    }
}

void ContactValues::remove(int position)
{
    if (has(position))
        tags()[position] = Absent;
}

void ContactValues::setNull(int position)
{
    setNumber(position, Null, 0);
}

void ContactValues::setInteger(int position, qint64 value)
{
    setNumber(position, Int64, bitsOf(value));
}

void ContactValues::setDouble(int position, double value)
{
    setNumber(position, Double, bitsOf(value));
}

void ContactValues::setNumber(int position, quint8 tag, quint64 bits)
{
    if (!m_block || position < 0 || position >= size())
        return;
    tags()[position] = tag;
    cells()[position] = bits;
}

void ContactValues::setUtf8(int position, QByteArrayView text)
{
    if (!isAscii(text)) {
        setText(position, QString::fromUtf8(text));
        return;
    }
    if (char* place = placeText(position, Ascii, text.size(), text.size()))
        std::memcpy(place, text.data(), size_t(text.size()));
}

void ContactValues::setText(int position, QStringView text)
{
    char16_t highest = 0;
    for (const QChar c : text)
        highest = std::max(highest, c.unicode());
    if (highest < 0x100) {
        char* place = placeText(position, highest < 0x80 ? Ascii : Latin1, text.size(), text.size());
        for (qsizetype i = 0; place && i < text.size(); ++i)
            place[i] = char(text.at(i).unicode());
        return;
    }
    if (char* place = placeText(position, Utf16, text.size() * 2, text.size()))
        std::memcpy(place, text.utf16(), size_t(text.size()) * 2);
}

char* ContactValues::placeText(int position, quint8 tag, qsizetype bytes, qsizetype length)
{
    if (!m_block || position < 0 || position >= size())
        return nullptr;
    const quint8 old = tags()[position];
    const quint64 slot = cells()[position];
    quint64 offset = slot >> 32;
    const qsizetype oldBytes = old == Utf16 ? qsizetype(slot & 0xffffffffu) * 2 : qsizetype(slot & 0xffffffffu);
    // In place when the new text fits where the old one was.
    if (!isText(old) || bytes > oldBytes || (tag == Utf16 && offset % 2 != 0)) {
        Header* head = header();
        offset = head->used + (tag == Utf16 ? head->used % 2 : 0);
        const qsizetype end = qsizetype(offset) + bytes;
        if (end > qsizetype(head->capacity)) {
            const auto capacity = quint32(std::max<qsizetype>(end, qsizetype(head->capacity) * 3 / 2 + 16));
            // The tags, the slots and the texts lie one after the other: one copy.
            std::unique_ptr<quint64[]> grown(new quint64[size_t(words(capacity))]);
            std::memcpy(grown.get(), m_block.get(), size_t(words(0)) * sizeof(quint64) + head->used);
            m_block = std::move(grown);
            head = header();
            head->capacity = capacity;
        }
        head->used = quint32(end);
    }
    tags()[position] = tag;
    cells()[position] = (offset << 32) | quint64(quint32(length));
    return texts() + offset;
}
