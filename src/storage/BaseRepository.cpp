/*
 * Opens one SQLite database file per repository and moves data between its tables and entity
 * objects or plain dictionaries. Construction runs open(), which fills m_databaseQueue or leaves
 * it null, with m_openError as the place for the reason; later calls then fail or read nothing.
 * Reads all funnel into runQueryOn, which hands rows to a callback while still inside the queue.
 * Writes take their SQL from QV_db, from the entity or from the caller, and each bulk write runs
 * in a single transaction. The factory for progress tasks is shared by all repositories of the
 * process behind a mutex.
 */
#include "BaseRepository.h"

#include "QVDatabaseQueue.h"
#include "QV_db.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>

#include <cxxabi.h>
#include <typeinfo>

namespace {

const QString kID = QStringLiteral("ID");

// Guards g_taskFactory, which any thread may replace while another starts a bulk write; every
// access below takes this lock.
QMutex g_taskFactoryMutex;
TaskNotificationFactory g_taskFactory;

// Returns a copy, so the caller runs the factory after the lock is released. A factory that itself
// calls setTaskNotificationFactory therefore does not deadlock on the non-recursive mutex.
TaskNotificationFactory taskFactory()
{
    QMutexLocker lock(&g_taskFactoryMutex);
    return g_taskFactory;
}

// The interface text of a key; empty when the strings table has none.
QString interfaceText(const QString& key)
{
    const QString text = Strings::text(key);
    return text == key ? QString() : text;
}

// Compact JSON keeps the parameters of a failed run on a single log line.
QString describe(const QVariantMap& parameters)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
}

// A column type cannot be bound or quoted in ALTER TABLE, so add_field writes it as it is and
// relies on this check. A type starts with a letter, goes on with letters, digits and spaces, and
// may end with one group of digits, commas and spaces in parentheses. "VARCHAR(255)" and
// "DECIMAL(10, 2)" pass; "TEXT; DROP" fails on the semicolon and "TEXT DEFAULT 'x'" on the quotes.
bool isPlainSqlType(const QString& type)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9 ]*(\([0-9, ]+\))?$)"));
    return type.size() <= 64 && pattern.match(type).hasMatch();
}

Error repositoryError(int code, const QString& description)
{
    return Error::withDescription(QStringLiteral("BaseRepository"), code, description);
}

// Runs the statement once with each set of parameters, in one transaction that a failing
// run rolls back; `report` logs the failure (with the parameters of the run that failed,
// none for a failing commit).
bool runForEach(QVDatabaseQueue& queue, const QList<QVariantMap>& data, const QString& sql,
                const std::function<void(const QString& reason, const QVariantMap* parameters)>& report)
{
    // Tells a failing run, already reported inside the transaction, from a failing commit, which
    // is reported afterwards; without it one failure could be logged twice.
    bool failed = false;
    Error transactionError;
    const bool committed = queue.inTransaction(
        [&](QVDatabase& db, bool& rollback) {
            // Prepared once and bound again for each set, so every map has to fit the same
            // parameters.
            QVStatement statement = db.prepareStatement(sql);
            for (const QVariantMap& parameters : data) {
                statement.bindParameters(parameters);
                if (!statement.execute()) {
                    report(db.lastErrorMessage(), &parameters);
                    // Both flags are set together: rollback tells the queue to undo the earlier
                    // runs, failed makes the function return false whatever inTransaction answers.
                    failed = rollback = true;
                    return;
                }
            }
        },
        &transactionError);
    if (!committed && !failed)
        report(transactionError.description(), nullptr);
    return committed && !failed;
}

// One statement writing a row's values; a failure is logged as `what` failed.
bool writeRow(QVDatabaseQueue* queue, const QString& sql, const BaseEntity& object, const char* what)
{
    // Read before entering the queue, so the database is not held while the entity builds its
    // values. Without a queue the result is false and nothing is logged here.
    const QVariantMap values = object.valuesDictionary();
    bool ok = false;
    if (queue) {
        queue->inDatabase([&](QVDatabase& db) {
            ok = db.executeUpdate(sql, values);
            if (!ok)
                QV_LOG_ERROR("error %1 in %2 : %3", QString::fromLatin1(what), db.databasePath(),
                             db.lastErrorMessage());
        });
    }
    return ok;
}

} // namespace

// --- Creation -------------------------------------------------------------------------

BaseRepository::BaseRepository(const QString& folderPath, const QString& accountID, const QString& databaseName,
                               const QString& migrationsBundle, StoredContent content)
    : m_databaseName(databaseName)
    , m_path(folderPath)
    , m_accountID(accountID)
{
    // open() reads the name, path and account members, so it can run only after the initializer
    // list has set them.
    open(migrationsBundle, content);
}

// Works out the folder and delegates to the constructor above. Here the identifier comes before
// the account, while folderForIdentifier takes the account first; both are strings, so a swap
// would compile without a warning.
BaseRepository::BaseRepository(DataKind kind, const QString& identifier, const QString& accountID,
                               const QString& databaseName, const QString& migrationsBundle)
    : BaseRepository(folderForIdentifier(kind, accountID, identifier), accountID, databaseName, migrationsBundle)
{
}

