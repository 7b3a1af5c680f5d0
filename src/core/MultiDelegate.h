#pragma once

#include "Log.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

// Fans one message out to a list of observers, in list order, on the sender's
// thread. Observers are held weakly: the list never keeps one alive, and an entry
// whose observer is gone is skipped and later dropped.
//
// `Observer` is an abstract interface whose operations all have empty default
// bodies, so every observer understands every message. An observer is given either
// as a std::shared_ptr (held as a weak_ptr) or as a QObject that also implements
// the interface (held through a QPointer). Identity, not equality, decides whether
// an entry is a given observer; the same observer may be in the list twice and then
// receives each message twice.
//
// The entry list is guarded, so observers may be added and removed on one thread
// while another sends. Delivery runs on a copy of the list, so an observer may add
// or remove observers (itself included) from inside a message. A shared_ptr
// observer is kept alive for the length of its own call; a QObject observer cannot
// be, so it must only be destroyed on the thread that sends to it.
template <typename Observer> class MultiDelegate
{
    struct Entry
    {
        const Observer* identity = nullptr;
        std::weak_ptr<Observer> shared;
        QPointer<QObject> object;
        Observer* objectObserver = nullptr;

        std::shared_ptr<Observer> lock() const
        {
            if (!objectObserver)
                return shared.lock();
            if (object.isNull())
                return nullptr;
            // Non-owning: the QObject's lifetime is not ours to extend.
            return std::shared_ptr<Observer>(std::shared_ptr<Observer>(), objectObserver);
        }

        bool alive() const { return objectObserver ? !object.isNull() : !shared.expired(); }
    };

public:
    // What indexOfDelegate answers for an observer that is not in the list.
    static constexpr std::size_t NotFound = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

    // An observer to add: a shared_ptr to an implementation of the interface, or a
    // pointer to a QObject implementing it.
    class Ref
    {
    public:
        template <typename T>
        requires std::derived_from<T, Observer> Ref(
            const std::shared_ptr<T>& observer) // NOLINT(google-explicit-constructor)
        {
            m_entry.identity = observer.get();
            m_entry.shared = observer;
        }

        template <typename T>
        requires(std::derived_from<T, Observer>&& std::derived_from<T, QObject>)
            Ref(T* observer) // NOLINT(google-explicit-constructor)
        {
            m_entry.identity = observer;
            m_entry.object = observer;
            m_entry.objectObserver = observer;
        }

    private:
        friend class MultiDelegate;
        Entry m_entry;
    };

    MultiDelegate() = default;
    explicit MultiDelegate(const QList<Ref>& delegates)
    {
        for (const Ref& ref : delegates)
            addDelegate(ref);
    }
    MultiDelegate(const MultiDelegate&) = delete;
    MultiDelegate& operator=(const MultiDelegate&) = delete;

    void addDelegate(const Ref& observer)
    {
        if (!observer.m_entry.identity)
            return;
        std::lock_guard lock(m_mutex);
        m_entries.append(observer.m_entry);
    }

    // Inserts at the position of `other`; appends when `other` is not in the list.
    void addDelegateBeforeDelegate(const Ref& observer, const Observer* other)
    {
        if (!observer.m_entry.identity)
            return;
        std::lock_guard lock(m_mutex);
        const std::size_t index = indexOfLocked(other);
        if (index == NotFound)
            m_entries.append(observer.m_entry);
        else
            m_entries.insert(static_cast<qsizetype>(index), observer.m_entry);
    }

    // Inserts just after `other`; inserts at the front when `other` is not in the list.
    void addDelegateAfterDelegate(const Ref& observer, const Observer* other)
    {
        if (!observer.m_entry.identity)
            return;
        std::lock_guard lock(m_mutex);
        const std::size_t index = indexOfLocked(other);
        m_entries.insert(index == NotFound ? 0 : static_cast<qsizetype>(index) + 1, observer.m_entry);
    }

    // Position of the first entry that is this very observer, or NotFound.
    std::size_t indexOfDelegate(const Observer* observer) const
    {
        std::lock_guard lock(m_mutex);
        return indexOfLocked(observer);
    }

    // Removes the first entry that is this observer, then drops dead entries.
    void removeDelegate(const Observer* observer)
    {
        std::lock_guard lock(m_mutex);
        const std::size_t index = indexOfLocked(observer);
        if (index != NotFound)
            m_entries.removeAt(static_cast<qsizetype>(index));
        compactLocked();
    }

    void removeAllDelegates()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

    // The entries in delivery order; an observer that is gone shows as null. Holding
    // the answer keeps the shared_ptr observers in it alive.
    QList<std::shared_ptr<Observer>> delegates() const
    {
        std::lock_guard lock(m_mutex);
        QList<std::shared_ptr<Observer>> result;
        result.reserve(m_entries.size());
        for (const Entry& entry : m_entries)
            result.append(entry.lock());
        return result;
    }

    bool silentWhenEmpty() const { return m_silentWhenEmpty; }
    void setSilentWhenEmpty(bool silent) { m_silentWhenEmpty = silent; }

    // Drops the entries whose observer is gone, keeping the order of the others.
    void compact()
    {
        std::lock_guard lock(m_mutex);
        compactLocked();
    }

    // Whether a message sent now would reach anybody.
    bool hasLiveObservers() const
    {
        std::lock_guard lock(m_mutex);
        for (const Entry& entry : m_entries) {
            if (entry.alive())
                return true;
        }
        return false;
    }

    // Calls `message` with `args` on every live observer, in list order. A message
    // without result answers whether any observer received it; one with a result
    // answers the last observer's result, or nothing when nobody received it.
    // Nobody receiving it is a mistake of the sender unless silentWhenEmpty is set.
    template <typename R, typename... Params, typename... Args>
    auto send(R (Observer::*message)(Params...), Args&&... args)
    {
        if constexpr (std::is_void_v<R>) {
            return deliver([&](Observer& observer) { (observer.*message)(args...); });
        } else {
            std::optional<std::remove_cvref_t<R>> result;
            deliver([&](Observer& observer) { result = (observer.*message)(args...); });
            return result;
        }
    }

private:
    std::size_t indexOfLocked(const Observer* observer) const
    {
        if (!observer)
            return NotFound;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            // A dead entry is never "this" observer, even when a new object took its address.
            if (m_entries[i].identity == observer && m_entries[i].alive())
                return static_cast<std::size_t>(i);
        }
        return NotFound;
    }

    template <typename Call> bool deliver(Call&& call)
    {
        QList<Entry> snapshot;
        {
            std::lock_guard lock(m_mutex);
            compactLocked();
            snapshot = m_entries;
        }
        bool delivered = false;
        for (const Entry& entry : snapshot) {
            // Locked only at its turn: an observer destroyed by an earlier one is skipped.
            const std::shared_ptr<Observer> observer = entry.lock();
            if (!observer)
                continue;
            delivered = true;
            call(*observer);
        }
        if (!delivered && !m_silentWhenEmpty)
            QV_LOG_ERROR("MultiDelegate: a message was sent while no observer is listening");
        return delivered;
    }

    void compactLocked()
    {
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
            if (!m_entries[i].alive())
                m_entries.removeAt(i);
        }
    }

    mutable std::mutex m_mutex;
    QList<Entry> m_entries;
    std::atomic<bool> m_silentWhenEmpty = false;
};
