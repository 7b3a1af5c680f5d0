#pragma once

#include <QList>

#include <chrono>
#include <memory>

class Task;

// The periodic tasks of an account session (the session layer makes them: the events
// task, the sending-domain check and the sending-progress poll), started when the
// account has been opened and stopped together when the session closes.
class TaskManager
{
public:
    // The tasks in the order they start and stop; none starts here.
    explicit TaskManager(QList<std::shared_ptr<Task>> tasks);
    ~TaskManager();

    const QList<std::shared_ptr<Task>>& tasks() const { return m_tasks; }

    // Each task, in order.
    void start();
    // Stops each task in order (the events task's download is cut off at once), then
    // waits until none runs, at most `bound` for the ticks (a request the service does
    // not answer) and as long as a write into the account under way takes. A tick still
    // running after that writes nothing more (see Task::runUnlessStopped). True when
    // every tick has ended. Never call it from a task's own queue.
    bool stop(std::chrono::milliseconds bound = StopWait);
    bool isAnyTaskRunning() const;

    // Long enough for a tick that ends as it is told, short for a person at an exit.
    static constexpr std::chrono::milliseconds StopWait{2'000};

private:
    QList<std::shared_ptr<Task>> m_tasks;
};