BaseRepository::~BaseRepository()
{
    // The queue is null when open() stopped early or could not open the file.
    if (m_databaseQueue)
        m_databaseQueue->close();
}

// Checks the account, then the folder, and only then touches the disk. Each early return leaves
// the queue null and the reason in m_openError, which inOneTransaction, updateBaseObject and
// writeRowsInOneTransaction hand to their callers.
void BaseRepository::open(const QString& migrationsBundle, StoredContent content)
{
    // Set before the checks, so ID() answers even for a repository that failed to open. A folder
    // ending in "/42" gives the ID "42".
    m_ID = FilePath::lastComponent(m_path);
    if (m_accountID.isEmpty()) {
        m_openError = repositoryError(1, QStringLiteral("no account identifier"));
        QV_LOG_ERROR("Repository %1 in %2 created without an account identifier", m_databaseName, m_path);
        return;
    }
    if (m_path.isEmpty()) {
        m_openError = repositoryError(2, QStringLiteral("no folder"));
        QV_LOG_ERROR("Repository %1 of account %2 has no folder", m_databaseName, m_accountID);
        return;
    }
    m_databasePath = FilePath::join(m_path, m_databaseName + QStringLiteral(".db"));
    // With stored content expected, this returns before the folder creation below, so a missing
    // folder is not created here as a side effect of looking for the database.
    if (content == StoredContent::Expected) {
        m_databaseQueue = QVDatabaseQueue::storedDatabaseQueueWithPath(m_databasePath, migrationsBundle, &m_openError);
        return;
    }
    if (!QFileInfo::exists(m_path))
        FilePath::makePath(m_path); // a failure shows when the file is opened
    m_databaseQueue = QVDatabaseQueue::databaseQueueWithPath(m_databasePath, migrationsBundle, &m_openError);
}

// An empty identifier means the folder of the whole kind for this account, not that of a single
// object.
QString BaseRepository::folderForIdentifier(DataKind kind, const QString& accountID, const QString& identifier)
{
    if (identifier.isEmpty())
        return FileSystem::pathForKind(kind, accountID);
    return FileSystem::objectFolder(kind, accountID, identifier);
}

QString BaseRepository::databaseNameForClassName(const QString& className)
{
    // Copied first because remove() edits the string in place. It takes out every occurrence,
    // matching case: "ContactRepository" gives "Contact".
    QString name = className;
    return name.remove(QStringLiteral("Repository"));
}

QString BaseRepository::ID() const
{
    return m_ID;
}

QString BaseRepository::_databaseName() const
{
    return m_databaseName;
}

// The new factory serves bulk writes that start later; one already running keeps the task it has.
// An empty function turns tasks off, as writeBulk tests the factory before calling it.
void BaseRepository::setTaskNotificationFactory(TaskNotificationFactory factory)
{
    QMutexLocker lock(&g_taskFactoryMutex);
    g_taskFactory = std::move(factory);
}

bool BaseRepository::hasTaskNotificationFactory()
{
    QMutexLocker lock(&g_taskFactoryMutex);
    return bool(g_taskFactory);
}

// The demangled C++ type name, used in log lines. When the class is polymorphic, typeid(*this)
// gives the most derived type, except during construction and destruction, where it gives the
// class whose constructor or destructor is running.
QString BaseRepository::repositoryClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails, so the result is still usable in a
    // log.
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // __cxa_demangle allocates with malloc, so the caller has to free the buffer; freeing null
    // does nothing. The name was copied into a QString just before.
    std::free(demangled);
    return name;
}

// --- Single rows ----------------------------------------------------------------------

void BaseRepository::initPK_QV_BaseObject(BaseEntity& object) const
{
    // Only a key column called ID is generated, and only while it holds no valid value. Other key
    // columns stay as the caller left them, and an ID set to an empty string counts as present,
    // because such a QVariant is valid.
    for (const QString& column : object.getPK()) {
        if (column == kID && !object.value(column).isValid())
            object.setValue(column, UUIDShort::UUIDShortString());
    }
}

// The key has to be filled before the SQL and the values are built from the object. The caller's
// object keeps the generated ID afterwards, even if the insert fails.
bool BaseRepository::insertBaseObject(BaseEntity& object)
{
    initPK_QV_BaseObject(object);
    return writeRow(m_databaseQueue.get(), QV_db::buildRequestInsertObject(object), object, "INSERTING");
}

bool BaseRepository::insertOrReplaceBaseObject(BaseEntity& object)
{
    // An object that carries its ID keeps it and can replace the stored row with that key; one
    // without an ID gets a new key first.
    initPK_QV_BaseObject(object);
    return writeRow(m_databaseQueue.get(), QV_db::buildRequestInsertOrReplaceObject(object), object,
                    "INSERT OR REPLACE");
}

// Runs work inside a transaction and rolls back when it returns false. The result is true only if
// work agreed and the transaction was committed.
bool BaseRepository::inOneTransaction(const std::function<bool()>& work, Error* error)
{
    if (!m_databaseQueue) {
        if (error)
            *error = m_openError;
        return false;
    }
    bool refused = false;
    // One assignment sets both flags: refused is kept for the return value, and rollback is what
    // the queue acts on.
    const bool committed =
        m_databaseQueue->inTransaction([&](QVDatabase&, bool& rollback) { refused = rollback = !work(); }, error);
    return committed && !refused;
}

