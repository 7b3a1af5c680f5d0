#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <functional>
#include <optional>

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

// Asks from a queued event a change that answers later through `done`; the answer once
// it came, nothing when the request was refused at once or never answered.
inline std::optional<bool> askInAnEvent(const std::function<bool(std::function<void(bool)>)>& request,
                                        int timeoutMs = 20000)
{
    std::optional<bool> heard;
    bool asked = false;
    if (!runInAnEvent([&] { asked = request([&heard](bool answer) { heard = answer; }); }, timeoutMs) || !asked)
        return std::nullopt;
    if (!QTest::qWaitFor([&heard] { return heard.has_value(); }, timeoutMs))
        return std::nullopt;
    return heard;
}
