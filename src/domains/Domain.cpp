/*
 * Turns a sending domain into JSON and back, and picks the hosts that requests use. listFromJson
 * passes each array element through fromJsonObject, which yields either an object or null, so a
 * bad element costs only itself. toJsonObject writes the same keys that fromJsonObject reads,
 * while the in-flight check flag stays out of the record.
 */
#include "Domain.h"

#include "core/Error.h"
#include "core/JSONModel.h"
#include "core/Log.h"

using JSONModel::insertOptional;

std::shared_ptr<Domain> Domain::fromJsonObject(const QJsonObject& object, Error* error)
{
    const QJsonValue uid = object.value(QStringLiteral("Id"));
    const QJsonValue validity = object.value(QStringLiteral("Validity"));
    // Both types are tested before anything is built: a "Validity" given as the text "1" is
    // refused, not converted.
    if (!uid.isString() || !validity.isDouble()) {
        if (error)
            *error = Error::withDescription(QStringLiteral("Domain"), 1,
                                            QStringLiteral("A domain needs \"Id\" and \"Validity\""));
        return nullptr;
    }
    auto domain = std::make_shared<Domain>();
    domain->m_uid = uid.toString();
    // toInteger gives 0 for a number that is not whole, so 1.5 would be read as NotAccepted.
    domain->m_validity = validity.toInteger();
    domain->m_lastCheck = JSONModel::dateValue(object.value(QStringLiteral("LastCheck")));
    domain->m_purchased = object.value(QStringLiteral("Purchased")).toBool();
    domain->m_imgDomain = JSONModel::optionalText(object, QStringLiteral("ImgDomain"));
    domain->m_trackingDomain = JSONModel::optionalText(object, QStringLiteral("TrackingDomain"));
    domain->m_trackingDomainName = JSONModel::optionalText(object, QStringLiteral("TrackingDomainName"));
    domain->m_imgDomainName = JSONModel::optionalText(object, QStringLiteral("ImgDomainName"));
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
    insertOptional(object, QStringLiteral("LastCheck"), m_lastCheck);
    insertOptional(object, QStringLiteral("ImgDomain"), m_imgDomain);
    insertOptional(object, QStringLiteral("TrackingDomain"), m_trackingDomain);
    insertOptional(object, QStringLiteral("TrackingDomainName"), m_trackingDomainName);
    insertOptional(object, QStringLiteral("ImgDomainName"), m_imgDomainName);
    insertOptional(object, QStringLiteral("Creation"), m_creation);
    insertOptional(object, QStringLiteral("Expiration"), m_expiration);
    return object;
}

QString Domain::effectiveTrackingDomain() const
{
    // Presence decides, not content: an m_trackingDomain that holds an empty text still wins over
    // m_trackingDomainName.
    return m_trackingDomain ? *m_trackingDomain : m_trackingDomainName.value_or(QString());
}

QString Domain::effectiveImgDomain() const
{
    return m_imgDomain ? *m_imgDomain : m_imgDomainName.value_or(QString());
}

QList<std::shared_ptr<Domain>> Domain::listFromJson(const std::optional<QJsonArray>& array)
{
    QList<std::shared_ptr<Domain>> domains;
    if (!array)
        return domains;
    // An element that is not an object becomes an empty one in toObject, lacks "Id" and is skipped
    // like the others.
    for (const QJsonValue& value : *array) {
        Error error;
        if (const std::shared_ptr<Domain> domain = fromJsonObject(value.toObject(), &error))
            domains.append(domain);
        else
            QV_LOG_WARN("[STORE] Sending domain skipped: %1", error);
    }
    return domains;
}
