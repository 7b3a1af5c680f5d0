#pragma once

#include <QObject>
#include <QQueue>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Runs link reachability requests: a GET per address, redirections followed, at most
// a few at a time (the others wait in order) and each with a time-out, so that a
// message with many links neither floods its own sites nor hangs. Works on the thread
// it lives on (the shared one on the main thread) and reports there.
class LinkTester : public QObject
{
    Q_OBJECT

public:
    // The answer's status when it is 2xx, else -1 (other status, unreachable host,
    // time-out, address that is not http or https).
    using Completion = std::function<void(int status)>;

    static constexpr int kDefaultMaxConcurrentRequests = 4;
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

    explicit LinkTester(QObject* parent = nullptr);
    ~LinkTester() override;

    // The tester of the application's main thread.
    static LinkTester* shared();

    void setMaxConcurrentRequests(int count);
    int maxConcurrentRequests() const { return m_maxConcurrent; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Queues a request; may be called from any thread.
    void test(const QUrl& url, Completion completion);

    // Requests running and waiting (read on the tester's thread).
    int activeRequests() const { return m_active; }
    int pendingRequests() const { return int(m_pending.size()); }

private:
    struct Request
    {
        QUrl url;
        Completion completion;
    };

    void enqueue(Request request);
    void startNext();
    void start(Request request);
    void finish(QNetworkReply* reply, const Completion& completion);

    QNetworkAccessManager* m_manager = nullptr;
    QQueue<Request> m_pending;
    int m_active = 0;
    int m_maxConcurrent = kDefaultMaxConcurrentRequests;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
};
