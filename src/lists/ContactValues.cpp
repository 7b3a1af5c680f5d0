/*
 * Packs a contact's values into one heap block and reads or edits them there. A shared key list
 * turns a name into a slot; the slot picks a kind byte and an eight-byte number, which is the
 * value itself, the place of a text or an index into variants kept aside. Edits try the block
 * first; failing that, a Builder loads the old values, takes the new one and makes a fresh block.
 * Key list and slots must agree in length and order, so a name added or removed replaces both
 * together.
 */
#include "ContactValues.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Packs where a text lies into the eight bytes of its slot, offset in the high half and size in
// the low: offset 3 and size 5 give 0x0000000300000005. Offsets count from the start of the texts,
// not of the block.
quint64 span(quint32 offset, quint32 size)
{
    return (quint64(offset) << 32) | size;
}

quint32 spanOffset(quint64 number)
{
    return quint32(number >> 32);
}

quint32 spanSize(quint64 number)
{
    return quint32(number & 0xffffffffu);
}

bool isText(ContactValues::Kind kind)
{
    return kind == ContactValues::Kind::Text || kind == ContactValues::Kind::Bytes;
}

} // namespace

ContactKeys::ContactKeys(QStringList keys)
    : m_keys(std::move(keys))
{
    m_slots.reserve(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        m_slots.insert(m_keys.at(i), i);
}

ContactKeys::Pointer ContactKeys::make(QStringList keys)
{
    return Pointer(new ContactKeys(std::move(keys)));
}

const ContactKeys::Pointer& ContactKeys::none()
{
    static const Pointer empty = make({});
    return empty;
}

ContactKeys::Pointer ContactKeys::with(const QString& key) const
{
    // Held while the new list is made too, so two threads asking for the same key get one object.
    // Making it does not touch this hash, so `next` stays a valid reference.
    std::lock_guard lock(m_mutex);
    Pointer& next = m_with[key];
    if (!next)
        next = make(m_keys + QStringList{key});
    return next;
}

ContactKeys::Pointer ContactKeys::without(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    Pointer& next = m_without[key];
    if (!next) {
        QStringList kept = m_keys;
        kept.removeAll(key);
        next = make(std::move(kept));
    }
    return next;
}

ContactValues::Builder::Builder(ContactKeys::Pointer keys)
    : m_keys(std::move(keys))
    , m_kinds(size_t(m_keys->size()), Kind::Null)
    , m_numbers(size_t(m_keys->size()), 0)
{
}

void ContactValues::Builder::setNull(qsizetype slot)
{
    m_kinds[size_t(slot)] = Kind::Null;
}

void ContactValues::Builder::setLongLong(qsizetype slot, qint64 value)
{
    m_kinds[size_t(slot)] = Kind::LongLong;
    m_numbers[size_t(slot)] = quint64(value);
}

void ContactValues::Builder::setDouble(qsizetype slot, double value)
{
    m_kinds[size_t(slot)] = Kind::Double;
    m_numbers[size_t(slot)] = std::bit_cast<quint64>(value);
}

void ContactValues::Builder::setText(qsizetype slot, QByteArrayView utf8)
{
    if (utf8.isNull())
        m_kinds[size_t(slot)] = Kind::NullText;
    else
        setBytesOfKind(slot, Kind::Text, utf8);
}

void ContactValues::Builder::setBytes(qsizetype slot, QByteArrayView bytes)
{
    setBytesOfKind(slot, Kind::Bytes, bytes);
}

void ContactValues::Builder::setBytesOfKind(qsizetype slot, Kind kind, QByteArrayView bytes)
{
    m_kinds[size_t(slot)] = kind;
    // The span is taken before the append, while the size of m_texts is still the offset of the
    // new bytes.
    m_numbers[size_t(slot)] = span(quint32(m_texts.size()), quint32(bytes.size()));
    m_texts.append(bytes.data(), bytes.size());
}

void ContactValues::Builder::setValue(qsizetype slot, const QVariant& value)
{
    Kind kind;
    quint64 number;
    if (isPackedNumber(value, &kind, &number)) {
        m_kinds[size_t(slot)] = kind;
        m_numbers[size_t(slot)] = number;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.isNull())
            m_kinds[size_t(slot)] = Kind::NullText;
        else
            setBytesOfKind(slot, Kind::Text, text.toUtf8());
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A null array is kept aside as a variant, since Bytes of size 0 could not be told from an
        // empty one.
        if (!bytes.isNull()) {
            setBytesOfKind(slot, Kind::Bytes, bytes);
            return;
        }
        break;
    }
    default:
        break;
    }
    m_kinds[size_t(slot)] = Kind::Other;
    m_numbers[size_t(slot)] = quint64(m_others.size());
    m_others.append(value);
}

