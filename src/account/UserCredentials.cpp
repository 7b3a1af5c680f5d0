#include "UserCredentials.h"

#include "PublicRSA.h"
#include "RecordJSON.h"

namespace {

const JSONModel::KeyTable& keys()
{
    static const JSONModel::KeyTable table{};
    return table;
}

template <typename Visitor, typename Self>
void fields(Visitor& v, Self& c)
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

std::optional<UserCredentials> UserCredentials::fromJson(const QJsonObject& object, Error* error)
{
    UserCredentials credentials;
    RecordJSON::Reader reader(object, keys(), QStringLiteral("UserCredentials"));
    fields(reader, credentials);
    return RecordJSON::result(reader, std::move(credentials), error);
}

std::optional<UserCredentials> UserCredentials::fromJson(const QByteArray& json, Error* error)
{
    const std::optional<QJsonObject> object = RecordJSON::parseObject(json, QStringLiteral("UserCredentials"), error);
    return object ? fromJson(*object, error) : std::nullopt;
}

QJsonObject UserCredentials::toJsonObject() const
{
    RecordJSON::Writer writer(keys());
    fields(writer, *this);
    return writer.object();
}

QByteArray UserCredentials::toJson() const
{
    return RecordJSON::toBytes(toJsonObject());
}
