/*
 * Completes link texts with a scheme through URLControlsUtils, and gives fixed answers to the
 * browser queries.
 */
#include "URL.h"

#include "Log.h"
#include "URLControlsUtils.h"

QString URL::verifyLinkUrlString(const QString& text)
{
    // An empty text has no accepted scheme, so it becomes the bare prefix.
    return URLControlsUtils::urlStartsWithAcceptedProtocol(text) ? text : URLControlsUtils::urlWithAddedHttp(text);
}

QString URL::currentURLofCurrentBrowser()
{
    return QStringLiteral("");
}

QString URL::urlViaAppleScript(const QString& script)
{
    Q_UNUSED(script);
    QV_LOG_DEBUG("Error: %1", QStringLiteral("no script runner on this system"));
    return QString();
}
