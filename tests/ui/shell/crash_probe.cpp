// Crashes on purpose, for the crash handler's test:
//   shell_crash_probe <log folder> segv|abort|throw
#include "core/ZKLogManager.h"
#include "ui/shell/CrashHandler.h"

#include <QString>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    // No core file in the build tree.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    ZKLogManager::instance().addFileLogger(QString::fromLocal8Bit(argv[1]));
    CrashHandler::install();

    const QString mode = QString::fromLatin1(argv[2]);
    if (mode == u"segv")
        std::raise(SIGSEGV);
    else if (mode == u"abort")
        std::abort();
    else if (mode == u"throw")
        std::thread([] { throw std::runtime_error("disk on fire"); }).join();
    return 3;
}