// Unlike the inserts, this logs nothing and passes the database error to the caller. error is
// written only on failure, so a caller should not read it after a true result.
bool BaseRepository::updateBaseObject(const BaseEntity& object, Error* error)
{
    const QString sql = QV_db::buildRequestUpdateObject(object);
    const QVariantMap values = object.valuesDictionary();
    bool ok = false;
    if (!m_databaseQueue) {
        if (error)
            *error = m_openError;
        return false;
    }
    // lastError() is read inside the block, while this call still has the database; later, another
    // statement on the queue could have replaced it.
    m_databaseQueue->inDatabase([&](QVDatabase& db) {
        ok = db.executeUpdate(sql, values);
        if (!ok && error)
            *error = db.lastError();
    });
    return ok;
}

bool BaseRepository::deleteBaseObject(const BaseEntity& object)
{
    const QString sql = QV_db::buildRequestDeleteObject(object);
    // Only the key fields are bound, since the delete statement needs no other values.
    const QVariantMap keys = object.fieldsIDDictionary();
    bool ok = false;
    if (m_databaseQueue)
        m_databaseQueue->inDatabase([&](QVDatabase& db) { ok = db.executeUpdate(sql, keys); });
    return ok;
}

// withFilter is SQL text handed to the request builder, not a value to bind, so values inside it
// have to be quoted already.
bool BaseRepository::deleteAllBaseObject(const QString& table, const QString& withFilter)
{
    const QString sql = QV_db::buildRequestDeleteAllObject(table, withFilter);
    bool ok = false;
    if (m_databaseQueue)
        m_databaseQueue->inDatabase([&](QVDatabase& db) { ok = db.executeUpdate(sql); });
    return ok;
}

// Every read of this class ends up here. The result is true only if the query started and all its
// rows were read. onRow runs inside the queue's block and gets a result set that dies with it, so
// a callback must copy what it wants to keep.
bool BaseRepository::runQueryOn(const std::function<QVResultSet(QVDatabase&)>& execute,
                                const std::function<void(QVResultSet&)>& onRow)
{
    bool ok = false;
    if (!m_databaseQueue)
        return false;
    m_databaseQueue->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = execute(db);
        if (!rows.isValid())
            return;
        while (rows.next())
            onRow(rows);
        // next() returns false at the end of the rows and also on an error, and hasFailed() tells
        // the two apart. Rows read before an error have already been delivered, so a false result
        // can come with partial data.
        ok = !rows.hasFailed();
    });
    return ok;
}

bool BaseRepository::runQuery(const QString& sql, const QVariantMap& parameters,
                              const std::function<void(QVResultSet&)>& onRow)
{
    // Binds by parameter name; runQueryWithArguments is the counterpart that binds by position.
    return runQueryOn([&](QVDatabase& db) { return db.executeQuery(sql, parameters); }, onRow);
}

// Gives the first column of the first row. No row at all gives nullopt, while a NULL value gives
// 0, as SUM does over an empty set.
std::optional<qint64> BaseRepository::numberForQuery(const QString& sql, const QVariantList& arguments)
{
    std::optional<qint64> answer;
    runQueryWithArguments(sql, arguments, [&](QVResultSet& rows) {
        if (!answer)
            answer = rows.columnIndexIsNull(0) ? 0 : rows.stringForColumnIndex(0).toLongLong();
    });
    return answer;
}

// Asks the factory for a new entity on every row, so a callback may keep the pointer without the
// next row overwriting it. The factory must not return null, because the entity is used at once.
bool BaseRepository::loadRows(const QString& sql, const EntityFactory& withClass, const EntityBlock& onRow)
{
    return runQuery(sql, {}, [&](QVResultSet& rows) {
        EntityPtr row = withClass();
        row->loadFromResultSet(rows);
        onRow(row);
    });
}

bool BaseRepository::runQueryWithArguments(const QString& sql, const QVariantList& arguments,
                                           const std::function<void(QVResultSet&)>& onRow)
{
    return runQueryOn([&](QVDatabase& db) { return db.executeQueryWithArguments(sql, arguments); }, onRow);
}

// Without a callback the query still runs to its end, so the result tells whether it works.
bool BaseRepository::enumerateRows(const QString& sql, const QVariantList& arguments, const DictionaryBlock& onRow)
{
    return runQueryWithArguments(sql, arguments, [&](QVResultSet& rows) {
        if (onRow)
            onRow(rows.resultDictionary());
    });
}

