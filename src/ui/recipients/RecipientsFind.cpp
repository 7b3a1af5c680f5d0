/*
 * Searches the rows one by one for a text, first in the address and then in the given fields, and
 * stops at the first match.
 */
#include "RecipientsFind.h"

#include "campaigns/BaseRecipientObject.h"

namespace recipientsfind {
namespace {

bool matches(const BaseRecipientObject& recipient, const QList<int>& fieldKeys, const QString& text)
{
    if (recipient.email().contains(text, Qt::CaseInsensitive))
        return true;
    for (const int key : fieldKeys) {
        const QVariant value = recipient.objectForColumnKey(key);
        if (value.isValid() && !value.isNull() && value.toString().contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

int findRow(const RecipientRowModel::Rows& rows, const QList<int>& fieldKeys, const QString& text, int from,
            bool forward)
{
    if (text.isEmpty() || from < 0 || from >= rows.size())
        return -1;
    // The search doesn't wrap round: backward from row 2 it looks at 2, 1 and 0, then answers -1.
    // Null rows are passed over.
    const int step = forward ? 1 : -1;
    for (int row = from; row >= 0 && row < rows.size(); row += step)
        if (rows.at(row) && matches(*rows.at(row), fieldKeys, text))
            return row;
    return -1;
}

} // namespace recipientsfind
