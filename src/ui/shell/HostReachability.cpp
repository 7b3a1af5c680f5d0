/*
 * Repeats a TCP connection attempt to one host and reports whether it succeeded. probe() opens the
 * socket and starts a deadline; whichever of connection, error or deadline comes first goes to
 * report(), which drops the socket, stores the outcome, calls the matching callback and starts the
 * wait for the next probe. The connection itself is the test: no data is sent over it.
 */
#include "HostReachability.h"

#include <QNetworkInformation>
#include <QTcpSocket>
#include <QUrl>

HostReachability::HostReachability(QString host, quint16 port, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_port(port)
{
    m_repeat.setSingleShot(true);
    connect(&m_repeat, &QTimer::timeout, this, &HostReachability::probe);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { report(false); });
}

HostReachability::~HostReachability()
{
    stopNotifier();
}

std::unique_ptr<HostReachability> HostReachability::forURL(const QString& address)
{
    const QUrl url(address);
    const int port = url.port(url.scheme() == u"https" ? 443 : 80);
    return std::make_unique<HostReachability>(url.host(), quint16(port));
}

void HostReachability::startNotifier()
{
    // The system's own view, where a backend exists, only hastens the next probe.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                &HostReachability::probe, Qt::UniqueConnection);
    }
    probe();
}

void HostReachability::stopNotifier()
{
    m_repeat.stop();
    m_deadline.stop();
    if (m_socket) {
        m_socket->abort();
        m_socket->deleteLater();
    }
    if (QNetworkInformation* information = QNetworkInformation::instance())
        disconnect(information, nullptr, this, nullptr);
}

void HostReachability::probe()
{
    // A live socket means a probe is under way; a second one beside it would report as well.
    if (m_socket)
        return;
    m_repeat.stop();
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] { report(true); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { report(false); });
    m_deadline.start(m_timeout);
    m_socket->connectToHost(m_host, m_port);
}

void HostReachability::report(bool reachable)
{
    m_deadline.stop();
    if (QTcpSocket* socket = m_socket.data()) {
        // Cleared and disconnected before the abort, so that the socket's signals cannot report a
        // second outcome.
        m_socket.clear();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_reachableNow = reachable;
    if (reachable && m_reachable)
        m_reachable();
    else if (!reachable && m_unreachable)
        m_unreachable();
    // Counted from the outcome: with the defaults, a host that does not answer is tried 5 s + 10 s
    // = 15 s apart.
    m_repeat.start(m_interval);
}
