#pragma once

#include <QString>

#include <optional>

// bcrypt ("$2b$", cost 10) of the users' passwords, through libxcrypt.
namespace PasswordHash {

std::optional<QString> make(const QString& password);
bool verify(const QString& password, const QString& hash);

} // namespace PasswordHash
