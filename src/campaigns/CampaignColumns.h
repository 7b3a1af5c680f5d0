#pragma once

#include "storage/BaseEntity.h"
#include "storage/EntityColumns.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Typed accessors of one column of a campaign row, named exactly like the column:
// `Name()` and `setName(…)`. An absent value reads as nothing (a null text, an invalid
// date, an empty optional) and is written as the column's type code says. The key
// column "ID" is read and set through BaseEntity's ID() and setID().
#define QV_CAMPAIGN_BOOL QV_COLUMN_BOOL
#define QV_CAMPAIGN_OPTIONAL_BOOL QV_COLUMN_OPTIONAL_BOOL
#define QV_CAMPAIGN_TEXT QV_COLUMN_TEXT
#define QV_CAMPAIGN_INTEGER QV_COLUMN_INTEGER
#define QV_CAMPAIGN_OPTIONAL_INTEGER QV_COLUMN_OPTIONAL_INTEGER
#define QV_CAMPAIGN_DATE QV_COLUMN_DATE