// Fills every slot from values that may have other names; `keys` must be the list this builder was
// made with, as its arrays are sized by it. Unless both sides share one list, slots are matched by
// name, and a name new to `values` becomes NULL.
void ContactValues::Builder::load(const ContactValues& values, const ContactKeys::Pointer& keys)
{
    const bool sameKeys = keys.get() == values.m_keys.get();
    for (qsizetype slot = 0; slot < keys->size(); ++slot) {
        const qsizetype from = sameKeys ? slot : values.m_keys->indexOf(keys->at(slot));
        if (from < 0) {
            setNull(slot);
            continue;
        }
        const Kind kind = values.kindAt(from);
        if (isText(kind))
            setBytesOfKind(slot, kind, values.bytesAt(from));
        else if (kind == Kind::Other)
            setValue(slot, values.valueAt(from));
        else {
            m_kinds[size_t(slot)] = kind;
            m_numbers[size_t(slot)] = values.numberAt(from);
        }
    }
}

// Lays out the kind bytes, padding to a multiple of eight, the numbers, the texts, then `room`.
// Three values, two of them the texts "ab" and "cde", put the numbers at 8 and the texts at 32;
// blockSize is 37, and a room of 16 makes the capacity 53.
ContactValues ContactValues::Builder::take(quint32 room)
{
    const qsizetype count = m_keys->size();
    quint32 textSize = 0;
    for (qsizetype slot = 0; slot < count; ++slot) {
        if (isText(m_kinds[size_t(slot)]))
            textSize += spanSize(m_numbers[size_t(slot)]);
    }
    const size_t numbers = numbersOffset(count);
    const size_t texts = numbers + size_t(count) * sizeof(quint64);
    const quint32 blockSize = quint32(texts + textSize);
    const quint32 capacity = blockSize + room;
    std::unique_ptr<char[]> block(new char[capacity > 0 ? capacity : 1]);
    std::unique_ptr<QVariantList> others;
    quint32 written = 0;
    for (qsizetype slot = 0; slot < count; ++slot) {
        const Kind kind = m_kinds[size_t(slot)];
        quint64 number = m_numbers[size_t(slot)];
        if (isText(kind)) {
            // Only the texts still in use are copied: one set twice leaves no trace.
            const quint32 size = spanSize(number);
            if (size > 0)
                std::memcpy(block.get() + texts + written, m_texts.data() + spanOffset(number), size);
            number = span(written, size);
            written += size;
        } else if (kind == Kind::Other) {
            if (!others)
                others = std::make_unique<QVariantList>();
            // Renumbered while copied: a variant whose slot was set again is left behind, so the
            // builder's index may not hold in the block.
            others->append(m_others.at(qsizetype(number)));
            number = quint64(others->size() - 1);
        }
        block[size_t(slot)] = char(kind);
        std::memcpy(block.get() + numbers + size_t(slot) * sizeof(quint64), &number, sizeof number);
    }
    // Resetting the kinds is enough to empty the row: the numbers stay stale, but valueAt does not
    // read the number of a Null slot.
    std::fill(m_kinds.begin(), m_kinds.end(), Kind::Null);
    m_texts.clear();
    m_others.clear();
    return ContactValues(m_keys, std::move(block), blockSize, capacity, std::move(others));
}

ContactValues::ContactValues()
    : m_keys(ContactKeys::none())
{
}

ContactValues::ContactValues(ContactKeys::Pointer keys, std::unique_ptr<char[]> block, quint32 blockSize,
                             quint32 capacity, std::unique_ptr<QVariantList> others)
    : m_keys(std::move(keys))
    , m_block(std::move(block))
    , m_blockSize(blockSize)
    , m_capacity(capacity)
    , m_others(std::move(others))
{
}

// Copies only the bytes in use, so the copy has no spare room: a longer text set in it fits only
// if compacting frees enough, or the block is made again.
ContactValues::ContactValues(const ContactValues& other)
    : m_keys(other.m_keys)
    , m_blockSize(other.m_blockSize)
    , m_capacity(other.m_blockSize)
{
    if (other.m_block) {
        m_block.reset(new char[m_blockSize > 0 ? m_blockSize : 1]);
        std::memcpy(m_block.get(), other.m_block.get(), m_blockSize);
    }
    if (other.m_others)
        m_others = std::make_unique<QVariantList>(*other.m_others);
}

