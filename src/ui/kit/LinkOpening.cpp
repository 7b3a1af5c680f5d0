/*
 * Opens addresses in the desktop's programs after checking their scheme, and reports failures to a
 * replaceable teller. The public open functions lead to openTelling, which uses the opener that
 * was set or else desktopOpen. A failure can surface at once, as a false result, or later, when
 * the watched process ends; both ways run the same callback. The opener and the teller are shared
 * by the whole program.
 */
#include "ui/kit/LinkOpening.h"

#include "core/Log.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace LinkOpening {
namespace {

// Created on first use, so it can be set or read at any point of start-up. While it is empty, the
// desktop's opener is used.
Opener& currentOpener()
{
    static Opener opener;
    return opener;
}

NotOpenedTeller& currentTeller()
{
    static NotOpenedTeller teller;
    return teller;
}

// The desktop's opener, watched: where xdg-open is, its exit status tells whether a
// program took the address (it starts even when no browser is set up, so a plain start
// says nothing); elsewhere Qt's own opener answers at once.
bool desktopOpen(const QUrl& url, std::function<void()> failedLater)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return QDesktopServices::openUrl(url);
    // The process has no parent because it outlives this call; the handlers below delete it once
    // it has ended or failed to start.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const auto failed = [url, failedLater = std::move(failedLater)] {
        // The query is left out of the log, as it may carry private data.
        QV_LOG_DEBUG("Failed to open url: %1", url.toString(QUrl::RemoveQuery));
        if (failedLater)
            failedLater();
    };
    // Both handlers are connected before the start, so an early failure is not missed.
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        // Only a failed start is handled here, since no finished signal follows it. After a crash
        // finished does come, and acting on both would report the failure twice.
        if (error != QProcess::FailedToStart)
            return;
        failed();
        process->deleteLater();
    });
    process->start();
    // True means the launch was requested, not that a page opened; a later failure arrives through
    // failedLater.
    return true;
}

} // namespace

bool isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

namespace {

bool openTelling(const QUrl& url, bool tells)
{
    // A refused address is logged and returned as false, but the teller does not hear of it.
    if (!isOpenable(url)) {
        QV_LOG_WARN("Refused to open url: %1", url.toString(QUrl::RemoveQuery));
        return false;
    }
    // Read when the failure comes: the teller of that moment tells it.
    const auto tell = [url, tells] {
        if (tells && currentTeller())
            currentTeller()(url);
    };
    const Opener& opener = currentOpener();
    // A custom opener reports failure through its result alone; the callback goes just to
    // desktopOpen.
    const bool opened = opener ? opener(url) : desktopOpen(url, tell);
    if (!opened) {
        QV_LOG_DEBUG("Failed to open url: %1", url.toString(QUrl::RemoveQuery));
        // Not a second report: once desktopOpen has started watching a process it returns true,
        // and failures come through the callback.
        tell();
    }
    return opened;
}

} // namespace

bool open(const QUrl& url)
{
    return openTelling(url, true);
}

bool openQuietly(const QUrl& url)
{
    return openTelling(url, false);
}

bool isWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool openWebPage(const QString& address)
{
    // Strict parsing makes a malformed address invalid instead of letting Qt repair it;
    // surrounding blanks are trimmed first. A mailto address passes open but is turned away here.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebPage(url)) {
        QV_LOG_DEBUG("Failed to open url: %1", url.toString(QUrl::RemoveQuery));
        return false;
    }
    return open(url);
}

void setOpener(Opener opener)
{
    // Setting an empty function brings the desktop's opener back.
    currentOpener() = std::move(opener);
}

void setNotOpenedTeller(NotOpenedTeller teller)
{
    currentTeller() = std::move(teller);
}

} // namespace LinkOpening
