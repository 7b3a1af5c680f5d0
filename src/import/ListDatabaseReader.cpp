/*
 * Makes a table of a database connection usable as a Reader for list imports. The table is opened
 * at the first call that needs it and then kept, so the check, the column names and the imports
 * share one DatabaseTable. Each import runs through a newly set up DatabaseImport, and its counts
 * stay here for lastCounts.
 */
#include "ListDatabaseReader.h"

#include "DatabaseConnection.h"
#include "DatabaseImport.h"
#include "core/FailureReason.h"

namespace listimport {

namespace {

class DatabaseReader : public Reader
{
public:
    DatabaseReader(std::shared_ptr<DatabaseConnection> connection, QString table, TaskNotificationFactory notices,
                   EmailCorrections corrections)
        : m_connection(std::move(connection))
        , m_tableName(std::move(table))
        , m_notices(std::move(notices))
        , m_corrections(std::move(corrections))
    {
    }

    // Reads the whole table once, as a file is read before a replacement empties the
    // list: a table that cannot be read to its end changes nothing.
    bool checkSource(Error* error) override
    {
        if (!open(error))
            return false;
        qint64 rows = 0;
        // The callback only counts and answers true to go on, so no row is kept in memory.
        if (!m_table->readRows(
                [&rows](const QList<QByteArrayView>&) {
                    ++rows;
                    return true;
                },
                error))
            return false;
        // An empty table counts as a failed check, so replace returns before it empties the list.
        if (rows == 0) {
            if (error)
                *error = FailureReason::error(QStringLiteral("Import"), 3, QStringLiteral("FailureReason_TableNoRow"),
                                              {m_tableName});
            return false;
        }
        return true;
    }
    QMap<int, QString> columns() override
    {
        QMap<int, QString> columns;
        // There is no Error to fill here; a table that cannot be opened simply has no columns.
        if (!open(nullptr))
            return columns;
        const QStringList names = m_table->columns();
        for (int position = 0; position < names.size(); ++position)
            columns.insert(position, names.at(position));
        return columns;
    }
    bool importNew(ImportTarget& target, Error* error) override
    {
        if (!open(error))
            return false;
        // Comes after open, because reading() dereferences m_table without testing it.
        DatabaseImport import = reading();
        m_counts = {};
        return import.importRows(target, &m_counts, error);
    }
    bool importSelected(ImportTarget& target, const ColumnSelection& selection, Error* error) override
    {
        if (!open(error))
            return false;
        DatabaseImport import = reading();
        m_counts = {};
        return import.importRows(target, selection, &m_counts, error);
    }
    // The rows refused (an address with a tab or a line break, as web forms leave them)
    // reach the list's result as a file's refused lines do.
    addressrows::Counts lastCounts() const override { return m_counts; }

private:
    // Does nothing more once the table is there. After a failed attempt m_table is still null, so
    // the next call tries again.
    bool open(Error* error)
    {
        if (!m_table && m_connection)
            m_table = m_connection->table(m_tableName, error);
        return bool(m_table);
    }
    // Sets up a DatabaseImport for one run, with the notices and corrections given to the
    // constructor.
    DatabaseImport reading()
    {
        DatabaseImport import(*m_table);
        import.setTaskNotifications(m_notices);
        import.setEmailCorrections(m_corrections);
        return import;
    }

    std::shared_ptr<DatabaseConnection> m_connection;
    QString m_tableName;
    TaskNotificationFactory m_notices;
    EmailCorrections m_corrections;
    // Declared after m_connection and so destroyed before it: the connection outlives the table
    // opened from it.
    std::unique_ptr<DatabaseTable> m_table;
    addressrows::Counts m_counts;
};

} // namespace

std::shared_ptr<Reader> readerOf(std::shared_ptr<DatabaseConnection> connection, const QString& table,
                                 TaskNotificationFactory notices, EmailCorrections corrections)
{
    return std::make_shared<DatabaseReader>(std::move(connection), table, std::move(notices), std::move(corrections));
}

} // namespace listimport
