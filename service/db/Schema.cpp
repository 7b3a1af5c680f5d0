#include "Schema.h"

#include "Database.h"

#include <iterator>

namespace Schema {
namespace {

// Users sign in with their e-mail address; an account (the customer) has account
// records (licenses), one per user who may open it. Fields a request only hands
// back as they are stay in the JSON text `details`.
const char* const Steps[] = {
    R"sql(
    CREATE TABLE users (
        id TEXT PRIMARY KEY,
        username TEXT NOT NULL UNIQUE COLLATE NOCASE,
        password_hash TEXT NOT NULL,
        firstname TEXT,
        lastname TEXT,
        country TEXT,
        phone TEXT,
        company TEXT,
        language TEXT,
        state INTEGER NOT NULL DEFAULT 1,
        created_at TEXT NOT NULL
    );
    CREATE TABLE accounts (
        id TEXT PRIMARY KEY,
        display_name TEXT,
        currency TEXT NOT NULL,
        details TEXT NOT NULL DEFAULT '{}',
        created_at TEXT NOT NULL
    );
    CREATE TABLE licenses (
        id TEXT PRIMARY KEY,
        license_key TEXT NOT NULL,
        user_id TEXT NOT NULL REFERENCES users(id),
        account_id TEXT NOT NULL REFERENCES accounts(id),
        credits INTEGER NOT NULL DEFAULT 0,
        is_admin INTEGER NOT NULL DEFAULT 0,
        state INTEGER NOT NULL DEFAULT 1,
        details TEXT NOT NULL DEFAULT '{}',
        created_at TEXT NOT NULL
    );
    CREATE INDEX licenses_user ON licenses(user_id);
    CREATE INDEX licenses_account ON licenses(account_id);
    CREATE TABLE sessions (
        token TEXT PRIMARY KEY,
        user_id TEXT NOT NULL REFERENCES users(id),
        device_name TEXT,
        device_type INTEGER,
        version TEXT,
        language TEXT,
        soft TEXT,
        license_id TEXT,
        created_at TEXT NOT NULL,
        closed_at TEXT
    );
    CREATE TABLE password_resets (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        username TEXT NOT NULL,
        user_id TEXT,
        language TEXT,
        soft TEXT,
        created_at TEXT NOT NULL
    );
    )sql",
    // What a sign-out tells of the device, and the sending-domain checks asked for.
    R"sql(
    ALTER TABLE sessions ADD COLUMN logout_version TEXT;
    ALTER TABLE sessions ADD COLUMN logout_device_name TEXT;
    ALTER TABLE sessions ADD COLUMN logout_device_type INTEGER;
    ALTER TABLE sessions ADD COLUMN logout_language TEXT;
    ALTER TABLE sessions ADD COLUMN logout_soft TEXT;
    CREATE TABLE domain_checks (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        kind TEXT NOT NULL,
        domain TEXT NOT NULL,
        account_id TEXT NOT NULL,
        tracking_domain TEXT,
        image_domain TEXT,
        accepted INTEGER NOT NULL,
        created_at TEXT NOT NULL
    );
    )sql",
    // Sessions are found by the digest of their token (UserStore::tokenDigest); the
    // tokens stored before in clear are closed and replaced by a value no token has.
    R"sql(
    UPDATE sessions SET closed_at = COALESCE(closed_at, strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
                        token = 'cleared-' || rowid;
    )sql",
    // The events store: the change files of each item (a send's routing, a send, a list, a
    // blacklist) of an account, in the order they were made.
    R"sql(
    CREATE TABLE event_changes (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        account_id TEXT NOT NULL,
        server_id TEXT NOT NULL,
        version INTEGER NOT NULL,
        content BLOB NOT NULL,
        created_at TEXT NOT NULL,
        UNIQUE (account_id, server_id, version)
    );
    )sql",
    // The account holder's postal address, handed back with the sign-in.
    R"sql(
    ALTER TABLE users ADD COLUMN address1 TEXT;
    ALTER TABLE users ADD COLUMN zip_code TEXT;
    ALTER TABLE users ADD COLUMN city TEXT;
    )sql",
    // The rest of the account holder's contact details.
    R"sql(
    ALTER TABLE users ADD COLUMN address2 TEXT;
    ALTER TABLE users ADD COLUMN gender INTEGER;
    ALTER TABLE users ADD COLUMN state_code INTEGER;
    )sql",
    // The invoices issued to each account, listed by year in the order they were issued.
    R"sql(
    CREATE TABLE invoices (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        account_id TEXT NOT NULL REFERENCES accounts(id),
        year INTEGER NOT NULL,
        number TEXT NOT NULL,
        issued_at TEXT NOT NULL,
        amount TEXT NOT NULL,
        payment_means TEXT NOT NULL,
        url TEXT NOT NULL
    );
    CREATE INDEX invoices_account_year ON invoices(account_id, year);
    )sql",
};

} // namespace

int currentVersion(Database& database)
{
    Database::Statement statement(database, "PRAGMA user_version");
    return statement.next() ? static_cast<int>(statement.integer(0)) : 0;
}

bool migrate(Database& database, QString* error)
{
    const int target = static_cast<int>(std::size(Steps));
    for (int version = currentVersion(database); version < target; ++version) {
        const bool applied = database.transaction([&] {
            const QByteArray setVersion = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(version + 1);
            return database.exec(Steps[version], error) && database.exec(setVersion.constData(), error);
        });
        if (!applied)
            return false;
    }
    return true;
}

} // namespace Schema
