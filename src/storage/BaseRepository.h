#pragma once

#include "BaseEntity.h"
#include "core/DataKind.h"
#include "core/Error.h"
#include "core/TaskNotification.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

class QVDatabase;
class QVDatabaseQueue;
class QVResultSet;

// The base of every repository: one object per database file, owning the file's
// database queue and offering generic operations on the rows of its tables. Every
// operation runs its statement on the file's serial queue and returns once it has
// run, so a repository may be called from any thread.
//
// Query callbacks run on that queue, one row at a time, while the query holds it: a
// callback must not call the same repository.
//
// A repository whose file could not be opened or migrated has no queue: it logged
// why (openError() keeps it), and every operation reports failure (false, -1, null,
// an empty list) instead of working on a missing or half-built schema.
class BaseRepository
{
public:
    // Makes a new, cleared row of a class: the "row class" argument of the queries.
    using EntityFactory = std::function<EntityPtr()>;
    using EntityBlock = std::function<void(const EntityPtr&)>;
    using DictionaryBlock = std::function<void(const QVariantMap&)>;

    template <typename T>
    requires std::derived_from<T, BaseEntity>
    static EntityFactory entityClass()
    {
        return [] { return std::make_shared<T>(); };
    }

    // What the file is known to hold before it is opened.
    enum class StoredContent
    {
        // Nothing known: a file that is missing is made, with its tables.
        MayBeMade,
        // Entries stored earlier (its metadata counts them): a file missing, emptied or
        // without its tables lost them, and is not opened (QVDatabaseQueue::
        // storedDatabaseQueueWithPath), so that no reader takes it for an empty one.
        Expected
    };

    // The repository of the file "<databaseName>.db" in `folderPath` (created when
    // missing). `migrationsBundle` locates the schema scripts; empty means the
    // compiled-in ":/DB_<databaseName>".
    BaseRepository(const QString& folderPath, const QString& accountID, const QString& databaseName,
                   const QString& migrationsBundle = QString(), StoredContent content = StoredContent::MayBeMade);
    // The same in the account's folder of the kind, followed by the identifier
    // (folderForIdentifier).
    BaseRepository(DataKind kind, const QString& identifier, const QString& accountID, const QString& databaseName,
                   const QString& migrationsBundle = QString());
    virtual ~BaseRepository();
    BaseRepository(const BaseRepository&) = delete;
    BaseRepository& operator=(const BaseRepository&) = delete;

    // <root>/Data/<account>/<kind folder>, followed by the identifier as a sub-folder
    // when it is not empty. Null without a data root or for an unsafe identifier.
    static QString folderForIdentifier(DataKind kind, const QString& accountID, const QString& identifier);
    // The class name with every "Repository" removed: "CampaignRepository" → "Campaign".
    static QString databaseNameForClassName(const QString& className);

    // The last path component of the folder.
    virtual QString ID() const;
    virtual QString _databaseName() const;

    std::shared_ptr<QVDatabaseQueue> databaseQueue() const { return m_databaseQueue; }
    void setDatabaseQueue(std::shared_ptr<QVDatabaseQueue> queue) { m_databaseQueue = std::move(queue); }
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QString accountID() const { return m_accountID; }
    void setAccountID(const QString& accountID) { m_accountID = accountID; }
    QString databasePath() const { return m_databasePath; }
    // Why the repository has no queue; no error when it has one.
    Error openError() const { return m_openError; }

    // Shows long bulk updates in the task area (set by the shell).
    static void setTaskNotificationFactory(TaskNotificationFactory factory);
    static bool hasTaskNotificationFactory();

    // Runs `work` in one transaction of the database: the operations of this repository
    // that `work` calls join it, so that they are all kept or none is. `work` answers
    // false to undo everything. False when it did, or when the transaction could not
    // begin or commit (`error` then says why); nothing is kept then.
    bool inOneTransaction(const std::function<bool()>& work, Error* error = nullptr);

    // --- Single rows ------------------------------------------------------------------

    // Gives a key column named "ID" that holds nothing a new short identifier.
    void initPK_QV_BaseObject(BaseEntity& object) const;

