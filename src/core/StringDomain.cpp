#include "StringDomain.h"

#include <QRegularExpression>

namespace StringDomain {

bool validateDomainName(const QString& text)
{
    static const QRegularExpression expression(QStringLiteral("^([a-zA-Z0-9-]){2,}$"));
    return expression.match(text).hasMatch();
}

bool validateDomainField(const QString& text)
{
    static const QRegularExpression expression(QStringLiteral(R"(^(?:[A-Za-z0-9-]+\.)+[A-Za-z0-9]{1,}$)"));
    return expression.match(text).hasMatch();
}

} // namespace StringDomain
