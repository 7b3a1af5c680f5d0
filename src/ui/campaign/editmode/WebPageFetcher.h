#pragma once

#include "core/Error.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Fetches one web page for an import, without blocking the GUI thread: http and https
// only, at most 5 redirects that stay on http or https, 30 seconds without data ends
// it, and a page over 20 MiB is refused. One fetch at a time; the answer comes on the
// GUI thread through `fetched` or `failed`.
class WebPageFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 20LL * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kTimeoutMs = 30'000;

    explicit WebPageFetcher(QObject* parent = nullptr);
    ~WebPageFetcher() override;

    // The address as the user typed it: "http://" is put in front when it names no scheme.
    static QUrl addressFromText(const QString& text);

    // Starts the fetch; false (and `failed` later) for an address that is not http(s).
    bool fetch(const QUrl& address);
    bool isFetching() const { return m_reply != nullptr; }
    void cancel();
    // For tests: a shorter time-out.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

signals:
    // The decoded page and the base for its relative references.
    void fetched(const QString& html, const QUrl& baseUrl);
    void failed(const Error& error);

private:
    void finish();
    // Fails with the reason of the strings table that `reasonKey` names.
    void fail(int code, const char* reasonKey);

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    int m_timeoutMs = kTimeoutMs;
    bool m_tooLarge = false;
};
