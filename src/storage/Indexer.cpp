/*
 * Keeps the entries of one folder in step in three places: the object folders on disk, the
 * container in memory and the JSON index file. Construction runs load() and then build(), which
 * corrects the entries read against the folders and writes the file. Later changes update the
 * container, call writeFile() and only then send their closing notice to the observers. m_mutex
 * guards the container and is not recursive, so the item class and the observers are called
 * without it. Where both locks are needed, m_fileMutex is taken before m_mutex.
 */
#include "Indexer.h"

#include "Index.h"
#include "IndexObject.h"

#include "core/AtomicFile.h"
#include "core/Error.h"
#include "core/JsonText.h"
#include "core/LaterDiskFlush.h"
#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

namespace {

// Takes the last component but one of the cleaned path: /data/a1/campaigns splits into data, a1
// and campaigns, which gives a1. A path with fewer than two components, the empty one included,
// gives an empty account.
QString accountOfPath(const QString& path)
{
    const QStringList components = QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
    return components.size() >= 2 ? components.at(components.size() - 2) : QString();
}

} // namespace

// The index must not be null: load() and the accessors use it unchecked.
Indexer::Indexer(const QString& path, std::unique_ptr<Index> index, std::shared_ptr<const IndexableClass> itemClass)
    : m_path(path)
    , m_account(accountOfPath(path))
    , m_itemClass(std::move(itemClass))
    , m_index(std::move(index))
{
    m_observers.setSilentWhenEmpty(true);
    QV_LOG_DEBUG("%1 Init started with path: %2", prefix(), m_path);
    // Without a folder (no data root, no account) there is nothing to read or write.
    if (m_path.isEmpty()) {
        QV_LOG_ERROR("%1 Unable to read index file due to : %2", prefix(), QStringLiteral("no folder"));
        return;
    }
    // Comes before build(), which needs the dates of the entries read to tell which folders are
    // unchanged. A failed read is only logged, and build() runs all the same.
    load();
    build();
}

// Defined here because destroying m_index needs the full Index type, which the header only
// declares.
Indexer::~Indexer() = default;

QString Indexer::prefix() const
{
    return QStringLiteral("[aid:%1-INDEX|%2]").arg(m_account, m_itemClass ? m_itemClass->className() : QString());
}

void Indexer::load()
{
    QByteArray bytes;
    QFile file(QDir(m_path).filePath(indexFileName()));
    // A new account has no index yet: it starts empty, nothing is wrong.
    if (!file.exists()) {
        QV_LOG_INFO("%1 No index file yet: the index starts empty", prefix());
        return;
    }
    // A file that does not open leaves bytes empty, so it ends in the same error as a file of no
    // length.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();

    Error error;
    bool loaded = false;
    if (bytes.isEmpty()) {
        error = Error::withDescription(QStringLiteral("Indexer"), 1, QStringLiteral("empty input"));
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = JsonText::read(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            error = Error::withDescription(QStringLiteral("Indexer"), 2,
                                           QStringLiteral("bad JSON: %1").arg(parseError.errorString()));
        } else {
            std::lock_guard lock(m_mutex);
            loaded = m_index->readJsonObject(document.object(), &error);
        }
    }
    if (!loaded) {
        QV_LOG_ERROR("%1 Unable to read index file due to : %2", prefix(), error);
        return;
    }
    // The account and the item class come from the indexer, so the entries read are given both
    // here, before build() looks at them.
    std::lock_guard lock(m_mutex);
    for (const std::shared_ptr<IndexObject>& entry : m_index->allObjects()) {
        entry->setAccountID(m_account);
        entry->setManagerClass(m_itemClass);
    }
}

