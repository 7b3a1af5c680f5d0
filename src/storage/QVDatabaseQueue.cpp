#include "QVDatabaseQueue.h"

#include "DBMigrationManager.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include <dlfcn.h>
#include <execinfo.h>

namespace {

Error storedContentError(int code, const QString& description)
{
    return Error::withDescription(QVDatabaseQueue::storedContentErrorDomain(), code, description);
}

// Why a file that should hold its tables cannot be read: none when it holds one. A file
// SQLite does not take for a database answers SQLite's own error.
Error withoutItsTables(QVDatabase& db)
{
    QVResultSet tables = db.executeQuery(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"));
    if (!tables.isValid() || !tables.next())
        return db.lastError() ? db.lastError()
                              : Error::withDescription(QStringLiteral("QVDatabase"), 1,
                                                       QStringLiteral("the schema could not be read"));
    const qint64 count = tables.longLongIntForColumnIndex(0);
    tables.close();
    if (count > 0)
        return {};
    if (QFileInfo(db.databasePath()).size() == 0)
        return storedContentError(QVDatabaseQueue::FileEmptied, QStringLiteral("the file is empty"));
    return storedContentError(QVDatabaseQueue::FileWithoutTables, QStringLiteral("the file holds no table"));
}

} // namespace

QString QVDatabaseQueue::databaseNameForPath(const QString& path)
{
    return QFileInfo(path).fileName().remove(QStringLiteral(".db"));
}

QString QVDatabaseQueue::defaultMigrationsBundle(const QString& databaseName)
{
    return QStringLiteral(":/DB_%1").arg(databaseName);
}

QVDatabaseQueue::QVDatabaseQueue(QString path, int openFlags)
    : m_path(std::move(path))
    , m_openFlags(openFlags)
    , m_database(std::make_unique<QVDatabase>(m_path))
    , m_queue(std::make_unique<DispatchQueue>(QStringLiteral("QVDatabaseQueue : %1").arg(QFileInfo(m_path).fileName())))
{
}

std::shared_ptr<QVDatabaseQueue> QVDatabaseQueue::databaseQueueWithPath(const QString& path,
                                                                        const QString& migrationsBundle, Error* error,
                                                                        int openFlags)
{
    return openQueue(path, migrationsBundle, error, openFlags, false);
}

std::shared_ptr<QVDatabaseQueue> QVDatabaseQueue::storedDatabaseQueueWithPath(const QString& path,
                                                                              const QString& migrationsBundle,
                                                                              Error* error)
{
    if (!QFileInfo::exists(path)) {
        const Error missing = storedContentError(FileMissing, QStringLiteral("the file is missing"));
        QV_LOG_ERROR("CANNOT OPEN DATABASE %1 : %2", path, missing);
        if (error)
            *error = missing;
        return nullptr;
    }
    // Without the right to create: a file removed meanwhile is not made again either.
    return openQueue(path, migrationsBundle, error, QVDatabase::DefaultOpenFlags & ~SQLITE_OPEN_CREATE, true);
}

std::shared_ptr<QVDatabaseQueue> QVDatabaseQueue::openQueue(const QString& path, const QString& migrationsBundle,
                                                            Error* error, int openFlags, bool mustHoldTables)
{
    std::shared_ptr<QVDatabaseQueue> queue(new QVDatabaseQueue(path, openFlags));
    bool opened = false;
    queue->m_queue->sync([&] { opened = queue->m_database->open(openFlags); });
    if (!opened) {
        const Error reason = queue->m_database->lastError();
        QV_LOG_ERROR("CANNOT OPEN DATABASE %1 : %2", path, reason);
        if (error)
            *error = reason;
        return nullptr;
    }
    if (mustHoldTables) {
        Error unstored;
        // Before any migration, which would make the tables again, empty.
        queue->m_queue->sync([&] { unstored = withoutItsTables(*queue->m_database); });
        if (unstored) {
            QV_LOG_ERROR("CANNOT OPEN DATABASE %1 : %2", path, unstored);
            queue->close();
            if (error)
                *error = unstored;
            return nullptr;
        }
    }

    const QString name = databaseNameForPath(path);
    const QString bundle = migrationsBundle.isEmpty() ? defaultMigrationsBundle(name) : migrationsBundle;
    Error migrationError;
    bool migrated = false;
    // On the queue's own connection: a connection of their own would read the whole
    // schema once more at every open, and a report opens a file per campaign.
    queue->m_queue->sync([&] {
        const std::shared_ptr<QVDatabase> connection(std::shared_ptr<QVDatabase>(), queue->m_database.get());
        if (auto manager = DBMigrationManager::managerWithDatabase(connection, bundle, &migrationError))
            migrated = manager->migrateDatabaseToVersion(DBMigrationManager::AllVersions, {}, &migrationError);
        else
            QV_LOG_ERROR("CANNOT MIGRATE DATABASE %1 WITH %2 : %3", path, bundle, migrationError);
    });
    if (!migrated) {
        queue->close();
        if (error)
            *error = migrationError;
        return nullptr;
    }

    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet mode = db.executeQuery(QStringLiteral("PRAGMA journal_mode=WAL"));
        const QString journal = mode.next() ? mode.stringForColumnIndex(0) : QString();
        if (journal.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            QV_LOG_WARN("Database %1 stays in journal mode %2 : %3", path, journal, db.lastErrorMessage());
    });
    return queue;
}