    // Fills a missing "ID" first; the row keeps it.
    bool insertBaseObject(BaseEntity& object);
    // A stored row with the same key is replaced as a whole.
    bool insertOrReplaceBaseObject(BaseEntity& object);
    // True also when no row has the key; `error` receives the connection's error.
    bool updateBaseObject(const BaseEntity& object, Error* error = nullptr);
    bool deleteBaseObject(const BaseEntity& object);
    bool deleteAllBaseObject(const QString& table, const QString& withFilter);

    // The first row of the table (matching the filter when one is given), or null.
    EntityPtr firstBaseObject(const QString& filter, const QString& withTableName, const EntityFactory& withClass);
    // The same with the filter's positional arguments ("?") bound, never written into it.
    EntityPtr firstBaseObject(const QString& filter, const QVariantList& arguments, const QString& withTableName,
                              const EntityFactory& withClass);
    // The row whose key columns equal those of `object`; null when a key value is
    // missing or no row matches.
    EntityPtr baseObjectByPK(const BaseEntity& object, const QString& withTableName, const EntityFactory& withClass);
    // The first row as column name to value; empty when none.
    QVariantMap baseObjectWithFilter(const QString& filter, const QString& withTableName);

    template <typename T> std::shared_ptr<T> firstBaseObject(const QString& filter, const QString& withTableName)
    {
        return std::static_pointer_cast<T>(firstBaseObject(filter, withTableName, entityClass<T>()));
    }
    template <typename T>
    std::shared_ptr<T> firstBaseObject(const QString& filter, const QVariantList& arguments,
                                       const QString& withTableName)
    {
        return std::static_pointer_cast<T>(firstBaseObject(filter, arguments, withTableName, entityClass<T>()));
    }
    template <typename T> std::shared_ptr<T> baseObjectByPK(const BaseEntity& object, const QString& withTableName)
    {
        return std::static_pointer_cast<T>(baseObjectByPK(object, withTableName, entityClass<T>()));
    }

    // --- Bulk writes --------------------------------------------------------------------
    // One exclusive transaction per call; the statement is prepared once, from the
    // first row, and every row must be of the first row's class. On the first failing
    // row everything is rolled back, one error line is logged and the answer is false.
    // An empty list answers true. Missing identifiers are not filled.

    template <typename T> bool insertBulkBaseObject(const QList<std::shared_ptr<T>>& objects)
    {
        return writeBulk(BulkWrite::Insert, rowsOf(objects));
    }
    template <typename T> bool insertOrReplaceBulkBaseObject(const QList<std::shared_ptr<T>>& objects)
    {
        return writeBulk(BulkWrite::InsertOrReplace, rowsOf(objects));
    }
    template <typename T> bool updateBulkBaseObject(const QList<std::shared_ptr<T>>& objects)
    {
        return writeBulk(BulkWrite::Update, rowsOf(objects));
    }
    // The same, shown in the task area with its progress.
    template <typename T> bool updateBulkBaseObjectWithTask(const QList<std::shared_ptr<T>>& objects)
    {
        return writeBulk(BulkWrite::Update, rowsOf(objects), true);
    }
    template <typename T> bool deleteBulkBaseObject(const QList<std::shared_ptr<T>>& objects)
    {
        return writeBulk(BulkWrite::Delete, rowsOf(objects));
    }
    // Each row's own complete statement (getQueryInsert, getQueryUpdate,
    // getRequestDelete); a row without one fails the call.
    template <typename T> bool insertManualBulkBaseObject(const QList<std::shared_ptr<T>>& objects)
    {
        return writeManualBulk(BulkWrite::Insert, rowsOf(objects));
    }
    template <typename T> bool updateManualBulkBaseObject(const QList<std::shared_ptr<T>>& objects)
    {
        return writeManualBulk(BulkWrite::Update, rowsOf(objects));
    }
    template <typename T> bool deleteManualBulkBaseObject(const QList<std::shared_ptr<T>>& objects)
    {
        return writeManualBulk(BulkWrite::Delete, rowsOf(objects));
    }
    // Inserts, updates and deletes of rows of any tables, in this order, in one
    // exclusive transaction, so that readers never see half of a change. A statement
    // that fails is logged and the others still run (a row that cannot be written
    // must not hold back the rest); the answer is true when every statement ran and
    // the transaction committed, and `error` receives the first failure. Inserted rows
    // get a missing "ID" as insertBaseObject gives it.
    enum class RowWriteKind
    {
        Insert,
        Update,
        Delete
    };
    struct RowWrite
    {
        RowWriteKind kind;
        EntityPtr row;
    };
    bool writeRowsInOneTransaction(const QList<RowWrite>& writes, Error* error = nullptr);
    // One statement run with each map's named parameters.
    bool insertBulkBaseObject(const QList<QVariantMap>& data, const QString& withQuery);
    bool executeBulkWithData(const QList<QVariantMap>& data, const QString& usingQuery);

