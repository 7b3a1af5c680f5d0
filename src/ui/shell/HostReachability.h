#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

// Watches whether a host can be reached: a TCP connection to its port, tried at once
// and then every `interval`, and again whenever the system's network reachability
// changes. Each outcome calls the reachable or unreachable callback, on the main thread.
class HostReachability : public QObject
{
    Q_OBJECT

public:
    HostReachability(QString host, quint16 port, QObject* parent = nullptr);
    ~HostReachability() override;

    // For an address ("http://127.0.0.1:8420/"): its host and port (80 and 443 by
    // scheme when it names none).
    static std::unique_ptr<HostReachability> forURL(const QString& address);

    void setReachableBlock(std::function<void()> block) { m_reachable = std::move(block); }
    void setUnreachableBlock(std::function<void()> block) { m_unreachable = std::move(block); }
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    void setProbeTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    void startNotifier();
    void stopNotifier();
    // Starts one probe now (unless one is under way).
    void probe();

    const QString& host() const { return m_host; }
    quint16 port() const { return m_port; }
    // The last outcome; none before the first.
    std::optional<bool> isReachable() const { return m_reachableNow; }

private:
    void report(bool reachable);

    QString m_host;
    quint16 m_port;
    std::chrono::milliseconds m_interval{10'000};
    std::chrono::milliseconds m_timeout{5'000};
    QTimer m_repeat;
    QTimer m_deadline;
    QPointer<QTcpSocket> m_socket;
    std::optional<bool> m_reachableNow;
    std::function<void()> m_reachable;
    std::function<void()> m_unreachable;
};
