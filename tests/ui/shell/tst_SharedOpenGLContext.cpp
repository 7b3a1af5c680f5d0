// The shared OpenGL context the web engine needs, made on the first call whichever thread
// makes it: one context, belonging to the GUI thread, however many callers race for it.
#include "ui/screen/SharedOpenGLContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

class SharedOpenGLContextTest : public QObject
{
    Q_OBJECT

private slots:
    void manyCallersMakeOneContextOfTheGuiThread()
    {
        // This program set no sharing attribute: nothing made a context before.
        QVERIFY(!QOpenGLContext::globalShareContext());
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

        SharedOpenGLContext::prepare();
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        std::vector<std::unique_ptr<QThread>> workers;
        for (int i = 0; i < 4; ++i)
            workers.emplace_back(QThread::create([] { SharedOpenGLContext::ensure(); }));
        for (auto& worker : workers)
            worker->start();
        SharedOpenGLContext::ensure();
        for (auto& worker : workers)
            QVERIFY(worker->wait(60000));

        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        QVERIFY(shared);
        // Made on a worker that has ended, it must not stay that thread's.
        QCOMPARE(shared->thread(), QCoreApplication::instance()->thread());
        SharedOpenGLContext::ensure();
        QCOMPARE(QOpenGLContext::globalShareContext(), shared);
    }
};

QTEST_MAIN(SharedOpenGLContextTest)
#include "tst_SharedOpenGLContext.moc"
