#include "MetadataRecord.h"

#include "Enums.h"
#include "QV_db.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/ObjectNull.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isList(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

bool isDictionary(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash ||
           v.metaType() == QMetaType::fromType<MetadataCodec::IntKeyMap>();
}

bool textTruth(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    while (i < s.size() && s[i] == u'0')
        ++i;
    if (i >= s.size())
        return false;
    const QChar c = s[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// A metadata text entry: texts (and bytes read as UTF-8), an empty text counting as
// none. Numbers keep their decimal form rather than turning a text field into a number.
QVariant metadataText(const QVariant& entry)
{
    QString text;
    if (entry.typeId() == QMetaType::QString)
        text = entry.toString();
    else if (entry.typeId() == QMetaType::QByteArray)
        text = QString::fromUtf8(entry.toByteArray());
    else if (entry.typeId() == QMetaType::Bool)
        text = entry.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    else if (ObjectNull::isNumber(entry))
        text = entry.toString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

std::optional<qint64> enumNumber(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

QString nameForLookup(const QVariant& entry)
{
    if (entry.isNull())
        return QString();
    if (entry.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(entry.toByteArray());
    return entry.toString();
}

} // namespace

MetadataRecord::MetadataRecord(const QString& accountID)
    : m_accountID(accountID)
{
}

MetadataRecord::~MetadataRecord() = default;

QHash<QString, int> MetadataRecord::getDictionaryTypeFields() const
{
    return {};
}

QStringList MetadataRecord::getOrderedKeys() const
{
    return {};
}

void MetadataRecord::clear()
{
    const QHash<QString, int> types = getDictionaryTypeFields();
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        setValue(it.key(), resetValue(it.value()));
}

QString MetadataRecord::getID() const
{
    if (m_path.isEmpty())
        return QString();
    return FilePath::lastComponent(m_path);
}

QVariant MetadataRecord::value(const QString& field) const
{
    return m_values.value(field);
}

void MetadataRecord::setValue(const QString& field, const QVariant& value)
{
    m_values.insert(field, value);
}

int MetadataRecord::typeOfField(const QString& field) const
{
    return getDictionaryTypeFields().value(field, int(MetadataFieldType::Bool));
}

QVariant MetadataRecord::resetValue(int type)
{
    switch (MetadataFieldType(type)) {
    case MetadataFieldType::Bool:
        return false;
    case MetadataFieldType::Integer:
    case MetadataFieldType::Enum:
        return qint64(0);
    case MetadataFieldType::List:
        return QVariantList();
    case MetadataFieldType::Dictionary:
        return QVariantMap();
    default:
        return QVariant();
    }
}

bool MetadataRecord::truthValue(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (ObjectNull::isNumber(value))
        return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString)
        return textTruth(value.toString());
    if (value.typeId() == QMetaType::QByteArray)
        return textTruth(QString::fromUtf8(value.toByteArray()));
    if (isList(value))
        return !value.toList().isEmpty();
    if (value.typeId() == QMetaType::QVariantMap)
        return !value.toMap().isEmpty();
    if (value.typeId() == QMetaType::QVariantHash)
        return !value.toHash().isEmpty();
    if (value.metaType() == QMetaType::fromType<MetadataCodec::IntKeyMap>())
        return !value.value<MetadataCodec::IntKeyMap>().isEmpty();
    return false;
}

// --- Entries ------------------------------------------------------------------------------

QVariant MetadataRecord::entryForField(const QString& field, int type, FileFlavour flavour) const
{
    const QVariant v = value(field);
    const bool local = flavour == FileFlavour::Local;
    switch (MetadataFieldType(type)) {
    case MetadataFieldType::Bool:
        if (local && !v.isNull())
            return v;
        return truthValue(v);
    case MetadataFieldType::NullableBool:
        if (v.isNull())
            return QVariant();
        return local ? v : QVariant(truthValue(v));
    case MetadataFieldType::Integer:
        return v.isNull() ? QVariant(qint64(0)) : v;
    case MetadataFieldType::NullableDate: {
        const std::optional<qint64> ms = QV_db::nsdateToMetadata(v.toDateTime());
        if (!ms)
            return QVariant();
        // Local files hold the milliseconds as decimal text.
        return local ? QVariant(QString::number(*ms)) : QVariant(*ms);
    }
    case MetadataFieldType::Enum:
    case MetadataFieldType::NullableEnum: {
        if (local && type == int(MetadataFieldType::NullableEnum) && v.isNull())
            return QVariant();
        const QString name = Enums::getStringEnumForClass(className(), enumNumber(v), field);
        if (!name.isNull())
            return name;
        return local && type == int(MetadataFieldType::Enum) ? QVariant(QStringLiteral("0")) : QVariant();
    }
    default:
        // Texts, nullable integers, lists, dictionaries and unknown codes: as they are.
        return v;
    }
}

void MetadataRecord::setFieldFromEntry(const QString& field, int type, const QVariant* entry, FileFlavour flavour)
{
    const bool local = flavour == FileFlavour::Local;
    const QVariant e = entry ? *entry : QVariant();
    switch (MetadataFieldType(type)) {
    case MetadataFieldType::Bool:
        setValue(field, truthValue(e));
        return;
    case MetadataFieldType::NullableBool:
        if (local)
            setValue(field, e.isNull() ? QVariant() : e);
        else if (e.isNull() || (e.typeId() == QMetaType::QString && e.toString().isEmpty()))
            setValue(field, QVariant());
        else
            setValue(field, truthValue(e));
        return;
    case MetadataFieldType::Text:
        setValue(field, local ? e : metadataText(e));
        return;
    case MetadataFieldType::Integer:
        if (!entry)
            setValue(field, QVariant());
        else
            setValue(field, e.isNull() ? QVariant(qint64(0)) : e);
        return;
    case MetadataFieldType::NullableDate:
        setValue(field, fromDate(QV_db::metadataToNSDate(e)));
        return;
    case MetadataFieldType::Enum: {
        const QString name = local ? nameForLookup(e) : metadataText(e).toString();
        setValue(field, Enums::getNumberEnumForClass(className(), field, name).value_or(0));
        return;
    }
    case MetadataFieldType::NullableEnum: {
        const QString name = local ? nameForLookup(e) : metadataText(e).toString();
        const std::optional<qint64> number =
            name.isNull() ? std::nullopt : Enums::getNumberEnumForClass(className(), field, name);
        setValue(field, fromOptional(number));
        return;
    }
    case MetadataFieldType::List:
        setValue(field, isList(e) ? QVariant(e.toList()) : QVariant(QVariantList()));
        return;
    case MetadataFieldType::Dictionary:
        setValue(field, isDictionary(e) ? e : QVariant(QVariantMap()));
        return;
    default:
        setValue(field, e);
        return;
    }
}

QVariantList MetadataRecord::entries(FileFlavour flavour) const
{
    const QHash<QString, int> types = getDictionaryTypeFields();
    QVariantList array;
    for (const QString& field : getOrderedKeys())
        array.append(entryForField(field, types.value(field, int(MetadataFieldType::Bool)), flavour));
    return array;
}

void MetadataRecord::setFieldsFromEntries(const QVariantList& array, FileFlavour flavour)
{
    const QHash<QString, int> types = getDictionaryTypeFields();
    const QStringList keys = getOrderedKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QVariant* entry = i < array.size() ? &array.at(i) : nullptr;
        setFieldFromEntry(keys.at(i), types.value(keys.at(i), int(MetadataFieldType::Bool)), entry, flavour);
    }
}

// --- Typed reads ----------------------------------------------------------------------------

std::optional<bool> MetadataRecord::optionalBool(const QString& field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return std::nullopt;
    return truthValue(v);
}

QString MetadataRecord::text(const QString& field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

std::optional<qint64> MetadataRecord::optionalInteger(const QString& field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

QVariantMap MetadataRecord::dictionary(const QString& field) const
{
    const QVariant v = value(field);
    if (v.metaType() == QMetaType::fromType<MetadataCodec::IntKeyMap>()) {
        QVariantMap map;
        const auto ints = v.value<MetadataCodec::IntKeyMap>();
        for (auto it = ints.cbegin(); it != ints.cend(); ++it)
            map.insert(QString::number(it.key()), it.value());
        return map;
    }
    return v.toMap();
}

// --- Damaged files ----------------------------------------------------------------------------

QString MetadataRecord::moveDamagedFileAside(const QString& filePath, const QString& suffix)
{
    const QFileInfo info(filePath);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // Not named ".metadata…": the folder walks that collect metadata files skip it.
    QString target = info.dir().filePath(QStringLiteral("damaged-%1.%2").arg(stamp, suffix));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.dir().filePath(QStringLiteral("damaged-%1-%2.%3").arg(stamp).arg(n).arg(suffix));
    if (!QFile::rename(filePath, target)) {
        QV_LOG_ERROR("CANNOT MOVE DAMAGED FILE %1 ASIDE TO %2", filePath, target);
        return QString();
    }
    QV_LOG_ERROR("DAMAGED FILE %1 MOVED ASIDE TO %2; DEFAULTS WRITTEN IN ITS PLACE", filePath, target);
    return target;
}

QHash<QString, int> MetadataRecord::typesOfLayout(const FieldLayout& layout)
{
    QHash<QString, int> types;
    for (const auto& [name, type] : layout)
        types.insert(name, int(type));
    return types;
}

QStringList MetadataRecord::keysOfLayout(const FieldLayout& layout)
{
    QStringList keys;
    for (const auto& field : layout)
        keys.append(field.first);
    return keys;
}
