#include "ui/kit/LinkOpening.h"

#include "core/Log.h"

#include <QDesktopServices>

namespace LinkOpening {
namespace {

Opener& currentOpener()
{
    static Opener opener;
    return opener;
}

} // namespace

bool isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

bool open(const QUrl& url)
{
    if (!isOpenable(url)) {
        QV_LOG_WARN("Refused to open url: %1", url.toString(QUrl::RemoveQuery));
        return false;
    }
    const Opener& opener = currentOpener();
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        QV_LOG_DEBUG("Failed to open url: %1", url.toString(QUrl::RemoveQuery));
    return opened;
}

bool isWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool openWebPage(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebPage(url)) {
        QV_LOG_DEBUG("Failed to open url: %1", url.toString(QUrl::RemoveQuery));
        return false;
    }
    return open(url);
}

void setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace LinkOpening
