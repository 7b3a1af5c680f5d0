#include "ListContactEntity.h"

#include "core/EmailAddress.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

#include <algorithm>

const QString& ListContactEntity::kID()
{
    static const QString key = QStringLiteral("ID");
    return key;
}

const QString& ListContactEntity::kLocalPart()
{
    static const QString key = QStringLiteral("LocalPart");
    return key;
}

const QString& ListContactEntity::kDomain()
{
    static const QString key = QStringLiteral("Domain");
    return key;
}

const QString& ListContactEntity::kState()
{
    static const QString key = QStringLiteral("State");
    return key;
}

ListContactEntity::ListContactEntity()
    : isNewContact(true)
{
    m_values.insert(kID(), UUIDShort::UUIDShortString());
    m_values.insert(kLocalPart(), QStringLiteral(""));
    m_values.insert(kDomain(), QStringLiteral(""));
    m_values.insert(kState(), qint64(0));
    m_values.insert(QStringLiteral("Activity"), qint64(0));
    for (const char* key : {"Picture", "Index", "SubscriptionDate", "UnsubscriptionDate"})
        m_values.insert(QString::fromLatin1(key), QVariant());
}

ListContactEntity::ListContactEntity(const QVariantMap& dictionary)
    : m_values(dictionary)
{
}

ListContactEntity::ListContactEntity(ContactValues row, QVariantMap others)
    : m_row(std::move(row))
    , m_values(std::move(others))
{
}

QVariantMap& ListContactEntity::dictionary()
{
    if (m_row.columns()) {
        for (int i = 0; i < m_row.size(); ++i) {
            if (m_row.has(i))
                m_values.insert(m_row.columns()->name(i), m_row.value(i));
        }
        m_row = ContactValues();
    }
    return m_values;
}

QVariantMap ListContactEntity::dictionary() const
{
    QVariantMap values = m_values;
    for (int i = 0; i < m_row.size(); ++i) {
        if (m_row.has(i))
            values.insert(m_row.columns()->name(i), m_row.value(i));
    }
    return values;
}

QVariant ListContactEntity::objectForKey(const QString& key) const
{
    const int position = m_row.indexOf(key);
    if (position >= 0 && m_row.has(position))
        return m_row.value(position);
    return m_values.value(key);
}

void ListContactEntity::setObject(const QVariant& value, const QString& forKey)
{
    const int position = m_row.indexOf(forKey);
    if (position >= 0) {
        if (m_row.set(position, value)) {
            m_values.remove(forKey);
            return;
        }
        // A type the row does not hold goes beside it.
        m_row.remove(position);
    }
    m_values.insert(forKey, value);
}

void ListContactEntity::removeObjectForKey(const QString& key)
{
    m_row.remove(m_row.indexOf(key));
    m_values.remove(key);
}

bool ListContactEntity::contains(const QString& key) const
{
    return m_row.has(m_row.indexOf(key)) || m_values.contains(key);
}

QStringList ListContactEntity::allKeys() const
{
    QStringList keys = m_values.keys();
    for (int i = 0; i < m_row.size(); ++i) {
        if (m_row.has(i))
            keys.append(m_row.columns()->name(i));
    }
    if (m_row.columns())
        std::sort(keys.begin(), keys.end());
    return keys;
}

qsizetype ListContactEntity::count() const
{
    qsizetype held = m_values.size();
    for (int i = 0; i < m_row.size(); ++i)
        held += m_row.has(i) ? 1 : 0;
    return held;
}

QString ListContactEntity::email() const
{
    return EmailAddress::emailAddressStringFromLocalpart(objectForKey(kLocalPart()).toString(),
                                                         objectForKey(kDomain()).toString());
}

void ListContactEntity::setEmail(const QString& address)
{
    const QStringList pieces = address.split(u'@');
    if (pieces.size() == 2) {
        setObject(pieces.at(0), kLocalPart());
        setObject(pieces.at(1), kDomain());
        return;
    }
    QV_LOG_DEBUG("ERROR in ContactObject (Utils) : wrong email parts");
    setObject(QStringLiteral(""), kLocalPart());
    setObject(QStringLiteral(""), kDomain());
}

QString ListContactEntity::keyOrder() const
{
    if (keyForOrder == Strings::text(QStringLiteral("UcListContacts_Mail")))
        return email();
    if (keyForOrder == QLatin1String("KindColumn")) {
        switch (objectForKey(kState()).toLongLong()) {
        case Duplicate:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_DUPLICATE"));
        case IncorrectSyntax:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_INCORRECT_SYNTAX"));
        case BadDomain:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_BAD_DOMAIN"));
        default:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_EXCLUDE"));
        }
    }
    const QVariant value = objectForKey(keyForOrder);
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString().toLower();
}
