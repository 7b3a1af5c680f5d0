// Leaks on purpose from a timer's call under the event loop, where Qt's dispatch runs
// through glib: the leak suppressions must not hide it, whatever the unwinder.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

char* volatile kept = nullptr;

// Kept out of line so that the report names it.
[[gnu::noinline]] void leakFromTheEventLoop()
{
    kept = new char[123];
    kept = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTimer::singleShot(0, &application, [] {
        leakFromTheEventLoop();
        QCoreApplication::quit();
    });
    const int status = QCoreApplication::exec();
    std::printf("event dispatcher: %s\n", QCoreApplication::eventDispatcher()->metaObject()->className());
    return status;
}
