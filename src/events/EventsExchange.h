#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class APIHttpClient;
class EventsStopSignal;

// The two requests of the service's events store, both to "eventstore/data/<login id>"
// below the session's API address, with the API client's default headers and
// "Content-Type" (JSON), "token" and "accountId", and a time-out of 1200 s:
// - GET: the versions of every item ({"<server id>/diffs": {"version": n}});
// - PUT of {"<server id>": {"version": local version}}: the "events.zip" archive of the
//   changes newer than those versions.
class EventsExchange
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Without a usable address every request fails at once.
    EventsExchange(const APIHttpClient& client, const QString& loginID, const QString& token, const QString& accountID);
    EventsExchange(std::optional<QUrl> url, Headers headers, QString addressError = {});

    const std::optional<QUrl>& url() const { return m_url; }

    using Versions = std::function<void(const QVariantMap& versions, int status)>;
    using Failure = std::function<void(const QString& error)>;
    // Returns at once; the answer comes on the main thread. An answer that is not a
    // JSON object gives an empty dictionary.
    void getAllVersions(Versions success, Failure failure) const;

    // One try of the PUT on the calling thread, which it blocks (running its own event
    // loop, so it must not be the main thread), the answer streamed into `archivePath`
    // (replaced). False (with the reason) on a transport error, a status outside 200 to
    // 299, a file that cannot be written, or when `stop` is raised meanwhile.
    // `progress` is called with the bytes received so far.
    bool download(const QByteArray& body, const QString& archivePath, const EventsStopSignal& stop,
                  const std::function<void(qint64)>& progress, QString* error) const;

    static constexpr int TimeoutMs = 1'200'000;

private:
    QNetworkRequest request() const;

    std::optional<QUrl> m_url;
    Headers m_headers;
    QString m_addressError;
};
