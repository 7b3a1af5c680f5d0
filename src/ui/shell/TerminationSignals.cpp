/*
 * Carries a signal from its handler to the Qt event loop through a socket pair. The handler writes
 * to one end, and a notifier on the other end runs the callback. The pair is global because a
 * signal handler receives no object.
 */
#include "TerminationSignals.h"

#include "core/Log.h"

#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler only writes a byte; the notifier reads it on the main thread.
int signalSockets[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onTermination, QObject* parent)
    : QObject(parent)
    , m_onTermination(std::move(onTermination))
{
    // Made before the handlers are installed: if it fails, the signals keep their previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        QV_LOG_ERROR("[SIGNAL] Cannot watch termination signals");
        return;
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], &byte, 1);
        QV_LOG_INFO("[SIGNAL] Termination asked");
        if (m_onTermination)
            m_onTermination();
    });
    struct sigaction action
    {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The handlers go first, so that no signal writes to a closed socket, then the notifier,
    // before the descriptor it watches.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    delete m_notifier;
    for (int& fd : signalSockets) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