// Runs an IN-style query over a list of any length. The SQL holds %1 where the placeholders
// belong, for example "SELECT * FROM Contact WHERE ID IN (%1)". The result counts the rows found,
// not the values given; an empty list runs no query and returns 0.
qint64 BaseRepository::enumerateInBatches(const QString& sql, const QVariantList& values, const DictionaryBlock& onRow)
{
    // Each value takes one placeholder, so no statement carries more than 999 bound values of the
    // list. 2500 values make three queries, with 999, 999 and 502 placeholders.
    constexpr qsizetype batchSize = 999;
    qint64 count = 0;
    for (qsizetype start = 0; start < values.size(); start += batchSize) {
        const QVariantList batch = values.mid(start, batchSize);
        // Three values give "?,?,?"; the list is sized from the batch because the last one is
        // usually shorter.
        const QStringList placeholders(batch.size(), QStringLiteral("?"));
        enumerateRows(sql.arg(placeholders.join(QLatin1Char(','))), batch, [&](const QVariantMap& row) {
            ++count;
            if (onRow)
                onRow(row);
        });
    }
    return count;
}

// Returns null both when no row matches and when the query fails. The filter is SQL text and may
// be empty, which takes whichever row comes first.
EntityPtr BaseRepository::firstBaseObject(const QString& filter, const QString& withTableName,
                                          const EntityFactory& withClass)
{
    QString sql = QStringLiteral("SELECT * FROM `%1`").arg(withTableName);
    if (!filter.isEmpty())
        sql = QStringLiteral("%1 WHERE %2").arg(sql, filter);
    sql += QStringLiteral(" LIMIT 1");
    EntityPtr first;
    loadRows(sql, withClass, [&](const EntityPtr& row) { first = row; });
    return first;
}

// Here the filter must not be empty, since WHERE is always written. Its ? marks take the arguments
// in order, so values need no quoting.
EntityPtr BaseRepository::firstBaseObject(const QString& filter, const QVariantList& arguments,
                                          const QString& withTableName, const EntityFactory& withClass)
{
    // The two-argument arg() fills both places in one pass, so a filter such as "Name LIKE '%1%'"
    // keeps its own %1. Two chained calls would replace it.
    const QString sql = QStringLiteral("SELECT * FROM `%1` WHERE %2 LIMIT 1").arg(withTableName, filter);
    EntityPtr first;
    runQueryWithArguments(sql, arguments, [&](QVResultSet& rows) {
        if (first)
            return;
        first = withClass();
        first->loadFromResultSet(rows);
    });
    return first;
}

EntityPtr BaseRepository::baseObjectByPK(const BaseEntity& object, const QString& withTableName,
                                         const EntityFactory& withClass)
{
    // Key values are bound, not written into the text: they compare exactly as stored
    // (dates in their column text) and cannot change the statement. The text depends
    // only on the table and its key columns, so each thread builds it once per table.
    struct KeyedSelect
    {
        QStringList keys;
        QString sql;
    };
    // One cache per thread needs no lock. It is keyed by table name and lives as long as the
    // thread, shared by all repositories that thread uses.
    thread_local QHash<QString, KeyedSelect> selects;
    const QStringList keys = object.getPK();
    KeyedSelect& select = selects[withTableName];
    // An empty text means a new entry; differing keys mean the same table was last asked for with
    // other key columns, so the text is built again. Table Contact with key ID gives "SELECT *
    // FROM `Contact` WHERE `ID` = ? LIMIT 1".
    if (select.sql.isEmpty() || select.keys != keys) {
        QString condition;
        for (const QString& column : keys) {
            if (!condition.isEmpty())
                condition += QLatin1String(" AND ");
            condition += QStringLiteral("`%1` = ?").arg(column);
        }
        select.keys = keys;
        select.sql = QStringLiteral("SELECT * FROM `%1`").arg(withTableName);
        if (!condition.isEmpty())
            select.sql += QStringLiteral(" WHERE %1").arg(condition);
        select.sql += QStringLiteral(" LIMIT 1");
    }
    QVariantList values;
    values.reserve(keys.size());
    // Values follow the order of keys, which is also the order of the ? marks; changing one order
    // without the other would compare values with the wrong columns.
    for (const QString& column : keys)
        values.append(object.value(column));
    EntityPtr found;
    runQueryWithArguments(select.sql, values, [&](QVResultSet& rows) {
        found = withClass();
        found->loadFromResultSet(rows);
    });
    return found;
}

// The dictionary form of firstBaseObject, for callers without an entity class. An empty map means
// no row or a failed query.
QVariantMap BaseRepository::baseObjectWithFilter(const QString& filter, const QString& withTableName)
{
    QString sql = QStringLiteral("SELECT * FROM `%1`").arg(withTableName);
    if (!filter.isEmpty())
        sql = QStringLiteral("%1 WHERE %2").arg(sql, filter);
    sql += QStringLiteral(" LIMIT 1");
    QVariantMap first;
    runQuery(sql, {}, [&](QVResultSet& rows) { first = rows.resultDictionary(); });
    return first;
}

// --- Bulk writes ----------------------------------------------------------------------

