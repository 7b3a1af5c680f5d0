#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>

// The column names of the rows read from one table, held once for all of them, each
// with its position.
class ContactColumns
{
public:
    explicit ContactColumns(QStringList names);

    int size() const { return int(m_names.size()); }
    const QString& name(int position) const { return m_names.at(position); }
    // -1 for a name that is no column.
    int indexOf(const QString& name) const { return m_positions.value(name, -1); }

private:
    QStringList m_names;
    QHash<QString, int> m_positions;
};

// One row's values by column position, in a single block: a tag per column, an 8-byte
// slot per column (a number, or where its text lies), then the texts themselves (as
// their bytes when every character is ASCII or Latin-1, as UTF-16 otherwise). A text
// that outgrows its place is written again after the others. Only numbers, booleans,
// texts and NULL are held: set() refuses any other type, which the owner keeps apart.
class ContactValues
{
public:
    ContactValues() = default;
    // Every column absent; `textBytes` reserves room for the texts to come.
    ContactValues(std::shared_ptr<const ContactColumns> columns, qsizetype textBytes);
    ContactValues(const ContactValues& other);
    ContactValues& operator=(const ContactValues& other);
    ContactValues(ContactValues&& other) noexcept = default;
    ContactValues& operator=(ContactValues&& other) noexcept = default;
    ~ContactValues();

    // Null for a row that holds no column.
    const ContactColumns* columns() const { return m_columns.get(); }
    const std::shared_ptr<const ContactColumns>& sharedColumns() const { return m_columns; }
    int size() const { return m_columns ? m_columns->size() : 0; }
    int indexOf(const QString& name) const { return m_columns ? m_columns->indexOf(name) : -1; }

    // Whether the column holds a value, NULL included.
    bool has(int position) const;
    // An invalid value for NULL and for an absent column.
    QVariant value(int position) const;
    // The text as stored, when the column holds ASCII text: its bytes are its UTF-8.
    QByteArrayView asciiText(int position) const;

    // Stores the value (an invalid one as NULL); false, and nothing changed, for a type
    // that is not held.
    bool set(int position, const QVariant& value);
    void remove(int position);

    // The stores of a reader.
    void setNull(int position);
    void setInteger(int position, qint64 value);
    void setDouble(int position, double value);
    // An empty view stores an empty text, not NULL.
    void setUtf8(int position, QByteArrayView text);
    void setText(int position, QStringView text);

private:
    struct Header;
    Header* header() const;
    quint8* tags() const;
    quint64* cells() const;
    char* texts() const;
    qsizetype words(quint32 capacity) const;
    void setNumber(int position, quint8 tag, quint64 bits);
    // Room for `bytes` more bytes of text (aligned for UTF-16 when asked); answers where.
    char* placeText(int position, quint8 tag, qsizetype bytes, qsizetype length);

    std::shared_ptr<const ContactColumns> m_columns;
    std::unique_ptr<quint64[]> m_block;
};
