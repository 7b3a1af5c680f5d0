#pragma once

// A plain stored property of a kit class: `name()` reads it, `Setter(value)` only stores
// it (owners ask for redrawing themselves). Leaves the class in private access.
#define KIT_PROPERTY(Type, name, Setter)                                                                               \
public:                                                                                                                \
    Type name() const                                                                                                  \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void Setter(const Type& value)                                                                                     \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type m_##name{};
