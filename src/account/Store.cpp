#include "Store.h"

#include "RecordJSON.h"

namespace {

const JSONModel::KeyTable& keys()
{
    static const JSONModel::KeyTable table{};
    return table;
}

template <typename Visitor, typename Self>
void fields(Visitor& v, Self& s)
{
    v.requiredRecord(QStringLiteral("login"), s.login);
    v.text(QStringLiteral("licenseId"), s.licenseId);
    v.text(QStringLiteral("username"), s.username);
    v.text(QStringLiteral("uhash"), s.uhash);
    v.text(QStringLiteral("credentials"), s.credentials);
}

} // namespace

std::optional<Store> Store::fromJson(const QJsonObject& object, Error* error)
{
    Store store;
    RecordJSON::Reader reader(object, keys(), QStringLiteral("Store"));
    fields(reader, store);
    return RecordJSON::result(reader, std::move(store), error);
}

std::optional<Store> Store::fromJson(const QByteArray& json, Error* error)
{
    const std::optional<QJsonObject> object = RecordJSON::parseObject(json, QStringLiteral("Store"), error);
    return object ? fromJson(*object, error) : std::nullopt;
}

QJsonObject Store::toJsonObject() const
{
    RecordJSON::Writer writer(keys());
    fields(writer, *this);
    return writer.object();
}

QByteArray Store::toJson() const
{
    return RecordJSON::toBytes(toJsonObject());
}
