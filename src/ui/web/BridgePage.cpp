#include "BridgePage.h"

#include "core/Log.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineSettings>

BridgePage::BridgePage(QObject* parent)
    : QWebEnginePage(parent)
{
    connect(this, &BridgePage::externalLinkRequested, this, [](const QUrl& url) { QDesktopServices::openUrl(url); });
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
}

void BridgePage::showMessages()
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

bool BridgePage::isAllowed(const QUrl& url) const
{
    const QString scheme = url.scheme();
    if (scheme == u"qrc" || scheme == u"data" || url.toString() == u"about:blank")
        return true;
    if (!url.isLocalFile() || m_allowedFolder.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QFileInfo(m_allowedFolder).absoluteFilePath());
    const QString path = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    return path == root || path.startsWith(root + u'/');
}

bool BridgePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isAllowed(url))
        return true;
    QV_LOG_DEBUG("BridgePage : navigation refused (%1)", url.scheme());
    if (type == NavigationTypeLinkClicked && isMainFrame && (url.scheme() == u"http" || url.scheme() == u"https"))
        emit externalLinkRequested(url);
    return false;
}
