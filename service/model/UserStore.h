#pragma once

#include "Records.h"

#include <QString>

#include <optional>

class Database;

// Users, their sessions and the password-reset requests.
class UserStore
{
public:
    explicit UserStore(Database& database)
        : m_database(database)
    {
    }

    std::optional<UserRow> findByUsername(const QString& username) const;
    std::optional<UserRow> findById(const QString& id) const;
    bool create(const UserRow& user);
    // The contact details of the user `user.id` (names, company, telephone, address,
    // country, gender, state).
    bool updateContact(const UserRow& user);
    bool setUsername(const QString& id, const QString& username);
    bool setPasswordHash(const QString& id, const QString& hash);
    // False when there is no such user.
    bool setState(const QString& username, int state);

    struct SessionDevice
    {
        QString deviceName;
        int deviceType = 0;
        QString version;
        QString language;
        QString soft;
    };
    // A new session token for the user. Only its digest is stored: a copy of the
    // database opens no session.
    std::optional<QString> openSession(const QString& userId, const SessionDevice& device);
    // The stored form of a session token: the hexadecimal SHA-256 of its text.
    static QString tokenDigest(const QString& token);
    // The user of an open session.
    std::optional<QString> sessionUser(const QString& token) const;
    bool closeSession(const QString& token, const QString& licenseId);
    // The same, keeping what the sign-out told of the device.
    bool closeSession(const QString& token, const QString& licenseId, const SessionDevice& device);

    bool recordPasswordReset(const QString& username, const std::optional<QString>& userId, const QString& language,
                             const QString& soft);

private:
    std::optional<UserRow> findBy(const char* sql, const QString& value) const;
    Database& m_database;
};
