#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// A page that shows only our documents: those of the resources, those given as text,
// and files inside one folder (a campaign's or a template's). Every other navigation is
// refused; a followed link to the web is handed to the browser instead. The page's
// images, styles and fonts may come from the folder, never from outside it, and no
// page reads a local file by script.
class BridgePage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BridgePage(QObject* parent = nullptr);

    // How the pages hand a followed web link over: the application's own opening, which
    // tells the person when no browser took it; the desktop's by default.
    using ExternalLinkOpener = std::function<void(const QUrl&)>;
    static void setExternalLinkOpener(ExternalLinkOpener opener);

    // The folder whose files may be shown; none when empty.
    void setAllowedFolder(const QString& folder);
    // A folder of the application's own pages (an editor's scripts and styles): its
    // files may be loaded in every way, scripts included. None when empty.
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }
    // For a page that shows a message: its scripts do not run.
    void showMessages();
    // For a page that edits a document: a click on one of its links never leaves it (an
    // empty address would otherwise show the allowed folder itself).
    void refuseFollowedLinks() { m_linksRefused = true; }
    // Whether the page may show the address (its own documents only).
    bool isAllowed(const QUrl& url) const;
    // Whether the local file is inside the allowed folder.
    bool isInsideAllowedFolder(const QUrl& url) const;
    bool isInsideApplicationFolder(const QUrl& url) const;

signals:
    // A refused web link the user followed; by default it is opened in the browser.
    void externalLinkRequested(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    static bool isInside(const QUrl& url, const QString& folder);

    QString m_allowedFolder;
    QString m_applicationFolder;
    bool m_linksRefused = false;
};
