// Stands in for the service in the sanitizer set-up's check: says it listens, as the
// service does, waits to be ended, and as it ends makes the fault TARVONEL_PROBE_FAULT
// names ("overflow": undefined behaviour; "heap": a read past a block; "leak": a block
// lost at exit; anything else: none), as a service's teardown would.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t ended = 0;

void end(int)
{
    ended = 1;
}

// Read through volatile so that the compiler sees neither the values nor the faults.
volatile int largest = 2147483647;
volatile int past = 8;
void* volatile kept = nullptr;

} // namespace

int main()
{
    // Blocked but while waiting, so that the signal cannot come between test and wait.
    sigset_t blocked;
    sigset_t waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    std::signal(SIGTERM, end);
    std::printf("Listening on http://127.0.0.1:9/\n");
    std::fflush(stdout);
    while (!ended)
        sigsuspend(&waiting);
    const char* fault = std::getenv("TARVONEL_PROBE_FAULT");
    const auto is = [fault](const char* name) { return fault && std::strcmp(fault, name) == 0; };
    std::fprintf(stderr, "probe: fault %s\n", fault ? fault : "none");
    if (is("overflow")) {
        const int value = largest;
        std::printf("%d\n", value + 1);
    }
    if (is("heap")) {
        char* block = static_cast<char*>(std::malloc(8));
        kept = block;
        std::printf("%d\n", static_cast<char*>(kept)[past]);
        std::free(block);
    }
    if (is("leak")) {
        kept = std::malloc(77);
        kept = nullptr;
    }
    std::fflush(stdout);
    return 0; // the leak check runs at exit
}
