#include "BaseEntity.h"

#include "DatabaseDates.h"
#include "QVResultSet.h"
#include "QV_db.h"
#include "core/Log.h"

namespace {

const QString kID = QStringLiteral("ID");
const QString kLibelle = QStringLiteral("Libelle");

const EntitySchema& emptySchema()
{
    static const EntitySchema schema;
    return schema;
}

QVariant clearedValue(ColumnType type)
{
    switch (type) {
    case ColumnType::Bool:
        return QVariant(false);
    case ColumnType::Integer:
        return QVariant(qint64(0));
    case ColumnType::Real:
        return QVariant(0.0f);
    default:
        return QVariant();
    }
}

} // namespace

EntitySchema::EntitySchema(QString tableName, QList<EntityColumn> columns, QStringList primaryKey)
    : m_tableName(std::move(tableName))
    , m_columns(std::move(columns))
    , m_primaryKey(std::move(primaryKey))
{
    m_clearedValues.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        m_indexes.insert(m_columns.at(i).name, i);
        m_clearedValues.push_back(clearedValue(m_columns.at(i).type));
    }
}

namespace {

QList<EntityColumn> columnList(std::initializer_list<std::pair<const char*, ColumnType>> columns)
{
    QList<EntityColumn> list;
    list.reserve(qsizetype(columns.size()));
    for (const auto& [name, type] : columns)
        list.append({QString::fromLatin1(name), type});
    return list;
}

QStringList nameList(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

} // namespace

EntitySchema::EntitySchema(QString tableName, std::initializer_list<std::pair<const char*, ColumnType>> columns,
                           std::initializer_list<const char*> primaryKey)
    : EntitySchema(std::move(tableName), columnList(columns), nameList(primaryKey))
{
}

BaseEntity::BaseEntity()
    : BaseEntity(emptySchema())
{
}

BaseEntity::BaseEntity(const EntitySchema& schema)
    : m_schema(&schema)
    , m_values(schema.clearedValues())
{
}

BaseEntity::BaseEntity(const QVariant& identifier, const QVariant& libelle)
    : BaseEntity()
{
    if (identifier.isValid())
        m_fields.insert(kID, identifier);
    if (libelle.isValid())
        m_fields.insert(kLibelle, libelle);
}

BaseEntity::~BaseEntity() = default;

QStringList BaseEntity::getPK() const
{
    return m_schema->primaryKey();
}

QVariant BaseEntity::ID() const
{
    const int index = m_schema->indexOf(kID);
    return index >= 0 ? m_values[size_t(index)] : m_fields.value(kID);
}

void BaseEntity::setID(const QVariant& identifier)
{
    const int index = m_schema->indexOf(kID);
    if (index >= 0) {
        m_values[size_t(index)] = identifier;
        return;
    }
    if (identifier.isValid())
        m_fields.insert(kID, identifier);
    else
        m_fields.remove(kID);
}

std::shared_ptr<BaseEntity> BaseEntity::newInstance() const
{
    return std::make_shared<BaseEntity>(*m_schema);
}

std::shared_ptr<BaseEntity> BaseEntity::copyWithZone() const
{
    std::shared_ptr<BaseEntity> copy = newInstance();
    copy->copyFromFieldsOfBaseObject(*this);
    return copy;
}

QString BaseEntity::getQueryInsert() const
{
    return QString();
}

QString BaseEntity::getQueryUpdate() const
{
    return QString();
}

QString BaseEntity::getRequestDelete() const
{
    return QString();
}

void BaseEntity::setDynField(const QString&, const QVariant&)
{
}

QVariant BaseEntity::getDynField(const QString&) const
{
    return QString(QLatin1String(""));
}

QVariant BaseEntity::value(const QString& column) const
{
    const int index = m_schema->indexOf(column);
    return index >= 0 ? m_values[size_t(index)] : QVariant();
}

void BaseEntity::setValue(const QString& column, const QVariant& value)
{
    const int index = m_schema->indexOf(column);
    if (index >= 0)
        m_values[size_t(index)] = value;
}

void BaseEntity::setMissingValuesNull()
{
    for (QVariant& value : m_values) {
        if (!value.isValid())
            value = QVariant::fromValue(nullptr);
    }
}

QVariant BaseEntity::parameterValue(int index) const
{
    const QVariant& value = m_values[size_t(index)];
    if (value.isValid())
        return value;
    switch (m_schema->columns().at(index).type) {
    case ColumnType::Bool:
        return QVariant(false);
    case ColumnType::Text:
        return QVariant(QString(QLatin1String("")));
    case ColumnType::Integer:
        return QVariant(qint64(0));
    case ColumnType::Real:
        return QVariant(qint64(0));
    case ColumnType::Date:
        return QVariant(DatabaseDates::minDateValue());
    default:
        return QVariant();
    }
}

QVariantMap BaseEntity::valuesDictionary() const
{
    QVariantMap values;
    const auto& columns = m_schema->columns();
    for (int i = 0; i < columns.size(); ++i)
        values.insert(columns.at(i).name, parameterValue(i));
    return values;
}

QVariantMap BaseEntity::fieldsIDDictionary() const
{
    QVariantMap keys;
    for (const QString& column : getPK())
        keys.insert(column, value(column));
    return keys;
}

void BaseEntity::loadFromResultSet(QVResultSet& resultSet)
{
    const auto& columns = m_schema->columns();
    const int resultColumns = resultSet.columnCount();
    if (resultColumns != columns.size()) {
        for (int i = 0; i < resultColumns; ++i) {
            const QString name = resultSet.columnName(i);
            if (m_schema->indexOf(name) < 0)
                setDynField(name, resultSet.objectForColumnIndex(i));
        }
    }
    // Where each declared column sits in the result, found once per result.
    QList<int>& mapping = resultSet.columnMapping(m_schema);
    if (mapping.isEmpty()) {
        mapping.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            mapping.append(resultSet.columnIndexForName(columns.at(i).name, i));
    }
    for (int i = 0; i < columns.size(); ++i) {
        const EntityColumn& column = columns.at(i);
        const int at = mapping.at(i);
        QVariant& value = m_values[size_t(i)];
        // The readers give 0, false, 0.0 or no text for NULL, and for a column the
        // result lacks (at < 0).
        switch (column.type) {
        case ColumnType::Bool:
            value = QVariant(resultSet.boolForColumnIndex(at));
            break;
        case ColumnType::NullableBool:
            value = resultSet.columnIndexIsNull(at) ? QVariant() : QVariant(resultSet.boolForColumnIndex(at));
            break;
        case ColumnType::Text: {
            QString text = resultSet.stringForColumnIndex(at);
            value = text.isNull() ? QVariant() : QVariant(std::move(text));
            break;
        }
        case ColumnType::Integer:
            value = QVariant(resultSet.longLongIntForColumnIndex(at));
            break;
        case ColumnType::NullableInteger:
            value = resultSet.columnIndexIsNull(at) ? QVariant() : QVariant(resultSet.longLongIntForColumnIndex(at));
            break;
        case ColumnType::NullableDate:
        case ColumnType::Date: {
            const QDateTime date = resultSet.dateForColumnIndex(at);
            value = date.isValid() ? QVariant(date) : QVariant();
            break;
        }
        case ColumnType::Real:
            value = QVariant(static_cast<float>(resultSet.doubleForColumnIndex(at)));
            break;
        default: {
            QV_LOG_ERROR("QV_BaseObject ERROR LOADING FIELD : %1 (no known type)", column.name);
            QString text = resultSet.stringForColumnIndex(at);
            value = text.isNull() ? QVariant() : QVariant(std::move(text));
            break;
        }
        }
    }
}

void BaseEntity::clear()
{
    m_values = m_schema->clearedValues();
}

void BaseEntity::copyFromFieldsOfBaseObject(const BaseEntity& other)
{
    const auto& columns = other.m_schema->columns();
    for (int i = 0; i < columns.size(); ++i)
        setValue(columns.at(i).name, other.m_values[size_t(i)]);
}

QStringList BaseEntity::getArrayFields() const
{
    return {};
}

QString BaseEntity::serialize_csv_insert() const
{
    QString text;
    if (m_fields.contains(kID))
        text = QStringLiteral("ID=%1").arg(QV_db::csv_escape(m_fields.value(kID)));
    for (const QString& name : getArrayFields()) {
        if (name == kID)
            continue;
        if (!text.isEmpty())
            text += QLatin1String(" ; ");
        text += QStringLiteral("%1=%2").arg(name, QV_db::csv_escape(m_fields.value(name)));
    }
    return text;
}

QString BaseEntity::serialize_csv_update(const BaseEntity* other) const
{
    QString text;
    if (m_fields.contains(kID))
        text = QStringLiteral("ID=%1").arg(QV_db::csv_escape(m_fields.value(kID)));
    bool changed = false;
    for (const QString& name : getArrayFields()) {
        const QString newText = QV_db::csv_escape(m_fields.value(name));
        const QString oldText =
            QV_db::csv_escape(other ? other->m_fields.value(name) : QVariant(QString(QLatin1String(""))));
        if (newText == oldText)
            continue;
        changed = true;
        if (name == kID)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += QStringLiteral("%1=%2,%3").arg(name, newText, oldText);
    }
    return changed ? text : QString();
}

void BaseEntity::dump() const
{
    QV_LOG_DEBUG("dump %1", getBaseName());
    for (const QString& name : getArrayFields())
        QV_LOG_DEBUG("%1=%2", name, m_fields.value(name).toString());
}
