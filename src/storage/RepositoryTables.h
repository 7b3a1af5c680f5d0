#pragma once

// Typed accessors of one table of a repository, declared inside the repository's class
// (which derives from BaseRepository): Stem names the operations, Row is the entity.
// QV_REPOSITORY_TABLE declares them all; the others declare a share of them.

#define QV_REPOSITORY_WRITES(Stem, Row)                                                                                \
    bool insert##Stem(Row& row)                                                                                        \
    {                                                                                                                  \
        return insertBaseObject(row);                                                                                  \
    }                                                                                                                  \
    bool update##Stem(const Row& row)                                                                                  \
    {                                                                                                                  \
        return updateBaseObject(row);                                                                                  \
    }                                                                                                                  \
    bool delete##Stem(const Row& row)                                                                                  \
    {                                                                                                                  \
        return deleteBaseObject(row);                                                                                  \
    }

#define QV_REPOSITORY_GET_ALL(Stem, Row)                                                                               \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list)                                                               \
    {                                                                                                                  \
        return getAll##Stem(list, QString(), QString(), 0, 0);                                                         \
    }

#define QV_REPOSITORY_GET_ALL_FILTERED(Stem, Row)                                                                      \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list, const QString& withFilter)                                    \
    {                                                                                                                  \
        return getAll##Stem(list, withFilter, QString(), 0, 0);                                                        \
    }                                                                                                                  \
    bool getAll##Stem(QList<std::shared_ptr<Row>>& list, const QString& withFilter, const QString& withOrderBy,        \
                      int withStart, int withNb)                                                                       \
    {                                                                                                                  \
        return getAllRows<Row>(list, withFilter, withOrderBy, withStart, withNb);                                      \
    }

#define QV_REPOSITORY_COUNT(Stem, Row)                                                                                 \
    qint64 count##Stem(const QString& filter)                                                                          \
    {                                                                                                                  \
        return countBaseObject(filter, Row::entitySchema().tableName());                                               \
    }

#define QV_REPOSITORY_LOOKUPS(Stem, Row)                                                                               \
    std::shared_ptr<Row> get##Stem##ByPK(const Row& row)                                                               \
    {                                                                                                                  \
        return baseObjectByPK<Row>(row, Row::entitySchema().tableName());                                              \
    }                                                                                                                  \
    std::shared_ptr<Row> getFirst##Stem(const QString& filter)                                                         \
    {                                                                                                                  \
        return firstBaseObject<Row>(filter, Row::entitySchema().tableName());                                          \
    }                                                                                                                  \
    std::shared_ptr<Row> getFirst##Stem(const QString& filter, const QVariantList& arguments)                          \
    {                                                                                                                  \
        return firstBaseObject<Row>(filter, arguments, Row::entitySchema().tableName());                               \
    }

// Writes, count and lookups without the row lists.
#define QV_REPOSITORY_ROWS(Stem, Row)                                                                                  \
    QV_REPOSITORY_WRITES(Stem, Row)                                                                                    \
    QV_REPOSITORY_COUNT(Stem, Row)                                                                                     \
    QV_REPOSITORY_LOOKUPS(Stem, Row)

// Every getAll overload. Each appends to `list` and answers false when the query failed.
#define QV_REPOSITORY_GET_ALL_ROWS(Stem, Row)                                                                          \
    QV_REPOSITORY_GET_ALL(Stem, Row)                                                                                   \
    QV_REPOSITORY_GET_ALL_FILTERED(Stem, Row)

// Writes of many rows, each in one transaction.
#define QV_REPOSITORY_BULK(Plural, Row)                                                                                \
    bool insert##Plural(const QList<std::shared_ptr<Row>>& rows)                                                       \
    {                                                                                                                  \
        return insertBulkBaseObject(rows);                                                                             \
    }                                                                                                                  \
    bool update##Plural(const QList<std::shared_ptr<Row>>& rows)                                                       \
    {                                                                                                                  \
        return updateBulkBaseObject(rows);                                                                             \
    }                                                                                                                  \
    bool delete##Plural(const QList<std::shared_ptr<Row>>& rows)                                                       \
    {                                                                                                                  \
        return deleteBulkBaseObject(rows);                                                                             \
    }

#define QV_REPOSITORY_TABLE(Stem, Row)                                                                                 \
    QV_REPOSITORY_ROWS(Stem, Row)                                                                                      \
    QV_REPOSITORY_GET_ALL_ROWS(Stem, Row)
