#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace MutableDictionaryNumber {

// Adds the value to the number held under the key, as 64-bit integers (fractions are
// dropped); stores the value unchanged when the key holds no number.
void incNumberForKey(QVariantMap& dictionary, const QString& key, const QVariant& withValue);

} // namespace MutableDictionaryNumber
