#pragma once

#include <QString>

#include <optional>

class ServiceKeys;

// The "Token" of a sign-in or sign-up: the Base64 of one RSA block holding the JSON
// {"username", "password", "date"} that the client encrypted with the service's
// public key.
struct CredentialsToken
{
    QString username;
    QString password;
    QString date;

    // None when the text is not Base64, not encrypted with this service's key, or not
    // the expected JSON.
    static std::optional<CredentialsToken> read(const QString& token, const ServiceKeys& keys);
};
