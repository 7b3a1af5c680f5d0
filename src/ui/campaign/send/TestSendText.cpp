/*
 * Looks each key up with Strings::text; a count only chooses between two keys and is not put into
 * the text.
 */
#include "TestSendText.h"

#include "core/Strings.h"

namespace TestSendText {

QString localized(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

QString localized(const QString& key)
{
    return Strings::text(key);
}

QString localizedCount(const QString& key, quint64 count)
{
    return Strings::text(count >= 2 ? key + QStringLiteral("_plural") : key);
}

} // namespace TestSendText