    // --- Queries ----------------------------------------------------------------------
    // Filter, order and grouping are SQL texts written by the caller (never outside
    // data); a null or empty one is left out. The order is always descending; a count
    // above 0 limits the rows, after skipping `start` rows when start is above 0.

    EntityList allBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, int withStart, int withNb,
                                       const QString& withTableName, const EntityFactory& withClass);
    EntityList allBaseObjectWithTableName(const QString& table, const EntityFactory& withClass);
    EntityList allBaseObjectWithFilter(const QString& filter, const QString& withTableName,
                                       const EntityFactory& withClass);
    // Append to `list`; false when the query failed or the repository has no queue.
    bool getAllBaseObject(EntityList& list, const QString& withFilter, const QString& withOrderBy, int withStart,
                          int withNb, const QString& withTableName, const EntityFactory& withClass);
    bool getAllBaseObject(EntityList& list, const QString& withTableName, const EntityFactory& withClass);
    bool getAllBaseObject(EntityList& list, const QString& withFilter, const QString& withTableName,
                          const EntityFactory& withClass);
    EntityList baseObjectsWithTable(const QString& table, const EntityFactory& andClass);

    // Each row goes to the callback before it joins the list.
    EntityList allBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, const QString& withGroupBy,
                                       int withStart, int withNb, const QString& withTableName,
                                       const EntityFactory& withClass, const EntityBlock& usingBlock);
    EntityList allBaseObjectWithTableName(const QString& table, const EntityFactory& withClass,
                                          const EntityBlock& usingBlock);
    EntityList allBaseObjectWithFilter(const QString& filter, const QString& withTableName,
                                       const EntityFactory& withClass, const EntityBlock& usingBlock);
    EntityList allBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, int withStart, int withNb,
                                       const QString& withTableName, const EntityFactory& withClass,
                                       const EntityBlock& usingBlock);

    // Rows to the callback only, no list.
    void enumerateBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, const QString& withGroupBy,
                                       int withStart, int withNb, const QString& withTableName,
                                       const EntityFactory& withClass, const EntityBlock& usingBlock);
    void enumerateBaseObjectWithTableName(const QString& table, const EntityFactory& withClass,
                                          const EntityBlock& usingBlock);
    void enumerateBaseObjectWithTableName(const QString& table, const QString& withFilter,
                                          const EntityFactory& withClass, const EntityBlock& usingBlock);

    // Rows as column name to value (null for NULL).
    void enumerateBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, const QString& withGroupBy,
                                       int withStart, int withNb, const QString& withTableName,
                                       const DictionaryBlock& usingDictionaryBlock);
    void enumerateBaseObjectWithTableName(const QString& table, const DictionaryBlock& usingDictionaryBlock);
    void enumerateBaseObjectWithTableName(const QString& table, const QString& withFilter,
                                          const DictionaryBlock& usingDictionaryBlock);
    // "SELECT <selection> FROM <table>".
    void enumerateBaseObjectWithTableNameUsingSelection(const QString& table, const QString& usingSelection,
                                                        const DictionaryBlock& usingDictionaryBlock);

    template <typename T> QList<std::shared_ptr<T>> allBaseObjectWithTableName(const QString& table)
    {
        return castEntities<T>(allBaseObjectWithTableName(table, entityClass<T>()));
    }
    template <typename T>
    QList<std::shared_ptr<T>> allBaseObjectWithFilter(const QString& filter, const QString& withTableName)
    {
        return castEntities<T>(allBaseObjectWithFilter(filter, withTableName, entityClass<T>()));
    }
    template <typename T>
    QList<std::shared_ptr<T>> allBaseObjectWithFilter(const QString& filter, const QString& withOrderBy, int withStart,
                                                      int withNb, const QString& withTableName)
    {
        return castEntities<T>(
            allBaseObjectWithFilter(filter, withOrderBy, withStart, withNb, withTableName, entityClass<T>()));
    }
    // Rows of the entity's own table, appended to the list.
    template <typename Row>
    bool getAllRows(QList<std::shared_ptr<Row>>& list, const QString& filter, const QString& orderBy, int start,
                    int count)
    {
        EntityList rows;
        const bool ok =
            getAllBaseObject(rows, filter, orderBy, start, count, Row::entitySchema().tableName(), entityClass<Row>());
        list.append(castEntities<Row>(rows));
        return ok;
    }
    template <typename T> static QList<std::shared_ptr<T>> castEntities(const EntityList& rows)
    {
        QList<std::shared_ptr<T>> typed;
        typed.reserve(rows.size());
        for (const EntityPtr& row : rows)
            typed.append(std::static_pointer_cast<T>(row));
        return typed;
    }

    // "SELECT COUNT(*) FROM <table> [WHERE filter]"; -1 when it fails.
    qint64 countBaseObject(const QString& filter, const QString& withTableName);

    // --- Schema changes ---------------------------------------------------------------
    // Column and table names often come from data (field identifiers): only plain
    // identifiers (QV_db::isPlainIdentifier) are accepted, and they are quoted.

    // "ALTER TABLE <table> ADD <field> <type>"; false for a name that is not plain.
    bool add_field(const QString& field, const QString& data_type, const QString& table);
    bool drop_field(const QString& field, const QString& table);
    // A contact field row (its ID names the column, its Type the field type) becomes a
    // column of "Contact".
    bool on_insert_contact_field(const BaseEntity& field);
    // Every field in order, going on after a failure; true when all succeeded.
    template <typename T> bool on_insert_contact_field_Bulk(const QList<std::shared_ptr<T>>& fields)
    {
        bool all = true;
        for (const auto& field : fields)
            all = on_insert_contact_field(*field) && all;
        return all;
    }
    // A column of "Recipient", then (only when that worked) of "ExcludeRecipient".
    bool on_insert_recipient_field(const BaseEntity& field);

    // Called before a column is added; the base does nothing.
    virtual bool register_diff_add_field(const QString& field, const QString& table, const QString& name,
                                         const QString& type);

