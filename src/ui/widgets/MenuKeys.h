#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <utility>

// The keys of choice lists: numbers or strings that compare equal by value (1 and 1.0
// are the same key, 1 and "1" are not).
namespace MenuKeys {

bool keysEqual(const QVariant& a, const QVariant& b);
bool containsKey(const QVariantList& keys, const QVariant& key);

} // namespace MenuKeys

// A small dictionary from keys to values that keeps the order of insertion (its key
// order is the one the lists use when no ordered keys are given).
template <typename T> class KeyedValues
{
public:
    using Entry = std::pair<QVariant, T>;

    KeyedValues() = default;
    KeyedValues(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            insert(entry.first, entry.second);
    }

    // Replaces the value of a key already present, in place.
    void insert(const QVariant& key, const T& value)
    {
        for (Entry& entry : m_entries) {
            if (MenuKeys::keysEqual(entry.first, key)) {
                entry.second = value;
                return;
            }
        }
        m_entries.append(Entry(key, value));
    }
    const T* find(const QVariant& key) const
    {
        for (const Entry& entry : m_entries) {
            if (MenuKeys::keysEqual(entry.first, key))
                return &entry.second;
        }
        return nullptr;
    }
    bool contains(const QVariant& key) const { return find(key) != nullptr; }
    T value(const QVariant& key, const T& fallback = T()) const
    {
        const T* found = find(key);
        return found ? *found : fallback;
    }
    QVariantList keys() const
    {
        QVariantList keys;
        for (const Entry& entry : m_entries)
            keys.append(entry.first);
        return keys;
    }
    QList<T> values() const
    {
        QList<T> values;
        for (const Entry& entry : m_entries)
            values.append(entry.second);
        return values;
    }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
};