bool BaseRepository::writeBulk(BulkWrite kind, const RowSource& rows, bool withTask)
{
    // Nothing to write counts as success, and the return also protects rows.at(0) below.
    if (rows.count == 0)
        return true;
    // The first row supplies the table name and the statement for the whole batch, so the other
    // rows have to fit the same SQL.
    const BaseEntity& first = rows.at(0);
    const QString table = first.getBaseName();
    QString sql;
    const char* errorLine = nullptr;
    switch (kind) {
    case BulkWrite::Insert:
        sql = QV_db::buildRequestInsertObject(first);
        errorLine = "ERROR INSERT BULK %1 : TABLE %2";
        break;
    case BulkWrite::InsertOrReplace:
        sql = QV_db::buildRequestInsertOrReplaceObject(first);
        errorLine = "ERROR INSERT OR REPLACE BULK %1 : TABLE %2";
        break;
    case BulkWrite::Update:
        sql = QV_db::buildRequestUpdateObject(first);
        errorLine = "ERROR UPDATE BULK %1 : TABLE %2";
        break;
    case BulkWrite::Delete:
        sql = QV_db::buildRequestDeleteObject(first);
        break;
    }
    // Delete leaves errorLine null and logs its own fixed text, so the null pointer never reaches
    // the logger.
    const auto logFailure = [&](const QString& message, const QString& failedTable) {
        if (kind == BulkWrite::Delete)
            QV_LOG_ERROR("ERROR DELETE BULK : TABLE %1", failedTable);
        else
            QV_LOG_ERROR(errorLine, message, failedTable);
    };

    // Stays null when no task is wanted, no factory is set or the factory gives none; each later
    // use tests it.
    std::shared_ptr<TaskNotification> task;
    QString taskName;
    if (withTask) {
        if (const TaskNotificationFactory factory = taskFactory())
            task = factory();
        if (task) {
            taskName = QStringLiteral("%1 %2").arg(interfaceText(QStringLiteral("Bulk_Update")), interfaceText(table));
            task->setName(taskName);
            task->didBegin();
        }
    }
    if (kind == BulkWrite::Delete)
        QV_LOG_DEBUG("Start delete bulk base %1", table);

    // failed marks an error already logged for a row or for preparing the statement; a false
    // committed without it means the transaction itself failed and still has to be logged. Without
    // a queue both stay false, and the task that has begun is ended as unsuccessful.
    bool failed = false;
    bool committed = false;
    if (m_databaseQueue) {
        Error transactionError;
        committed = m_databaseQueue->inTransaction(
            [&](QVDatabase& db, bool& rollback) {
                QVStatement statement = db.prepareStatement(sql);
                if (!statement.isValid()) {
                    logFailure(db.lastErrorMessage(), table);
                    failed = rollback = true;
                    return;
                }
                // Parameters are found once by name; each row then binds by position.
                QList<int> columnOfParameter;
                // SQL parameters count from 1, list positions from 0, hence the p - 1 when
                // binding. A name the schema does not know gives a negative index, which is later
                // bound as an empty value.
                for (int p = 1; p <= statement.parameterCount(); ++p)
                    columnOfParameter.append(first.schema().indexOf(statement.parameterName(p)));

                const qsizetype total = rows.count;
                for (qsizetype i = 0; i < total; ++i) {
                    const BaseEntity& row = rows.at(i);
                    const qsizetype position = i + 1;
                    if (kind == BulkWrite::Delete)
                        QV_LOG_DEBUG("Delete bulk base %1 : %2/%3", table, position, total);
                    if (task) {
                        // Progress is the share of rows including the current one: row 30 of 120
                        // reports 0.25.
                        task->didProgress(float(position) / float(total));
                        // Renaming only every 50 rows and at the last one limits the updates: 120
                        // rows rename the task at 50, 100 and 120.
                        if (position % 50 == 0 || position == total)
                            task->setName(QStringLiteral("%1 : %2/%3").arg(taskName).arg(position).arg(total));
                    }
                    // Column positions were looked up in the first row's schema and hold only for
                    // rows using that same schema object. A row with another one is bound by name,
                    // which is slower but does not depend on column order.
                    if (&row.schema() == &first.schema()) {
                        for (int p = 1; p <= columnOfParameter.size(); ++p) {
                            const int column = columnOfParameter.at(p - 1);
                            if (column < 0)
                                statement.bind(p, QVariant());
                            else
                                statement.bind(p, kind == BulkWrite::Delete ? row.value(column)
                                                                            : row.parameterValue(column));
                        }
                    } else {
                        statement.bindParameters(kind == BulkWrite::Delete ? row.fieldsIDDictionary()
                                                                           : row.valuesDictionary());
                    }
                    if (!statement.execute()) {
                        // Names the failing row's own table, which may differ from that of the
                        // first row.
                        logFailure(db.lastErrorMessage(), row.getBaseName());
                        failed = rollback = true;
                        return;
                    }
                }
            },
            &transactionError);
        if (!committed && !failed)
            logFailure(transactionError.description(), table);
    }
    const bool ok = committed && !failed;
    if (kind == BulkWrite::Delete && ok)
        QV_LOG_DEBUG("Delete bulk base successful");
    // Runs after success and failure alike, so a task that has begun is also ended.
    if (task) {
        task->didEndSuccessfully(ok);
        task->isProgressEnabled(false);
        task->setKind(1);
    }
    return ok;
}

