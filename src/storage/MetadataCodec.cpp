#define MSGPACK_NO_BOOST
#include "MetadataCodec.h"

#include <QStringDecoder>
#include <QStringList>
#include <QVariantHash>
#include <QtEndian>

#include <msgpack.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

namespace MetadataCodec {
namespace {

// Appends to a QByteArray, so that the packed bytes are not copied again.
struct ByteArrayStream
{
    QByteArray* bytes;
    void write(const char* data, std::size_t size) { bytes->append(data, qsizetype(size)); }
};

using Packer = msgpack::packer<ByteArrayStream>;

bool fail(Error* error, ErrorCode code, const QString& reason)
{
    if (error)
        *error = Error::withDescription(ErrorDomain, code, reason);
    return false;
}

bool packLength(qsizetype size, Error* error)
{
    if (size > qsizetype(std::numeric_limits<uint32_t>::max()))
        return fail(error, CannotStore, QStringLiteral("value too large for MessagePack"));
    return true;
}

bool packValue(Packer& pk, const QVariant& value, int depth, Error* error);

bool packText(Packer& pk, const QString& text, Error* error)
{
    const QByteArray utf8 = text.toUtf8();
    if (!packLength(utf8.size(), error))
        return false;
    pk.pack_str(uint32_t(utf8.size()));
    pk.pack_str_body(utf8.constData(), uint32_t(utf8.size()));
    return true;
}

template <typename Map, typename PackKey>
bool packMap(Packer& pk, const Map& map, int depth, Error* error, PackKey packKey)
{
    if (!packLength(map.size(), error))
        return false;
    pk.pack_map(uint32_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!packKey(it.key()) || !packValue(pk, it.value(), depth + 1, error))
            return false;
    }
    return true;
}

bool packValue(Packer& pk, const QVariant& value, int depth, Error* error)
{
    if (depth > kMaxDepth)
        return fail(error, CannotStore, QStringLiteral("values nested too deeply"));
    if (value.isNull()) { // invalid, or holding nullptr
        pk.pack_nil();
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        value.toBool() ? pk.pack_true() : pk.pack_false();
        return true;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        pk.pack_int64(value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        pk.pack_uint64(value.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // msgpack packs a whole double as an integer, and its range check lets 2^64
        // through to a cast that cannot hold it: that one value is written as float 64.
        if (d == 18446744073709551616.0) {
            char bytes[9];
            bytes[0] = char(0xcb);
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            qToBigEndian(bits, bytes + 1);
            pk.pack_bin_body(bytes, sizeof bytes);
        } else {
            pk.pack_double(d);
        }
        return true;
    }
    case QMetaType::QString:
        return packText(pk, value.toString(), error);
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (!packLength(bytes.size(), error))
            return false;
        pk.pack_bin(uint32_t(bytes.size()));
        pk.pack_bin_body(bytes.constData(), uint32_t(bytes.size()));
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        if (!packLength(list.size(), error))
            return false;
        pk.pack_array(uint32_t(list.size()));
        for (const QVariant& element : list) {
            if (!packValue(pk, element, depth + 1, error))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap:
        return packMap(pk, value.toMap(), depth, error, [&](const QString& key) { return packText(pk, key, error); });
    case QMetaType::QVariantHash:
        return packMap(pk, value.toHash(), depth, error, [&](const QString& key) { return packText(pk, key, error); });
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<IntKeyMap>()) {
        return packMap(pk, value.value<IntKeyMap>(), depth, error, [&](qint64 key) {
            pk.pack_int64(key);
            return true;
        });
    }
    return fail(
        error, CannotStore,
        QStringLiteral("a value of type %1 cannot be stored").arg(QString::fromLatin1(value.metaType().name())));
}

// --- Reading -------------------------------------------------------------------------------

bool isInteger(const msgpack::object& o)
{
    return o.type == msgpack::type::POSITIVE_INTEGER || o.type == msgpack::type::NEGATIVE_INTEGER;
}

QVariant toVariant(const msgpack::object& o, int depth);

QString keyText(const msgpack::object& key)
{
    switch (key.type) {
    case msgpack::type::STR:
        return QString::fromUtf8(key.via.str.ptr, qsizetype(key.via.str.size));
    case msgpack::type::POSITIVE_INTEGER:
        return QString::number(key.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
        return QString::number(key.via.i64);
    case msgpack::type::BOOLEAN:
        return key.via.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return QString::number(key.via.f64);
    case msgpack::type::BIN:
        return QString::fromUtf8(key.via.bin.ptr, qsizetype(key.via.bin.size));
    default:
        return QString(QLatin1String(""));
    }
}

QVariant mapToVariant(const msgpack::object_map& map, int depth)
{
    const auto* begin = map.ptr;
    const auto* end = map.ptr + map.size;
    const bool allIntegers =
        map.size > 0 && std::all_of(begin, end, [](const msgpack::object_kv& kv) { return isInteger(kv.key); });
    if (allIntegers) {
        IntKeyMap ints;
        for (const auto* kv = begin; kv != end; ++kv) {
            const qint64 key =
                kv->key.type == msgpack::type::POSITIVE_INTEGER ? qint64(kv->key.via.u64) : kv->key.via.i64;
            ints.insert(key, toVariant(kv->val, depth + 1));
        }
        return QVariant::fromValue(ints);
    }
    QVariantMap texts;
    for (const auto* kv = begin; kv != end; ++kv)
        texts.insert(keyText(kv->key), toVariant(kv->val, depth + 1));
    return texts;
}

QVariant toVariant(const msgpack::object& o, int depth)
{
    if (depth > kMaxDepth)
        throw std::runtime_error("values nested too deeply");
    switch (o.type) {
    case msgpack::type::NIL:
        return QVariant();
    case msgpack::type::BOOLEAN:
        return QVariant(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
        if (o.via.u64 > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(quint64(o.via.u64));
        return QVariant(qint64(o.via.u64));
    case msgpack::type::NEGATIVE_INTEGER:
        return QVariant(qint64(o.via.i64));
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return QVariant(o.via.f64);
    case msgpack::type::STR:
        return QString::fromUtf8(o.via.str.ptr, qsizetype(o.via.str.size));
    case msgpack::type::BIN:
        return QByteArray(o.via.bin.ptr, qsizetype(o.via.bin.size));
    case msgpack::type::EXT:
        return QByteArray(o.via.ext.data(), qsizetype(o.via.ext.size));
    case msgpack::type::ARRAY: {
        QVariantList list;
        list.reserve(qsizetype(o.via.array.size));
        for (uint32_t i = 0; i < o.via.array.size; ++i)
            list.append(toVariant(o.via.array.ptr[i], depth + 1));
        return list;
    }
    case msgpack::type::MAP:
        return mapToVariant(o.via.map, depth);
    }
    return QVariant();
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::optional<QByteArray> packArray(const QVariantList& entries, Error* error)
{
    QByteArray bytes;
    ByteArrayStream stream{&bytes};
    Packer pk(stream);
    if (!packValue(pk, QVariant(entries), 0, error))
        return std::nullopt;
    return bytes;
}

std::optional<QVariantList> unpackArray(const QByteArray& bytes, Error* error)
{
    // Every element takes at least one byte, so no honest count exceeds the input:
    // the limits keep a forged count from allocating gigabytes before failing.
    const std::size_t size = std::size_t(bytes.size());
    const std::size_t count = std::min<std::size_t>(size, std::numeric_limits<uint32_t>::max());
    const msgpack::unpack_limit limits(count, count, size, size, size, kMaxDepth);
    try {
        std::size_t offset = 0;
        const msgpack::object_handle handle =
            msgpack::unpack(bytes.constData(), size, offset, nullptr, nullptr, limits);
        const msgpack::object& root = handle.get();
        if (root.type != msgpack::type::ARRAY) {
            fail(error, NotAnArray, QStringLiteral("the content is not a MessagePack array"));
            return std::nullopt;
        }
        return toVariant(root, 0).toList();
    } catch (const std::exception& e) {
        fail(error, NotAnArray, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QByteArray encodeBase64(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding);
}

std::optional<QByteArray> decodeBase64(const QByteArray& text, Base64Reading mode)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    quint32 group = 0;
    int inGroup = 0;
    bool padded = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 && mode == Base64Reading::Lenient)
            return std::nullopt;
        if (c == '=' && mode == Base64Reading::StopAtPadding) {
            padded = true;
            break;
        }
        const int v = base64Value(c);
        if (v < 0)
            continue;
        group = (group << 6) | quint32(v);
        if (++inGroup == 4) {
            out.append(char(group >> 16));
            out.append(char(group >> 8));
            out.append(char(group));
            group = 0;
            inGroup = 0;
        }
    }
    if (mode == Base64Reading::StopAtPadding && !padded)
        inGroup = 0; // an unpadded last group is not taken
    if (inGroup == 2) {
        out.append(char(group >> 4));
    } else if (inGroup == 3) {
        out.append(char(group >> 10));
        out.append(char(group >> 2));
    }
    return out;
}

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace MetadataCodec
