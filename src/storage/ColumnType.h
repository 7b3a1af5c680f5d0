#pragma once

// The type code of an entity column. It decides how the column is read from a
// result row, what an absent value binds and what `clear` resets it to. The codes
// are stored nowhere but must stay stable: row classes declare them by number.
enum class ColumnType : int
{
    Bool = 0,
    NullableBool = 1,
    Text = 2,
    Integer = 3, // 64-bit signed
    NullableInteger = 4,
    NullableDate = 5,
    Real = 6, // read as a double, held as a float
    Date = 7,
};
