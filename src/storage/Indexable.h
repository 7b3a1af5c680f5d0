#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct Error;
class IndexObject;

// What an indexed object (a campaign manager) answers to its index.
class Indexable
{
public:
    using Progress = std::function<void(float progress)>;

    virtual ~Indexable() = default;

    // The object's key in the index (its identifier, the name of its folder).
    virtual QString indexKey() const = 0;
    // The object's entry; null once nothing holds the entry any more. The entry holds its
    // loaded object, so an object refers back to it weakly.
    virtual std::shared_ptr<IndexObject> indexObject() const = 0;
    // Gives the object a new entry for the account.
    virtual void makeIndexObjectForAccountID(const QString& accountID) = 0;
    // Refills the object's entry (the same entry object) from the object.
    virtual void reloadIndexObject() = 0;
    // Saves the object synchronously, reporting progress values from 0 to 1. False
    // (with the error when one is asked for) when the save failed.
    virtual bool saveWithProgressBlock(const Progress& progress, Error* error) = 0;
    // Deletes the object's files.
    virtual void remove() = 0;
    // True when the object in memory must not be kept once released.
    virtual bool isOutdated() const = 0;
};

// The class-level side of the indexed objects: what an index asks of the class of its
// items. One instance stands for the class.
class IndexableClass
{
public:
    virtual ~IndexableClass() = default;

    // The class name, in log lines.
    virtual QString className() const = 0;
    // Creates a new object with its folder; answers its entry, whose uid is its key.
    virtual std::shared_ptr<IndexObject> createForAccountID(const QString& accountID) const = 0;
    // Copies the object into a new one; the copy's entry, or null on failure. The
    // options pass through unchanged.
    virtual std::shared_ptr<IndexObject> copyItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                                                const QString& accountID,
                                                                std::uint64_t options) const = 0;
    // Deletes the object's folder.
    virtual void removeItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                          const QString& accountID) const = 0;
    // Reads an object's folder into a fresh entry; null when it cannot.
    virtual std::shared_ptr<IndexObject> indexObjectFromPath(const QString& path, const QString& accountID) const = 0;
    // The full in-memory object of an entry; null when it cannot be loaded.
    virtual std::shared_ptr<Indexable> loadFromIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                                           const QString& accountID) const = 0;
};