QVDatabaseQueue::~QVDatabaseQueue()
{
    close();
    m_queue.reset(); // runs what is left, then joins the thread
}

namespace {

std::atomic<bool> g_failsOnMainThreadStatements{false};
std::atomic<bool> g_failsOnMainThreadStatementsInEvents{false};

// Whether the calling thread is delivering an event (a click, a key, a timer, a queued
// continuation): Qt's event delivery is then on its stack. A fixture's statement, run by
// the test itself, is not.
bool isDeliveringAnEvent()
{
    // QTest's clicks and keys call QApplication::notify itself, without notifyInternal2.
    static constexpr char Delivery[] = "_ZN16QCoreApplication15notifyInternal2";
    static constexpr char WidgetDelivery[] = "_ZN12QApplication6notifyEP7QObjectP6QEvent";
    void* frames[256];
    const int count = backtrace(frames, 256);
    for (int frame = 1; frame < count; ++frame) {
        Dl_info info;
        if (dladdr(frames[frame], &info) && info.dli_sname &&
            (std::strncmp(info.dli_sname, Delivery, sizeof(Delivery) - 1) == 0 ||
             std::strcmp(info.dli_sname, WidgetDelivery) == 0))
            return true;
    }
    return false;
}

} // namespace

bool QVDatabaseQueue::failsOnMainThreadStatements()
{
    return g_failsOnMainThreadStatements.load();
}

void QVDatabaseQueue::setFailsOnMainThreadStatements(bool fails)
{
    g_failsOnMainThreadStatements = fails;
}

bool QVDatabaseQueue::failsOnMainThreadStatementsInEvents()
{
    return g_failsOnMainThreadStatementsInEvents.load();
}

void QVDatabaseQueue::setFailsOnMainThreadStatementsInEvents(bool fails)
{
    g_failsOnMainThreadStatementsInEvents = fails;
}

bool QVDatabaseQueue::inDatabase(const std::function<void(QVDatabase&)>& block)
{
    const bool checked = failsOnMainThreadStatements() || failsOnMainThreadStatementsInEvents();
    if (checked && QCoreApplication::instance() && isOnMainThread() && !m_queue->isCurrent() &&
        (failsOnMainThreadStatements() || isDeliveringAnEvent()))
        qFatal("The GUI thread ran a statement on %s: hand it to a queue with a continuation",
               qPrintable(databaseNameForPath(m_path)));
    bool ran = false;
    m_queue->sync([&] {
        if (!m_database->isOpen())
            return;
        block(*m_database);
        ran = true;
    });
    return ran;
}

bool QVDatabaseQueue::inTransaction(const std::function<void(QVDatabase&, bool& rollback)>& block, Error* error)
{
    bool committed = false;
    const bool ran = inDatabase([&](QVDatabase& db) {
        // Inside a transaction already (a whole save made of several repository calls),
        // the block's work joins it as a savepoint: it is undone alone when it fails, and
        // kept or undone with the outer transaction otherwise.
        const bool nested = db.isInTransaction();
        // The enclosing transaction is gone (SQLite rolls a whole transaction back on some
        // failures, a full disk among them): what follows must not be committed alone.
        if (m_savepoints > 0 && !nested) {
            if (error)
                *error = Error::withDescription(QStringLiteral("QVDatabase"), 1,
                                                QStringLiteral("the enclosing transaction was rolled back"));
            return;
        }
        const QString savepoint = QStringLiteral("queue_%1").arg(++m_savepoints);
        const bool begun =
            nested ? db.executeUpdate(QStringLiteral("SAVEPOINT ") + savepoint) : db.beginExclusiveTransaction();
        if (!begun) {
            --m_savepoints;
            if (error)
                *error = db.lastError();
            return;
        }
        const auto undo = [&] {
            if (!nested) {
                db.rollback();
            } else if (db.isInTransaction()) {
                db.executeUpdate(QStringLiteral("ROLLBACK TO ") + savepoint);
                db.executeUpdate(QStringLiteral("RELEASE ") + savepoint);
            }
        };
        bool rollback = false;
        try {
            block(db, rollback);
        } catch (...) {
            // Left open, the transaction would take every later write of the connection
            // into a change that is never committed.
            undo();
            --m_savepoints;
            throw;
        }
        if (rollback) {
            undo();
            --m_savepoints;
            return;
        }
        committed = nested ? db.executeUpdate(QStringLiteral("RELEASE ") + savepoint) : db.commit();
        if (!committed) {
            if (error)
                *error = db.lastError();
            undo();
        }
        --m_savepoints;
    });
    if (!ran && error)
        *error = Error::withDescription(QStringLiteral("QVDatabase"), 21, QStringLiteral("database is not open"));
    return committed;
}

void QVDatabaseQueue::close()
{
    if (m_queue)
        m_queue->sync([this] { m_database->close(); });
}

bool QVDatabaseQueue::isOpen() const
{
    bool open = false;
    m_queue->sync([&] { open = m_database->isOpen(); });
    return open;
}

bool QVDatabaseQueue::isCurrent() const
{
    return m_queue->isCurrent();
}
