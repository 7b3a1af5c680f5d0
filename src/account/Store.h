#pragma once

#include "License.h"
#include "Login.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct Error;

// The sign-in kept between runs: the last sign-in answer, the account record opened
// last, the user name, the password hash and the encrypted credentials. Its keys are
// its field names; `license` lives in memory only and is found again in the login's
// records by `licenseId`.
struct Store
{
    Login login;
    std::optional<QString> licenseId;
    std::optional<License> license;
    std::optional<QString> username;
    std::optional<QString> uhash;
    std::optional<QString> credentials;

    static std::optional<Store> fromJson(const QJsonObject& object, Error* error = nullptr);
    static std::optional<Store> fromJson(const QByteArray& json, Error* error = nullptr);
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;

    // Equal written forms: `license` does not count.
    friend bool operator==(const Store& a, const Store& b) { return a.toJsonObject() == b.toJsonObject(); }
};
