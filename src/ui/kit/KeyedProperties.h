#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

// The interface attributes a kit class understands, by key: each key names a setter
// that takes the attribute's value. Interface files hand their attributes over as a
// map; keys the class does not know are ignored without an error.
template <class Object> class KeyedProperties
{
public:
    using Setter = std::function<void(Object&, const QVariant&)>;

    KeyedProperties(std::initializer_list<std::pair<QString, Setter>> setters)
    {
        for (const auto& [key, setter] : setters)
            m_setters.insert(key, setter);
    }

    // Whether the key was known (and its value applied).
    bool apply(Object& object, const QString& key, const QVariant& value) const
    {
        const auto it = m_setters.constFind(key);
        if (it == m_setters.constEnd())
            return false;
        (*it)(object, value);
        return true;
    }

    // A setter of a stored property of type T, the value converted to T.
    template <class Class, class T> static Setter stored(void (Class::*setter)(const T&))
    {
        return [setter](Object& object, const QVariant& value) { (object.*setter)(value.value<T>()); };
    }
    template <class Class, class T> static Setter stored(void (Class::*setter)(T))
    {
        return [setter](Object& object, const QVariant& value) { (object.*setter)(value.value<T>()); };
    }

private:
    QHash<QString, Setter> m_setters;
};
