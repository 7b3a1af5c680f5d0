#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The software update check: reads the update feed (RSS: one item per version, its
// "version" element or enclosure attribute, and its "link" to the version's page)
// and reports a version newer than the running one. It never downloads or runs
// anything: the user is told, and may open the page.
class SoftwareUpdater : public QObject
{
    Q_OBJECT

public:
    struct Update
    {
        QString version;
        QString title;
        QUrl page;
    };

    // User defaults the updater keeps.
    static inline const QString FeedURLKey = QStringLiteral("UpdaterFeedURL");
    static inline const QString AutomaticChecksKey = QStringLiteral("UpdaterAutomaticChecks");
    static inline const QString CheckIntervalKey = QStringLiteral("UpdaterScheduledCheckInterval");
    static inline const QString LastCheckKey = QStringLiteral("UpdaterLastCheckDate");
    // Feeds larger than this are not read.
    static constexpr qint64 MaximumFeedSize = 1 << 20;

    explicit SoftwareUpdater(QObject* parent = nullptr);
    ~SoftwareUpdater() override;

    // Writes the settings: feed address, automatic checks, days between checks.
    static void configure(const QString& feedURL, bool automaticChecks, int intervalDays);
    static QUrl feedURL();
    // An address the updater accepts: https, or http on this computer.
    static bool isAcceptedURL(const QUrl& url);

    // Told of a newer version, on the main thread.
    void setUpdateFoundHandler(std::function<void(const Update&)> handler) { m_updateFound = std::move(handler); }

    // With automatic checks on, checks after `delay` when the last check is older than
    // the interval, then once per interval.
    void startScheduledChecks(std::chrono::milliseconds delay);
    void checkForUpdates();

    // The newest item of the feed whose version is above `currentVersion`, with a page
    // the updater accepts; none otherwise (also for a feed that is not RSS).
    static std::optional<Update> newestUpdate(const QByteArray& feed, const QString& currentVersion);
    // Compares dotted versions number by number ("1.10" > "1.9"; missing numbers are 0).
    static int compareVersions(const QString& a, const QString& b);

private:
    void finished(QNetworkReply* reply);

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    std::function<void(const Update&)> m_updateFound;
};
