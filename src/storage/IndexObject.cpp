/*
 * Shares one loaded manager among named retainers and converts the entry's properties to and from
 * JSON. loadBy fills m_manager under m_lock and records the retainer; releasedBy removes the name
 * and may drop the manager. Where both locks are held, m_lock is taken first and m_propertiesMutex
 * second, through the getters; taking them the other way round in new code could deadlock.
 */
#include "IndexObject.h"

#include "Indexable.h"
#include "core/Clock.h"

#include "core/Error.h"
#include "core/JSONModel.h"
#include "core/Log.h"

#include <chrono>

namespace {

constexpr std::chrono::seconds LockWait(5);

const QString UidKey = QStringLiteral("uid");
const QString AccountIDKey = QStringLiteral("accountID");
const QString LastUpdateKey = QStringLiteral("lastUpdate");

} // namespace

IndexObject::IndexObject(std::shared_ptr<const IndexableClass> managerClass)
    : m_lastUpdate(Clock::now())
    , m_managerClass(std::move(managerClass))
{
}

IndexObject::~IndexObject() = default;

QString IndexObject::uid() const
{
    std::lock_guard lock(m_propertiesMutex);
    return m_uid;
}

void IndexObject::setUid(const QString& uid)
{
    std::lock_guard lock(m_propertiesMutex);
    m_uid = uid;
}

QString IndexObject::accountID() const
{
    std::lock_guard lock(m_propertiesMutex);
    return m_accountID;
}

void IndexObject::setAccountID(const QString& accountID)
{
    std::lock_guard lock(m_propertiesMutex);
    m_accountID = accountID;
}

QDateTime IndexObject::lastUpdate() const
{
    std::lock_guard lock(m_propertiesMutex);
    return m_lastUpdate;
}

void IndexObject::setLastUpdate(const QDateTime& date)
{
    std::lock_guard lock(m_propertiesMutex);
    m_lastUpdate = date;
}

std::shared_ptr<const IndexableClass> IndexObject::managerClass() const
{
    std::lock_guard lock(m_propertiesMutex);
    return m_managerClass;
}

void IndexObject::setManagerClass(std::shared_ptr<const IndexableClass> managerClass)
{
    std::lock_guard lock(m_propertiesMutex);
    m_managerClass = std::move(managerClass);
}

// Must be called without m_propertiesMutex: managerClass() and uid() each take it, and a
// std::mutex cannot be locked twice by one thread.
QString IndexObject::logPrefix(const QString& retainer, const char* tag) const
{
    const std::shared_ptr<const IndexableClass> itemClass = managerClass();
    return QStringLiteral("[manager:%1-id:%2-retainer:%3|INDEXOBJECT-%4]")
        .arg(itemClass ? itemClass->className() : QString(), uid(), retainer, QString::fromLatin1(tag));
}

std::shared_ptr<Indexable> IndexObject::loadBy(const QString& retainer)
{
    const QString prefix = logPrefix(retainer, "LOAD");
    if (!m_lock.try_lock_for(LockWait)) {
        QV_LOG_WARN("%1 Unable to acquire lock in 5s", prefix);
        return nullptr;
    }
    QV_LOG_DEBUG("%1 Lock acquired", prefix);
    // Loading runs under m_lock, so a second caller waits and then finds the manager set, or gets
    // null if the load outlasts its 5 s. The loader must not call this entry's loadBy, manager()
    // or retainers() on the same thread, as m_lock is not recursive.
    if (!m_manager) {
        if (const std::shared_ptr<const IndexableClass> itemClass = managerClass())
            m_manager = itemClass->loadFromIndexObject(shared_from_this(), accountID());
    }
    // Copied while locked, so the caller's object survives a release that empties m_manager right
    // after the unlock.
    std::shared_ptr<Indexable> manager = m_manager;
    // An entry whose object cannot be loaded gives nothing and keeps no retainer.
    if (manager) {
        if (m_retainers.contains(retainer))
            QV_LOG_WARN("%1 This retainer already exists - you have to release before new load", prefix);
        m_retainers.append(retainer);
    }
    m_lock.unlock();
    QV_LOG_DEBUG("%1 Lock released", prefix);
    return manager;
}

// Returns with m_lock held and never gives up; the caller has to unlock it.
void IndexObject::lockPatiently(const QString& retainer, const char* tag)
{
    const QString prefix = logPrefix(retainer, tag);
    while (!m_lock.try_lock_for(LockWait))
        QV_LOG_WARN("%1 Unable to acquire lock in 5s - retry", prefix);
    QV_LOG_DEBUG("%1 Lock acquired", prefix);
}

void IndexObject::releasedBy(const QString& retainer)
{
    lockPatiently(retainer, "RELEASE");
    const QString prefix = logPrefix(retainer, "RELEASE");
    // Loads are not counted: after two loads by "editor" the list holds the name twice, and one
    // release removes both.
    m_retainers.removeAll(retainer);
    std::shared_ptr<Indexable> dropped;
    // With retainers A and B and an outdated manager, A's release empties m_manager while B stays
    // listed. B's own pointer keeps the old object alive, and the next loadBy loads a new one.
    if (m_retainers.isEmpty() || (m_manager && m_manager->isOutdated())) {
        dropped = std::move(m_manager);
        QV_LOG_DEBUG("%1 No retainers - manager was released", prefix);
    } else {
        QV_LOG_DEBUG("%1 Manager is used by %2", prefix, m_retainers);
    }
    m_lock.unlock();
    QV_LOG_DEBUG("%1 Lock released", prefix);
    // `dropped` goes here, outside the lock: the manager's destructor may reach this entry.
}

bool IndexObject::isRetainedBy(const QString& retainer)
{
    lockPatiently(retainer, "ISRETAINED");
    const bool retained = m_retainers.contains(retainer);
    m_lock.unlock();
    QV_LOG_DEBUG("%1 Lock released", logPrefix(retainer, "ISRETAINED"));
    return retained;
}

QStringList IndexObject::retainers() const
{
    // Waits without a time limit or log line, so it can block for as long as a load takes.
    std::lock_guard lock(m_lock);
    return m_retainers;
}

std::shared_ptr<Indexable> IndexObject::manager() const
{
    std::lock_guard lock(m_lock);
    return m_manager;
}

QJsonObject IndexObject::toJsonObject() const
{
    std::lock_guard lock(m_propertiesMutex);
    QJsonObject object;
    // uid and accountID are written even when empty, because readJsonObject refuses an entry
    // without them.
    object.insert(UidKey, m_uid);
    object.insert(AccountIDKey, m_accountID);
    if (m_lastUpdate.isValid())
        object.insert(LastUpdateKey, JSONModel::JSONObjectFromNSDate(m_lastUpdate));
    return object;
}

bool IndexObject::readJsonObject(const QJsonObject& object, Error* error)
{
    // Both keys are checked before anything is assigned, so a failed read leaves the entry
    // unchanged. An empty string passes; a number does not.
    for (const QString& key : {UidKey, AccountIDKey}) {
        if (!object.value(key).isString()) {
            if (error)
                *error = Error::withDescription(QStringLiteral("IndexObject"), 1,
                                                QStringLiteral("Required property \"%1\" is missing").arg(key));
            return false;
        }
    }
    std::lock_guard lock(m_propertiesMutex);
    m_uid = object.value(UidKey).toString();
    m_accountID = object.value(AccountIDKey).toString();
    // This date is optional and replaces the time set by the constructor.
    m_lastUpdate = JSONModel::dateValue(object.value(LastUpdateKey));
    return true;
}
