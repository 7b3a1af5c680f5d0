#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

// A recipient held as a map from column name to value: the base columns of the
// recipient tables ("ID", "Index", "State", "LocalPart", "Domain", "ListOrigin",
// "ContactOrigin", "Activity", "Picture", "Send_ID") and one column per recipient
// field, named by the field's ID. A map read from a stored row holds every column,
// SQL NULL as an invalid value.
//
// A campaign holds up to a million recipients in memory, so the map is not kept as a
// map: the entries are packed into one run of bytes (column names interned process-wide
// as small numbers, integers and texts in variable-length form), about a fifth of the
// size of a QVariantMap. data() unpacks a copy; changes go through setObject/setData.
// The bytes are the recipient's own, or, for a recipient a RecipientArena made, bytes of
// the arena's block beside it (the block lives as long as any of its recipients); a
// change always gives the recipient bytes of its own.
//
// The flags say what the next save writes: the object goes to Recipient when
// isNewRecipient or update is set, to ExcludeRecipient when isNewExcludedRecipient or
// update is set.
class RecipientArena;

// Packed bytes that stay where they are: only an arena hands them to a recipient.
class RecipientArenaBytes
{
    friend class RecipientArena;
    explicit RecipientArenaBytes(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    QByteArrayView m_bytes;

public:
    QByteArrayView bytes() const { return m_bytes; }
};

class BaseRecipientObject
{
public:
    // A new recipient: "Domain" and "LocalPart" empty, a fresh "ID" and "State" 0.
    BaseRecipientObject();
    // A recipient over a copy of the map, no entry added.
    explicit BaseRecipientObject(const QVariantMap& dictionary);
    // A recipient over packed bytes an arena keeps (not copied).
    explicit BaseRecipientObject(const RecipientArenaBytes& packed);
    // A copy has bytes of its own.
    BaseRecipientObject(const BaseRecipientObject& other);
    BaseRecipientObject& operator=(const BaseRecipientObject& other);
    virtual ~BaseRecipientObject();

    // The interned number of a column name (the same for every recipient).
    static int columnKey(const QString& name);
    static QString columnName(int key);

    // A copy of the entries as a map.
    QVariantMap data() const;
    void setData(const QVariantMap& dictionary);
    bool contains(const QString& key) const;

    // The value of a column, or an invalid value when the map has none.
    QVariant objectForKeyedSubscript(const QString& key) const;
    QVariant objectForColumnKey(int key, bool* present = nullptr) const;
    // Whether the column holds a value (neither absent nor null), without unpacking it.
    bool holdsValue(int key) const;
    // An invalid value removes the entry.
    void setObject(const QVariant& value, const QString& forKeyedSubscript);
    // Reading by name of a column the map does not hold gives no value, never a failure.
    QVariant valueForUndefinedKey(const QString& key) const { return objectForKeyedSubscript(key); }

    // The address of "LocalPart" and "Domain", lower-cased and trimmed; the empty text
    // when neither gives anything.
    QString email() const;

    // The same address as UTF-8 in `out` (replaced), without a text made on the way for
    // an address of ASCII characters.
    void emailUtf8(QByteArray& out) const;

    // The values of the columns `keys` in one pass over the entries, as UTF-8 text:
    // `texts` gets one per key, in the order of `keys`; a text value is a view into the
    // recipient, another value its text (as objectForColumnKey(key).toString() gives it)
    // kept in `held`, a null or absent value empty. Valid while the recipient is unchanged
    // and `held` untouched.
    void utf8Values(const QList<int>& keys, QList<QByteArrayView>& texts, QList<QByteArray>& held) const;

    // Each entry with its column key, in no particular order.
    void enumerateEntries(const std::function<void(int columnKey, const QVariant& value)>& block) const;

    // The packed entries, for a copy an arena makes (valid while the recipient is
    // unchanged) or to tell whether two recipients hold the same entries.
    QByteArrayView packedEntries() const { return packed(); }

    // Bytes of the packed entries (for memory checks).
    qsizetype packedSize() const { return qsizetype(m_size); }

    bool update() const { return m_update; }
    void setUpdate(bool update) { m_update = update; }
    bool isNewRecipient() const { return m_isNewRecipient; }
    void setIsNewRecipient(bool isNew) { m_isNewRecipient = isNew; }
    bool isNewExcludedRecipient() const { return m_isNewExcludedRecipient; }
    void setIsNewExcludedRecipient(bool isNew) { m_isNewExcludedRecipient = isNew; }

    // Builds a recipient entry by entry without going through a map; entries must not
    // repeat a column.
    // One packer can build many recipients in turn: take() hands the entries over in
    // a buffer of their exact size and keeps its own room for the next one.
    class Packer
    {
    public:
        Packer();
        ~Packer();
        Packer(const Packer&) = delete;
        Packer& operator=(const Packer&) = delete;

        void add(int columnKey, const QVariant& value);
        // The same entries as add() makes for a null, an integer or a text value,
        // straight from stored bytes (UTF-8 text) without a QVariant between.
        void addNull(int columnKey);
        void addInteger(int columnKey, qint64 value);
        void addUtf8(int columnKey, QByteArrayView utf8);
        QByteArray take();
        // The entries so far, kept for the next take() or clear().
        QByteArrayView entries() const { return QByteArrayView(m_bytes.get(), qsizetype(m_size)); }
        void clear() { m_size = 0; }

    private:
        // Where the next `bytes` bytes go; the room grows when short.
        char* room(std::size_t bytes);

        // Written byte by byte through a plain pointer: a million recipients make tens
        // of millions of small writes.
        std::unique_ptr<char[]> m_bytes;
        std::size_t m_capacity = 0;
        std::size_t m_size = 0;
    };
    void setPacked(QByteArrayView packed) { adopt(packed); }

private:
    QByteArrayView packed() const { return QByteArrayView(m_bytes, qsizetype(m_size)); }
    // A copy of `packed` becomes the recipient's own bytes.
    void adopt(QByteArrayView packed);
    void release();

    // A million recipients are held at once: the bytes are pointed to, not wrapped in
    // an array object of their own.
    const char* m_bytes = nullptr;
    quint32 m_size = 0;
    bool m_ownsBytes = false;
    bool m_update = false;
    bool m_isNewRecipient = true;
    bool m_isNewExcludedRecipient = true;
};

// A row of table "Recipient".
class CampaignRecipientEntity : public BaseRecipientObject
{
public:
    using BaseRecipientObject::BaseRecipientObject;
};

// A row of table "ExcludeRecipient".
class CampaignExcludeRecipientEntity : public BaseRecipientObject
{
public:
    using BaseRecipientObject::BaseRecipientObject;
};
