#pragma once

#include "License.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct Error;

// The signed-in user as the sign-in answer gives it, with the account records he may
// open. Keys: "ID", "Token", "Firstname"… and "licenses" in lower case.
struct Login
{
    QString uid;
    std::optional<QString> token;
    std::optional<QString> firstname;
    std::optional<double> currentLicenseId;
    std::optional<QString> lastname;
    std::optional<double> s3;
    std::optional<double> firstConnection;
    std::optional<QString> country;
    std::optional<QList<License>> licenses;
    std::optional<double> gender;
    std::optional<QString> company;
    std::optional<QString> phone;
    std::optional<QString> address1;
    std::optional<QString> address2;
    std::optional<double> state;
    std::optional<QString> city;
    std::optional<QString> zipCode;
    std::optional<QString> username;

    static std::optional<Login> fromJson(const QJsonObject& object, Error* error = nullptr);
    static std::optional<Login> fromJson(const QByteArray& json, Error* error = nullptr);
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;

    friend bool operator==(const Login& a, const Login& b) { return a.toJsonObject() == b.toJsonObject(); }
};
