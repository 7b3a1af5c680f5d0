#include "ThreadName.h"

#include <QThread>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadName {
namespace {
thread_local QString t_name;
}

void setCurrent(const QString& name)
{
    t_name = name;
    pthread_setname_np(pthread_self(), name.toUtf8().left(15).constData());
}

QString current()
{
    if (!t_name.isEmpty())
        return t_name;
    // currentThread() adopts foreign threads; only ask when a Qt object exists.
    if (QThread* thread = QThread::currentThread())
        return thread->objectName();
    return {};
}

quint64 currentNumber()
{
    return static_cast<quint64>(::syscall(SYS_gettid));
}

} // namespace ThreadName