ContactValues& ContactValues::operator=(const ContactValues& other)
{
    if (this != &other) {
        // The copy is complete before anything here changes, so a failed allocation leaves the old
        // values whole.
        ContactValues copy(other);
        *this = std::move(copy);
    }
    return *this;
}

quint64 ContactValues::numberAt(qsizetype slot) const
{
    quint64 number;
    std::memcpy(&number, m_block.get() + numbersOffset(size()) + size_t(slot) * sizeof(quint64), sizeof number);
    return number;
}

void ContactValues::setNumberAt(qsizetype slot, Kind kind, quint64 number)
{
    m_block[size_t(slot)] = char(kind);
    std::memcpy(m_block.get() + numbersOffset(size()) + size_t(slot) * sizeof(quint64), &number, sizeof number);
}

// The view points into the block: insert may move or overwrite these bytes and remove replaces the
// block, so it must not be kept across either.
QByteArrayView ContactValues::bytesAt(qsizetype slot) const
{
    if (!isText(kindAt(slot)))
        return {};
    const quint64 number = numberAt(slot);
    return QByteArrayView(m_block.get() + textsOffset() + spanOffset(number), spanSize(number));
}

// Does not check the kind: a Double would give its raw bits and a text its span, so the caller
// must know the kind first.
qint64 ContactValues::longLongAt(qsizetype slot) const
{
    return qint64(numberAt(slot));
}

double ContactValues::doubleAt(qsizetype slot) const
{
    return std::bit_cast<double>(numberAt(slot));
}

// A null text and an empty one both count as values here; a Null slot, or a kept variant that is
// itself invalid or null, does not.
bool ContactValues::hasValue(const QString& key) const
{
    const qsizetype slot = m_keys->indexOf(key);
    if (slot < 0)
        return false;
    switch (kindAt(slot)) {
    case Kind::Null:
        return false;
    case Kind::Other: {
        const QVariant& value = m_others->at(qsizetype(numberAt(slot)));
        return value.isValid() && !value.isNull();
    }
    default:
        return true;
    }
}

QVariant ContactValues::value(const QString& key) const
{
    const qsizetype slot = m_keys->indexOf(key);
    return slot < 0 ? QVariant() : valueAt(slot);
}

QVariant ContactValues::valueAt(qsizetype slot) const
{
    switch (kindAt(slot)) {
    case Kind::Null:
        return {};
    case Kind::NullText:
        return QVariant(QString());
    case Kind::Text: {
        QString text = QString::fromUtf8(bytesAt(slot));
        if (text.isNull())
            text = QStringLiteral(""); // an empty text stays a text, unlike NULL
        return QVariant(std::move(text));
    }
    case Kind::LongLong:
        return QVariant(longLongAt(slot));
    case Kind::Int:
        return QVariant(int(longLongAt(slot)));
    case Kind::Bool:
        return QVariant(numberAt(slot) != 0);
    case Kind::Double:
        return QVariant(doubleAt(slot));
    case Kind::Bytes:
        return QVariant(bytesAt(slot).toByteArray());
    case Kind::Other:
        return m_others->at(qsizetype(numberAt(slot)));
    }
    return {};
}

