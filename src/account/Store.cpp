#include "Store.h"

#include "RecordJSON.h"

namespace {

const JSONModel::KeyTable& keys()
{
    static const JSONModel::KeyTable table{};
    return table;
}

template <typename Visitor, typename Self> void fields(Visitor& v, Self& s)
{
    v.requiredRecord(QStringLiteral("login"), s.login);
    v.text(QStringLiteral("licenseId"), s.licenseId);
    v.text(QStringLiteral("username"), s.username);
    v.text(QStringLiteral("uhash"), s.uhash);
    v.text(QStringLiteral("credentials"), s.credentials);
}

} // namespace

RECORD_JSON_WRAPPERS(Store)
