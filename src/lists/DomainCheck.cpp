/*
 * Asks DNS through c-ares whether a domain has an MX record or, failing that, an A record.
 * hasMXOrA puts up to two questions one after the other, and each runs on a channel that lives
 * only for that question, so calls on different threads do not share c-ares state. What they do
 * share is the resolver address and the timeout, which sit behind one mutex and are copied at the
 * start of each question. The c-ares library must be initialised before the first channel is made,
 * which hasMXOrA sees to.
 */
#include "DomainCheck.h"

#include "core/Log.h"

#include <ares.h>
#include <arpa/nameser.h>
#include <poll.h>

#include <mutex>
#include <vector>

namespace {

struct Settings
{
    std::mutex mutex;
    QString server;
    int timeoutMs = 5000;
};

// Built on first use; C++ makes that construction happen once even when several threads arrive
// together.
Settings& settings()
{
    static Settings instance;
    return instance;
}

// ares_library_init is not thread-safe, so call_once makes concurrent first callers wait until one
// of them has run it.
void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { ares_library_init(ARES_LIB_INIT_ALL); });
}

enum class Record
{
    MX,
    A
};

struct Question
{
    bool done = false;
    int status = ARES_ETIMEOUT;
};

// c-ares calls this from inside ares_query, ares_process_fd or ares_destroy, all on the asking
// thread, so Question needs no lock. The status alone decides the result; the answer's bytes are
// not read.
void onAnswer(void* argument, int status, int /*timeouts*/, unsigned char* /*answer*/, int /*length*/)
{
    auto* question = static_cast<Question*>(argument);
    question->status = status;
    question->done = true;
}

// One question on a channel of its own, run to its end on the calling thread: many
// workers can each ask at once.
DomainCheck::Answer ask(const QByteArray& domain, Record record, std::chrono::steady_clock::time_point deadline,
                        const std::atomic<bool>* stop)
{
    QString server;
    int timeoutMs;
    {
        // The lock covers just the copying, not the network wait, so a changed setting takes
        // effect from the next question on.
        std::lock_guard lock(settings().mutex);
        server = settings().server;
        timeoutMs = settings().timeoutMs;
    }
    ares_options options{};
    options.timeout = timeoutMs;
    options.tries = 2;
    int mask = ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES;
    ares_channel channel = nullptr;
    if (ares_init_options(&channel, &options, mask) != ARES_SUCCESS)
        return DomainCheck::Answer::Undecided;
    if (!server.isEmpty() && ares_set_servers_ports_csv(channel, server.toLatin1().constData()) != ARES_SUCCESS) {
        ares_destroy(channel);
        return DomainCheck::Answer::Undecided;
    }
    Question question;
    // c-ares keeps the pointer to `question` until the callback has run, so the channel must be
    // destroyed before this function returns. The callback may already run within this call, in
    // which case the loop below is skipped.
    ares_query(channel, domain.constData(), ns_c_in, record == Record::MX ? ns_t_mx : ns_t_a, onAnswer, &question);
    while (!question.done) {
        if ((stop && stop->load()) || std::chrono::steady_clock::now() >= deadline)
            break;
        ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
        const int bits = ares_getsock(channel, sockets, ARES_GETSOCK_MAXNUM);
        std::vector<pollfd> fds;
        for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
            short events = 0;
            if (ARES_GETSOCK_READABLE(bits, i))
                events |= POLLIN;
            if (ARES_GETSOCK_WRITABLE(bits, i))
                events |= POLLOUT;
            if (events)
                fds.push_back({sockets[i], events, 0});
        }
        // Short waits, so that a stop or the deadline is seen promptly.
        timeval wait{0, 50000};
        timeval remaining{};
        // Gives the shorter of the 50 ms above and the time until c-ares must act on a timeout.
        // With nothing due sooner, 50000 microseconds become a poll of 50 ms.
        timeval* next = ares_timeout(channel, &wait, &remaining);
        const int ms = int(next->tv_sec * 1000 + next->tv_usec / 1000);
        const int ready = poll(fds.data(), nfds_t(fds.size()), ms);
        if (ready <= 0) {
            // With no socket to serve, c-ares still has to be called: this is where it notices an
            // expired try and sends the next one or gives up.
            ares_process_fd(channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
            continue;
        }
        for (const pollfd& fd : fds) {
            // Errors and hang-ups are passed on as readable, so that c-ares reads the socket and
            // meets the failure itself. ARES_SOCKET_BAD means nothing to do in that direction.
            ares_process_fd(channel, (fd.revents & (POLLIN | POLLERR | POLLHUP)) ? fd.fd : ARES_SOCKET_BAD,
                            (fd.revents & POLLOUT) ? fd.fd : ARES_SOCKET_BAD);
        }
    }
    ares_destroy(channel); // an unfinished question ends here, its callback told so
    const char* type = record == Record::MX ? "MX" : "A";
    QV_LOG_VERBOSE("[%1|DOMAIN|%2] %3", QString::fromLatin1(domain), QLatin1String(type),
                   question.done ? QString::fromLatin1(ares_strerror(question.status)) : QStringLiteral("no answer"));
    if (!question.done)
        return DomainCheck::Answer::Undecided;
    switch (question.status) {
    case ARES_SUCCESS:
        return DomainCheck::Answer::Found;
    case ARES_ENOTFOUND: // NXDOMAIN
    case ARES_ENODATA: // the name has no record of the type
        return DomainCheck::Answer::NotFound;
    // Timeouts, server failures and refusals end here, as does the ARES_EDESTRUCTION status that
    // ares_destroy gives an unfinished question.
    default:
        return DomainCheck::Answer::Undecided;
    }
}

} // namespace

namespace DomainCheck {

void setResolverServer(const QString& server)
{
    std::lock_guard lock(settings().mutex);
    settings().server = server;
}

QString resolverServer()
{
    std::lock_guard lock(settings().mutex);
    return settings().server;
}

void setQuestionTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(settings().mutex);
    settings().timeoutMs = int(timeout.count());
}

QStringList wellKnownDomains()
{
    return {QStringLiteral("gmail.com"), QStringLiteral("outlook.com"), QStringLiteral("yahoo.com")};
}

Answer hasMXOrA(const QString& domain, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* stop)
{
    if (domain.isEmpty())
        return Answer::NotFound;
    initialiseLibrary();
    const QByteArray name = domain.toUtf8();
    const Answer mx = ask(name, Record::MX, deadline, stop);
    // Only a definite "no MX" leads on to the A question; after an undecided MX, a missing A
    // record would prove nothing. Both questions share one deadline, so the second has just the
    // time the first left over.
    if (mx != Answer::NotFound)
        return mx;
    return ask(name, Record::A, deadline, stop);
}

} // namespace DomainCheck
