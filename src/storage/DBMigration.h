#pragma once

#include "core/Error.h"

#include <QRegularExpression>
#include <QString>

#include <memory>
#include <optional>

class QVDatabase;

// One step of a database's schema: the migration manager applies it once, in a
// transaction of its own, and records its version in VersionInfo.
class DBMigration
{
public:
    virtual ~DBMigration() = default;
    virtual quint64 version() const = 0;
    // Null when the step has no name.
    virtual QString name() const = 0;
    // Runs the step on the connection; on failure fills `error` and answers false.
    virtual bool migrateDatabase(QVDatabase& database, Error* error) = 0;
};

// A migration read from an SQL script whose file name gives its version and name:
// "<digits>[_<name>].sql", the name of letters, digits, underscores, white space
// and hyphens, not ending with an underscore ("1_init.sql", "2.sql",
// "10_add index.sql").
class DBFileMigration : public DBMigration
{
public:
    // Null when the file name is not a migration's.
    static std::shared_ptr<DBFileMigration> migrationWithPath(const QString& path);
    static const QRegularExpression& fileNamePattern();

    const QString& path() const { return m_path; }
    quint64 version() const override { return m_version; }
    QString name() const override { return m_name; }
    // The script, read again at each call; nothing when the file cannot be read or
    // is not UTF-8 text.
    std::optional<QString> SQL() const;
    // Runs the script's statements. A script that cannot be read fails: it must not
    // be recorded as applied.
    bool migrateDatabase(QVDatabase& database, Error* error) override;

private:
    DBFileMigration(QString path, quint64 version, QString name);

    QString m_path;
    quint64 m_version = 0;
    QString m_name;
};
