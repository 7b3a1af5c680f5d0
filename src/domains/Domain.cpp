#include "Domain.h"

#include "core/Error.h"
#include "core/JSONModel.h"

namespace {

std::optional<QString> textOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

void insertText(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

void insertDate(QJsonObject& object, const QString& key, const QDateTime& value)
{
    if (value.isValid())
        object.insert(key, JSONModel::JSONObjectFromNSDate(value));
}

} // namespace

std::shared_ptr<Domain> Domain::fromJsonObject(const QJsonObject& object, Error* error)
{
    const QJsonValue uid = object.value(QStringLiteral("Id"));
    const QJsonValue validity = object.value(QStringLiteral("Validity"));
    if (!uid.isString() || !validity.isDouble()) {
        if (error)
            *error = Error::withDescription(QStringLiteral("Domain"), 1,
                                            QStringLiteral("A domain needs \"Id\" and \"Validity\""));
        return nullptr;
    }
    auto domain = std::make_shared<Domain>();
    domain->m_uid = uid.toString();
    domain->m_validity = validity.toInteger();
    domain->m_lastCheck = JSONModel::dateValue(object.value(QStringLiteral("LastCheck")));
    domain->m_purchased = object.value(QStringLiteral("Purchased")).toBool();
    domain->m_imgDomain = textOf(object, QStringLiteral("ImgDomain"));
    domain->m_trackingDomain = textOf(object, QStringLiteral("TrackingDomain"));
    domain->m_trackingDomainName = textOf(object, QStringLiteral("TrackingDomainName"));
    domain->m_imgDomainName = textOf(object, QStringLiteral("ImgDomainName"));
    domain->m_creation = JSONModel::dateValue(object.value(QStringLiteral("Creation")));
    domain->m_expiration = JSONModel::dateValue(object.value(QStringLiteral("Expiration")));
    return domain;
}

QJsonObject Domain::toJsonObject() const
{
    QJsonObject object{
        {QStringLiteral("Id"), m_uid},
        {QStringLiteral("Validity"), validity()},
        {QStringLiteral("Purchased"), m_purchased},
    };
    insertDate(object, QStringLiteral("LastCheck"), m_lastCheck);
    insertText(object, QStringLiteral("ImgDomain"), m_imgDomain);
    insertText(object, QStringLiteral("TrackingDomain"), m_trackingDomain);
    insertText(object, QStringLiteral("TrackingDomainName"), m_trackingDomainName);
    insertText(object, QStringLiteral("ImgDomainName"), m_imgDomainName);
    insertDate(object, QStringLiteral("Creation"), m_creation);
    insertDate(object, QStringLiteral("Expiration"), m_expiration);
    return object;
}

QString Domain::effectiveTrackingDomain() const
{
    return m_trackingDomain ? *m_trackingDomain : m_trackingDomainName.value_or(QString());
}

QString Domain::effectiveImgDomain() const
{
    return m_imgDomain ? *m_imgDomain : m_imgDomainName.value_or(QString());
}
