#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <functional>

// Runs the action from a queued event, as a click would, so that the check on the GUI
// thread's statements sees what it does; answers once the action ran.
inline bool runInAnEvent(const std::function<void()>& action, int timeoutMs = 20000)
{
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&ran, action] {
            action();
            ran = true;
        },
        Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return ran; }, timeoutMs);
}
