#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>

// Whether a domain can receive mail: an MX record, or failing that an A record, asked of
// a DNS resolver through c-ares (the domain is passed as data, never to a shell).
//
// Only a definite negative answer condemns a domain: the name does not exist (NXDOMAIN)
// or has no record of the type (NODATA), for MX and then for A. Every other outcome (no
// answer in time, server failure, refusal, an unreachable resolver) is Undecided: the
// caller keeps the address and remembers nothing, so the domain is asked again later.
namespace DomainCheck {

enum class Answer
{
    NotFound = 0,
    Found = 1,
    Undecided = 2
};

// The resolver asked: "host:port" (IPv4 or IPv6 literal), or empty for the system's
// resolvers (the default). Process-wide; tests point it at a responder of their own.
void setResolverServer(const QString& server);
QString resolverServer();
// How long one question may wait for its answer (default 5 s, tried twice).
void setQuestionTimeout(std::chrono::milliseconds timeout);

// A few domains that have had mail servers for decades: a resolver that finds none of
// them cannot be believed when it says another domain does not exist.
QStringList wellKnownDomains();

// MX, then A when the MX question says there is none. Empty domain: NotFound without a
// question. Gives up, Undecided, at `deadline` or as soon as `stop` becomes true.
Answer hasMXOrA(const QString& domain, std::chrono::steady_clock::time_point deadline,
                const std::atomic<bool>* stop = nullptr);

} // namespace DomainCheck