// The name of an object's folder is its key. The lock is taken anew for each access to the
// container and not across the loop, because objectForKey() and allKeys() take it themselves and
// would deadlock.
void Indexer::build()
{
    const QFileInfoList found =
        QDir(m_path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QV_LOG_DEBUG("%1 Build started with %2 item(s) found", prefix(), found.size());

    qint64 built = 0;
    qint64 skipped = 0;
    QSet<QString> names;
    for (const QFileInfo& info : found) {
        const QString name = info.fileName();
        // Recorded before the tests below, so that a folder skipped as up to date still counts as
        // present and keeps its entry in the removal pass.
        names.insert(name);
        if (name.startsWith(u'.')) {
            QV_LOG_DEBUG("%1 %2 hidden file - skipped", prefix(), name);
            ++skipped;
            continue;
        }
        // A link is not an object folder, even when it leads to one.
        if (info.isSymLink() || !info.isDir()) {
            QV_LOG_DEBUG("%1 %2 not a directory - skipped", prefix(), name);
            ++skipped;
            continue;
        }
        const std::shared_ptr<IndexObject> existing = objectForKey(name);
        const QDateTime entryDate = existing ? existing->lastUpdate() : QDateTime();
        // An entry stands when it is at least as new as its folder: with an entry of 10:00:05, a
        // folder changed at 10:00:05 is skipped and one changed at 10:00:06 is read again. A
        // folder without an entry, or with an undated one, is read in either case.
        if (entryDate.isValid() && entryDate >= info.lastModified().toUTC()) {
            QV_LOG_DEBUG("%1 %2 already up to date", prefix(), name);
            ++skipped;
            continue;
        }
        const std::shared_ptr<IndexObject> entry =
            m_itemClass ? m_itemClass->indexObjectFromPath(info.absoluteFilePath(), m_account) : nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_index->setObject(entry, name);
        }
        QV_LOG_DEBUG("%1 %2 built", prefix(), name);
        ++built;
    }

    // The loop runs over a list of its own, so removing entries does not disturb it.
    for (const QString& key : allKeys()) {
        if (names.contains(key))
            continue;
        QV_LOG_DEBUG("%1 %2 have to be removed", prefix(), key);
        {
            std::lock_guard lock(m_mutex);
            m_index->removeObjectForKey(key);
        }
        QV_LOG_DEBUG("%1 %2 removed", prefix(), key);
    }
    QV_LOG_INFO("%1 %2 item(s) built and %3 skipped", prefix(), built, skipped);
    writeFile();
}

void Indexer::writeFile()
{
    if (m_path.isEmpty())
        return;
    // Held from the snapshot to the end of the write: a second writer takes its snapshot only
    // after the first has finished, so older content cannot replace newer.
    std::lock_guard fileLock(m_fileMutex);
    QByteArray bytes;
    {
        // Covers the snapshot alone, so that readers of the container do not wait for the disk.
        std::lock_guard lock(m_mutex);
        bytes = QJsonDocument(m_index->toJsonObject()).toJson(QJsonDocument::Compact);
    }
    QString reason;
    // The window's thread (an entry changed as a send ends) never waits on the disk: the
    // file is written and renamed into place at once and flushed on the flushing thread.
    const QString file = QDir(m_path).filePath(indexFileName());
    const bool flushLater = laterdiskflush::defersOnThisThread();
    if (!AtomicFile::write(file, bytes, &reason, flushLater ? AtomicFile::Sync::None : AtomicFile::Sync::ToDisk)) {
        QV_LOG_ERROR("%1 Unable to write index file due to : %2", prefix(), reason);
        return;
    }
    if (flushLater)
        laterdiskflush::request(file);
}

QList<std::shared_ptr<IndexObject>> Indexer::allObjects() const
{
    std::lock_guard lock(m_mutex);
    return m_index->allObjects();
}

QStringList Indexer::allKeys() const
{
    std::lock_guard lock(m_mutex);
    return m_index->allKeys();
}

std::shared_ptr<IndexObject> Indexer::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_index->objectForKey(key);
}

std::uint64_t Indexer::count() const
{
    std::lock_guard lock(m_mutex);
    return m_index->count();
}

std::shared_ptr<IndexObject> Indexer::createItem()
{
    const std::shared_ptr<IndexObject> entry = m_itemClass ? m_itemClass->createForAccountID(m_account) : nullptr;
    if (!entry) {
        QV_LOG_ERROR("%1 Unable to create item", prefix());
        return nullptr;
    }
    {
        std::lock_guard lock(m_mutex);
        m_index->setObject(entry, entry->uid());
    }
    writeFile();
    m_observers.send(&IndexerObserver::indexDidCreate, *this, entry);
    return entry;
}

std::shared_ptr<IndexObject> Indexer::copyItemForIndexKey(const QString& key, std::uint64_t options)
{
    const std::shared_ptr<IndexObject> entry = objectForKey(key);
    const std::shared_ptr<IndexObject> copy =
        entry && m_itemClass ? m_itemClass->copyItemForIndexObject(entry, m_account, options) : nullptr;
    if (!copy) {
        QV_LOG_ERROR("%1 Unable to copy item with key : %2", prefix(), key);
        return nullptr;
    }
    {
        std::lock_guard lock(m_mutex);
        m_index->setObject(copy, copy->uid());
    }
    writeFile();
    m_observers.send(&IndexerObserver::indexDidCreate, *this, copy);
    return copy;
}

