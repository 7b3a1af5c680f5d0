#include "ListContactEntity.h"

#include "core/EmailAddress.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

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

QString ListContactEntity::email() const
{
    return EmailAddress::emailAddressStringFromLocalpart(m_values.value(kLocalPart()).toString(),
                                                         m_values.value(kDomain()).toString());
}

void ListContactEntity::setEmail(const QString& address)
{
    const QStringList pieces = address.split(u'@');
    if (pieces.size() == 2) {
        m_values.insert(kLocalPart(), pieces.at(0));
        m_values.insert(kDomain(), pieces.at(1));
        return;
    }
    QV_LOG_DEBUG("ERROR in ContactObject (Utils) : wrong email parts");
    m_values.insert(kLocalPart(), QStringLiteral(""));
    m_values.insert(kDomain(), QStringLiteral(""));
}

QString ListContactEntity::keyOrder() const
{
    if (keyForOrder == Strings::text(QStringLiteral("UcListContacts_Mail")))
        return email();
    if (keyForOrder == QLatin1String("KindColumn")) {
        switch (m_values.value(kState()).toLongLong()) {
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
    const QVariant value = m_values.value(keyForOrder);
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString().toLower();
}
