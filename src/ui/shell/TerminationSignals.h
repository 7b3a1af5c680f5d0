#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a system shutdown, Ctrl+C in a terminal) into a call on
// the main thread, where the application decides how to quit. One instance at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> onTermination, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    std::function<void()> m_onTermination;
    QSocketNotifier* m_notifier = nullptr;
};
