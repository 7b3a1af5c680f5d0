/*
 * Supplies the rows, repository, log capture and command helpers that storage tests share. Each
 * entity class describes its table with a static schema, and its accessors reach the columns by
 * name through the base class. A repository opens on the standard script bundle or on one put
 * together by a test. Log lines are gathered by a sink registered for the life of the capture
 * object, and database files can be queried from a separate process.
 */
#pragma once

#include "core/Log.h"
#include "core/ZKLogManager.h"
#include "storage/BaseEntity.h"
#include "storage/BaseRepository.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace storagetest {

// The test database's bundle of three scripts: Sample, then InputHistory, Counter,
// Contact and Recipient, then ExcludeRecipient, an index and a delete trigger.
inline QString testBundle()
{
    // Joined by the compiler, so the macro must expand to a plain string literal.
    return QStringLiteral(TARVONEL_STORAGE_TEST_DATA "/DB_Test");
}

// Fixed to UTC, so expected dates do not depend on the time zone of the machine.
inline QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// One column of every type code, keyed by a text ID.
class SampleEntity : public Entity<SampleEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const EntitySchema schema(QStringLiteral("Sample"),
                                         {{QStringLiteral("ID"), ColumnType::Text},
                                          {QStringLiteral("Name"), ColumnType::Text},
                                          {QStringLiteral("Active"), ColumnType::Bool},
                                          {QStringLiteral("Checked"), ColumnType::NullableBool},
                                          {QStringLiteral("Total"), ColumnType::Integer},
                                          {QStringLiteral("Quota"), ColumnType::NullableInteger},
                                          {QStringLiteral("SentDate"), ColumnType::Date},
                                          {QStringLiteral("OpenDate"), ColumnType::NullableDate},
                                          {QStringLiteral("Score"), ColumnType::Real}},
                                         {QStringLiteral("ID")});
        return schema;
    }

    // A null text leaves its column unset, while an empty one is stored: make("a") has no Name,
    // make("a", "") has an empty Name. Total is set in both cases, to 0 by default.
    static std::shared_ptr<SampleEntity> make(const QString& id, const QString& name = QString(), qint64 total = 0)
    {
        auto row = std::make_shared<SampleEntity>();
        if (!id.isNull())
            row->setID(id);
        if (!name.isNull())
            row->setName(name);
        row->setTotal(total);
        return row;
    }

    QVariant Name() const { return value(QStringLiteral("Name")); }
    void setName(const QVariant& v) { setValue(QStringLiteral("Name"), v); }
    QVariant Total() const { return value(QStringLiteral("Total")); }
    void setTotal(const QVariant& v) { setValue(QStringLiteral("Total"), v); }
    QVariant SentDate() const { return value(QStringLiteral("SentDate")); }
    void setSentDate(const QVariant& v) { setValue(QStringLiteral("SentDate"), v); }
};

// Keyed by three text columns.
class InputHistoryEntity : public Entity<InputHistoryEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        // HistoryDate is not in the key list, so two rows that differ only in their date have
        // equal keys.
        static const EntitySchema schema(
            QStringLiteral("InputHistory"),
            {{QStringLiteral("User_ID"), ColumnType::Text},
             {QStringLiteral("Name"), ColumnType::Text},
             {QStringLiteral("Category"), ColumnType::Text},
             {QStringLiteral("HistoryDate"), ColumnType::Date}},
            {QStringLiteral("User_ID"), QStringLiteral("Name"), QStringLiteral("Category")});
        return schema;
    }
};

// Keyed by an integer.
class CounterEntity : public Entity<CounterEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        static const EntitySchema schema(
            QStringLiteral("Counter"),
            {{QStringLiteral("ID"), ColumnType::Integer}, {QStringLiteral("Label"), ColumnType::Text}},
            {QStringLiteral("ID")});
        return schema;
    }
};

// A contact or recipient field: its ID names a column, its Type is the field type.
class FieldEntity : public Entity<FieldEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        static const EntitySchema schema(
            QStringLiteral("ContactField"),
            {{QStringLiteral("ID"), ColumnType::Text}, {QStringLiteral("Type"), ColumnType::Integer}},
            {QStringLiteral("ID")});
        return schema;
    }
    static std::shared_ptr<FieldEntity> make(const QString& id)
    {
        auto field = std::make_shared<FieldEntity>();
        field->setID(id);
        // qint64 is the type in which Integer columns are read back, so a field made here can be
        // compared with a loaded one.
        field->setValue(QStringLiteral("Type"), qint64(3));
        return field;
    }
};

// Fixes the database name to "Test" and leaves the rest open: a test can pass the folder that
// writeBundle() returns to run other scripts.
class TestRepository : public BaseRepository
{
public:
    explicit TestRepository(const QString& folder, const QString& bundle = testBundle(),
                            const QString& account = QStringLiteral("account-1"))
        : BaseRepository(folder, account, QStringLiteral("Test"), bundle)
    {
    }
};

// Collects the log lines written while it lives.
class LogCapture
{
public:
    LogCapture()
        : m_sink(std::make_shared<Sink>())
    {
        ZKLogManager::instance().addSink(m_sink);
    }
    // Must get the pointer that was registered; after this, later log lines no longer reach the
    // sink.
    ~LogCapture() { ZKLogManager::instance().removeSink(m_sink); }

    // The messages logged so far at the level.
    QStringList messages(int level) const
    {
        // Flushed first so that pending lines are included, and before the lock is taken because
        // write() needs the same mutex: a flush made while holding it could wait for ever.
        ZKLogManager::instance().flush();
        std::lock_guard lock(m_sink->mutex);
        QStringList found;
        for (const LogLine& line : m_sink->lines) {
            if (line.flag == level)
                found.append(line.message);
        }
        return found;
    }
    // Counts messages, not occurrences: a message that contains the text twice adds 1. The match
    // is case-sensitive.
    qsizetype count(int level, const QString& containing) const
    {
        qsizetype n = 0;
        for (const QString& message : messages(level))
            n += message.contains(containing) ? 1 : 0;
        return n;
    }

private:
    struct Sink : LogSink
    {
        // Guards `lines`, since a line may be logged on one thread while the test reads on
        // another.
        std::mutex mutex;
        std::vector<LogLine> lines;
        void write(const LogLine& line) override
        {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        }
    };
    std::shared_ptr<Sink> m_sink;
};

// Writes a bundle folder of the given files (name → content) and returns its path.
inline QString writeBundle(const QString& folder, const QMap<QString, QByteArray>& files)
{
    // Only this folder is created, so file names must not contain subfolders. Files already in it
    // that are not named in the map stay there.
    QDir().mkpath(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(folder + QLatin1Char('/') + it.key());
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    return folder;
}

// The output of the sqlite3 command-line tool for one statement, trimmed.
inline QString sqlite3Tool(const QString& databasePath, const QString& sql)
{
    // A separate process sees only what has been committed to the file, which makes this a check
    // independent of the connection under test.
    QProcess tool;
    // The arguments go to the tool as a list without a shell, so the statement needs no shell
    // quoting.
    tool.start(QStringLiteral(TARVONEL_SQLITE3_TOOL), {databasePath, sql});
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Trimming removes the final newline, so a single value can be compared directly.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace storagetest

// gtest finds PrintTo through the namespace of the argument's type. QString and QVariant are
// global, so these overloads must stay outside storagetest.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Shows the type beside the value, so a failed comparison of the number 5 with the text "5" can be
// understood: qlonglong(5) against QString(5). An invalid variant has no type name to print and
// needs its own word.
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << (value.isValid() ? value.metaType().name() : "invalid") << '(' << value.toString().toStdString() << ')';
}
