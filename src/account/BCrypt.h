#pragma once

#include <QString>

#include <optional>

// bcrypt password hashes ("$2b$10$…"), through the system's libxcrypt.
namespace BCrypt {

// A hash with a fresh random salt at each call; none when the library refuses.
std::optional<QString> hashPassword(const QString& password, int cost = 10);
// Whether the password gives the hash. Only bcrypt hashes ("$2a$", "$2b$", "$2y$")
// are accepted; anything else never matches.
bool verifyPassword(const QString& password, const QString& hash);

} // namespace BCrypt