// Like writeBulk, but each entity writes its complete SQL, values included. Nothing is prepared or
// bound, so rows may differ in table and columns, at the cost of parsing a statement per row.
bool BaseRepository::writeManualBulk(BulkWrite kind, const RowSource& rows)
{
    if (rows.count == 0)
        return true;
    if (!m_databaseQueue)
        return false;
    bool failed = false;
    Error transactionError;
    const bool committed = m_databaseQueue->inTransaction(
        [&](QVDatabase& db, bool& rollback) {
            for (qsizetype i = 0; i < rows.count; ++i) {
                const BaseEntity& row = rows.at(i);
                const QString sql = kind == BulkWrite::Insert   ? row.getQueryInsert()
                                    : kind == BulkWrite::Update ? row.getQueryUpdate()
                                                                : row.getRequestDelete();
                if (db.executeUpdate(sql))
                    continue;
                if (kind == BulkWrite::Insert)
                    QV_LOG_ERROR("ERROR INSERT BULK %1 : TABLE %2", db.lastErrorMessage(), row.getBaseName());
                else if (kind == BulkWrite::Update)
                    QV_LOG_ERROR("ERROR UPDATE BULK %1 : TABLE %2", db.lastErrorMessage(), row.getBaseName());
                else
                    QV_LOG_ERROR("ERROR DELETE BULK : TABLE %1", row.getBaseName());
                // The first failing row ends the loop and undoes the rows written before it.
                failed = rollback = true;
                return;
            }
        },
        &transactionError);
    if (!committed && !failed)
        QV_LOG_ERROR("ERROR BULK %1 : TABLE %2", transactionError.description(), rows.at(0).getBaseName());
    return committed && !failed;
}

// Writes a mixed list of inserts, updates and deletes in list order. A failing row does not stop
// the others and does not ask for a rollback: the rows that worked are committed, and the result
// is false with the first error. A caller that needs all or nothing should use inOneTransaction.
bool BaseRepository::writeRowsInOneTransaction(const QList<RowWrite>& writes, Error* error)
{
    if (writes.isEmpty())
        return true;
    if (!m_databaseQueue) {
        if (error)
            *error = m_openError;
        return false;
    }
    Error firstFailure;
    Error transactionError;
    const bool committed = m_databaseQueue->inTransaction(
        [&](QVDatabase& db, bool&) {
            for (const RowWrite& write : writes) {
                // The pointer is used unchecked, so each write must name an entity. An insert may
                // also change it by filling in its ID.
                BaseEntity& row = *write.row;
                bool ok = false;
                switch (write.kind) {
                case RowWriteKind::Insert:
                    initPK_QV_BaseObject(row);
                    ok = db.executeUpdate(QV_db::buildRequestInsertObject(row), row.valuesDictionary());
                    break;
                case RowWriteKind::Update:
                    ok = db.executeUpdate(QV_db::buildRequestUpdateObject(row), row.valuesDictionary());
                    break;
                case RowWriteKind::Delete:
                    ok = db.executeUpdate(QV_db::buildRequestDeleteObject(row), row.fieldsIDDictionary());
                    break;
                }
                if (ok)
                    continue;
                QV_LOG_ERROR("error WRITING %1 in %2 : %3", row.getBaseName(), db.databasePath(),
                             db.lastErrorMessage());
                // Later failures are logged but do not replace the first, which is often the cause
                // of the others.
                if (firstFailure.isNull())
                    firstFailure = db.lastError();
            }
        },
        &transactionError);
    // Covers a transaction that failed although each row worked, and makes sure the caller gets a
    // non-null error even if the queue gave none. Code 1 also stands for a missing account in
    // open(), so the code alone does not identify the cause.
    if (!committed && firstFailure.isNull())
        firstFailure = transactionError.isNull() ? Error::withDescription(QStringLiteral("BaseRepository"), 1,
                                                                          QStringLiteral("transaction failed"))
                                                 : transactionError;
    if (!firstFailure.isNull() && error)
        *error = firstFailure;
    return committed && firstFailure.isNull();
}

// The maps are bound by name to the caller's query, all in one transaction, so one failing map
// undoes the whole call. An empty list succeeds even when the database is not open.
bool BaseRepository::insertBulkBaseObject(const QList<QVariantMap>& data, const QString& withQuery)
{
    if (data.isEmpty())
        return true;
    if (!m_databaseQueue)
        return false;
    return runForEach(*m_databaseQueue, data, withQuery, [&](const QString& reason, const QVariantMap*) {
        QV_LOG_ERROR("ERROR INSERT BULK %1 : REPOSITROY %2 QUERY : %3", reason, repositoryClassName(), withQuery);
    });
}

// Does the same work as insertBulkBaseObject but logs the parameters of the failing run; a failing
// commit belongs to no single run and logs an empty object.
bool BaseRepository::executeBulkWithData(const QList<QVariantMap>& data, const QString& usingQuery)
{
    if (data.isEmpty())
        return true;
    if (!m_databaseQueue)
        return false;
    return runForEach(*m_databaseQueue, data, usingQuery, [&](const QString& reason, const QVariantMap* parameters) {
        QV_LOG_ERROR("ERROR INSERT BULK %1 : Query : %2 - Object : %3", reason, usingQuery,
                     parameters ? describe(*parameters) : QString());
    });
}

// --- Queries ----------------------------------------------------------------------------

