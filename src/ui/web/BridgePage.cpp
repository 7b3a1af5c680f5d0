/*
 * Confines a web page to local content and hands clicked web links to something outside it.
 * Navigations are judged by acceptNavigationRequest, and file requests by LocalFileGate; both use
 * the same folder test. A clicked http or https link is emitted as a signal, which the constructor
 * connects to an opener shared by all pages, or to the desktop's handler when none is set.
 */
#include "BridgePage.h"

#include "core/Log.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Lets a page load the files of its folder as what it shows (images, styles, fonts),
// and nothing local otherwise: a script's request for a file, or any file outside.
class LocalFileGate : public QWebEngineUrlRequestInterceptor
{
public:
    explicit LocalFileGate(BridgePage* page)
        : QWebEngineUrlRequestInterceptor(page)
        , m_page(page)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        // Only file URLs are judged here; other schemes pass untouched.
        if (!url.isLocalFile())
            return;
        // Files in the application folder pass for any resource type, scripts included.
        if (m_page->isInsideApplicationFolder(url))
            return;
        const auto type = info.resourceType();
        const bool shown = type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                           type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame ||
                           type == QWebEngineUrlRequestInfo::ResourceTypeImage ||
                           type == QWebEngineUrlRequestInfo::ResourceTypeStylesheet ||
                           type == QWebEngineUrlRequestInfo::ResourceTypeFontResource ||
                           type == QWebEngineUrlRequestInfo::ResourceTypeFavicon;
        if (!shown || !m_page->isInsideAllowedFolder(url)) {
            QV_LOG_DEBUG("BridgePage : local file refused (type %1)", int(type));
            info.block(true);
        }
    }

private:
    // Also the gate's parent, so the gate is deleted with the page.
    BridgePage* m_page;
};

BridgePage::ExternalLinkOpener& externalLinkOpener()
{
    // Created at first use; an empty function means no opener has been set.
    static BridgePage::ExternalLinkOpener opener;
    return opener;
}

} // namespace

void BridgePage::setExternalLinkOpener(ExternalLinkOpener opener)
{
    externalLinkOpener() = std::move(opener);
}

BridgePage::BridgePage(QObject* parent)
    : QWebEnginePage(parent)
{
    // The opener is looked up at each click, so one set after the page was created still applies.
    connect(this, &BridgePage::externalLinkRequested, this, [](const QUrl& url) {
        if (externalLinkOpener())
            externalLinkOpener()(url);
        else
            QDesktopServices::openUrl(url);
    });
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    setUrlRequestInterceptor(new LocalFileGate(this));
}

// An empty folder withdraws the permission: the folder test then fails for each file, and the
// engine setting goes off too.
void BridgePage::setAllowedFolder(const QString& folder)
{
    m_allowedFolder = folder;
    // The engine's own rule would refuse the folder's images too: the gate above
    // keeps the page to its folder instead.
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, !folder.isEmpty());
}

void BridgePage::showMessages()
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

bool BridgePage::isAllowed(const QUrl& url) const
{
    const QString scheme = url.scheme();
    // Of the about addresses, just the blank page is accepted.
    if (scheme == u"qrc" || scheme == u"data" || url.toString() == u"about:blank")
        return true;
    return isInsideAllowedFolder(url);
}

bool BridgePage::isInsideAllowedFolder(const QUrl& url) const
{
    return isInside(url, m_allowedFolder);
}

bool BridgePage::isInsideApplicationFolder(const QUrl& url) const
{
    return isInside(url, m_applicationFolder);
}

bool BridgePage::isInside(const QUrl& url, const QString& folder)
{
    if (!url.isLocalFile() || folder.isEmpty())
        return false;
    // Both paths are made absolute and cleaned before comparing, so /a/b/../c counts as /a/c.
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    // The added slash stops a sibling with the same prefix: /data/page2 is not inside /data/page.
    return path == root || path.startsWith(root + u'/');
}

bool BridgePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Comes before the allowed test, so refused links include those to otherwise allowed pages.
    if (m_linksRefused && type == NavigationTypeLinkClicked)
        return false;
    if (isAllowed(url))
        return true;
    QV_LOG_DEBUG("BridgePage : navigation refused (%1)", url.scheme());
    // Only a click in the main frame leaves the page; redirects, scripted navigations and
    // subframes are refused without opening anything.
    if (type == NavigationTypeLinkClicked && isMainFrame && (url.scheme() == u"http" || url.scheme() == u"https"))
        emit externalLinkRequested(url);
    return false;
}
