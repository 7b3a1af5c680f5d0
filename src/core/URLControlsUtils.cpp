/*
 * Tests link texts against a short scheme list and, as a separate step left to the caller, adds a
 * prefix.
 */
#include "URLControlsUtils.h"

QStringList URLControlsUtils::acceptedProtocols()
{
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"), QStringLiteral("mailto")};
}

bool URLControlsUtils::urlStartsWithAcceptedProtocol(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QString& protocol : acceptedProtocols()) {
        // Case counts here: "http" matches, "HTTP" does not.
        if (text.startsWith(protocol))
            return true;
    }
    return false;
}

QString URLControlsUtils::urlWithAddedHttp(const QString& text)
{
    return QStringLiteral("http://") + text;
}
