#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// One GET of an image on the web, within bounds: http or https only, 30 seconds at
// most, 20 MiB of answer at most, and the answer decoded as an image (off the GUI
// thread) before anyone uses it. Exactly one callback runs, once, on the GUI thread.
class BoundedImageFetch : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 20LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds kTimeout{30000};

    using Done = std::function<void(const QImage& image, const QString& error)>;

    explicit BoundedImageFetch(QObject* parent = nullptr);

    // Whether the address may be fetched at all (http or https, with a host).
    static bool isFetchable(const QUrl& url);

    // Fetches the address; a null image with the error's text when the address is
    // refused, the request fails or times out, the answer is over the limit or does not
    // decode. A fetch asked while one runs is refused the same way.
    void fetch(const QUrl& url, Done done);
    // The raw answer of a GET under the same bounds, without decoding (a JSON answer).
    using BytesDone = std::function<void(const QByteArray& bytes, int status, const QString& error)>;
    void fetchBytes(const QUrl& url, BytesDone done);
    bool isRunning() const { return !m_reply.isNull(); }

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

private:
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    std::chrono::milliseconds m_timeout = kTimeout;
    qint64 m_maxBytes = kMaxBytes;
};
