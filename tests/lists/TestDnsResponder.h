#pragma once

// A small DNS responder of the tests on a loopback UDP port: each domain answers as it
// is told (an MX record, only an A record, NXDOMAIN, NODATA, SERVFAIL, REFUSED, or no
// answer at all), unknown domains NXDOMAIN, the well-known domains the analysis checks
// the resolver with an MX record unless told otherwise. It counts the distinct questions it is
// asked per domain and record type (a resent question counts once).

#include "lists/DomainCheck.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace listtest {

class TestDnsResponder
{
public:
    enum class Behaviour
    {
        MX,
        OnlyA,
        NXDomain,
        NoData,
        ServFail,
        Refused,
        Silent
    };

    TestDnsResponder()
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        for (const QString& domain : DomainCheck::wellKnownDomains())
            m_behaviours.insert(domain, Behaviour::MX);
        m_thread = std::thread([this] { serve(); });
    }
    // A resolver that knows no domain at all (a network without outside DNS, a portal).
    void answerNXDomainForEverything()
    {
        std::lock_guard lock(m_mutex);
        m_behaviours.clear();
    }
    ~TestDnsResponder()
    {
        m_running = false;
        m_thread.join();
        ::close(m_socket);
    }

    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    void set(const QString& domain, Behaviour behaviour)
    {
        std::lock_guard lock(m_mutex);
        m_behaviours.insert(domain.toLower(), behaviour);
    }
    // Distinct questions for the domain: "MX" or "A".
    int questions(const QString& domain, const QString& type) const
    {
        std::lock_guard lock(m_mutex);
        int count = 0;
        const QString prefix = domain.toLower() + u'|' + type + u'|';
        for (const QString& key : m_seen)
            count += key.startsWith(prefix) ? 1 : 0;
        return count;
    }
    int totalQuestions() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_seen.size());
    }

private:
    void serve()
    {
        unsigned char buffer[512];
        while (m_running) {
            pollfd fd{m_socket, POLLIN, 0};
            if (::poll(&fd, 1, 20) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t size =
                ::recvfrom(m_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (size < 17)
                continue;
            answer(buffer, size_t(size), from, fromLength);
        }
    }

    void answer(const unsigned char* query, size_t size, const sockaddr_in& to, socklen_t toLength)
    {
        // The question: labels from byte 12, then type and class.
        QString name;
        size_t at = 12;
        while (at < size && query[at] != 0) {
            const size_t length = query[at];
            if (!name.isEmpty())
                name += u'.';
            name += QString::fromLatin1(reinterpret_cast<const char*>(query + at + 1), qsizetype(length));
            at += length + 1;
        }
        at += 1;
        if (at + 4 > size)
            return;
        const int type = (query[at] << 8) | query[at + 1];
        const size_t questionEnd = at + 4;
        const QString domain = name.toLower();
        Behaviour behaviour;
        {
            std::lock_guard lock(m_mutex);
            behaviour = m_behaviours.value(domain, Behaviour::NXDomain);
            const int id = (query[0] << 8) | query[1];
            m_seen.insert(QStringLiteral("%1|%2|%3")
                              .arg(domain, type == 15 ? QStringLiteral("MX") : QStringLiteral("A"))
                              .arg(id));
        }
        if (behaviour == Behaviour::Silent)
            return;
        int rcode = 0;
        bool withAnswer = false;
        switch (behaviour) {
        case Behaviour::MX:
            withAnswer = true;
            break;
        case Behaviour::OnlyA:
            withAnswer = type == 1;
            break;
        case Behaviour::NXDomain:
            rcode = 3;
            break;
        case Behaviour::ServFail:
            rcode = 2;
            break;
        case Behaviour::Refused:
            rcode = 5;
            break;
        default:
            break;
        }
        std::basic_string<unsigned char> reply(query, questionEnd);
        reply[2] = 0x80 | (query[2] & 0x01); // response, recursion desired as asked
        reply[3] = 0x80 | rcode; // recursion available
        reply[4] = 0;
        reply[5] = 1;
        reply[6] = 0;
        reply[7] = withAnswer ? 1 : 0;
        for (int i = 8; i < 12; ++i)
            reply[size_t(i)] = 0;
        if (withAnswer) {
            const unsigned char header[] = {0xC0, 0x0C, 0, (unsigned char)type, 0, 1, 0, 0, 0x0E, 0x10};
            reply.append(header, sizeof header);
            if (type == 15) {
                const unsigned char mx[] = {0, 4, 0, 10, 0xC0, 0x0C}; // preference 10, the domain itself
                reply.append(mx, sizeof mx);
            } else {
                const unsigned char a[] = {0, 4, 127, 0, 0, 1};
                reply.append(a, sizeof a);
            }
        }
        ::sendto(m_socket, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&to), toLength);
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_running{true};
    mutable std::mutex m_mutex;
    QHash<QString, Behaviour> m_behaviours;
    QSet<QString> m_seen;
    std::thread m_thread;
};

} // namespace listtest