// On false `*kind` is not written, so callers may read it only after true. A QString is packed
// only when null; the bytes of any other are left to the caller to store.
bool ContactValues::isPackedNumber(const QVariant& value, Kind* kind, quint64* number)
{
    *number = 0;
    if (!value.isValid()) {
        *kind = Kind::Null;
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
        *kind = Kind::LongLong;
        *number = quint64(value.toLongLong());
        return true;
    case QMetaType::Int:
        *kind = Kind::Int;
        *number = quint64(qint64(value.toInt()));
        return true;
    case QMetaType::Bool:
        *kind = Kind::Bool;
        *number = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Double:
        *kind = Kind::Double;
        *number = std::bit_cast<quint64>(value.toDouble());
        return true;
    case QMetaType::QString:
        if (static_cast<const QString*>(value.constData())->isNull()) {
            *kind = Kind::NullText;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void ContactValues::insert(const QString& key, const QVariant& value)
{
    qsizetype slot = m_keys->indexOf(key);
    Kind kind;
    quint64 number;
    const bool packed = isPackedNumber(value, &kind, &number);
    const bool isString = !packed && value.typeId() == QMetaType::QString;
    QByteArray utf8;
    if (isString)
        utf8 = static_cast<const QString*>(value.constData())->toUtf8();
    // A number, a NULL or a text that fits changes in place (a text replaced stays
    // unused in the block until it is made again); anything else makes the block again.
    if (slot >= 0 && kindAt(slot) != Kind::Other) {
        if (packed) {
            setNumberAt(slot, kind, number);
            return;
        }
        if (isString && setTextInPlace(slot, utf8))
            return;
    }
    const ContactKeys::Pointer keys = slot >= 0 ? m_keys : m_keys->with(key);
    if (slot < 0)
        slot = keys->size() - 1;
    Builder builder(keys);
    // Loading writes every slot, so the new value has to be set after it.
    builder.load(*this, keys);
    if (isString)
        builder.setText(slot, utf8.isNull() ? QByteArrayView("") : QByteArrayView(utf8));
    else
        builder.setValue(slot, value);
    // A contact edited once is often edited again (a reader filling one contact after
    // another): the new block keeps room for a few more texts.
    *this = builder.take(quint32(utf8.size()) * 2 + 16);
}

bool ContactValues::setLongLongAt(qsizetype slot, qint64 value)
{
    if (slot < 0 || slot >= size() || kindAt(slot) == Kind::Other)
        return false;
    setNumberAt(slot, Kind::LongLong, quint64(value));
    return true;
}

// The slot must not be of kind Other. On false its old text may already be given up, its kind now
// NullText, so the caller has to make the block again with the new text, as insert does. `utf8`
// must not point into this block, whose texts may move before it is copied.
bool ContactValues::setTextInPlace(qsizetype slot, QByteArrayView utf8)
{
    const quint32 size = quint32(utf8.size());
    const quint64 number = numberAt(slot);
    quint32 offset;
    // No two texts share bytes, so one no longer than the old overwrites it: "xy" over "abcd"
    // keeps the offset and gets size 2. The two bytes left over wait for compactTexts.
    if (isText(kindAt(slot)) && size <= spanSize(number)) {
        offset = spanOffset(number);
    } else {
        // With 50 of 60 bytes used, a text of 20 does not fit; if the slot's own old text holds 12
        // of them, giving it up leaves 38, and 58 fits.
        if (m_blockSize + size > m_capacity) {
            // The texts no longer used make room first; the slot's own text goes too.
            if (isText(kindAt(slot)))
                setNumberAt(slot, Kind::NullText, 0);
            compactTexts();
            if (m_blockSize + size > m_capacity)
                return false;
        }
        offset = quint32(m_blockSize - textsOffset());
        m_blockSize += size;
    }
    if (size > 0)
        std::memcpy(m_block.get() + textsOffset() + offset, utf8.data(), size);
    setNumberAt(slot, Kind::Text, span(offset, size));
    return true;
}

void ContactValues::compactTexts()
{
    // Moved down in the order they lie, so that none is overwritten before it moves.
    QVarLengthArray<std::pair<quint32, qsizetype>, 32> texts;
    for (qsizetype slot = 0; slot < size(); ++slot) {
        if (isText(kindAt(slot)))
            texts.append({spanOffset(numberAt(slot)), slot});
    }
    std::sort(texts.begin(), texts.end());
    char* const area = m_block.get() + textsOffset();
    quint32 cursor = 0;
    for (const auto& [offset, slot] : texts) {
        const quint32 length = spanSize(numberAt(slot));
        // With texts at offset 0, size 3, and offset 5, size 4, the first stays, the second moves
        // to 3, and 7 text bytes remain in use. A text moves only downwards, as those before it
        // fit below its offset, but source and target may overlap, hence memmove.
        if (offset != cursor && length > 0)
            std::memmove(area + cursor, area + offset, length);
        setNumberAt(slot, kindAt(slot), span(cursor, length));
        cursor += length;
    }
    m_blockSize = quint32(textsOffset()) + cursor;
}

void ContactValues::remove(const QString& key)
{
    if (!contains(key))
        return;
    const ContactKeys::Pointer keys = m_keys->without(key);
    Builder builder(keys);
    // Slots after the removed name shift down by one, so the values are matched by name here, not
    // by slot.
    builder.load(*this, keys);
    *this = builder.take();
}

QVariantMap ContactValues::toMap() const
{
    QVariantMap map;
    // The map sorts by name, so the order of the slots is not kept.
    for (qsizetype slot = 0; slot < size(); ++slot)
        map.insert(m_keys->at(slot), valueAt(slot));
    return map;
}
