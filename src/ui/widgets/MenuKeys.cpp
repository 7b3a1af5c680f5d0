#include "ui/widgets/MenuKeys.h"

namespace MenuKeys {

bool keysEqual(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

bool containsKey(const QVariantList& keys, const QVariant& key)
{
    for (const QVariant& candidate : keys) {
        if (keysEqual(candidate, key))
            return true;
    }
    return false;
}

} // namespace MenuKeys
