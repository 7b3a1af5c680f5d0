#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The names of a contact's values, in the order its values are held. One object serves
// every contact holding the same names (all the contacts read from one table share
// one); a contact that gains or loses a name moves to the object made for that change,
// which the next contact making the same change finds again. Safe to share between
// threads.
class ContactKeys
{
public:
    using Pointer = std::shared_ptr<const ContactKeys>;

    static Pointer make(QStringList keys);
    // No names at all.
    static const Pointer& none();

    qsizetype size() const { return m_keys.size(); }
    const QString& at(qsizetype slot) const { return m_keys.at(slot); }
    const QStringList& keys() const { return m_keys; }
    // The slot of the name; −1 when it is not held. Callers mostly pass the very
    // string the names were made from: those are found without hashing.
    qsizetype indexOf(const QString& key) const
    {
        for (qsizetype slot = 0; slot < m_keys.size(); ++slot) {
            if (m_keys.at(slot).constData() == key.constData() && m_keys.at(slot).size() == key.size())
                return slot;
        }
        return m_slots.value(key, -1);
    }
    // These names, then `key` (which must not be held).
    Pointer with(const QString& key) const;
    // These names less `key`, in the same order.
    Pointer without(const QString& key) const;

private:
    explicit ContactKeys(QStringList keys);

    QStringList m_keys;
    QHash<QString, qsizetype> m_slots;
    mutable std::mutex m_mutex;
    mutable QHash<QString, Pointer> m_with;
    mutable QHash<QString, Pointer> m_without;
};

// The values of one contact, a value per name of its ContactKeys, packed in one block:
// a kind byte per value, eight bytes per value (a number, or where a text lies), then
// the texts in UTF-8. A read row costs one allocation whatever its columns; numbers and
// NULLs change in place, a text rewrites the block. Values read back as the QVariant
// they were stored as (a type the block does not pack is kept aside as it is).
class ContactValues
{
public:
    enum class Kind : quint8
    {
        Null, // an invalid QVariant (NULL)
        NullText, // a null QString
        Text,
        LongLong,
        Int,
        Bool,
        Double,
        Bytes,
        Other
    };

    // Fills the values of one row after another, then hands them over (take) and
    // starts again with every value NULL; kept from row to row so that a read allocates
    // only the blocks it hands over.
    class Builder
    {
    public:
        explicit Builder(ContactKeys::Pointer keys = ContactKeys::none());
        const ContactKeys::Pointer& keys() const { return m_keys; }
        void setNull(qsizetype slot);
        void setLongLong(qsizetype slot, qint64 value);
        void setDouble(qsizetype slot, double value);
        // UTF-8 text; a null view stores a null text.
        void setText(qsizetype slot, QByteArrayView utf8);
        void setBytes(qsizetype slot, QByteArrayView bytes);
        void setValue(qsizetype slot, const QVariant& value);
        // `room`: spare bytes after the texts, for texts set later without a new block.
        ContactValues take(quint32 room = 0);

    private:
        friend class ContactValues;
        void setBytesOfKind(qsizetype slot, Kind kind, QByteArrayView bytes);
        void load(const ContactValues& values, const ContactKeys::Pointer& keys);

        ContactKeys::Pointer m_keys;
        std::vector<Kind> m_kinds;
        std::vector<quint64> m_numbers;
        // Text kinds: where each text lies in m_texts (offset, size).
        std::vector<std::pair<quint32, quint32>> m_spans;
        std::string m_texts;
        QVariantList m_others;
    };

    ContactValues();
    ContactValues(const ContactValues& other);
    ContactValues(ContactValues&& other) noexcept = default;
    ContactValues& operator=(const ContactValues& other);
    ContactValues& operator=(ContactValues&& other) noexcept = default;
    ~ContactValues() = default;

    const ContactKeys& keys() const { return *m_keys; }
    const ContactKeys::Pointer& sharedKeys() const { return m_keys; }
    qsizetype size() const { return m_keys->size(); }
    bool contains(const QString& key) const { return m_keys->indexOf(key) >= 0; }
    // Invalid for a name not held.
    QVariant value(const QString& key) const;
    QVariant valueAt(qsizetype slot) const;
    // Whether the name holds a value that is not NULL (as a QVariant valid and not null).
    bool hasValue(const QString& key) const;
    Kind kindAt(qsizetype slot) const { return Kind(m_block[size_t(slot)]); }
    // The bytes of a Text or Bytes value, where they lie; null otherwise.
    QByteArrayView bytesAt(qsizetype slot) const;
    qint64 longLongAt(qsizetype slot) const;
    double doubleAt(qsizetype slot) const;

    // Stores the value under the name, added after the others when it is new.
    void insert(const QString& key, const QVariant& value);
    // Stores a 64-bit integer in the slot, in place, as insert would: a caller writing one
    // name into many contacts finds its slot once per ContactKeys. False, and nothing
    // changed, when the slot holds a value kept aside (insert stores it then).
    bool setLongLongAt(qsizetype slot, qint64 value);
    void remove(const QString& key);
    // Every name to its value.
    QVariantMap toMap() const;

private:
    friend class Builder;
    ContactValues(ContactKeys::Pointer keys, std::unique_ptr<char[]> block, quint32 blockSize, quint32 capacity,
                  std::unique_ptr<QVariantList> others);
    // A text set where the block has room for it; false when it must be made again.
    bool setTextInPlace(qsizetype slot, QByteArrayView utf8);
    // Moves the texts in use together after the numbers, leaving the room at the end.
    void compactTexts();
    size_t textsOffset() const { return numbersOffset(size()) + size_t(size()) * sizeof(quint64); }
    static size_t numbersOffset(qsizetype count) { return (size_t(count) + 7) & ~size_t(7); }
    quint64 numberAt(qsizetype slot) const;
    void setNumberAt(qsizetype slot, Kind kind, quint64 number);
    static bool isPackedNumber(const QVariant& value, Kind* kind, quint64* number);

    ContactKeys::Pointer m_keys;
    std::unique_ptr<char[]> m_block;
    // Bytes in use, the texts last; a text set again goes after them while there is
    // room, and the block is made again (the texts no longer used left out) when not.
    quint32 m_blockSize = 0;
    quint32 m_capacity = 0;
    std::unique_ptr<QVariantList> m_others;
};
