#pragma once

#include <QString>

#include <optional>

// bcrypt ("$2b$", cost 10) of the users' passwords, through libxcrypt.
namespace PasswordHash {

std::optional<QString> make(const QString& password);
bool verify(const QString& password, const QString& hash);
// A hash of a random password, made once, with the cost of the users' hashes: checking
// a password against it takes as long as against a user's, and never succeeds.
const QString& dummyHash();
// How many bcrypt checks `verify` has run in this process: every sign-in must cost one,
// whether its user exists or not.
quint64 checksRun();

} // namespace PasswordHash
