#pragma once

#include <mutex>

// What a higher layer registers with a lower one (a builder, a shell, a provider): set
// once at launch or by a test, read from any thread.
template <typename T> class Registration
{
public:
    void set(T value)
    {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }
    T get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};
