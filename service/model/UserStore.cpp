/*
 * Reads and writes users, sessions and password-reset requests through prepared statements on a
 * shared Database reference. Both user lookups go through one query whose columns are read by
 * position. A session starts by storing the digest of a new token and handing the token itself to
 * the caller; later lookups and the sign-out hash the token they are given and match that digest.
 * A closed session keeps its row and is marked by its closing time.
 */
#include "UserStore.h"

#include "db/Database.h"

#include <QCryptographicHash>

namespace {

// findBy reads these columns by index, from id at 0 to state_code at 16, so a column added or
// moved here must be followed there. The space at the end separates the WHERE clause that gets
// appended.
const char* const SelectUser =
    "SELECT id, username, password_hash, firstname, lastname, country, phone, company, "
    "language, state, created_at, address1, zip_code, city, address2, gender, state_code FROM users ";

// An absent text becomes an invalid QVariant and an empty one a QVariant with an empty string, so
// the two remain distinct when bound.
QVariant nullable(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

std::optional<UserRow> UserStore::findBy(const char* where, const QString& value) const
{
    // The clause joins the SQL unescaped, so it must be a constant of this class with ?1 as its
    // one placeholder; outside text goes through the bind. The local array keeps the SQL alive as
    // long as the statement.
    const QByteArray sql = QByteArray(SelectUser) + where;
    Database::Statement statement(m_database, sql.constData());
    statement.bind(1, value);
    if (!statement.next())
        return std::nullopt;
    UserRow user;
    user.id = statement.text(0);
    user.username = statement.text(1);
    user.passwordHash = statement.text(2);
    user.firstname = statement.optionalText(3);
    user.lastname = statement.optionalText(4);
    user.country = statement.optionalText(5);
    user.phone = statement.optionalText(6);
    user.company = statement.optionalText(7);
    user.language = statement.optionalText(8);
    user.state = static_cast<int>(statement.integer(9));
    user.createdAt = statement.text(10);
    user.address1 = statement.optionalText(11);
    user.zipCode = statement.optionalText(12);
    user.city = statement.optionalText(13);
    user.address2 = statement.optionalText(14);
    // Tested for NULL first, so that an unset column leaves the optional empty instead of turning
    // into a number.
    if (!statement.isNull(15))
        user.gender = statement.integer(15);
    if (!statement.isNull(16))
        user.stateCode = statement.integer(16);
    return user;
}

std::optional<UserRow> UserStore::findByUsername(const QString& username) const
{
    // Names are trimmed when stored and when looked up, so " ann " finds "ann". A new query by
    // username has to trim as well.
    return findBy("WHERE username = ?1", username.trimmed());
}

std::optional<UserRow> UserStore::findById(const QString& id) const
{
    return findBy("WHERE id = ?1", id);
}

bool UserStore::create(const UserRow& user)
{
    Database::Statement statement(m_database,
                                  "INSERT INTO users (id, username, password_hash, firstname, lastname, country, "
                                  "phone, company, language, state, created_at, address1, zip_code, city) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    // The bind numbers follow the column list above. An empty createdAt is replaced by the current
    // time, while a given one is kept, which lets a caller create a user with an earlier date.
    statement.bind(1, user.id)
        .bind(2, user.username.trimmed())
        .bind(3, user.passwordHash)
        .bind(4, nullable(user.firstname))
        .bind(5, nullable(user.lastname))
        .bind(6, nullable(user.country))
        .bind(7, nullable(user.phone))
        .bind(8, nullable(user.company))
        .bind(9, nullable(user.language))
        .bind(10, user.state)
        .bind(11, user.createdAt.isEmpty() ? ServiceValues::now() : user.createdAt)
        .bind(12, nullable(user.address1))
        .bind(13, nullable(user.zipCode))
        .bind(14, nullable(user.city));
    return statement.run();
}

bool UserStore::updateContact(const UserRow& user)
{
    // Every listed column is overwritten, so an optional left empty in the row clears the stored
    // value. To change one detail, load the user, alter that field and pass the whole row.
    Database::Statement statement(m_database,
                                  "UPDATE users SET firstname = ?2, lastname = ?3, company = ?4, phone = ?5, "
                                  "address1 = ?6, address2 = ?7, zip_code = ?8, city = ?9, country = ?10, "
                                  "gender = ?11, state_code = ?12 WHERE id = ?1");
    statement.bind(1, user.id)
        .bind(2, nullable(user.firstname))
        .bind(3, nullable(user.lastname))
        .bind(4, nullable(user.company))
        .bind(5, nullable(user.phone))
        .bind(6, nullable(user.address1))
        .bind(7, nullable(user.address2))
        .bind(8, nullable(user.zipCode))
        .bind(9, nullable(user.city))
        .bind(10, nullable(user.country))
        .bind(11, user.gender ? QVariant(*user.gender) : QVariant())
        .bind(12, user.stateCode ? QVariant(*user.stateCode) : QVariant());
    return statement.run();
}

bool UserStore::setUsername(const QString& id, const QString& username)
{
    Database::Statement statement(m_database, "UPDATE users SET username = ?2 WHERE id = ?1");
    statement.bind(1, id).bind(2, username.trimmed());
    return statement.run();
}

bool UserStore::setPasswordHash(const QString& id, const QString& hash)
{
    Database::Statement statement(m_database, "UPDATE users SET password_hash = ?2 WHERE id = ?1");
    statement.bind(1, id).bind(2, hash);
    return statement.run();
}

bool UserStore::setState(const QString& username, int state)
{
    // An UPDATE that matches no row is not an error in SQL, so this lookup is what makes an
    // unknown username return false.
    if (!findByUsername(username))
        return false;
    Database::Statement statement(m_database, "UPDATE users SET state = ?1 WHERE username = ?2");
    statement.bind(1, state).bind(2, username.trimmed());
    return statement.run();
}

std::optional<QString> UserStore::openSession(const QString& userId, const SessionDevice& device)
{
    const QString token = ServiceValues::newToken();
    Database::Statement statement(m_database,
                                  "INSERT INTO sessions (token, user_id, device_name, device_type, version, language, "
                                  "soft, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // The digest goes into the row and the plain token to the caller, who gets it this one time:
    // it cannot be worked back from the digest. If the insert fails, the token is dropped.
    statement.bind(1, tokenDigest(token))
        .bind(2, userId)
        .bind(3, device.deviceName)
        .bind(4, device.deviceType)
        .bind(5, device.version)
        .bind(6, device.language)
        .bind(7, device.soft)
        .bind(8, ServiceValues::now());
    return statement.run() ? std::optional<QString>(token) : std::nullopt;
}

QString UserStore::tokenDigest(const QString& token)
{
    // No salt is mixed in, so the same token gives the same 64 hexadecimal digits each time and
    // can be found by equality. Changing the hash or its encoding would cut off the sessions
    // already stored.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QString> UserStore::sessionUser(const QString& token) const
{
    // A session counts as open while closed_at is NULL; a closed one yields no user, just like an
    // unknown token.
    Database::Statement statement(m_database, "SELECT user_id FROM sessions WHERE token = ?1 AND closed_at IS NULL");
    statement.bind(1, tokenDigest(token));
    return statement.next() ? std::optional<QString>(statement.text(0)) : std::nullopt;
}

bool UserStore::closeSession(const QString& token, const QString& licenseId)
{
    // The test on closed_at keeps the first closing: a repeated sign-out matches no row and leaves
    // the earlier time and licence as they were.
    Database::Statement statement(
        m_database, "UPDATE sessions SET closed_at = ?1, license_id = ?2 WHERE token = ?3 AND closed_at IS NULL");
    statement.bind(1, ServiceValues::now())
        .bind(2, licenseId.isEmpty() ? QVariant() : QVariant(licenseId))
        .bind(3, tokenDigest(token));
    return statement.run();
}

bool UserStore::closeSession(const QString& token, const QString& licenseId, const SessionDevice& device)
{
    // The logout_ columns stand beside those openSession filled, so the device seen at sign-in is
    // kept. The token is ?3 here too, and the device values follow from ?4.
    Database::Statement statement(m_database,
                                  "UPDATE sessions SET closed_at = ?1, license_id = ?2, logout_version = ?4, "
                                  "logout_device_name = ?5, logout_device_type = ?6, logout_language = ?7, "
                                  "logout_soft = ?8 WHERE token = ?3 AND closed_at IS NULL");
    statement.bind(1, ServiceValues::now())
        .bind(2, licenseId.isEmpty() ? QVariant() : QVariant(licenseId))
        .bind(3, tokenDigest(token))
        .bind(4, device.version)
        .bind(5, device.deviceName)
        .bind(6, device.deviceType)
        .bind(7, device.language)
        .bind(8, device.soft);
    return statement.run();
}

bool UserStore::recordPasswordReset(const QString& username, const std::optional<QString>& userId,
                                    const QString& language, const QString& soft)
{
    Database::Statement statement(m_database,
                                  "INSERT INTO password_resets (username, user_id, language, soft, created_at) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5)");
    // Without a user id the request is still recorded, under the username as it was given.
    statement.bind(1, username).bind(2, nullable(userId)).bind(3, language).bind(4, soft).bind(5, ServiceValues::now());
    return statement.run();
}
