#include "UserCredentials.h"

#include "PublicRSA.h"
#include "RecordJSON.h"

namespace {

const JSONModel::KeyTable& keys()
{
    static const JSONModel::KeyTable table{};
    return table;
}

template <typename Visitor, typename Self> void fields(Visitor& v, Self& c)
{
    v.requiredText(QStringLiteral("username"), c.username);
    v.requiredText(QStringLiteral("password"), c.password);
    v.requiredDate(QStringLiteral("date"), c.date);
}

} // namespace

std::optional<QString> UserCredentials::createWithUsername(const QString& username, const QString& password)
{
    const UserCredentials credentials{username, password, QDateTime::currentDateTimeUtc()};
    return PublicRSA::encryptRSAWithString(QString::fromUtf8(credentials.toJson()));
}

RECORD_JSON_WRAPPERS(UserCredentials)
