#pragma once

#include <QObject>
#include <QPointer>

#include <concepts>
#include <memory>

// A delegate held without ownership that is forgotten when it goes away: given either
// as a std::shared_ptr to an implementation of the interface (held as a weak_ptr), or
// as a QObject that implements it (held through a QPointer). A popin whose delegate was
// released before the user answered then tells nobody.
template <typename Delegate> class WeakDelegate
{
public:
    WeakDelegate() = default;

    template <typename T>
    requires std::derived_from<T, Delegate> WeakDelegate(
        const std::shared_ptr<T>& delegate) // NOLINT(google-explicit-constructor)
        : m_shared(delegate)
        , m_isSet(delegate != nullptr)
    {
    }

    template <typename T>
    requires(std::derived_from<T, Delegate>&& std::derived_from<T, QObject>)
        WeakDelegate(T* delegate) // NOLINT(google-explicit-constructor)
        : m_object(delegate)
        , m_objectDelegate(delegate)
        , m_isSet(delegate != nullptr)
    {
    }

    // Whether a delegate was given, alive or not.
    bool isSet() const { return m_isSet; }

    // The delegate while it lives, kept alive for the length of the call when shared;
    // null once it is gone. A QObject delegate cannot be kept alive: it must only be
    // destroyed on the main thread, where popins talk to it.
    std::shared_ptr<Delegate> lock() const
    {
        if (m_objectDelegate)
            return m_object.isNull() ? nullptr
                                     : std::shared_ptr<Delegate>(std::shared_ptr<Delegate>(), m_objectDelegate);
        return m_shared.lock();
    }

private:
    std::weak_ptr<Delegate> m_shared;
    QPointer<QObject> m_object;
    Delegate* m_objectDelegate = nullptr;
    bool m_isSet = false;
};
