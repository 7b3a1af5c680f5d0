/*
 * Turns one row class into a set of typed table methods, which the preprocessor writes into a
 * class derived from BaseRepository. The listing methods go through activityRows, which converts
 * between the base's entity pointers and pointers to the row class, while the counting, lookup and
 * first-row methods call the base directly. The table name is taken from the row class's own
 * schema, so whoever uses the macro names the row class and cannot pair it with another table. The
 * results of the base, including its success flags, are returned unchanged.
 */
#pragma once

#include "storage/BaseRepository.h"
#include "storage/RepositoryTables.h"

#include <functional>
#include <memory>

// The block may be empty, as it is by default in the generated methods. Calling an empty
// std::function throws std::bad_function_call, so code that receives one has to test it first, as
// activityRows does.
template <typename Row> using ActivityRowBlock = std::function<void(const std::shared_ptr<Row>&)>;

// The rows of a table as row objects, each also handed to the block.
template <typename Row>
QList<std::shared_ptr<Row>> activityRows(BaseRepository& repository, const QString& filter, const QString& orderBy,
                                         int start, int count, const ActivityRowBlock<Row>& block)
{
    // The lambda holds block by reference, which costs no copy but ties it to this call: the base
    // must be done with it by the time activityRows returns.
    const BaseRepository::EntityBlock each = [&block](const EntityPtr& row) {
        // The cast is not checked at run time. It holds because the query below is given the
        // entity class of the same Row; changing one without the other would hand out pointers of
        // the wrong type.
        if (block)
            block(std::static_pointer_cast<Row>(row));
    };
    // The filter, order and range go to the base as given. The listing methods that take no range
    // pass 0 for both start and count, and an empty order.
    return BaseRepository::castEntities<Row>(
        repository.allBaseObjectWithFilter(filter, orderBy, QString(), start, count, Row::entitySchema().tableName(),
                                           BaseRepository::entityClass<Row>(), each));
}

// The generic members of one table of an activity database: they hand the table and
// its row class to the repository base. `ByPK` names the lookup by key.
#define QV_ACTIVITY_TABLE(Stem, ByPK, Row)                                                                             \
    QV_REPOSITORY_WRITES(Stem, Row)                                                                                    \
    bool update##Stem##Bulk(const QList<std::shared_ptr<Row>>& rows)                                                   \
    {                                                                                                                  \
        return updateBulkBaseObject(rows);                                                                             \
    }                                                                                                                  \
    QList<std::shared_ptr<Row>> all##Stem(const ActivityRowBlock<Row>& block = {})                                     \
    {                                                                                                                  \
        return activityRows<Row>(*this, QString(), QString(), 0, 0, block);                                            \
    }                                                                                                                  \
    QList<std::shared_ptr<Row>> all##Stem##WithFilter(const QString& filter, const ActivityRowBlock<Row>& block = {})  \
    {                                                                                                                  \
        return activityRows<Row>(*this, filter, QString(), 0, 0, block);                                               \
    }                                                                                                                  \
    QList<std::shared_ptr<Row>> all##Stem##WithFilter(const QString& filter, const QString& orderBy, int start,        \
                                                      int count, const ActivityRowBlock<Row>& block = {})              \
    {                                                                                                                  \
        return activityRows<Row>(*this, filter, orderBy, start, count, block);                                         \
    }                                                                                                                  \
    qint64 count##Stem(const QString& filter)                                                                          \
    {                                                                                                                  \
        return countBaseObject(filter, Row::entitySchema().tableName());                                               \
    }                                                                                                                  \
    std::shared_ptr<Row> ByPK(const Row& row)                                                                          \
    {                                                                                                                  \
        return baseObjectByPK<Row>(row, Row::entitySchema().tableName());                                              \
    }                                                                                                                  \
    std::shared_ptr<Row> first##Stem(const QString& filter)                                                            \
    {                                                                                                                  \
        return firstBaseObject<Row>(filter, Row::entitySchema().tableName());                                          \
    }

// Separate from QV_ACTIVITY_TABLE, so a table has a bulk delete just where its class asks for one.
// The stem forms the name: a stem of Url gives deleteUrlBulk here, beside updateUrlBulk, allUrl
// and countUrl from the other macro.
#define QV_ACTIVITY_DELETE_BULK(Stem, Row)                                                                             \
    bool delete##Stem##Bulk(const QList<std::shared_ptr<Row>>& rows)                                                   \
    {                                                                                                                  \
        return deleteBulkBaseObject(rows);                                                                             \
    }
