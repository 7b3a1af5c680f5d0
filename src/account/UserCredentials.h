#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

struct Error;

// The user name, password and date that a sign-in or sign-up sends, encrypted with the
// service's public key. Keys: "username", "password", "date"; all required.
struct UserCredentials
{
    QString username;
    QString password;
    QDateTime date;

    // The credentials text: the JSON of the two values and the current date, encrypted
    // in one block and written in Base64. None when the encryption fails (no usable
    // certificate, or a user name and password too long for one block).
    static std::optional<QString> createWithUsername(const QString& username, const QString& password);

    static std::optional<UserCredentials> fromJson(const QJsonObject& object, Error* error = nullptr);
    static std::optional<UserCredentials> fromJson(const QByteArray& json, Error* error = nullptr);
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;
};
