#pragma once

#include <QObject>
#include <QPointer>

// A guarded pointer for callbacks that may run while their object is being destroyed:
// a page going away answers its pending calls from a base class's destructor, when the
// object is no longer a T but QPointer<T> is not yet cleared. QPointer<T> would cast
// it to T all the same; this pointer asks the object itself, and answers null once
// T's destructor has run.
template <typename T> class LivePointer
{
public:
    LivePointer() = default;
    explicit LivePointer(T* object)
        : m_object(object)
    {
    }

    LivePointer& operator=(T* object)
    {
        m_object = object;
        return *this;
    }

    T* get() const { return qobject_cast<T*>(m_object.data()); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    QPointer<QObject> m_object;
};
