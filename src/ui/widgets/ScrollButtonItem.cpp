/*
 * Builds an entry under a freshly generated key or the caller's.
 */
#include "ui/widgets/ScrollButtonItem.h"

#include "core/UUIDShort.h"

ScrollButtonItem::ScrollButtonItem()
    : m_key(UUIDShort::UUIDShortString())
{
}

ScrollButtonItem::ScrollButtonItem(const QVariant& key)
    : m_key(key)
{
}
