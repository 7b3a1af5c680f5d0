/*
 * Keeps a recipient's columns as one run of bytes, each entry being a column key, a tag and a
 * payload. Column names become small numbers through a table shared by the whole process, and
 * those numbers depend on the order in which names are first asked for, so packed bytes mean
 * nothing to another run of the program. appendValue() and the Packer write entries, walk() and
 * decode() read them, and the four must agree on the format. A change of one value builds a new
 * run and hands it to adopt(), which replaces the old one.
 */
#include "BaseRecipientObject.h"

#include "core/EmailAddress.h"
#include "core/UUIDShort.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <shared_mutex>

namespace {

// Kinds of packed values.
enum Tag : char
{
    // Null, False and True have no payload; Integer is followed by a varint, Real by the raw bytes
    // of a double, Text and Other by a length and that many bytes. A new tag with a payload needs
    // its own case in walk(), whose default skips nothing.
    Null = 0,
    Integer = 1,
    Text = 2,
    Real = 3,
    False = 4,
    True = 5,
    Other = 6
};

// The two containers mirror each other: the key of a name is its index in `names`. Names are only
// appended, so a key once given out stays valid.
struct ColumnNames
{
    std::shared_mutex mutex;
    QHash<QString, int> keys;
    QStringList names;
};

// A local static is built at the first call, so even the initializers of other static objects can
// ask for keys.
ColumnNames& columnNames()
{
    static ColumnNames table;
    return table;
}

// Seven bits per byte, lowest first, the high bit saying that more follow: 300 becomes AC 02,
// since 300 & 7F is 2C, plus the flag 80, and 300 >> 7 is 2.
void putVarint(QByteArray& out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// Moves `p` past the number, which is how the callers find what comes next. It stops at `end` even
// when the last byte announces another.
quint64 getVarint(const char*& p, const char* end)
{
    quint64 value = 0;
    int shift = 0;
    while (p < end) {
        const auto byte = quint8(*p++);
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
        shift += 7;
    }
    return value;
}

// The integer types listed share one tag, so an int or a short comes back from decode() as a
// qint64.
std::optional<qint64> asInteger(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    // Above the qint64 range the value would turn negative; without a result here, appendValue()
    // streams it whole as Other.
    case QMetaType::ULongLong:
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return value.toLongLong();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Small negatives stay short.
quint64 zigzag(qint64 integer)
{
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3. The right shift gives all ones for a negative number and so
    // flips its bits; unmapped, -1 would take ten varint bytes instead of one.
    return (quint64(integer) << 1) ^ quint64(integer >> 63);
}

void appendInteger(QByteArray& out, qint64 integer)
{
    out.append(char(Integer));
    putVarint(out, zigzag(integer));
}

void appendUtf8(QByteArray& out, QByteArrayView utf8)
{
    out.append(char(Text));
    putVarint(out, quint64(utf8.size()));
    out.append(utf8);
}

void appendValue(QByteArray& out, int key, const QVariant& value)
{
    putVarint(out, quint64(key));
    // A null value still gets an entry, so the column counts as present for contains() but not for
    // holdsValue().
    if (!value.isValid() || value.isNull()) {
        out.append(char(Null));
    } else if (const std::optional<qint64> integer = asInteger(value)) {
        appendInteger(out, *integer);
    } else if (value.metaType().id() == QMetaType::QString) {
        appendUtf8(out, value.toString().toUtf8());
    } else if (value.metaType().id() == QMetaType::Double) {
        const double real = value.toDouble();
        out.append(char(Real));
        out.append(reinterpret_cast<const char*>(&real), sizeof real);
    } else if (value.metaType().id() == QMetaType::Bool) {
        out.append(char(value.toBool() ? True : False));
    } else {
        // Types without a tag of their own go through QDataStream, which records the type along
        // with the value; decode() reads them back the same way.
        QByteArray streamed;
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        stream << value;
        out.append(char(Other));
        putVarint(out, quint64(streamed.size()));
        out.append(streamed);
    }
}

// Walks the entries; `visit` answers false to stop.
template <typename Visit> void walk(QByteArrayView packed, Visit visit)
{
    const char* p = packed.data();
    const char* end = p + packed.size();
    while (p < end) {
        const int key = int(getVarint(p, end));
        // A key with no tag behind it is a cut-off entry and ends the walk.
        if (p >= end)
            return;
        const char tag = *p++;
        const char* payload = p;
        switch (tag) {
        case Integer:
            getVarint(p, end);
            break;
        case Text:
        case Other: {
            const quint64 size = getVarint(p, end);
            // For these two tags the payload starts after the length, so visitors get the bare
            // bytes from `payload` to `p`.
            payload = p;
            p += qsizetype(size);
            break;
        }
        case Real:
            p += sizeof(double);
            break;
        default:
            break;
        }
        // An entry that runs past the end is dropped rather than shown to the visitor, which could
        // otherwise read beyond the buffer.
        if (p > end)
            return;
        if (!visit(key, tag, payload, p))
            return;
    }
}

QVariant decode(char tag, const char* payload, const char* next)
{
    switch (tag) {
    case Integer: {
        const quint64 n = getVarint(payload, next);
        // Undoes zigzag(): for n = 3, n >> 1 is 1 and ~(n & 1) + 1 is all ones, so the result is
        // -2.
        return QVariant(qint64((n >> 1) ^ (~(n & 1) + 1)));
    }
    case Text:
        return QVariant(QString::fromUtf8(payload, next - payload));
    case Real: {
        double real = 0;
        // Copied bytewise because entries are packed without padding, so the double may lie at an
        // unaligned address.
        std::memcpy(&real, payload, sizeof real);
        return QVariant(real);
    }
    case False:
        return QVariant(false);
    case True:
        return QVariant(true);
    case Other: {
        // The array only refers to the payload without copying it, which holds because the stream
        // ends before this function returns.
        QDataStream stream(QByteArray::fromRawData(payload, next - payload));
        QVariant value;
        stream >> value;
        return value;
    }
    default:
        return QVariant();
    }
}

QByteArray pack(const QVariantMap& dictionary)
{
    QByteArray out;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it)
        appendValue(out, BaseRecipientObject::columnKey(it.key()), it.value());
    return out;
}

} // namespace

// Gives the name its number, registering it when new. Known names need the shared lock alone, so
// readers on several threads do not wait for each other.
int BaseRecipientObject::columnKey(const QString& name)
{
    ColumnNames& table = columnNames();
    {
        std::shared_lock lock(table.mutex);
        const auto found = table.keys.constFind(name);
        if (found != table.keys.constEnd())
            return found.value();
    }
    // The shared lock has been released by now, as a std::shared_mutex cannot be upgraded. Another
    // thread may have added the name in between, hence the second look; without it one name could
    // get two keys.
    std::unique_lock lock(table.mutex);
    const auto found = table.keys.constFind(name);
    if (found != table.keys.constEnd())
        return found.value();
    const int key = int(table.names.size());
    table.names.append(name);
    table.keys.insert(name, key);
    return key;
}

// Returns a copy, which stays usable after the lock is gone; a key outside the table gives a null
// string.
QString BaseRecipientObject::columnName(int key)
{
    ColumnNames& table = columnNames();
    std::shared_lock lock(table.mutex);
    return key >= 0 && key < table.names.size() ? table.names.at(key) : QString();
}

BaseRecipientObject::BaseRecipientObject()
{
    static const int domain = columnKey(QStringLiteral("Domain"));
    static const int localPart = columnKey(QStringLiteral("LocalPart"));
    static const int id = columnKey(QStringLiteral("ID"));
    static const int state = columnKey(QStringLiteral("State"));
    Packer packer;
    packer.add(domain, QString(QLatin1String("")));
    packer.add(localPart, QString(QLatin1String("")));
    packer.add(id, UUIDShort::UUIDShortString());
    packer.add(state, qint64(0));
    // adopt() copies the entries, so the packer's buffer may go when the constructor ends.
    adopt(packer.entries());
}

BaseRecipientObject::BaseRecipientObject(const QVariantMap& dictionary)
{
    adopt(pack(dictionary));
}

// Borrows the arena's bytes instead of copying them: they must outlive this object, or at least
// stay until adopt() or release() replaces the pointer.
BaseRecipientObject::BaseRecipientObject(const RecipientArenaBytes& packed)
    : m_bytes(packed.bytes().data())
    , m_size(quint32(packed.bytes().size()))
{
}

BaseRecipientObject::BaseRecipientObject(const BaseRecipientObject& other)
    : m_update(other.m_update)
    , m_isNewRecipient(other.m_isNewRecipient)
    , m_isNewExcludedRecipient(other.m_isNewExcludedRecipient)
{
    // A copy gets bytes of its own even when `other` borrows from an arena, so it can outlive that
    // arena.
    adopt(other.packed());
}

BaseRecipientObject& BaseRecipientObject::operator=(const BaseRecipientObject& other)
{
    if (this != &other) {
        adopt(other.packed());
        m_update = other.m_update;
        m_isNewRecipient = other.m_isNewRecipient;
        m_isNewExcludedRecipient = other.m_isNewExcludedRecipient;
    }
    return *this;
}

BaseRecipientObject::~BaseRecipientObject()
{
    release();
}

void BaseRecipientObject::adopt(QByteArrayView packed)
{
    // SQLite holds no text or blob beyond a gigabyte: a recipient's entries never come
    // near the limit of the size kept.
    if (quint64(packed.size()) > std::numeric_limits<quint32>::max())
        qFatal("A recipient's entries take more than 4 GiB");
    // The new bytes are made before release(), since `packed` may be a view of the very bytes held
    // now. An empty run allocates nothing and leaves a null pointer that is not owned.
    char* bytes = nullptr;
    if (!packed.isEmpty()) {
        bytes = new char[std::size_t(packed.size())];
        std::memcpy(bytes, packed.data(), std::size_t(packed.size()));
    }
    release();
    m_bytes = bytes;
    m_size = quint32(packed.size());
    m_ownsBytes = bytes != nullptr;
}

void BaseRecipientObject::release()
{
    if (m_ownsBytes)
        delete[] m_bytes;
    m_bytes = nullptr;
    m_size = 0;
    m_ownsBytes = false;
}

QVariantMap BaseRecipientObject::data() const
{
    QVariantMap map;
    walk(packed(), [&](int key, char tag, const char* payload, const char* next) {
        map.insert(columnName(key), decode(tag, payload, next));
        return true;
    });
    return map;
}

// The block must not change this recipient: the walk keeps pointers into the current bytes, which
// a setter would replace.
void BaseRecipientObject::enumerateEntries(const std::function<void(int, const QVariant&)>& block) const
{
    walk(packed(), [&](int key, char tag, const char* payload, const char* next) {
        block(key, decode(tag, payload, next));
        return true;
    });
}

void BaseRecipientObject::setData(const QVariantMap& dictionary)
{
    adopt(pack(dictionary));
}

// Asking registers an unknown name in the shared table as a side effect, as the other lookups by
// name do.
bool BaseRecipientObject::contains(const QString& key) const
{
    bool present = false;
    objectForColumnKey(columnKey(key), &present);
    return present;
}

QVariant BaseRecipientObject::objectForKeyedSubscript(const QString& key) const
{
    return objectForColumnKey(columnKey(key));
}

// An absent column and a Null entry both give an invalid QVariant; only `present` tells them
// apart. The search ends at the first entry with the key.
QVariant BaseRecipientObject::objectForColumnKey(int key, bool* present) const
{
    QVariant value;
    bool found = false;
    walk(packed(), [&](int entryKey, char tag, const char* payload, const char* next) {
        if (entryKey != key)
            return true;
        value = decode(tag, payload, next);
        found = true;
        return false;
    });
    if (present)
        *present = found;
    return value;
}

// Answers from the tag alone, without decoding the value.
bool BaseRecipientObject::holdsValue(int key) const
{
    bool holds = false;
    walk(packed(), [&](int entryKey, char tag, const char*, const char*) {
        if (entryKey != key)
            return true;
        holds = tag != Null;
        return false;
    });
    return holds;
}

// Copies the other entries and appends the new one, so with A, B, C a change of B leaves A, C, B.
// An invalid value appends nothing and thereby removes the column.
void BaseRecipientObject::setObject(const QVariant& value, const QString& forKeyedSubscript)
{
    const int key = columnKey(forKeyedSubscript);
    QByteArray rebuilt;
    rebuilt.reserve(packedSize() + 16);
    const char* entryStart = m_bytes;
    walk(packed(), [&](int entryKey, char, const char*, const char* next) {
        if (entryKey != key)
            rebuilt.append(entryStart, next - entryStart);
        // Moves on for the dropped entry too, or its bytes would be copied along with the next
        // one.
        entryStart = next;
        return true;
    });
    if (value.isValid())
        appendValue(rebuilt, key, value);
    adopt(rebuilt);
}

QString BaseRecipientObject::email() const
{
    static const int localPart = columnKey(QStringLiteral("LocalPart"));
    static const int domain = columnKey(QStringLiteral("Domain"));
    const QString address = EmailAddress::emailAddressStringFromLocalpart(objectForColumnKey(localPart).toString(),
                                                                          objectForColumnKey(domain).toString());
    return address.isNull() ? QString(QLatin1String("")) : address;
}

namespace {

// The blanks and tabs trimmed from an address part; false when the part holds a byte
// outside ASCII (whose trimming and lower case need the full text rules).
bool trimmedAscii(QByteArrayView& part)
{
    for (const char c : part)
        if (uchar(c) >= 0x80)
            return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    qsizetype from = 0;
    qsizetype to = part.size();
    while (from < to && blank(part.at(from)))
        ++from;
    while (to > from && blank(part.at(to - 1)))
        --to;
    part = part.sliced(from, to - from);
    return true;
}

void appendLowerAscii(QByteArray& out, QByteArrayView part)
{
    const qsizetype start = out.size();
    out.append(part);
    for (char* c = out.data() + start; c < out.data() + out.size(); ++c)
        if (*c >= 'A' && *c <= 'Z')
            *c = char(*c - 'A' + 'a');
}

// The longest varint: 64 bits in groups of 7.
constexpr std::size_t MaxVarint = 10;

char* writeVarint(char* out, quint64 value)
{
    while (value >= 0x80) {
        *out++ = char((value & 0x7f) | 0x80);
        value >>= 7;
    }
    *out++ = char(value);
    return out;
}

} // namespace

// Builds the address from the packed text without making QStrings, as long as both parts are plain
// ASCII text or missing; otherwise email() does the work. A change to the rules behind email() has
// to be matched here, or the two ways would disagree.
void BaseRecipientObject::emailUtf8(QByteArray& out) const
{
    static const int localPart = columnKey(QStringLiteral("LocalPart"));
    static const int domain = columnKey(QStringLiteral("Domain"));
    QByteArrayView local;
    QByteArrayView host;
    bool plain = true;
    walk(packed(), [&](int key, char tag, const char* payload, const char* next) {
        if (key != localPart && key != domain)
            return true;
        if (tag == Text)
            (key == localPart ? local : host) = QByteArrayView(payload, next - payload);
        else if (tag != Null)
            plain = false;
        return true;
    });
    out.resize(0);
    if (!plain || !trimmedAscii(local) || !trimmedAscii(host)) {
        out = email().toUtf8();
        return;
    }
    appendLowerAscii(out, local);
    // The sign joins two non-empty parts only; a lone part stands by itself.
    if (!local.isEmpty() && !host.isEmpty())
        out.append('@');
    appendLowerAscii(out, host);
}

// Fills `texts` in the order of `keys`, leaving an empty view for a missing or Null column. The
// views point into this recipient's bytes or into `held`, so they last only while both stay
// unchanged.
void BaseRecipientObject::utf8Values(const QList<int>& keys, QList<QByteArrayView>& texts,
                                     QList<QByteArray>& held) const
{
    texts.fill(QByteArrayView(), keys.size());
    held.resize(keys.size());
    walk(packed(), [&](int key, char tag, const char* payload, const char* next) {
        // Goes through the whole list, so a key asked for twice is answered in both places.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (keys.at(i) != key)
                continue;
            if (tag == Text) {
                texts[i] = QByteArrayView(payload, next - payload);
            } else if (tag != Null) {
                // Values other than text have no UTF-8 form in the packed bytes, so the converted
                // text is kept in `held` for the view to point at.
                held[i] = decode(tag, payload, next).toString().toUtf8();
                texts[i] = held.at(i);
            }
        }
        return true;
    });
}

