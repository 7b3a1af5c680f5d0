#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;
struct QMetaObject;

// Views built from a named description. A "nib" here is a builder registered under a
// name: it makes the top-level objects of that description for an owner.
namespace ViewNibLoading {

using NibBuilder = std::function<QList<QObject*>(QObject* owner)>;

// Registers (or replaces) the builder of a name; an empty builder removes it.
void registerNib(const QString& name, NibBuilder builder);

// Builds the named description for the owner and answers its first top-level object
// of that class (or a subclass); the other top-level objects without a parent are
// deleted. Null when none is of the class. An unknown name writes "Couldn't load nib
// named <name>" to the system log and answers null.
QObject* loadWithNibNamed(const QString& name, const QMetaObject& type, QObject* owner);
// The class's own name as the description name.
QObject* loadWithClass(const QMetaObject& type, QObject* owner);

template <typename T> T* loadWithClass(QObject* owner)
{
    return static_cast<T*>(loadWithClass(T::staticMetaObject, owner));
}

} // namespace ViewNibLoading
