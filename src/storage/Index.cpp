/*
 * Converts the base class's own date to and from JSON; entries are left to subclasses, and reading
 * here requires no key, so it cannot fail.
 */
#include "Index.h"

#include "core/JSONModel.h"

namespace {
const QString LastUpdateKey = QStringLiteral("lastUpdate");
}

Index::~Index() = default;

QJsonObject Index::toJsonObject() const
{
    QJsonObject object;
    if (m_lastUpdate.isValid())
        object.insert(LastUpdateKey, JSONModel::JSONObjectFromNSDate(m_lastUpdate));
    return object;
}

bool Index::readJsonObject(const QJsonObject& object, Error* /*error*/)
{
    m_lastUpdate = JSONModel::dateValue(object.value(LastUpdateKey));
    return true;
}