BaseRecipientObject::Packer::Packer() = default;

BaseRecipientObject::Packer::~Packer() = default;

// Returns the place for the next entry but does not advance m_size; the caller adds what it really
// wrote. With 250 of 256 bytes used, a request for 21 doubles the buffer to 512. Growing moves the
// bytes, so earlier pointers become invalid.
char* BaseRecipientObject::Packer::room(std::size_t bytes)
{
    if (m_size + bytes > m_capacity) {
        const std::size_t capacity = std::max({m_capacity * 2, m_size + bytes, std::size_t(256)});
        auto grown = std::make_unique<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(grown.get(), m_bytes.get(), m_size);
        m_bytes = std::move(grown);
        m_capacity = capacity;
    }
    return m_bytes.get() + m_size;
}

// Add each column once per recipient: of two entries with one key, data() would keep the last
// while objectForColumnKey() finds the first.
void BaseRecipientObject::Packer::add(int columnKey, const QVariant& value)
{
    QByteArray entry;
    appendValue(entry, columnKey, value);
    std::memcpy(room(std::size_t(entry.size())), entry.constData(), std::size_t(entry.size()));
    m_size += std::size_t(entry.size());
}

void BaseRecipientObject::Packer::addNull(int columnKey)
{
    char* const start = room(MaxVarint + 1);
    char* out = writeVarint(start, quint64(columnKey));
    *out++ = char(Null);
    m_size += std::size_t(out - start);
}

// Room is asked for the longest case, 21 bytes, while m_size grows by those used: key 3 with value
// -2 takes three, 03 01 03.
void BaseRecipientObject::Packer::addInteger(int columnKey, qint64 value)
{
    char* const start = room(MaxVarint + 1 + MaxVarint);
    char* out = writeVarint(start, quint64(columnKey));
    *out++ = char(Integer);
    out = writeVarint(out, zigzag(value));
    m_size += std::size_t(out - start);
}

void BaseRecipientObject::Packer::addUtf8(int columnKey, QByteArrayView utf8)
{
    const auto size = std::size_t(utf8.size());
    char* const start = room(MaxVarint + 1 + MaxVarint + size);
    char* out = writeVarint(start, quint64(columnKey));
    *out++ = char(Text);
    out = writeVarint(out, quint64(size));
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (size > 0)
        std::memcpy(out, utf8.data(), size);
    m_size += std::size_t(out - start) + size;
}

// Hands out a copy of the entries and starts over, so one packer can serve many recipients without
// allocating its buffer anew.
QByteArray BaseRecipientObject::Packer::take()
{
    QByteArray entries(m_bytes.get(), qsizetype(m_size));
    m_size = 0; // the room stays for the next recipient
    return entries;
}
