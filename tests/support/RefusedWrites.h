#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

// Makes one table of a database file refuse a kind of write ("INSERT", "UPDATE" or
// "DELETE") for the life of the object, as a full or read-only disk refuses it: a
// trigger raises the error inside the writer's own statement, so that every layer
// above sees a real refusal. Other connections see it at their next statement.
class RefusedWrites
{
public:
    RefusedWrites(const QString& databasePath, const QString& table, const char* verb)
        : m_path(databasePath)
        , m_name(QByteArray("refuse_") + QByteArray(verb).toLower() + '_' + table.toUtf8())
    {
        const QByteArray sql = "CREATE TRIGGER \"" + m_name + "\" BEFORE " + verb + " ON \"" + table.toUtf8() +
                               "\" BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
        m_armed = run(sql);
    }
    ~RefusedWrites() { lift(); }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    // Whether the trigger is in place: a test that could not arm it must not pass.
    bool armed() const { return m_armed; }
    // The writes are taken again from now on.
    void lift()
    {
        if (m_armed)
            run("DROP TRIGGER IF EXISTS \"" + m_name + '"');
        m_armed = false;
    }

private:
    bool run(const QByteArray& sql) const
    {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(QFile::encodeName(m_path).constData(), &db) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, 20000);
            ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_close(db);
        return ok;
    }

    QString m_path;
    QByteArray m_name;
    bool m_armed = false;
};