void Indexer::removeItemForIndexKey(const QString& key)
{
    const std::shared_ptr<IndexObject> entry = objectForKey(key);
    if (!entry) {
        QV_LOG_ERROR("%1 Unable to remove item with key : %2", prefix(), key);
        return;
    }
    // The folder goes before the entry: if the process stopped in between, the next build() would
    // find no folder and drop the entry. In the other order it would find the folder and bring the
    // object back.
    if (m_itemClass)
        m_itemClass->removeItemForIndexObject(entry, m_account);
    {
        std::lock_guard lock(m_mutex);
        m_index->removeObjectForKey(key);
    }
    writeFile();
    m_observers.send(&IndexerObserver::indexDidRemove, *this, key);
}

void Indexer::removeItem(const std::shared_ptr<Indexable>& item)
{
    if (!item)
        return;
    item->remove();
    // Read after remove(), so an object must still answer its key once its files are gone.
    const QString key = item->indexKey();
    {
        std::lock_guard lock(m_mutex);
        m_index->removeObjectForKey(key);
    }
    writeFile();
    m_observers.send(&IndexerObserver::indexDidRemove, *this, key);
}

bool Indexer::saveItem(const std::shared_ptr<Indexable>& item, const QString& by, const Indexable::Progress& progress,
                       Error* error)
{
    return save(item, by, progress, error, false);
}

bool Indexer::saveAndReleaseItem(const std::shared_ptr<Indexable>& item, const QString& by,
                                 const Indexable::Progress& progress, Error* error)
{
    return save(item, by, progress, error, true);
}

// beginSaving() turns away a second save of an entry while the first one runs. No return stands
// between it and endSaving(); one added there would leave the entry marked as saving and block its
// later saves. The two early returns come before the object is asked to save, so they leave error
// as the caller passed it.
bool Indexer::save(const std::shared_ptr<Indexable>& item, const QString& by, const Indexable::Progress& progress,
                   Error* error, bool release)
{
    const std::shared_ptr<IndexObject> entry = item ? item->indexObject() : nullptr;
    if (!entry) {
        QV_LOG_ERROR("%1 Unable to save an item without index object by : %2", prefix(), by);
        return false;
    }
    const QString key = item->indexKey();
    if (!entry->beginSaving()) {
        QV_LOG_WARN("%1 Item already in saving state : %2 by : %3", prefix(), key, by);
        return false;
    }
    m_savesChanged.notify();
    m_observers.send(&IndexerObserver::indexWillSave, *this, item);
    {
        // Stored before the save starts, because isSavingAnyItem() looks only at entries in the
        // container and would miss one that is new to it.
        std::lock_guard lock(m_mutex);
        m_index->setObject(entry, key);
    }
    // The lambda holds item and progress by reference, so it must not be kept or called after this
    // call has returned.
    const bool saved = item->saveWithProgressBlock(
        [this, &item, &progress](float value) {
            m_observers.send(&IndexerObserver::indexSavingProgress, *this, item, value);
            if (progress)
                progress(value);
        },
        error);
    QV_LOG_DEBUG("%1 Item saved : %2 by : %3", prefix(), key, by);
    // Refilled before writeFile(), so that the file receives the new values. This and the steps
    // below run after a failed save too; the caller learns the outcome from the returned value.
    item->reloadIndexObject();
    entry->endSaving();
    m_savesChanged.notify();
    writeFile();
    if (release)
        entry->releasedBy(by);
    m_observers.send(&IndexerObserver::indexDidSave, *this, item);
    return saved;
}

// Sends the same notices as a save but sets no saving mark, so isSavingAnyItem() does not see it
// and a running save does not turn it away.
void Indexer::setItem(const std::shared_ptr<Indexable>& item)
{
    const std::shared_ptr<IndexObject> entry = item ? item->indexObject() : nullptr;
    if (!entry)
        return;
    m_observers.send(&IndexerObserver::indexWillSave, *this, item);
    const QString key = item->indexKey();
    {
        std::lock_guard lock(m_mutex);
        m_index->setObject(entry, key);
    }
    writeFile();
    QV_LOG_DEBUG("%1 Item setted : %2", prefix(), key);
    m_observers.send(&IndexerObserver::indexDidSave, *this, item);
}

void Indexer::addObserver(const ObserverRef& observer)
{
    m_observers.addDelegate(observer);
}

void Indexer::removeObserver(const IndexerObserver* observer)
{
    m_observers.removeDelegate(observer);
}

bool Indexer::isSavingAnyItem() const
{
    for (const std::shared_ptr<IndexObject>& entry : allObjects()) {
        if (entry->isSaving())
            return true;
    }
    return false;
}

// The condition takes m_mutex through allObjects(), so the caller must not hold that lock. save()
// clears the mark and notifies before it calls writeFile(), so true can come before the index file
// is written and before indexDidSave is sent.
bool Indexer::waitUntilNoItemIsSaving(std::chrono::milliseconds limit)
{
    return m_savesChanged.waitUntil([this] { return !isSavingAnyItem(); }, limit);
}
