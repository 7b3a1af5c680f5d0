#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The service's SQLite file, used from the service's one thread. Statements bind
// their values (never text pasted into SQL).
class Database
{
public:
    // Opens (creating it when missing) with write-ahead logging and a 2 s busy wait.
    static std::unique_ptr<Database> open(const QString& path, QString* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool exec(const char* sql, QString* error = nullptr);
    QString lastError() const;

    class Statement
    {
    public:
        Statement(Database& database, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool isValid() const { return m_statement != nullptr; }
        // Binds by position (from 1): a null QVariant binds NULL, integers and
        // booleans bind integers, anything else text.
        Statement& bind(int index, const QVariant& value);
        // One result row: true while there is one. Errors end the rows.
        bool next();
        // Runs a statement that gives no rows; false on an error.
        bool run();
        QString text(int column) const;
        std::optional<QString> optionalText(int column) const;
        qint64 integer(int column) const;
        bool isNull(int column) const;

    private:
        Database& m_database;
        sqlite3_stmt* m_statement = nullptr;
        bool m_failed = false;
    };

    // BEGIN IMMEDIATE … COMMIT; rolled back when the body answers false.
    template <typename Body> bool transaction(Body&& body)
    {
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        if (!body()) {
            exec("ROLLBACK");
            return false;
        }
        return exec("COMMIT");
    }

private:
    explicit Database(sqlite3* handle)
        : m_handle(handle)
    {
    }
    sqlite3* m_handle;
};
