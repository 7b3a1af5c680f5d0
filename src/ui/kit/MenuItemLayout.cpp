/*
 * Titles a menu item from a strings key; a null item is left alone.
 */
#include "ui/kit/MenuItemLayout.h"

#include "core/Strings.h"

#include <QAction>

namespace MenuItemLayout {

void setValueForUndefinedKey(QAction* item, const QVariant& value, const QString& key)
{
    if (item && key == QLatin1String("localized"))
        item->setText(Strings::text(value.toString()));
}

} // namespace MenuItemLayout
