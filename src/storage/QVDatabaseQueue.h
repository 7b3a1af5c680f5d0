#pragma once

#include "QVDatabase.h"
#include "core/Error.h"
#include "core/StorageFailure.h"

#include <QString>

#include <functional>
#include <memory>

class DispatchQueue;

// The only way to a database file: one connection and one serial queue of its own,
// on which every piece of work on the file runs, one at a time. Opening a queue
// brings the file's schema up to date from its migration bundle and switches the
// file to write-ahead logging.
//
// The calls wait until their block has run. A block that calls into the same queue
// runs in line (the queue is already its own); a transaction begun inside another is a
// savepoint of the outer one, so that several operations can be kept or undone as one.
class QVDatabaseQueue
{
public:
    // Opens (creating when missing) the file, applies the bundle's pending
    // migrations and switches to write-ahead logging. `migrationsBundle` is a folder
    // or Qt resource folder; empty means ":/DB_<database name>". Null (error logged
    // and given in `error`) when the file cannot be opened or a migration fails: a
    // half-migrated file is not worked on.
    static std::shared_ptr<QVDatabaseQueue> databaseQueueWithPath(const QString& path,
                                                                  const QString& migrationsBundle = QString(),
                                                                  Error* error = nullptr,
                                                                  int openFlags = QVDatabase::DefaultOpenFlags);
    // What a file that should already hold its tables may be instead: the error codes
    // of storedContentErrorDomain().
    enum StoredContentError
    {
        FileMissing = 1,
        FileEmptied = 2,
        FileWithoutTables = 3
    };
    static QString storedContentErrorDomain() { return StorageFailure::storedContentDomain(); }
    // The same for a file that should hold what was stored in it before: a file that is
    // missing, empty or without any table is not made again (an empty one would read as
    // "nothing stored"); null and `error` in storedContentErrorDomain() then.
    static std::shared_ptr<QVDatabaseQueue> storedDatabaseQueueWithPath(const QString& path,
                                                                        const QString& migrationsBundle = QString(),
                                                                        Error* error = nullptr);
    ~QVDatabaseQueue();
    QVDatabaseQueue(const QVDatabaseQueue&) = delete;
    QVDatabaseQueue& operator=(const QVDatabaseQueue&) = delete;

    // The last path component with every ".db" removed: "Campaign.db" → "Campaign".
    static QString databaseNameForPath(const QString& path);
    // ":/DB_<name>", where the application's migration bundles are compiled in.
    static QString defaultMigrationsBundle(const QString& databaseName);

    const QString& path() const { return m_path; }
    int openFlags() const { return m_openFlags; }

    // Whether the GUI thread's use of a queue (a block it would wait for) is a fault that
    // ends the process at once, naming the file: everywhere, or only while the GUI thread
    // delivers an event (a click, a key, a timer, a queued continuation: what a screen
    // does), which leaves a test's own fixture statements alone. The second is on from the
    // start of every widget test; both are off elsewhere unless a test turns them on. The
    // GUI thread runs no statement once its window is up.
    static bool failsOnMainThreadStatements();
    static void setFailsOnMainThreadStatements(bool fails);
    static bool failsOnMainThreadStatementsInEvents();
    static void setFailsOnMainThreadStatementsInEvents(bool fails);

    // Runs the block on the queue with the connection and waits for it. False (the
    // block not run) once the queue is closed.
    bool inDatabase(const std::function<void(QVDatabase&)>& block);
    // The same between "begin exclusive transaction" and "commit transaction"; the
    // block sets `rollback` to end with "rollback transaction" instead. True when the
    // transaction committed; false when it could not begin (the block is then not
    // run), was rolled back or failed to commit; `error` then receives the
    // connection's error when the begin or the commit failed. Run inside a transaction
    // of the same queue, the block's work is a savepoint of it: "committed" then means
    // kept until the outer transaction ends, which may still undo it.
    bool inTransaction(const std::function<void(QVDatabase&, bool& rollback)>& block, Error* error = nullptr);

    // Closes the connection; later calls run nothing.
    void close();
    bool isOpen() const;
    bool isCurrent() const;

private:
    QVDatabaseQueue(QString path, int openFlags);
    static std::shared_ptr<QVDatabaseQueue> openQueue(const QString& path, const QString& migrationsBundle,
                                                      Error* error, int openFlags, bool mustHoldTables);

    QString m_path;
    int m_openFlags;
    std::unique_ptr<QVDatabase> m_database; // used on the queue only
    int m_savepoints = 0; // depth of nested transactions, on the queue only
    std::unique_ptr<DispatchQueue> m_queue;
};
