#pragma once

#include "MetadataCodec.h"
#include "MetadataFieldType.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <utility>

// What ".metadata" and ".local" objects have in common: the owning account, the
// object's folder, and field values by name, described by a type table and a key
// order that each subclass declares.
//
// The key order is the file's layout: entry i of the stored array is the value of the
// field at position i. Fields are only ever appended to it, so that older files read
// with the new fields at their missing-entry values and older programs ignore the
// extra entries.
//
// A field value is a QVariant (see MetadataCodec for the kinds); null is an invalid
// QVariant. Subclasses add typed accessors named exactly like their fields (see the
// QV_METADATA_* macros below).
//
// No lock is taken: the owner of an object uses it from one thread at a time.
class MetadataRecord
{
public:
    explicit MetadataRecord(const QString& accountID);
    virtual ~MetadataRecord();

    // A subclass's fields in file order, and the type map and key order made from it.
    using FieldLayout = QList<std::pair<QString, MetadataFieldType>>;
    static QHash<QString, int> typesOfLayout(const FieldLayout& layout);
    static QStringList keysOfLayout(const FieldLayout& layout);

    const QString& accountID() const { return m_accountID; }
    // The object's folder; empty until a save or a load through the object's own
    // folder resolves it.
    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Field name to MetadataFieldType code. A name of the key order missing here has
    // type 0 (boolean).
    virtual QHash<QString, int> getDictionaryTypeFields() const;
    // The field names in file order.
    virtual QStringList getOrderedKeys() const;
    // Sets every field of the type table to the reset value of its type. Subclasses
    // call the base first, then set their own defaults.
    virtual void clear();
    // The object's identifier: the last component of `path`; null without a path.
    virtual QString getID() const;
    // The class name that selects the enumeration tables (Enums).
    virtual QString className() const = 0;

    // Field access by name; null for an unknown or unset field.
    QVariant value(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);

    int typeOfField(const QString& field) const;
    // The value a field of that type takes on reset.
    static QVariant resetValue(int type);

    // Truth of a stored value: booleans as they are, numbers when not 0, texts by
    // their first significant character ("Y", "y", "T", "t" or a digit 1-9, after
    // blanks, a sign and leading zeros), containers when not empty.
    static bool truthValue(const QVariant& value);

protected:
    enum class FileFlavour
    {
        Metadata,
        Local
    };

    // The array entry of one field, as the file flavour writes it. A subclass whose
    // layout writes a field differently overrides it for that field.
    virtual QVariant entryForField(const QString& field, int type, FileFlavour flavour) const;
    // Sets a field from its array entry; `entry` is null for a position beyond the end
    // of the array read (a missing entry).
    void setFieldFromEntry(const QString& field, int type, const QVariant* entry, FileFlavour flavour);

    // The array of every field in key order.
    QVariantList entries(FileFlavour flavour) const;
    // Sets every field of the key order from the array.
    void setFieldsFromEntries(const QVariantList& array, FileFlavour flavour);

    // Typed reads shared by the subclasses' accessors.
    bool boolValue(const QString& field) const { return truthValue(value(field)); }
    std::optional<bool> optionalBool(const QString& field) const;
    QString text(const QString& field) const;
    qint64 integer(const QString& field) const { return value(field).toLongLong(); }
    std::optional<qint64> optionalInteger(const QString& field) const;
    QDateTime date(const QString& field) const { return value(field).toDateTime(); }
    QVariantList list(const QString& field) const { return value(field).toList(); }
    QVariantMap dictionary(const QString& field) const;

    static QVariant fromOptional(const std::optional<bool>& v) { return v ? QVariant(*v) : QVariant(); }
    static QVariant fromOptional(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
    static QVariant fromText(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }
    static QVariant fromDate(const QDateTime& date) { return date.isValid() ? QVariant(date) : QVariant(); }

    // Moves a file that could not be read to "damaged-<time>.<suffix>" in its folder,
    // so that writing defaults over it does not lose what it held. Answers the new
    // path, or null when the move failed (logged).
    static QString moveDamagedFileAside(const QString& filePath, const QString& suffix);

private:
    QString m_accountID;
    QString m_path;
    QHash<QString, QVariant> m_values;
};

// Typed accessors of one field, named exactly like it: `Name()` and `setName(…)`.
#define QV_METADATA_BOOL(Name)                                                                                         \
    bool Name() const                                                                                                  \
    {                                                                                                                  \
        return boolValue(QStringLiteral(#Name));                                                                       \
    }                                                                                                                  \
    void set##Name(bool v)                                                                                             \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v);                                                                            \
    }
#define QV_METADATA_OPTIONAL_BOOL(Name)                                                                                \
    std::optional<bool> Name() const                                                                                   \
    {                                                                                                                  \
        return optionalBool(QStringLiteral(#Name));                                                                    \
    }                                                                                                                  \
    void set##Name(std::optional<bool> v)                                                                              \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), fromOptional(v));                                                              \
    }
#define QV_METADATA_TEXT(Name)                                                                                         \
    QString Name() const                                                                                               \
    {                                                                                                                  \
        return text(QStringLiteral(#Name));                                                                            \
    }                                                                                                                  \
    void set##Name(const QString& v)                                                                                   \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), fromText(v));                                                                  \
    }
#define QV_METADATA_INTEGER(Name)                                                                                      \
    qint64 Name() const                                                                                                \
    {                                                                                                                  \
        return integer(QStringLiteral(#Name));                                                                         \
    }                                                                                                                  \
    void set##Name(qint64 v)                                                                                           \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v);                                                                            \
    }
#define QV_METADATA_OPTIONAL_INTEGER(Name)                                                                             \
    std::optional<qint64> Name() const                                                                                 \
    {                                                                                                                  \
        return optionalInteger(QStringLiteral(#Name));                                                                 \
    }                                                                                                                  \
    void set##Name(std::optional<qint64> v)                                                                            \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), fromOptional(v));                                                              \
    }
#define QV_METADATA_DATE(Name)                                                                                         \
    QDateTime Name() const                                                                                             \
    {                                                                                                                  \
        return date(QStringLiteral(#Name));                                                                            \
    }                                                                                                                  \
    void set##Name(const QDateTime& v)                                                                                 \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), fromDate(v));                                                                  \
    }
#define QV_METADATA_LIST(Name)                                                                                         \
    QVariantList Name() const                                                                                          \
    {                                                                                                                  \
        return list(QStringLiteral(#Name));                                                                            \
    }                                                                                                                  \
    void set##Name(const QVariantList& v)                                                                              \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v);                                                                            \
    }
#define QV_METADATA_DICTIONARY(Name)                                                                                   \
    QVariantMap Name() const                                                                                           \
    {                                                                                                                  \
        return dictionary(QStringLiteral(#Name));                                                                      \
    }                                                                                                                  \
    void set##Name(const QVariantMap& v)                                                                               \
    {                                                                                                                  \
        setValue(QStringLiteral(#Name), v);                                                                            \
    }
// Enumerations are held as their numbers; the files hold their names.
#define QV_METADATA_ENUM(Name) QV_METADATA_INTEGER(Name)
#define QV_METADATA_OPTIONAL_ENUM(Name) QV_METADATA_OPTIONAL_INTEGER(Name)
