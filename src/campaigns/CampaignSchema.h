#pragma once

#include "storage/BaseEntity.h"

// Shorthands for declaring the campaign tables' columns.
namespace campaignschema {

using C = ColumnType;

inline EntityColumn column(const char* name, ColumnType type)
{
    return {QString::fromLatin1(name), type};
}

inline QStringList idKey()
{
    return {QStringLiteral("ID")};
}

} // namespace campaignschema
