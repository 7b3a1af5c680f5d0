/*
 * Turns the encrypted text of a sign-in or sign-up into credentials in three steps, Base64,
 * decryption and JSON, and gives none as soon as one of them fails.
 */
#include "CredentialsToken.h"

#include "crypto/ServiceKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<CredentialsToken> CredentialsToken::read(const QString& token, const ServiceKeys& keys)
{
    const QByteArray::FromBase64Result block =
        QByteArray::fromBase64Encoding(token.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!block)
        return std::nullopt;
    const std::optional<QByteArray> plain = keys.decrypt(*block);
    if (!plain)
        return std::nullopt;
    // Text that is not a JSON object gives an empty object here, which the check of the two fields
    // below then refuses.
    const QJsonObject object = QJsonDocument::fromJson(*plain).object();
    const QJsonValue username = object.value(QStringLiteral("username"));
    const QJsonValue password = object.value(QStringLiteral("password"));
    // An empty password passes, so callers that need one must check it. A missing date becomes an
    // empty string.
    if (!username.isString() || !password.isString() || username.toString().isEmpty())
        return std::nullopt;
    return CredentialsToken{username.toString(), password.toString(), object.value(QStringLiteral("date")).toString()};
}
