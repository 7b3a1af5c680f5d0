// The events archive downloaded on a full disk: the download fails with the reason and
// the archive of the run before stays whole.
#include "SmallFileSystem.h"
#include "events/EventsExchange.h"
#include "events/EventsStopSignal.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A file that can't be opened yields the marker text instead of empty bytes, so a lost archive
// shows up in the failed comparison as "<missing>" and is not mistaken for an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Answers one request on a loopback port with 200 and `body`, then closes.
class OneAnswer
{
public:
    // The address has port 0, so the system picks a free port, which getsockname() then writes
    // back into it. If any of the three calls fails, m_port stays 0 and no thread starts, which is
    // why the test checks port() before use.
    explicit OneAnswer(QByteArray body)
        : m_body(std::move(body))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 1) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The join comes first because serve() still uses the listening socket. It returns once a
    // client has connected and been answered, so each server that got a port needs one request.
    ~OneAnswer()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return;
        // The request is read up to its body's end, so that the answer is not cut.
        QByteArray request;
        char buffer[4096];
        for (;;) {
            const qsizetype end = request.indexOf("\r\n\r\n");
            if (end >= 0) {
                const qsizetype at = request.toLower().indexOf("content-length:");
                // 15 is the length of "content-length:". With "Content-Length: 2" the value read
                // is 2, and the loop ends once the request holds the headers, the 4 bytes of the
                // blank line and 2 more.
                const qsizetype length =
                    at < 0 ? 0 : request.mid(at + 15, request.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
                if (request.size() >= end + 4 + length)
                    break;
            }
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, got);
        }
        const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
        for (qsizetype sent = 0; sent < answer.size();) {
            // A client that gives up early closes its end. MSG_NOSIGNAL turns the resulting
            // SIGPIPE, which would kill the test process, into an error that ends the loop.
            const ssize_t put = ::send(client, answer.constData() + sent, size_t(answer.size() - sent), MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent += put;
        }
        ::close(client);
    }

    QByteArray m_body;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace

TEST(EventsDownload, AFullDiskFailsAndKeepsTheEarlierArchive)
{
    SmallFileSystem disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.path() + QStringLiteral("/events.zip");
    const QByteArray earlier(1000, 'e');
    {
        // The inner scope closes the file, and so flushes it, before the disk is filled.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(earlier), earlier.size());
    }
    ASSERT_TRUE(disk.fill());

    // A short body may sit in a write buffer and fail only when flushed, while a long one can fail
    // during the writing, so several sizes are tried.
    for (const qsizetype size : {100, 5000, 70000}) {
        SCOPED_TRACE(size);
        OneAnswer server(QByteArray(size, 'z'));
        ASSERT_GT(server.port(), 0);
        const EventsExchange exchange(QUrl(QStringLiteral("http://127.0.0.1:%1/eventstore/data/x").arg(server.port())),
                                      {});
        EventsStopSignal stop;
        QString error;
        EXPECT_FALSE(exchange.download("{}", path, stop, {}, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contentOf(path), earlier);
        // Hidden files are listed too, so a partial download left under another name fails the
        // comparison.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("events.zip"), QStringLiteral("filler")}));
    }

    // With the filler gone the same call succeeds and replaces the archive, which ties the
    // failures above to the lack of space.
    ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/filler")));
    OneAnswer server(QByteArray(5000, 'z'));
    const EventsExchange exchange(QUrl(QStringLiteral("http://127.0.0.1:%1/eventstore/data/x").arg(server.port())), {});
    EventsStopSignal stop;
    QString error;
    EXPECT_TRUE(exchange.download("{}", path, stop, {}, &error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray(5000, 'z'));
}