EntityList BaseRepository::allBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, int withStart,
                                                   int withNb, const QString& withTableName,
                                                   const EntityFactory& withClass)
{
    // The success flag is dropped here, so an empty list can mean no rows or a failed query.
    // Callers that must tell them apart use getAllBaseObject.
    EntityList list;
    getAllBaseObject(list, filter, withOrderBy, withStart, withNb, withTableName, withClass);
    return list;
}

EntityList BaseRepository::allBaseObjectWithTableName(const QString& table, const EntityFactory& withClass)
{
    return allBaseObjectWithFilter(QString(), QString(), 0, 0, table, withClass);
}

EntityList BaseRepository::allBaseObjectWithFilter(const QString& filter, const QString& withTableName,
                                                   const EntityFactory& withClass)
{
    return allBaseObjectWithFilter(filter, QString(), 0, 0, withTableName, withClass);
}

// Appends to list without clearing it, so several calls can collect into one list. After a false
// result it may hold the rows read before the error.
bool BaseRepository::getAllBaseObject(EntityList& list, const QString& withFilter, const QString& withOrderBy,
                                      int withStart, int withNb, const QString& withTableName,
                                      const EntityFactory& withClass)
{
    const QString sql = QV_db::buildRequestGetAllObject(withTableName, withFilter, withOrderBy, withStart, withNb);
    return loadRows(sql, withClass, [&](const EntityPtr& row) { list.append(row); });
}

bool BaseRepository::getAllBaseObject(EntityList& list, const QString& withTableName, const EntityFactory& withClass)
{
    return getAllBaseObject(list, QString(), QString(), 0, 0, withTableName, withClass);
}

// Mind the order of the strings: here the filter comes before the table, while the overload
// without a filter takes the table right after the list.
bool BaseRepository::getAllBaseObject(EntityList& list, const QString& withFilter, const QString& withTableName,
                                      const EntityFactory& withClass)
{
    return getAllBaseObject(list, withFilter, QString(), 0, 0, withTableName, withClass);
}

EntityList BaseRepository::baseObjectsWithTable(const QString& table, const EntityFactory& andClass)
{
    EntityList list;
    getAllBaseObject(list, table, andClass);
    return list;
}

EntityList BaseRepository::allBaseObjectWithFilter(const QString& filter, const QString& withOrderBy,
                                                   const QString& withGroupBy, int withStart, int withNb,
                                                   const QString& withTableName, const EntityFactory& withClass,
                                                   const EntityBlock& usingBlock)
{
    const QString sql =
        QV_db::buildRequestGetAllObject(withTableName, filter, withOrderBy, withGroupBy, withStart, withNb);
    EntityList list;
    // The block sees each entity before it joins the list. Both refer to the same object, so
    // changes made by the block show up in the returned list.
    loadRows(sql, withClass, [&](const EntityPtr& row) {
        if (usingBlock)
            usingBlock(row);
        list.append(row);
    });
    return list;
}

EntityList BaseRepository::allBaseObjectWithTableName(const QString& table, const EntityFactory& withClass,
                                                      const EntityBlock& usingBlock)
{
    return allBaseObjectWithFilter(QString(), QString(), QString(), 0, 0, table, withClass, usingBlock);
}

EntityList BaseRepository::allBaseObjectWithFilter(const QString& filter, const QString& withTableName,
                                                   const EntityFactory& withClass, const EntityBlock& usingBlock)
{
    return allBaseObjectWithFilter(filter, QString(), QString(), 0, 0, withTableName, withClass, usingBlock);
}

EntityList BaseRepository::allBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, int withStart,
                                                   int withNb, const QString& withTableName,
                                                   const EntityFactory& withClass, const EntityBlock& usingBlock)
{
    // The extra empty string is the group-by argument and selects the overload that does the work;
    // without it this method would call itself without end.
    return allBaseObjectWithFilter(filter, withOrderBy, QString(), withStart, withNb, withTableName, withClass,
                                   usingBlock);
}

// Hands over rows one at a time and keeps none, so a large table does not have to fit in memory. A
// failed query is not reported; the block is then called for fewer rows or not at all.
void BaseRepository::enumerateBaseObjectWithFilter(const QString& filter, const QString& withOrderBy,
                                                   const QString& withGroupBy, int withStart, int withNb,
                                                   const QString& withTableName, const EntityFactory& withClass,
                                                   const EntityBlock& usingBlock)
{
    const QString sql =
        QV_db::buildRequestGetAllObject(withTableName, filter, withOrderBy, withGroupBy, withStart, withNb);
    loadRows(sql, withClass, [&](const EntityPtr& row) {
        if (usingBlock)
            usingBlock(row);
    });
}

void BaseRepository::enumerateBaseObjectWithTableName(const QString& table, const EntityFactory& withClass,
                                                      const EntityBlock& usingBlock)
{
    enumerateBaseObjectWithFilter(QString(), QString(), QString(), 0, 0, table, withClass, usingBlock);
}

void BaseRepository::enumerateBaseObjectWithTableName(const QString& table, const QString& withFilter,
                                                      const EntityFactory& withClass, const EntityBlock& usingBlock)
{
    enumerateBaseObjectWithFilter(withFilter, QString(), QString(), 0, 0, table, withClass, usingBlock);
}