protected:
    enum class BulkWrite
    {
        Insert,
        InsertOrReplace,
        Update,
        Delete
    };
    // Rows seen through an index, whatever their class.
    struct RowSource
    {
        qsizetype count = 0;
        std::function<const BaseEntity&(qsizetype)> at;
    };
    template <typename T> static RowSource rowsOf(const QList<std::shared_ptr<T>>& objects)
    {
        return {objects.size(), [&objects](qsizetype i) -> const BaseEntity& { return *objects.at(i); }};
    }

    bool writeBulk(BulkWrite kind, const RowSource& rows, bool withTask = false);
    bool writeManualBulk(BulkWrite kind, const RowSource& rows);
    // Runs the query on the queue and hands each row on; false when it failed.
    bool runQuery(const QString& sql, const QVariantMap& parameters, const std::function<void(QVResultSet&)>& onRow);
    bool loadRows(const QString& sql, const EntityFactory& withClass, const EntityBlock& onRow);
    // The same with positional arguments ("?"); each row to the callback.
    bool runQueryWithArguments(const QString& sql, const QVariantList& arguments,
                               const std::function<void(QVResultSet&)>& onRow);
    // Rows of a query with positional arguments as column name to value; false when
    // it failed.
    bool enumerateRows(const QString& sql, const QVariantList& arguments, const DictionaryBlock& onRow);
    // Runs the statement once per batch of at most 999 values (SQLite's parameter
    // limit), "%1" standing for the batch's placeholders, each batch in its own
    // database access; answers the number of rows handed on.
    qint64 enumerateInBatches(const QString& sql, const QVariantList& values, const DictionaryBlock& onRow);
    // The first column of the first row read as text turned into a number (0 for
    // NULL); nothing when no row matches or the query fails.
    std::optional<qint64> numberForQuery(const QString& sql, const QVariantList& arguments);
    // The class name for log lines.
    QString repositoryClassName() const;

private:
    void open(const QString& migrationsBundle, StoredContent content);
    bool runQueryOn(const std::function<QVResultSet(QVDatabase&)>& execute,
                    const std::function<void(QVResultSet&)>& onRow);

    QString m_databasePath;
    QString m_ID;
    QString m_databaseName;
    std::shared_ptr<QVDatabaseQueue> m_databaseQueue;
    QString m_path;
    QString m_accountID;
    Error m_openError;
};
