#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <optional>
#include <utility>

// The keys of choice lists: numbers or strings that compare equal by value (1 and 1.0
// are the same key, 1 and "1" are not).
namespace MenuKeys {

bool keysEqual(const QVariant& a, const QVariant& b);
bool containsKey(const QVariantList& keys, const QVariant& key);
// A text that stands for the key in a hash: keys equal by keysEqual give the same text,
// others different ones. None for keys only compared one by one (booleans, fractions,
// numbers too large to be exact as doubles, other kinds).
std::optional<QString> indexText(const QVariant& key);

} // namespace MenuKeys

// A dictionary from keys to values that keeps the order of insertion (its key order is
// the one the lists use when no ordered keys are given). Texts and whole numbers are found
// through a hash, so that a list of hundreds of choices is made in linear time.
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
        const std::optional<QString> text = MenuKeys::indexText(key);
        const qsizetype found = position(key, text);
        if (found >= 0) {
            m_entries[found].second = value;
            return;
        }
        if (text)
            m_index.insert(*text, m_entries.size());
        else
            ++m_unindexed;
        m_entries.append(Entry(key, value));
    }
    const T* find(const QVariant& key) const
    {
        const qsizetype found = position(key, MenuKeys::indexText(key));
        return found >= 0 ? &m_entries[found].second : nullptr;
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
    void clear()
    {
        m_entries.clear();
        m_index.clear();
        m_unindexed = 0;
    }

private:
    // The entry's position; -1 when absent. A key without a text, or one whose text is
    // not in the index while some entries have none, is compared one by one.
    qsizetype position(const QVariant& key, const std::optional<QString>& text) const
    {
        if (text) {
            const auto indexed = m_index.constFind(*text);
            if (indexed != m_index.cend())
                return *indexed;
            if (m_unindexed == 0)
                return -1;
        }
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (MenuKeys::keysEqual(m_entries[i].first, key))
                return i;
        }
        return -1;
    }

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
    qsizetype m_unindexed = 0;
};
