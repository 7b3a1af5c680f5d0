#pragma once

// The type code of a field of a ".metadata" or ".local" file. Subclasses declare their
// fields by these numbers and the files rely on them: the codes must stay stable. A
// code outside this list stores the value as it is.
enum class MetadataFieldType : int
{
    Bool = 0,
    NullableBool = 1,
    Text = 2,
    Integer = 3,
    NullableInteger = 4,
    NullableDate = 5,
    Enum = 6, // stored by name (see Enums)
    NullableEnum = 7, // stored by name
    List = 8,
    Dictionary = 9,
};
