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
    // Stops each task in order, then waits, looking every 0.5 s, until none runs.
    // Never call it from a task's own queue.
    void stop();
    bool isAnyTaskRunning() const;

    static constexpr std::chrono::milliseconds StopPollInterval{500};

private:
    QList<std::shared_ptr<Task>> m_tasks;
};
