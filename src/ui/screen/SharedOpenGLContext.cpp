#include "SharedOpenGLContext.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QThread>

#include <cstdio>
#include <mutex>

// Exported by Qt's GUI library, declared only in its private headers: the web engine sets
// the shared context through it too.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

std::mutex& makingMutex()
{
    static std::mutex mutex;
    return mutex;
}

QOpenGLContext*& madeContext()
{
    static QOpenGLContext* context = nullptr;
    return context;
}

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void leaveOutLateAttributeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(u"AA_ShareOpenGLContexts"))
        return;
    if (previousHandler()) {
        previousHandler()(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Registered before the web engine's own end, and so run after it: Qt runs the last
// registered first.
void letGo()
{
    const std::lock_guard lock(makingMutex());
    QOpenGLContext* context = madeContext();
    if (!context)
        return;
    if (QOpenGLContext::globalShareContext() == context)
        qt_gl_set_global_share_context(nullptr);
    delete context;
    madeContext() = nullptr;
}

// Under the lock: the first caller makes it, on its own thread, then hands it to the GUI
// thread, where it is used and let go.
void make(QCoreApplication* application, const QElapsedTimer& timer)
{
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    const bool made = context->create();
    if (context->thread() != application->thread())
        context->moveToThread(application->thread());
    madeContext() = context;
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(letGo);
    QV_LOG_INFO("The shared OpenGL context %1 in %2 ms", made ? QStringLiteral("is made") : QStringLiteral("is none"),
                timer.elapsed());
}

} // namespace

namespace SharedOpenGLContext {

void prepare()
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return;
    // Qt warns that the attribute comes after the application object: here it does on
    // purpose, with the context it names made after it. Only that warning is left out.
    previousHandler() = qInstallMessageHandler(leaveOutLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previousHandler());
}

void ensure()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    const std::lock_guard lock(makingMutex());
    // A context set by Qt itself (the attribute set before the application object) or by
    // the web engine linked in.
    if (madeContext() || QOpenGLContext::globalShareContext())
        return;
    // Asking loads the driver: counted with the making.
    QElapsedTimer timer;
    timer.start();
    // A driver that makes contexts on the GUI thread only: made there, by the load that
    // registers the web views, before the web engine makes its first context.
    if (QThread::currentThread() != application->thread() && !QOpenGLContext::supportsThreadedOpenGL())
        return;
    make(application, timer);
}

} // namespace SharedOpenGLContext
