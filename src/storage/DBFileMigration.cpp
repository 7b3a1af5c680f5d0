/*
 * Makes a migration step from a script whose file name carries the version, and runs the script
 * when the step is applied. Making the step looks at the name only, so an unreadable file first
 * shows up as an error from migrateDatabase.
 */
#include "DBMigration.h"

#include "DBMigrationManager.h"
#include "QVDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

const QRegularExpression& DBFileMigration::fileNamePattern()
{
    // "10_add index.sql" gives 10 and "add index". "3_.sql" fails on the trailing underscore, and
    // "4name.sql" because a name must follow one.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+)_?((?<=_)[\w\s-]+)?(?<!_)\.sql$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

std::shared_ptr<DBFileMigration> DBFileMigration::migrationWithPath(const QString& path)
{
    const QRegularExpressionMatch match = fileNamePattern().match(QFileInfo(path).fileName());
    if (!match.hasMatch())
        return nullptr;
    bool ok = false;
    const quint64 version = match.captured(1).toULongLong(&ok);
    // Fails when the digits exceed 64 bits.
    if (!ok)
        return nullptr;
    QString name = match.captured(2);
    // The manager tests isNull() to record NULL as the description, so an absent name must be
    // null.
    if (name.isEmpty())
        name = QString();
    return std::shared_ptr<DBFileMigration>(new DBFileMigration(path, version, name));
}

DBFileMigration::DBFileMigration(QString path, quint64 version, QString name)
    : m_path(std::move(path))
    , m_version(version)
    , m_name(std::move(name))
{
}

std::optional<QString> DBFileMigration::SQL() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() cannot report a failure itself; without this test a partly read script could run.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool DBFileMigration::migrateDatabase(QVDatabase& database, Error* error)
{
    const std::optional<QString> sql = SQL();
    if (!sql) {
        if (error)
            *error = Error::withDescription(DBMigrationManager::errorDomain(), DBMigrationManager::UnreadableScript,
                                            QStringLiteral("Cannot read the migration script %1.").arg(m_path));
        return false;
    }
    // A blank script succeeds, so its version gets recorded.
    if (sql->trimmed().isEmpty())
        return true;
    if (!database.executeStatements(*sql)) {
        if (error)
            *error = database.lastError();
        return false;
    }
    return true;
}
