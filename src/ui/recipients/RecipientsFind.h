#pragma once

#include "RecipientRowModel.h"

#include <QString>

// The search of the recipients grids over their rows: an address or a field value that
// holds the text, whatever its case. Reads the records only, so it may run on a worker
// over a copy of the row list.
namespace recipientsfind {

// The first matching row from `from` on (forward) or from `from` back (backward);
// -1 when none, or when `from` lies outside the rows.
int findRow(const RecipientRowModel::Rows& rows, const QList<int>& fieldKeys, const QString& text, int from,
            bool forward = true);

} // namespace recipientsfind
