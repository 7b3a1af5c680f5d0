#pragma once

#include <QString>

#include <memory>

class Indexable;
class Indexer;
class IndexObject;

// Observers of an index, told on the thread that performs each operation (observers
// that touch the interface move to the main thread themselves).
class IndexerObserver
{
public:
    virtual ~IndexerObserver() = default;

    virtual void indexWillSave(Indexer& /*indexer*/, const std::shared_ptr<Indexable>& /*item*/) {}
    virtual void indexSavingProgress(Indexer& /*indexer*/, const std::shared_ptr<Indexable>& /*item*/,
                                     float /*progress*/)
    {
    }
    virtual void indexDidSave(Indexer& /*indexer*/, const std::shared_ptr<Indexable>& /*item*/) {}
    virtual void indexDidCreate(Indexer& /*indexer*/, const std::shared_ptr<IndexObject>& /*indexObject*/) {}
    virtual void indexDidRemove(Indexer& /*indexer*/, const QString& /*key*/) {}
};