// Gives each row as a dictionary of its columns, with no entity class involved.
void BaseRepository::enumerateBaseObjectWithFilter(const QString& filter, const QString& withOrderBy,
                                                   const QString& withGroupBy, int withStart, int withNb,
                                                   const QString& withTableName,
                                                   const DictionaryBlock& usingDictionaryBlock)
{
    const QString sql =
        QV_db::buildRequestGetAllObject(withTableName, filter, withOrderBy, withGroupBy, withStart, withNb);
    runQuery(sql, {}, [&](QVResultSet& rows) {
        if (usingDictionaryBlock)
            usingDictionaryBlock(rows.resultDictionary());
    });
}

void BaseRepository::enumerateBaseObjectWithTableName(const QString& table, const DictionaryBlock& usingDictionaryBlock)
{
    enumerateBaseObjectWithFilter(QString(), QString(), QString(), 0, 0, table, usingDictionaryBlock);
}

void BaseRepository::enumerateBaseObjectWithTableName(const QString& table, const QString& withFilter,
                                                      const DictionaryBlock& usingDictionaryBlock)
{
    enumerateBaseObjectWithFilter(withFilter, QString(), QString(), 0, 0, table, usingDictionaryBlock);
}

// Selection and table go into the text unquoted, so expressions and joins can be used; a name that
// needs quoting has to arrive quoted.
void BaseRepository::enumerateBaseObjectWithTableNameUsingSelection(const QString& table, const QString& usingSelection,
                                                                    const DictionaryBlock& usingDictionaryBlock)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(usingSelection, table);
    runQuery(sql, {}, [&](QVResultSet& rows) {
        if (usingDictionaryBlock)
            usingDictionaryBlock(rows.resultDictionary());
    });
}

// Returns -1 when the count could not be read, including when no database is open, so 0 always
// means that nothing matched. Tests for an empty table should compare with 0 and not just check
// for a positive number.
qint64 BaseRepository::countBaseObject(const QString& filter, const QString& withTableName)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(withTableName);
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE %1").arg(filter);
    qint64 count = -1;
    // Only the first row is used. A filter that ends in a GROUP BY returns one count per group,
    // and the later ones are ignored.
    bool first = true;
    runQuery(sql, {}, [&](QVResultSet& rows) {
        if (first)
            count = rows.longLongIntForColumnIndex(0);
        first = false;
    });
    return count;
}

// --- Schema changes -------------------------------------------------------------------

bool BaseRepository::register_diff_add_field(const QString&, const QString&, const QString&, const QString&)
{
    // Records nothing and reports success; add_field calls this before altering the table and does
    // not look at the answer.
    return true;
}

// Names and types cannot be bound as parameters in ALTER TABLE, so all three are checked before
// any text is built. False means either a refused argument, which is logged, or a statement that
// did not run.
bool BaseRepository::add_field(const QString& field, const QString& data_type, const QString& table)
{
    if (!QV_db::isPlainIdentifier(field) || !QV_db::isPlainIdentifier(table) || !isPlainSqlType(data_type)) {
        QV_LOG_WARN("Refused to add column '%1' of type '%2' to table '%3'", field, data_type, table);
        return false;
    }
    register_diff_add_field(field, table, field, data_type);
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                            .arg(QV_db::quoteIdentifier(table), QV_db::quoteIdentifier(field), data_type);
    bool ok = false;
    if (m_databaseQueue)
        m_databaseQueue->inDatabase([&](QVDatabase& db) { ok = db.executeUpdate(sql); });
    return ok;
}

// Takes the same precautions as add_field, minus the type. Dropping a column also discards the
// values stored in it.
bool BaseRepository::drop_field(const QString& field, const QString& table)
{
    if (!QV_db::isPlainIdentifier(field) || !QV_db::isPlainIdentifier(table)) {
        QV_LOG_WARN("Refused to drop column '%1' from table '%2'", field, table);
        return false;
    }
    const QString sql =
        QStringLiteral("ALTER TABLE %1 DROP %2").arg(QV_db::quoteIdentifier(table), QV_db::quoteIdentifier(field));
    bool ok = false;
    if (m_databaseQueue)
        m_databaseQueue->inDatabase([&](QVDatabase& db) { ok = db.executeUpdate(sql); });
    return ok;
}

// A contact field is stored as its own column in Contact, named by the field's ID, with the SQL
// type derived from its numeric Type. The ID has to pass add_field's identifier check.
bool BaseRepository::on_insert_contact_field(const BaseEntity& field)
{
    return add_field(field.ID().toString(), QV_db::get_sqlite_type(field.value(QStringLiteral("Type")).toInt()),
                     QStringLiteral("Contact"));
}

// Recipient and ExcludeRecipient both get the column. The second is tried only after the first
// worked, and true means that both tables were changed.
bool BaseRepository::on_insert_recipient_field(const BaseEntity& field)
{
    const QString name = field.ID().toString();
    const QString type = QV_db::get_sqlite_type(field.value(QStringLiteral("Type")).toInt());
    return add_field(name, type, QStringLiteral("Recipient")) &&
           add_field(name, type, QStringLiteral("ExcludeRecipient"));
}
