#include "BaseRecipientObject.h"

#include "core/UUIDShort.h"
#include "lists/EmailAddress.h"

BaseRecipientObject::BaseRecipientObject()
{
    m_data.insert(QStringLiteral("Domain"), QString(QLatin1String("")));
    m_data.insert(QStringLiteral("LocalPart"), QString(QLatin1String("")));
    m_data.insert(QStringLiteral("ID"), UUIDShort::UUIDShortString());
    m_data.insert(QStringLiteral("State"), qint64(0));
}

BaseRecipientObject::BaseRecipientObject(const QVariantMap& dictionary)
    : m_data(dictionary)
{
}

BaseRecipientObject::~BaseRecipientObject() = default;

void BaseRecipientObject::setObject(const QVariant& value, const QString& forKeyedSubscript)
{
    if (value.isValid())
        m_data.insert(forKeyedSubscript, value);
    else
        m_data.remove(forKeyedSubscript);
}

QString BaseRecipientObject::email() const
{
    const QString address = EmailAddress::emailAddressStringFromLocalpart(
        objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(),
        objectForKeyedSubscript(QStringLiteral("Domain")).toString());
    return address.isNull() ? QString(QLatin1String("")) : address;
}
