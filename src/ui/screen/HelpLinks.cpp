/*
 * Turns an address that nothing opened into a popin over a suitable window. installNotOpenedNotice
 * registers tellNotOpened with LinkOpening and has to run before a failed opening can be told this
 * way; open itself just passes the address on. tellNotOpened takes the place from noticeHost, the
 * message from notOpenedText and the address from addressToCopy.
 */
#include "HelpLinks.h"

#include "core/Strings.h"
#include "ui/kit/LinkOpening.h"
#include "ui/screen/popins/LinkNotOpenedPopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QApplication>
#include <QWidget>

namespace HelpLinks {

namespace {

bool isPlainWindow(const QWidget* window)
{
    // Menus and tips are windows too, which close at the next click.
    return window && window->isVisible() && !(window->windowType() == Qt::Popup) &&
           !(window->windowType() == Qt::ToolTip);
}

} // namespace

void installNotOpenedNotice()
{
    LinkOpening::setNotOpenedTeller([](const QUrl& url) { tellNotOpened(url); });
}

bool open(const QUrl& url)
{
    return LinkOpening::open(url);
}

QString notOpenedText(const QUrl& url)
{
    if (url.scheme() == u"mailto")
        return Strings::text(QStringLiteral("HelpLinks_MailNotOpened"));
    return Strings::text(QStringLiteral("HelpLinks_PageNotOpened"));
}

QString addressToCopy(const QUrl& url)
{
    // A mail's address is its path; its subject and body stay out.
    if (url.scheme() == u"mailto")
        return url.path();
    return url.toDisplayString();
}

QWidget* noticeHost()
{
    QWidget* main = PopinManager::instance().mainContentView();
    const bool mainShows = main && isPlainWindow(main->window());
    // The active window comes first, but when it is the main window the answer is null, which
    // stands for the main content.
    if (QWidget* active = QApplication::activeWindow(); isPlainWindow(active))
        return mainShows && active == main->window() ? nullptr : active;
    if (mainShows)
        return nullptr;
    // Reached when no plain window is active and the main one does not show. If no other window
    // shows either, the answer is null again.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (isPlainWindow(window))
            return window;
    }
    return nullptr;
}

std::shared_ptr<LinkNotOpenedPopinController> tellNotOpened(const QUrl& url)
{
    QWidget* host = noticeHost();
    // A null host means the main content, so the width is measured there: 600 gives 560. The
    // default width serves when there is neither.
    const QWidget* over = host ? host : PopinManager::instance().mainContentView();
    // 20 points of the window on either side when it is narrow.
    const int width = over ? over->width() - 40 : LinkNotOpenedPopinController::DefaultWidth;
    auto notice =
        PopinContentController::create<LinkNotOpenedPopinController>(notOpenedText(url), addressToCopy(url), width);
    PopinManager::instance().display(notice, host);
    return notice;
}

} // namespace HelpLinks
