#include "ServiceProcess.h"

#include "CompressedZeros.h"
#include "EventLoopWait.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A field of the process's /proc status, in kB ("VmRSS", "VmHWM").
qint64 statusKilobytes(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// One request sent to the service as fast as it takes it, a megabyte at a time; the
// status line of the answer, once the service answered or closed.
class Sender
{
public:
    Sender(quint16 port, QByteArray head, QByteArray body, qint64 bodySize)
        : m_head(std::move(head))
        , m_body(std::move(body))
        , m_bodySize(bodySize)
    {
        QObject::connect(&m_socket, &QTcpSocket::connected, [this] {
            m_socket.write(m_head);
            feed();
        });
        QObject::connect(&m_socket, &QTcpSocket::bytesWritten, [this] { feed(); });
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_answer += m_socket.readAll(); });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] { m_closed = true; });
        QObject::connect(&m_socket, &QTcpSocket::errorOccurred, [this] { m_closed = true; });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool ended() const { return m_closed || m_answer.contains("\r\n\r\n"); }
    QByteArray statusLine() const { return m_answer.left(m_answer.indexOf("\r\n")); }

private:
    void feed()
    {
        while (m_sent < m_bodySize && m_socket.bytesToWrite() < 1024 * 1024) {
            const QByteArray piece = m_body.isEmpty()
                                         ? QByteArray(int(qMin<qint64>(1024 * 1024, m_bodySize - m_sent)), 'a')
                                         : m_body.mid(m_sent, 1024 * 1024);
            m_socket.write(piece);
            m_sent += piece.size();
        }
    }

    QTcpSocket m_socket;
    QByteArray m_head;
    QByteArray m_body;
    qint64 m_bodySize;
    qint64 m_sent = 0;
    QByteArray m_answer;
    bool m_closed = false;
};

QByteArray authorization()
{
    return "Authorization: Basic " + QByteArrayLiteral("quillomer7:quillomer7").toBase64() + "\r\n";
}

} // namespace

// Oversize requests cost the service next to no memory: eight 50 MB bodies and a 1 MB
// upload that would inflate to 1 GiB are refused (413) while its peak resident memory
// stays within 100 MB of what it used at rest.
TEST(ServiceMemoryEndToEnd, OversizeRequestsAreRefusedWithoutBeingHeld)
{
    QTemporaryDir data;
    ServiceProcess service(data.path());
    ASSERT_TRUE(service.start());
    const quint16 port = static_cast<quint16>(QUrl(service.baseURL()).port());
    const qint64 pid = service.processId();
    const qint64 atRest = statusKilobytes(pid, "VmRSS");
    ASSERT_GT(atRest, 0);

    // Made before any connection opens: the service closes one that stays silent.
    const QByteArray log = compressedZeros(1024LL * 1024 * 1024);
    std::vector<std::unique_ptr<Sender>> senders;
    const qint64 bodySize = 50LL * 1024 * 1024;
    for (int i = 0; i < 8; ++i) {
        const QByteArray head =
            "POST /support/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + authorization() +
            "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " + QByteArray::number(bodySize) +
            "\r\n\r\n";
        senders.push_back(std::make_unique<Sender>(port, head, QByteArray(), bodySize));
    }
    const QByteArray upload =
        "--b\r\nContent-Disposition: form-data; name=\"myfile\"; filename=\"tarvonel.log.zip\"\r\n"
        "Content-Type: application/zip\r\n\r\n" +
        log + "\r\n--b--\r\n";
    senders.push_back(std::make_unique<Sender>(
        port,
        "POST /support/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + authorization() +
            "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " + QByteArray::number(upload.size()) +
            "\r\nConnection: close\r\n\r\n",
        upload, upload.size()));

    ASSERT_TRUE(
        waitUntil([&] { return std::all_of(senders.begin(), senders.end(), [](const auto& s) { return s->ended(); }); },
                  ServiceProcess::WaitMs));
    for (const auto& sender : senders)
        EXPECT_TRUE(sender->statusLine().startsWith("HTTP/1.1 413")) << sender->statusLine().constData();
    const qint64 peak = statusKilobytes(pid, "VmHWM");
    RecordProperty("service_rss_at_rest_kB", int(atRest));
    RecordProperty("service_peak_rss_kB", int(peak));
    EXPECT_LT(peak - atRest, 100 * 1024) << "at rest " << atRest << " kB, peak " << peak << " kB";
}
