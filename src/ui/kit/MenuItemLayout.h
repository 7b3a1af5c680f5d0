#pragma once

#include <QString>
#include <QVariant>

class QAction;

// Interface attributes of menu items.
namespace MenuItemLayout {

// "localized": the item's title becomes the text of that key. Other keys are ignored.
void setValueForUndefinedKey(QAction* item, const QVariant& value, const QString& key);

} // namespace MenuItemLayout
