#pragma once

#include "ColumnType.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QVResultSet;

struct EntityColumn
{
    QString name;
    ColumnType type;
};

// The table of a row class: its table name, its columns with their type codes, and
// its primary-key columns in key order. One static instance per row class; rows
// refer to it, so it must outlive them.
class EntitySchema
{
public:
    EntitySchema() = default;
    EntitySchema(QString tableName, QList<EntityColumn> columns, QStringList primaryKey = {});
    // The same from Latin-1 column and key names.
    EntitySchema(QString tableName, std::initializer_list<std::pair<const char*, ColumnType>> columns,
                 std::initializer_list<const char*> primaryKey);

    const QString& tableName() const { return m_tableName; }
    const QList<EntityColumn>& columns() const { return m_columns; }
    const QStringList& primaryKey() const { return m_primaryKey; }
    int count() const { return int(m_columns.size()); }
    // -1 for a name the table does not declare.
    int indexOf(const QString& name) const { return m_indexes.value(name, -1); }
    // The value of every column after `clear`, in column order.
    const std::vector<QVariant>& clearedValues() const { return m_clearedValues; }

private:
    QString m_tableName;
    QList<EntityColumn> m_columns;
    QStringList m_primaryKey;
    QHash<QString, int> m_indexes;
    std::vector<QVariant> m_clearedValues;
};

// The base of every table-row object: one derived class per table, one instance per
// row. A column holds a value or nothing (an invalid QVariant): booleans, 64-bit
// integers and floats (Real columns) as numbers, texts as QString, dates as UTC
// QDateTime.
//
// A row class derives from Entity<Derived> (below), gives its schema and adds typed
// accessors named like its columns over value()/setValue().
class BaseEntity
{
public:
    // A row without columns.
    BaseEntity();
    explicit BaseEntity(const EntitySchema& schema);
    // A row whose field store holds the identifier under "ID" and the label under
    // "Libelle"; an invalid argument leaves its key out.
    BaseEntity(const QVariant& identifier, const QVariant& libelle);
    virtual ~BaseEntity();

    const EntitySchema& schema() const { return *m_schema; }
    const QString& getBaseName() const { return m_schema->tableName(); }
    const QList<EntityColumn>& getDictionaryTypeFields() const { return m_schema->columns(); }
    virtual QStringList getPK() const;

    // The "ID" column when the table declares one, otherwise the field store's "ID".
    virtual QVariant ID() const;
    // An invalid identifier removes it.
    virtual void setID(const QVariant& identifier);

    // A new row of the same class with the same column values (the field store and
    // the tag are not copied).
    virtual std::shared_ptr<BaseEntity> copyWithZone() const;
    // A new, cleared row of the same class.
    virtual std::shared_ptr<BaseEntity> newInstance() const;

    // Complete statements with the values written in, for the manual bulk writes.
    // Empty in the base.
    virtual QString getQueryInsert() const;
    virtual QString getQueryUpdate() const;
    virtual QString getRequestDelete() const;

    // Columns of a result row that the class does not declare; dropped in the base.
    virtual void setDynField(const QString& name, const QVariant& value);
    virtual QVariant getDynField(const QString& name) const;

    // Column values by name or by schema index; invalid for nothing (or an unknown
    // column).
    QVariant value(const QString& column) const;
    QVariant value(int index) const { return m_values[size_t(index)]; }
    // Setting an undeclared column does nothing.
    void setValue(const QString& column, const QVariant& value);
    void setValue(int index, const QVariant& value) { m_values[size_t(index)] = value; }

    // Columns that hold nothing are then bound as NULL rather than as the default of
    // their type, so a row read and written back keeps its NULLs.
    void setMissingValuesNull();
    // The value bound for a column: its value, or the default of its type code.
    QVariant parameterValue(int index) const;
    // Column name to parameterValue, for every column.
    QVariantMap valuesDictionary() const;
    // Key column name to value (null when absent), for every key column.
    QVariantMap fieldsIDDictionary() const;

    // Sets every column from the current row of the result (a column the row lacks
    // reads as NULL).
    void loadFromResultSet(QVResultSet& resultSet);
    // Bool → false, Integer → 0, Real → 0.0, anything else → nothing.
    void clear();
    // Copies every column that `other` declares (values are shared, not duplicated).
    void copyFromFieldsOfBaseObject(const BaseEntity& other);

    // The small field store (identifier and label).
    const QVariantMap& fields() const { return m_fields; }
    QVariant getLibelle() const { return m_fields.value(QStringLiteral("Libelle")); }
    // The store entries that the text forms write; none in the base.
    virtual QStringList getArrayFields() const;
    QString serialize_csv_insert() const;
    // Null when no entry differs from `other` (or an empty row when null).
    QString serialize_csv_update(const BaseEntity* other) const;
    void dump() const;

    // Caller bookkeeping; the row neither owns nor reads it.
    void* tag() const { return m_tag; }
    void setTag(void* tag) { m_tag = tag; }

protected:
    BaseEntity(const BaseEntity&) = default;
    BaseEntity& operator=(const BaseEntity&) = default;

private:
    const EntitySchema* m_schema;
    std::vector<QVariant> m_values;
    QVariantMap m_fields;
    void* m_tag = nullptr;
};

using EntityPtr = std::shared_ptr<BaseEntity>;
using EntityList = QList<EntityPtr>;

// Base of a row class. Derived gives `static const EntitySchema& entitySchema()`
// and a default constructor.
template <typename Derived> class Entity : public BaseEntity
{
public:
    Entity()
        : BaseEntity(Derived::entitySchema())
    {
    }
    std::shared_ptr<BaseEntity> newInstance() const override { return std::make_shared<Derived>(); }
};
